// Field checks, field defaults and the editor's state by account of the
// booking window.

#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_BuchungKostenstelle.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BuchungPruefung.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "tax/SteuerAufteilung.h"

#include <QGroupBox>
#include <QLineEdit>

using BuchungPruefung::TArt;
using BuchungPruefung::TBefund;
using BuchungPruefung::TFeld;
using BuchungPruefung::TGrund;

namespace {

namespace K = Kontenrollen;

// An area's deduction flag of the row, by the one rule.
bool abzugsfaehig(const TField *aFlag)
{
    return SteuerAufteilung::flagAbzugsfaehig(aFlag->asInteger());
}

// Both limits belong to the range: zwischen(498, 496, 498) is true.
bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

} // namespace

// --- checks ---------------------------------------------------------------------

QWidget *TfrmBuchung::feldWidget(TFeld pFeld) const
{
    // The indices of bereich follow the fixed order I, V, Z, W. The switch has no default label,
    // so a compiler can warn when TFeld gains a value; such a value would end in the nullptr
    // below.
    switch (pFeld) {
    case TFeld::GKonto: return editGKonto;
    case TFeld::SKonto: return editSKonto;
    case TFeld::SProzent: return editSProzent;
    case TFeld::UstIdNr: return editUstIdNr;
    case TFeld::IAnteil: return bereich[0].editAnteil;
    case TFeld::VAnteil: return bereich[1].editAnteil;
    case TFeld::ZAnteil: return bereich[2].editAnteil;
    case TFeld::WAnteil: return bereich[3].editAnteil;
    }
    return nullptr;
}

// Shows a finding on its field: yellow for a warning, red for an error. A Klar finding goes
// through markRot with an empty text, which is how a mark is removed. A finding with auchSatz
// marks the tax rate as well, as account and rate are then judged together.
void TfrmBuchung::markieren(const TBefund &pBefund)
{
    const auto mark = [&](QWidget *w) {
        if (pBefund.art == TArt::Warnung)
            markGelb(w, pBefund.text);
        else
            markRot(w, pBefund.art == TArt::Klar ? QString() : pBefund.text);
    };
    mark(feldWidget(pBefund.feld));
    if (pBefund.auchSatz)
        mark(editSProzent);
}

int TfrmBuchung::fragen(const TBefund &pBefund)
{
    return frage(pBefund.frage, pBefund.typ, pBefund.knoepfe);
}

QString TfrmBuchung::pruefeBelegNr() const
{
    // Reads the row, not the edit, so typed text must have been transferred first, as belegNrExit
    // does with updateRecord.
    return BuchungPruefung::pruefeBelegNr(feld("BELEG_NR")->asInteger());
}

// Not just a check: a valid date is also written to the row, which is why the method is not const.
// It parses the edit's own text, so no updateRecord is needed before it. The field is written only
// while editing and only when the date differs.
QString TfrmBuchung::pruefeDatum()
{
    const QString text = editDatum->text();
    const QString fehler = BuchungPruefung::pruefeDatum(text, QVRVerein->RegisterJahr);
    if (!fehler.isEmpty())
        return fehler;
    const QDate datum = BuchungPruefung::datumAusEingabe(text, QVRVerein->RegisterJahr);
    if (editierend() && feld("DATUM")->asDate() != datum)
        feld("DATUM")->setAsDate(datum);
    return QString();
}

QString TfrmBuchung::pruefeInventarVerkauf() const
{
    return BuchungPruefung::pruefeInventarVerkauf(iBuchung != nullptr, iBuchung ? iBuchung->GKontoNr : 0,
                                                  iBuchung ? iBuchung->Betrag : 0, gKonto(), betrag());
}

