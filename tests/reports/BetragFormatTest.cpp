/*
 * Checks TBetragFormat from two sides: one test compares it with QVRFormat::formatFloat over each
 * pairing of pattern and value, the other with texts written out by hand, which would also catch
 * an error both formatters share.
 */
#include "platform/format/QVRFormat.h"
#include "reports/U_JournalDruckForm.h"

#include <gtest/gtest.h>

#include <cmath>

// The amount patterns of the journals print exactly what the general formatter prints.
TEST(BetragFormatTest, AmountPatternsPrintAsTheGeneralFormatter)
{
    const char *const muster[] = {"#,##0.00", "#,##0.00;#,##0.00", "+#,##0.00;-#,##0.00;0.00", "+#,##0.00;-#,##0.00",
                                  "0.00", "#,##0.00;-#,##0.00;",
                                  // not of the simple form: the general formatter
                                  "#,##0", "#,##0.00 €", "0.000", "#,##0.00;;0.00"};
    // Includes negative zero, exact binary ties such as 0.125 and 14.875 (59.5 / 4), decimals like
    // 1.005 that a double cannot hold exactly, and -0.004, which is negative yet rounds to zero at
    // two places.
    const double werte[] = {0.0,        -0.0,        0.01,       -0.01,       0.5,          -0.5,        1,
                            9.99,       999.99,      1000,       -1000,       1234.56,      -1234.56,    99999.99,
                            100000,     1234567.89,  -1234567.89, 9999999999999.99, 0.125, -0.125,  0.005,
                            1.005,      2.675,       -2.675,     0.001,       -0.004,       14.875,      1e13,
                            123456789012345.0, 59.5 / 4, -119.0 / 4 * 3};
    for (const char *m : muster) {
        const QString pattern = QLatin1String(m);
        // One object serves the whole row of values, so text() must carry nothing over between
        // calls.
        const TBetragFormat format(pattern);
        for (double w : werte)
            EXPECT_EQ(format.text(w), QVRFormat::formatFloat(pattern, w)) << m << " " << w;
    }
}

TEST(BetragFormatTest, SignsAndThousandsByHand)
{
    // A second section replaces the automatic minus, so -59.5 prints 59,50; without a third
    // section zero takes the first, giving +0,00.
    const struct
    {
        const char *muster;
        double wert;
        const char *text;
    } faelle[] = {
        {"#,##0.00", -1234567.8, "-1.234.567,80"},
        {"#,##0.00", 0.07, "0,07"},
        {"#,##0.00;#,##0.00", -59.5, "59,50"},
        {"+#,##0.00;-#,##0.00;0.00", 252.5, "+252,50"},
        {"+#,##0.00;-#,##0.00;0.00", -0.0, "0,00"},
        {"+#,##0.00;-#,##0.00", 0, "+0,00"},
        {"0.00", 1234.5, "1234,50"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TBetragFormat(QLatin1String(f.muster)).text(f.wert), QString::fromUtf8(f.text)) << f.muster;
}
