#pragma once

#include "data/DTO_ElsterFinanzamt.h"
#include "data/DTO_ElsterLand.h"
#include "data/DTO_List.h"
#include "tax/ElsterZeichen.h"

#include <QFrame>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class TQVRButton;

// The ELSTER master-data controls that the master-data dialog and the VAT
// pre-declaration window share: federal state and tax office, both tax
// numbers, the sender (the chairman) and the tax adviser, with loading from
// and saving to the current club-year and the entry check.
class TElsterStammdatenFelder : public QFrame
{
    Q_OBJECT
public:
    explicit TElsterStammdatenFelder(QWidget *parent);

    // States, offices and every edit from the current club-year; date and time of now.
    void laden();
    void cmbBundesLandChange();
    void cmbFinanzamtChange();
    void btnSteuernummerClick();
    // Steps 1 to 4 of the entry check: the first failing one shows its message
    // (focus where it belongs) and gives false. Without the client library the
    // ELSTER tax number cannot be checked: pOhneBibliothek (when given) is set
    // and the steps that need it are left out.
    bool pruefen(bool *pOhneBibliothek = nullptr);
    // Step 5 of pruefen: every text entered here can be sent (no character
    // outside Latin-9, no ";" in the sender's header fields, within the
    // schema's limits, composed texts of the data supplier as composed).
    bool zeichenPruefen();
    // The entry check of any window with ELSTER fields: pEdit gives the edit
    // of a field (nullptr where the window has none). The first refused text
    // is shown and its edit gets the focus; false then.
    static bool eingabePruefen(const std::function<QLineEdit *(ElsterZeichen::TWer, ElsterZeichen::TAngabe)> &pEdit);
    // Every control into the current club-year (in memory).
    void inVerein() const;
    // inVerein, then VereinBO::updateVerein.
    void speichern() const;

    QComboBox *cmbBundesLand = nullptr;
    QComboBox *cmbFinanzamt = nullptr;
    QLineEdit *editLandesNr = nullptr;
    QLineEdit *editFinanzamtsNr = nullptr;
    QLineEdit *EditSteuerNummer = nullptr;
    QLineEdit *EditSteuerNr = nullptr;
    TQVRButton *btnSteuernummer = nullptr;
    QGroupBox *grpAbsender = nullptr;
    QLineEdit *EditAbsenderName = nullptr;
    QLineEdit *EditAbsenderVorname = nullptr;
    QLineEdit *EditAbsenderStrasse = nullptr;
    QLineEdit *editAbsenderHausnummer = nullptr;
    QLineEdit *editAbsenderZusatzNr = nullptr;
    QLineEdit *EditAbsenderPlz = nullptr;
    QLineEdit *editAbsenderOrt = nullptr;
    QLineEdit *editAbsenderTelVorwahl = nullptr;
    QLineEdit *editAbsenderTelNummer = nullptr;
    QLineEdit *editAbsenderEmail = nullptr;
    QGroupBox *grpBerater = nullptr;
    QLineEdit *editBeraterName = nullptr;
    QLineEdit *editBeraterVorname = nullptr;
    QLineEdit *editBeraterStrasse = nullptr;
    QLineEdit *editBeraterHausnummer = nullptr;
    QLineEdit *editBeraterZusatzNummer = nullptr;
    QLineEdit *editBeraterPLZ = nullptr;
    QLineEdit *editBeraterOrt = nullptr;
    QLineEdit *editBeraterTelVorwahl = nullptr;
    QLineEdit *editBeraterTelNummer = nullptr;
    QLineEdit *editBeraterEmail = nullptr;
    QLineEdit *editBeraterBeruf = nullptr;
    QLineEdit *EditBeraterMandant = nullptr;
    QLineEdit *editDatum = nullptr;
    QLineEdit *editZeit = nullptr;

private:
    // Each edit and the field of the club-year it shows.
    struct TBindung
    {
        QLineEdit *edit;
        ElsterZeichen::TWer wer;
        ElsterZeichen::TAngabe angabe;
    };
    QList<TBindung> fBindung;
    TDTOList<ElsterLandDTO> fLaender;
    TDTOList<ElsterFinanzamtDTO> fAemter;
};
