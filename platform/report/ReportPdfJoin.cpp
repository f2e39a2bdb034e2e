/*
 * Joins finished PDF documents into one by copying their bytes; pages are not painted again and
 * streams are not unpacked. parsed() first splits each input into object ranges. joined() then
 * gives the objects numbers that do not collide, copies them while noting their offsets, and
 * writes a new page tree, cross-reference table and trailer. The first document supplies the
 * header, information dictionary, catalogue and trailer; the others add what their pages need.
 * Only a narrow layout is accepted, with a plain table starting at object 0 and objects lying back
 * to back, and a failed check makes the result an empty array.
 */
#include "platform/report/ReportPdfJoin.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

// One object of a document: its number and where its bytes lie.
struct TObject
{
    int number = 0;
    qsizetype start = 0;
    qsizetype end = 0;      // one past "endobj\n"
};

// What the join needs of one document: the header, its objects in file
// order and the numbers of its information dictionary, catalogue and page tree.
struct TDocument
{
    // Not owned: points at the caller's array, which must stay unchanged while this struct is in
    // use.
    const QByteArray *bytes = nullptr;
    qsizetype headerEnd = 0;
    int size = 0;                       // object numbers run below it
    std::vector<TObject> objects;
    std::vector<int> placeOf;           // object number -> place in objects, -1 when free
    int info = 0;
    int root = 0;
    int pages = 0;
    QList<int> kids;                    // page objects in page order
    qsizetype kidsOpen = 0;             // the "[" and "]" of the page tree's kids
    qsizetype kidsClose = 0;
    QByteArray trailer;                 // "trailer" up to "startxref"
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the bytes at pos begin with what.
bool hasAt(const QByteArray &bytes, qsizetype pos, const char *what)
{
    const qsizetype length = qsizetype(qstrlen(what));
    return pos >= 0 && pos + length <= bytes.size() && qstrncmp(bytes.constData() + pos, what, size_t(length)) == 0;
}

// The number written at pos (digits only), nullopt when there is none.
std::optional<long long> numberAt(const QByteArray &bytes, qsizetype pos, qsizetype *end = nullptr)
{
    qsizetype at = pos;
    long long value = 0;
    // Stopping after 18 digits keeps the value within 64 bits. A longer run leaves end in the
    // middle of the digits, so a caller's check for what follows the number fails.
    while (at < bytes.size() && isDigit(bytes.at(at)) && at - pos < 18)
        value = value * 10 + (bytes.at(at++) - '0');
    if (at == pos)
        return std::nullopt;
    if (end)
        *end = at;
    return value;
}

// The object number of "key N 0 R" within [from, to), 0 when missing.
int referenceAfter(const QByteArray &bytes, const QByteArray &key, qsizetype from, qsizetype to)
{
    const qsizetype at = bytes.indexOf(key, from);
    if (at < 0 || at >= to)
        return 0;
    qsizetype end = 0;
    const auto number = numberAt(bytes, at + key.size(), &end);
    if (!number || !hasAt(bytes, end, " 0 R"))
        return 0;
    return int(*number);
}

// Gives nullptr for a free number, one beyond the table and 0, so a reference that
// referenceAfter() did not find is caught here too. The pointer goes into doc.objects and holds
// only while that vector is not changed.
const TObject *objectOf(const TDocument &doc, int number)
{
    if (number <= 0 || size_t(number) >= doc.placeOf.size() || doc.placeOf[size_t(number)] < 0)
        return nullptr;
    return &doc.objects[size_t(doc.placeOf[size_t(number)])];
}

// Works backwards from the end of the file: startxref leads to the table, the table to the
// objects, the trailer to the catalogue, and the catalogue to the page tree. The first thing that
// does not fit gives nullopt, so a returned document has its catalogue, information dictionary and
// page tree present.
std::optional<TDocument> parsed(const QByteArray &bytes)
{
    TDocument doc;
    doc.bytes = &bytes;
    const qsizetype startxref = bytes.lastIndexOf("\nstartxref\n");
    if (startxref < 0)
        return std::nullopt;
    const auto xref = numberAt(bytes, startxref + 11);
    if (!xref || *xref <= 0 || *xref >= startxref || !hasAt(bytes, *xref, "xref\n0 "))
        return std::nullopt;
    qsizetype at = 0;
    const auto count = numberAt(bytes, *xref + 7, &at);
    if (!count || *count < 2 || bytes.at(at) != '\n')
        return std::nullopt;
    doc.size = int(*count);
    const qsizetype table = at + 1;
    if (table + 20 * doc.size > startxref)
        return std::nullopt;
    // Entry 0 heads the free list and is no object. Entries are 20 bytes long, so that of object 3
    // starts 60 bytes into the table, with the offset in its first ten bytes and n or f at byte
    // 17.
    for (int i = 1; i < doc.size; ++i) {
        const qsizetype entry = table + 20 * qsizetype(i);
        if (bytes.at(entry + 17) != 'n')
            continue;
        const auto offset = numberAt(bytes, entry);
        if (!offset || *offset <= 0 || *offset >= *xref)
            return std::nullopt;
        doc.objects.push_back({i, qsizetype(*offset), 0});
    }
    // The table is in number order, but an object's end is found from the start of its neighbour
    // in the file, so the order of offsets is needed.
    std::sort(doc.objects.begin(), doc.objects.end(),
              [](const TObject &a, const TObject &b) { return a.start < b.start; });
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        TObject &object = doc.objects[i];
        object.end = i + 1 < doc.objects.size() ? doc.objects[i + 1].start : qsizetype(*xref);
        // Checking both ends proves the offset right and leaves no gap: each range must close with
        // endobj directly before the next object or the table. Copying the ranges therefore loses
        // nothing in between.
        const QByteArray head = QByteArray::number(object.number) + " 0 obj\n";
        if (bytes.mid(object.start, head.size()) != head
            || !hasAt(bytes, object.end - 7, "endobj\n"))
            return std::nullopt;
    }
    if (doc.objects.empty())
        return std::nullopt;
    // Filled only after sorting, as the places would otherwise no longer match.
    doc.placeOf.assign(size_t(doc.size), -1);
    for (size_t i = 0; i < doc.objects.size(); ++i)
        doc.placeOf[size_t(doc.objects[i].number)] = int(i);
    doc.headerEnd = doc.objects.front().start;

