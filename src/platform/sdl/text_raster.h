// TextRasterizer: turns UTF-8 text into coverage bitmaps with stb_truetype (DejaVu Sans by
// default), the same on the desktop and in the browser.
//
// Pure CPU work, no window or GL needed, so it can be tested alone. A pixel size is the font's em
// in pixels; lines are spaced by the font's own line gap and glyphs advance by whole pixels with
// the font's kerning. The font files are read at Init (the bold one on first use) and kept until
// Shutdown. A bitmap holds one byte of coverage per
// pixel (rows top-down); colour is applied when drawing, so one bitmap serves every tint.
// Lines break at '\n' and, with a wrap width, at word boundaries. Bad input (invalid UTF-8, a
// missing font file) logs an error with the "TEXT: " tag and yields an empty bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::sdl {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  int pixelSize = 32;  // clamped to 4..512
  bool bold = false;
  int wrapWidth = 0;                  // pixels; 0 = break only at '\n'
  TextAlign align = TextAlign::Left;  // of the lines within the block
  auto operator<=>(const TextStyle&) const = default;
};

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, rows top-down
  bool empty() const { return width <= 0 || height <= 0; }
};

class TextRasterizer {
 public:
  // `regularFont` and `boldFont` are TrueType files; the bold one falls back to the regular.
  explicit TextRasterizer(std::string regularFont = TB_FONT_FILE, std::string boldFont = "");
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;
  ~TextRasterizer();

  // Reads the regular font; false (logged) when it cannot be read or is not a TrueType font.
  bool Init();
  void Shutdown();
  bool ready() const { return ready_; }

  TextBitmap Rasterize(const std::string& text, const TextStyle& style);
  // Width and height in pixels the text would take on one line per '\n' (no wrapping).
  std::pair<int, int> Measure(const std::string& text, int pixelSize, bool bold);
  // Width and height of the block Rasterize would produce for this style, wrapping included.
  std::pair<int, int> MeasureBlock(const std::string& text, const TextStyle& style);
  // Height of one line at this size.
  int LineHeight(int pixelSize, bool bold);

  struct Face;  // one font file, parsed; opaque outside text_raster.cpp

 private:
  Face* FaceFor(bool bold);

  std::string regularPath_, boldPath_;
  std::unique_ptr<Face> regular_, bold_;
  bool ready_ = false;
  bool warnedBold_ = false;
};

// The bold face next to the default font, when it exists ("DejaVuSans-Bold.ttf").
std::string DefaultBoldFont();

}  // namespace platform::sdl
