/*
 * Lets the user enter or correct the tax base, the VAT, the input tax and the VAT number of one
 * booking. DoIt copies the caller's values into the f members, zeigen puts them into the edits,
 * and uebernehmen writes the edits back into the members, from where DoIt returns them. The
 * members thus hold the last accepted state: discarding restores the edits from them, and
 * betragVerlassen compares with them. The first keystroke or click starts the edit protocol.
 */
#include "app/buchung/U_AuslaendischBuchung.h"

#include "common/ui/QVREdit.h"
#include "platform/format/QVRFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>

// enableEdit and disableEdit switch nothing but the editing flag. The edits stay open from the
// start, because it is typing in them that begins the edit.
TfrmAuslaendischBuchung::TfrmAuslaendischBuchung(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { editing = true; },
          .disableEdit = [this] { editing = false; },
          .verwerfen = [this] { zeigen(); },
          .erzeugen = [] {},   // the dialog shows one set of figures
          .aenderen = [] {},
          .requitedField = [] { return true; },   // the figures are taken as typed
          .speichern = [this] { return uebernehmen(); },
          // OK takes the figures also when none was changed
          .ausstehend = [] { return true; },
      })
{
    setObjectName(QStringLiteral("frmAuslaendischBuchung"));
    FormCaption = QStringLiteral("USt und /oder VST manuell eintragen oder berichtigen!");
    lblTitel->setText(QStringLiteral("Eintragungen in der Umsatzsteuervoranmeldung"));
    lblInhalt->setText(QStringLiteral(
        "Zur Info\nUmsatzsteuerzahllast ohne Vorzeichen Umsatzsteuerberichtigung mit - Minuszeichen\n\n"
        "Vorsteuererstattung ohne Vorzeichen Vorsteuerberichtigung mit - Minuszeichen\n\n"
        "Bemessungsgrundlage und Steuerbeträge hier eintragen  -\n\nBitte beachten:\n"
        "Die hier eingetragenen Beträge werden in die Umsatzsteuervoranmeldung übernommen!\n\nHinweis: \n"
        "Bitte besprechen Sie die Eintragungen mit Ihrem steuerlichen Berater!"));

    auto *box = new QGroupBox(panRight);
    auto *form = new QFormLayout(box);
    // Makes one amount row with two decimals. The exit check is attached here, so leaving any of
    // the three amounts updates the mark for a manual change.
    const auto betrag = [this, box, form](const char *name, const QString &label) {
        auto *e = new TQVREdit(box);
        e->setObjectName(QLatin1String(name));
        e->setDec(2);
        form->addRow(label, e);
        setExitCheck(e, [this] { return betragVerlassen(); });
        return e;
    };
    editBemessungsgrundlage = betrag("editBemessungsgrundlage", QStringLiteral("Umsatzsteuerbemessungsgrundlage (Euro)"));
    editUStBetrag = betrag("editUStBetrag", QStringLiteral("USt Betrag (Euro)"));
    editVStBetrag = betrag("editVStBetrag", QStringLiteral("abzugsfähige Vorsteuer (Euro)"));
    editUstIdNr = new QLineEdit(box);
    editUstIdNr->setObjectName(QStringLiteral("editUstIdNr"));
    editUstIdNr->setMaxLength(100);
    form->addRow(QStringLiteral("USt Id Nr."), editUstIdNr);
    chkManuell = new QCheckBox(QStringLiteral("Daten vom Benutzer geändert!"), box);
    chkManuell->setObjectName(QStringLiteral("chkManuell"));
    form->addRow(chkManuell);
    panRightLayout->addWidget(box);
    panRightLayout->addStretch(1);
    resize(640, 360);

    // the first change makes the figures typed work
    const auto getippt = [this] {
        // Just the first change may start the protocol; with editing set, later keystrokes pass
        // through.
        if (!editing)
            protokoll().aendern();
    };
    // textEdited and clicked come from the user and not from setText or setChecked, so filling in
    // the VAT number and the box in zeigen does not count as typed work.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{editBemessungsgrundlage, editUStBetrag, editVStBetrag, editUstIdNr})
        connect(e, &QLineEdit::textEdited, this, getippt);
    connect(chkManuell, &QCheckBox::clicked, this, getippt);
}

int TfrmAuslaendischBuchung::DoIt(double &pMessungsGrundlage, double &pUsteuer, double &pVsteuer, bool &pManuell,
                                  QString &pUstIdNr, bool pShowUstBetrag)
{
    TfrmAuslaendischBuchung frm(QApplication::activeWindow());
    frm.fMessungsGrundlage = pMessungsGrundlage;
    frm.fUsteuer = pUsteuer;
    frm.fVsteuer = pVsteuer;
    frm.fManuell = pManuell;
    frm.fUstIdNr = pUstIdNr;
    frm.fShowUstBetrag = pShowUstBetrag;
    // The members are copied back without looking at the result. That is correct because they
    // change only in uebernehmen.
    const int ergebnis = frm.exec();
    pMessungsGrundlage = frm.fMessungsGrundlage;
    pUsteuer = frm.fUsteuer;
    pVsteuer = frm.fVsteuer;
    pManuell = frm.fManuell;
    pUstIdNr = frm.fUstIdNr;
    return ergebnis;
}

void TfrmAuslaendischBuchung::FormShow()
{
    TfrmCustomDialog::FormShow();
    zeigen();
}

void TfrmAuslaendischBuchung::zeigen()
{
    editBemessungsgrundlage->setValue(fMessungsGrundlage);
    editUStBetrag->setValue(fUsteuer);
    editVStBetrag->setValue(fVsteuer);
    chkManuell->setChecked(fManuell);
    editUstIdNr->setText(fUstIdNr);
    // The VAT amount stays visible but locked when the caller passes false, as the booking window
    // does for the tax accounts 918 to 921.
    editUStBetrag->setEnabled(fShowUstBetrag);
}

bool TfrmAuslaendischBuchung::betragVerlassen()
{
    // Marked as changed by the user when a figure differs from the one given
    // in (in cents), or when the booking was marked already.
    const bool geaendert = !QVRFormat::sameCents(editBemessungsgrundlage->value(), fMessungsGrundlage)
                           || !QVRFormat::sameCents(editUStBetrag->value(), fUsteuer)
                           || !QVRFormat::sameCents(editVStBetrag->value(), fVsteuer);
    // The mark can also go away again: with 100.00 given in, 100.01 sets it and typing 100.00 once
    // more clears it, unless the booking came in marked. The VAT number plays no part in this
    // comparison.
    chkManuell->setChecked(geaendert || fManuell);
    return true;
}

bool TfrmAuslaendischBuchung::uebernehmen()
{
    // Stored in whole cents, so a typed 12.346 becomes 12.35 and later comparisons in cents agree
    // with what was stored.
    fMessungsGrundlage = QVRFormat::roundTo(editBemessungsgrundlage->value(), 2);
    fUsteuer = QVRFormat::roundTo(editUStBetrag->value(), 2);
    fVsteuer = QVRFormat::roundTo(editVStBetrag->value(), 2);
    fManuell = chkManuell->isChecked();
    fUstIdNr = editUstIdNr->text();
    // Tells btnAbbrechenClick whether leaving the dialog ended in taking the figures or in
    // dropping them.
    fUebernommen = true;
    return true;
}

void TfrmAuslaendischBuchung::btnAbbrechenClick()
{
    // Ja to the question took the figures: the booking gets them as after OK
    if (eingabeVerlassen())
        done(fUebernommen ? 1 : 2);
}
