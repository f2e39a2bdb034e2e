// The Kennzahlen computation on sums given directly, figures worked out by hand.
#include "tax/UStVAKennzahlen.h"

#include <gtest/gtest.h>

using namespace UStVAKennzahlen;

namespace {

QString kz(const TErgebnis &e, const QString &name)
{
    for (const TKennzahl &k : e.kennzahlen) {
        if (k.name == name)
            return k.text;
    }
    return QStringLiteral("(fehlt)");
}

QStringList namen(const TErgebnis &e)
{
    QStringList l;
    for (const TKennzahl &k : e.kennzahlen)
        l << k.name;
    return l;
}

} // namespace

TEST(UStVAKennzahlen, NoBookingsGiveOnlyKz83)
{
    const TErgebnis e = berechnen({}, true);
    EXPECT_EQ(namen(e), QStringList{QStringLiteral("Kz83")});
    EXPECT_EQ(kz(e, QStringLiteral("Kz83")), QStringLiteral("0.00"));
}

TEST(UStVAKennzahlen, FiguresAndSignsFollowTheForm)
{
    TSummen s;
    // 19 %: base 99.60 (rounded to 100), tax 18.92; 7 %: 100 / 7.00.
    s.insert({TSumme::UmsatzBetrag, 910, 19}, 99.60);
    s.insert({TSumme::UmsatzSteuer, 910, 19}, 18.92);
    s.insert({TSumme::UmsatzBetrag, 911, 7}, 100.0);
    s.insert({TSumme::UmsatzSteuer, 911, 7}, 7.0);
    // Input tax booked negative, and a refund of input tax booked positive.
    s.insert({TSumme::AbzugVorsteuer, 930, 0}, -19.0);
    s.insert({TSumme::AbzugVorsteuer, 932, 0}, 4.0);
    // Reverse charge: base of the expense -1000, tax owed 190, input tax 190 on 936.
    s.insert({TSumme::Bemessung, 944, -2}, -1000.0);
    s.insert({TSumme::UStBetrag, 944, -2}, 190.0);
    s.insert({TSumme::AbzugVorsteuer, 936, 0}, -190.0);
    // Acquisition at 19 %: base of the expense -50, tax 9.50, input tax -9.50 on 931.
    s.insert({TSumme::Bemessung, 913, 19}, -50.0);
    s.insert({TSumme::UStBetrag, 913, 19}, 9.5);
    s.insert({TSumme::AbzugVorsteuer, 931, 0}, -9.5);
    // Flat-rate input tax, stored positive.
    s.insert({TSumme::VStBetrag, 935, -2}, 7.0);
    // The year's special prepayment (negative, an expense).
    s.insert({TSumme::AbzugVorsteuerJahr, 940, 0}, -500.0);

    const TErgebnis e = berechnen(s, true);
    EXPECT_EQ(kz(e, "Kz81"), QStringLiteral("100"));
    EXPECT_EQ(kz(e, "Kz86"), QStringLiteral("100"));
    EXPECT_EQ(kz(e, "Kz66"), QStringLiteral("19.00"));
    EXPECT_EQ(kz(e, "Kz62"), QStringLiteral("-4.00"));
    EXPECT_EQ(kz(e, "Kz46"), QStringLiteral("1000"));
    EXPECT_EQ(kz(e, "Kz47"), QStringLiteral("190.00"));
    EXPECT_EQ(kz(e, "Kz67"), QStringLiteral("190.00"));
    EXPECT_EQ(kz(e, "Kz89"), QStringLiteral("50"));
    EXPECT_EQ(kz(e, "Kz61"), QStringLiteral("9.50"));
    EXPECT_EQ(kz(e, "Kz63"), QStringLiteral("7.00"));
    EXPECT_EQ(kz(e, "Kz39"), QStringLiteral("500.00"));
    // No tax element for the 19 %, 7 % and acquisition rows.
    for (const char *ohne : {"Kz36", "Kz80", "Kz98"})
        EXPECT_EQ(kz(e, ohne), QStringLiteral("(fehlt)")) << ohne;
    // The form's total: 18.92 + 7 + 190 + 9.50 - (19 - 4 + 190 + 9.50 + 7) - 500 = -496.08.
    EXPECT_EQ(e.kz83Cent, -49608);
    EXPECT_EQ(kz(e, "Kz83"), QStringLiteral("-496.08"));
    EXPECT_EQ(namen(e).last(), QStringLiteral("Kz83"));

    // Without December of a monthly filer the special prepayment stays out.
    const TErgebnis ohne39 = berechnen(s, false);
    EXPECT_EQ(kz(ohne39, "Kz39"), QStringLiteral("(fehlt)"));
    EXPECT_EQ(ohne39.kz83Cent, 392);
}

TEST(UStVAKennzahlen, ReadsEverySumItUsesOnce)
{
    const QList<TQuelle> &q = quellen();
    for (int i = 0; i < q.size(); ++i) {
        for (int k = i + 1; k < q.size(); ++k)
            EXPECT_FALSE(q.at(i) == q.at(k)) << i << " " << k;
    }
    EXPECT_TRUE(q.contains(TQuelle{TSumme::Betrag, 948, 0}));
    EXPECT_TRUE(q.contains(TQuelle{TSumme::Bemessung, 948, -2}));
    EXPECT_TRUE(q.contains(TQuelle{TSumme::AbzugVorsteuerJahr, 940, 0}));
}
