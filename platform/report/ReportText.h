#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

class TField;

// Texts of report values and the measuring of printed text.
namespace ReportText {

// A value as printed. Numbers: the display format as a FormatFloat pattern
// ("+#,##0.00;-#,##0.00;0.00"), the general form without one. Dates: a date
// pattern ("dd.mm.yyyy", "mm" after "dd" is the month), "dd.mm.yyyy" without
// one; a null date and the zero date print as nothing. Null prints as nothing.
QString formatValue(const QVariant &value, const QString &displayFormat);

// A field's value as printed: the given format on its value, or without one
// the field's own display text. Null and zero dates print as nothing.
QString formatField(const TField &field, const QString &displayFormat);

// The font as drawn: families not installed are replaced by a metric
// compatible one ("Arial" by "Liberation Sans").
QFont outputFont(const QFont &font);

// Width and line height of text in millimetres for a font of the layout.
double textWidthMM(const QFont &font, const QString &text);
double lineHeightMM(const QFont &font);

// Breaks text into lines no wider than widthMM (words kept whole where
// possible; "\r", "\n" and "\r\n" break lines).
QStringList wrapLines(const QFont &font, const QString &text, double widthMM);

} // namespace ReportText
