#pragma once

#include "platform/report/ReportPage.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QPdfWriter;
class TReportPdfBytes;

// Writes pages one after the other into a PDF document; nothing of a page is
// kept once it is written. The document reaches the device at finish().
class TReportPdfWriter
{
public:
    TReportPdfWriter(QIODevice *device, const QString &title, const QString &author);
    ~TReportPdfWriter();
    TReportPdfWriter(const TReportPdfWriter &) = delete;
    TReportPdfWriter &operator=(const TReportPdfWriter &) = delete;

    bool addPage(const TReportPage &page);
    // Ends the document (an empty one has one blank A4 page) and writes it out.
    bool finish();

private:
    bool begin(const QSizeF &paperMM);

    QIODevice *m_device;
    QString m_title;
    QString m_author;
    std::unique_ptr<TReportPdfBytes> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_failed = false;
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
