// The interface's text: TrueType faces through FreeType (the fonts the
// program depends on: DejaVu Sans, and WenQuanYi Micro Hei for the Chinese
// texts DejaVu lacks), glyphs rasterised once per pixel size into a shared
// atlas, and lines laid out with kerning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/canvas/glyph_atlas.h"

namespace veldrun::render {

enum class FontStyle { Regular, Bold };

// A glyph of a laid-out line: where its atlas picture goes, in pixels from
// the line's top-left corner.
struct PlacedGlyph {
  AtlasRect rect;
  int x = 0;
  int y = 0;
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;   // the pen's advance over the whole line
  int height = 0;  // the face's line height
};

// The faces of one style, tried in order for each character.
struct FontFiles {
  std::vector<std::filesystem::path> regular;
  std::vector<std::filesystem::path> bold;
};

// The fonts installed with the program's packages.
FontFiles systemFontFiles();

class Fonts {
 public:
  // Opens the files that exist; throws RenderError when no regular face can
  // be opened. Needs a current GL context (the atlas is a texture).
  explicit Fonts(const FontFiles& files);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // `text` (UTF-8) at `pixelSize`; characters no face has show the first
  // face's missing-glyph box. Glyphs that no longer fit empty the atlas,
  // which changes `generation()`.
  TextLine layout(std::string_view text, int pixelSize, FontStyle style = FontStyle::Regular);
  int lineHeight(int pixelSize, FontStyle style = FontStyle::Regular);

  const GlyphAtlas& atlas() const { return atlas_; }
  uint64_t generation() const { return generation_; }

 private:
  struct Face;
  struct Glyph {
    AtlasRect rect;
    int left = 0, top = 0, advance = 0;
  };
  using GlyphKey = std::tuple<const Face*, int, uint32_t>;  // face, pixel size, glyph index

  const std::vector<std::unique_ptr<Face>>& facesOf(FontStyle style) const;
  const Glyph& glyph(Face& face, int pixelSize, uint32_t index);
  TextLine layoutOnce(std::string_view text, int pixelSize, FontStyle style);

  void* library_ = nullptr;  // FT_Library, kept out of this header
  std::vector<std::unique_ptr<Face>> regular_;
  std::vector<std::unique_ptr<Face>> bold_;
  GlyphAtlas atlas_;
  std::map<GlyphKey, Glyph> glyphs_;
  uint64_t generation_ = 0;
};

}  // namespace veldrun::render
