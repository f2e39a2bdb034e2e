#include "platform/report/ReportPdf.h"

#include "platform/report/PdfDocument.h"
#include "platform/report/PdfPage.h"
#include "platform/system/Uhr.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// The document in memory while it is written: appends grow the block
// geometrically (a growing QBuffer copies it on nearly every write).
class TReportPdfBytes : public QIODevice
{
public:
    TReportPdfBytes() { open(QIODevice::WriteOnly); }
    const QByteArray &bytes() const { return m_bytes; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 at = pos();
        if (at == m_bytes.size())
            m_bytes.append(data, qsizetype(len));
        else
            m_bytes.replace(qsizetype(at), qsizetype(std::min<qint64>(len, m_bytes.size() - at)), data, qsizetype(len));
        return len;
    }

private:
    QByteArray m_bytes;
};

// A PDF device and its painter on a thread of their own. Pages wait in a
// short queue and are painted in order; the Qt objects live and die on that
// thread. A painted page goes back to the thread that adds pages and is freed
// there: memory freed on another thread than the one that took it makes both
// wait for the allocator's lock.
class TReportPdfPainting
{
public:
    explicit TReportPdfPainting(const QString &title)
        : m_title(title), m_thread([this] { run(); })
    {
    }
    ~TReportPdfPainting()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_failed = m_failed || !m_closing;     // abandoned: nothing more is painted
            m_closing = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    TReportPdfPainting(const TReportPdfPainting &) = delete;
    TReportPdfPainting &operator=(const TReportPdfPainting &) = delete;

    // Waits while the queue is full; false once a page failed. Frees the
    // pages painted since the last call.
    bool add(TReportPage &&page)
    {
        std::vector<TReportPage> painted;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kQueuedPages || m_failed; });
        painted.swap(m_painted);
        if (m_failed)
            return false;
        m_queue.push_back(std::move(page));
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

    // Pages queued and not yet being painted.
    size_t waiting()
    {
        const std::lock_guard lock(m_mutex);
        return m_queue.size();
    }

    // Paints what waits, ends the document and hands over its bytes.
    bool finish(QByteArray &pdf)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
        if (m_failed)
            return false;
        pdf = std::move(m_result);
        return true;
    }

private:
    static constexpr size_t kQueuedPages = 4;

    void run()
    {
        for (;;) {
            TReportPage page;
            bool skip = false;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
                if (m_queue.empty())
                    break;
                page = std::move(m_queue.front());
                m_queue.pop_front();
                skip = m_failed;
            }
            m_changed.notify_all();
            const bool failed = !skip && !paint(page);
            const std::lock_guard lock(m_mutex);
            m_painted.push_back(std::move(page));
            if (failed) {
                m_failed = true;
                m_changed.notify_all();
            }
        }
        bool failed = false;
        {
            const std::lock_guard lock(m_mutex);
            failed = m_failed;
        }
        if (!failed && (m_pages > 0 || begin(QSizeF(210, 297)))) {
            m_painter->end();
            m_writer.reset();
            m_result = m_buffer->bytes();
        } else {
            const std::lock_guard lock(m_mutex);
            m_failed = true;
        }
        if (m_painter && m_painter->isActive())
            m_painter->end();
        m_painter.reset();
        m_writer.reset();
        m_buffer.reset();
    }

    bool begin(const QSizeF &paperMM)
    {
        m_buffer = std::make_unique<TReportPdfBytes>();
        m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
        m_writer->setTitle(m_title);
        m_writer->setCreator(QStringLiteral("Vereins-Dorvo"));
        m_writer->setResolution(PdfPage::kResolution);
        m_writer->setPageLayout(PdfPage::layoutFor(paperMM));
        m_painter = std::make_unique<QPainter>();
        return m_painter->begin(m_writer.get());
    }

    bool paint(const TReportPage &page)
    {
        if (m_pages == 0) {
            if (!begin(page.paperSize()))
                return false;
        } else {
            m_writer->setPageLayout(PdfPage::layoutFor(page.paperSize()));
            if (!m_writer->newPage())
                return false;
        }
        const QRect rect = m_writer->pageLayout().paintRectPixels(m_writer->resolution());
        page.paint(*m_painter, QRectF(0, 0, rect.width(), rect.height()));
        ++m_pages;
        return true;
    }

    const QString m_title;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TReportPage> m_queue;        // guarded by m_mutex
    std::vector<TReportPage> m_painted;     // guarded by m_mutex; freed by the adding thread
    bool m_closing = false;                 // guarded by m_mutex
    bool m_failed = false;                  // guarded by m_mutex
    // the painting thread's own
    std::unique_ptr<TReportPdfBytes> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    QByteArray m_result;
    std::thread m_thread;                   // last: starts when the rest exists
};

