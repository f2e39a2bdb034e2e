/*
 * Builds and runs an entry form for the tax-related master data of the club held in the shared
 * QVRVerein: state and tax office, tax numbers, the sender and the tax adviser. Once constructed,
 * the form stays empty until laden copies the club into the fields. Choosing a state or office
 * writes to the club in memory at once, while typed texts reach it only through inVerein. A table
 * of bindings ties fields to club entries and serves loading, writing back and finding the field
 * to focus after a failed check. speichern writes the fields back and then hands the club to the
 * business object, but it does not call pruefen, so a caller that wants checked input runs that
 * first.
 */
#include "app/steuer/ElsterStammdatenFelder.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "platform/system/Uhr.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterZeichen.h"
#include "tax/QO_Elster.h"

#include <QFrame>
#include <QLabel>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The object name is set to the member's name so that the field can be looked up by it. The parent
// owns the field, so the pointers kept by the form need no delete.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// At least as wide as a field that shows pZiffern digits whole.
void ziffernBreit(QLineEdit *e, int pZiffern)
{
    // initFrom fills only the general part of the option, so the frame width has to be set by hand
    // before the style can add the frame to the content size. If a zero is 7 pixels wide, 13
    // digits give 13 * 7 + 4 + 1 = 96 pixels of content, and the frame comes on top. The result is
    // a lower bound only; the layout may still make the field wider.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
    const QFontMetrics fm = e->fontMetrics();
    // the field's inner margins (2 on each side) and the cursor
    const QSize inhalt(fm.horizontalAdvance(QString(pZiffern, QLatin1Char('0'))) + 4 + 1, fm.height());
    e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inhalt, e).width());
}

