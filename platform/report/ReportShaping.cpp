/*
 * Turns lines of text into glyphs with their places, reusing earlier shaping where it can, and
 * traces glyphs back to the characters they stand for. TShapedTexts numbers the fonts, and that
 * index must come from fontIndex() before the other calls use it. fromPieces() passes a text to
 * its font's TPieceShaper, which decides from cached singles and pairs where the text can be cut
 * and sets the pieces side by side; shaped() lays out a whole line and keeps it when it comes
 * again. TGlyphTexts works apart from these, trying character maps first and a new layout last.
 */
#include "platform/report/ReportShaping.h"

#include "platform/report/FaceShaper.h"

#include <QTextLayout>

#include <algorithm>
#include <array>

// The tables hold 224 characters and 224 * 224 pairs, indexed by c - kFirst. They are never
// resized, so pointers to singles stay good as long as the shaper lives. Decoration, extra spacing
// or changed case clears m_usable, and shape() then refuses every text of the font.
TPieceShaper::TPieceShaper(const QFont &font)
    : m_font(font),
      m_usable(!font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0
               && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase),
      m_singleState(kChars, State::Unknown), m_singles(kChars), m_pairs(size_t(kChars) * kChars, State::Unknown),
      m_besideLetters(kChars, State::Unknown), m_pairsBesideLetters(size_t(kChars) * kChars, State::Unknown)
{
}

// Defined here because the header only declares TFaceShaper, and the unique_ptr needs the complete
// type to delete it.
TPieceShaper::~TPieceShaper() = default;

namespace {

// What the piece shaper takes of a character, looked up once.
enum CharKind : std::uint8_t { Refused, Common, Latin };

const std::array<CharKind, 0x100> kKinds = [] {
    std::array<CharKind, 0x100> out{};
    for (char16_t c = 0x20; c <= 0xFF; ++c) {
        // The control characters 0x7F to 0x9F and the soft hyphen 0xAD keep the array's initial
        // zero, Refused.
        if ((c >= 0x7F && c < 0xA0) || c == 0xAD)
            continue;
        const QChar::Script script = QChar::script(c);
        out[c] = script == QChar::Script_Latin ? Latin : script == QChar::Script_Common ? Common : Refused;
    }
    return out;
}();

// Anything past 0xFF, such as U+20AC, is Refused. An accepted character therefore gives a valid
// table index once kFirst is taken off.
CharKind kindOf(char16_t c)
{
    return c < kKinds.size() ? kKinds[c] : Refused;
}

} // namespace

bool TPieceShaper::accepted(char16_t c)
{
    return kindOf(c) != Refused;
}

bool TPieceShaper::letter(char16_t c)
{
    return kindOf(c) == Latin;
}

// On failure out is left as it was.
bool ReportShaping::shapeLine(const QString &text, const QFont &font, QPaintDevice *device, TShapedLine &out)
{
    QTextLayout layout(text, font, device);
    layout.setCacheEnabled(true);      // else the glyph runs shape the text a second time
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    out = {line.glyphRuns(), line.naturalTextWidth(), line.horizontalAdvance(), line.height()};
    return true;
}

// Takes a text as a piece only when Qt makes it one left-to-right run in the common face, on the
// common baseline and at the common line height. After a false return the piece may be half filled
// and must not be used.
bool TPieceShaper::shapeWhole(const QString &text, QPaintDevice *device, TPiece &piece)
{
    TShapedLine line;
    ++m_laidOut;
    if (!ReportShaping::shapeLine(text, m_font, device, line) || line.runs.size() != 1)
        return false;
    const QGlyphRun &run = line.runs.front();
    const QList<QPointF> positions = run.positions();
    if (run.isRightToLeft() || positions.isEmpty())
        return false;
    // A negative baseline means nothing has been measured yet. The first run to get here sets the
    // face, baseline and line height that later pieces must match.
    if (m_baseline < 0) {
        m_rawFont = run.rawFont();
        m_baseline = positions.front().y();
        m_lineHeight = line.height;
        m_face = std::make_unique<TFaceShaper>(m_rawFont);
        if (!m_face->usable())
            m_face.reset();
    } else if (!(run.rawFont() == m_rawFont) || line.height != m_lineHeight) {
        // Another raw font means Qt took the glyphs from a fallback face, which could not share
        // one glyph list with the rest.
        return false;
    }
    piece.glyphs = run.glyphIndexes();
    piece.x.clear();
    for (const QPointF &p : positions) {
        if (p.y() != m_baseline)
            return false;
        piece.x << p.x();
    }
    piece.advance = line.advance;
    // With a width of 9.5 and an advance of 9 the last glyph reaches out by 0.5. For a lone space
    // the width leaves the space out, so the value is negative.
    piece.overhang = line.width - piece.advance;
    return true;
}

