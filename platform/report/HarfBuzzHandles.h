#pragma once

// For the report core's own sources only: its public headers name no
// HarfBuzz type.

#include <QtEndian>

#include <hb.h>

#include <memory>

namespace HarfBuzzHandles {

inline hb_tag_t tagOf(const char *name)
{
    return qFromBigEndian<quint32>(name);
}

// HarfBuzz objects, each released with its own function.
template <class T, void (*Release)(T *)>
struct TRelease
{
    void operator()(T *object) const { Release(object); }
};
using TFace = std::unique_ptr<hb_face_t, TRelease<hb_face_t, hb_face_destroy>>;
using TBlob = std::unique_ptr<hb_blob_t, TRelease<hb_blob_t, hb_blob_destroy>>;
using TFont = std::unique_ptr<hb_font_t, TRelease<hb_font_t, hb_font_destroy>>;
using TBuffer = std::unique_ptr<hb_buffer_t, TRelease<hb_buffer_t, hb_buffer_destroy>>;
using TFontFuncs = std::unique_ptr<hb_font_funcs_t, TRelease<hb_font_funcs_t, hb_font_funcs_destroy>>;

} // namespace HarfBuzzHandles
