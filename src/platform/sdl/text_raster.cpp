/*
 * Lays out UTF-8 text with stb_truetype and renders it into a coverage bitmap, or only measures
 * it. Init loads the regular face and must succeed before anything is drawn or measured; the bold
 * one is loaded by FaceFor on first use. Rasterize and the measuring methods share one path: check
 * the UTF-8, pick the face, scale it with SizeOf, split into lines, add up the widths with
 * LineWidth. Because of that, a measured size agrees with the bitmap drawn later, and a change to
 * spacing must be made in both LineWidth and the drawing loop.
 */
#include "platform/sdl/text_raster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

// stb_truetype is compiled here, privately; its own code is not held to our warning set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform::sdl {

// A loaded font with its lookup caches. `info` points into `bytes`, so the bytes must stay
// unchanged for as long as the face is used. The caches hold glyph numbers and font units, not
// pixels, so they serve every size.
struct TextRasterizer::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  std::unordered_map<std::uint32_t, int> glyphs;         // code point → glyph
  std::unordered_map<std::uint64_t, int> kerning;        // glyph pair → font units
  std::unordered_map<int, int> advances;                 // glyph → font units

  // A code point the font lacks gives glyph 0, the font's missing-glyph shape, and that answer is
  // cached too.
  int Glyph(std::uint32_t codePoint) {
    auto [it, fresh] = glyphs.try_emplace(codePoint, 0);
    if (fresh) it->second = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
    return it->second;
  }
  int Advance(int glyph) {
    auto [it, fresh] = advances.try_emplace(glyph, 0);
    if (fresh) stbtt_GetGlyphHMetrics(&info, glyph, &it->second, nullptr);
    return it->second;
  }
  int Kern(int left, int right) {
    // The left glyph fills the high 32 bits and the right one the low, so the pairs (5, 7) and (7,
    // 5) get different keys.
    const std::uint64_t key = static_cast<std::uint64_t>(left) << 32 | static_cast<std::uint32_t>(right);
    auto [it, fresh] = kerning.try_emplace(key, 0);
    if (fresh) it->second = stbtt_GetGlyphKernAdvance(&info, left, right);
    return it->second;
  }
};

namespace {

// Keeps the scale above zero and bounds the size of glyph bitmaps: 0 becomes 4, 1000 becomes 512.
int ClampSize(int pixelSize) {
  return std::clamp(pixelSize, 4, 512);
}

// Checks that each lead byte is followed by its continuation bytes within the string, which lets
// Decode index ahead without bounds checks. For the bytes C3 A9, C3 asks for one more byte and A9
// has the top bits 10, so they pass; C3 at the very end fails, as does a lone A9.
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

// Code points of valid UTF-8 (checked by ValidUtf8 first).
std::vector<std::uint32_t> Decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    // Keeps the payload bits of the lead byte, then adds six per continuation byte: C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1Fu : extra == 2 ? c & 0x0Fu : c & 0x07u;
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A face at one pixel size: whole-pixel ascent and line spacing, rounded up as font renderers do.
struct Sized {
  float scale = 0.0f;
  int ascent = 0;
  int lineSkip = 0;
};

// An empty file counts as read, so callers test for empty bytes themselves.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <= a trailing break yields a last empty line: "a\n" gives "a" and "". Even empty text
  // gives one line, so the result is never empty.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Looks beside TB_FONT_FILE, whichever regular font the constructor was given: "dir/Name.ttf"
// leads to "dir/Name-Bold.ttf". The error_code overload makes a failed lookup count as absent
// instead of throwing.
std::string DefaultBoldFont() {
  std::filesystem::path regular(TB_FONT_FILE);
  std::filesystem::path bold = regular.parent_path() / (regular.stem().string() + "-Bold.ttf");
  std::error_code ec;
  return std::filesystem::exists(bold, ec) ? bold.string() : std::string();
}

TextRasterizer::TextRasterizer(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)),
      boldPath_(boldFont.empty() ? DefaultBoldFont() : std::move(boldFont)) {}

TextRasterizer::~TextRasterizer() { Shutdown(); }

bool TextRasterizer::Init() {
  if (ready_) return true;
  auto face = std::make_unique<Face>();
  if (!ReadFile(regularPath_, face->bytes) || face->bytes.empty()) {
    eng::Log::Error(TextLog::CannotOpenFont, "TEXT: cannot open font \"" + regularPath_ + "\"");
    return false;
  }
  // Finds the first font of a collection, 0 for a plain font file, and a negative value for data
  // that is not a font.
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    eng::Log::Error(TextLog::NotATrueTypeFont,
                    "TEXT: cannot open font \"" + regularPath_ + "\": not a TrueType font");
    return false;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  // Stored only once everything has worked, so a failed Init leaves the object not ready and can
  // be tried again.
  regular_ = std::move(face);
  ready_ = true;
  return true;
}

