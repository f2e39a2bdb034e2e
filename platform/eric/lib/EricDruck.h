#pragma once

#include <QString>
#include <QStringList>

// The printout of a declaration: a PDF of text lines on A4, its fonts
// embedded as in the program's own reports (Liberation Sans).
namespace EricDruck {

// Writes titel, the lines and the footer on as many pages as needed; false
// with a message when the file cannot be written.
bool schreibePdf(const QString &pfad, const QString &titel, const QStringList &zeilen,
                 const QString &fussText, QString &fehler);

} // namespace EricDruck
