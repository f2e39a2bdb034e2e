#include "common/ui/QVRButtons.h"

#include "common/ui/QVRUtilsUi.h"
#include "platform/ui/ShownText.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace QVRButtons {

bool colorPreset(TLbColorStyle style, ColorPreset &p)
{
    const QColor none;
    switch (style) {
    case lcsCustom:
        return false;
    case lcsGold:
        p = {QColor(192, 192, 0), QColor(255, 255, 0), QColor(128, 128, 0), none, QColor(223, 223, 0), false, bsModern};
        return true;
    case lcsChrome:
        p = {QColor(192, 192, 192), QColor(255, 255, 255), QColor(128, 128, 128), none, none, false, bsModern};
        return true;
    case lcsBlue:
        p = {QColor(0, 128, 255), QColor(0, 255, 255), QColor(0, 0, 255), none, none, false, bsModern};
        return true;
    case lcsRed:
        p = {QColor(255, 0, 0), QColor(255, 192, 192), QColor(192, 0, 0), none, none, false, bsModern};
        return true;
    case lcsUltraFlat1:
        p = {buttonFaceColor(), QColor(132, 146, 181), QColor(132, 146, 181), QColor(132, 146, 181),
             QColor(214, 211, 222), true, bsNormal};
        return true;
    case lcsUltraFlat2:
        p = {buttonFaceColor(), QColor(0, 0, 0), QColor(0, 0, 0), QColor(188, 218, 36), QColor(228, 246, 140), true,
             bsNormal};
        return true;
    case lcsAqua:
        p = {QColor(148, 206, 236), QColor(212, 230, 252), QColor(0, 0, 0), none, none, false, bsModern};
        return true;
    }
    return false;
}

QColor buttonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

int glyphCount(const QImage &glyph)
{
    if (glyph.isNull() || glyph.height() == 0)
        return 0;
    return glyph.width() / glyph.height();
}

int glyphCell(bool enabled, bool pressed, bool hot, int numGlyphs)
{
    if (!enabled)
        return 1;
    if (pressed && numGlyphs > 2)
        return 2;
    if (hot && numGlyphs > 3)
        return 3;
    return 0;
}

std::vector<GradientBand> gradientBands(const QColor &a, const QColor &b, int y0, int y1)
{
    std::vector<GradientBand> bands;
    const int step = (y1 - y0) / 31;
    for (int i = 0; i < 32; ++i) {
        const int y = y0 + i * (y1 - y0) / 31;
        const int bottom = std::min(y + step + 1, y1);
        auto mix = [i](int from, int to) { return int(std::lround(from + (to - from) * i / 31.0)); };
        bands.push_back({y, std::max(0, bottom - y),
                         QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()))});
    }
    return bands;
}

QColor faceColor(const FaceProperties &props, FaceState state)
{
    if (!state.enabled)
        state.pressed = false;
    QColor c = props.color;
    if (state.hot && props.hotTrackColor.isValid())
        c = props.hotTrackColor;
    if (state.pressed && props.colorWhenDown.isValid())
        c = props.colorWhenDown;
    return c;
}

namespace {

QString visibleText(const QString &caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        out += caption[i];
    }
    return out;
}


// Width of the widest line, without the "&" of the accelerator.
int textWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : visibleText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QFont faceFont(const FaceProperties &props, FaceState state)
{
    QFont f = props.font;
    if (props.style == bsEncarta && state.pressed)
        f.setBold(true);
    return f;
}

void fillGradient(QPainter &p, const QColor &a, const QColor &b, int x0, int x1, int y0, int y1)
{
    for (const GradientBand &band : gradientBands(a, b, y0, y1))
        if (band.height > 0)
            p.fillRect(QRect(x0, band.y, x1 - x0, band.height), band.color);
}

} // namespace

