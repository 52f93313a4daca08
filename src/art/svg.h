#pragma once
// SVG documents rendered to pixels with librsvg and cairo.

#include <memory>
#include <string>

#include "art/pixels.h"

namespace zorvi::art {

struct Size {
  double width = 0;
  double height = 0;
};

class SvgDocument {
 public:
  // Parses a file (plain or gzip-compressed .svgz). Throws ArtError.
  static SvgDocument from_file(const std::string& path);
  // Parses SVG text held in memory. Throws ArtError.
  static SvgDocument from_text(const std::string& text);

  SvgDocument(SvgDocument&&) noexcept;
  SvgDocument& operator=(SvgDocument&&) noexcept;
  ~SvgDocument();

  bool has_element(const std::string& id) const;
  // Extent of an element in document units (its ink, strokes included).
  Size element_size(const std::string& id) const;
  // Size of the whole document in pixels at 96 dpi.
  Size document_size() const;

  // Renders one element so that its extent fills width x height exactly.
  Pixels render_element(const std::string& id, int width, int height) const;
  // Renders the whole document stretched to width x height.
  Pixels render(int width, int height) const;

 private:
  struct Impl;
  explicit SvgDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Parses and renders SVG text in one step.
Pixels render_svg_text(const std::string& text, int width, int height);

}  // namespace zorvi::art
