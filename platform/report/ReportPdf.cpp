#include "platform/report/ReportPdf.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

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

namespace {

QPageLayout layoutFor(const QSizeF &paperMM)
{
    const bool landscape = paperMM.width() > paperMM.height();
    const QSizeF portrait = landscape ? paperMM.transposed() : paperMM;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QByteArray utf16Text(const QString &text)
{
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    hex += '>';
    return hex;
}

} // namespace

TReportPdfWriter::TReportPdfWriter(QIODevice *device, const QString &title, const QString &author)
    : m_device(device), m_title(title), m_author(author)
{
}

TReportPdfWriter::~TReportPdfWriter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool TReportPdfWriter::begin(const QSizeF &paperMM)
{
    m_buffer = std::make_unique<TReportPdfBytes>();
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setTitle(m_title);
    m_writer->setCreator(QStringLiteral("Vereins-Dorvo"));
    m_writer->setResolution(1200);
    m_writer->setPageLayout(layoutFor(paperMM));
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(m_writer.get());
}

bool TReportPdfWriter::addPage(const TReportPage &page)
{
    if (m_failed || !m_device)
        return false;
    if (m_pages == 0) {
        m_failed = !begin(page.paperSize());
    } else {
        m_writer->setPageLayout(layoutFor(page.paperSize()));
        m_failed = !m_writer->newPage();
    }
    if (m_failed)
        return false;
    const QRect paint = m_writer->pageLayout().paintRectPixels(m_writer->resolution());
    page.paint(*m_painter, QRectF(0, 0, paint.width(), paint.height()));
    ++m_pages;
    return true;
}

bool TReportPdfWriter::finish()
{
    if (m_failed || !m_device)
        return false;
    if (m_pages == 0 && !begin(QSizeF(210, 297)))
        return false;
    m_painter->end();
    m_writer.reset();
    const QByteArray &pdf = m_buffer->bytes();
    const QByteArray out = m_author.isEmpty() ? pdf : ReportPdf::withAuthor(pdf, m_author);
    return m_device->write(out) == out.size();
}

bool ReportPdf::write(const std::vector<TReportPage> &pages, QIODevice *device, const QString &title,
                      const QString &author)
{
    TReportPdfWriter writer(device, title, author);
    for (const TReportPage &page : pages)
        if (!writer.addPage(page))
            return false;
    return writer.finish();
}

QByteArray ReportPdf::withAuthor(const QByteArray &pdf, const QString &author)
{
    const qsizetype creator = pdf.indexOf("\n/Creator ");
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (creator < 0 || xref < creator || startxref < xref)
        return pdf;
    const QByteArray entry = "\n/Author " + utf16Text(author);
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
