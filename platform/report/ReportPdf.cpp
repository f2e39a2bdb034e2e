#include "platform/report/ReportPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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

bool ReportPdf::write(const std::vector<TReportPage> &pages, QIODevice *device, const QString &title,
                      const QString &author)
{
    if (!device)
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vereins-Dorvo"));
        writer.setResolution(1200);
        const QSizeF firstSize = pages.empty() ? QSizeF(210, 297) : pages.front().paperSize();
        writer.setPageLayout(layoutFor(firstSize));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(pages[i].paperSize()));
                if (!writer.newPage())
                    return false;
            }
            const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
            pages[i].paint(painter, QRectF(0, 0, paint.width(), paint.height()));
        }
        painter.end();
    }
    const QByteArray pdf = author.isEmpty() ? buffer.data() : withAuthor(buffer.data(), author);
    return device->write(pdf) == pdf.size();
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
