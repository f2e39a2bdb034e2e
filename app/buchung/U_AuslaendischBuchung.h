#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

class QCheckBox;
class QLineEdit;
class TQVREdit;

// The three figures a booking contributes to the VAT pre-declaration (tax
// base, VAT, deductible input tax) and the VAT identification number,
// entered or corrected by hand. A changed figure is typed work: OK takes
// the figures, and Escape, the close box and Abbrechen ask before they go
// (Ja takes them as OK does); with nothing changed they close at once.
class TfrmAuslaendischBuchung : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmAuslaendischBuchung(QWidget *parent = nullptr);

    // 1 = OK. The values come back through the references whatever the result
    // (unchanged after Abbrechen).
    static int DoIt(double &pMessungsGrundlage, double &pUsteuer, double &pVsteuer, bool &pManuell,
                    QString &pUstIdNr, bool pShowUstBetrag);

    double fMessungsGrundlage = 0;
    double fUsteuer = 0;
    double fVsteuer = 0;
    bool fManuell = false;
    QString fUstIdNr;
    bool fShowUstBetrag = true;

    TQVREdit *editBemessungsgrundlage = nullptr;
    TQVREdit *editUStBetrag = nullptr;
    TQVREdit *editVStBetrag = nullptr;
    QLineEdit *editUstIdNr = nullptr;
    QCheckBox *chkManuell = nullptr;

protected:
    void FormShow() override;
    void btnAbbrechenClick() override;

private:
    bool betragVerlassen();
    // The figures given in, shown again.
    void zeigen();
    bool uebernehmen();

    bool fUebernommen = false;
};
