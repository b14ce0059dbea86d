/*
 * Renders and measures text through one cache of open fonts, keyed by clamped pixel size and
 * boldness. Init must succeed first: until then Font returns null, Rasterize gives an empty bitmap
 * and the measuring methods give zeros. Rasterize, Measure, MeasureBlock and LineHeight get their
 * font from Font, which also handles the fallback from bold to regular. The measuring methods
 * create no surface, which makes them cheap enough for trying out many sizes.
 */
#include "platform/sdl/text_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/log.h"

namespace platform::sdl {
namespace {

int ClampSize(int pixelSize) {
  return std::clamp(pixelSize, 4, 512);
}

// Takes the sequence length from the lead byte, then requires that many continuation bytes of the
// form 10xxxxxx. For C3 A9 the lead asks for one more byte, and A9 & C0 is 80, so it passes; C3 at
// the end of the string fails the length test before anything past the end is read.
bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t extra = c < 0x80             ? 0
                              : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 4;
    if (extra == 4 || i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string DefaultBoldFont() {
  std::filesystem::path regular(TB_FONT_FILE);
  std::filesystem::path bold = regular.parent_path() / (regular.stem().string() + "-Bold.ttf");
  // With an error code, exists reports a failure as false instead of throwing, so an unreadable
  // folder simply means no bold face.
  std::error_code ec;
  return std::filesystem::exists(bold, ec) ? bold.string() : std::string();
}

// Without a bold font given, the one beside TB_FONT_FILE is tried, even when regularFont is some
// other file.
TextRasterizer::TextRasterizer(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)),
      boldPath_(boldFont.empty() ? DefaultBoldFont() : std::move(boldFont)) {}

bool TextRasterizer::Init() {
  if (ready_) return true;
  // SDL_ttf may already have been started elsewhere; ownsTtf_ records whether Shutdown has to stop
  // it.
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      eng::Log::Error(std::string("TEXT: SDL_ttf failed to start: ") + TTF_GetError());
      return false;
    }
    ownsTtf_ = true;
  }
  // Set before the trial font is opened, because Font refuses to work while ready_ is false;
  // Shutdown takes it back on failure.
  ready_ = true;
  if (!Font(32, false)) {
    Shutdown();
    return false;
  }
  return true;
}

void TextRasterizer::Shutdown() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  // Fonts have to be closed before TTF_Quit, and the map emptied so that a later Init opens them
  // afresh.
  fonts_.clear();
  if (ownsTtf_) TTF_Quit();
  ownsTtf_ = false;
  ready_ = false;
}

TTF_Font* TextRasterizer::Font(int pixelSize, bool bold) {
  if (!ready_) return nullptr;
  pixelSize = ClampSize(pixelSize);
  // Decided before the key is built, so without a bold face both styles share one open font per
  // size. The size is clamped before that for the same reason: 600 and 512 use the same entry.
  if (bold && boldPath_.empty()) bold = false;
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = bold ? boldPath_ : regularPath_;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font && bold) {
    if (!warnedBold_)
      eng::Log::Warning("TEXT: bold font \"" + path + "\" cannot be opened; using the regular one");
    warnedBold_ = true;
    // An empty path sends later bold requests straight to the regular face. The path variable
    // refers to this string, so the warning has to be built first. The call below recurses only
    // once, as it asks for the regular font.
    boldPath_.clear();
    return Font(pixelSize, false);
  }
  if (!font) eng::Log::Error("TEXT: cannot open font \"" + path + "\": " + TTF_GetError());
  fonts_[key] = font;  // a failure is remembered too, so it is logged once per size
  return font;
}

TextBitmap TextRasterizer::Rasterize(const std::string& text, const TextStyle& style) {
  TextBitmap out;
  if (text.empty()) return out;
  if (!ValidUtf8(text)) {
    eng::Log::Error("TEXT: text is not valid UTF-8 and is not drawn");
    return out;
  }
  TTF_Font* font = Font(style.pixelSize, style.bold);
  if (!font) return out;
  // The font object is shared by styles that differ only in alignment, so the alignment is set
  // before each rendering.
  TTF_SetFontWrappedAlign(font, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), white, static_cast<Uint32>(std::max(style.wrapWidth, 0)));
  if (!surface) {
    // A string of only line breaks renders nothing; that is not worth an error.
    if (text.find_first_not_of("\n\r ") != std::string::npos)
      eng::Log::Error(std::string("TEXT: rendering failed: ") + TTF_GetError());
    return out;
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, so coverage is the
  // fourth byte of each pixel. Colour is dropped, which is why the text is rendered in plain
  // white.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    eng::Log::Error(std::string("TEXT: converting the glyph surface failed: ") + SDL_GetError());
    return out;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, which may be larger than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<std::size_t>(y * out.width + x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

std::pair<int, int> TextRasterizer::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty() || !ValidUtf8(text)) return {0, 0};
  int width = 0, lines = 0;
  std::size_t start = 0;
  // The comparison includes the end of the text, so a trailing line break counts as one more,
  // empty line: "a\n" has two lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, w);
    ++lines;
    start = end + 1;
  }
  return {width, lines * TTF_FontLineSkip(font)};
}

// Fills each line with words while the line measured as a whole stays within wrapWidth. With a
// limit of 100, words 40 and 50 wide and a space of 5 share a line of 95; a next word of 30 would
// make 130, so it starts a new line. A single word wider than the limit stays whole, so the
// returned width can exceed wrapWidth.
std::pair<int, int> TextRasterizer::MeasureBlock(const std::string& text, const TextStyle& style) {
  if (style.wrapWidth <= 0) return Measure(text, style.pixelSize, style.bold);
  TTF_Font* font = Font(style.pixelSize, style.bold);
  if (!font || text.empty() || !ValidUtf8(text)) return {0, 0};
  auto widthOf = [font](const std::string& s) {
    int w = 0, h = 0;
    return !s.empty() && TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
  };
  // Greedy word wrap, the way SDL_ttf breaks wrapped text.
  int width = 0, lines = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string current;
    std::size_t pos = start;
    while (pos < end) {
      std::size_t space = text.find(' ', pos);
      // A space beyond this line belongs to a later one, so the word ends at the line break.
      if (space == std::string::npos || space > end) space = end;
      std::string word = text.substr(pos, space - pos);
      std::string candidate = current.empty() ? word : current + " " + word;
      if (current.empty() || widthOf(candidate) <= style.wrapWidth) {
        current = std::move(candidate);
      } else {
        width = std::max(width, widthOf(current));
        ++lines;
        current = std::move(word);
      }
      pos = space + 1;
    }
    width = std::max(width, widthOf(current));
    ++lines;
    start = end + 1;
  }
  return {width, lines * TTF_FontLineSkip(font)};
}

int TextRasterizer::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace platform::sdl
