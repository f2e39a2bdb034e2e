/*
 * Checks the rules a booking must pass before it is saved: tax account and rate, counter account,
 * shares, voucher number, date and asset sale, plus the defaults that follow from a rate or a
 * sign. The rule functions take plain values and return lists of findings or a message, so most
 * tests are tables run through one loop. Findings of kind Klar only clear a mark, and the helpers
 * skip them to compare the real ones, whose order counts.
 */
#include "bookkeeping/BuchungPruefung.h"

#include "common/QVRUtils.h"

#include <gtest/gtest.h>

#include <vector>

using namespace BuchungPruefung;

namespace {

// The findings without the clearing ones, as (reason, kind).
std::vector<std::pair<TGrund, TArt>> gruende(const TBefunde &befunde)
{
    std::vector<std::pair<TGrund, TArt>> r;
    for (const TBefund &b : befunde)
        if (b.art != TArt::Klar)
            r.emplace_back(b.grund, b.art);
    return r;
}

KontoDTO konto(int nummer, const QString &bezeichnung = QStringLiteral("Konto"), const QString &status = {})
{
    KontoDTO k;
    k.Nummer = nummer;
    k.Bezeichnung = bezeichnung;
    k.Status = status;
    return k;
}

// The result points to a static account that the next call overwrites, so an input must be used up
// before another one is made. The account row always exists here; a test for a missing row
// replaces the pointer.
TSteuerEingabe steuer(int s, double p, double b, const QString &ustId = {})
{
    static KontoDTO k;
    k = konto(s);
    TSteuerEingabe e;
    e.nummer = s;
    e.konto = &k;
    e.text = QString::number(s);
    e.prozent = p;
    e.betrag = b;
    e.ustIdNr = ustId;
    return e;
}

} // namespace

