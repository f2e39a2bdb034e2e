#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

// The glyphs of one font face that a PDF document shows, embedded in it as a
// subset: a Type 0 font with Identity-H encoding whose CIDs are the font's
// own glyph indices (glyphs no page shows are emptied, not renumbered), its
// widths, a descriptor, the subset and a ToUnicode map, so that text stays
// extractable. TrueType outlines go in as a TrueType font (FontFile2,
// CIDToGIDMap /Identity), CFF outlines of a name-keyed face as bare CFF
// (FontFile3, whose CIDs are glyph indices by definition). Copies share the
// face and cost next to nothing: take a face once, copy it for each
// document. A face Qt makes bold or italic itself is not usable.
class TPdfFontSubset
{
public:
    // font: any size of the face; only its tables are read.
    explicit TPdfFontSubset(const QRawFont &font);

    // False when the face cannot be embedded this way (neither TrueType nor
    // name-keyed CFF outlines, tables missing or malformed, embedding not
    // allowed): the document is then written the earlier way.
    bool usable() const;

    // The glyph's advance exactly as the font's /W array gives it, in
    // thousandths of the text size. Pages place glyphs by it. Thread-safe.
    double width(quint32 glyph) const;

    // A page shows glyph for text (the characters it stands for: several
    // for a ligature, empty when not known). Called from one thread.
    void use(quint32 glyph, QStringView text);

    // The font's objects, numbered first .. first + kObjects - 1, each as
    // "n 0 obj ... endobj\n", with where each begins in bytes; the Type 0
    // font the pages name is object first. Streams are compressed
    // (FlateDecode). Bytes are empty when the face is not usable or its
    // subset could not be made (malformed tables, no memory). The subset's
    // name has a tag of six capital letters worked out from the glyphs
    // used, so the same pages give the same bytes.
    static constexpr int kObjects = 5;
    struct TObjects
    {
        QByteArray bytes;
        std::array<qsizetype, kObjects> offsets{};
    };
    TObjects objects(int first) const;

private:
    struct TFace;

    qint64 widthMilli(quint32 glyph) const;
    QByteArray subsetProgram() const;
    QByteArray fontName() const;
    QByteArray widthArray() const;
    QByteArray toUnicodeMap() const;
    QByteArray descriptor(int first, const QByteArray &name) const;

    std::shared_ptr<const TFace> m_face;    // null when not usable

    // Per glyph: 0 unused, 1 used without text, 2 used with its text.
    std::vector<quint8> m_used;
    QHash<quint32, QString> m_texts;
};
