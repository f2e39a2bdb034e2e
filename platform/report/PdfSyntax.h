#pragma once

#include <QtGlobal>

#include <string>

// The smallest pieces of a PDF content stream as the page writer puts them.
namespace PdfSyntax {

// The largest magnitude a number is written with (the largest integer PDF
// readers are bound to take); anything beyond it lies off every page.
constexpr double kLargestNumber = 2147483647.0;

// Appends v with at most the given decimals (0 to 12), trailing zeros left
// out. NaN is written as 0, a value beyond kLargestNumber (infinity too) as
// kLargestNumber with its sign; a large value keeps only the decimals a
// double holds for it (15 digits in all).
void appendNumber(std::string &out, double v, int decimals);

// The two bytes of a glyph number in a literal string; the string's own
// delimiters, the backslash and a carriage return (read as a line end) are
// escaped.
void appendGlyph(std::string &out, quint32 glyph);

} // namespace PdfSyntax