// Pages turned into PDF page content on threads of their own, handed back
// in the order they came. A page goes back with its content to the thread
// that adds pages and is freed there.
class TPdfPagePainting
{
public:
    TPdfPagePainting(TPdfFonts &fonts, size_t threads, int level)
    {
        for (size_t i = 0; i < threads; ++i)
            m_threads.emplace_back([this, &fonts, level] { run(fonts, level); });
    }
    ~TPdfPagePainting()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
            m_queue.clear();
        }
        m_changed.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    TPdfPagePainting(const TPdfPagePainting &) = delete;
    TPdfPagePainting &operator=(const TPdfPagePainting &) = delete;

    // False once a page failed.
    bool add(TReportPage &&page)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_failed)
                return false;
            m_queue.emplace_back(m_added++, std::move(page));
        }
        m_changed.notify_all();
        return true;
    }

    // Pages added and not yet taken back; a few are enough to keep the
    // threads busy.
    bool full()
    {
        const std::lock_guard lock(m_mutex);
        return m_added - m_taken >= kUnfinished;
    }

    // The next page in order once written: at once or nothing, or (wait)
    // as soon as it is done; false also when none is left or one failed.
    bool next(TPdfPage &out, bool wait)
    {
        TDone done;
        {
            std::unique_lock lock(m_mutex);
            const auto ready = [this] { return m_failed || m_done.count(m_taken) > 0 || m_taken == m_added; };
            if (wait)
                m_changed.wait(lock, ready);
            const auto it = m_done.find(m_taken);
            if (m_failed || it == m_done.end())
                return false;
            done = std::move(it->second);
            m_done.erase(it);
            ++m_taken;
        }
        m_changed.notify_all();
        out = std::move(done.content);
        return true;
    }

    bool failed()
    {
        const std::lock_guard lock(m_mutex);
        return m_failed;
    }

private:
    static constexpr size_t kUnfinished = 12;
    struct TDone
    {
        TReportPage page;
        TPdfPage content;
    };

    void run(TPdfFonts &fonts, int level)
    {
        TPdfPageWriter writer(fonts, level);
        for (;;) {
            std::pair<size_t, TReportPage> work;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
                if (m_queue.empty())
                    return;
                work = std::move(m_queue.front());
                m_queue.pop_front();
                if (m_failed)
                    continue;
            }
            TDone done;
            // a page the writer cannot write is painted alone
            const bool ok = writer.write(work.second, done.content) || writer.paint(work.second, done.content);
            done.page = std::move(work.second);
            {
                const std::lock_guard lock(m_mutex);
                if (ok)
                    m_done.emplace(work.first, std::move(done));
                else
                    m_failed = true;
            }
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<size_t, TReportPage>> m_queue;     // guarded by m_mutex
    std::map<size_t, TDone> m_done;                         // guarded by m_mutex
    size_t m_added = 0;                                     // guarded by m_mutex
    size_t m_taken = 0;                                     // guarded by m_mutex
    bool m_closing = false;                                 // guarded by m_mutex
    bool m_failed = false;                                  // guarded by m_mutex
    std::vector<std::thread> m_threads;                     // last: start when the rest exists
};