// Checks the booking's account and reloads iGKonto on the way. With a false, as on leaving the
// field, findings are only marked and the first one that is not Klar ends the check. With a true,
// before the save, each such finding is put to the user as a question, and the answer decides
// whether the check goes on.
bool TfrmBuchung::pruefeGKonto(bool a)
{
    const int nr = gKonto();
    iGKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nr);
    const auto befunde =
        BuchungPruefung::pruefeGKonto({nr, iGKonto.get(), iState == 3, feld("F_KONTO_NR")->asInteger()});
    for (const TBefund &b : befunde) {
        // Klar findings are applied in both modes, so old marks disappear even when a later
        // finding fails.
        if (b.art == TArt::Klar || !a) {
            markieren(b);
            if (b.art == TArt::Klar)
                continue;
            if (b.grund == TGrund::GKontoNichtEroeffnet || b.grund == TGrund::GKontoGleichFKonto)
                editBemerkung->setFocus();
            return false;
        }
        const int antwort = fragen(b);
        switch (b.grund) {
        case TGrund::GKontoFehlt:
            if (antwort == QVRUtils::mrYes) {
                // The account picked is entered and gKontoExit fills in its defaults, but the
                // check still returns false: the user sees the changed booking and has to start
                // the save again.
                int nummer = nr;
                if (dialoge().Kontenplan && dialoge().Kontenplan(3, nummer) == 1) {
                    setzeInt("G_KONTO_NR", nummer);
                    gKontoExit();
                }
            } else {
                editGKonto->setFocus();
            }
            return false;
        case TGrund::GKontoUngueltig: {
            if (antwort != QVRUtils::mrYes) {
                editGKonto->setFocus();
                return false;
            }
            // The whole check is repeated for a newly picked account. If the picker left the
            // number as it was, the check ends instead, otherwise the same question would come
            // back again and again.
            const int vorher = gKonto();
            gKontoPicker();
            if (gKonto() == vorher)
                return false;
            return pruefeGKonto(a);
        }
        case TGrund::GKonto999:
            if (antwort == QVRUtils::mrYes)
                gKontoPicker();
            else
                editGKonto->setFocus();
            return false;
        case TGrund::GKontoNichtEroeffnet:
            // The only answer that lets the loop go on to the next finding: the user agreed and
            // the dialog reported the account as opened.
            if (antwort != QVRUtils::mrYes || !dialoge().KontoEroeffnen || dialoge().KontoEroeffnen(nr) != 1) {
                editGKonto->setFocus();
                return false;
            }
            break;
        default:
            editGKonto->setFocus();
            return false;
        }
    }
    return true;
}

// Checks the tax account in the same two modes as pruefeGKonto. When only marking, a warning does
// not end the check, only an error does, so a true result can still leave a yellow mark.
bool TfrmBuchung::pruefeSKonto(bool a)
{
    // Collects the input afresh on each call, because a picker may have changed the row in
    // between. It also reloads iSKonto; e.konto is a bare pointer into that object and is valid
    // only until the next reload.
    const auto eingabe = [this] {
        BuchungPruefung::TSteuerEingabe e;
        e.nummer = sKonto();
        iSKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, e.nummer);
        e.konto = iSKonto.get();
        e.text = editSKonto->text();
        e.prozent = feld("S_PROZENT")->asFloat();
        e.betrag = betrag();
        e.ustIdNr = feld("UST_ID_NR")->asString();
        return e;
    };
    auto befunde = BuchungPruefung::pruefeSKonto(eingabe());
    if (!a) {
        for (const TBefund &b : befunde) {
            markieren(b);
            if (b.art == TArt::Fehler)
                return false;
        }
        return true;
    }
    bool ergebnis = true;
    for (qsizetype i = 0; i < befunde.size(); ++i) {
        // A copy, so that b does not depend on the list, which is replaced further down when
        // another account is picked.
        const TBefund b = befunde[i];
        if (b.art == TArt::Klar) {
            markieren(b);
            continue;
        }
        const int antwort = fragen(b);
        if (b.grund == TGrund::SKontoFehlt) {
            // The rules still run, on the account picked instead.
            if (antwort == QVRUtils::mrYes)
                sKontoPicker();
            // From here the result stays false even if the picked account passes all rules, so the
            // save has to be started again. The remaining questions are still asked now.
            ergebnis = false;
            const auto neu = eingabe();
            if (BuchungPruefung::ohneKonto(neu.nummer))
                return false;
            befunde = BuchungPruefung::steuerRegeln(neu);
            // The loop's ++i turns -1 into 0, so the new list is worked through from its first
            // finding.
            i = -1;
            continue;
        }
        // b.weiter is the answer that accepts this finding. With mrNone no answer does, and the
        // check fails after the focus has been set.
        if (b.weiter != QVRUtils::mrNone && antwort == b.weiter)
            continue;
        // Puts the user where the finding can be settled: at the rate for rate questions, at the
        // manual entry for an empty UST_ID_NR, otherwise at the tax account. Pauschal935 leaves
        // the focus alone.
        switch (b.grund) {
        case TGrund::SatzFalsch:
        case TGrund::SatzFrage:
        case TGrund::SaetzeNicht:
        case TGrund::SaetzeNichtFrage:
            if (antwort == QVRUtils::mrYes)
                editSProzent->setFocus();
            break;
        case TGrund::UstIdLeer:
            if (antwort == QVRUtils::mrYes)
                btnManuellClick();
            break;
        case TGrund::Pauschal935:
            break;
        case TGrund::SKontoUngueltig:
            if (antwort == QVRUtils::mrYes)
                sKontoPicker();
            editSKonto->setFocus();
            break;
        default:
            editSKonto->setFocus();
            break;
        }
        return false;
    }
    return ergebnis;
}

