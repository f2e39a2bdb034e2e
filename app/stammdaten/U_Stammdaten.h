#pragma once

#include "app/U_CustomMainForm.h"

#include <QImage>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TDBEdit;
class TDBLookupComboBox;

// The master data of the current club-year: tax office, chairman, data of
// the donation receipts, tax numbers and filing certificate, legal form, the
// VAT presets of the areas, the flat-rate flag and the club logo. Reads with
// its own queries, saves through the club business object; nothing reaches
// the current club-year before the save succeeds.
class TfrmStammdaten : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    explicit TfrmStammdaten(QWidget *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~TfrmStammdaten() override;

    // Shows the window modally; pKommvon becomes 107.
    static int DoIt(int &pKommvon);

    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void aenderen() override;
    bool speichern() override;
    bool requitedField() override;

    // The logo file of the current club-year.
    static QString logoDatei();

    // Controls.
    QComboBox *cmbBundesLand = nullptr;
    QComboBox *cmbFinanzamt = nullptr;
    QComboBox *cmbSchlecht = nullptr;
    TDBEdit *editSteuerNummer = nullptr;
    TDBEdit *editElsterSteuerNummer = nullptr;
    TDBEdit *editZertifikatPfad = nullptr;
    QLineEdit *editZertifikatName = nullptr;
    QLineEdit *editZertifikatPin = nullptr;
    QCheckBox *chkPinSpeichern = nullptr;
    QCheckBox *chkHintergrundBilder = nullptr;
    QCheckBox *chkPauschal = nullptr;
    QGroupBox *rgIdeeller = nullptr;
    QGroupBox *rgVermoegen = nullptr;
    QGroupBox *rgZweck = nullptr;
    QGroupBox *rgWirtschaft = nullptr;
    TDBEdit *dbeFreistellungAm = nullptr;
    TDBEdit *dbeErstelltAm = nullptr;
    QLineEdit *medFreistellungAm = nullptr;
    QLineEdit *medErstelltAm = nullptr;
    QLabel *imgLogo = nullptr;
    TQVRButton *btnLogoLaden = nullptr;
    TQVRButton *btnLogoLoeschen = nullptr;
    TQVRButton *btnSteuerNummer = nullptr;
    TQVRButton *btnZertifikat = nullptr;
    QLabel *lblVereinName = nullptr;
    QLabel *lblVereinType = nullptr;
    QLabel *lblVereinNummer = nullptr;
    QLabel *lblJahr = nullptr;
    TClientDataSet *cdsVorsitzende = nullptr;
    TDataSource *dscVorsitzende = nullptr;

    // Actions (also reached by tests).
    void btnSteuerNummerClick();
    void zertifikatGewaehlt(const QString &pfad);
    void logoGewaehlt(const QString &pfad);
    void btnLogoLoeschenClick();
    // The chart chooser, then the chosen chart's editor.
    static void kontenplaeneVerwalten();

private:
    struct TLookup;
    struct TBereich;

    void aufbauen();
    QFormLayout *gruppe(QWidget *page, const QString &caption);
    TDBEdit *dbEdit(QFormLayout *form, const QString &label, TDataSource *source, const QString &field);
    QGroupBox *bereichGruppe(const QString &caption, const QString &feld, const QString &warnung);
    void bereichGewaehlt(QGroupBox *gruppe, int index);
    void bereicheAusZeile();
    void pauschalAusZeile();
    void chkPauschalClick();
    void cmbBundesLandChange();
    void cmbFinanzamtChange();
    void cmbSchlechtChange();
    bool datumVerlassen(QLineEdit *edit, const QString &feld);
    // The texts the declarations carry can be sent; otherwise the message, focus there, false.
    bool zeichenPruefen();
    void logoZeigen();
    void zertifikatZeigen(const QString &pfad);
    QString zeile(const QString &feld) const;

    std::unique_ptr<TSQLQuery> qryVorsitzende;
    std::unique_ptr<TDataSetProvider> dspVorsitzende;
    std::vector<std::unique_ptr<TLookup>> fLookups;
    QScrollArea *sbxSeite = nullptr;
    // The chosen state and office, written to the club-year only by the save.
    QString fLandNummer;
    QString fLandName;
    QString fFinanzamtNummer;
    // The logo as shown; written or removed by the save.
    QImage fLogo;
    bool fLogoGeaendert = false;
    bool fFuellen = false;
};
