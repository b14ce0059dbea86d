// TextCache: GL textures of rasterised texts, kept in a least-recently-used cache.
//
// The UI pass asks for (text, style) every frame; the first request rasterises and uploads a
// single-channel coverage texture (GL_R8), later ones reuse it. Colour is not part of the key:
// the UI shader tints the coverage, so colour tweens and pressed tints cost nothing. The cache is
// bounded by entry count and by texture bytes; the least recently used entries go first, but
// never one used since the last BeginFrame(), so every id handed out during a frame stays valid
// until that frame is drawn (a frame with more texts than the bounds grows the cache for a
// while). Needs a current GL context.
#pragma once

#include "platform/sdl/gl_api.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdl/text_raster.h"

namespace platform::sdl {

struct TextTexture {
  GLuint id = 0;  // 0: nothing to draw
  int width = 0;
  int height = 0;
  // The texels with any coverage, grown by one texel each way so that filtering at their edge
  // sees the blank beyond; from the top-left, rows down. Most of a text's line box is blank
  // (above capitals, below the baseline), and a quad drawn over this part alone shades the same
  // pixels at a fraction of the cost. Empty when the text has no ink at all.
  int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
};

class TextCache {
 public:
  explicit TextCache(TextRasterizer& rasterizer, std::size_t capacity = 256,
                     std::size_t byteBudget = 32u << 20);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache() { Clear(); }

  // Starts a new frame: textures handed out before may be evicted from now on.
  void BeginFrame() { ++frame_; }
  TextTexture Get(const std::string& text, const TextStyle& style);
  void Clear();

  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t capacity() const { return capacity_; }
  TextRasterizer& rasterizer() { return rasterizer_; }

 private:
  using Key = std::pair<std::string, TextStyle>;
  // Orders keys by text, then style; also takes a (string_view, style) pair, so a lookup that
  // finds its entry copies no string.
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const int c = std::string_view(a.first).compare(std::string_view(b.first));
      return c != 0 ? c < 0 : a.second < b.second;
    }
  };
  struct Entry {
    Key key;
    TextTexture texture;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;  // last frame it was handed out in
  };
  void EvictTo(std::size_t count, std::size_t bytes);

  TextRasterizer& rasterizer_;
  std::size_t capacity_;
  std::size_t byteBudget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::list<Entry> entries_;  // most recently used first
  std::map<Key, std::list<Entry>::iterator, KeyLess> index_;
};

}  // namespace platform::sdl