void TextRasterizer::Shutdown() {
  regular_.reset();
  bold_.reset();
  ready_ = false;
}

// Returns null before Init, otherwise a face owned by this object and valid until Shutdown. If the
// bold font fails to load, its path is cleared, so later calls take the regular face at once
// without reading the file; Shutdown does not restore the path.
TextRasterizer::Face* TextRasterizer::FaceFor(bool bold) {
  if (!ready_) return nullptr;
  if (!bold || boldPath_.empty()) return regular_.get();
  if (bold_) return bold_.get();
  auto face = std::make_unique<Face>();
  const bool read = ReadFile(boldPath_, face->bytes) && !face->bytes.empty();
  // A failed read gives -1, so stb_truetype is never handed an empty buffer.
  const int offset = read ? stbtt_GetFontOffsetForIndex(face->bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    if (!warnedBold_)
      eng::Log::Warning(
          TextLog::BoldFontUnusable,
          "TEXT: bold font \"" + boldPath_ + "\" cannot be opened; using the regular one");
    warnedBold_ = true;
    boldPath_.clear();
    return regular_.get();
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  bold_ = std::move(face);
  return bold_.get();
}

namespace {

Sized SizeOf(TextRasterizer::Face& face, int pixelSize);
int LineWidth(TextRasterizer::Face& face, const Sized& sized, std::string_view line);
std::vector<std::string> WrapLines(TextRasterizer::Face& face, const Sized& sized,
                                   const std::string& text, int wrapWidth);

}  // namespace

TextBitmap TextRasterizer::Rasterize(const std::string& text, const TextStyle& style) {
  TextBitmap out;
  if (text.empty()) return out;
  if (!ValidUtf8(text)) {
    eng::Log::Error(TextLog::NotUtf8, "TEXT: text is not valid UTF-8 and is not drawn");
    return out;
  }
  Face* face = FaceFor(style.bold);
  if (!face) return out;
  const Sized sized = SizeOf(*face, ClampSize(style.pixelSize));
  const std::vector<std::string> lines = WrapLines(*face, sized, text, style.wrapWidth);
  std::vector<int> widths;
  for (const std::string& line : lines) widths.push_back(LineWidth(*face, sized, line));
  // WrapLines returns at least one line, so there is a maximum to dereference.
  out.width = *std::max_element(widths.begin(), widths.end());
  out.height = static_cast<int>(lines.size()) * sized.lineSkip;
  if (out.width <= 0) return {};  // only line breaks and blanks: nothing to draw
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  std::vector<unsigned char> glyphPixels;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    // The room left beside this line: in a bitmap 100 wide, a line of 61 leaves 39, so the pen
    // starts at 19 when centred and at 39 when right-aligned.
    const int slack = out.width - widths[li];
    int pen = style.align == TextAlign::Center  ? slack / 2
              : style.align == TextAlign::Right ? slack
                                                : 0;
    // With lineSkip 38 and ascent 30, the second line's baseline is at row 68.
    const int baseline = static_cast<int>(li) * sized.lineSkip + sized.ascent;
    int previous = -1;
    for (std::uint32_t cp : Decode(lines[li])) {
      const int glyph = face->Glyph(cp);
      if (previous >= 0)
        pen += static_cast<int>(std::lround(face->Kern(previous, glyph) * sized.scale));
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The box is relative to the pen and the baseline with y growing downwards, so y0 is
      // negative for ink above the baseline. A space has an empty box and only moves the pen.
      stbtt_GetGlyphBitmapBox(&face->info, glyph, sized.scale, sized.scale, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        glyphPixels.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
        stbtt_MakeGlyphBitmap(&face->info, glyphPixels.data(), gw, gh, gw, sized.scale, sized.scale,
                              glyph);
        for (int y = 0; y < gh; ++y) {
          const int ty = baseline + y0 + y;
          if (ty < 0 || ty >= out.height) continue;
          for (int x = 0; x < gw; ++x) {
            const int tx = pen + x0 + x;
            if (tx < 0 || tx >= out.width) continue;
            std::uint8_t& texel = out.coverage[static_cast<std::size_t>(ty * out.width + tx)];
            // Neighbouring glyphs' soft edges add up where they touch.
            texel = static_cast<std::uint8_t>(
                std::min(255, texel + glyphPixels[static_cast<std::size_t>(y * gw + x)]));
          }
        }
      }
      // Kerning and advance are rounded one by one, exactly as in LineWidth; rounding differently
      // here could push glyphs past the bitmap's edge, where they are clipped.
      pen += static_cast<int>(std::lround(face->Advance(glyph) * sized.scale));
      previous = glyph;
    }
  }
  return out;
}