FaceLayout faceLayout(const FaceProperties &props, FaceState state, int width, int height)
{
    if (!state.enabled)
        state.pressed = false;
    FaceLayout l;
    l.offset = state.pressed && (props.style == bsNormal || props.style == bsModern) ? 1 : 0;

    QString text = ShownText::lines(props.caption);
    if (!props.glyph.isNull()) {
        text = props.layout == blGlyphLeft ? QLatin1Char(' ') + text : text + QLatin1Char(' ');
        if (text == QLatin1String(" "))
            text.clear();
    }
    l.text = text;
    const QFontMetrics fm(faceFont(props, state));
    l.textHeight = fm.height(); // one line, as the positions below expect
    l.textWidth = textWidth(fm, text);
    l.glyphHeight = props.glyph.isNull() ? 0 : props.glyph.height();
    l.glyphWidth = props.numGlyphs > 0 ? props.glyph.width() / props.numGlyphs : 0;

    const int W = width;
    const int H = height;
    const int th = l.textHeight;
    const int tw = l.textWidth;
    const int gh = l.glyphHeight;
    const int gw = l.glyphWidth;

    switch (props.layout) {
    case blGlyphLeft:
    case blGlyphRight:
        l.textY = (H - th) / 2;
        l.glyphY = (H - gh) / 2;
        break;
    case blGlyphTop:
        l.textY = (H - th - gh) / 2 + gh;
        l.glyphY = (H - th - gh) / 2;
        break;
    case blGlyphBottom:
        l.textY = (H - th - gh) / 2;
        l.glyphY = (H - th - gh) / 2 + th;
        break;
    }
    switch (props.layout) {
    case blGlyphLeft:
        if (props.alignment == taLeftJustify) {
            l.textX = 4 + gw;
            l.glyphX = 4;
        } else if (props.alignment == taRightJustify) {
            l.textX = W - 4 - tw;
            l.glyphX = W - 4 - tw - gw;
        } else {
            l.textX = (W - tw - gw) / 2 + gw;
            l.glyphX = (W - tw - gw) / 2;
        }
        break;
    case blGlyphRight:
        if (props.alignment == taLeftJustify) {
            l.textX = 4;
            l.glyphX = 4 + tw;
        } else if (props.alignment == taRightJustify) {
            l.textX = W - 4 - tw - gw;
            l.glyphX = W - 4 - gw;
        } else {
            l.textX = (W - tw - gw) / 2;
            l.glyphX = (W - tw - gw) / 2 + tw;
        }
        break;
    case blGlyphTop:
    case blGlyphBottom:
        if (props.alignment == taLeftJustify) {
            l.textX = 4;
            l.glyphX = 4;
        } else if (props.alignment == taRightJustify) {
            l.textX = W - 4 - tw;
            l.glyphX = W - 4 - gw;
        } else {
            l.textX = (W - tw) / 2;
            l.glyphX = (W - gw) / 2;
        }
        break;
    }
    l.textX += l.offset;
    l.textY += l.offset;
    l.glyphX += l.offset;
    l.glyphY += l.offset;
    return l;
}

QSize captionSize(const FaceProperties &props)
{
    const FaceLayout l = faceLayout(props, FaceState{}, 0, 0);
    const int lines = l.text.isEmpty() ? 0 : int(l.text.count(QLatin1Char('\n'))) + 1;
    // the first line is centred and the others follow below it
    const int textHeight = lines == 0 ? 0 : (2 * lines - 1) * l.textHeight;
    const bool beside = props.layout == blGlyphLeft || props.layout == blGlyphRight;
    const int width = beside ? l.textWidth + l.glyphWidth : std::max(l.textWidth, l.glyphWidth);
    const int height = beside ? std::max(textHeight, l.glyphHeight) : textHeight + l.glyphHeight;
    // 4 pixels of face on each side, plus one for the pressed offset
    return {width + 2 * 4 + 1, height + 2 * 2 + 1};
}

void paintFace(QPainter &p, const FaceProperties &props, FaceState state, int W, int H)
{
    if (!state.enabled)
        state.pressed = false;
    const FaceLayout l = faceLayout(props, state, W, H);
    const QColor face = faceColor(props, state);

    if (!props.transparent) {
        if (props.style == bsModern) {
            const int mid = H / 4 + l.offset;
            fillGradient(p, props.lightColor, face, 2, W - 2, 2, mid);
            fillGradient(p, face, props.lightColor, 2, W - 2, mid, H - 1);
        } else {
            p.fillRect(QRect(0, 0, W, H), face);
        }
    }

    p.setBrush(Qt::NoBrush);
    if (props.style == bsModern) {
        p.setPen(state.pressed ? props.shadowColor : face);
        p.drawRect(QRect(1, 1, W - 3, H - 3));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(props.shadowColor);
        p.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
    } else if (!props.flat || state.hot || state.pressed) {
        const QColor topLeft = state.pressed ? props.shadowColor : props.lightColor;
        const QColor bottomRight = state.pressed ? props.lightColor : props.shadowColor;
        p.setPen(topLeft);
        p.drawLine(0, H - 1, 0, 0);
        p.drawLine(0, 0, W - 1, 0);
        p.setPen(bottomRight);
        p.drawLine(W - 1, 0, W - 1, H - 1);
        p.drawLine(W - 1, H - 1, 0, H - 1);
    }

    if (!props.glyph.isNull() && l.glyphWidth > 0) {
        int cell = glyphCell(state.enabled, state.pressed, state.hot, props.numGlyphs);
        if (cell >= props.numGlyphs)
            cell = 0; // the strip has no such cell
        QImage cellImage = props.glyph.copy(cell * l.glyphWidth, 0, l.glyphWidth, l.glyphHeight);
        QPixmap pix = QPixmap::fromImage(cellImage);
        if (!props.glyph.hasAlphaChannel()) {
            // the strip's bottom-left pixel gives the transparent colour
            const QColor key = props.glyph.pixelColor(0, props.glyph.height() - 1);
            pix.setMask(QBitmap::fromImage(cellImage.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
        }
        p.drawPixmap(l.glyphX, l.glyphY, pix);
    }

    if (!l.text.isEmpty()) {
        p.setFont(faceFont(props, state));
        p.setPen(state.enabled ? props.textColor : QVRUtils::DisabledTextColor());
        p.drawText(QRect(l.textX, l.textY, l.textWidth, 2 * l.textHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip, l.text);
    }
}

QChar accelerator(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

} // namespace QVRButtons
