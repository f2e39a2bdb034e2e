/*
 * Builds the cost-centre row inside the booking window's group box and keeps it in step with the
 * current booking. Stored allocations are loaded into the fields when a row is shown; typed values
 * pass through the exit handlers, which check them, mark errors and update the window's
 * iKostenstelle and iKostenstelleBetrag. Checks and remainder are worked out from the booking's
 * amount, the sum already allocated and the first allocation held in iAbrechnung, so anzeigen has
 * to run for a row before its fields are edited.
 */
#include "app/buchung/U_BuchungKostenstelle.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "data/Kontenrollen.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/GanzAuswahl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

const QString kPanelFormat = QStringLiteral("+###,##0.00;-###,##0.00;0");

// Rounding to cents comes first so that a tiny remainder such as 0.004 becomes a true zero and
// takes the third section of the format, a bare 0 without a sign.
QString panelText(double betrag)
{
    return QVRFormat::formatFloat(kPanelFormat, QVRFormat::roundCents(betrag));
}

} // namespace

// The window is the QObject parent and owns this panel, so the reference f stays usable for the
// panel's lifetime. grpKostenstelle must already have a box layout, because the cast below is
// unchecked.
TBuchungKostenstelle::TBuchungKostenstelle(TfrmBuchung &pFenster)
    : QObject(&pFenster), f(pFenster)
{
    QGroupBox *grp = f.grpKostenstelle;
    auto *zeile = new QHBoxLayout;
    static_cast<QBoxLayout *>(grp->layout())->addLayout(zeile);
    zeile->addWidget(new QLabel(QStringLiteral("1. Kostenstelle"), grp));
    editNummer = new QLineEdit(grp);
    editNummer->setObjectName(QStringLiteral("editKostenstelle"));
    editNummer->setMaxLength(2);
    editNummer->setFixedWidth(35);
    zeile->addWidget(editNummer);
    sbtNummer = new TQVRButton(grp);
    sbtNummer->setObjectName(QStringLiteral("sbtKostenstelle"));
    sbtNummer->setCaption(QStringLiteral("..."));
    sbtNummer->setFixedWidth(25);
    zeile->addWidget(sbtNummer);
    lblBezeichnung = new QLabel(grp);
    lblBezeichnung->setObjectName(QStringLiteral("lblKostenstelleBez"));
    lblBezeichnung->setMinimumWidth(160);
    zeile->addWidget(lblBezeichnung);
    editBetrag = new QLineEdit(grp);
    editBetrag->setObjectName(QStringLiteral("editKostenstelleBetrag"));
    new TGanzAuswahl(editBetrag);
    editBetrag->setFixedWidth(90);
    editBetrag->setAlignment(Qt::AlignRight);
    zeile->addWidget(editBetrag);
    // Index i holds allocation i + 2: weitere[0] is the second and weitere[2] the fourth, which is
    // also how the object names are numbered.
    for (int i = 0; i < 3; ++i) {
        TWeitere &w = weitere[i];
        w.zeile = new QWidget(grp);
        w.zeile->setObjectName(QStringLiteral("panKostenstelle%1").arg(i + 2));
        auto *l = new QHBoxLayout(w.zeile);
        l->setContentsMargins(10, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("%1. Kostenstelle").arg(i + 2), w.zeile));
        w.lblNummer = new QLabel(w.zeile);
        w.lblNummer->setObjectName(QStringLiteral("lblKostenstelle%1").arg(i + 2));
        w.lblBetrag = new QLabel(w.zeile);
        w.lblBetrag->setObjectName(QStringLiteral("lblKostenstelleBetrag%1").arg(i + 2));
        w.lblBetrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        w.lblBetrag->setMinimumWidth(80);
        l->addWidget(w.lblNummer);
        l->addWidget(w.lblBetrag);
        zeile->addWidget(w.zeile);
        w.zeile->hide();
    }
    zeile->addStretch(1);
    // These two texts are the panel's empty state. They are set before textChanged is connected,
    // so building the panel does not write to the window.
    editNummer->setText(QStringLiteral("00"));
    editBetrag->setText(QStringLiteral("0,00"));

    // textChanged also fires for texts set by code, so anzeigen, leeren and the rest calculation
    // update iKostenstelleBetrag just by setting the field.
    connect(editBetrag, &QLineEdit::textChanged, this,
            [this](const QString &text) { f.iKostenstelleBetrag = QVRUtils::TextToFloat(text); });
    QVRUtils::SignToFrontWhileTyping(editBetrag);
    // The check returns true whatever nummerExit finds: a wrong number is only marked here, and
    // nummerGilt refuses it before the save.
    f.setExitCheck(editNummer, [this] {
        if (f.editierend())
            nummerExit();
        return true;
    });
    f.setExitCheck(editBetrag, [this] {
        if (f.editierend())
            betragExit();
        return true;
    });
    f.feldBeobachten(editNummer);
    f.feldBeobachten(editBetrag);
    f.connectClick(sbtNummer, [this] { sbtNummerClick(); });
    f.connectClick(f.btnBWVerteilen, [this] { btnBWVerteilenClick(); });
    editModus(f, false);
}

