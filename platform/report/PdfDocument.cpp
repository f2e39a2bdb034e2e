/*
 * Builds a PDF in memory and writes it to a device in one go at the end. Objects get their numbers
 * from reserve(), and m_offsets records where each one begins, so they can be written in another
 * order than they are numbered. addPage() writes pages and images at once but only notes which
 * glyphs the fonts need; finish() then adds font subsets, page tree, catalog and information, and
 * last the cross-reference table made from m_offsets. finish() ends the document, since writing
 * releases the collected bytes.
 */
#include "platform/report/PdfDocument.h"

#include "platform/report/PdfFontSubset.h"
#include "platform/system/FileVersion.h"

#include <QCryptographicHash>
#include <QIODevice>

namespace {

// These numbers also stand as plain text in "/Parent 2 0 R", "/Pages 2 0 R" and the trailer, so a
// change here must be made there too. The constructor keeps slots 0 to 3 for them, and the first
// reserve() returns 4.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kInfo = 3;
// zlib level of images, written once each
constexpr int kImageLevel = 6;

// What is left after the cut is a plain zlib stream, the form /FlateDecode expects.
QByteArray compressed(const QByteArray &data, int level)
{
    QByteArray packed = qCompress(data, level);
    packed.remove(0, 4);      // the length qCompress puts in front
    return packed;
}

// Up to ten significant digits, with a point whatever the locale: 595.27559055118 becomes
// 595.2755906.
QByteArray number(double v)
{
    return QByteArray::number(v, 'g', 10);
}

} // namespace

namespace {
// Pieces smaller than this are copied together.
constexpr qsizetype kLargePiece = 4096;
} // namespace

TPdfBytes &TPdfBytes::operator+=(const QByteArray &bytes)
{
    m_tail += bytes;
    m_size += bytes.size();
    return *this;
}

TPdfBytes &TPdfBytes::operator+=(const char *text)
{
    const qsizetype length = qsizetype(qstrlen(text));
    m_tail.append(text, length);
    m_size += length;
    return *this;
}

// m_size counts the tail and the pieces together, so it is always the file position of the next
// byte. The tail has to become a piece before a large one is added, or the order would break: with
// 120 bytes in the tail and 5000 coming, the pieces are 120 and 5000, and m_size grows by 5000
// only.
void TPdfBytes::take(QByteArray &&bytes)
{
    if (bytes.size() < kLargePiece) {
        *this += bytes;
        return;
    }
    if (!m_tail.isEmpty())
        m_pieces.push_back(std::exchange(m_tail, QByteArray()));
    m_size += bytes.size();
    m_pieces.push_back(std::move(bytes));
}

// Each piece is freed once written, so memory shrinks on the way and a second call could not
// repeat the output. A short write counts as failure and leaves what was already written on the
// device.
bool TPdfBytes::writeTo(QIODevice &device)
{
    if (!m_tail.isEmpty())
        m_pieces.push_back(std::exchange(m_tail, QByteArray()));
    for (QByteArray &piece : m_pieces) {
        if (device.write(piece) != piece.size())
            return false;
        piece = QByteArray();
    }
    return true;
}

