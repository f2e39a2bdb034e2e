#pragma once

#include "platform/report/ReportPage.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TReportPdfPainting;

// Writes pages one after the other into a PDF document. Each page is painted
// and compressed on the writer's own thread while the caller lays out the
// next; only a few pages wait at any time and nothing of a page is kept once
// it is written. The document reaches the device at finish().
class TReportPdfWriter
{
public:
    TReportPdfWriter(QIODevice *device, const QString &title, const QString &author);
    ~TReportPdfWriter();
    TReportPdfWriter(const TReportPdfWriter &) = delete;
    TReportPdfWriter &operator=(const TReportPdfWriter &) = delete;

    // False once a page could not be written.
    bool addPage(TReportPage &&page);
    bool addPage(const TReportPage &page) { return addPage(TReportPage(page)); }
    // Ends the document (an empty one has one blank A4 page) and writes it out.
    bool finish();

private:
    QIODevice *m_device;
    std::unique_ptr<TReportPdfPainting> m_painting;
    bool m_finished = false;
};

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
