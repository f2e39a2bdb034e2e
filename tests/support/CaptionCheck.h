#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user would find wrong with the captions of a window: a push button,
// label, check box or group box whose text is wider or higher than the
// control or lies outside its parent, a grid column whose title is cut or
// lies behind the grid's edge (unless the grid always shows its horizontal
// scroll bar: its columns scroll by design), and a line break shown as a
// character.
// Each problem is one line naming the control; none when everything is whole.
QStringList captionProblems(QWidget *window);

// Shows the window at its designed size and place (checked by
// screenPlaceProblems), on a screen of 1024 x 768 (a
// window filling the screen at exactly that size, a larger one bounded by
// it) and then at the smallest size it can be given, and gives the problems
// at each ("designed: ...", "1024 x 768: ...", "minimum: ..."). The window is
// left shown at its minimum size. With the environment variable
// QVR_SCREENSHOT_DIR set, a picture of each size is saved there as
// <name>-designed.png, <name>-1024x768.png and <name>-minimum.png.
QStringList captionProblemsAtDesignedAndMinimumSize(QWidget *window, const QString &name = QString());

// What keeps the user of a 1024 x 768 screen (with a panel of 32 px, and a
// window frame with its title bar of 8 x 32 px) from working in the window at
// its present size and place: a window larger than the screen's free area, a
// window not inside the free area of the screen it is shown on
// (screenPlaceProblems), and controls that cannot be seen whole, not even by
// scrolling the area they lie in.
// Each problem is one line.
QStringList smallScreenProblems(QWidget *window);

// Where the window lies on the screen it is shown on: its frame wholly inside
// the screen's free area, or, where it is wider or higher than that area,
// starting at the area's left or top edge. One line when it does not.
QStringList screenPlaceProblems(QWidget *window);

class QTableView;

// The controls inside area that a user cannot see whole at the window's
// present size: cut by the edge of the window, of a group or of a scroll
// area's view. Each is one line naming the control and the part shown.
QStringList cutOffControls(QWidget *area);

// The number of rows the grid shows whole; without rows, the number it has
// room for at its row height.
int wholeRowsShown(QTableView *grid);

// Cells of the grid's rows whose text is wider than their column (shown as
// "20.01.2…"), each as column title and text.
QStringList cutCells(QTableView *grid);

// Columns of the grid that lie wholly or partly behind its right edge (the
// user has to scroll sideways to see them), each by its title.
QStringList columnsBehindTheEdge(QTableView *grid);