TPdfDocument::TPdfDocument(TPdfFonts &fonts, const QString &title, const QString &author, const QString &creator)
    : m_fonts(fonts), m_title(title), m_author(author), m_creator(creator), m_offsets(kInfo + 1, 0)
{
    // The header passes through m_bytes like everything else, so offsets count from the first byte
    // of the file.
    m_bytes += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

// Gives out consecutive numbers and returns the first. Offset 0 means "reserved, not written yet";
// no object can really lie there, as the header comes first.
int TPdfDocument::reserve(int count)
{
    const int first = int(m_offsets.size());
    m_offsets.resize(m_offsets.size() + size_t(count), 0);
    return first;
}

// Must come directly before the object's text, as it records the current position. The caller
// writes the closing "endobj".
void TPdfDocument::beginObject(int number)
{
    m_offsets[size_t(number)] = m_bytes.size();
    m_bytes += QByteArray::number(number);
    m_bytes += " 0 obj\n";
}

// Copies of one QImage that share their data have the same cache key and become one object; equal
// pictures loaded separately are stored twice.
int TPdfDocument::imageObject(const QImage &source)
{
    const qint64 key = source.cacheKey();
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    // ARGB32 holds colours not multiplied by alpha, as needed when the alpha goes into a mask of
    // its own.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    QByteArray rgb;
    QByteArray alpha;
    rgb.reserve(qsizetype(w) * h * 3);
    alpha.reserve(qsizetype(w) * h);
    bool seeThrough = false;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            rgb += char(qRed(line[x]));
            rgb += char(qGreen(line[x]));
            rgb += char(qBlue(line[x]));
            alpha += char(qAlpha(line[x]));
            seeThrough = seeThrough || qAlpha(line[x]) != 255;
        }
    }
    // The mask takes the number right after its image, so the image can name it as object + 1
    // before it is written.
    const int object = reserve(seeThrough ? 2 : 1);
    const QByteArray size = "/Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h)
                            + " /BitsPerComponent 8 /Filter /FlateDecode";
    const auto stream = [this, &size](int number, const QByteArray &colourSpace, const QByteArray &extra,
                                      const QByteArray &data) {
        const QByteArray packed = compressed(data, kImageLevel);
        beginObject(number);
        m_bytes += "<< /Type /XObject /Subtype /Image /ColorSpace " + colourSpace + ' ' + size + extra + " /Length "
                   + QByteArray::number(packed.size()) + " >>\nstream\n";
        m_bytes.take(QByteArray(packed));
        m_bytes += "\nendstream\nendobj\n";
    };
    stream(object, "/DeviceRGB", seeThrough ? " /SMask " + QByteArray::number(object + 1) + " 0 R" : QByteArray(), rgb);
    if (seeThrough)
        stream(object + 1, "/DeviceGray", QByteArray(), alpha);
    m_images.insert(key, object);
    return object;
}

void TPdfDocument::addPage(TPdfPage &&page)
{
    // A painted page brings finished objects, which are only renumbered from first on. The first
    // of them must be the page itself, because its number goes into /Kids.
    if (page.painted) {
        const int first = reserve(page.painted->objectCount());
        m_pages.push_back(first);
        for (int i = 0; i < page.painted->objectCount(); ++i) {
            beginObject(first + i);
            m_bytes += page.painted->object(i, first, 2);
            m_bytes += "endobj\n";
        }
        return;
    }
    // Only noted here: later pages may use more glyphs of the same face, so the subsets are made
    // in finish().
    for (const TPdfGlyphUse &use : page.glyphs)
        m_fonts.subset(use.face).use(use.glyph, use.text);
    QByteArray resources = "/Resources <<";
    if (!page.faces.empty()) {
        resources += " /Font <<";
        for (const int face : page.faces) {
            if (m_faceObjects.size() <= size_t(face))
                m_faceObjects.resize(size_t(face) + 1, 0);
            // 0 means the face has had no page yet. Its numbers are reserved now so that pages can
            // refer to a font that is written later.
            if (m_faceObjects[size_t(face)] == 0)
                m_faceObjects[size_t(face)] = reserve(TPdfFontSubset::kObjects);
            resources += " /F" + QByteArray::number(face) + ' ' + QByteArray::number(m_faceObjects[size_t(face)])
                         + " 0 R";
        }
        resources += " >>";
    }
    // /Im numbers count within the page, while the object behind them may be shared between pages.
    // imageObject() may write whole objects, so this must be done before the page's own object is
    // begun.
    if (!page.images.empty()) {
        resources += " /XObject <<";
        for (size_t i = 0; i < page.images.size(); ++i)
            resources += " /Im" + QByteArray::number(qsizetype(i)) + ' '
                         + QByteArray::number(imageObject(*page.images[i])) + " 0 R";
        resources += " >>";
    }
    resources += " >>";
    const int object = reserve(2);
    m_pages.push_back(object);
    beginObject(object);
    m_bytes += "<< /Type /Page /Parent 2 0 R /MediaBox [" + number(page.mediaBox.left()) + ' '
               + number(page.mediaBox.top()) + ' ' + number(page.mediaBox.right()) + ' '
               + number(page.mediaBox.bottom()) + "] " + resources + " /Contents " + QByteArray::number(object + 1)
               + " 0 R >>\nendobj\n";
    // The content is written as it comes and declared as /FlateDecode, so it must arrive
    // compressed. Its length is written before take() moves the bytes away.
    beginObject(object + 1);
    // an empty page has no stream to unpack
    m_bytes += "<< /Length " + QByteArray::number(page.content.size())
               + (page.content.isEmpty() ? " >>\nstream\n" : " /Filter /FlateDecode >>\nstream\n");
    m_bytes.take(std::move(page.content));
    m_bytes += "\nendstream\nendobj\n";
}