bool TfrmBuchung::pruefeAnteile()
{
    const auto befunde =
        BuchungPruefung::pruefeAnteile(gKonto(), feld("I_ANTEIL")->asFloat(), feld("V_ANTEIL")->asFloat(),
                                       feld("Z_ANTEIL")->asFloat(), feld("W_ANTEIL")->asFloat());
    // The return at the end of the body means that only the first finding is reported. An empty
    // list skips the loop and passes.
    for (const TBefund &b : befunde) {
        QVRUtils::ShowMessageDialog(b.frage, b.typ, b.knoepfe);
        if (b.grund == TGrund::AnteilAusserhalb)
            feldWidget(b.feld)->setFocus();
        return false;
    }
    return true;
}

// The gate before the save: the checks run in a fixed order and the first failure ends them, so
// the user deals with one problem at a time. A date check that passes has already updated the row
// for the steps after it.
bool TfrmBuchung::requitedField()
{
    TfrmCustomMainForm::requitedField(cdsDaten);
    QString text = pruefeBelegNr();
    if (!text.isEmpty()) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        editBelegNr->setFocus();
        return false;
    }
    text = pruefeDatum();
    if (!text.isEmpty()) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        editDatum->setFocus();
        return false;
    }
    text = pruefeInventarVerkauf();
    if (!text.isEmpty()) {
        // Yes puts the stored amount back, but the save stops either way, so that the user can
        // look at the amount first.
        if (frage(text, QVRUtils::mtWarning, QVRUtils::mbYesNo) == QVRUtils::mrYes)
            setzeWert("BETRAG", iBuchung->Betrag);
        editBetrag->setFocus();
        return false;
    }
    if (!pruefeGKonto(true))
        return false;
    if (!pruefeSKonto(true))
        return false;
    if (!pruefeAnteile()) {
        bereich[0].editAnteil->setFocus();
        return false;
    }
    // The cost-centre number comes last; nummerGilt shows its own message and sets the focus
    // itself.
    return panKostenstelle->nummerGilt();
}

// --- exits ------------------------------------------------------------------------

void TfrmBuchung::belegNrExit()
{
    // The typed text has to reach the row first, because the check reads the field and would
    // otherwise judge the old number.
    editBelegNr->updateRecord();
    markRot(editBelegNr, pruefeBelegNr());
}