// Fails when there is no face or it was given up, so callers need no check of their own.
bool TPieceShaper::shapeInFace(std::u16string_view text, bool latin, TPiece &piece)
{
    TFaceShaper::TGlyphs shaped;
    if (!m_face || !m_face->shape(text, latin, shaped))
        return false;
    piece.glyphs = std::move(shaped.glyphs);
    piece.x = std::move(shaped.x);
    piece.advance = shaped.advance;
    piece.overhang = 0;
    return true;
}

bool TPieceShaper::shapeRun(std::u16string_view text, bool latin, QPaintDevice *device, TPiece &piece)
{
    // The run's width beyond its advance is that of its last glyph alone,
    // when it ends in the glyph of its last character, in its own place. A
    // run ending in a space never ends a text: it needs none.
    const bool spaced = text.back() == u' ';
    const TPiece *last = m_face && !spaced ? single(text.back(), device) : nullptr;
    // only characters the face has as Qt has them alone: the others come from another face
    const bool known = std::all_of(text.begin(), text.end(), [&](char16_t c) { return single(c, device) != nullptr; });
    if (known && (spaced || last) && shapeInFace(text, latin, piece)) {
        if (spaced)
            return true;
        // Say the last character alone has x 0, advance 6 and overhang 0.5. A run with its last
        // glyph at 5.5 and an advance of 11.5 also leaves 6 for it, so 0.5 carries over. A
        // ligature at the end has another glyph and goes on to Qt.
        if (piece.glyphs.back() == last->glyphs.front() && piece.advance - piece.x.back() == last->advance - last->x.front()) {
            piece.overhang = last->overhang;
            return true;
        }
    }
    // Qt shapes the run alone in the script of its own letters
    if (latin != std::any_of(text.begin(), text.end(), letter))
        return false;
    return shapeWhole(QString::fromUtf16(text.data(), qsizetype(text.size())), device, piece);
}

// Needs an accepted character, since the index is not checked. The outcome is cached either way,
// so an unusable character is laid out once.
const TPieceShaper::TPiece *TPieceShaper::single(char16_t c, QPaintDevice *device)
{
    const int i = c - kFirst;
    if (m_singleState[i] == State::Unknown) {
        TPiece &piece = m_singles[i];
        const bool ok = shapeWhole(QString(QChar(c)), device, piece) && piece.glyphs.size() == 1;
        m_singleState[i] = ok ? State::Apart : State::Unusable;
        // the face is shaped in only while it gives every character what Qt gives it
        TFaceShaper::TGlyphs shaped;
        const char16_t text[] = {c};
        // Dropping the face is final: shapeWhole() makes one only while the baseline is unset.
        // From then on runs are laid out by Qt.
        if (ok && m_face
            && !(m_face->shape(std::u16string_view(text, 1), letter(c), shaped) && shaped.glyphs == piece.glyphs
                 && shaped.x.front() == piece.x.front() && shaped.advance == piece.advance))
            m_face.reset();
    }
    return m_singleState[i] == State::Apart ? &m_singles[i] : nullptr;
}

// Compared exactly, so the slightest kerning counts. With advances 7 and 6 and both glyphs at x 0,
// a pair at 0 and 7 with advance 13 is apart; one at 0 and 6.5 with advance 12.5 is not.
bool TPieceShaper::apart(const TPiece &first, const TPiece &second, const TPiece &both)
{
    return both.glyphs.size() == 2 && both.glyphs[0] == first.glyphs[0] && both.glyphs[1] == second.glyphs[0]
           && both.x[0] == first.x[0] && both.x[1] == first.advance + second.x[0]
           && both.advance == first.advance + second.advance;
}

