#include "art/svg.h"

#include <algorithm>

#include "art/cairo_pixels.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds: librsvg, pango and fontconfig keep caches for the life of
// the process and never free them; those are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:librsvg-2.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libfontconfig.so\n";
}
#endif

namespace zorvi::art {

struct SvgDocument::Impl {
  RsvgHandle* handle = nullptr;
  ~Impl() {
    if (handle) svg_library()->object_unref(handle);
  }
};

namespace {

std::string take_error(GError* error) {
  std::string msg = error && error->message ? error->message : "unknown error";
  if (error) svg_library()->error_free(error);
  return msg;
}

// The document's own canvas: its size in pixels, else its viewBox, else a
// square; element positions are measured inside it.
RsvgRectangle canvas_of(RsvgHandle* h) {
  gdouble w = 0, hh = 0;
  if (svg_functions().handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0) return {0, 0, w, hh};
  gboolean has_w = FALSE, has_h = FALSE, has_vb = FALSE;
  RsvgLength lw{}, lh{};
  RsvgRectangle vb{};
  svg_functions().handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
  if (has_vb && vb.width > 0 && vb.height > 0) return {0, 0, vb.width, vb.height};
  return {0, 0, 1000, 1000};
}

// Where an element lands on the document's canvas, all transforms applied.
RsvgRectangle ink_rect(RsvgHandle* h, const std::string& id) {
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const std::string ref = "#" + id;
  const RsvgRectangle canvas = canvas_of(h);
  if (!svg_functions().handle_get_geometry_for_layer(h, ref.c_str(), &canvas, &ink, &logical, &error))
    throw ArtError("SVG element " + id + ": " + take_error(error));
  if (logical.width <= 0 || logical.height <= 0) throw ArtError("SVG element " + id + " is empty");
  // The ink extent also counts filter regions and hidden helpers, which can
  // be far larger than what shows; take it only when it merely adds the
  // outline's stroke to the geometry, else the geometry itself.
  const double margin = 0.03 * std::max(logical.width, logical.height);
  const bool ink_is_stroke = ink.x <= logical.x && ink.y <= logical.y &&
                             ink.x >= logical.x - margin && ink.y >= logical.y - margin &&
                             ink.x + ink.width >= logical.x + logical.width &&
                             ink.y + ink.height >= logical.y + logical.height &&
                             ink.x + ink.width <= logical.x + logical.width + margin &&
                             ink.y + ink.height <= logical.y + logical.height + margin;
  return ink_is_stroke ? ink : logical;
}

}  // namespace

SvgDocument::SvgDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SvgDocument::SvgDocument(SvgDocument&&) noexcept = default;
SvgDocument& SvgDocument::operator=(SvgDocument&&) noexcept = default;
SvgDocument::~SvgDocument() = default;

SvgDocument SvgDocument::from_file(const std::string& path) {
  GError* error = nullptr;
  auto impl = std::make_unique<Impl>();
  impl->handle = svg_functions().handle_new_from_file(path.c_str(), &error);
  if (!impl->handle) throw ArtError("cannot read SVG " + path + ": " + take_error(error));
  return SvgDocument(std::move(impl));
}

SvgDocument SvgDocument::from_text(const std::string& text) {
  GError* error = nullptr;
  auto impl = std::make_unique<Impl>();
  impl->handle = svg_functions().handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!impl->handle) throw ArtError("cannot parse SVG text: " + take_error(error));
  return SvgDocument(std::move(impl));
}

bool SvgDocument::has_element(const std::string& id) const {
  const std::string ref = "#" + id;
  return svg_functions().handle_has_sub(impl_->handle, ref.c_str());
}

Size SvgDocument::element_size(const std::string& id) const {
  const RsvgRectangle r = ink_rect(impl_->handle, id);
  return {r.width, r.height};
}

Size SvgDocument::document_size() const {
  const RsvgRectangle c = canvas_of(impl_->handle);
  return {c.width, c.height};
}

Pixels SvgDocument::render_element(const std::string& id, int width, int height) const {
  const RsvgRectangle r = ink_rect(impl_->handle, id);
  const RsvgRectangle canvas = canvas_of(impl_->handle);
  CairoSurface surface = make_surface(width, height);
  Cairo cr(svg_functions().create(surface.get()));
  // Draw the element in place on the document's canvas, with the canvas
  // moved and scaled so that the element's extent covers the picture.
  svg_functions().scale(cr.get(), width / r.width, height / r.height);
  svg_functions().translate(cr.get(), -r.x, -r.y);
  svg_functions().rectangle(cr.get(), r.x, r.y, r.width, r.height);
  svg_functions().clip(cr.get());
  GError* error = nullptr;
  const std::string ref = "#" + id;
  if (!svg_functions().handle_render_layer(impl_->handle, cr.get(), ref.c_str(), &canvas, &error))
    throw ArtError("rendering SVG element " + id + ": " + take_error(error));
  return pixels_from_surface(surface.get());
}

Pixels SvgDocument::render(int width, int height) const {
  const Size s = document_size();
  if (s.width <= 0 || s.height <= 0) throw ArtError("SVG document has no size");
  CairoSurface surface = make_surface(width, height);
  Cairo cr(svg_functions().create(surface.get()));
  svg_functions().scale(cr.get(), width / s.width, height / s.height);
  const RsvgRectangle viewport{0, 0, s.width, s.height};
  GError* error = nullptr;
  if (!svg_functions().handle_render_document(impl_->handle, cr.get(), &viewport, &error))
    throw ArtError("rendering SVG: " + take_error(error));
  return pixels_from_surface(surface.get());
}

Pixels render_svg_text(const std::string& text, int width, int height) {
  return SvgDocument::from_text(text).render(width, height);
}

}  // namespace zorvi::art
