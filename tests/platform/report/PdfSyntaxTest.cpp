#include "platform/report/PdfSyntax.h"

#include <gtest/gtest.h>

#include <limits>

// Numbers as content streams hold them: rounded to their decimals, without
// trailing zeros, and nothing PDF cannot read (no exponent, no "nan" or
// "inf", nothing beyond the largest integer readers take).
TEST(PdfSyntax, NumbersAreWrittenRoundedAndWithinWhatReadersTake)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        int decimals;
        const char *written;
    } cases[] = {
        {0, 4, "0"},
        {1.5, 4, "1.5"},
        {-2.25, 2, "-2.25"},
        {12.00004, 4, "12"},
        {0.00005, 4, "0.0001"},
        {-0.00004, 4, "0"},
        {0.123456789012, 12, "0.123456789012"},
        {210000.5, 6, "210000.5"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "0"},
        {inf, 4, "2147483647"},
        {-inf, 6, "-2147483647"},
        {1e300, 4, "2147483647"},
        {-1e300, 12, "-2147483647"},
        {1e15, 12, "2147483647"},
        // too many digits for all decimals: as many as fit
        {2147483646.25, 12, "2147483646.25"},
        {123456789.123456, 12, "123456789.123456"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        std::string out = "x ";
        PdfSyntax::appendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, std::string("x ") + c.written);
    }
}

// A glyph number's two bytes in a literal string: the string's delimiters,
// the backslash and a carriage return are escaped, everything else is
// itself (a line feed reads back as it is).
TEST(PdfSyntax, GlyphBytesAreEscapedWhereAStringWouldReadThemOtherwise)
{
    const struct
    {
        quint32 glyph;
        std::string written;
    } cases[] = {
        {0x4142, "AB"},
        {0x2829, "\\(\\)"},
        {0x5C00, std::string("\\\\") + '\0'},
        {0x0D0A, "\\r\n"},
        {0x0028, std::string(1, '\0') + "\\("},
        {0xFF29, "\xFF\\)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.glyph);
        std::string out;
        PdfSyntax::appendGlyph(out, c.glyph);
        EXPECT_EQ(out, c.written);
    }
}