// After the check the edit shows the row's date again. A refused entry is therefore replaced by
// the last valid date, while the red mark and its message remain.
void TfrmBuchung::datumExit()
{
    markRot(editDatum, pruefeDatum());
    editDatum->setText(feld("DATUM")->displayText());
    editDatum->setModified(false);
}

// A text of exactly four characters that gives a valid date goes into the row at once. Other
// lengths, and four characters that give no date, are left to datumExit.
void TfrmBuchung::datumGetippt(const QString &text)
{
    if (!editierend() || text.size() != 4)
        return;
    const QDate datum = BuchungPruefung::datumAusEingabe(text, QVRVerein->RegisterJahr);
    if (datum.isValid())
        feld("DATUM")->setAsDate(datum);
}

// Enters the account's default tax account and rate by the sign of the amount: below 0 the VST
// pair, from 0 upwards the UST pair. A flat-rate booking with a negative amount gets neither.
// Needs iGKonto and does nothing without it.
void TfrmBuchung::standardSteuerkonto()
{
    if (!iGKonto)
        return;
    const double b = betrag();
    if (b < 0) {
        const bool pauschal = feld("IS_PAUSCHAL")->asInteger() == 1;
        setzeInt("S_KONTO_NR", pauschal ? 0 : iGKonto->VSTKonto);
        setzeWert("S_PROZENT", pauschal ? 0 : iGKonto->VSTProzent);
        // The account's rate has just been written; without a tax account it must not stay, so it
        // is set back to 0.
        if (BuchungPruefung::ohneKonto(iGKonto->VSTKonto))
            setzeWert("S_PROZENT", 0);
    } else {
        setzeInt("S_KONTO_NR", iGKonto->USTKonto);
        setzeWert("S_PROZENT", iGKonto->USTProzent);
        if (BuchungPruefung::ohneKonto(iGKonto->USTKonto))
            setzeWert("S_PROZENT", 0);
    }
    // Remembers the amount these defaults were chosen for, so betragExit can tell when the sign
    // has changed.
    iBetrag = b;
}

void TfrmBuchung::betragExit()
{
    editBetrag->updateRecord();
    markRot(editBetrag, pruefeInventarVerkauf());
    const double b = betrag();
    // Tax account and rate are replaced only when the sign differs from that of iBetrag. Going
    // from 100 to 200 keeps what the user entered; going from 100 to -100 takes new values for the
    // other side.
    if (iGKonto && BuchungPruefung::vorzeichenGewechselt(iBetrag, b)) {
        const auto v = BuchungPruefung::steuerNachVorzeichen(
            *iGKonto, b, feld("IS_PAUSCHAL")->asInteger() == 1, abzugsfaehig(feld("IS_I_ABZUGFAEHIG")),
            abzugsfaehig(feld("IS_V_ABZUGFAEHIG")), abzugsfaehig(feld("IS_Z_ABZUGFAEHIG")));
        setzeInt("S_KONTO_NR", v.konto);
        setzeWert("S_PROZENT", v.prozent);
    }
    // A stored booking whose amount changes loses the typed entries of its attachments, since they
    // were made for the old amount. Comparing in cents keeps floating-point noise from emptying
    // them.
    if (iBuchung && QVRFormat::cents(iBuchung->Betrag) != QVRFormat::cents(b)) {
        for (const auto &anhang : m_anhaenge)
            anhang->leeren(*this);
    }
    // Runs after the tax account has been settled, because both the visibility of the UStVA group
    // and the calculation depend on the account and the amount.
    VisibleBySKonto();
    berechnen();
    // an amount of 0 keeps the sign the tax account was taken for
    if (QVRFormat::cents(b) != 0)
        iBetrag = b;
}