// Order matters: "AV" has the entry 33 * 224 + 54 = 7446, "VA" another. Unusable makes shape()
// refuse the text, while Joined merely keeps the two in one run.
TPieceShaper::State TPieceShaper::pair(char16_t a, char16_t b, QPaintDevice *device)
{
    State &state = m_pairs[size_t(a - kFirst) * kChars + size_t(b - kFirst)];
    if (state != State::Unknown)
        return state;
    const TPiece *first = single(a, device);
    const TPiece *second = single(b, device);
    TPiece both;
    const char16_t chars[] = {a, b};
    if (!first || !second || !shapeRun(std::u16string_view(chars, 2), letter(a) || letter(b), device, both))
        state = State::Unusable;
    else
        state = apart(*first, *second, both) ? State::Apart : State::Joined;
    return state;
}

const TPieceShaper::TPiece *TPieceShaper::singleBesideLetters(char16_t c, QPaintDevice *device)
{
    const TPiece *alone = single(c, device);
    // single() has already compared a letter with the face in Latin script; a digit or sign was
    // compared in the common script and needs the second test below.
    if (letter(c) || !alone)
        return alone;
    State &state = m_besideLetters[c - kFirst];
    if (state == State::Unknown) {
        TPiece latin;
        const char16_t text[] = {c};
        state = shapeInFace(std::u16string_view(text, 1), true, latin) && latin.glyphs == alone->glyphs
                        && latin.x == alone->x && latin.advance == alone->advance
                    ? State::Apart
                    : State::Unusable;
    }
    return state == State::Apart ? alone : nullptr;
}

// Failure of any kind gives Joined, never Unusable: not cutting here just makes the run longer.
TPieceShaper::State TPieceShaper::pairBesideLetters(char16_t a, char16_t b, QPaintDevice *device)
{
    State &state = m_pairsBesideLetters[size_t(a - kFirst) * kChars + size_t(b - kFirst)];
    if (state != State::Unknown)
        return state;
    const TPiece *first = singleBesideLetters(a, device);
    const TPiece *second = singleBesideLetters(b, device);
    TPiece both;
    const char16_t chars[] = {a, b};
    const bool cut = first && second && shapeInFace(std::u16string_view(chars, 2), true, both)
                     && apart(*first, *second, both);
    state = cut ? State::Apart : State::Joined;
    return state;
}

// The result may be overwritten or erased by the next call, so its glyphs must be copied before
// that. A run that fails is not remembered and is tried again next time.
const TPieceShaper::TPiece *TPieceShaper::run(std::u16string_view text, bool latin, QPaintDevice *device)
{
    // The same characters can shape differently by script: "12" from "No 12" is kept apart from
    // "12" standing alone.
    auto &runs = m_runs[latin ? 1 : 0];
    if (const auto it = runs.find(text); it != runs.end())
        return &it->second;
    // longer runs with digits are mostly numbers met once
    const qsizetype size = qsizetype(text.size());
    // So "A1" is kept and "2024" is not, while a run without digits is kept up to 12 characters.
    const bool keep = size <= kKeptRunWithDigits
                      || (size <= kKeptRun
                          && std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }));
    TPiece &piece = keep ? m_kept : m_once;
    ++m_runsShaped;
    if (!shapeRun(text, latin, device, piece))
        return nullptr;
    if (!keep)
        return &piece;
    // Cleared before the insertion, so the entry whose address is returned survives.
    if (runs.size() >= size_t(kRunLimit))
        runs.clear();
    return &runs.emplace(std::u16string(text), std::move(piece)).first->second;
}

