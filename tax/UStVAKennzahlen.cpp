/*
 * Turns a club's booking sums into the figures of the VAT pre-declaration. One static table of
 * rows drives both halves: quellen derives from it the sums to fetch, lesen adds them up per
 * source, and berechnen walks the same rows to form the written figures and the running total
 * Kz83. A row added to the table therefore reaches reading and computing without further code. The
 * sums travel as euros in doubles, keyed by TQuelle, and become whole cents before berechnen does
 * arithmetic on them.
 */
#include "tax/UStVAKennzahlen.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRUtils.h"

#include <QDate>

namespace UStVAKennzahlen {

namespace {

using S = TSumme;

constexpr int kAlle = -2;

// One row of the form: its base and tax Kennzahlen and how each is formed.
struct TZeile
{
    const char *kzBasis;        // null: no base written
    const char *kzSteuer;       // null: no tax written
    QList<TQuelle> basis;       // added up
    TQuelle steuer;             // {Betrag, 0, 0}: none
    int basisVorzeichen;        // +1 as booked, -1 the booking's sign turned (purchases)
    int steuerRichtung;         // +1 adds to the tax due, -1 reduces it
    int steuerVorzeichen;       // written = steuerVorzeichen x sum
};

// Account 0 marks a row without tax: quellen does not request it and berechnen takes 0 for it.
const TQuelle kKeine{S::Betrag, 0, 0};

// The rows in the order their elements appear in the document.
const QList<TZeile> &zeilen()
{
    static const QList<TZeile> z = [] {
        const auto betrag = [](int konto) { return TQuelle{S::Betrag, konto, 0}; };
        const auto umsatz = [](int konto, int satz) { return TQuelle{S::UmsatzBetrag, konto, satz}; };
        const auto umsatzSteuer = [](int konto, int satz) { return TQuelle{S::UmsatzSteuer, konto, satz}; };
        const auto ust = [](int konto, int satz) { return TQuelle{S::UStBetrag, konto, satz}; };
        const auto bmg = [](int konto, int satz) { return TQuelle{S::Bemessung, konto, satz}; };
        const auto abzug = [](int konto) { return TQuelle{S::AbzugVorsteuer, konto, 0}; };
        QList<TZeile> l;
        // Tax-free turnover: bases only.
        for (const auto &[kz, konto] : std::initializer_list<std::pair<const char *, int>>{
                 {"Kz41", 918}, {"Kz44", 919}, {"Kz49", 920}, {"Kz43", 921}, {"Kz48", 922}})
            l << TZeile{kz, nullptr, {betrag(konto)}, kKeine, 1, 0, 0};
        // Taxable turnover: the tax of 19 % and 7 % counts without being written.
        l << TZeile{"Kz81", nullptr, {umsatz(910, 19)}, umsatzSteuer(910, 19), 1, 1, 0};
        l << TZeile{"Kz86", nullptr, {umsatz(911, 7)}, umsatzSteuer(911, 7), 1, 1, 0};
        // Rate -1 gathers the turnover of 909 at the remaining non-zero rates. No fixed rate links
        // base and tax here, and the row writes both.
        l << TZeile{"Kz35", "Kz36", {umsatz(909, -1)}, umsatzSteuer(909, -1), 1, 1, 1};
        l << TZeile{"Kz77", nullptr, {betrag(923)}, kKeine, 1, 0, 0};
        l << TZeile{"Kz76", "Kz80", {betrag(924)}, ust(924, kAlle), 1, 1, 1};
        // Intra-community acquisitions are booked as expenses: the form wants their bases positive.
        l << TZeile{"Kz91", nullptr, {betrag(912)}, kKeine, -1, 0, 0};
        // Base and tax carry different signs: a Bemessung of -10000 cents and a UStBetrag of 1900
        // cents give a written base of 10000 and raise Kz83 by 1900.
        l << TZeile{"Kz89", nullptr, {bmg(913, 19)}, ust(913, 19), -1, 1, 0};
        l << TZeile{"Kz93", nullptr, {bmg(914, 7)}, ust(914, 7), -1, 1, 0};
        l << TZeile{"Kz95", "Kz98", {bmg(915, kAlle)}, ust(915, kAlle), -1, 1, 1};
        l << TZeile{"Kz94", "Kz96", {bmg(916, kAlle)}, ust(916, kAlle), -1, 1, 1};
        for (const auto &[kz, konto] : std::initializer_list<std::pair<const char *, int>>{
                 {"Kz42", 950}})
            l << TZeile{kz, nullptr, {betrag(konto)}, kKeine, 1, 0, 0};
        // Both accounts are added before the zero test, so Kz68 appears once. Account 948 also
        // feeds Kz78 and Kz79 below, there through Bemessung and UStBetrag.
        l << TZeile{"Kz68", nullptr, {betrag(951), betrag(948)}, kKeine, 1, 0, 0};
        for (const auto &[kz, konto] : std::initializer_list<std::pair<const char *, int>>{
                 {"Kz60", 952}, {"Kz21", 953}, {"Kz45", 954}})
            l << TZeile{kz, nullptr, {betrag(konto)}, kKeine, 1, 0, 0};
        // Services whose tax the club owes as recipient: purchases, so the
        // bases are turned positive, and the tax owed adds to the tax due.
        for (const auto &[kzB, kzS, konto] : std::initializer_list<std::tuple<const char *, const char *, int>>{
                 {"Kz46", "Kz47", 944}, {"Kz52", "Kz53", 945}, {"Kz73", "Kz74", 946}, {"Kz78", "Kz79", 948},
                 {"Kz84", "Kz85", 947}})
            l << TZeile{kzB, kzS, {bmg(konto, kAlle)}, ust(konto, kAlle), -1, 1, 1};
        l << TZeile{nullptr, "Kz65", {}, umsatzSteuer(917, kAlle), 1, 1, 1};
        // Input tax: booked negative; the form shows it positive and subtracts it.
        for (const auto &[kz, konto] : std::initializer_list<std::pair<const char *, int>>{
                 {"Kz66", 930}, {"Kz61", 931}, {"Kz62", 932}, {"Kz67", 936}})
            l << TZeile{nullptr, kz, {}, abzug(konto), 1, 1, -1};
        // The flat-rate input tax figure is stored positive.
        l << TZeile{nullptr, "Kz63", {}, TQuelle{S::VStBetrag, 935, kAlle}, 1, -1, 1};
        // Unlike 935 this sum is taken as negative: -5000 cents are written as 5000, and direction
        // 1 adds the negative sum, which lowers Kz83 by 5000.
        l << TZeile{nullptr, "Kz64", {}, TQuelle{S::VStBetrag, 933, kAlle}, 1, 1, -1};
        l << TZeile{nullptr, "Kz59", {}, abzug(937), 1, 1, -1};
        l << TZeile{nullptr, "Kz69", {}, umsatzSteuer(926, kAlle), 1, 1, 1};
        return l;
    }();
    return z;
}

// Kept out of the table because it depends on the period and not on a row; quellen adds it by hand
// so that lesen fetches it.
const TQuelle kKz39{S::AbzugVorsteuerJahr, 940, 0};

qint64 cent(const TSummen &s, const TQuelle &q)
{
    // Each source is rounded to cents on its own, so the additions in berechnen are exact integer
    // sums. An absent source gives 0.
    return QVRFormat::cents(s.value(q, 0.0));
}

QString basisText(qint64 c) { return QVRUtils::FloatToIntText(QVRFormat::euros(c)); }
QString steuerText(qint64 c) { return QVRUtils::FloatToDotText(QVRFormat::euros(c)); }

} // namespace

size_t qHash(const TQuelle &q, size_t seed)
{
    // The mask keeps a negative rate in the low byte (-2 becomes 254), so its sign bits do not
    // spill over account and kind. UmsatzBetrag, 910, 19 gives (1 << 24) ^ (910 << 8) ^ 19 =
    // 17010195. The :: is needed because the overload of this namespace hides the global one for
    // int.
    return ::qHash((static_cast<int>(q.summe) << 24) ^ (q.konto << 8) ^ (q.satz & 0xff), seed);
}

const QList<TQuelle> &quellen()
{
    static const QList<TQuelle> q = [] {
        QList<TQuelle> l;
        const auto neu = [&l](const TQuelle &x) {
            // Sources used by several rows are taken once, at the place of their first use.
            if (x.konto != 0 && !l.contains(x))
                l << x;
        };
        for (const TZeile &z : zeilen()) {
            for (const TQuelle &b : z.basis)
                neu(b);
            neu(z.steuer);
        }
        neu(kKz39);
        return l;
    }();
    return q;
}

TErgebnis berechnen(const TSummen &pSummen, bool pMitKz39)
{
    TErgebnis e;
    for (const TZeile &z : zeilen()) {
        qint64 basis = 0;
        for (const TQuelle &b : z.basis)
            basis += cent(pSummen, b);
        const qint64 steuer = z.steuer.konto != 0 ? cent(pSummen, z.steuer) : 0;
        // A row is left out when both sums are 0. With tax but no base, the base Kennzahl is still
        // written, as 0, whereas a zero tax is not written beside a base.
        if (basis == 0 && steuer == 0)
            continue;
        if (z.kzBasis)
            e.kennzahlen << TKennzahl{QLatin1String(z.kzBasis), basisText(z.basisVorzeichen * basis)};
        if (z.kzSteuer && steuer != 0)
            e.kennzahlen << TKennzahl{QLatin1String(z.kzSteuer), steuerText(z.steuerVorzeichen * steuer)};
        // Direction and written sign are independent. Kz66 with a sum of -1900 is written as 1900
        // and adds -1900; Kz63 with a stored 500 is written as 500 and adds -500.
        e.kz83Cent += z.steuerRichtung * steuer;
        e.posten << TPosten{QLatin1String(z.kzBasis), QLatin1String(z.kzSteuer), z.basisVorzeichen * basis,
                            z.kzSteuer ? z.steuerVorzeichen * steuer : z.steuerRichtung * steuer,
                            z.steuerRichtung * steuer};
    }
    if (pMitKz39) {
        // The prepayment arrives negative like input tax: -10000 cents are written as 10000 and
        // lower Kz83 by 10000.
        const qint64 sv = cent(pSummen, kKz39);
        if (sv != 0) {
            e.kennzahlen << TKennzahl{QStringLiteral("Kz39"), steuerText(-sv)};
            e.kz83Cent += sv;
            e.posten << TPosten{QString(), QStringLiteral("Kz39"), 0, -sv, sv};
        }
    }
    // Written even when no row had a figure, then with 0. It has to follow the Kz39 step, which
    // still changes the total.
    e.kennzahlen << TKennzahl{QStringLiteral("Kz83"), steuerText(e.kz83Cent)};
    return e;
}

TSummen lesen(int pVereinID, QVRFormat::TDateTime pBeginn, QVRFormat::TDateTime pEnde, int pJahr)
{
    const QVRFormat::TDateTime jahrBeginn = QVRFormat::fromQDate(QDate(pJahr, 1, 1));
    const QVRFormat::TDateTime jahrEnde = QVRFormat::fromQDate(QDate(pJahr, 12, 31));
    // One call delivers the period's and the year's sums per account and rate; the sources are
    // then matched in memory.
    const std::vector<BuchungDAO::TSteuerkontoSumme> zeilen =
        BuchungBO::getInstance()->getSteuerkontoSummen(pVereinID, pBeginn, pEnde, jahrBeginn, jahrEnde);
    TSummen s;
    for (const TQuelle &q : quellen()) {
        double wert = 0;
        // A source with satz 0 or kAlle takes in all rows of its account, so amounts at 19 and at
        // 7 are added together.
        for (const BuchungDAO::TSteuerkontoSumme &z : zeilen) {
            if (z.konto != q.konto)
                continue;
            // Rate argument: 19 or 7 that rate, -1 the other rates (not 0), -2 every rate.
            if ((q.satz == 19 || q.satz == 7 || q.satz == -1) && z.satz != q.satz)
                continue;
            switch (q.summe) {
            case S::Betrag: wert += z.betrag; break;
            case S::UmsatzBetrag: wert += z.umsatzBetrag; break;
            case S::UmsatzSteuer: wert += z.umsatzSteuer; break;
            case S::UStBetrag: wert += z.ust; break;
            case S::VStBetrag: wert += z.vst; break;
            case S::Bemessung: wert += z.bemessung; break;
            case S::AbzugVorsteuer: wert += z.abzug; break;
            case S::AbzugVorsteuerJahr: wert += z.jahrAbzug; break;
            }
        }
        // Inserted even when no row matched, so the result holds an entry for all of quellen().
        s.insert(q, wert);
    }
    return s;
}

} // namespace UStVAKennzahlen