QByteArray TPdfDocument::info(const QDateTime &created) const
{
    QByteArray out = "<< /Title " + PdfPage::utf16Text(m_title);
    if (!m_author.isEmpty())
        out += " /Author " + PdfPage::utf16Text(m_author);
    out += " /Creator " + PdfPage::utf16Text(m_creator);
    out += " /Producer " + PdfPage::utf16Text(QVRSystem::programName() + QLatin1Char(' ') + QVRSystem::programFileVersion());
    QByteArray date = created.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const int offset = created.offsetFromUtc();
    if (offset == 0) {
        date += 'Z';
    } else {
        // The sign is written separately, so the division works on the absolute value: -12600
        // seconds are 210 minutes and give -03'30'.
        const int minutes = std::abs(offset) / 60;
        date += offset < 0 ? '-' : '+';
        date += QByteArray::number(minutes / 60).rightJustified(2, '0') + '\''
                + QByteArray::number(minutes % 60).rightJustified(2, '0') + '\'';
    }
    out += " /CreationDate (D:" + date + ") >>";
    return out;
}

TPdfDocument::Finish TPdfDocument::finish(const QDateTime &created, QIODevice &device)
{
    // Without pages the document gets one blank page, so /Kids is never empty.
    if (m_pages.empty()) {
        TPdfPage blank;
        const QRectF full = PdfPage::layoutFor(QSizeF(210, 297)).fullRectPoints();
        blank.mediaBox = QRectF(0, 0, full.width(), full.height());
        addPage(std::move(blank));
    }
    for (size_t face = 0; face < m_faceObjects.size(); ++face) {
        const int first = m_faceObjects[face];
        if (first == 0)
            continue;
        TPdfFontSubset::TObjects objects = m_fonts.subset(int(face)).objects(first);
        // Nothing has reached the device at this point, so a font failure leaves it untouched.
        if (objects.bytes.isEmpty())
            return Finish::Font;
        // The subset's offsets count from the start of its own bytes. They must be shifted before
        // take() raises the size: with 20000 bytes so far, an object at 350 lies at 20350.
        for (int k = 0; k < TPdfFontSubset::kObjects; ++k)
            m_offsets[size_t(first + k)] = m_bytes.size() + objects.offsets[size_t(k)];
        m_bytes.take(std::move(objects.bytes));
    }
    // Written after all pages, since it lists the number of each one.
    beginObject(kPageTree);
    m_bytes += "<< /Type /Pages /Count " + QByteArray::number(qsizetype(m_pages.size())) + " /Kids [";
    for (const int page : m_pages)
        m_bytes += QByteArray::number(page) + " 0 R ";
    m_bytes += "] >>\nendobj\n";
    beginObject(kCatalog);
    m_bytes += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const QByteArray information = info(created);
    beginObject(kInfo);
    m_bytes += information + "\nendobj\n";
    // Taken before the table is appended, because startxref must point at the word "xref".
    const qsizetype xref = m_bytes.size();
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + "\n0000000000 65535 f \n";
    // Entries have a fixed length of 20 bytes, hence the padding and the space before the line
    // end: offset 1234 becomes 0000001234. Numbers reserved but never written are listed as free.
    for (size_t i = 1; i < m_offsets.size(); ++i)
        table += m_offsets[i] > 0 ? QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n"
                                  : QByteArray("0000000000 65535 f \n");
    // the file's identifier: a hash of its information (title, author,
    // creation time) and of where each of its objects lies
    QCryptographicHash id(QCryptographicHash::Md5);
    id.addData(information);
    id.addData(table);
    const QByteArray hex = id.result().toHex().toUpper();
    m_bytes += table;
    // /Size counts slot 0 as well, so it is one more than the highest object number.
    m_bytes += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size())) + " /Root 1 0 R /Info 3 0 R /ID [<"
               + hex + "> <" + hex + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return m_bytes.writeTo(device) ? Finish::Written : Finish::Device;
}