// Once the glyph loop has begun, a false return can leave out partly filled; the caller has to
// ignore it.
bool TPieceShaper::shape(const QString &text, QPaintDevice *device, TGlyphs &out)
{
    // The width is the summed advances plus the last piece's overhang, and a closing space would
    // have to be left out of it.
    if (!m_usable || text.isEmpty() || QChar(text.back()).isSpace())
        return false;
    if (m_baseline < 0 && !single(u'0', device))      // the font's own glyphs are the measure
        return false;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    // Digits and signs are shaped in the script of the letters beside them,
    // else in none: a font may treat them otherwise alone. Beside letters, a
    // text is cut between two letters, and elsewhere only where the face
    // shapes the neighbours apart among letters.
    bool letters = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!accepted(s[i]))
            return false;
        letters = letters || letter(s[i]);
    }
    // every single character known first: the face is not given up halfway
    bool known = true;
    // single() stands before known so that it is called for every character even after one has
    // failed.
    for (qsizetype i = 0; i < n; ++i)
        known = single(s[i], device) && known;
    const bool inFace = letters && known && m_face;
    out.glyphs.clear();
    out.positions.clear();
    out.glyphs.reserve(n);
    out.positions.reserve(n);
    double x = 0;
    const TPiece *piece = nullptr;
    // Each piece grows until its last character and the next are apart. In "AVE", with A and V
    // joined and V and E apart, the pieces are "AV" and "E", and E starts at the advance of "AV".
    for (qsizetype i = 0; i < n;) {
        qsizetype end = i + 1;
        for (; end < n; ++end) {
            const bool between = letter(s[end - 1]) && letter(s[end]);
            if (letters && !between) {
                // Without the face there is no cut beside a digit or sign, so in "No. 12"
                // everything from the "o" on is one run.
                if (inFace && pairBesideLetters(s[end - 1], s[end], device) == State::Apart)
                    break;
                continue;
            }
            const State state = pair(s[end - 1], s[end], device);
            if (state == State::Unusable)
                return false;
            if (state == State::Apart)
                break;
        }
        piece = end == i + 1 ? single(s[i], device) : run(std::u16string_view(s + i, size_t(end - i)), letters, device);
        if (!piece)
            return false;
        for (qsizetype k = 0; k < piece->glyphs.size(); ++k) {
            out.glyphs.append(piece->glyphs[k]);
            out.positions.append(QPointF(x + piece->x[k], m_baseline));
        }
        x += piece->advance;
        i = end;
    }
    // Overhangs of earlier pieces are dropped, as the next piece starts at the advance. The text
    // is not empty, so piece is set.
    out.width = x + piece->overhang;
    return true;
}

bool ReportShaping::singleLine(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return false;      // line breaks and tabs as the layout treats them
    return true;
}

// Replaces one for one, so the length stays: a carriage return and line feed together become two
// spaces.
QString ReportShaping::oneLine(const QString &text)
{
    const auto breaks = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; };
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString out = text;
    std::replace_if(out.begin(), out.end(), breaks, QChar(u' '));
    return out;
}

// A line of width 40 in a box from 10 to 110 starts at 70 when right-aligned and at 40 when
// centred. A line wider than the box gets an origin left of it in both cases. Any other horizontal
// flag starts at the left, and any other vertical one at the top.
QPointF ReportShaping::lineOrigin(double width, double height, const QRectF &box, Qt::Alignment alignment)
{
    double x = box.left();
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        x = box.right() - width;
    else if (h & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    double y = box.top();
    const Qt::Alignment v = alignment & Qt::AlignVertical_Mask;
    if (v & Qt::AlignBottom)
        y = box.bottom() - height;
    else if (v & Qt::AlignVCenter)
        y = box.top() + (box.height() - height) / 2;
    return QPointF(x, y);
}

// Fonts are never removed, so an index stays good for the life of the table.
int TShapedTexts::fontIndex(const QFont &font)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].font == font)
            return int(i);
    m_fonts.push_back({font, nullptr});
    return int(m_fonts.size()) - 1;
}

// The shaper is set even when the text is refused. It is held by pointer, so its address outlasts
// growth of m_fonts.
bool TShapedTexts::fromPieces(const QFont &font, QPaintDevice *device, int index, const QString &text,
                              TPieceShaper::TGlyphs &out, const TPieceShaper *&shaper)
{
    std::unique_ptr<TPieceShaper> &pieces = m_fonts[size_t(index)].pieces;
    if (!pieces)
        pieces = std::make_unique<TPieceShaper>(font);
    shaper = pieces.get();
    return pieces->shape(text, device, out);
}

