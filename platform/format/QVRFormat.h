#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The one place that turns numbers and dates into text and back: German
// separators, FormatFloat patterns, the general 15-digit form, SQL literals
// and the rounding rules used for money.
namespace QVRFormat {

// Days since 30.12.1899; the fraction is the time of day; 0 means "no date".
using TDateTime = double;

// Pattern formatting: sections "positive;negative;zero", '0' and '#' digit
// placeholders, ',' thousands, '.' decimal point, 'E+'/'E-' exponent, quoted
// literals. Ties round away from zero on the exact value of the double.
// Output uses '.' for thousands and ',' for the decimal point.
QString formatFloat(const QString &pattern, double value);

// General form: up to 15 significant digits, decimal comma, no grouping;
// exponent form from 1E15 upwards and below 0,00001 ("1E20", "0,00001", "9,5E-6").
QString floatToStr(double value);

// German number text: decimal comma, no thousands separators; exponent allowed.
double strToFloat(const QString &text, bool *ok = nullptr);

// "dd.MM.yyyy" (0 gives the epoch day "30.12.1899").
QString dateToStr(TDateTime value);
// "dd.MM.yyyy", plus " HH:mm:ss" when the time is not midnight; 0 (no date)
// gives "00:00:00".
QString dateTimeToStr(TDateTime value);
// Reads "d.M.yyyy" (two-digit years allowed), optionally followed by
// "H:mm[:ss]", or a time alone; ok is false and 0 returned for other text.
TDateTime strToDateTime(const QString &text, bool *ok = nullptr);

QDateTime toQDateTime(TDateTime value);
QDate toQDate(TDateTime value);
// The time of day of the value (midnight for a whole day).
QTime toQTime(TDateTime value);
TDateTime fromQDateTime(const QDateTime &value);
TDateTime fromQDate(const QDate &value);
TDateTime now();
TDateTime date();

// Date and number literals for SQL text (callers add the quotes for dates).
QString sqlDate(TDateTime value);
QString sqlDate(const QDate &value);
QString sqlFloat(double value);

// Money: the one rounding rule for amounts. The amount's decimal form (the
// 15 significant digits it is shown and stored with) is rounded half to even
// at the given decimals, so a typed 2,675 is a tie like 0,005, and -x always
// rounds to the negative of x. Beyond 15 digits of the scaled value the
// binary value is rounded as it is.
qint64 roundScaledHalfEven(double value, int decimals);
// The amount in whole cents, rounded by the rule above.
qint64 cents(double value);
// The amount rounded to cents (the double nearest to the cent value).
double roundCents(double value);
// Whole cents back in euros.
double euros(qint64 cents);
// Amounts compared in cents, each rounded by the rule above: the sign of
// a - b in cents (-1, 0 or 1), and whether both give the same cents.
int compareCents(double a, double b);
bool sameCents(double a, double b);
double roundTo(double value, int decimals);

// Whole numbers: ties to even or away from zero on the binary value.
qint64 roundHalfEven(double value);
qint64 roundHalfAway(double value);

// The most significant digits a stored number keeps exactly through every
// number form of the program (display, backup file, CSV).
inline constexpr int kExactDigits = 15;
// True when value, rounded to decimals, needs no more than kExactDigits digits.
bool fitsExactDigits(double value, int decimals);
// The German refusal of such a value, naming the field.
QString tooManyDigitsText(const QString &value, const QString &field);

} // namespace QVRFormat
