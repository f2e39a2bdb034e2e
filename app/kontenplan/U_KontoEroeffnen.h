#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

#include <memory>

class KontoDTO;
class QLabel;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TDBEdit;
class TSQLQuery;

// Opening balance of a cash or bank account: a booking against 999 on
// 1 January of the club-year; the account is then open for bookings. A typed
// balance is typed work: OK stores it, and Escape, the close box and
// Abbrechen ask before it goes (Ja stores it and closes as OK does); with
// nothing typed they close at once.
class TfrmKontoEroeffnen : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmKontoEroeffnen(QWidget *parent = nullptr);
    ~TfrmKontoEroeffnen() override;

    // 1 when the opening balance was stored.
    static int DoIt(int aFKontoNr);

    std::shared_ptr<KontoDTO> iFKonto;
    std::unique_ptr<TSQLQuery> qryDaten;
    std::unique_ptr<TDataSetProvider> dspDaten;
    TClientDataSet *cdsDaten = nullptr;
    TDataSource *dscDaten = nullptr;
    TDBEdit *editSaldo = nullptr;
    TDBEdit *editDatum = nullptr;
    QLabel *lblFinanzkonto = nullptr;   // the account being opened

    // Typed amount: a trailing sign goes to the front, thousands separators are allowed.
    static double betragAusText(const QString &aText, bool *aOk = nullptr);

protected:
    void FormShow() override;
    void btnAbbrechenClick() override;

private:
    void eroeffnungsbuchungAnlegen();
    // The operations of the balance's editing protocol.
    bool speichern();
    void verwerfen();

    bool fGespeichert = false;
};