    const qsizetype trailer = bytes.indexOf("trailer\n", table + 20 * qsizetype(doc.size));
    if (trailer < 0 || trailer > startxref)
        return std::nullopt;
    // Includes the newline before startxref, so joined() can append that keyword directly.
    doc.trailer = bytes.mid(trailer, startxref + 1 - trailer);
    doc.info = referenceAfter(bytes, "/Info ", trailer, startxref);
    doc.root = referenceAfter(bytes, "/Root ", trailer, startxref);
    const TObject *root = objectOf(doc, doc.root);
    if (!root || !objectOf(doc, doc.info))
        return std::nullopt;
    doc.pages = referenceAfter(bytes, "/Pages ", root->start, root->end);
    const TObject *pages = objectOf(doc, doc.pages);
    if (!pages)
        return std::nullopt;
    // These searches may run on past the page tree object; the comparison of close with its end
    // rejects a match found in a later one.
    const qsizetype kids = bytes.indexOf("/Kids", pages->start);
    const qsizetype open = bytes.indexOf('[', kids);
    const qsizetype close = bytes.indexOf(']', open);
    if (kids < 0 || open < 0 || close < 0 || close > pages->end)
        return std::nullopt;
    doc.kidsOpen = open;
    doc.kidsClose = close;
    // Each kid counts as one page, in array order. In "[4 0 R 9 0 R]" the scan reads 4, skips the
    // four bytes of " 0 R" and goes on to 9, giving the kids 4 and 9.
    for (qsizetype pos = open + 1; pos < close;) {
        if (!isDigit(bytes.at(pos))) {
            ++pos;
            continue;
        }
        qsizetype end = 0;
        const auto kid = numberAt(bytes, pos, &end);
        if (!kid || !hasAt(bytes, end, " 0 R") || !objectOf(doc, int(*kid)))
            return std::nullopt;
        doc.kids << int(*kid);
        pos = end + 4;
    }
    return doc;
}

