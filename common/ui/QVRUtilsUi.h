#pragma once

#include "common/QVRProgress.h"
#include "common/QVRUtils.h"

#include <QString>

class QApplication;
class QColor;
class QLineEdit;
class QProgressBar;
class QWidget;

// The widget helpers of QVRUtils: the program's message box, the field marks
// and the gauge of a long operation.
namespace QVRUtils {

// Shows the program's message box modally; returns mrOk, mrCancel, mrYes or mrNo
// (mrCancel when the box is closed without a button). The button answering
// defaultResult has the focus, so Enter gives it; mrNone: the first button.
int ShowMessageDialog(const QString &text, int dialogKind, int buttonSet, int defaultResult = mrNone);

// Every question whose Ja deletes something: a confirmation with Ja and Nein
// where Enter answers Nein. True only for Ja.
bool AskDelete(const QString &text);

// Colours an edit red / yellow and puts the message into its tool tip;
// an empty message clears the mark. Other controls are left unchanged.
void MarkFieldRed(QWidget *control, const QString &message);
void MarkFieldYellow(QWidget *control, const QString &message);

// A progress receiver that sets the gauge's value; empty for no gauge.
QVRProgress GaugeProgress(QProgressBar *gauge);

// An edit read-only in the read-only colour, or writable in the normal edit
// colour; another control only takes the colour.
void SetReadOnlyLook(QWidget *control, bool readOnly);

// While the user types into edit, a trailing sign moves to the front (SignToFront).
void SignToFrontWhileTyping(QLineEdit *edit);

// The text colour of disabled controls: a contrast of at least 4.5:1 on
// white, on the window grey and on the read-only colour clQVRBackground.
QColor DisabledTextColor();
// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor &a, const QColor &b);

// The application palette with readable disabled texts (DisabledTextColor).
void SetReadableDisabledColors(QApplication &app);

// Opens a file or address for the user (QVRSystem::openForUser); when that
// fails, says so in German (a missing file, or no program to show it).
bool OpenForUser(const QString &pathOrUrl);

} // namespace QVRUtils