void TfrmBuchung::gKontoExit()
{
    editGKonto->updateRecord();
    const int g = gKonto();
    // Leaving the field with the account unchanged only recalculates. Going on would overwrite
    // shares and tax values that the user has adjusted with the account's defaults.
    if (iGKonto && iGKonto->Nummer == g) {
        berechnen();
        return;
    }
    iGKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, g);
    EnableEditByGKonto();
    VisibleByGKonto();
    if (iGKonto) {
        // The general defaults come first; the branches below then replace them for particular
        // account ranges, so this call must stay ahead of them.
        standardSteuerkonto();
        const double b = betrag();
        auto anteile = [this](double i, double v, double z, double w) {
            setzeWert("I_ANTEIL", i);
            setzeWert("V_ANTEIL", v);
            setzeWert("Z_ANTEIL", z);
            setzeWert("W_ANTEIL", w);
        };
        // For a positive amount in an area whose flag is not deductible, the default tax account
        // gives way to the tax-free one with rate 0. Negative amounts and 0 keep the default.
        auto steuerfrei = [this, b](const char *flag) {
            if (b > 0 && !abzugsfaehig(feld(flag))) {
                setzeInt("S_KONTO_NR", K::kSteuerfrei);
                setzeWert("S_PROZENT", 0);
            }
        };
        // A financial account has no area shares and no tax, so the amounts, shares and flat-rate
        // flag left from a previously chosen account are all set to 0.
        if (K::kFinanzkonten.enthaelt(g)) {
            anteile(0, 0, 0, 0);
            for (const char *name : {"I_BETRAG", "V_BETRAG", "Z_BETRAG", "W_BETRAG", "I_STEUER", "V_STEUER",
                                     "Z_STEUER", "W_STEUER", "S_PROZENT", "S_BETRAG"})
                setzeWert(name, 0);
            setzeInt("S_KONTO_NR", 0);
            setzeInt("IS_PAUSCHAL", 0);
            editBemerkung->setFocus();
        } else if (K::kBereiche[0].enthaelt(g)) {
            anteile(100, 0, 0, 0);
            steuerfrei("IS_I_ABZUGFAEHIG");
            // Account 255 carries no tax account when the amount is negative, so the default just
            // entered is taken out again.
            if (g == 255 && b < 0) {
                setzeInt("S_KONTO_NR", 0);
                setzeWert("S_PROZENT", 0);
            }
        } else if (K::kBereiche[1].enthaelt(g)) {
            anteile(0, 100, 0, 0);
            steuerfrei("IS_V_ABZUGFAEHIG");
        } else if (K::kBereiche[2].enthaelt(g)) {
            anteile(0, 0, 100, 0);
            steuerfrei("IS_Z_ABZUGFAEHIG");
        } else if (K::kBereiche[3].enthaelt(g)) {
            anteile(0, 0, 0, 100);
            berechnen();
        } else if (K::kAufzuteilen.enthaelt(g) || g == K::kInvestition) {
            // These accounts are split over all four areas with the shares stored in the account
            // itself, while the single-area branches above give 100 to one area.
            anteile(iGKonto->IAnteil, iGKonto->VAnteil, iGKonto->ZAnteil, iGKonto->WAnteil);
            if (g == 675)
                setzeWert("S_PROZENT", 100);
        }
        if (g == K::kInvestition) {
            for (const auto &anhang : m_anhaenge)
                anhang->leeren(*this);
        }
    }
    // Moving a stored booking to another account empties the attachments' entries, as they
    // belonged to the old account.
    if (iBuchung && iBuchung->GKontoNr != g) {
        for (const auto &anhang : m_anhaenge)
            anhang->leeren(*this);
    }
    // Both checks only mark, so leaving the field opens no question. The second also loads iSKonto
    // for the tax account set above, so a later sKontoExit with the same number finds nothing to
    // do.
    pruefeGKonto(false);
    pruefeSKonto(false);
    VisibleByGKonto();
    VisibleBySKonto();
    berechnen();
}

