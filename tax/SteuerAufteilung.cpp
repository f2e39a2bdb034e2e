/*
 * Derives the figures of the tax journals and lists from one booking's area amounts. The areas are
 * folded into a deductible and a non-deductible TTeil, and the row and list functions pick from
 * these two parts unless the tax account calls for a figure passed in whole. The functions keep no
 * state, work on integers and need no order of calls.
 */
#include "tax/SteuerAufteilung.h"

namespace SteuerAufteilung {

using Kontenrollen::kEmpfaengerSteuer;
using Kontenrollen::kEmpfaengerVerknuepft;
using Kontenrollen::kNichtAbzugsfaehig;
using Kontenrollen::kSonderumsatz;
using Kontenrollen::kSteuerfrei;
using Kontenrollen::kUmsatzsteuer;
using Kontenrollen::kUnberechtigt;

bool imUmsatzsteuerJournal(int aSKonto)
{
    return (kUmsatzsteuer.enthaelt(aSKonto) && aSKonto != kSteuerfrei) || kEmpfaengerSteuer.enthaelt(aSKonto)
           || kSonderumsatz.enthaelt(aSKonto);
}

bool inUmsatzsteuerZusammenstellung(int aSKonto)
{
    return (kUmsatzsteuer.enthaelt(aSKonto) && aSKonto != kSteuerfrei && aSKonto != kUnberechtigt)
           || kEmpfaengerSteuer.enthaelt(aSKonto);
}

namespace {
TTeil teil(const TBereiche &b, bool aAbzugsfaehig)
{
    using Abzugsfaehigkeit::summe;
    // The same flags select the areas for all three sums, so amount, tax and share of a part
    // belong together.
    return {summe(b.betrag, b.abzug, aAbzugsfaehig), summe(b.steuer, b.abzug, aAbzugsfaehig),
            summe(b.anteil, b.abzug, aAbzugsfaehig)};
}
} // namespace

TTeil abzugsfaehig(const TBereiche &aBereiche) { return teil(aBereiche, true); }

TTeil nichtAbzugsfaehig(const TBereiche &aBereiche) { return teil(aBereiche, false); }

// Rates are in hundredths of a percent: 700 gives column 0, 1900 column 1, and 1600 or 0 column 2.
int satzSpalte(qint64 aProzent) { return aProzent == 700 ? 0 : (aProzent == 1900 ? 1 : 2); }

TUStZeile umsatzsteuerZeile(int aSKonto, qint64 aProzent, const TBereiche &aBereiche, qint64 aBemessung,
                            qint64 aUStBetrag)
{
    // These accounts bypass the area split: base 10000 and tax 1900 give {10000, 1900, 2} even
    // when aProzent is 1900.
    if (kEmpfaengerSteuer.enthaelt(aSKonto))
        return {aBemessung, aUStBetrag, 2};
    const TTeil t = abzugsfaehig(aBereiche);
    return {t.betrag, t.steuer, satzSpalte(aProzent)};
}

qint64 steuerfreieEinnahme(int aSKonto, qint64 aBetrag, const TBereiche &aBereiche)
{
    if (aSKonto == kSteuerfrei || kSonderumsatz.enthaelt(aSKonto))
        return aBetrag;
    return nichtAbzugsfaehig(aBereiche).betrag;
}

qint64 nichtAbzugsfaehigeSteuer(int aSKonto, qint64 aSBetrag, const TBereiche &aBereiche)
{
    return aSKonto == kNichtAbzugsfaehig ? aSBetrag : nichtAbzugsfaehig(aBereiche).steuer;
}

qint64 nichtAbzugsfaehigerAnteil(int aSKonto, const TBereiche &aBereiche)
{
    return aSKonto == kNichtAbzugsfaehig ? 10000 : nichtAbzugsfaehig(aBereiche).anteil;
}

TZuteilungBetraege zuteilung(int aSKonto, bool aEinnahme, qint64 aSBetrag, qint64 aVerknuepft, const TBereiche &aBereiche)
{
    const TTeil ja = abzugsfaehig(aBereiche);
    TZuteilungBetraege z{ja.steuer, aEinnahme ? ja.betrag - ja.steuer : nichtAbzugsfaehig(aBereiche).steuer};
    if (aEinnahme && aSKonto == kSteuerfrei)
        z = {};
    if (!aEinnahme && aSKonto == kNichtAbzugsfaehig)
        z = {0, aSBetrag};
    // Comes last because it replaces the second figure of either case above and leaves abzug as it
    // is.
    if (kEmpfaengerVerknuepft.enthaelt(aSKonto))
        z.nicht = aVerknuepft;
    return z;
}

} // namespace SteuerAufteilung