// The leading whole number of a text, or -1 when it is none.
int ganzeZahl(const QString &text)
{
    // toInt accepts the text only as a whole: " 05 " gives 5, while "12a" and an empty text give
    // -1. A text such as "-3" comes back as -3, so callers test for below zero and not just for
    // -1.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// Builds the controls and layouts, then the binding table, then the connections. The order matters
// for the table, because it copies the field pointers and so needs the fields to exist already. No
// club data is read here.
TElsterStammdatenFelder::TElsterStammdatenFelder(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("panelStammdaten"));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);

    // Created without a parent; addLayout further down passes it to the main layout, which then
    // owns it. The other nested layouts are handled the same way.
    auto *amt = new QGridLayout;
    cmbBundesLand = new QComboBox(this);
    cmbBundesLand->setObjectName(QStringLiteral("cmbBundesLand"));
    cmbFinanzamt = new QComboBox(this);
    cmbFinanzamt->setObjectName(QStringLiteral("cmbFinanzamt"));
    editLandesNr = edit(this, "editLandesNr");
    editFinanzamtsNr = edit(this, "editFinanzamtsNr");
    // These two show the numbers belonging to the chosen state and office. pruefen compares the
    // tax number with their texts and not with the combo boxes, so whatever changes a selection
    // has to update them too.
    for (QLineEdit *e : {editLandesNr, editFinanzamtsNr}) {
        QVRUtils::SetReadOnlyLook(e, true);
        e->setMaximumWidth(80);
    }
    amt->addWidget(new QLabel(QStringLiteral("Bundesland:"), this), 0, 0);
    amt->addWidget(cmbBundesLand, 0, 1);
    amt->addWidget(new QLabel(QStringLiteral("Nummer des Landes:"), this), 0, 2);
    amt->addWidget(editLandesNr, 0, 3);
    amt->addWidget(new QLabel(QStringLiteral("Name des Finanzamtes"), this), 1, 0);
    amt->addWidget(cmbFinanzamt, 1, 1);
    amt->addWidget(new QLabel(QStringLiteral("Nummer des  Finanzamtes"), this), 1, 2);
    amt->addWidget(editFinanzamtsNr, 1, 3);
    amt->setColumnStretch(1, 1);
    haupt->addLayout(amt);

    auto *gruppen = new QHBoxLayout;
    grpAbsender = new QGroupBox(QStringLiteral("Angaben zum Absender"), this);
    grpAbsender->setObjectName(QStringLiteral("grpAbsender"));
    auto *a = new QFormLayout(grpAbsender);
    EditSteuerNummer = edit(grpAbsender, "EditSteuerNummer");
    EditSteuerNr = edit(grpAbsender, "EditSteuerNr");
    // The same 13 is the length by which btnSteuernummerClick recognises a finished number.
    ziffernBreit(EditSteuerNr, 13);   // the Elster tax number, beside its button
    btnSteuernummer = new TQVRButton(grpAbsender);
    btnSteuernummer->setObjectName(QStringLiteral("btnSteuernummer"));
    btnSteuernummer->setCaption(QStringLiteral("Elster Nr. bilden"));
    auto *nrZeile = new QHBoxLayout;
    nrZeile->addWidget(EditSteuerNr, 1);
    nrZeile->addWidget(btnSteuernummer);
    a->addRow(QStringLiteral("Steuernummer"), EditSteuerNummer);
    a->addRow(QStringLiteral("Elster Steuernummer"), nrZeile);
    EditAbsenderName = edit(grpAbsender, "EditAbsenderName");
    EditAbsenderVorname = edit(grpAbsender, "EditAbsenderVorname");
    EditAbsenderStrasse = edit(grpAbsender, "EditAbsenderStrasse");
    editAbsenderHausnummer = edit(grpAbsender, "editAbsenderHausnummer");
    editAbsenderZusatzNr = edit(grpAbsender, "editAbsenderZusatzNr");
    EditAbsenderPlz = edit(grpAbsender, "EditAbsenderPlz");
    editAbsenderOrt = edit(grpAbsender, "editAbsenderOrt");
    editAbsenderTelVorwahl = edit(grpAbsender, "editAbsenderTelVorwahl");
    editAbsenderTelNummer = edit(grpAbsender, "editAbsenderTelNummer");
    editAbsenderEmail = edit(grpAbsender, "editAbsenderEmail");
    a->addRow(QStringLiteral("Name"), EditAbsenderName);
    a->addRow(QStringLiteral("Vorname"), EditAbsenderVorname);
    a->addRow(QStringLiteral("Straße"), EditAbsenderStrasse);
    auto *hnr = new QHBoxLayout;
    hnr->addWidget(editAbsenderHausnummer);
    hnr->addWidget(new QLabel(QStringLiteral("Zusatz"), grpAbsender));
    hnr->addWidget(editAbsenderZusatzNr);
    a->addRow(QStringLiteral("Hausnummer"), hnr);
    a->addRow(QStringLiteral("PLZ"), EditAbsenderPlz);
    a->addRow(QStringLiteral("Ort"), editAbsenderOrt);
    auto *tel = new QHBoxLayout;
    tel->addWidget(editAbsenderTelVorwahl);
    tel->addWidget(new QLabel(QStringLiteral("/"), grpAbsender));
    tel->addWidget(editAbsenderTelNummer, 1);
    a->addRow(QStringLiteral("Telefon"), tel);
    a->addRow(QStringLiteral("E-Mail"), editAbsenderEmail);
    gruppen->addWidget(grpAbsender, 1);

    grpBerater = new QGroupBox(QStringLiteral("Info des Beraters"), this);
    grpBerater->setObjectName(QStringLiteral("grpBerater"));
    auto *b = new QFormLayout(grpBerater);
    editBeraterName = edit(grpBerater, "editBeraterName");
    editBeraterVorname = edit(grpBerater, "editBeraterVorname");
    editBeraterStrasse = edit(grpBerater, "editBeraterStrasse");
    editBeraterHausnummer = edit(grpBerater, "editBeraterHausnummer");
    editBeraterZusatzNummer = edit(grpBerater, "editBeraterZusatzNummer");
    editBeraterPLZ = edit(grpBerater, "editBeraterPLZ");
    editBeraterOrt = edit(grpBerater, "editBeraterOrt");
    editBeraterTelVorwahl = edit(grpBerater, "editBeraterTelVorwahl");
    editBeraterTelNummer = edit(grpBerater, "editBeraterTelNummer");
    editBeraterEmail = edit(grpBerater, "editBeraterEmail");
    editBeraterBeruf = edit(grpBerater, "editBeraterBeruf");
    EditBeraterMandant = edit(grpBerater, "EditBeraterMandant");
    b->addRow(QStringLiteral("Name"), editBeraterName);
    b->addRow(QStringLiteral("Vorname"), editBeraterVorname);
    b->addRow(QStringLiteral("Straße"), editBeraterStrasse);
    auto *bhnr = new QHBoxLayout;
    bhnr->addWidget(editBeraterHausnummer);
    bhnr->addWidget(new QLabel(QStringLiteral("Zusatz"), grpBerater));
    bhnr->addWidget(editBeraterZusatzNummer);
    b->addRow(QStringLiteral("Hausnummer"), bhnr);
    b->addRow(QStringLiteral("PLZ"), editBeraterPLZ);
    b->addRow(QStringLiteral("Ort"), editBeraterOrt);
    auto *btel = new QHBoxLayout;
    btel->addWidget(editBeraterTelVorwahl);
    btel->addWidget(new QLabel(QStringLiteral("/"), grpBerater));
    btel->addWidget(editBeraterTelNummer, 1);
    b->addRow(QStringLiteral("Telefon"), btel);
    b->addRow(QStringLiteral("E-Mail"), editBeraterEmail);
    b->addRow(QStringLiteral("Beruf"), editBeraterBeruf);
    b->addRow(QStringLiteral("Mandantennr."), EditBeraterMandant);
    gruppen->addWidget(grpBerater, 1);
    haupt->addLayout(gruppen);

    auto *zeit = new QHBoxLayout;
    editDatum = edit(this, "editDatum");
    editZeit = edit(this, "editZeit");
    // Both are display only: laden sets them from the clock and inVerein does not write them back.
    for (QLineEdit *e : {editDatum, editZeit}) {
        QVRUtils::SetReadOnlyLook(e, true);
        e->setMaximumWidth(110);
    }
    zeit->addWidget(new QLabel(QStringLiteral("Erstellungsdatum:"), this));
    zeit->addWidget(editDatum);
    zeit->addWidget(new QLabel(QStringLiteral("Erstellungszeit"), this));
    zeit->addWidget(editZeit);
    zeit->addStretch(1);
    haupt->addLayout(zeit);

    using ElsterZeichen::TAngabe;
    using ElsterZeichen::TWer;
    // Each row says whose entry a field shows and which one. laden reads through the table,
    // inVerein writes through it and zeichenPruefen searches it, so a new field needs just one row
    // to take part in these three. A pair must occur once only, because the search stops at the
    // first match. EditSteuerNummer has no row and is therefore copied by hand in laden and
    // inVerein.
    fBindung = {
        {EditSteuerNr, TWer::Verein, TAngabe::ElsterSteuerNummer},
        {EditAbsenderName, TWer::Vorsitzender, TAngabe::Name},
        {EditAbsenderVorname, TWer::Vorsitzender, TAngabe::Vorname},
        {EditAbsenderStrasse, TWer::Vorsitzender, TAngabe::Strasse},
        {editAbsenderHausnummer, TWer::Vorsitzender, TAngabe::Hausnummer},
        {editAbsenderZusatzNr, TWer::Vorsitzender, TAngabe::HausnummerZusatz},
        {EditAbsenderPlz, TWer::Vorsitzender, TAngabe::PLZ},
        {editAbsenderOrt, TWer::Vorsitzender, TAngabe::Ort},
        {editAbsenderTelVorwahl, TWer::Vorsitzender, TAngabe::TelefonVorwahl},
        {editAbsenderTelNummer, TWer::Vorsitzender, TAngabe::TelefonNummer},
        {editAbsenderEmail, TWer::Vorsitzender, TAngabe::Email},
        {editBeraterName, TWer::Berater, TAngabe::Name},
        {editBeraterVorname, TWer::Berater, TAngabe::Vorname},
        {editBeraterStrasse, TWer::Berater, TAngabe::Strasse},
        {editBeraterHausnummer, TWer::Berater, TAngabe::Hausnummer},
        {editBeraterZusatzNummer, TWer::Berater, TAngabe::HausnummerZusatz},
        {editBeraterPLZ, TWer::Berater, TAngabe::PLZ},
        {editBeraterOrt, TWer::Berater, TAngabe::Ort},
        {editBeraterTelVorwahl, TWer::Berater, TAngabe::TelefonVorwahl},
        {editBeraterTelNummer, TWer::Berater, TAngabe::TelefonNummer},
        {editBeraterEmail, TWer::Berater, TAngabe::Email},
        {editBeraterBeruf, TWer::Berater, TAngabe::Beruf},
        {EditBeraterMandant, TWer::Berater, TAngabe::MandantenNr},
    };

    // activated fires only when the user picks an entry, not on setCurrentIndex. Filling the boxes
    // in laden therefore does not trigger the handlers, and laden has to call the state handler
    // itself.
    connect(cmbBundesLand, &QComboBox::activated, this, [this] { cmbBundesLandChange(); });
    connect(cmbFinanzamt, &QComboBox::activated, this, [this] { cmbFinanzamtChange(); });
}

