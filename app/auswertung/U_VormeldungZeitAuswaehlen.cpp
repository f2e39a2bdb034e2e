/*
 * Asks for the month or quarter a VAT pre-declaration covers and whether it is a corrected one;
 * for the yearly kind a label takes the place of the list. DoIt sets fZeitType before exec,
 * FormShow fills the list to match it, and btnOKClick turns the selection into fZeitNr and
 * fBerichtigt, which DoIt copies out. Question and answers travel through these members, so the
 * kind must be set before the dialog is shown.
 */
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"

#include "app/auswertung/BerichtDialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

TfrmVormeldungZeitAuswaehlen::TfrmVormeldungZeitAuswaehlen(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmVormeldungZeitAuswaehlen"));
    FormCaption = QStringLiteral("Voranmeldungszeitraum");
    lblTitel->setText(QStringLiteral("Umsatzsteuervoranmeldung"));
    lblInhalt->setText(QStringLiteral(
        "Das Finanzamt kann diese Umsatzsteuervoranmeldung nur annehmen, wenn das hier ausgedruckte Formular\n"
        "mit dem Originalformular der Finanzverwaltung genau übereinstimmt.\n\nBitte beachten:\n"
        "Die Originalformulare der Finanzverwaltung sind beidseitig bedruckt.\n\n"
        "Damit die Finanzverwaltung das hier ausgedruckte Formular annimmt, wenden Sie bitte die zuletzt ausgedruckte\n"
        "Formularvorderseite und bedrucken Sie die Rückseite des Blattes.\n\n"
        "Sollte dies nicht möglich sein, können Sie die Voranmeldung auf zwei Blätter ausdrucken und die von Ihnen\n"
        "überprüften Eintragungen von Hand in ein Originalformular der Finanzverwaltung übernehmen.\n\n"
        "überprüfen Sie alle Eintragungen und Berechnungen in der hier ausgedruckten Umsatzsteuervoranmeldung auf\n"
        "ihre Richtigkeit. Geben Sie keine ungeprüften Steueranmeldungen an die Finanzverwaltung weiter.\n\n"
        "Ihr Steuerberater hilft Ihnen gerne."));
    // The explanation's lines are long: in a wide column each takes two at
    // most, and the dialog stays low enough for a small screen.
    setLinkeSpalteBreite(460);
    auto *zeile = new QHBoxLayout;
    lblzeit = new QLabel(panRight);
    lblzeit->setObjectName(QStringLiteral("lblzeit"));
    listZeit = new QComboBox(panRight);
    listZeit->setObjectName(QStringLiteral("listZeit"));
    listZeit->setMinimumWidth(160);
    zeile->addWidget(lblzeit);
    zeile->addWidget(listZeit);
    zeile->addStretch(1);
    panRightLayout->addLayout(zeile);
    chkBerichtigt = new QCheckBox(QStringLiteral("berichtigte Anmeldung"), panRight);
    chkBerichtigt->setObjectName(QStringLiteral("chkBerichtigt"));
    panRightLayout->addWidget(chkBerichtigt);
    panRightLayout->addStretch(1);
    resize(760, 520);
}

int TfrmVormeldungZeitAuswaehlen::DoIt(int aZeitType, int &aZeitNr, bool &aBerichtigt)
{
    TfrmVormeldungZeitAuswaehlen frm(QApplication::activeWindow());
    frm.fZeitType = aZeitType;
    const int ergebnis = frm.exec();
    // Only btnOKClick stores a period, so after Abbrechen the caller gets the initial 0 and false.
    aZeitNr = frm.fZeitNr;
    aBerichtigt = frm.fBerichtigt;
    // Any result other than 1 is folded into 2, so callers have just two cases to handle.
    return ergebnis == 1 ? 1 : 2;
}

void TfrmVormeldungZeitAuswaehlen::FormShow()
{
    TfrmCustomDialog::FormShow();
    fBerichtigt = false;
    chkBerichtigt->setChecked(false);
    // Emptied first, because addItems appends: a second showing would otherwise list the periods
    // twice.
    listZeit->clear();
    switch (fZeitType) {
    case 1:
        lblzeit->setText(QStringLiteral("Monate:"));
        listZeit->addItems(BerichtDialoge::monate());
        break;
    case 2:
        lblzeit->setText(QStringLiteral("Quartal:"));
        listZeit->addItems(BerichtDialoge::quartale());
        break;
    default: lblzeit->setText(QStringLiteral("jährliche Voranmeldung")); break;
    }
    listZeit->setVisible(fZeitType == 1 || fZeitType == 2);
    // The first period is preselected. The yearly kind has an empty list, for which -1 (no
    // selection) is the valid index.
    listZeit->setCurrentIndex(listZeit->count() > 0 ? 0 : -1);
}

void TfrmVormeldungZeitAuswaehlen::btnOKClick()
{
    // Periods count from 1 while the list counts from 0: the third month has index 2 and gives 3.
    // The yearly kind has no entries and gives 0.
    fZeitNr = listZeit->count() > 0 ? listZeit->currentIndex() + 1 : 0;
    fBerichtigt = chkBerichtigt->isChecked();
    TfrmCustomDialog::btnOKClick();
}
