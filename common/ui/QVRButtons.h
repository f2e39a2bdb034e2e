#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// Enumerations and the face painting shared by TQVRButton and TQVRSpeedButton.

enum TLbColorStyle { lcsCustom, lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsUltraFlat2, lcsAqua };
enum TLbButtonStyle { bsNormal, bsEncarta, bsModern };
enum TLbButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

namespace QVRButtons {

// The colour values, Flat and Style that a colour preset loads.
// An invalid QColor stands for "none" (the property has no effect).
struct ColorPreset
{
    QColor color;
    QColor lightColor;
    QColor shadowColor;
    QColor colorWhenDown;
    QColor hotTrackColor;
    bool flat = false;
    TLbButtonStyle style = bsNormal;
};

// The preset's values; false for lcsCustom (nothing to load).
bool colorPreset(TLbColorStyle style, ColorPreset &preset);

// The platform's button face colour.
QColor buttonFaceColor();

// Number of cells in a glyph strip: width div height, 0 for no image.
int glyphCount(const QImage &glyph);

// The cell shown: 1 disabled, 2 pressed, 3 hot, else 0.
int glyphCell(bool enabled, bool pressed, bool hot, int numGlyphs);

// One band of a vertical gradient.
struct GradientBand
{
    int y;
    int height;
    QColor color;
};

// 32 bands from colour a at y0 to colour b at y1, cut at y1.
std::vector<GradientBand> gradientBands(const QColor &a, const QColor &b, int y0, int y1);

struct FaceState
{
    bool pressed = false;
    bool hot = false;
    bool enabled = true;
};

struct FaceProperties
{
    QString caption;
    QFont font;
    QColor textColor = Qt::black;
    QColor color;
    QColor lightColor;
    QColor shadowColor;
    QColor colorWhenDown;
    QColor hotTrackColor;
    bool flat = false;
    bool transparent = false; // no background (transparent speed button)
    TLbButtonStyle style = bsNormal;
    TLbButtonLayout layout = blGlyphLeft;
    TAlignment alignment = taCenter;
    QImage glyph;
    int numGlyphs = 0;
};

// Where caption and glyph go, and the text actually drawn.
struct FaceLayout
{
    QString text;
    int textX = 0;
    int textY = 0;
    int textWidth = 0;
    int textHeight = 0;
    int glyphX = 0;
    int glyphY = 0;
    int glyphWidth = 0;  // one cell
    int glyphHeight = 0;
    int offset = 0;      // 1 when drawn pressed in the normal and modern styles
};

FaceLayout faceLayout(const FaceProperties &props, FaceState state, int width, int height);

// The smallest face on which caption (all its lines) and glyph are shown whole.
QSize captionSize(const FaceProperties &props);

// The face colour for the state.
QColor faceColor(const FaceProperties &props, FaceState state);

// Paints background, outline, glyph and caption of a button face.
void paintFace(QPainter &painter, const FaceProperties &props, FaceState state, int width, int height);

// The accelerator character of a caption ("&Ja" -> 'j'), null when none.
QChar accelerator(const QString &caption);

} // namespace QVRButtons