void appendRange(QByteArray &out, const QByteArray &bytes, qsizetype from, qsizetype to)
{
    out.append(bytes.constData() + from, to - from);
}

// Appends an object with its number and every reference of its dictionary
// renumbered; a stream's data stays as it is.
void appendRenumbered(QByteArray &out, const QByteArray &bytes, const TObject &object,
                      const std::vector<int> &numberOf)
{
    // Stream data is binary and could hold bytes that look like a reference, so the scan stops
    // before it. A match beyond the object's end belongs to a later object, and this one is then
    // scanned whole.
    qsizetype dictionaryEnd = bytes.indexOf("\nstream\n", object.start);
    if (dictionaryEnd < 0 || dictionaryEnd > object.end)
        dictionaryEnd = object.end;
    out += QByteArray::number(numberOf[size_t(object.number)]);
    qsizetype pos = bytes.indexOf(' ', object.start);      // after the object's own number
    qsizetype copied = pos;
    // Bytes from copied up to pos are still to be written; they go out in one piece when a
    // reference is met. With 4 becoming 10, "/Contents 4 0 R" has only its 4 replaced, and the " 0
    // R" follows with the next piece.
    while (pos < dictionaryEnd) {
        const char before = bytes.at(pos - 1);
        qsizetype end = 0;
        // A number counts only from its first digit, so the tail of 0.5 or -5 is not taken for an
        // object number. The 12 in "/F12 12 0 R" is read too, but no " 0 R" follows it, and only
        // the second 12 is replaced.
        if (isDigit(bytes.at(pos)) && !isDigit(before) && before != '.' && before != '-') {
            const auto number = numberAt(bytes, pos, &end);
            if (number && hasAt(bytes, end, " 0 R") && *number < qsizetype(numberOf.size())
                && (end + 4 >= bytes.size() || !isDigit(bytes.at(end + 4)))) {
                appendRange(out, bytes, copied, pos);
                out += QByteArray::number(numberOf[size_t(*number)]);
                pos = end;
                copied = pos;
                continue;
            }
            pos = end;
            continue;
        }
        ++pos;
    }
    appendRange(out, bytes, copied, object.end);
}

// To be called directly before the object's bytes are appended, as the current length of out is
// recorded as its offset.
void startObject(const QByteArray &out, std::vector<qsizetype> &offsets, int number)
{
    if (size_t(number) >= offsets.size())
        offsets.resize(size_t(number) + 1, -1);
    offsets[size_t(number)] = out.size();
}

} // namespace

