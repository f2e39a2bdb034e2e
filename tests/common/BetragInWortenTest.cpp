#include "common/BetragInWorten.h"

#include <gtest/gtest.h>

TEST(BetragInWortenTest, WritesNumbersAsGermanWords)
{
    const struct
    {
        qint64 zahl;
        const char *worte;
    } faelle[] = {
        {0, "null"},
        {1, "eins"},
        {16, "sechzehn"},
        {21, "einundzwanzig"},
        {30, "dreißig"},
        {101, "einhunderteins"},
        {375, "dreihundertfünfundsiebzig"},
        {1000, "eintausend"},
        {2017, "zweitausendsiebzehn"},
        {71001, "einundsiebzigtausendeins"},
        {1000000, "eine Million"},
        {3200450, "drei Millionen zweihunderttausendvierhundertfünfzig"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(BetragInWorten::zahl(f.zahl), QString::fromUtf8(f.worte)) << f.zahl;
    EXPECT_EQ(BetragInWorten::zahl(1000000000), QString());
}

TEST(BetragInWortenTest, WritesAmountsWithEuroAndCent)
{
    EXPECT_EQ(BetragInWorten::text(300), QStringLiteral("dreihundert Euro"));
    EXPECT_EQ(BetragInWorten::text(1), QStringLiteral("ein Euro"));
    EXPECT_EQ(BetragInWorten::text(25.5), QStringLiteral("fünfundzwanzig Euro und fünfzig Cent"));
    EXPECT_EQ(BetragInWorten::text(0.01), QStringLiteral("null Euro und ein Cent"));
    // rounded to cents half to even, sign ignored
    EXPECT_EQ(BetragInWorten::text(-2.125), QStringLiteral("zwei Euro und zwölf Cent"));
    EXPECT_EQ(BetragInWorten::text(1e9), QString());
}
