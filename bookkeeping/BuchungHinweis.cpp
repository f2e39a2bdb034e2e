/*
 * Derives the marks and the note of the booking summary from the stored figures alone. Bookings on
 * financial accounts or the opening account leave at once with an empty result; after that the
 * sign of the amount sends revenue and expense down separate paths. Amounts and shares are
 * compared in cents, so a rest below a cent does not decide.
 */
#include "bookkeeping/BuchungHinweis.h"

#include "data/Kontenrollen.h"
#include "data/Abzugsfaehigkeit.h"
#include "platform/format/QVRFormat.h"

namespace BuchungHinweis {

namespace {
bool zwischen(int n, int von, int bis) { return n >= von && n <= bis; }


// Tax accounts of sales whose input tax is still deducted.
bool umsatzMitVorsteuerabzug(int s) { return zwischen(s, 918, 921) || s == 923; }

// Tax accounts of sales tax only: a negative amount there corrects a sale.
bool nurUmsatzsteuer(int s) { return zwischen(s, 909, 912) || zwischen(s, 917, 926); }
} // namespace

THinweis hinweis(const BuchungDTO &b)
{
    THinweis h;
    if (b.GKontoNr <= Kontenrollen::kFinanzkonten.bis || b.GKontoNr == Kontenrollen::kEroeffnung)
        return h;
    const std::array<double, 4> anteil{b.IAnteil, b.VAnteil, b.ZAnteil, b.WAnteil};
    const bool ertrag = QVRFormat::cents(b.Betrag) >= 0;
    const bool mitSteuer = QVRFormat::cents(b.SBetrag) != 0;
    if (ertrag) {
        if (mitSteuer || umsatzMitVorsteuerabzug(b.SKontoNR))
            return h;
        for (int i = 0; i < 4; ++i)
            h.marke[i] = QVRFormat::cents(anteil[i]) > 0;
        h.text = kSteuerfrei;
        return h;
    }
    if (!mitSteuer || nurUmsatzsteuer(b.SKontoNR))
        return h;
    const bool keinAbzug = b.SKontoNR == Kontenrollen::kNichtAbzugsfaehig;
    const std::array<int, 3> flags{b.ISIAbzugfaehig, b.ISVAbzugfaehig, b.ISZAbzugfaehig};
    bool eine = false;
    for (size_t i = 0; i < 4; ++i) {
        h.marke[i] = QVRFormat::cents(anteil[i]) > 0 && (keinAbzug || !Abzugsfaehigkeit::bereichAbzugsfaehig(i, flags));
        eine = eine || h.marke[i];
    }
    if (eine)
        h.text = kNichtAbzugsfaehig;
    return h;
}

} // namespace BuchungHinweis
