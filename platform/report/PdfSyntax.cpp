/*
 * Formats numbers and glyph codes as PDF content-stream text on the end of a caller's string. Both
 * functions just append, so the caller adds the separators between tokens and the parentheses
 * around a glyph string.
 */
#include "platform/report/PdfSyntax.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void PdfSyntax::appendNumber(std::string &out, double v, int decimals)
{
    static constexpr std::int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                               1000000000, 10000000000, 100000000000, 1000000000000};
    // digits a double holds exactly, well below where int64 ends
    static constexpr double kLargestScaled = 1.0e15;
    if (std::isnan(v))
        v = 0;
    v = std::clamp(v, -kLargestNumber, kLargestNumber);
    decimals = std::clamp(decimals, 0, 12);
    // 2147483647 asked for with 12 decimals drops to 5: times 100000 it is about 2.1e14, and one
    // more decimal would pass 1e15.
    while (decimals > 0 && std::abs(v) * double(kPowers[decimals]) >= kLargestScaled)
        --decimals;
    const std::int64_t scale = kPowers[decimals];
    const double scaledValue = v * double(scale);
    std::int64_t n = std::int64_t(scaledValue < 0 ? scaledValue - 0.5 : scaledValue + 0.5);
    // written from the end of the number backwards, then appended at once
    char text[48];
    char *const end = text + sizeof(text);
    char *p = end;
    // The sign is taken after rounding, so -0.001 with 2 decimals becomes 0 and is written without
    // a minus.
    const bool negative = n < 0;
    if (negative)
        n = -n;
    std::int64_t whole = n / scale;
    std::int64_t fraction = n % scale;
    int places = decimals;
    while (places > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    if (places > 0) {
        // Counting places instead of stopping at zero keeps the zeros after the point: 1.05 has
        // fraction 5 and 2 places and gives .05.
        for (int i = 0; i < places; ++i) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative)
        *--p = '-';
    out.append(p, size_t(end - p));
}

void PdfSyntax::appendGlyph(std::string &out, quint32 glyph)
{
    for (const char c : {char((glyph >> 8) & 0xFF), char(glyph & 0xFF)}) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
}