// Can be called again to reload; the lists are fetched and the boxes refilled each time. Without a
// club the form is left as it is.
void TElsterStammdatenFelder::laden()
{
    if (!QVRVerein)
        return;
    const VereinDTO &v = *QVRVerein;
    // The list is kept as a member because a combo box index is also the index into it. Entries
    // must be added in list order, without sorting or skipping.
    fLaender = ElsterBO::getInstance()->getLands();
    cmbBundesLand->clear();
    int land = -1;
    for (int i = 0; i < fLaender.count(); ++i) {
        cmbBundesLand->addItem(fLaender.key(i));
        // The first state with the club's number wins; if none matches, land stays -1 and no state
        // is selected.
        if (land < 0 && fLaender.object(i)->Nummer == v.Finanzamt->LandNummer)
            land = i;
    }
    cmbBundesLand->setCurrentIndex(land);
    cmbFinanzamt->clear();
    // Drops the offices of an earlier load. If no state matches now, the search below finds
    // nothing and inVerein cannot pick an office from an old list.
    fAemter = {};
    // Fetches the offices of the state just selected, which the search below needs. The handler
    // also writes the state to the club, but leaves the office number alone, so
    // v.Finanzamt->Nummer is still the stored one when it is compared.
    if (land >= 0)
        cmbBundesLandChange();
    int amt = -1;
    for (int i = 0; i < fAemter.count(); ++i) {
        if (fAemter.object(i)->Nummer == v.Finanzamt->Nummer) {
            amt = i;
            break;
        }
    }
    cmbFinanzamt->setCurrentIndex(amt);
    // Set from the club and not from the selection, so the stored number stays visible even when
    // the list has no such office.
    editFinanzamtsNr->setText(v.Finanzamt->Nummer);

    EditSteuerNummer->setText(v.Stammdaten->SteuerNummer);
    for (const TBindung &f : fBindung)
        f.edit->setText(ElsterZeichen::lesen(v, f.wer, f.angabe));
    // The clock is read once so that date and time belong to the same moment, even around
    // midnight.
    const QDateTime jetzt = Uhr::jetzt();
    editDatum->setText(jetzt.toString(QStringLiteral("dd.MM.yyyy")));
    editZeit->setText(jetzt.toString(QStringLiteral("HH:mm:ss")));
}

