#pragma once

class QLabel;

// The program's background picture (pictures/hintergrund.png of the program
// folder). It is decoded once per process, in a worker thread, and only once
// a window shows it: the first label to show it starts the decoding, and
// every label that shows it gets the same pixmap as soon as it is there.
namespace Hintergrundbild {

// Shows the picture in pLabel when pSichtbar (at once when it is decoded,
// else when the decoding ends), hides the label otherwise.
void zeigen(QLabel *pLabel, bool pSichtbar);

} // namespace Hintergrundbild