// Splits at line breaks only and never wraps. Bad UTF-8 gives {0, 0} without a log entry. Text
// made of line breaks alone still has a height: "\n" measures 0 by two lines, though Rasterize
// returns an empty bitmap for it.
std::pair<int, int> TextRasterizer::Measure(const std::string& text, int pixelSize, bool bold) {
  Face* face = FaceFor(bold);
  if (!face || text.empty() || !ValidUtf8(text)) return {0, 0};
  const Sized sized = SizeOf(*face, ClampSize(pixelSize));
  int width = 0, lines = 0;
  for (const std::string& line : SplitLines(text)) {
    width = std::max(width, LineWidth(*face, sized, line));
    ++lines;
  }
  return {width, lines * sized.lineSkip};
}

// Wraps with the same WrapLines call as Rasterize, so the line count matches what gets drawn.
std::pair<int, int> TextRasterizer::MeasureBlock(const std::string& text, const TextStyle& style) {
  if (style.wrapWidth <= 0) return Measure(text, style.pixelSize, style.bold);
  Face* face = FaceFor(style.bold);
  if (!face || text.empty() || !ValidUtf8(text)) return {0, 0};
  const Sized sized = SizeOf(*face, ClampSize(style.pixelSize));
  int width = 0, lines = 0;
  for (const std::string& line : WrapLines(*face, sized, text, style.wrapWidth)) {
    width = std::max(width, LineWidth(*face, sized, line));
    ++lines;
  }
  return {width, lines * sized.lineSkip};
}

int TextRasterizer::LineHeight(int pixelSize, bool bold) {
  Face* face = FaceFor(bold);
  return face ? SizeOf(*face, ClampSize(pixelSize)).lineSkip : 0;
}

namespace {

// The descent is negative in font units, so subtracting it adds height. With 2048 units per em,
// ascent 1900, descent -500, no gap and size 32, the scale is 1/64: ascent 29.7 becomes 30,
// descent -7.8 becomes -7, and lineSkip is max(38, 37) = 38.
Sized SizeOf(TextRasterizer::Face& face, int pixelSize) {
  Sized s;
  s.scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
  s.ascent = static_cast<int>(std::ceil(face.ascent * s.scale));
  const int descent = static_cast<int>(std::ceil(face.descent * s.scale));
  s.lineSkip = std::max(static_cast<int>(std::ceil((face.ascent - face.descent + face.lineGap) *
                                                   s.scale)),
                        s.ascent - descent);
  return s;
}

// Advance width in whole pixels, or further if the last glyph's ink reaches past its advance.
int LineWidth(TextRasterizer::Face& face, const Sized& sized, std::string_view line) {
  int pen = 0, right = 0, previous = -1;
  for (std::uint32_t cp : Decode(line)) {
    const int glyph = face.Glyph(cp);
    if (previous >= 0) pen += static_cast<int>(std::lround(face.Kern(previous, glyph) * sized.scale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, sized.scale, sized.scale, &x0, &y0, &x1, &y1);
    // With the pen at 20, ink up to 12 and an advance of 10, the line is 32 wide rather than 30,
    // so the overhang is not cut off.
    if (x1 > x0) right = std::max(right, pen + x1);
    pen += static_cast<int>(std::lround(face.Advance(glyph) * sized.scale));
    previous = glyph;
  }
  return std::max(pen, right);
}

// Lines at each '\n' and, with a wrap width, greedily at spaces; a word wider than the width
// keeps a line of its own.
std::vector<std::string> WrapLines(TextRasterizer::Face& face, const Sized& sized,
                                   const std::string& text, int wrapWidth) {
  std::vector<std::string> paragraphs = SplitLines(text);
  if (wrapWidth <= 0) return paragraphs;
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string current;
    std::size_t pos = 0;
    bool first = true;
    // With <= an empty paragraph still runs once and keeps its blank line. Splitting at spaces
    // cannot cut a character in two, since bytes below 0x80 do not occur inside a longer UTF-8
    // sequence.
    while (pos <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', pos);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(pos, space - pos);
      // `first` is used rather than an empty `current` so that leading spaces survive: " a" gives
      // the words "" and "a", joined again as " a". The whole candidate is measured each time,
      // which counts the kerning around the space.
      std::string candidate = first ? word : current + " " + word;
      if (first || LineWidth(face, sized, candidate) <= wrapWidth) {
        current = std::move(candidate);
      } else {
        // The space at the break is dropped and the word opens the next line: if "aa bb" fits but
        // "aa bb cc" does not, the lines are "aa bb" and "cc".
        lines.push_back(std::move(current));
        current = std::move(word);
      }
      first = false;
      pos = space + 1;
    }
    lines.push_back(std::move(current));
  }
  return lines;
}

}  // namespace

}  // namespace platform::sdl
