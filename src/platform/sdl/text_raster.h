// TextRasterizer: turns UTF-8 text into coverage bitmaps with SDL2_ttf (DejaVu Sans by default).
//
// Pure CPU work, no window or GL needed, so it can be tested alone. Fonts are opened lazily per
// pixel size and style and kept open until Shutdown. A bitmap holds one byte of coverage per
// pixel (rows top-down); colour is applied when drawing, so one bitmap serves every tint.
// Lines break at '\n' and, with a wrap width, at word boundaries. Bad input (invalid UTF-8, a
// missing font file) logs an error with the "TEXT: " tag and yields an empty bitmap.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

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
  ~TextRasterizer() { Shutdown(); }

  // Starts SDL_ttf; false (logged) when it cannot start or the regular font cannot be opened.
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

 private:
  TTF_Font* Font(int pixelSize, bool bold);

  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  bool ready_ = false;
  bool ownsTtf_ = false;
  bool warnedBold_ = false;
};

// The bold face next to the default font, when it exists ("DejaVuSans-Bold.ttf").
std::string DefaultBoldFont();

}  // namespace platform::sdl
