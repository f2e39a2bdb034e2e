#include "platform/format/QVRFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace QVRFormat;

namespace {

struct PatternCase
{
    const char *pattern;
    double value;
    const char *expected;
};

class FormatFloatCases : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(FormatFloatCases, MatchesHandWorkedText)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern << " with " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatCases,
    ::testing::Values(
        // exact ties round away from zero, values just below a tie round down
        PatternCase{"0.00", 0.125, "0,13"}, PatternCase{"0.00", -0.125, "-0,13"},
        PatternCase{"0.00", 0.375, "0,38"}, PatternCase{"0.00", 2.675, "2,67"},
        PatternCase{"0.00", 1.005, "1,00"}, PatternCase{"0.0", 0.35, "0,3"},
        PatternCase{"0.0", 0.25, "0,3"}, PatternCase{"0", 2.5, "3"}, PatternCase{"0", 1.5, "2"},
        PatternCase{"0", -2.5, "-3"}, PatternCase{"0", 0.49999999999999994, "0"},
        // grouping and placeholders
        PatternCase{"###,##0.00", 1234567.891, "1.234.567,89"},
        PatternCase{"###,##0.00", -1234.5, "-1.234,50"}, PatternCase{"###,##0.00", 0, "0,00"},
        PatternCase{"###,##0.00", 0.5, "0,50"}, PatternCase{"###,##0.00", 999.999, "1.000,00"},
        PatternCase{"#,##0", 999999.5, "1.000.000"}, PatternCase{"#,##0", 100, "100"},
        PatternCase{"0.00", 1e20, "100000000000000000000,00"}, PatternCase{"000", 7, "007"},
        PatternCase{"#.##", 0.5, ",5"}, PatternCase{"0.##", 5, "5"}, PatternCase{"0.##", 5.1, "5,1"},
        PatternCase{"0.0#", 5.125, "5,13"}, PatternCase{"#", 0, ""},
        // sections: positive; negative; zero
        PatternCase{"+###,##0.00;-###,##0.00;0", 1234.5, "+1.234,50"},
        PatternCase{"+###,##0.00;-###,##0.00;0", -1234.5, "-1.234,50"},
        PatternCase{"+###,##0.00;-###,##0.00;0", 0, "0"},
        PatternCase{"+###,##0.00;-###,##0.00;0", 0.004, "0"},
        PatternCase{"+###,##0.00;-###,##0.00;0", -0.004, "0"},
        PatternCase{"+###,##0.00;-###,##0.00;0", -0.005, "-0,01"},
        PatternCase{"0.00;(0.00)", -3, "(3,00)"}, PatternCase{"0.00;;\"null\"", -3, "-3,00"},
        PatternCase{"0.00;;\"null\"", 0, "null"}, PatternCase{"0.00", -0.004, "0,00"},
        // literals and quoted text
        PatternCase{"\"EUR \"0.00", 5, "EUR 5,00"}, PatternCase{"0.00 %", 12.5, "12,50 %"},
        PatternCase{"'a;b' 0", 1, "a;b 1"},
        // scientific
        PatternCase{"0.00E+00", 12345, "1,23E+04"}, PatternCase{"0.00E-00", 0.00012345, "1,23E-04"},
        PatternCase{"0.00E-00", 12345, "1,23E04"}, PatternCase{"0.0E+0", 0, "0,0E+0"},
        PatternCase{"0.00E+00", 99999, "1,00E+05"},
        // whole cents and whole numbers near the ends of their short ways
        PatternCase{"0.00", 9999999999999.99, "9999999999999,99"}, PatternCase{"#,##0.00", 0.1 + 0.2, "0,30"},
        PatternCase{"#,##0.00", 10000000000000.5, "10.000.000.000.000,50"},
        PatternCase{"#,##0", 4503599627370497.0, "4.503.599.627.370.497"}));

struct GeneralCase
{
    double value;
    const char *expected;
};

class FloatToStrCases : public ::testing::TestWithParam<GeneralCase>
{
};

