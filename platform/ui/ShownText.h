#pragma once

#include <QString>

// The one place where texts take their line breaks for the screen. The
// program's texts break their lines with CR ("\r") or CR LF, which Qt shows
// as blanks; on screen they become "\n". Stored texts and files keep their
// bytes: only what a control shows is changed.
namespace ShownText {

// The text with every CR LF and every single CR as "\n".
QString lines(const QString &text);

// Makes every label, push button, check box and group box of the
// application show those line breaks, whenever its text is set. Installed
// once; further calls do nothing.
void install();

} // namespace ShownText
