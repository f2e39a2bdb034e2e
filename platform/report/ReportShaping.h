#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;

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
} // namespace ReportShaping

// The glyphs of one line of Latin text in one font, put together from pieces
// shaped once: single characters, and the short runs of characters that
// change one another's glyphs or places (kerning pairs, ligatures). Two
// neighbours are one run when shaping them together gives anything but their
// own glyphs side by side, so the result is what shaping the whole line
// gives. Other scripts, and texts ending in a space, are left to be shaped
// whole.
class TPieceShaper
{
public:
    // font: as the painter has it set
    explicit TPieceShaper(const QFont &font);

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

    static bool accepted(char16_t c);
    static bool letter(char16_t c);
    bool shapeWhole(const QString &text, QPaintDevice *device, TPiece &piece);
    const TPiece *single(char16_t c, QPaintDevice *device);
    State pair(char16_t a, char16_t b, QPaintDevice *device);
    const TPiece *run(QStringView text, QPaintDevice *device);

    const QFont m_font;
    const bool m_usable;
    QRawFont m_rawFont;
    double m_baseline = -1;
    double m_lineHeight = 0;
    std::vector<State> m_singleState;
    std::vector<TPiece> m_singles;
    std::vector<State> m_pairs;
    QHash<QString, TPiece> m_runs;      // kept
    TPiece m_kept;                      // being shaped to be kept
    TPiece m_once;                      // the last run not kept
};