int TBuchungKostenstelle::verein() const
{
    return QVRVerein->ID;
}

double TBuchungKostenstelle::panelBetrag() const
{
    return QVRUtils::TextToFloat(editBetrag->text());
}

// --- display -------------------------------------------------------------------------

void TBuchungKostenstelle::zeileAnzeigen(TfrmBuchung &)
{
    TClientDataSet *cds = f.cdsDaten;
    if (!cds->active())
        return;
    // A new row is blanked before the test for editing below can return. For an existing row being
    // edited, that test keeps the typed values from being overwritten by the stored ones.
    if (cds->state() == TDataSetState::Insert || cds->isEmpty()) {
        anzeigen({});
        return;
    }
    if (f.editierend())
        return;
    anzeigen(BetriebWirtschaftBO::getInstance()->getAbrechnungListByBuchungID(verein(), f.feld("ID")->asInteger()));
}

// Starts from the empty state, so a shorter list leaves no rows or marks of the previous booking
// behind. An empty list also drops iAbrechnung and iKostenstelle.
void TBuchungKostenstelle::anzeigen(const TDTOList<AbrechnungDTO> &pListe)
{
    Abrechnungsliste = pListe;
    editNummer->setText(QStringLiteral("00"));
    lblBezeichnung->clear();
    editBetrag->setText(QStringLiteral("0,00"));
    f.markRot(editNummer, QString());
    f.markRot(editBetrag, QString());
    for (TWeitere &w : weitere)
        w.zeile->hide();
    if (pListe.isEmpty()) {
        f.iAbrechnung.reset();
        f.iKostenstelle.reset();
        if (!f.grpKostenstelle->isHidden())
            f.statusText(1, QStringLiteral("Betriebsw. Bereich noch zu verteilen: 100%"));
        return;
    }
    // Shares are summed as percentages of the booking. With a booking of 200 and allocations of 50
    // and 100, summe is 25 + 50 = 75 and 25 % is left.
    const double buchung = f.betrag();
    double summe = 0;
    for (int i = 0; i < pListe.count(); ++i) {
        const std::shared_ptr<AbrechnungDTO> a = pListe.object(i);
        // A booking of 0 has nothing to share out.
        if (QVRFormat::cents(buchung) != 0)
            summe += a->Betrag / buchung * 100.0;
        // Only the first allocation becomes editable. If its cost centre is not found, the fields
        // stay at "00" and "0,00", but its amount still counts in summe, as do allocations after
        // the fourth, which have no row.
        if (i == 0) {
            f.iAbrechnung = a;
            f.iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(verein(), a->KostenstelleNummer);
            if (f.iKostenstelle) {
                kostenstelleZeigen(*f.iKostenstelle);
                editBetrag->setText(panelText(a->Betrag));
            }
        } else if (i <= 3) {
            TWeitere &w = weitere[i - 1];
            w.lblNummer->setText(QString::number(a->KostenstelleNummer));
            w.lblBetrag->setText(panelText(a->Betrag));
            w.zeile->show();
        }
    }
    // Comparing in hundredths ignores division noise: a sum of 100.001 leaves -0.001, which rounds
    // to 0 and is not reported as exceeded.
    const double rest = 100.0 - summe;
    if (QVRFormat::cents(rest) < 0)
        f.statusText(1, QStringLiteral("Die Verteilungsprozente 100 % im Betriebsw. Bereich wurden überschritten !"));
    else
        f.statusText(1, QStringLiteral("Betriebsw. Bereich noch zu verteilen: ")
                            + QVRFormat::formatFloat(QStringLiteral("0.00"), rest) + QStringLiteral("%"));
}