void TfrmBuchung::sKontoExit()
{
    editSKonto->updateRecord();
    const int s = sKonto();
    // An unchanged tax account keeps its rate, even one the user has typed over the default.
    if (iSKonto && iSKonto->Nummer == s)
        return;
    EnableEditBySKonto();
    VisibleBySKonto();
    // Some tax accounts come with a fixed default rate. For the others vorgabeSatz returns no
    // value and the present rate stays.
    if (const auto satz = BuchungPruefung::vorgabeSatz(s))
        setzeWert("S_PROZENT", *satz);
    // Depends on VisibleBySKonto having run above, which decides whether the group is shown for
    // the new account. The number is taken from the Verein's own Stammdaten.
    if (grpUStVA->isVisible() && QVRVerein->Stammdaten)
        feld("UST_ID_NR")->setAsString(QVRVerein->Stammdaten->UStIdNr);
    // The check also loads iSKonto for the new number. Amounts are recalculated only if it found
    // no error, so a wrong account leaves the last calculated values in place.
    if (pruefeSKonto(false))
        berechnen();
}

void TfrmBuchung::prozentExit()
{
    editSProzent->updateRecord();
    // A typed rate can call for a different tax account, so the account is adjusted to the rate
    // before the two are checked together.
    setzeInt("S_KONTO_NR", BuchungPruefung::kontoNachSatz(sKonto(), feld("S_PROZENT")->asFloat()));
    if (pruefeSKonto(false))
        berechnen();
}

// --- editor state by account --------------------------------------------------------

