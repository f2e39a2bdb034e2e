#pragma once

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
// 1 January of the club-year; the account is then open for bookings.
class TfrmKontoEroeffnen : public TfrmCustomDialog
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
    void btnOKClick() override;
    void btnAbbrechenClick() override;

private:
    void eroeffnungsbuchungAnlegen();
};
