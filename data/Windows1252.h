#pragma once

#include <QByteArray>
#include <QString>

// Text of files written by earlier versions in the Windows-1252 code page.
// The five bytes without a character in that code page (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same number, so nothing
// is lost.
QString decodeWindows1252(const QByteArray &bytes);
