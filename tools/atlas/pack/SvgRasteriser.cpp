/*
 * Loads an SVG with librsvg, draws it through cairo at the scaled size, and converts cairo's
 * pixels to the atlas format. The scale acts only through the size of the surface and the
 * viewport. Library objects are held by unique_ptr, so each early return releases them. Colour
 * bleeding is a separate step that the caller runs on the finished picture, since the conversion
 * leaves fully transparent pixels black.
 */
#include "tools/atlas/pack/SvgRasteriser.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/log/Log.h"

namespace atlas {
namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of `error`: the text is copied before the error is freed, so the caller must not
// use the pointer afterwards. Null is accepted.
std::string TakeError(GError* error) {
    if (error == nullptr) return "unknown error";
    std::string text = error->message ? error->message : "unknown error";
    g_error_free(error);
    return text;
}

// Width and height in CSS pixels: the explicit width/height when present, else the viewBox.
bool DocumentSize(RsvgHandle* handle, double& w, double& h) {
    // Fixes how physical units convert, so 1in becomes 96 pixels; it has to precede the size
    // query.
    rsvg_handle_set_dpi(handle, 96.0);
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    // Reached when the SVG gives no usable pixel size of its own. An empty viewBox is refused, as
    // it would lead to a picture without pixels.
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        w = viewBox.width;
        h = viewBox.height;
        return true;
    }
    return false;
}

}  // namespace

bool SvgRasteriser::Rasterise(const std::string& path, float scale, int maxSide, RgbaImage& out) {
    // Cleared first, so that each failing return leaves `out` empty even if the caller reuses an
    // image.
    out = RgbaImage{};
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle) {
        eng::Log::Errorf("gg-atlas: {}: cannot read SVG ({}), skipped", path, TakeError(error));
        return false;
    }
    double docW = 0, docH = 0;
    if (!DocumentSize(handle.get(), docW, docH)) {
        eng::Log::Errorf("gg-atlas: {}: no width, height or viewBox, skipped", path);
        return false;
    }
    // Rounds to the nearest pixel: 25 at scale 1.5 is 37.5 and becomes 38. A side that rounds to 0
    // is refused below.
    const int w = static_cast<int>(std::lround(docW * scale));
    const int h = static_cast<int>(std::lround(docH * scale));
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        eng::Log::Errorf("gg-atlas: {}: size {}x{} px is outside 1..{}, skipped", path, w, h,
                         maxSide);
        return false;
    }

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // cairo reports failure through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::Errorf("gg-atlas: {}: cannot make a {}x{} surface, skipped", path, w, h);
        return false;
    }
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // Uses the rounded size, so the drawing is fitted to the whole surface rather than to the
    // fractional document size.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // `error` can be passed again because it is still null after a successful load, as GLib
    // requires.
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        eng::Log::Errorf("gg-atlas: {}: cannot render ({}), skipped", path, TakeError(error));
        return false;
    }
    // cairo asks for a flush before its pixel memory is read directly, so that pending drawing is
    // finished.
    cairo_surface_flush(surface.get());
    // The stride comes from cairo, whose rows may be longer than w * 4. The pixels are copied into
    // `out` before the surface is destroyed.
    PremultipliedToStraight(cairo_image_surface_get_data(surface.get()), w, h,
                            cairo_image_surface_get_stride(surface.get()), out);
    return true;
}

void SvgRasteriser::PremultipliedToStraight(const uint8_t* src, int width, int height, int stride,
                                            RgbaImage& out) {
    out.Resize(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Read whole words: cairo stores ARGB in native byte order.
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            const uint32_t a = p >> 24;
            uint8_t* d = out.At(x, y);
            // Avoids dividing by zero below. No colour can be recovered at alpha 0;
            // BleedColourIntoTransparent may supply one later.
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            auto unpremultiply = [a](uint32_t c) {
                // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. A colour above its alpha would pass 255, so the result is capped: c = 130
                // at a = 128 gives 259.
                uint32_t v = (c * 255 + a / 2) / a;
                return static_cast<uint8_t>(v > 255 ? 255 : v);
            };
            d[0] = unpremultiply(r);
            d[1] = unpremultiply(g);
            d[2] = unpremultiply(b);
            d[3] = static_cast<uint8_t>(a);
        }
    }
}

void SvgRasteriser::BleedColourIntoTransparent(RgbaImage& image, int passes) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return;
    // 1 = carries a colour (visible, or filled by an earlier pass).
    std::vector<uint8_t> known(static_cast<size_t>(w) * h), next;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) known[static_cast<size_t>(y) * w + x] = image.At(x, y)[3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Pixels filled in this pass are marked only in `next`, so they become sources one pass
        // later. Marking them in `known` at once would let colour run on in scan order, beyond one
        // pixel per pass.
        next = known;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y) * w + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                // All eight neighbours count, diagonals included; positions off the image are left
                // out of the average.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        if (!known[static_cast<size_t>(ny) * w + nx]) continue;
                        const uint8_t* s = image.At(nx, ny);
                        sum[0] += s[0];
                        sum[1] += s[1];
                        sum[2] += s[2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* d = image.At(x, y);
                // Rounded average of the n known neighbours: 200 and 201 give (401 + 1) / 2 = 201.
                // Only three channels are written, so alpha stays 0.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
                next[static_cast<size_t>(y) * w + x] = 1;
                changed = true;
            }
        }
        known.swap(next);
        // Nothing changed means nothing is left to fill, or the image has no visible pixel to
        // start from.
        if (!changed) break;
    }
}

}  // namespace atlas
