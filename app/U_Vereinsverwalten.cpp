/*
 * Runs a modal dialog over the list of club-years and hands the chosen one back through iVerein
 * and the result code. DoIt starts it, FormShow fills the list and moves to the current club-year,
 * and the buttons act on the row selected in cdsJahr. Opening ends the dialog with 1, while
 * deleting and creating stay in it and read the list again. After each reading leereListePruefen
 * has to follow, because the buttons depend on whether rows are left.
 */
#include "app/U_Vereinsverwalten.h"

#include "app/U_Register.h"
#include "app/VereinJahrListe.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRKnopfZeile.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmVereinsverwalten::TfrmVereinsverwalten(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmVereinsverwalten"));
    FormCaption = QStringLiteral("Vereine verwalten");
    lblTitel->setText(QStringLiteral("Vereine/Buchungsjahre verwalten"));
    lblInhalt->setText(QStringLiteral("Wählen Sie einen Verein bzw. ein Jahr aus und klicken Sie auf \"Öffnen\"."));
    grbVereinsdaten = new QGroupBox(QStringLiteral("Vereinsdaten"), panRight);
    grbVereinsdaten->setObjectName(QStringLiteral("grbVereinsdaten"));
    auto *box = new QVBoxLayout(grbVereinsdaten);
    dbgVereinsdaten = new TDBGrid(grbVereinsdaten);
    dbgVereinsdaten->setObjectName(QStringLiteral("dbgVereinsdaten"));
    box->addWidget(dbgVereinsdaten);
    panRightLayout->addWidget(grbVereinsdaten, 1);
    cdsJahr = new TVereinJahrListe(dbgVereinsdaten, QStringLiteral("Register Jahr"),
                                   QStringLiteral(" ORDER BY REGISTER_JAHR, NAME"), this);
    TQVRKnopfZeile knoepfe(panRight, panRightLayout);
    btnNeu = knoepfe.add("btnNeu", QStringLiteral("&Neuer Verein"));
    btnLoeschen = knoepfe.add("btnLoeschen", QStringLiteral("&Löschen"));
    btnOK->setCaption(QStringLiteral("&Öffnen"));
    connectClick(btnLoeschen, [this] { btnLoeschenClick(); });
    connectClick(btnNeu, [this] { btnNeuClick(); });
    resize(760, 460);
}

void TfrmVereinsverwalten::FormShow()
{
    TfrmCustomDialog::FormShow();
    cdsJahr->oeffnen();
    // Without a current club-year the cursor stays where opening the list put it.
    if (QVRVerein)
        cdsJahr->positionieren(QVRVerein->ID);
    leereListePruefen();
}

void TfrmVereinsverwalten::leereListePruefen()
{
    // btnNeu is left out on purpose: with an empty list, creating a club-year is the way on.
    const bool daten = !cdsJahr->leer();
    btnOK->setEnabled(daten);
    btnAbbrechen->setEnabled(daten);
    btnLoeschen->setEnabled(daten);
}

void TfrmVereinsverwalten::btnOKClick()
{
    const int id = cdsJahr->ausgewaehlteID();
    if (id < 0)
        return;
    // No takeover question here: a very old installation holds no file the takeover can
    // read; taking data over stays under "Daten verwalten" -> "Datenübernahme".
    iVerein = VereinBO::getInstance()->getVerein(id);
    // When no object comes back for the ID the dialog stays open, so a result of 1 from here comes
    // with a club-year in iVerein.
    if (iVerein)
        done(1);
}

void TfrmVereinsverwalten::btnLoeschenClick()
{
    const int id = cdsJahr->ausgewaehlteID();
    if (id < 0)
        return;
    if (!QVRUtils::AskDelete(QStringLiteral("Falls Sie dieses Jahr löschen, gehen die aktuellen Daten verloren.\r"
                                            "Wollen Sie die ausgewählten Vereinsdaten wirklich löschen?")))
        return;
    VereinBO::getInstance()->deleteVerein(id);
    // iVerein may still hold the year just deleted, for instance one created in this dialog; it
    // must not be handed to the caller later.
    if (iVerein && iVerein->ID == id)
        iVerein.reset();
    cdsJahr->oeffnen();
    leereListePruefen();
}

void TfrmVereinsverwalten::btnNeuClick()
{
    int id = -1;
    if (TfrmRegister::DoIt(id) != 1)
        return;
    // The dialog stays open: the new year is only selected, and btnOKClick fetches it again by its
    // ID.
    iVerein = VereinBO::getInstance()->getVerein(id);
    cdsJahr->oeffnen();
    cdsJahr->positionieren(id);
    leereListePruefen();
}

void TfrmVereinsverwalten::btnAbbrechenClick()
{
    // Also the close box: the program must stay on a club-year that exists.
    if (QVRVerein && cdsJahr->positionieren(QVRVerein->ID)) {
        // Drops a year created in this dialog but not opened, so the caller stays on its current
        // one.
        iVerein.reset();
        done(2);
        return;
    }
    // Reached when there is no current club-year or its row is gone. If the open year 7 was
    // deleted and row 5 is selected, year 5 is handed back with 1.
    const int id = cdsJahr->ausgewaehlteID();
    if (id >= 0)
        iVerein = VereinBO::getInstance()->getVerein(id);
    done(iVerein ? 1 : 2);
}

int TfrmVereinsverwalten::DoIt(std::shared_ptr<VereinDTO> &pVerein)
{
    TfrmVereinsverwalten frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // With any other result the caller's pointer keeps its old value.
    if (ergebnis == 1)
        pVerein = frm.iVerein;
    return ergebnis;
}