TEST_P(FloatToStrCases, UsesFifteenDigitsAndDecimalComma)
{
    EXPECT_EQ(floatToStr(GetParam().value), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    General, FloatToStrCases,
    ::testing::Values(GeneralCase{0, "0"}, GeneralCase{1.5, "1,5"}, GeneralCase{0.1, "0,1"},
                      GeneralCase{-2.5, "-2,5"}, GeneralCase{0.1 + 0.2, "0,3"},
                      GeneralCase{2.675, "2,675"}, GeneralCase{1.0 / 3.0, "0,333333333333333"},
                      GeneralCase{2.0 / 3.0, "0,666666666666667"}, GeneralCase{1234.56, "1234,56"},
                      GeneralCase{1e14, "100000000000000"},
                      GeneralCase{123456789012345.6, "123456789012346"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{999999999999999.9, "1E15"}, GeneralCase{1e20, "1E20"},
                      GeneralCase{1.5e20, "1,5E20"}, GeneralCase{-1.5e20, "-1,5E20"},
                      GeneralCase{0.0001, "0,0001"}, GeneralCase{0.00001, "0,00001"},
                      GeneralCase{0.00005, "0,00005"}, GeneralCase{-0.00001, "-0,00001"},
                      GeneralCase{0.0000099, "9,9E-6"}, GeneralCase{1e-6, "1E-6"},
                      GeneralCase{1.23456789012345678e-5, "0,0000123456789012346"},
                      GeneralCase{9.5e-6, "9,5E-6"}));

TEST(QVRFormat, EmptyPatternGivesGeneralForm)
{
    EXPECT_EQ(formatFloat(QString(), 1.5), QStringLiteral("1,5"));
}

TEST(QVRFormat, StrToFloatReadsGermanText)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"1,5", true, 1.5},   {"-0,25", true, -0.25}, {"+3", true, 3},
                          {" 2 ", true, 2},     {",5", true, 0.5},      {"5,", true, 5},
                          {"1E3", true, 1000},  {"1,5e-2", true, 0.015}, {"1.5", false, 0},
                          {"1.000,5", false, 0}, {"", false, 0},        {"abc", false, 0},
                          {"1,2,3", false, 0},  {"1e400", false, 0},    {"-", false, 0}};
    for (const Case &c : cases) {
        bool ok = !c.ok;
        const double v = strToFloat(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(QVRFormat, DateConversionsUseDaysSinceEpoch)
{
    EXPECT_EQ(fromQDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(fromQDate(QDate(2015, 1, 1)), 42005.0);
    EXPECT_EQ(fromQDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(toQDate(42369.75), QDate(2015, 12, 31));
    EXPECT_EQ(toQDateTime(42005.5), QDateTime(QDate(2015, 1, 1), QTime(12, 0)));
    EXPECT_EQ(toQTime(42005.75), QTime(18, 0));
    // a fraction that rounds to a whole day is midnight of the next day
    EXPECT_EQ(toQTime(42005.0 - 1e-10), QTime(0, 0));
    EXPECT_EQ(toQDate(42005.0 - 1e-10), QDate(2015, 1, 1));
    EXPECT_EQ(fromQDateTime(QDateTime(QDate(2015, 1, 1), QTime(6, 0))), 42005.25);
    EXPECT_EQ(fromQDate(QDate()), 0.0);
}

TEST(QVRFormat, DateTextsAndBack)
{
    EXPECT_EQ(dateToStr(42005), QStringLiteral("01.01.2015"));
    EXPECT_EQ(dateTimeToStr(42005), QStringLiteral("01.01.2015"));
    EXPECT_EQ(dateTimeToStr(42005.5), QStringLiteral("01.01.2015 12:00:00"));
    EXPECT_EQ(dateTimeToStr(0), QStringLiteral("00:00:00"));
    // a time that rounds up to the next midnight moves to the next day
    EXPECT_EQ(dateTimeToStr(42005.9999999999), QStringLiteral("02.01.2015"));

    bool ok = false;
    EXPECT_EQ(strToDateTime(QStringLiteral("01.01.2015 12:00:00"), &ok), 42005.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(strToDateTime(QStringLiteral("1.1.2015"), &ok), 42005.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(strToDateTime(QStringLiteral("00:00:00"), &ok), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(strToDateTime(QStringLiteral("31.12.2015 18:00"), &ok), 42369.75);
    EXPECT_TRUE(ok);
    for (const char *bad : {"31.02.2015", "", "2015-01-01", "01.01.2015 25:00:00", "xx"}) {
        ok = true;
        EXPECT_EQ(strToDateTime(QString::fromUtf8(bad), &ok), 0.0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(QVRFormat, SqlLiterals)
{
    EXPECT_EQ(sqlDate(QDate(2015, 12, 31)), QStringLiteral("31.12.2015"));
    EXPECT_EQ(sqlDate(42005.0), QStringLiteral("01.01.2015"));
    EXPECT_EQ(sqlFloat(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(sqlFloat(-0.1), QStringLiteral("-0.1"));
    EXPECT_EQ(sqlFloat(1000000), QStringLiteral("1000000"));
    EXPECT_EQ(sqlFloat(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

TEST(QVRFormat, Rounding)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(2.4), 2);
    EXPECT_DOUBLE_EQ(roundCents(0.125), 0.12);
    EXPECT_DOUBLE_EQ(roundCents(0.375), 0.38);
    EXPECT_DOUBLE_EQ(roundCents(1.005), 1.0); // 1.005 * 100 lies just below 100.5
    EXPECT_DOUBLE_EQ(roundCents(-3.07), -3.07);
    EXPECT_DOUBLE_EQ(roundTo(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(roundTo(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(roundTo(1250, -2), 1200.0);
}

// Money rounds its decimal form half to even, the same either side of zero;
// the binary rest of 2.675 (just below) or 1000000.005 does not decide.
TEST(QVRFormat, CentsRoundTheDecimalFormHalfToEvenSymmetricAboutZero)
{
    const struct
    {
        double betrag;
        qint64 cents;
    } cases[] = {{0.005, 0},       {0.015, 2},          {2.675, 268},      {1000000.005, 100000000},
                 {0.025, 2},       {0.0051, 1},         {2.665, 266},      {1.005, 100},
                 {0.1 + 0.2, 30},  {19.0 / 119 * 119, 1900}, {9999999999999.99, 999999999999999},
                 {0.0, 0},         {1e-9, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(cents(c.betrag), c.cents) << c.betrag;
        EXPECT_EQ(cents(-c.betrag), -c.cents) << -c.betrag;
        EXPECT_EQ(roundCents(-c.betrag), -roundCents(c.betrag)) << c.betrag;
    }
    EXPECT_DOUBLE_EQ(roundCents(2.675), 2.68);
    EXPECT_EQ(roundScaledHalfEven(0.1234565, 6), 123456);
    EXPECT_EQ(roundScaledHalfEven(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(roundTo(-0.125, 2), -0.12);
}

// Amounts compare by their cents: sums that miss a cent in binary are equal,
// a typed tie counts as its even cent, and a real cent apart is unequal.
TEST(QVRFormat, AmountsCompareByTheirCents)
{
    const struct
    {
        double a, b;
        int vergleich;
    } cases[] = {{0.1 + 0.2, 0.3, 0},    {2.675, 2.68, 0},   {2.665, 2.66, 0},    {0.005, 0.0, 0},
                 {0.015, 0.02, 0},       {100.0, 100.01, -1}, {-0.01, 0.0, -1},    {-2.675, -2.68, 0},
                 {1000000.01, 1000000.0, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(compareCents(c.a, c.b), c.vergleich) << c.a << " " << c.b;
        EXPECT_EQ(compareCents(c.b, c.a), -c.vergleich) << c.a << " " << c.b;
        EXPECT_EQ(sameCents(c.a, c.b), c.vergleich == 0) << c.a << " " << c.b;
    }
    EXPECT_DOUBLE_EQ(euros(-1234567), -12345.67);
}

TEST(QVRFormat, AmountsBeyondFifteenDigitsDoNotFit)
{
    EXPECT_TRUE(fitsExactDigits(9999999999999.99, 2));
    EXPECT_TRUE(fitsExactDigits(-9999999999999.99, 2));
    EXPECT_FALSE(fitsExactDigits(12345678901234.56, 2));
    EXPECT_FALSE(fitsExactDigits(922337203685478.0, 2));
    EXPECT_FALSE(fitsExactDigits(9999999999999.999, 2)); // rounds up to 16 digits
    EXPECT_FALSE(fitsExactDigits(std::numeric_limits<double>::infinity(), 2));
    EXPECT_TRUE(fitsExactDigits(0.005, 2));
}

} // namespace

// A German desktop sets the C library's decimal separator to a comma; the
// program's number forms must come out the same.
TEST(QVRFormat, NumberFormsIgnoreTheDesktopLocale)
{
    const std::string vorher = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(QVRFormat::floatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(QVRFormat::floatToStr(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(QVRFormat::floatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(QVRFormat::formatFloat(QStringLiteral("###,##0.00"), 1234567.125), QStringLiteral("1.234.567,13"));
    EXPECT_EQ(QVRFormat::sqlFloat(-0.5), QStringLiteral("-0.5"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(QVRFormat::strToFloat(QStringLiteral("12,75"), &ok), 12.75);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(QVRFormat::strToFloat(QStringLiteral(" -1,5E3 "), &ok), -1500.0);
    EXPECT_TRUE(ok);
    std::setlocale(LC_ALL, vorher.c_str());
}

TEST(QVRFormat, StrToFloatRefusesWhatIsNoNumber)
{
    for (const char *text : {"", " ", ",", "1,2,3", "1.5", "1e", "+-1", "12 3", "E5", "1,5x"}) {
        bool ok = true;
        EXPECT_EQ(QVRFormat::strToFloat(QString::fromLatin1(text), &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(QVRFormat::strToFloat(QStringLiteral(",5"), &ok), 0.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(QVRFormat::strToFloat(QStringLiteral("7,"), &ok), 7.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(QVRFormat::strToFloat(QStringLiteral("1E-400"), &ok), 0.0);
    EXPECT_TRUE(ok);
    QVRFormat::strToFloat(QStringLiteral("1E400"), &ok);
    EXPECT_FALSE(ok);
}
