#pragma once

#include "platform/report/ReportPage.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class QGlyphRun;
class QPdfWriter;
class TPdfDeflate;
class TPdfFontSubset;
class TGlyphTexts;
class TShapedTexts;

namespace PdfPage {
// The page layout a recorded paper size is written in (no margins; wider
// than high is landscape).
QPageLayout layoutFor(const QSizeF &paperMM);
// Device pixels per inch the pages are shaped and placed at.
constexpr int kResolution = 1200;
// A text string of the document: UTF-16 in hexadecimal.
QByteArray utf16Text(const QString &text);
} // namespace PdfPage

// The font faces a document shows, each with the subset that embeds it.
// Faces are found from the painting threads; their numbers stay as given.
class TPdfFonts
{
public:
    TPdfFonts();
    ~TPdfFonts();
    TPdfFonts(const TPdfFonts &) = delete;
    TPdfFonts &operator=(const TPdfFonts &) = delete;

    // The number of the face of font, -1 when it cannot be embedded.
    int faceOf(const QRawFont &font);
    // Valid for every number faceOf gave.
    TPdfFontSubset &subset(int face);
    int count();

private:
    std::mutex m_mutex;
    std::vector<QString> m_keys;                             // guarded by m_mutex
    std::deque<std::unique_ptr<TPdfFontSubset>> m_subsets;   // guarded by m_mutex; never moved
};

// A glyph shown for the first time on a painting thread, and the characters
// it stands for (empty when not known).
struct TPdfGlyphUse
{
    int face = 0;
    quint32 glyph = 0;
    QString text;
};

// The page of a one-page document the platform's writer painted, as objects
// to be taken into another document: the page object first, then all it
// refers to, each renumbered to its place from a first number on.
class TPdfPaintedPage
{
public:
    // pdf: the document; not usable when it is not laid out as that writer
    // lays out its files.
    explicit TPdfPaintedPage(const QByteArray &pdf);

    bool usable() const { return !m_objects.empty(); }
    int objectCount() const { return int(m_objects.size()); }
    // Object i between "n 0 obj" and "endobj", the objects numbered from
    // first on; the page's parent is the pages object given.
    QByteArray object(int i, int first, int pages) const;

private:
    struct TObject
    {
        QByteArray head;        // the dictionary or value, references to renumber
        QByteArray stream;      // "stream" up to "endstream", as it is
        QByteArray tail;        // after the stream
    };
    QByteArray renumbered(const QByteArray &text, int first, int pages) const;

    std::vector<TObject> m_objects;
    QHash<int, int> m_place;        // object number in the painted file -> place
    int m_parent = -1;              // the painted file's pages object
};

// One page as the document takes it: paper, compressed content and what the
// content names (fonts /F<face>, images /Im<place in images>); or a page
// painted by the platform's writer, which brings its objects along.
struct TPdfPage
{
    QRectF mediaBox;                                    // points
    QByteArray content;                                 // zlib stream
    std::vector<int> faces;                             // shown on the page
    std::vector<std::shared_ptr<const QImage>> images;
    std::vector<TPdfGlyphUse> glyphs;
    std::shared_ptr<const TPdfPaintedPage> painted;     // set: all the rest is empty
};

// Turns recorded pages into PDF page content on one thread: texts shaped as
// painting shapes them, each glyph where painting puts it. Fonts, shaping
// and the glyphs already reported stay with the writer from page to page.
class TPdfPageWriter
{
public:
    // level: zlib's compression level for the content
    TPdfPageWriter(TPdfFonts &fonts, int level);
    ~TPdfPageWriter();
    TPdfPageWriter(const TPdfPageWriter &) = delete;
    TPdfPageWriter &operator=(const TPdfPageWriter &) = delete;

    // False when the page holds what this writer cannot write exactly (a
    // face that cannot be embedded, a text it cannot turn into glyphs,
    // right-to-left or see-through texts, lines of a style of their own).
    bool write(const TReportPage &page, TPdfPage &out);
    // The page painted with the platform's writer, for a page write() cannot
    // write; false when that failed too.
    bool paint(const TReportPage &page, TPdfPage &out);

private:
    struct TFace
    {
        QRawFont font;
        int face = -1;
    };
    struct TReported
    {
        std::vector<bool> glyphs;
        std::vector<double> widths;      // in the text size, -1 while not asked
    };
    // A text font as painting sets it, and its place among the shaped fonts.
    struct TItemFont
    {
        std::shared_ptr<const QFont> font;
        QFont paintFont;
        int shaped = -1;
    };
    class TContent;

    int faceOf(const QRawFont &font);
    const TItemFont &itemFont(const TReportPageItem &item);
    double width(int face, quint32 glyph);
    // The steps of a page: the paper and the painter's coordinates, then
    // item by item.
    void beginPage(const TReportPage &page, TContent &content, TPdfPage &out);
    bool writeItem(const TReportPageItem &item, TContent &content, TPdfPage &out);
    bool writeText(const TReportPageItem &item, TContent &content, TPdfPage &out);
    bool writeLine(const TReportPageItem &item, TContent &content);
    bool writeShape(const TReportPageItem &item, TContent &content);
    void writeImage(const TReportPageItem &item, TContent &content, TPdfPage &out);
    void writeDecorations(const QGlyphRun &run, const QPointF &origin, const QColor &color, TContent &content);
    bool writeGlyphs(const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                     const QPointF &origin, TGlyphTexts &texts, TContent &content, TPdfPage &out);
    void report(int face, const QRawFont &font, const QList<quint32> &glyphs, TGlyphTexts &texts, TPdfPage &out);

    TPdfFonts &m_fonts;
    std::unique_ptr<TPdfDeflate> m_deflate;
    std::string m_content;                     // of the page being written
    std::unique_ptr<QPdfWriter> m_device;      // what texts are shaped for
    std::unique_ptr<TShapedTexts> m_shaped;
    std::vector<TFace> m_faces;                // fonts met, with their face
    std::vector<TReported> m_reported;         // by face
    std::unordered_map<const QFont *, TItemFont> m_itemFonts;     // of the texts met lately
};
