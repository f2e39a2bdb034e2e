#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

#include <memory>

class EUERKontoDTO;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TDBGrid;
class TQVREdit;
class TSQLQuery;

// One EÜR line: its amount, its area assignments (changed here) and its
// mapped accounts (changed in the mapping dialog). Works on the cached line
// object of EuerBO: box changes count at once, Speichern and OK store them,
// Verwerfen (and Nein to the question of Escape, the close box or
// Abbrechen) put back the stored ones. A refused store keeps the dialog
// open and editing, with the boxes as ticked.
class TfrmEuerKonto : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmEuerKonto(QWidget *parent = nullptr);
    ~TfrmEuerKonto() override;

    // 1 after OK, 2 after Abbrechen.
    static int DoIt(const QString &pKennzahl);

    void EnableEdit();
    void DisableEdit();

    std::shared_ptr<EUERKontoDTO> iEuerKonto;

    QGroupBox *grbEuerKonto = nullptr;
    QLineEdit *editEuerKontoKennzahl = nullptr;
    QLabel *lblEuerKontoBez = nullptr;
    TQVREdit *editSumme = nullptr;
    QGroupBox *grbEuerBuchung = nullptr;
    QCheckBox *chbIZuordnung = nullptr;
    QCheckBox *chbVZuordnung = nullptr;
    QCheckBox *chbZZuordnung = nullptr;
    QCheckBox *chbWZuordnung = nullptr;
    QGroupBox *grbBuchungen = nullptr;
    TDBGrid *dbgDaten = nullptr;
    TQVRButton *QVRButton4 = nullptr;
    TQVRButton *btnNeu = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;
    TQVRButton *btnVerwerfen = nullptr;

    std::unique_ptr<TSQLQuery> qryDaten;
    std::unique_ptr<TDataSetProvider> dspDaten;
    TClientDataSet *cdsDaten = nullptr;
    TDataSource *dscDaten = nullptr;

protected:
    void FormShow() override;

private:
    void kontenLesen();
    void zuordnungGeklickt(QCheckBox *box, int EUERKontoDTO::*feld);
    void boxenZeigen();
    // The editing operations the protocol runs.
    bool speichern();
    void gespeicherteZuordnung();
    void summeZeigen();
    void zuordnungenAendern();
};
