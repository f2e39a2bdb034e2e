#pragma once

#include "common/QVRProgress.h"
#include "common/QVRUtils.h"

#include <QString>

class QLineEdit;
class QProgressBar;
class QWidget;

// The widget helpers of QVRUtils: the program's message box, the field marks
// and the gauge of a long operation.
namespace QVRUtils {

// Shows the program's message box modally; returns mrOk, mrCancel, mrYes or mrNo
// (mrCancel when the box is closed without a button).
int ShowMessageDialog(const QString &text, int dialogKind, int buttonSet);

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

} // namespace QVRUtils
