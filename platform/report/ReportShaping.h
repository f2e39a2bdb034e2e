#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;
class QTextLayout;
class TFaceShaper;

// A text shaped as one line whose top left corner is at 0.
struct TShapedLine
{
    QList<QGlyphRun> runs;
    double width = 0;        // taken by the text, trailing spaces left out
    double advance = 0;      // to where text after it would start
    double height = 0;
};

namespace ReportShaping {
// False when the text makes no line.
bool shapeLine(const QString &text, const QFont &font, QPaintDevice *device, TShapedLine &out);
// A text without line breaks and tabs: one line as it stands.
bool singleLine(const QString &text);
// The text as the painter draws it on one line: tabs, line breaks and
// carriage returns as spaces.
QString oneLine(const QString &text);
// Where the line of a shaped text has its top left corner in its box, for
// the box's alignment as the painter's text layout places one line.
QPointF lineOrigin(double width, double height, const QRectF &box, Qt::Alignment alignment);
} // namespace ReportShaping

// The characters each glyph of a shaped line stands for: the character of
// the text the font maps to it (as given, composed or decomposed, so that a
// letter with its marks keeps its letter), else the characters of the
// cluster the shaper made it of (a ligature). The text is laid out again
// only for such a glyph.
class TGlyphTexts
{
public:
    // text, font (as painted) and device: as the line was shaped; they
    // outlive this object.
    TGlyphTexts(const QString &text, const QFont &font, QPaintDevice *device);
    ~TGlyphTexts();
    TGlyphTexts(const TGlyphTexts &) = delete;
    TGlyphTexts &operator=(const TGlyphTexts &) = delete;

    // Empty when no character of the text leads to the glyph, and for
    // glyph 0, the box of characters the face lacks.
    QString of(const QRawFont &font, quint32 glyph);

private:
    QString cluster(const QRawFont &font, quint32 glyph);

    const QString &m_text;
    const QFont &m_font;
    QPaintDevice *m_device;
    bool m_normalized = false;
    QString m_composed;
    QString m_decomposed;
    std::unique_ptr<QTextLayout> m_layout;
};

// The glyphs of one line of Latin text in one font, put together from pieces
// shaped once: single characters, and the short runs of characters that
// change one another's glyphs or places (kerning pairs, ligatures). Two
// neighbours are one run when shaping them together gives anything but their
// own glyphs side by side, so the result is what shaping the whole line
// gives. Other scripts, and texts ending in a space, are left to be shaped
// whole. Single characters are laid out by Qt; pairs and runs are shaped in
// the font's face without Qt, as long as that gives each single character
// what Qt gives it.
class TPieceShaper
{
public:
    // font: as the painter has it set
    explicit TPieceShaper(const QFont &font);
    ~TPieceShaper();
    TPieceShaper(const TPieceShaper &) = delete;
    TPieceShaper &operator=(const TPieceShaper &) = delete;

    struct TGlyphs
    {
        QList<quint32> glyphs;
        QList<QPointF> positions;     // the line's top left corner at 0
        double width = 0;             // taken by the text, trailing spaces left out
    };

    // False when the text is to be shaped whole. device: the one painted on.
    bool shape(const QString &text, QPaintDevice *device, TGlyphs &out);
    // Valid once a text was put together.
    const QRawFont &rawFont() const { return m_rawFont; }
    double lineHeight() const { return m_lineHeight; }
    // Texts Qt has laid out for the pieces so far, and runs shaped.
    int laidOut() const { return m_laidOut; }
    int runsShaped() const { return m_runsShaped; }

private:
    struct TPiece
    {
        QList<quint32> glyphs;
        QList<double> x;
        double advance = 0;
        double overhang = 0;          // beyond the advance, when the last glyph reaches out
    };
    enum class State : std::uint8_t { Unknown, Apart, Joined, Unusable };

    static constexpr char16_t kFirst = 0x20;
    static constexpr char16_t kLast = 0xFF;
    static constexpr int kChars = kLast - kFirst + 1;
    static constexpr qsizetype kRunLimit = 5000;
    static constexpr qsizetype kKeptRun = 12;
    static constexpr qsizetype kKeptRunWithDigits = 3;

    // A run's key and how it is looked up without a copy.
    struct TRunHash
    {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };

    static bool accepted(char16_t c);
    static bool letter(char16_t c);
    static bool apart(const TPiece &first, const TPiece &second, const TPiece &both);
    bool shapeWhole(const QString &text, QPaintDevice *device, TPiece &piece);
    // Shaped in the face, without the width beyond the advance.
    bool shapeInFace(std::u16string_view text, bool latin, TPiece &piece);
    // Two characters or more, in the text's script (latin: its text has
    // letters); in the face when it can.
    bool shapeRun(std::u16string_view text, bool latin, QPaintDevice *device, TPiece &piece);
    const TPiece *single(char16_t c, QPaintDevice *device);
    // Among letters, where the face shapes a sign or digit as Qt shapes it alone.
    const TPiece *singleBesideLetters(char16_t c, QPaintDevice *device);
    State pair(char16_t a, char16_t b, QPaintDevice *device);
    // Two neighbours in a text with letters, one of them no letter: Apart
    // where the face shapes them so, else Joined.
    State pairBesideLetters(char16_t a, char16_t b, QPaintDevice *device);
    const TPiece *run(std::u16string_view text, bool latin, QPaintDevice *device);

    const QFont m_font;
    const bool m_usable;
    QRawFont m_rawFont;
    double m_baseline = -1;
    double m_lineHeight = 0;
    int m_laidOut = 0;
    int m_runsShaped = 0;
    std::unique_ptr<TFaceShaper> m_face;    // null once it gave a character other than Qt's
    std::vector<State> m_singleState;
    std::vector<TPiece> m_singles;
    std::vector<State> m_pairs;
    std::vector<State> m_besideLetters;         // singles
    std::vector<State> m_pairsBesideLetters;
    // kept, by the script they were shaped in: common, Latin
    std::unordered_map<std::u16string, TPiece, TRunHash, std::equal_to<>> m_runs[2];
    TPiece m_kept;                      // being shaped to be kept
    TPiece m_once;                      // the last run not kept
};

// Texts shaped once and then drawn from their glyphs, which puts the same
// glyphs at the same places as drawing the text. Captions and booking texts
// come again and again; the table starts afresh when it grows large. Latin
// texts, many of them seen once only (document numbers, booking texts), are
// put together from the pieces of their font instead. One per thread.
class TShapedTexts
{
public:
    // Index of a font (as the painter has it set) among those seen.
    int fontIndex(const QFont &font);

    // The text put together from the pieces of the font with that index
    // (font: the same font, device: the one painted on).
    bool fromPieces(const QFont &font, QPaintDevice *device, int index, const QString &text,
                    TPieceShaper::TGlyphs &out, const TPieceShaper *&shaper);

    // The text in that font, nullptr when it cannot be shaped. A text seen
    // for the first time is shaped into once and kept from its second
    // appearance on.
    const TShapedLine *shaped(const QFont &font, QPaintDevice *device, int index, const QString &text,
                              TShapedLine &once);

private:
    static constexpr qsizetype kLimit = 20000;
    struct Key
    {
        int font;
        QString text;
        bool operator==(const Key &other) const { return font == other.font && text == other.text; }
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.font, key.text); }

    struct TFont
    {
        QFont font;
        std::unique_ptr<TPieceShaper> pieces;    // made when first asked
    };
    std::vector<TFont> m_fonts;
    QSet<Key> m_seen;
    QHash<Key, TShapedLine> m_texts;
};