// Pages appear in the sequence given by order, whichever document they come from. The result is
// empty when there are no documents, one cannot be parsed, a place names no existing page, or
// /Count or /Size has no number.
QByteArray ReportPdf::joined(const std::vector<QByteArray> &documents, const std::vector<TPagePlace> &order)
{
    std::vector<TDocument> docs;
    for (const QByteArray &bytes : documents) {
        std::optional<TDocument> doc = parsed(bytes);
        if (!doc)
            return QByteArray();
        docs.push_back(std::move(*doc));
    }
    if (docs.empty())
        return QByteArray();
    const TDocument &first = docs.front();

    // New numbers: the first document keeps its own, the others follow
    // without their information dictionary, catalogue and page tree.
    std::vector<std::vector<int>> numberOf(docs.size());
    // The table size is one above the highest number it covers, so it is the first number free for
    // the others. With a size of 10, the first object kept from the second document becomes 10,
    // the next 11, in file order.
    int next = first.size;
    for (size_t d = 0; d < docs.size(); ++d) {
        const TDocument &doc = docs[d];
        std::vector<int> &numbers = numberOf[d];
        // 0 stands for an object that is free or left out. The page trees of later documents map
        // to the first one's number instead, so that the /Parent of their pages leads to the
        // shared tree.
        numbers.assign(size_t(doc.size), 0);
        for (const TObject &object : doc.objects) {
            if (d == 0)
                numbers[size_t(object.number)] = object.number;
            else if (object.number == doc.pages)
                numbers[size_t(object.number)] = first.pages;
            else if (object.number != doc.info && object.number != doc.root)
                numbers[size_t(object.number)] = next++;
        }
    }

    QByteArray kids;
    for (const TPagePlace &place : order) {
        if (place.document < 0 || size_t(place.document) >= docs.size() || place.page < 0
            || place.page >= docs[size_t(place.document)].kids.size())
            return QByteArray();
        const int kid = docs[size_t(place.document)].kids.at(place.page);
        kids += QByteArray::number(numberOf[size_t(place.document)][size_t(kid)]) + " 0 R\n";
    }

    qsizetype total = 0;
    for (const QByteArray &bytes : documents)
        total += bytes.size();
    QByteArray out;
    out.reserve(total + kids.size() + 1024);
    out += first.bytes->left(first.headerEnd);
    std::vector<qsizetype> offsets(size_t(next), -1);
    // Copied unchanged, as the first document's numbers stay. Its page tree waits until the new
    // kids are put in.
    for (const TObject &object : first.objects)
        if (object.number != first.pages) {
            startObject(out, offsets, object.number);
            appendRange(out, *first.bytes, object.start, object.end);
        }
    for (size_t d = 1; d < docs.size(); ++d)
        for (const TObject &object : docs[d].objects) {
            const int number = numberOf[d][size_t(object.number)];
            // The page tree needs its own test: its number is not 0 but that of the shared tree,
            // which would otherwise be written again.
            if (number > 0 && object.number != docs[d].pages) {
                startObject(out, offsets, number);
                appendRenumbered(out, *docs[d].bytes, object, numberOf[d]);
            }
        }

    // the page tree of the first document with every page
    const TObject &pages = *objectOf(first, first.pages);
    QByteArray tree = first.bytes->mid(pages.start, first.kidsOpen + 1 - pages.start) + '\n' + kids
                      + first.bytes->mid(first.kidsClose, pages.end - first.kidsClose);
    const qsizetype count = tree.indexOf("/Count ");
    qsizetype countEnd = 0;
    if (count < 0 || !numberAt(tree, count + 7, &countEnd))
        return QByteArray();
    // The count must match the new kids, so it comes from order and not from the sum of the
    // documents' pages.
    tree = tree.left(count + 7) + QByteArray::number(qsizetype(order.size())) + tree.mid(countEnd);
    startObject(out, offsets, first.pages);
    out += tree;

    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    // A number without an offset was free in the first document and stays free. An entry must be
    // exactly 20 bytes: offset 1234 gives "0000001234 00000 n " and a newline.
    for (int i = 1; i < next; ++i) {
        const qsizetype at = offsets[size_t(i)];
        out += at < 0 ? QByteArray("0000000000 00000 f \n")
                      : QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    QByteArray trailer = first.trailer;
    const qsizetype size = trailer.indexOf("/Size ");
    qsizetype sizeEnd = 0;
    if (size < 0 || !numberAt(trailer, size + 6, &sizeEnd))
        return QByteArray();
    // /Size has to cover the added objects; the rest of the trailer, with its /Root and /Info,
    // still fits because those numbers did not change.
    trailer = trailer.left(size + 6) + QByteArray::number(next) + trailer.mid(sizeEnd);
    out += trailer;
    out += "startxref\n" + QByteArray::number(xref) + " \n%%EOF\n";
    return out;
}