TEST(BuchungPruefung, TaxAccountRulesByAccountRateAndDirection)
{
    using G = TGrund;
    using A = TArt;
    // Each row holds account, rate, signed amount and USt-ID, then the findings in the order they
    // must come. The sign matters: 931 warns at 50 but not at -50. Rates are compared in cents, so
    // 19.004 counts as 19.00 and passes for 913, while 19.01 is wrong.
    const struct
    {
        int s;
        double p, b;
        const char *ustId;
        std::vector<std::pair<TGrund, TArt>> erwartet;
    } faelle[] = {
        {0, 19, 100, "", {}},
        {-1, 0, -100, "", {}},
        {912, 16, 100, "", {}},
        {940, 3, -100, "", {}},
        {913, 19, 100, "", {}},
        {913, 7, 100, "", {{G::SatzFalsch, A::Fehler}}},
        {913, 19.01, 100, "", {{G::SatzFalsch, A::Fehler}}},
        {913, 19.004, 100, "", {}}, // the rate counts in cents
        {914, 19, -100, "", {{G::SatzFalsch, A::Fehler}}},
        {915, 7, 100, "", {{G::SaetzeNicht, A::Fehler}}},
        {915, 16, 100, "", {}},
        {910, 19, 100, "", {}},
        {910, 7, -100, "", {{G::SteuerAenderung, A::Warnung}, {G::SatzFalsch, A::Fehler}}},
        {911, 19, 100, "", {{G::SatzFrage, A::Fehler}}},
        {909, 19, 100, "", {{G::SaetzeNichtFrage, A::Fehler}}},
        {909, 16, 100, "", {}},
        {925, 0, -50, "", {{G::SteuerAenderung, A::Warnung}}},
        {918, 0, -100, "", {{G::VorsteuerPruefen, A::Warnung}, {G::UstIdLeer, A::Fehlt}}},
        {918, 0, 100, "DE123", {}},
        {952, 100, -100, "", {{G::VorsteuerPruefen, A::Warnung}}},
        {931, 0, 50, "", {{G::Vorsteuerberichtigung, A::Warnung}}},
        {931, 0, -50, "", {}},
        {935, 0, -50, "", {{G::Pauschal935, A::Warnung}}},
        {935, 0, 50, "", {{G::Pauschal935, A::Warnung}}},
        {927, 0, 10, "", {{G::SKontoUngueltig, A::Fehler}}},
        {908, 0, -10, "", {{G::SKontoUngueltig, A::Fehler}}},
        {955, 0, 0, "", {{G::SKontoUngueltig, A::Fehler}}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(gruende(pruefeSKonto(steuer(f.s, f.p, f.b, QString::fromUtf8(f.ustId)))), f.erwartet)
            << f.s << " " << f.p << " " << f.b;
}

// What the save may answer to go on, and what is marked with the account.
TEST(BuchungPruefung, TaxFindingsCarryTheirBoxAndTheAnswerThatGoesOn)
{
    // Gives the first real finding, or a default one if there is none, so the checks below can
    // read its fields directly.
    const auto erster = [](const TSteuerEingabe &e) {
        for (const TBefund &b : pruefeSKonto(e))
            if (b.art != TArt::Klar)
                return b;
        return TBefund{};
    };
    const TBefund satz = erster(steuer(911, 19, 100));
    EXPECT_EQ(satz.text, QStringLiteral("Bitte beachten!\r\rBei Buchungen auf \"911\" darf der Steuersatz nur 7% "
                                        "betragen!"));
    EXPECT_EQ(satz.frage, satz.text + QStringLiteral("\r\rWollen Sie das Steuersatz ändern?"));
    // The question offers to change the rate, so No is the answer that keeps it and lets the save
    // go on. For 910 at 7 below, mrNone means that no answer does.
    EXPECT_EQ(satz.weiter, QVRUtils::mrNo);
    EXPECT_TRUE(satz.auchSatz);
    EXPECT_EQ(erster(steuer(910, 7, 100)).weiter, QVRUtils::mrNone);

    const TBefund vst = erster(steuer(927, 0, -10));
    EXPECT_EQ(vst.text, QStringLiteral("\"927\" ist kein gültiges VSt Konto!\r\rÜber die Vorsteuerkonten wird die "
                                       "Vorsteuererstattung berechnet.\rBitte verwenden Sie möglichst das vom "
                                       "Programm vorgeschlagene Konto."));
    EXPECT_EQ(vst.typ, QVRUtils::mtConfirmation);

    const TBefund p = erster(steuer(935, 0, 10));
    EXPECT_EQ(p.knoepfe, QVRUtils::mbOKCancel);
    EXPECT_EQ(p.weiter, QVRUtils::mrOk);
    // This text is complete as it stands, so no question is added to it, unlike for 911 and 931.
    EXPECT_EQ(p.frage, p.text);

    TSteuerEingabe e = steuer(931, 0, 10);
    // The message quotes the account as typed, not the number 931 it stands for.
    e.text = QStringLiteral("0931");
    EXPECT_TRUE(erster(e).text.startsWith(QStringLiteral("\"0931\" ist gerade als Vorsteuerberichtigungskonto")));
    EXPECT_TRUE(erster(e).frage.endsWith(QStringLiteral("\r\rWollen Sie diese Buchung speichern?")));
}

TEST(BuchungPruefung, MissingTaxAccountStandsAloneAndAMissingIdIsOnlyAGapOnExit)
{
    // A chart row named "frei" counts as a missing account. 927 at 10 would also be an invalid tax
    // account, but the missing row must be the only finding.
    KontoDTO frei = konto(927, QStringLiteral("frei"));
    TSteuerEingabe e = steuer(927, 7, 10);
    e.konto = &frei;
    const TBefunde befunde = pruefeSKonto(e);
    EXPECT_EQ(gruende(befunde), (std::vector<std::pair<TGrund, TArt>>{{TGrund::SKontoFehlt, TArt::Fehler}}));
    EXPECT_EQ(befunde.back().text, QStringLiteral("Das Konto \"927\" existiert noch nicht."));
    // No row at all gives the same single finding as a free one.
    e.konto = nullptr;
    EXPECT_EQ(gruende(pruefeSKonto(e)).size(), 1u);
    // The rules alone do not ask for the account row.
    EXPECT_EQ(gruende(steuerRegeln(e)), (std::vector<std::pair<TGrund, TArt>>{{TGrund::SKontoUngueltig, TArt::Fehler}}));

    // Account and rate lose their marks first; a filled USt-ID loses its own.
    const TBefunde mitId = pruefeSKonto(steuer(918, 0, 100, QStringLiteral("DE1")));
    ASSERT_EQ(mitId.size(), 3);
    EXPECT_EQ(mitId[0].feld, TFeld::SKonto);
    EXPECT_EQ(mitId[1].feld, TFeld::SProzent);
    EXPECT_EQ(mitId[2].feld, TFeld::UstIdNr);
    EXPECT_EQ(mitId[2].art, TArt::Klar);
}

TEST(BuchungPruefung, CounterAccountRules)
{
    using G = TGrund;
    KontoDTO k;
    // The edges of the allowed range are tested from both sides: 899 and 990 pass, while 99, 900
    // and 989 are refused. 999 is refused only for a new booking. An account can have two
    // findings: 110 that is not opened and equals the finance account reports the missing opening
    // first.
    const struct
    {
        int nummer;
        const char *bezeichnung; // nullptr: no chart row
        const char *status;
        bool neu;
        std::vector<TGrund> erwartet;
    } faelle[] = {
        {899, "Aufwand", "", true, {}},
        {990, "Inventar", "", true, {}},
        {200, "Beiträge", "", true, {}},
        {900, "Steuer", "", true, {G::GKontoUngueltig}},
        {989, "x", "", false, {G::GKontoUngueltig}},
        {99, "Kostenstelle", "", true, {G::GKontoUngueltig}},
        {999, "Eröffnung", "", true, {G::GKonto999}},
        {999, "Eröffnung", "", false, {}},
        {450, nullptr, "", true, {G::GKontoFehlt}},
        {450, "frei", "", true, {G::GKontoFehlt}},
        {150, "Sparbuch", "nicht eröffnet", true, {G::GKontoNichtEroeffnet}},
        {150, "Sparbuch", "", true, {}},
        {110, "Kasse", "", true, {G::GKontoGleichFKonto}},
        {110, "Kasse", "nicht eröffnet", true, {G::GKontoNichtEroeffnet, G::GKontoGleichFKonto}},
    };
    for (const auto &f : faelle) {
        k = konto(f.nummer, QString::fromUtf8(f.bezeichnung ? f.bezeichnung : ""), QString::fromUtf8(f.status));
        // The last value is the finance account of the booking, which is why the rows for 110
        // collide with it.
        const TBefunde befunde = pruefeGKonto({f.nummer, f.bezeichnung ? &k : nullptr, f.neu, 110});
        ASSERT_FALSE(befunde.isEmpty());
        EXPECT_EQ(befunde.front().art, TArt::Klar);
        std::vector<TGrund> ist;
        // Starts at 1 because the first finding is the clearing one checked above.
        for (qsizetype i = 1; i < befunde.size(); ++i)
            ist.push_back(befunde[i].grund);
        EXPECT_EQ(ist, f.erwartet) << f.nummer << " " << (f.bezeichnung ? f.bezeichnung : "-");
    }
    // A chart row numbered 0 counts as none.
    k = konto(0);
    EXPECT_EQ(pruefeGKonto({450, &k, true, 110}).back().grund, G::GKontoFehlt);

    k = konto(150, QStringLiteral("Sparbuch"), QStringLiteral("nicht eröffnet"));
    const TBefund b = pruefeGKonto({150, &k, true, 110}).back();
    EXPECT_EQ(b.frage, QStringLiteral("Das Finanzkonto \"150\" ist noch nicht eröffnet.\r\rWollen Sie das Konto "
                                      "eröffnen ?"));
}

TEST(BuchungPruefung, SharesAddUpToExactlyHundredInCents)
{
    // Each share is rounded to cents before adding: three times 33.333 gives 33.33 * 3 = 99.99 and
    // fails, although the raw sum of 99.999 would round to 100. A share outside 0 to 100 is
    // reported ahead of the sum, at its own field: 50, 60 and -10 add up to 100, but Z is named. A
    // wrong sum is marked at I. Accounts 199 and 999 need no shares.
    const struct
    {
        int g;
        double i, v, z, w;
        TGrund grund;
        TFeld feld;
    } faelle[] = {
        {620, 33.33, 33.33, 33.34, 0, TGrund::Keiner, TFeld::IAnteil},
        {620, 33.333, 33.333, 33.333, 0, TGrund::AnteilSumme, TFeld::IAnteil},
        {620, 100.004, 0, 0, 0, TGrund::Keiner, TFeld::IAnteil},
        {620, 0, 0, 0, 0, TGrund::AnteilSumme, TFeld::IAnteil},
        {620, 50, 50.01, 0, 0, TGrund::AnteilSumme, TFeld::IAnteil},
        {620, 110, -10, 0, 0, TGrund::AnteilAusserhalb, TFeld::IAnteil},
        {620, 50, 60, -10, 0, TGrund::AnteilAusserhalb, TFeld::ZAnteil},
        {620, 0, 0, 0, 100.01, TGrund::AnteilAusserhalb, TFeld::WAnteil},
        {199, 0, 0, 0, 0, TGrund::Keiner, TFeld::IAnteil},
        {999, 10, 0, 0, 0, TGrund::Keiner, TFeld::IAnteil},
        {200, 10, 0, 0, 0, TGrund::AnteilSumme, TFeld::IAnteil},
    };
    for (const auto &f : faelle) {
        const TBefunde b = pruefeAnteile(f.g, f.i, f.v, f.z, f.w);
        if (f.grund == TGrund::Keiner) {
            // The field in these rows is only a filler and is not compared.
            EXPECT_TRUE(b.isEmpty()) << f.g << " " << f.i;
            continue;
        }
        ASSERT_EQ(b.size(), 1) << f.g << " " << f.i;
        EXPECT_EQ(b[0].grund, f.grund) << f.g << " " << f.i;
        EXPECT_EQ(b[0].feld, f.feld) << f.g << " " << f.i;
        EXPECT_EQ(b[0].art, TArt::Fehler);
    }
}

TEST(BuchungPruefung, VoucherDateAndAssetSale)
{
    EXPECT_TRUE(pruefeBelegNr(0).isEmpty());
    EXPECT_FALSE(pruefeBelegNr(-1).isEmpty());

    // Digits without dots are read as day and month. The year is taken from the second argument,
    // so the typed 2016 in the next case is replaced by 2014.
    EXPECT_EQ(datumAusEingabe(QStringLiteral("0312"), 2014), QDate(2014, 12, 3));
    EXPECT_EQ(datumAusEingabe(QStringLiteral("03.12.2016"), 2014), QDate(2014, 12, 3));
    // The given year decides whether the day exists: 2016 is a leap year, 2014 is not.
    EXPECT_EQ(datumAusEingabe(QStringLiteral("29.02"), 2016), QDate(2016, 2, 29));
    EXPECT_FALSE(datumAusEingabe(QStringLiteral("29.02"), 2014).isValid());
    EXPECT_EQ(pruefeDatum(QStringLiteral("31.13."), 2014),
              QStringLiteral("Die Eingabe \"31.13.\" ist kein gültiges Datum. "));
    EXPECT_TRUE(pruefeDatum(QStringLiteral("3112"), 2014).isEmpty());

    // Reported when the flag is set, both accounts are 990 and the amounts have opposite signs,
    // even by a cent. Equal signs, a second amount of 0, 620 as the first account or a cleared
    // flag pass.
    EXPECT_FALSE(pruefeInventarVerkauf(true, 990, -100, 990, 100).isEmpty());
    EXPECT_FALSE(pruefeInventarVerkauf(true, 990, 100, 990, -0.01).isEmpty());
    EXPECT_TRUE(pruefeInventarVerkauf(true, 990, -100, 990, -50).isEmpty());
    EXPECT_TRUE(pruefeInventarVerkauf(true, 990, -100, 990, 0).isEmpty());
    EXPECT_TRUE(pruefeInventarVerkauf(true, 620, -100, 990, 100).isEmpty());
    EXPECT_TRUE(pruefeInventarVerkauf(false, 990, -100, 990, 100).isEmpty());
}

TEST(BuchungPruefung, RateDefaultsAndTheAccountThatFollowsARate)
{
    // An empty optional means the account has no default rate, which differs from a default of 0
    // as for 912.
    const struct
    {
        int s;
        std::optional<double> satz;
    } vorgaben[] = {{910, 19}, {946, 19}, {911, 7}, {914, 7}, {912, 0}, {922, 0},
                    {925, 0},  {917, 100}, {933, 100}, {952, 100}, {909, std::nullopt}, {926, std::nullopt}};
    for (const auto &v : vorgaben)
        EXPECT_EQ(vorgabeSatz(v.s), v.satz) << v.s;

    // 909, 910 and 911 form one group, 913, 914 and 915 another, and a rate moves the account only
    // within its group. 19 leads to 910 or 913, 7 to 911 or 914, and other rates to 909 or 915. An
    // account outside both groups, such as 920, stays as it is.
    const struct
    {
        int s;
        double p;
        int neu;
    } folge[] = {{910, 7, 911},  {909, 7, 911},  {915, 7, 914},  {913, 7, 914},  {909, 19, 910},
                 {911, 19, 910}, {914, 19, 913}, {915, 19, 913}, {910, 16, 909}, {911, 5, 909},
                 {913, 16, 915}, {914, 0, 915},  {909, 16, 909}, {920, 7, 920},  {911, 7.004, 911}};
    for (const auto &f : folge)
        EXPECT_EQ(kontoNachSatz(f.s, f.p), f.neu) << f.s << " " << f.p;
}

// Leaving the amount: only a sign other than the one the tax account was
// taken for brings the counter account's tax account again; a 0 before
// counts as income (the counter account brought its VAT account for it).
TEST(BuchungPruefung, ASignChangeBringsTheTaxAccountOfTheNewDirection)
{
    // Amounts are compared in cents: -0.004 counts as 0 and so as income, which makes 0.01 after
    // it no change. A new amount of 0 changes nothing in either direction.
    const struct
    {
        double vorher, betrag;
        bool gewechselt;
    } wechsel[] = {{107, -107, true}, {-107, 107, true},  {0, -107, true},   {0, 107, false}, {-107, -50, false},
                   {107, 0, false},   {-107, 0, false},   {0.004, -0.01, true}, {-0.004, 0.01, false}};
    for (const auto &w : wechsel)
        EXPECT_EQ(vorzeichenGewechselt(w.vorher, w.betrag), w.gewechselt) << w.vorher << " -> " << w.betrag;

    // Hides the helper of the same name above, because these cases need the tax accounts and rates
    // of both directions.
    auto konto = [](int nummer, int ust, double ustP, int vst, double vstP) {
        KontoDTO k;
        k.Nummer = nummer;
        k.USTKonto = ust;
        k.USTProzent = ustP;
        k.VSTKonto = vst;
        k.VSTProzent = vstP;
        return k;
    };
    const KontoDTO speisen = konto(551, 911, 7, 930, 7);
    const KontoDTO eintritt = konto(280, 911, 7, 930, 19);
    const KontoDTO verwaltung = konto(230, 925, 0, -1, 19);
    // The sign picks the pair: 551 gives 930 at -107 and 911 at 107. With the pauschal flag set,
    // an expense gets account 0 and rate 0. Income on 280 without deduction falls back to 925 at
    // 0, while 551 keeps 911 at 7. An input tax account of -1 is passed on, but its stored rate of
    // 19 becomes 0.
    const struct
    {
        const KontoDTO *g;
        double betrag;
        bool pauschal, abzug;
        int konto;
        double prozent;
    } faelle[] = {
        {&speisen, -107, false, false, 930, 7},   {&speisen, 107, false, false, 911, 7},
        {&speisen, -107, true, false, 0, 0},      {&eintritt, -50, false, false, 930, 19},
        {&eintritt, 50, false, true, 911, 7},     {&eintritt, 50, false, false, 925, 0},
        {&verwaltung, -20, false, true, -1, 0},   {&verwaltung, 20, false, true, 925, 0},
    };
    for (const auto &f : faelle) {
        // One flag fills all three deduction arguments, so mixed settings are not covered by these
        // cases.
        const TSteuerVorgabe v = steuerNachVorzeichen(*f.g, f.betrag, f.pauschal, f.abzug, f.abzug, f.abzug);
        EXPECT_EQ(v.konto, f.konto) << f.g->Nummer << " " << f.betrag;
        EXPECT_DOUBLE_EQ(v.prozent, f.prozent) << f.g->Nummer << " " << f.betrag;
    }
}
