#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <vector>

// The glyphs of one font face that a PDF document shows, embedded in it as a
// TrueType subset: a Type 0 font with Identity-H encoding whose CIDs are the
// font's own glyph indices (CIDToGIDMap /Identity; glyphs no page shows are
// emptied, not renumbered), its widths, a descriptor, the subset as FontFile2
// and a ToUnicode map, so that text stays extractable. Copies share the
// face's tables and cost next to nothing: take a face once, copy it for each
// document. A face Qt makes bold or italic itself is not usable.
class TPdfFontSubset
{
public:
    // font: any size of the face; only its tables are read.
    explicit TPdfFontSubset(const QRawFont &font);

    // False when the face cannot be embedded this way (no TrueType outlines,
    // tables missing or malformed, embedding not allowed): the document is
    // then written the earlier way.
    bool usable() const;

    // The glyph's advance exactly as the font's /W array gives it, in
    // thousandths of the text size. Pages place glyphs by it. Thread-safe.
    double width(quint32 glyph) const;

    // A page shows glyph for text (the characters it stands for: several
    // for a ligature, empty when not known). Called from one thread.
    void use(quint32 glyph, QStringView text);

    // The font's objects, numbered first .. first + kObjects - 1, each as
    // "n 0 obj ... endobj\n"; the Type 0 font the pages name is object first.
    // Streams are compressed (FlateDecode); empty when not usable or when
    // zlib found no memory. The subset's name has a tag of
    // six capital letters worked out from the glyphs used, so the same pages
    // give the same bytes.
    static constexpr int kObjects = 5;
    QByteArray objects(int first) const;

private:
    QByteArray subsetFile(const std::vector<bool> &kept) const;
    bool readTables(const QRawFont &font);
    bool checkGlyphs() const;
    bool glyphSpan(quint32 glyph, quint32 &start, quint32 &end) const;
    qint64 widthMilli(quint32 glyph) const;
    std::vector<bool> keptGlyphs() const;
    QByteArray fontName(const std::vector<bool> &kept) const;
    QByteArray widthArray() const;
    QByteArray toUnicodeMap() const;
    QByteArray descriptor(int first, const QByteArray &name) const;

    bool m_usable = false;
    QByteArray m_head, m_hhea, m_maxp, m_loca, m_glyf, m_hmtx;
    QByteArray m_cvt, m_fpgm, m_prep, m_os2, m_post;
    QByteArray m_postScriptName;
    double m_capHeight = 0; // in font units
    quint32 m_glyphCount = 0;
    quint32 m_metricCount = 0;
    int m_unitsPerEm = 1000;
    bool m_longLoca = false;

    // Per glyph: 0 unused, 1 used without text, 2 used with its text.
    std::vector<quint8> m_used;
    QHash<quint32, QString> m_texts;
};
