/*
 * Checks the entries of an asset and computes its figures for one year, without keeping any state.
 * The single checks return either nothing or a finding built by befund, and pruefen runs them
 * together for the save. berechnen takes the start value and depreciation from InventarBO or from
 * the entry, then limits the result to what the asset is still worth. Comparisons of amounts go
 * through whole cents, so binary remainders of doubles cannot decide a case.
 */
#include "bookkeeping/InventarRegeln.h"

#include "bookkeeping/BO_Inventar.h"
#include "common/QVRUtils.h"
#include "platform/format/QVRFormat.h"

#include <algorithm>

namespace InventarRegeln {

namespace {

using QVRFormat::cents;

// The returned value converts to a filled TPruefung; "no finding" is expressed with std::nullopt
// by the callers. Without further arguments the box is a warning with an OK button.
TPruefung befund(TFeld feld, const QString &text, const QString &frage, int typ = QVRUtils::mtWarning,
                 int knoepfe = QVRUtils::mbOK)
{
    TBefund b;
    b.feld = feld;
    b.text = text;
    b.frage = frage;
    b.typ = typ;
    b.knoepfe = knoepfe;
    return b;
}

TPruefung befund(TFeld feld, const QString &text)
{
    return befund(feld, text, text);
}

TPruefung jahrNurAktuell(TFeld feld, int datumJahr, int jahr, const QString &text)
{
    // A missing date arrives as year 0 and so fails against a real club-year. pruefen therefore
    // asks for the date only when the matching amount is not zero.
    if (datumJahr != jahr)
        return befund(feld, text);
    return std::nullopt;
}

} // namespace

TPruefung pruefeNummer(int pNummer)
{
    // Both limits are valid: 100 and 9999 pass, 99 and 10000 do not.
    if (pNummer >= 100 && pNummer <= 9999)
        return std::nullopt;
    const QString text =
        QStringLiteral("Diese Inventarnummer ist nicht möglich!\rDie Inventarnummer muss zwischen 100 und 9999 liegen");
    // The hint only states the range, while the box goes on to offer a choice from the chart,
    // which is why it needs Yes and No.
    return befund(TFeld::Nummer, text,
                  text + QStringLiteral(".\rWollen Sie eine Inventarnummer aus dem Kontenplan auswählen? "),
                  QVRUtils::mtWarning, QVRUtils::mbYesNo);
}

TPruefung pruefeJahre(int pJahre)
{
    if (pJahre >= 0)
        return std::nullopt;
    return befund(TFeld::Jahre, QStringLiteral("Die Nutzungsdauer muss größer als null sein!"),
                  QStringLiteral("Die Nutzungsdauer darf kein Minuszeichen beinhalten!"), QVRUtils::mtInformation,
                  QVRUtils::mbYes);
}

TPruefung pruefeAfa(double pAfa)
{
    // The percentage is compared in hundredths by the same conversion as amounts: 100 becomes
    // 10000 and passes, 100.01 becomes 10001 and fails.
    if (cents(pAfa) >= 0 && cents(pAfa) <= 10000)
        return std::nullopt;
    const QString text = QStringLiteral("Die Prozentzahl muss zwischen 0 und 100 liegen!");
    return befund(TFeld::Afa, text, text, QVRUtils::mtInformation);
}

TPruefung pruefeAnschaffungsbetrag(double pBetrag)
{
    if (cents(pBetrag) >= 0)
        return std::nullopt;
    return befund(TFeld::ABetrag, QStringLiteral("Der Anschaffungsbetrag darf kein Minusbetrag sein!"));
}

TPruefung pruefeAnschaffungsjahr(int pDatumJahr, int pJahr)
{
    // Earlier years are fine, and so is a missing date with year 0; only a year after the
    // club-year gives a finding.
    if (pDatumJahr <= pJahr)
        return std::nullopt;
    return befund(TFeld::ADatum,
                  QStringLiteral("Das Anschaffungsdatum darf nicht höcher als das aktuelle Kalenderjahr sein."));
}

TPruefung pruefeAbschreibung(double pBetrag)
{
    if (cents(pBetrag) >= 0)
        return std::nullopt;
    return befund(TFeld::Abschreibung, QStringLiteral("Die Abschreibung darf kein Minusbetrag sein!"));
}

TPruefung pruefeZugangsbetrag(double pBetrag)
{
    if (cents(pBetrag) >= 0)
        return std::nullopt;
    return befund(TFeld::ZBetrag, QStringLiteral("Der Zugangsbetrag darf kein Minusbetrag sein!"));
}

TPruefung pruefeZugangsjahr(int pDatumJahr, int pJahr)
{
    return jahrNurAktuell(TFeld::ZDatum, pDatumJahr, pJahr, QStringLiteral("Zugangsdatum nur im aktuellen Jahr möglich!"));
}

TPruefung pruefeSonderbetrag(double pA, double pB, double pZ, double pS)
{
    const qint64 a = cents(pA), b = cents(pB), z = cents(pZ), s = cents(pS);
    if (s < 0)
        return befund(TFeld::SBetrag, QStringLiteral("Der Sonder-AfA-Betrag darf mit keinem Minuszeichen versehen sein!"));
    // With no start value and an addition equal to the acquisition amount, that amount is the
    // limit: for 500 acquired and added, 600 of special depreciation is refused and 500 passes.
    if (s > b && b == 0 && z == a && s > a) {
        const QString text = QStringLiteral("Der Sonder-AfA-Betrag darf nicht höher als der Buchwert sein");
        return befund(TFeld::SBetrag, text, text + QStringLiteral("!"));
    }
    return std::nullopt;
}

TPruefung pruefeSonderjahr(int pDatumJahr, int pJahr)
{
    return jahrNurAktuell(TFeld::SDatum, pDatumJahr, pJahr,
                          QStringLiteral("Sonderabschreibung nur im aktuellen Jahr möglich!"));
}

TPruefung pruefeAbgangsbetrag(double pBetrag)
{
    if (cents(pBetrag) >= 0)
        return std::nullopt;
    return befund(TFeld::VBetrag, QStringLiteral("Der Abgangsbetrag darf mit keinem Minuszeichen versehen sein!"));
}

TPruefung pruefeAbgangsjahr(int pDatumJahr, int pJahr)
{
    return jahrNurAktuell(TFeld::VDatum, pDatumJahr, pJahr, QStringLiteral("Abgangsdatum nur im aktuellen Jahr möglich!"));
}

TPruefung pruefen(const TEingabe &e)
{
    // The order of the entries decides which finding the user sees when several apply. All checks
    // are evaluated before the first is looked at, which is harmless because they only compute.
    // The date checks for addition, special depreciation and disposal are dropped when their
    // amount is zero, so an unused date field cannot block the save.
    const TPruefung pruefungen[] = {
        pruefeNummer(e.nummer),
        pruefeJahre(e.jahre),
        pruefeAfa(e.afa),
        pruefeAnschaffungsbetrag(e.a),
        pruefeAnschaffungsjahr(e.aJahr, e.jahr),
        pruefeAbschreibung(e.abschreibung),
        pruefeZugangsbetrag(e.z),
        cents(e.z) != 0 ? pruefeZugangsjahr(e.zJahr, e.jahr) : std::nullopt,
        pruefeSonderbetrag(e.a, e.b, e.z, e.s),
        cents(e.s) != 0 ? pruefeSonderjahr(e.sJahr, e.jahr) : std::nullopt,
        pruefeAbgangsbetrag(e.v),
        cents(e.v) != 0 ? pruefeAbgangsjahr(e.vJahr, e.jahr) : std::nullopt,
    };
    for (const TPruefung &p : pruefungen)
        if (p)
            return p;
    return std::nullopt;
}

bool nachSatz(int pNummer)
{
    return pNummer >= 120 && pNummer <= 149;
}

bool geringwertig(int pNummer)
{
    return pNummer >= 5000;
}

TWerte berechnen(const InventarDTO &i, double pBasis, bool pVonHand, int pJahr)
{
    double abschreibung = i.Abschreibung;
    double b = i.BBetrag;
    if (!pVonHand) {
        // Only an asset without a predecessor has its start value computed. One taken over from an
        // earlier year keeps the stored value, which the takeover set to the previous closing
        // value.
        if (i.InventarAltID == -1)
            b = InventarBO::getBeginnWert(i.Nummer, pBasis, i.ADatum, pJahr, i.Jahre, i.AbschreibungArt, i.AFA);
        const bool verkauft = i.Verkauft == 1;
        const auto teil = [&](double wert, QVRFormat::TDateTime von, int flag) {
            // A movement without a date contributes nothing. Negative results are cut to 0 for
            // each part, as a negative l2 would otherwise raise the depreciation when it is
            // subtracted.
            if (von == 0)
                return 0.0;
            const double d = InventarBO::getAbschreibung(i.Nummer, wert, i.ADatum, von, i.Jahre, i.AbschreibungArt,
                                                         i.AFA, verkauft, i.VDatum, flag);
            return d < 0 ? 0.0 : d;
        };
        // Assets depreciated by rate start from the acquisition base, the others from the value at
        // the start of the year.
        const double l0 = teil(nachSatz(i.Nummer) ? pBasis : b, i.BDatum, 2);
        const double l1 = teil(i.ZBetrag, i.ZDatum, 3);
        const double l2 = teil(i.SBetrag, i.SDatum, 5);
        abschreibung = std::max(0.0, l0 + l1 - l2);
        // The flat fifth replaces the sum of the parts altogether: an acquisition amount of 400
        // gives 80.
        if (geringwertig(i.Nummer))
            abschreibung = 0.2 * i.ABetrag;
    }
    // The date is tested for 0 before it is converted, so an asset without an acquisition date
    // never counts as acquired this year.
    const bool imAnschaffungsjahr = cents(b) == 0 && i.ADatum != 0 && QVRFormat::toQDate(i.ADatum).year() == pJahr;
    // In the year of acquisition the addition is left out, because it can be the acquisition
    // itself and would count twice. Otherwise a start value of 300, an addition of 50 and special
    // depreciation of 20 give 330.
    const qint64 vorhanden = imAnschaffungsjahr ? cents(i.ABetrag) : cents(b) + cents(i.ZBetrag) - cents(i.SBetrag);
    // With 330 available, a depreciation of 400 is cut to 330 and the year ends at 0. The inner
    // maximum keeps the limit from turning negative when special depreciation exceeds the value.
    const qint64 abschreibungCent = std::min<qint64>(cents(abschreibung), std::max<qint64>(0, vorhanden));
    const qint64 ende = vorhanden - abschreibungCent;

    TWerte w;
    w.beginn = b;
    w.abschreibung = QVRFormat::euros(abschreibungCent);
    // The remaining value goes into one of the two fields and the other keeps its 0, so it is not
    // reported both as disposal and as year-end value.
    if (i.Verkauft == 1)
        w.abgang = QVRFormat::euros(ende);
    else
        w.ende = QVRFormat::euros(ende);
    return w;
}

bool zugangIstAnschaffung(double pA, double pZ, double pS, double pADatum, double pZDatum)
{
    // The amounts are compared in cents, but the dates must match exactly as numbers, including
    // any time of day.
    return QVRFormat::sameCents(pZ - pS, pA) && pADatum == pZDatum;
}

bool verkauft(bool pAngekreuzt, double pAbgang)
{
    return pAngekreuzt || cents(pAbgang) > 0;
}

bool endeNull(bool pVerkauft, int pArt)
{
    return pVerkauft && pArt == 3;
}

} // namespace InventarRegeln