// Runs on a user's choice and from laden. It takes the state into the club in memory and replaces
// the office list, so the previous office selection is gone afterwards.
void TElsterStammdatenFelder::cmbBundesLandChange()
{
    const int i = cmbBundesLand->currentIndex();
    if (i < 0 || i >= fLaender.count() || !QVRVerein)
        return;
    const auto land = fLaender.object(i);
    QVRVerein->Finanzamt->LandNummer = land->Nummer;
    QVRVerein->Finanzamt->LandName = land->Name;
    fAemter = ElsterBO::getInstance()->getFinanzamts(land->Nummer);
    cmbFinanzamt->clear();
    for (int k = 0; k < fAemter.count(); ++k)
        cmbFinanzamt->addItem(fAemter.key(k));
    // Adding the first entry to an empty combo box selects it. Clearing the selection keeps that
    // office from looking chosen and from being written to the club by inVerein.
    cmbFinanzamt->setCurrentIndex(-1);
    editLandesNr->setText(land->Nummer);
}

// Takes the office into the club immediately, because btnSteuernummerClick reads its number from
// there. Nothing is stored permanently until speichern.
void TElsterStammdatenFelder::cmbFinanzamtChange()
{
    const int i = cmbFinanzamt->currentIndex();
    if (i < 0 || i >= fAemter.count() || !QVRVerein)
        return;
    const auto amt = fAemter.object(i);
    QVRVerein->Finanzamt->Nummer = amt->Nummer;
    QVRVerein->Finanzamt->Bezeichnung = amt->Name;
    editFinanzamtsNr->setText(amt->Nummer);
}

