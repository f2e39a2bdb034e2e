#pragma once

#include "app/U_CustomMainForm.h"
#include "platform/format/QVRFormat.h"

#include <QDate>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TDBEdit;
class TQVRButton;
class InventarDTO;
class InventarKontoDTO;

// Section window "Inventar verwalten": the club-year's asset register with a
// detail form whose depreciation and book values follow every typed value.
// Opened from the main window, or from the booking window to take a
// booking's acquisition, addition, special depreciation or sale.
class TfrmInventar : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    // Caller codes of the booking window's entry.
    static constexpr int kvNeueBuchung = 2;
    static constexpr int kvGeaenderteBuchung = 3;
    // Kinds of movement a booking hands in.
    static constexpr int igNeu = 1, igZugang = 2, igSonderabschreibung = 3, igVerkauf = 4;

    explicit TfrmInventar(QWidget *parent = nullptr);
    ~TfrmInventar() override;

    // From the main window; pKommvon becomes 103.
    static int DoIt(int &pKommvon);
    // From the booking window (pKommvon kvNeueBuchung or kvGeaenderteBuchung):
    // 1 done, 2 cancelled; the asset's ID, the amount that went into it and its
    // description are handed back.
    static int DoIt(int pKommvon, int &pInventarID, int pInventarGang, double &pBuchBetrag, const QDate &pBuchDatum,
                    QString &pBemerkung);

    // The asset-account plan (editor and picker); the buttons stay disabled while unset.
    static std::function<int(int &pInventarNr)> &inventarplanEntry();

    // Editing protocol.
    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    void loeschen() override;
    bool speichern() override;
    bool requitedField() override;
    bool vorSpeichern(EditProtokoll::Anlass pAnlass) override;

    // Controls of the detail form (named as the tests and the booking window address them).
    QGroupBox *grbInventar = nullptr;
    TDBEdit *editNummer = nullptr;
    TQVRButton *sbtInventarNr = nullptr;
    TDBEdit *editTeilNr = nullptr;
    TDBEdit *editBezeichnung = nullptr;
    TDBEdit *editBeschreibung = nullptr;
    TDBEdit *editAfa = nullptr;
    TDBEdit *editJahre = nullptr;
    QLabel *lblJahre = nullptr;   // hidden with its edit
    QRadioButton *rbLinear = nullptr;
    QRadioButton *rbDegressiv = nullptr;
    QRadioButton *rbManuell = nullptr;
    TDBEdit *editABetrag = nullptr;
    TDBEdit *editBBetrag = nullptr;
    TDBEdit *editZBetrag = nullptr;
    TDBEdit *editSBetrag = nullptr;
    TDBEdit *editVBetrag = nullptr;
    TDBEdit *editEBetrag = nullptr;
    TDBEdit *editAbschreibung = nullptr;
    TDBEdit *dbeADatum = nullptr, *dbeBDatum = nullptr, *dbeZDatum = nullptr, *dbeSDatum = nullptr,
            *dbeVDatum = nullptr, *dbeEDatum = nullptr;
    QLineEdit *medADatum = nullptr, *medZDatum = nullptr, *medSDatum = nullptr, *medVDatum = nullptr;
    QCheckBox *cbGebraucht = nullptr;
    QCheckBox *cbGeaendert = nullptr;
    QCheckBox *cbVerkauft = nullptr;
    TQVRButton *btnInventarplan = nullptr;
    TQVRButton *btnDrucken = nullptr;
    TQVRButton *btnVerteilen = nullptr;
    TClientDataSet *cdsPlan = nullptr;

protected:
    void FormShow() override;
    void btnLoeschenClick() override;
    void btnOKClick() override;

private:
    enum class TAufruf { Abschnitt, NeueBuchung, GeaenderteBuchung };

    void felderAnlegen();
    void formularAnlegen();
    void handlerVerbinden();
    void buchungUebernehmen();
    void zeigeZeile();
    void checkBoxenAusFeldern();
    void anschaffungswertMerken();
    double betrag(const char *feld) const;
    int jahrVon(const char *feld) const;
    bool datumLeer(const char *feld) const;
    void setzeDatum(const char *feld, QLineEdit *maske, QVRFormat::TDateTime wert);
    void leereDatum(const char *feld, QLineEdit *maske);

    // Field handlers while editing; false stops a chain (a refused value).
    void nummerVerlassen();
    void anschaffungsbetragVerlassen();
    void anschaffungsdatumVerlassen();
    bool zugangsbetragVerlassen();
    void zugangsdatumVerlassen();
    bool sonderbetragVerlassen();
    void sonderdatumVerlassen();
    void abgangsbetragVerlassen();
    void abgangsdatumVerlassen();
    void jahreVerlassen();
    void abschreibungVerlassen();
    void artGeklickt();
    void geaendertGeklickt();
    void verkauftGeklickt();
    void sbtInventarNrClick();
    void berechneInventar();
    // One date mask edit: parse; the messages depend on the row.
    bool maskeLesen(QLineEdit *maske, QVRFormat::TDateTime &wert, bool &leer) const;

    TAufruf iAufruf = TAufruf::Abschnitt;
    bool fVerkaufAbgelehnt = false;   // OK from a sale booking: the user would not sell
    std::shared_ptr<InventarDTO> iInventar;
    std::shared_ptr<InventarKontoDTO> iInventarKonto;
    int iInventarID = -1;
    int iInventarGang = 0;
    double iBuchBetrag = 0;
    double iAnschaffungswert = 0;
    QDate iBuchDatum;
    QString iBuchBemerkung;
    std::unique_ptr<TSQLQuery> qryPlan;
    std::unique_ptr<TDataSetProvider> dspPlan;
    TDataSource *dscPlan = nullptr;
    bool fImBerechnen = false;
};
