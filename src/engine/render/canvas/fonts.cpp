/*
 * Turns UTF-8 text into rectangles of a shared glyph atlas with pixel positions. Layout picks a
 * face for each character, takes the glyph from a cache or rasterises it into the atlas, and moves
 * a pen along the line. Cache, atlas and generation belong together: when the atlas fills up, the
 * first two are emptied and the generation rises, so rectangles handed out earlier no longer hold.
 * A face keeps the pixel size set last, so the size is set before metrics or glyphs are read.
 */
#include "engine/render/canvas/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "common/log.h"
#include "common/text.h"
#include "engine/render/gl/render_error.h"

namespace veldrun::render {

namespace {

constexpr std::string_view kComponent = "Fonts";
constexpr int kMaxPixelSize = 256;

}  // namespace

struct Fonts::Face {
  FT_Face face = nullptr;
  int size = 0;  // the pixel size set last

  void setSize(int pixelSize) {
    if (size == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    size = pixelSize;
  }
  ~Face() { FT_Done_Face(face); }
};

FontFiles systemFontFiles() {
  const std::filesystem::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  return {.regular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", cjk},
          .bold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", cjk}};
}

Fonts::Fonts(const FontFiles& files) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw RenderError("FreeType could not be started");
  library_ = library;
  // Files that fail to open are skipped; the rest keep their order, in which layoutOnce tries
  // them.
  auto open = [&](const std::vector<std::filesystem::path>& paths,
                  std::vector<std::unique_ptr<Face>>& faces) {
    for (const std::filesystem::path& path : paths) {
      FT_Face face = nullptr;
      if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        log::info(kComponent, "The font {} is not available.", path.string());
        continue;
      }
      faces.push_back(std::make_unique<Face>());
      faces.back()->face = face;
    }
  };
  open(files.regular, regular_);
  open(files.bold, bold_);
  if (regular_.empty()) {
    FT_Done_FreeType(library);
    throw RenderError("No interface font could be opened (the package fonts-dejavu-core provides it)");
  }
}

Fonts::~Fonts() {
  glyphs_.clear();
  // The faces go before the library, because FT_Done_FreeType also frees faces still open and
  // their destructors would then free them again.
  regular_.clear();
  bold_.clear();
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Never returns an empty list, since the constructor throws without a regular face; callers rely
// on this when they take front().
const std::vector<std::unique_ptr<Fonts::Face>>& Fonts::facesOf(FontStyle style) const {
  return style == FontStyle::Bold && !bold_.empty() ? bold_ : regular_;
}

const Fonts::Glyph& Fonts::glyph(Face& face, int pixelSize, uint32_t index) {
  const GlyphKey key{&face, pixelSize, index};
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  face.setSize(pixelSize);
  Glyph glyph;
  // A glyph that fails to load is cached as well, with an advance of 0.
  if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // FreeType gives the advance in 1/64 pixel: 672 becomes 10, the half pixel dropped.
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    std::optional<AtlasRect> rect = atlas_.add(bitmap.buffer, static_cast<int>(bitmap.width),
                                               static_cast<int>(bitmap.rows), bitmap.pitch);
    if (!rect) {
      // Full: start the atlas over; what was laid out before keeps stale
      // rectangles, which the generation tells its users.
      atlas_.clear();
      glyphs_.clear();
      ++generation_;
      rect = atlas_.add(bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                        bitmap.pitch);
    }
    if (rect) glyph.rect = *rect;
  }
  // The reference holds until the map is next cleared, which a later call may do, so use it before
  // asking for another glyph.
  return glyphs_.emplace(key, glyph).first->second;
}

int Fonts::lineHeight(int pixelSize, FontStyle style) {
  Face& face = *facesOf(style).front();
  face.setSize(std::clamp(pixelSize, 1, kMaxPixelSize));
  return static_cast<int>(face.face->size->metrics.height >> 6);
}

TextLine Fonts::layout(std::string_view text, int pixelSize, FontStyle style) {
  const uint64_t generation = generation_;
  TextLine line = layoutOnce(text, std::clamp(pixelSize, 1, kMaxPixelSize), style);
  // The atlas started over midway: the line's first glyphs point into the old one.
  if (generation_ != generation) line = layoutOnce(text, std::clamp(pixelSize, 1, kMaxPixelSize), style);
  return line;
}

TextLine Fonts::layoutOnce(std::string_view text, int pixelSize, FontStyle style) {
  const std::vector<std::unique_ptr<Face>>& faces = facesOf(style);
  Face& primary = *faces.front();
  primary.setSize(pixelSize);
  const int ascender = static_cast<int>(primary.face->size->metrics.ascender >> 6);
  TextLine line;
  line.height = static_cast<int>(primary.face->size->metrics.height >> 6);
  int pen = 0;
  Face* previousFace = nullptr;
  FT_UInt previousIndex = 0;
  for (char32_t c : text::utf8ToCodePoints(text)) {
    Face* face = &primary;
    FT_UInt index = 0;
    // Index 0 means the face lacks the character; if no face has it, the first face draws its
    // glyph 0.
    for (const std::unique_ptr<Face>& candidate : faces) {
      if ((index = FT_Get_Char_Index(candidate->face, c)) != 0) {
        face = candidate.get();
        break;
      }
    }
    face->setSize(pixelSize);
    // Glyph indices count within one face, so no kerning pair spans a change of face.
    if (face == previousFace && previousIndex != 0 && FT_HAS_KERNING(face->face)) {
      FT_Vector kerning{};
      FT_Get_Kerning(face->face, previousIndex, index, FT_KERNING_DEFAULT, &kerning);
      pen += static_cast<int>(kerning.x >> 6);
    }
    const Glyph& g = glyph(*face, pixelSize, index);
    // Glyph tops are measured up from the baseline, so an ascender of 15 and a top of 11 give y 4.
    // Blanks such as spaces add no picture but still move the pen.
    if (g.rect.width > 0) line.glyphs.push_back({g.rect, pen + g.left, ascender - g.top});
    pen += g.advance;
    previousFace = face;
    previousIndex = index;
  }
  line.width = pen;
  return line;
}

}  // namespace veldrun::render