void TElsterStammdatenFelder::btnSteuernummerClick()
{
    if (!QVRVerein)
        return;
    // The tax number comes from the field as typed, but state and office come from the club, which
    // the two change handlers keep in step with the boxes.
    const QString nummer = ElsterBO::getInstance()->getElsterNummer(
        EditSteuerNummer->text(), QVRVerein->Finanzamt->LandNummer, QVRVerein->Finanzamt->Nummer);
    // A blank result leaves the field and the club unchanged and shows no message.
    if (nummer.trimmed().isEmpty())
        return;
    // The result is either the number or a text for the user, told apart by length alone: 13
    // characters are taken as the number, any other length is shown as an error.
    if (nummer.size() == 13) {
        EditSteuerNr->setText(nummer);
        QVRVerein->Stammdaten->ElsterSteuerNummer = nummer;
        return;
    }
    // The earlier number is removed from both the field and the club, so that it does not remain
    // beside a tax number it was not formed from.
    EditSteuerNr->clear();
    QVRVerein->Stammdaten->ElsterSteuerNummer.clear();
    QVRUtils::ShowMessageDialog(nummer, QVRUtils::mtError, QVRUtils::mbOK);
}

// Stops at the first failure, shows its message, puts the focus on the field concerned and returns
// false. With pOhneBibliothek given, a missing library is reported through it and the number,
// state and office checks are skipped, while the sender and character checks still run. With a
// null pointer the exception goes on to the caller.
bool TElsterStammdatenFelder::pruefen(bool *pOhneBibliothek)
{
    const QString nummer = EditSteuerNr->text();
    bool ohne = false;
    bool gueltig = false;
    // An empty number is not passed to the library. It stays invalid and is reported as incorrect,
    // whether or not the library is present.
    if (!nummer.isEmpty()) {
        try {
            gueltig = ElsterBO::getInstance()->checkElsterNummer(nummer);
        } catch (const EElsterBibliothekFehlt &) {
            if (!pOhneBibliothek)
                throw;
            ohne = true;
        }
    }
    // Written before the checks that can return, so the caller gets a valid value even when the
    // result is false.
    if (pOhneBibliothek)
        *pOhneBibliothek = ohne;
    if (!ohne) {
        if (!gueltig) {
            QVRUtils::ShowMessageDialog(
                QStringLiteral("Steuernummer ist nicht korrekt!\r\rSollten Sie nicht Sicher sein, fragen Sie die Elster "
                               "Steuernummer mit Ihrem Steuerberater oder mit dem Finanzamt."),
                QVRUtils::mtError, QVRUtils::mbOK);
            EditSteuerNr->setFocus();
            return false;
        }
        // A number that is no whole number counts as a wrong choice.
        const int land = ganzeZahl(editLandesNr->text());
        // The state is compared as a number, so a tax number starting with "05" fits both "5" and
        // "05". The test for below zero is needed because two unreadable texts would both give -1
        // and count as equal.
        if (editLandesNr->text().isEmpty() || land < 0 || ganzeZahl(nummer.left(2)) != land) {
            QVRUtils::ShowMessageDialog(QStringLiteral("Bitte wählen Sie Ihr Bundesland aus!"), QVRUtils::mtInformation,
                                        QVRUtils::mbOK);
            cmbBundesLand->setFocus();
            return false;
        }
        // Unlike the state, the office is compared as text: for a number starting with "0512" the
        // field must hold exactly "0512", leading zero included.
        if (ElsterBO::finanzamtFehlt(editFinanzamtsNr->text()) || nummer.left(4) != editFinanzamtsNr->text()) {
            QVRUtils::ShowMessageDialog(QStringLiteral("Bitte wählen Sie Ihr Finanzamt aus!"), QVRUtils::mtInformation,
                                        QVRUtils::mbOK);
            cmbFinanzamt->setFocus();
            return false;
        }
    }
    // Only the sender's fields are mandatory, and the adviser's may stay empty. The order of this
    // list, not the order on screen, decides which of several empty fields gets the focus.
    for (QLineEdit *e : {EditAbsenderName, EditAbsenderPlz, EditAbsenderVorname, editAbsenderOrt, EditAbsenderStrasse,
                         editAbsenderHausnummer}) {
        if (e->text().isEmpty()) {
            QVRUtils::ShowMessageDialog(QStringLiteral("Angabe des Absenders darf nicht leer sein!"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            e->setFocus();
            return false;
        }
    }
    return zeichenPruefen();
}

bool TElsterStammdatenFelder::zeichenPruefen()
{
    // Supplies the lookup from an entry to its field in this form; the check itself and the
    // message are in eingabePruefen.
    return eingabePruefen([this](ElsterZeichen::TWer wer, ElsterZeichen::TAngabe angabe) -> QLineEdit * {
        for (const TBindung &f : fBindung) {
            if (f.wer == wer && f.angabe == angabe)
                return f.edit;
        }
        // Tells eingabePruefen that this form has no field for the entry.
        return nullptr;
    });
}

// Uses no field of the form directly, only the lookup passed in, so the same check works for a
// different set of fields. Returns true when there is no error text.
bool TElsterStammdatenFelder::eingabePruefen(
    const std::function<QLineEdit *(ElsterZeichen::TWer, ElsterZeichen::TAngabe)> &pEdit)
{
    // After a failure this pair names the entry at fault, and the lookup turns it into the field
    // that gets the focus.
    ElsterZeichen::TWer wer = ElsterZeichen::TWer::Verein;
    ElsterZeichen::TAngabe angabe = ElsterZeichen::TAngabe::Name;
    const QString fehler = ElsterZeichen::eingabePruefen(
        QVRVerein.get(),
        [&](ElsterZeichen::TWer w, ElsterZeichen::TAngabe a) -> std::optional<QString> {
            // The check sees the text as it stands in the field, before it has been written to the
            // club. nullopt means there is no field, which is different from a field that is
            // empty.
            if (QLineEdit *e = pEdit(w, a))
                return e->text();
            return std::nullopt;
        },
        wer, angabe);
    if (fehler.isEmpty())
        return true;
    QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
    pEdit(wer, angabe)->setFocus();
    return false;
}

// Const because it changes the shared club and not the form. It checks nothing and saves nothing;
// without a club it does nothing.
void TElsterStammdatenFelder::inVerein() const
{
    if (!QVRVerein)
        return;
    VereinDTO &v = *QVRVerein;
    v.Stammdaten->SteuerNummer = EditSteuerNummer->text();
    for (const TBindung &f : fBindung)
        ElsterZeichen::schreiben(v, f.wer, f.angabe, f.edit->text());
    // With no selection the index is -1 and the club keeps the state it has, so a stored state
    // that is not in the list is not overwritten. The office below follows the same rule.
    const int land = cmbBundesLand->currentIndex();
    if (land >= 0 && land < fLaender.count()) {
        v.Finanzamt->LandNummer = fLaender.object(land)->Nummer;
        v.Finanzamt->LandName = fLaender.object(land)->Name;
    }
    const int amt = cmbFinanzamt->currentIndex();
    if (amt >= 0 && amt < fAemter.count()) {
        v.Finanzamt->Nummer = fAemter.object(amt)->Nummer;
        v.Finanzamt->Bezeichnung = fAemter.object(amt)->Name;
    }
}

// The fields have to be copied first, because updateVerein receives the club and not the form;
// without that step typed changes would be left out of the save.
void TElsterStammdatenFelder::speichern() const
{
    inVerein();
    if (QVRVerein)
        VereinBO::getInstance()->updateVerein(QVRVerein);
}
