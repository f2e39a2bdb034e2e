#include "bookkeeping/Voranmeldungswerte.h"

#include "data/Kontenrollen.h"
#include "data/Abzugsfaehigkeit.h"
#include "platform/format/QVRFormat.h"
#include "data/DTO_Buchung.h"

namespace Voranmeldungswerte {

namespace {
bool zwischen(int wert, int von, int bis) { return wert >= von && wert <= bis; }
} // namespace

void berechnen(BuchungDTO &b)
{
    if (b.IsManuell != 0)
        return;
    const int s = b.SKontoNR;
    const double betrag = b.Betrag;
    const double t = Abzugsfaehigkeit::anteil(b) * b.SBetrag / 100;
    double grundlage = 0;
    double ust = 0;
    double vst = 0;
    if (zwischen(s, 913, 915)) {
        grundlage = betrag;
        ust = t;
        vst = t;
    } else if (s == 916 || s == 924) {
        grundlage = betrag;
        ust = t;
    } else if (zwischen(s, 918, 923) || s == Kontenrollen::kSteuerfrei || Kontenrollen::kSonderumsatz.enthaelt(s)) {
        grundlage = betrag;
    } else if (s == Kontenrollen::kVStErwerb) {
        vst = t;
    } else if (s == Kontenrollen::kPauschal) {
        if (betrag > 0) {
            grundlage = betrag - b.SBetrag;
            ust = b.SBetrag;
            vst = grundlage * 7 / 100;
        }
    } else if (Kontenrollen::kEmpfaengerSteuer.enthaelt(s)) {
        // The recipient owes the whole tax; only the deductible share comes
        // back as input tax (the generated booking on 936 carries it).
        grundlage = betrag;
        ust = -b.SBetrag;
        vst = -t;
    } else {
        grundlage = betrag - b.SBetrag;
        if (betrag > 0) {
            ust = t;
            vst = b.IsPauschal == 1 ? grundlage * 7 / 100 : 0;
        } else {
            vst = t;
        }
    }
    // to the columns' cents, halves to even
    b.BemessungsGrundlage = QVRFormat::roundCents(grundlage);
    b.USTBetrag = QVRFormat::roundCents(ust);
    b.VSTBetrag = QVRFormat::roundCents(vst);
}

} // namespace Voranmeldungswerte