namespace {

// zlib level of page content: level 1 packs these streams of repeated
// operators and glyph numbers nearly as tight as the default in a fraction
// of the time.
constexpr int kContentLevel = 1;

size_t paintingsFor(int asked)
{
    return size_t(asked > 0 ? asked : std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

} // namespace

TReportPdfWriter::TReportPdfWriter(QIODevice *device, const QString &title, const QString &author, int paintings,
                                   Output output)
    : m_device(device), m_title(title), m_author(author), m_paintingCount(paintingsFor(paintings)), m_output(output)
{
    if (!m_device)
        return;
    if (m_output == Output::Own) {
        m_fonts = std::make_unique<TPdfFonts>();
        m_document = std::make_unique<TPdfDocument>(*m_fonts, title, author, QStringLiteral("Vereins-Dorvo"));
        m_pagePainting = std::make_unique<TPdfPagePainting>(*m_fonts, m_paintingCount, kContentLevel);
    } else {
        m_painting = std::make_unique<TReportPdfPainting>(title);
    }
}

TReportPdfWriter::~TReportPdfWriter()
{
    m_pagePainting.reset();     // its threads use the fonts
}

bool TReportPdfWriter::addPage(TReportPage &&page)
{
    if (!m_device || m_finished) {
        m_failure = m_device ? Failure::Page : Failure::Device;
        return false;
    }
    return m_output == Output::Own ? addOwn(std::move(page)) : addPainted(std::move(page));
}

bool TReportPdfWriter::addOwn(TReportPage &&page)
{
    TPdfPage done;
    while (m_pagePainting->full() && m_pagePainting->next(done, true))
        take(std::move(done));
    const bool ok = m_pagePainting->add(std::move(page));
    while (ok && m_pagePainting->next(done, false))
        take(std::move(done));
    if (!ok || m_pagePainting->failed()) {
        m_failure = Failure::Unwritable;
        return false;
    }
    return true;
}

void TReportPdfWriter::take(TPdfPage &&page)
{
    ++m_pages;
    if (page.painted)
        m_notes << QStringLiteral("PDF \"%1\": Seite %2 enthält, was das Programm nicht selbst schreiben kann, "
                                  "und wurde mit dem Schreiber von Qt gemalt.")
                       .arg(m_title)
                       .arg(m_pages);
    m_document->addPage(std::move(page));
}

bool TReportPdfWriter::finishOwn()
{
    TPdfPage done;
    while (m_pagePainting->next(done, true))
        take(std::move(done));
    const bool failed = m_pagePainting->failed();
    m_pagePainting.reset();
    if (failed) {
        m_failure = Failure::Unwritable;
        return false;
    }
    const TPdfDocument::Finish finished = m_document->finish(Uhr::jetzt(), *m_device);
    m_document.reset();
    if (finished != TPdfDocument::Finish::Written) {
        // fonts that could not be written have the pages painted
        m_failure = finished == TPdfDocument::Finish::Font ? Failure::Unwritable : Failure::Device;
        return false;
    }
    return true;
}

bool TReportPdfWriter::addPainted(TReportPage &&page)
{
    if (!m_painting->add(std::move(page))) {
        m_failure = Failure::Page;
        return false;
    }
    return true;
}

bool TReportPdfWriter::finish()
{
    if (!m_device || m_finished) {
        m_failure = m_device ? Failure::Page : Failure::Device;
        return false;
    }
    m_finished = true;
    if (m_output == Output::Own)
        return finishOwn();
    QByteArray pdf;
    if (!finishPainted(pdf))
        return false;
    if (m_device->write(pdf) != pdf.size()) {
        m_failure = Failure::Device;
        return false;
    }
    return true;
}

bool TReportPdfWriter::finishPainted(QByteArray &pdf)
{
    const bool ok = m_painting->finish(pdf);
    m_painting.reset();
    if (!ok || pdf.isEmpty()) {
        m_failure = Failure::Page;
        return false;
    }
    if (!m_author.isEmpty())
        pdf = ReportPdf::withAuthor(pdf, m_author);
    return true;
}

bool ReportPdf::writeDocument(QIODevice *device, const QString &title, const QString &author,
                              const std::function<bool(TReportPdfWriter &)> &addPages,
                              TReportPdfWriter::Failure *failure, QStringList *notes)
{
    // written by the program, painted when it cannot write a page
    using Output = TReportPdfWriter::Output;
    using Failure = TReportPdfWriter::Failure;
    bool ok = false;
    Failure why = Failure::None;
    for (const Output output : {Output::Own, Output::Platform}) {
        TReportPdfWriter writer(device, title, author, 0, output);
        ok = addPages(writer) && writer.finish();
        why = ok ? Failure::None : writer.failure();
        if (notes)
            *notes = writer.notes();
        if (ok || why != Failure::Unwritable)
            break;
    }
    if (failure)
        *failure = why;
    return ok;
}

bool ReportPdf::write(const std::vector<TReportPage> &pages, QIODevice *device, const QString &title,
                      const QString &author, TReportPdfWriter::Failure *failure, QStringList *notes)
{
    return writeDocument(
        device, title, author,
        [&pages](TReportPdfWriter &writer) {
            for (const TReportPage &page : pages)
                if (!writer.addPage(page))
                    return false;
            return true;
        },
        failure, notes);
}

QByteArray ReportPdf::withAuthor(const QByteArray &pdf, const QString &author)
{
    const qsizetype creator = pdf.indexOf("\n/Creator ");
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (creator < 0 || xref < creator || startxref < xref)
        return pdf;
    const QByteArray entry = "\n/Author " + PdfPage::utf16Text(author);
    const qsizetype shift = entry.size();

    QByteArray out = pdf.left(creator) + entry + pdf.mid(creator, xref + 1 - creator);
    // cross-reference table: "xref\n0 N\n" then N entries "oooooooooo ggggg n \n"
    qsizetype pos = xref + 1;
    const qsizetype tableEnd = pdf.indexOf("trailer", pos);
    if (tableEnd < 0)
        return pdf;
    const QList<QByteArray> lines = pdf.mid(pos, tableEnd - pos).split('\n');
    QByteArray table;
    for (const QByteArray &line : lines) {
        if (line.size() >= 18 && line.at(10) == ' ' && line.at(16) == ' ') {
            bool ok = false;
            const qint64 offset = line.left(10).toLongLong(&ok);
            if (ok && line.at(17) == 'n' && offset > creator)
                table += QByteArray::number(offset + shift).rightJustified(10, '0') + line.mid(10);
            else
                table += line;
        } else {
            table += line;
        }
        table += '\n';
    }
    table.chop(1);
    out += table;
    const qsizetype numberStart = startxref + qsizetype(sizeof("\nstartxref\n") - 1);
    const qsizetype numberEnd = pdf.indexOf('\n', numberStart);
    if (numberEnd < 0)
        return pdf;
    out += pdf.mid(tableEnd, numberStart - tableEnd);
    out += QByteArray::number(pdf.mid(numberStart, numberEnd - numberStart).trimmed().toLongLong() + shift);
    out += pdf.mid(numberEnd);
    return out;
}
