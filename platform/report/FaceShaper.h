#pragma once

#include <QList>
#include <QRawFont>

#include <memory>
#include <string_view>

// Short texts in one face shaped by HarfBuzz from a copy of the face's
// tables, with the advances Qt gives the face's glyphs: what the painter's
// layout makes of a text it shapes in this face alone, left to right, but
// without going through Qt's font cache. Texts are given as they are; the
// caller makes sure the face has their characters. One per thread.
class TFaceShaper
{
public:
    // font: the face at the size it is painted in, as a layout gave it
    explicit TFaceShaper(const QRawFont &font);
    ~TFaceShaper();
    TFaceShaper(const TFaceShaper &) = delete;
    TFaceShaper &operator=(const TFaceShaper &) = delete;

    // False when the face's tables could not be read.
    bool usable() const;

    struct TGlyphs
    {
        QList<quint32> glyphs;
        QList<double> x;            // from the start of the text, on the baseline
        double advance = 0;         // to where text after it would start
    };
    // latin: the text has Latin letters (its script), else its characters
    // are common to all scripts. False when a glyph leaves the baseline.
    bool shape(std::u16string_view text, bool latin, TGlyphs &out);

private:
    struct TData;
    std::unique_ptr<TData> d;
};
