/*
 * Turns a short UTF-16 text into glyph numbers and x positions with HarfBuzz, on a face rebuilt
 * from tables copied out of a QRawFont. The constructor packs those tables into one blob, opens a
 * face on it and sets up two fonts: a parent that answers from the tables and a sub-font that
 * replaces only the horizontal advances by Qt's. The face is stored as the last step, so usable()
 * tells whether the whole setup ran through. One buffer and one advance cache serve every shape()
 * call, so calls on one object must not overlap.
 */
#include "platform/report/FaceShaper.h"

#include "platform/report/HarfBuzzHandles.h"

#include <QByteArray>
#include <QPointF>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using HarfBuzzHandles::tagOf;

// The tables shaping reads: characters, metrics, substitutions, positions.
constexpr const char *kShapingTables[] = {"cmap", "head", "hhea", "hmtx", "maxp", "OS/2", "GDEF", "GSUB",
                                          "GPOS", "kern", "morx", "mort", "kerx", "ankr", "trak"};

// The lowest value marks an empty cache entry because 0 is a real advance, for example of a
// combining mark.
constexpr hb_position_t kUnknown = std::numeric_limits<hb_position_t>::min();

} // namespace

// Stays at one heap address for the life of the shaper: the shaping font keeps a raw pointer to it
// for advancesOf().
struct TFaceShaper::TData
{
    QRawFont font;
    std::vector<QByteArray> tables;         // the face's blobs point into them
    HarfBuzzHandles::TFace face;
    HarfBuzzHandles::TFont parent;          // the face's own glyphs and tables
    HarfBuzzHandles::TFont shaping;         // with Qt's advances
    HarfBuzzHandles::TFontFuncs funcs;
    HarfBuzzHandles::TBuffer buffer;
    std::vector<hb_position_t> advances;    // by glyph, 26.6 pixels; kUnknown while not asked

    // Asks Qt once for each glyph and keeps the answer in 1/64 pixel: 7.3 pixels give 467.2,
    // stored as 467.
    hb_position_t advance(hb_codepoint_t glyph)
    {
        if (advances.size() <= glyph)
            advances.resize(std::max<size_t>(glyph + 1, 256), kUnknown);
        if (advances[glyph] == kUnknown) {
            const quint32 index = glyph;
            QPointF qt;
            font.advancesForGlyphIndexes(&index, &qt, 1);
            advances[glyph] = hb_position_t(std::lround(qt.x() * 64.0));
        }
        return advances[glyph];
    }

    static void advancesOf(hb_font_t *, void *data, unsigned int count, const hb_codepoint_t *glyph,
                           unsigned int glyphStride, hb_position_t *advance, unsigned int advanceStride, void *)
    {
        auto *self = static_cast<TData *>(data);
        for (unsigned int i = 0; i < count; ++i) {
            *advance = self->advance(*glyph);
            // The strides are in bytes, as HarfBuzz may pass fields inside larger records;
            // stepping by element would read the wrong places.
            glyph = reinterpret_cast<const hb_codepoint_t *>(reinterpret_cast<const char *>(glyph) + glyphStride);
            advance = reinterpret_cast<hb_position_t *>(reinterpret_cast<char *>(advance) + advanceStride);
        }
    }
};

TFaceShaper::TFaceShaper(const QRawFont &font) : d(std::make_unique<TData>())
{
    d->font = font;
    if (!font.isValid() || font.pixelSize() <= 0)
        return;
    const HarfBuzzHandles::TFace builder(hb_face_builder_create());
    for (const char *tag : kShapingTables) {
        QByteArray table = font.fontTable(tag);
        if (table.isEmpty())
            continue;
        // A growing vector moves the QByteArray objects but not their heap bytes, so blobs made in
        // earlier rounds stay valid.
        d->tables.push_back(std::move(table));
        const QByteArray &data = d->tables.back();
        const HarfBuzzHandles::TBlob blob(
            hb_blob_create(data.constData(), uint(data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
        if (!hb_face_builder_add_table(builder.get(), tagOf(tag), blob.get()))
            return;
    }
    // one file of them, which the face keeps
    const HarfBuzzHandles::TBlob file(hb_face_reference_blob(builder.get()));
    // The joined blob has its own copy of the bytes, so the tables can go; from here on the
    // builder must not be read again.
    d->tables.clear();
    HarfBuzzHandles::TFace face(hb_face_create(file.get(), 0));
    // hb_face_create gives an empty face instead of null on bad data, so the glyph count is what
    // shows failure.
    if (hb_face_get_glyph_count(face.get()) == 0)
        return;
    hb_face_make_immutable(face.get());

    // sized as Qt sizes the fonts it shapes with: 26.6 pixels, y upwards
    const double pixels = font.pixelSize();
    const hb_position_t scale = hb_position_t(std::lround(pixels * 64.0));
    d->parent.reset(hb_font_create(face.get()));
    hb_font_set_scale(d->parent.get(), scale, -scale);
    hb_font_set_ppem(d->parent.get(), uint(pixels), uint(pixels));
    d->funcs.reset(hb_font_funcs_create());
    hb_font_funcs_set_glyph_h_advances_func(d->funcs.get(), &TData::advancesOf, nullptr, nullptr);
    hb_font_funcs_make_immutable(d->funcs.get());
    // The sub-font takes over scale and ppem when it is created, so both must be set on the parent
    // before. Callbacks it doesn't set itself are answered by the parent.
    d->shaping.reset(hb_font_create_sub_font(d->parent.get()));
    hb_font_set_funcs(d->shaping.get(), d->funcs.get(), d.get(), nullptr);
    d->buffer.reset(hb_buffer_create());
    if (!hb_buffer_allocation_successful(d->buffer.get()))
        return;
    d->face = std::move(face);
}

TFaceShaper::~TFaceShaper() = default;

bool TFaceShaper::usable() const
{
    return d->face != nullptr;
}

// Also false for an empty text, which yields no glyphs. After a false result out may be half
// filled and must not be used.
bool TFaceShaper::shape(std::u16string_view text, bool latin, TGlyphs &out)
{
    if (!usable())
        return false;
    hb_buffer_t *buffer = d->buffer.get();
    // Clearing drops direction, script and language too, which is why they are set again for each
    // text.
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.data()), int(text.size()), 0, int(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, latin ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(d->shaping.get(), buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    if (count == 0 || !infos || !positions)
        return false;
    // Sized by glyphs, not characters: a ligature makes one glyph of several characters.
    out.glyphs.resize(count);
    out.x.resize(count);
    // The pen adds up whole 1/64 pixels, so no rounding error builds up. After advances of 467 and
    // 320 it stands at 787, or 12.296875 pixels. An x_offset shifts its own glyph only and leaves
    // the pen alone.
    hb_position_t pen = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (positions[i].y_offset != 0)
            return false;
        out.glyphs[i] = infos[i].codepoint;
        out.x[i] = (pen + positions[i].x_offset) / 64.0;
        pen += positions[i].x_advance;
    }
    out.advance = pen / 64.0;
    return true;
}
