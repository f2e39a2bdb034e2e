#pragma once

#include "platform/report/ReportPage.h"

#include <QString>

#include <vector>

class QIODevice;

namespace ReportPdf {

// Writes the pages as one PDF document (page sizes as recorded, fonts
// embedded as subsets, text kept as text) with the given title and author.
bool write(const std::vector<TReportPage> &pages, QIODevice *device, const QString &title,
           const QString &author);

// Adds an /Author entry to the information dictionary of a PDF made by the
// platform's writer and corrects the cross-reference offsets; the bytes are
// left as they are when the layout is not the expected one.
QByteArray withAuthor(const QByteArray &pdf, const QString &author);

} // namespace ReportPdf
