#pragma once

#include "platform/report/ReportPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TPdfDocument;
class TPdfFonts;
struct TPdfPage;
class TPdfPagePainting;
class TReportPdfPainting;

// Writes pages one after the other into a PDF document. Each page is turned
// into compressed page content on one of the writer's threads while the
// caller lays out the next; only a few pages wait at any time and nothing of
// a page is kept once it is written. The document reaches the device at
// finish().
class TReportPdfWriter
{
public:
    // How the pages become PDF: written by the program itself, or painted
    // with the platform's PDF writer (for what the first cannot write).
    enum class Output { Own, Platform };

    // paintings: the threads that write pages, 0 for as many as the machine
    // offers (the platform's writer paints on one).
    TReportPdfWriter(QIODevice *device, const QString &title, const QString &author, int paintings = 0,
                     Output output = Output::Own);
    ~TReportPdfWriter();
    TReportPdfWriter(const TReportPdfWriter &) = delete;
    TReportPdfWriter &operator=(const TReportPdfWriter &) = delete;

    // Why the document was not written. Unwritable: a page holds what the
    // own output cannot write exactly; the pages are then to be painted.
    enum class Failure { None, Page, Device, Unwritable };

    // False once a page could not be written.
    bool addPage(TReportPage &&page);
    bool addPage(const TReportPage &page) { return addPage(TReportPage(page)); }
    // Ends the document (an empty one has one blank A4 page) and writes it out.
    bool finish();
    Failure failure() const { return m_failure; }
    // What the writer has to say of the pages written so far: each page it
    // had painted with the platform's writer, as it could not write it.
    const QStringList &notes() const { return m_notes; }

private:
    bool addOwn(TReportPage &&page);
    bool finishOwn();
    bool addPainted(TReportPage &&page);
    bool finishPainted(QByteArray &pdf);

    QIODevice *m_device;
    const QString m_title;
    const QString m_author;
    const size_t m_paintingCount;
    const Output m_output;
    std::unique_ptr<TPdfFonts> m_fonts;              // Output::Own
    std::unique_ptr<TPdfDocument> m_document;
    std::unique_ptr<TPdfPagePainting> m_pagePainting;
    std::unique_ptr<TReportPdfPainting> m_painting;  // Output::Platform
    void take(TPdfPage &&page);

    QStringList m_notes;
    int m_pages = 0;                                 // taken into the document
    bool m_finished = false;
    Failure m_failure = Failure::None;
};

namespace ReportPdf {

// Writes one PDF document with the given title and author: addPages hands
// every page to the writer (false when one could not be written). The pages
// are written on as many threads as the machine offers; a page the own
// output cannot write is painted alone with the platform's writer (said in
// the notes); when the document cannot be finished so, addPages is called
// once more for a writer that paints.
// failure, when given, says why it was not written; notes, when given, take
// the writer's notes.
bool writeDocument(QIODevice *device, const QString &title, const QString &author,
                   const std::function<bool(TReportPdfWriter &)> &addPages,
                   TReportPdfWriter::Failure *failure = nullptr, QStringList *notes = nullptr);

// Writes the pages as one PDF document (page sizes as recorded, fonts
// embedded as subsets, text kept as text), as writeDocument does.
bool write(const std::vector<TReportPage> &pages, QIODevice *device, const QString &title,
           const QString &author, TReportPdfWriter::Failure *failure = nullptr, QStringList *notes = nullptr);

// Adds an /Author entry to the information dictionary of a PDF made by the
// platform's writer and corrects the cross-reference offsets; the bytes are
// left as they are when the layout is not the expected one.
QByteArray withAuthor(const QByteArray &pdf, const QString &author);

} // namespace ReportPdf