void TfrmBuchung::EnableEditByGKonto()
{
    auto steuerFelder = [this](bool an) {
        for (QWidget *w : std::initializer_list<QWidget *>{editSKonto, editSProzent, editSBetrag, sbtSKonto})
            w->setEnabled(an);
    };
    auto bereiche = [this](bool i, bool v, bool z, bool w) {
        const bool an[4] = {i, v, z, w};
        for (int k = 0; k < 4; ++k)
            bereich[k].box->setEnabled(an[k]);
    };
    // Starts with the fields enabled, so that locks from a previously chosen account are lifted.
    // The branches below then only have to take away what the new account does not allow.
    steuerFelder(true);
    editBemerkung->setEnabled(true);
    const int g = gKonto();
    if (K::kFinanzkonten.enthaelt(g)) {
        bereiche(false, false, false, false);
        steuerFelder(false);
    } else if (K::kBereiche[0].enthaelt(g)) {
        bereiche(true, false, false, false);
        // Account 255, like 496 to 498, 596 to 598 and 675 to 679 below, belongs to a range that
        // normally allows tax entries but takes none itself. The focus goes to the remark, because
        // a disabled field cannot hold it.
        if (g == 255) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (K::kBereiche[1].enthaelt(g)) {
        bereiche(false, true, false, false);
    } else if (K::kBereiche[2].enthaelt(g)) {
        bereiche(false, false, true, false);
        if (zwischen(g, 496, 498)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (K::kBereiche[3].enthaelt(g)) {
        bereiche(false, false, false, true);
        if (zwischen(g, 596, 598)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (K::kAufzuteilen.enthaelt(g) || g == K::kInvestition) {
        bereiche(true, true, true, true);
        editSKonto->setFocus();
        if (zwischen(g, 675, 679)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (g == K::kEroeffnung) {
        // The opening account is closed to changes here: no areas, no tax, no remark, date and
        // account shown as read-only, and no copying. The focus moves to the button for a new
        // booking.
        bereiche(false, false, false, false);
        steuerFelder(false);
        editBemerkung->setEnabled(false);
        for (QLineEdit *e : std::initializer_list<QLineEdit *>{editDatum, editGKonto})
            QVRUtils::SetReadOnlyLook(e, true);
        btnKopien->setEnabled(false);
        btnNeu->setFocus();
    }
    // Comes last because it overrides the ranges: if the account has no tax account for the sign
    // of the amount, the tax fields are locked. An amount of -50 looks at VSTKonto, while 0 and 50
    // look at USTKonto, the same split as in standardSteuerkonto.
    if (iGKonto) {
        const double b = betrag();
        if ((b < 0 && BuchungPruefung::ohneKonto(iGKonto->VSTKonto)) || (b >= 0 && BuchungPruefung::ohneKonto(iGKonto->USTKonto)))
            steuerFelder(false);
    }
}

// Decides whether rate and tax amount can be edited for the current tax account. When they are
// locked the focus moves to the remark, since one of them may be holding it.
void TfrmBuchung::EnableEditBySKonto()
{
    const int s = sKonto();
    auto satzUndSteuer = [this](bool an) {
        editSProzent->setEnabled(an);
        editSBetrag->setEnabled(an);
        if (!an)
            editBemerkung->setFocus();
    };
    // The listed accounts leave no rate to enter. The flat-rate account allows one only from an
    // amount of 0 upwards, so its answer can change with the sign.
    if (s == -1 || s == 912 || s == 922 || s == K::kSteuerfrei || zwischen(s, 918, 921))
        satzUndSteuer(false);
    else if (s == K::kPauschal)
        satzUndSteuer(betrag() >= 0);
    else
        satzUndSteuer(true);
}

void TfrmBuchung::VisibleByGKonto()
{
    const int g = gKonto();
    // The flat-rate box is offered only while editing and only to a Verein whose Stammdaten allow
    // it. The branches below can take it away but never add it.
    const bool pauschalMoeglich = QVRVerein->Stammdaten && QVRVerein->Stammdaten->IsPauschal == 1 && editing;
    bool kostenstelle = true;
    bool pauschal = pauschalMoeglich;
    bool quittung = false;
    if (g == 0) {
        pauschal = false;
    } else if (K::kFinanzkonten.enthaelt(g) || g == K::kEroeffnung) {
        kostenstelle = false;
        btnBWVerteilen->setEnabled(false);
        pauschal = false;
    } else if (g == K::kInvestition) {
        btnBWVerteilen->setEnabled(false);
    } else {
        btnBWVerteilen->setEnabled(true);
        // A receipt is offered for donation accounts only, and not while the booking is being
        // edited.
        quittung = K::kSpenden.enthaelt(g) && !editing && quittungMoeglich;
    }
    // nummerGilt relies on this visibility: with the group hidden it lets the save pass without
    // looking at the number.
    grpKostenstelle->setVisible(kostenstelle);
    btnQuittung->setVisible(quittung);
    chkPauschal->setVisible(pauschal);
    // The status text is kept for accounts of the first area and for numbers outside the ranges
    // listed; for the others it is cleared. The cost-centre panel writes its "noch zu verteilen"
    // text to the same slot 1, so a call made after the panel's display can wipe that text.
    const bool eigeneMeldung = K::kBereiche[0].enthaelt(g) || !(g == 0 || K::kFinanzkonten.enthaelt(g) || (g >= K::kBereiche[1].von && g <= K::kAufzuteilen.bis)
                                                          || g == K::kInvestition || g == K::kEroeffnung);
    if (!eigeneMeldung)
        statusText(1, QString());
}

// Shows the UStVA group by tax account in three steps: the listed accounts show it, no account,
// tax-free and non-deductible hide it, and the rest show it only for a flat-rate booking with a
// positive amount and an account entered. With such an account and the flag set, 50 shows the
// group and -50 hides it, so betragExit has to call this too.
void TfrmBuchung::VisibleBySKonto()
{
    const int s = sKonto();
    bool sichtbar;
    if (zwischen(s, 913, 916) || zwischen(s, 918, 921) || s == 923 || s == 924 || s == K::kVStErwerb || s == 938
        || zwischen(s, 944, 948) || zwischen(s, 950, 954))
        sichtbar = true;
    else if (s == -1 || s == K::kSteuerfrei || s == K::kNichtAbzugsfaehig)
        sichtbar = false;
    else
        sichtbar = feld("IS_PAUSCHAL")->asInteger() == 1 && betrag() > 0 && gKonto() != 0;
    grpUStVA->setVisible(sichtbar);
}
