/*
 * Shows a dialog for a certificate path and its PIN and stores both in the current club-year's
 * master data once they have passed ZertifikatPruefung. DoIt copies the stored values into the
 * dialog, FormShow puts them into the edits, and btnOKClick reads them back from the edits, not
 * from the members. A failed check leaves the dialog open and the master data untouched. The
 * dialog also runs without a current club-year; then it starts with nothing filled in and stores
 * nothing.
 */
#include "app/steuer/U_ZertifikatPasswort.h"

#include "app/QVRDateiDialog.h"
#include "tax/ZertifikatPruefung.h"
#include "app/steuer/WartenPanel.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/PinFeld.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"

#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>

TfrmZertifkatPasswort::TfrmZertifkatPasswort(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmZertifkatPasswort"));
    FormCaption = QStringLiteral("Authentifizierte Übertragung der Steuerdaten in Elster!");
    lblTitel->setText(QStringLiteral("Authentifizierte Übertragung"));
    lblInhalt->setText(QStringLiteral(
        "Seit dem 01.01.2013 müssen Steuerdaten authentifiziert an die Finanzverwaltung übertragen werden. "
        "Dafür muss Ihr Rechner vorher bei ELSTER authentifiziert sein."));

    auto *grid = new QGridLayout;
    auto *kopf = new QLabel(QStringLiteral("Datenübertragung:"), panRight);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    grid->addWidget(kopf, 0, 0, 1, 3);
    grid->addWidget(umbruchLabel(QStringLiteral("Ihre Steuerdatei wird authentifiziert über Elster an die "
                                                "Finanzverwaltung übertragen."),
                                 panRight),
                    1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bitte laden Sie hier das Zertifikat hoch!"), panRight), 2, 0, 1, 3);

    // The full path lies under the file-name edit: the user sees the name and picks with the button.
    auto *pfadStapel = new QStackedLayout;
    // StackAll shows both edits at once in the same grid cells; the default mode would hide the
    // one that is not current.
    pfadStapel->setStackingMode(QStackedLayout::StackAll);
    editZertifikatPfad = new QLineEdit(panRight);
    editZertifikatPfad->setObjectName(QStringLiteral("editZertifikatPfad"));
    EditZertifikat = new QLineEdit(panRight);
    EditZertifikat->setObjectName(QStringLiteral("EditZertifikat"));
    QVRUtils::SetReadOnlyLook(EditZertifikat, true);
    pfadStapel->addWidget(editZertifikatPfad);
    pfadStapel->addWidget(EditZertifikat);
    // In StackAll mode the current widget is raised to the top, so the short name covers the full
    // path.
    pfadStapel->setCurrentWidget(EditZertifikat);
    grid->addLayout(pfadStapel, 3, 0, 1, 2);
    BtnZertifikat = new TQVRButton(panRight);
    BtnZertifikat->setObjectName(QStringLiteral("BtnZertifikat"));
    BtnZertifikat->setCaption(QStringLiteral("Zertifikat &wählen"));
    grid->addWidget(BtnZertifikat, 3, 2);

    grid->addWidget(new QLabel(QStringLiteral("Bitte tragen Sie hier Ihre Pin ein!"), panRight), 4, 0, 1, 3);
    editZertifkatPasswort = new QLineEdit(panRight);
    editZertifkatPasswort->setObjectName(QStringLiteral("editZertifkatPasswort"));
    editZertifkatPasswort->setEchoMode(QLineEdit::Password);
    grid->addWidget(editZertifkatPasswort, 5, 0, 1, 2);
    chbPinSpeichert = new QCheckBox(QStringLiteral("Pin Speichern"), panRight);
    chbPinSpeichert->setObjectName(QStringLiteral("chbPinSpeichert"));
    grid->addWidget(chbPinSpeichert, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bitte überprüfen Sie die Eintragungen!"), panRight), 6, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    panRightLayout->addLayout(grid);
    panRightLayout->addStretch(1);

    connect(BtnZertifikat, &TQVRButton::clicked, this, [this] { BtnZertifikatClick(); });
    resize(640, 340);
}

TfrmZertifkatPasswort::~TfrmZertifkatPasswort()
{
    // DoIt keeps the dialog on its stack, so this runs after Abbrechen too, when btnOKClick has
    // not emptied the field.
    PinFeld::leeren(editZertifkatPasswort);
}

int TfrmZertifkatPasswort::DoIt()
{
    TfrmZertifkatPasswort frm(QApplication::activeWindow());
    if (QVRVerein) {
        frm.fZertifikatPfad = QVRVerein->Stammdaten->ElsterZertifikatPfad;
        frm.fZertifikatPasswort = QVRVerein->Stammdaten->ElsterZertifikatPasswort;
    }
    return frm.exec();
}

void TfrmZertifkatPasswort::FormShow()
{
    TfrmCustomDialog::FormShow();
    pfadZeigen();
    // The stored PIN is offered only when the flag is 1. Without a current club-year the flag
    // counts as not set, and the && keeps the null pointer from being read.
    const bool gespeichert = QVRVerein && QVRVerein->Stammdaten->IsZertifikatPinSpeihert == 1;
    chbPinSpeichert->setChecked(gespeichert);
    PinFeld::zeigen(editZertifkatPasswort, gespeichert ? fZertifikatPasswort : GuardedPin());
}

void TfrmZertifkatPasswort::pfadZeigen()
{
    editZertifikatPfad->setText(fZertifikatPfad);
    editZertifikatPfad->setToolTip(fZertifikatPfad);
    // The cut is after the last slash, backslash or drive colon: C:\elster\karte.pfx has its last
    // one at index 9, so mid(10) leaves karte.pfx. With no separator all three searches give -1
    // and mid(0) keeps the whole text.
    const qsizetype schnitt = std::max(fZertifikatPfad.lastIndexOf(u'/'),
                                       std::max(fZertifikatPfad.lastIndexOf(u'\\'), fZertifikatPfad.lastIndexOf(u':')));
    EditZertifikat->setText(fZertifikatPfad.mid(schnitt + 1));
}

void TfrmZertifkatPasswort::BtnZertifikatClick()
{
    const QString datei = QVRDateiDialog::oeffnen(this, QStringLiteral("Zertifikat (*.pfx)|*.pfx"));
    // An empty name means that no file was picked: the earlier path stays.
    if (datei.isEmpty())
        return;
    // The member and both edits change together, because btnOKClick takes the path from the edit
    // that pfadZeigen fills.
    fZertifikatPfad = datei;
    pfadZeigen();
}

void TfrmZertifkatPasswort::btnOKClick()
{
    const GuardedPin pin = PinFeld::lesen(editZertifkatPasswort);
    const QString pfad = editZertifikatPfad->text();
    const ZertifikatPruefung::TErgebnis e = ZertifikatPruefung::pruefen(pfad, pin);
    if (e == ZertifikatPruefung::TErgebnis::PfadFalsch) {
        QVRUtils::ShowMessageDialog(pfad + QStringLiteral(" ist keinen gültigen Zertifikat Pfad"), QVRUtils::mtError,
                                    QVRUtils::mbOK);
        return;
    }
    if (e == ZertifikatPruefung::TErgebnis::PinFalsch) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Pin ist nicht richtig."), QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    if (QVRVerein) {
        StammdatenDTO &s = *QVRVerein->Stammdaten;
        s.ElsterZertifikatPfad = pfad;
        // The PIN is assigned whether or not the box is checked; the flag below decides whether
        // FormShow offers it the next time.
        s.ElsterZertifikatPasswort = pin;
        s.IsZertifikatPinSpeihert = chbPinSpeichert->isChecked() ? 1 : 0;
        VereinBO::getInstance()->updateVerein(QVRVerein);
    }
    // The PIN has left the dialog: nothing of it stays in the field.
    PinFeld::leeren(editZertifkatPasswort);
    TfrmCustomDialog::btnOKClick();
}
