#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QObject;

// Program-wide helpers without widgets: colours, field display formats, the
// splitting of older "|||" records, padding and number texts. The message box
// and the field marks are in common/ui/QVRUtilsUi.h.
namespace QVRUtils {

// Dialog kinds.
constexpr int mtWarning = 0;
constexpr int mtError = 1;
constexpr int mtInformation = 2;
constexpr int mtConfirmation = 3;
// Button sets (bit 0 Yes, 1 No, 2 OK, 3 Cancel).
constexpr int mbYes = 1;
constexpr int mbYesNo = 3;
constexpr int mbOK = 4;
constexpr int mbYesNoCancel = 11;
constexpr int mbOKCancel = 12;
// Results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Colours written as Delphi colour numbers (0x00BBGGRR).
constexpr int clQVRBackground = 15780518; // light sky blue, also read-only edits
constexpr int clRed = 255;
constexpr int clYellow = 65535;

// Converts a colour number 0x00BBGGRR into a QColor.
QColor DelphiColor(int bgr);

// Gives the dataset fields directly owned by owner their display formats:
// date-time fields the date format, float and BCD fields the number format.
void SetFieldFormats(QObject *owner, const QString &dateFormat, const QString &numberFormat);

// Items of an older "|||" record; text after the last separator is dropped.
QStringList StringToList(const QString &text);

// Moves a trailing "-" or "+" to the front ("12,50-" -> "-12,50").
QString SignToFront(const QString &text);

// Exactly width characters: blanks fill on the right, zeros on the left;
// longer texts are cut on the right.
QString PadWithBlanks(const QString &text, int width);
QString PadWithZeros(const QString &text, int width);

// "major.minor.release.build" of the running program.
QString GetProgramVersion();

// German number text with optional thousands separators ("1.234,56"); 0 when
// not a number, a full stop outside a thousands position included ("12.50").
double TextToFloat(const QString &text);

// Whole-number text, rounded half away from zero ("3" for 2.5).
QString FloatToIntText(double value);
// Two decimals with a dot, rounded half away from zero ("1234.50").
QString FloatToDotText(double value);
// Two-digit cent part, rounded half to even ("12" for 0.125).
QString CentsText(double value);

// The text without the characters XML 1.0 cannot hold (control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and lone
// surrogates); such text can always be written to a backup file.
QString XmlTauglich(const QString &text);
// Whether XmlTauglich would change the text.
bool IstXmlTauglich(const QString &text);

} // namespace QVRUtils