// A text's first call fills once and notes the key, the second stores the line, and the third
// finds it. The result points into once or the table, so use it before the next call. The device
// is no part of the key: a kept line comes back whatever device is passed.
const TShapedLine *TShapedTexts::shaped(const QFont &font, QPaintDevice *device, int index, const QString &text,
                                        TShapedLine &once)
{
    const Key key{index, text};
    if (const auto it = m_texts.constFind(key); it != m_texts.constEnd())
        return &*it;
    // Forgetting the seen keys costs a repeated text one more shaping before it is kept.
    if (m_seen.size() >= kLimit)
        m_seen.clear();
    const bool again = m_seen.remove(key);
    if (!again)
        m_seen.insert(key);
    TShapedLine shaped;
    if (!ReportShaping::shapeLine(text, font, device, shaped))
        return nullptr;
    if (!again) {
        once = std::move(shaped);
        return &once;
    }
    // Emptied before the insertion, so the returned address is that of a live entry.
    if (m_texts.size() >= kLimit)
        m_texts.clear();
    return &*m_texts.insert(key, std::move(shaped));
}

namespace {

// The character of text the font maps to glyph, empty when none.
QString mappedIn(const QString &text, const QRawFont &font, quint32 glyph)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is asked for as one character; a high surrogate at the very end is
        // taken alone.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // The count goes in as the room for glyphs and comes back as the number written, so both
        // are set afresh for each character.
        quint32 mapped = 0;
        int count = 1;
        if (font.glyphIndexesForChars(text.constData() + i, int(n), &mapped, &count) && count == 1 && mapped == glyph)
            return text.mid(i, n);
        i += n;
    }
    return {};
}

} // namespace

TGlyphTexts::TGlyphTexts(const QString &text, const QFont &font, QPaintDevice *device)
    : m_text(text), m_font(font), m_device(device)
{
}

TGlyphTexts::~TGlyphTexts() = default;

QString TGlyphTexts::of(const QRawFont &font, quint32 glyph)
{
    // glyph 0 is the face's box for whatever it lacks: every character it
    // stands for would claim the one glyph, so it carries no text (as painted)
    if (glyph == 0)
        return {};
    if (QString chars = mappedIn(m_text, font, glyph); !chars.isEmpty())
        return chars;
    // Both forms are made once, and only when the text as given has no match.
    if (!m_normalized) {
        m_composed = m_text.normalized(QString::NormalizationForm_C);
        m_decomposed = m_text.normalized(QString::NormalizationForm_D);
        m_normalized = true;
    }
    // A letter typed with a separate accent may be drawn as one glyph, which the composed form
    // finds; an accented letter drawn as letter and mark is found in the decomposed form.
    for (const QString *form : {&m_composed, &m_decomposed})
        if (QString chars = mappedIn(*form, font, glyph); !chars.isEmpty())
            return chars;
    return cluster(font, glyph);
}

// The layout is made on the first call and serves later glyphs too.
QString TGlyphTexts::cluster(const QRawFont &font, quint32 glyph)
{
    if (!m_layout) {
        m_layout = std::make_unique<QTextLayout>(m_text, m_font, m_device);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        QTextLine line = m_layout->createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        m_layout->endLayout();
    }
    if (m_layout->lineCount() == 0)
        return {};
    const QTextLine line = m_layout->lineAt(0);
    // the glyphs of a character are those of the cluster it belongs to: the
    // first run of characters that lead to the glyph
    QString chars;
    // For an "ffi" ligature in "office" the "o" does not lead to it, the next three characters do,
    // and the "c" ends the search with "ffi". A later use of the same glyph is not reached.
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        bool leads = false;
        // Glyph numbers mean something only within one face, so the raw font is compared as well.
        for (const QGlyphRun &run : line.glyphRuns(int(i), 1))
            leads = leads || (run.rawFont() == font && run.glyphIndexes().contains(glyph));
        if (leads)
            chars += m_text.at(i);
        else if (!chars.isEmpty())
            break;
    }
    return chars;
}