void TBuchungKostenstelle::kostenstelleZeigen(const KostenstelleDTO &k)
{
    editNummer->setText(QString::number(k.Nummer));
    lblBezeichnung->setText(k.Bezeichnung);
}

// Empties the typed allocation only. iAbrechnung is kept, so pruefeBetrag and restbetragSetzen can
// still offset the stored first allocation against the stored total.
void TBuchungKostenstelle::leeren(TfrmBuchung &)
{
    editNummer->setText(QStringLiteral("00"));
    lblBezeichnung->clear();
    editBetrag->setText(QStringLiteral("0,00"));
    f.markRot(editNummer, QString());
    f.markRot(editBetrag, QString());
    f.iKostenstelle.reset();
}

void TBuchungKostenstelle::editModus(TfrmBuchung &, bool pEditieren)
{
    QVRUtils::SetReadOnlyLook(editNummer, !pEditieren);
    QVRUtils::SetReadOnlyLook(editBetrag, !pEditieren);
    sbtNummer->setEnabled(pEditieren);
}

// --- checks -----------------------------------------------------------------------------

QString TBuchungKostenstelle::pruefeNummer() const
{
    // With an amount of 0,00 the text "00" passes; with 50,00 it is refused. "ab" is refused in
    // both cases because it is not a number, and a number within the range must also exist as a
    // cost centre of the Verein.
    const QString text = editNummer->text().trimmed();
    bool ganz = false;
    const int nummer = text.toInt(&ganz);
    // "00" (or nothing) names no cost centre: fine while there is no amount
    // to allocate. Any other text must name one, with or without an amount,
    // or the booking would be saved without the cost centre typed.
    const bool keine = text.isEmpty() || (ganz && nummer == 0);
    if (keine && QVRFormat::cents(panelBetrag()) == 0)
        return {};
    // A text that is no whole number is no cost centre either.
    if (!ganz || !Kontenrollen::kKostenstellen.enthaelt(nummer))
        return QStringLiteral("Unkorrekte Kontonummer! Sie müssen ein Konto zwischen 1 und 99 wählen.");
    if (!BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(verein(), nummer))
        return QStringLiteral("Auf diesem Konto \"") + text + QStringLiteral("\" wurde bisher nicht gebucht.");
    return {};
}

QString TBuchungKostenstelle::pruefeBetrag() const
{
    // Compares whole cents, so floating-point noise cannot reject an exact full allocation. An
    // allocation with the opposite sign to the booking is refused outright.
    const qint64 a = QVRFormat::cents(panelBetrag());
    const qint64 b = QVRFormat::cents(f.betrag());
    const qint64 zugeteilt =
        QVRFormat::cents(BetriebWirtschaftBO::getInstance()->getAbrechnungBetragByBuchungID(verein(), f.feld("ID")->asInteger()));
    const QString fehler = QStringLiteral("Der Betrag ist nicht möglich!");
    if ((a < 0 && b > 0) || (a > 0 && b < 0))
        return fehler;
    // The stored total already contains the first allocation when an existing booking is edited,
    // so its old amount is taken out. For a booking of 100 with 80 allocated, 30 of it in the
    // first, typing 40 gives 80 + 40 - 30 = 90 and passes; typing 60 gives 110 and fails.
    qint64 summe = zugeteilt + a;
    if (f.cdsDaten->state() != TDataSetState::Insert && f.iAbrechnung)
        summe -= QVRFormat::cents(f.iAbrechnung->Betrag);
    if (std::llabs(summe) > std::llabs(b))
        return fehler;
    return {};
}

bool TBuchungKostenstelle::nummerGilt()
{
    // Accounts without cost centres hide the group (VisibleByGKonto), and a number left in a
    // hidden field must not block the save.
    if (!f.grpKostenstelle->isVisible())
        return true;
    const QString meldung = pruefeNummer();
    if (meldung.isEmpty())
        return true;
    QVRUtils::ShowMessageDialog(meldung, QVRUtils::mtError, QVRUtils::mbOK);
    f.markRot(editNummer, meldung);
    editNummer->setFocus();
    return false;
}

// --- handlers ------------------------------------------------------------------------------

void TBuchungKostenstelle::nummerExit()
{
    // A refused number drops iKostenstelle, so the window does not keep the cost centre accepted
    // before it.
    const QString meldung = pruefeNummer();
    f.markRot(editNummer, meldung);
    if (!meldung.isEmpty()) {
        f.iKostenstelle.reset();
        return;
    }
    bool ganz = false;
    const int nummer = editNummer->text().trimmed().toInt(&ganz);
    // An empty text can pass the check when there is no amount, but it does not convert, so it
    // yields no cost centre and the label is cleared.
    f.iKostenstelle = ganz ? BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(verein(), nummer) : nullptr;
    if (!f.iKostenstelle) {
        lblBezeichnung->clear();
        return;
    }
    lblBezeichnung->setText(f.iKostenstelle->Bezeichnung);
    restbetragSetzen();
}

// Offers everything not taken by the other allocations and replaces the amount in the field. The
// first allocation's stored amount is added back because the total includes it: booking 100, total
// 80, first 30 gives 100 + 30 - 80 = 50.
void TBuchungKostenstelle::restbetragSetzen()
{
    double rest = f.betrag();
    if (f.iAbrechnung)
        rest += f.iAbrechnung->Betrag;
    rest -= BetriebWirtschaftBO::getInstance()->getAbrechnungBetragByBuchungID(verein(), f.feld("ID")->asInteger());
    editBetrag->setText(panelText(rest));
}

// The typed text is checked before it is rewritten in the signed format. The rewrite passes the
// rounded amount on to iKostenstelleBetrag.
void TBuchungKostenstelle::betragExit()
{
    f.markRot(editBetrag, pruefeBetrag());
    editBetrag->setText(panelText(panelBetrag()));
}

void TBuchungKostenstelle::sbtNummerClick()
{
    if (!f.editierend() || !TfrmBuchung::dialoge().BKontoAuswaehlen)
        return;
    int nummer = 0;
    if (TfrmBuchung::dialoge().BKontoAuswaehlen(1, nummer) != 1)
        return;
    f.iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(verein(), nummer);
    if (!f.iKostenstelle)
        return;
    kostenstelleZeigen(*f.iKostenstelle);
    f.markRot(editNummer, QString());
    // Only a new booking with no amount typed gets the whole booking amount as a proposal. An
    // existing one keeps its amount, since other allocations may already hold part of it.
    if (QVRFormat::cents(panelBetrag()) == 0 && f.cdsDaten->state() == TDataSetState::Insert)
        editBetrag->setText(panelText(f.betrag()));
}

void TBuchungKostenstelle::btnBWVerteilenClick()
{
    if (f.editierend() || !f.cdsDaten->active() || f.cdsDaten->isEmpty()
        || !TfrmBuchung::dialoge().AbrechnungAusBuchhaltung)
        return;
    // The id is taken before the dialog opens, and the allocations are read again afterwards
    // because the dialog may have changed them.
    const int id = f.feld("ID")->asInteger();
    TfrmBuchung::dialoge().AbrechnungAusBuchhaltung(-1, id);
    anzeigen(BetriebWirtschaftBO::getInstance()->getAbrechnungListByBuchungID(verein(), id));
}
