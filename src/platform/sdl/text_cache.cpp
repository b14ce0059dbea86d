/*
 * Turns a text and style into a texture, rasterising only on a miss. The list holds the entries in
 * order of use and the map finds them by key; the two must change together, and bytes_ with them.
 * Get moves a hit to the front and stamps it with the current frame; a miss makes room through
 * EvictTo before it goes in at the front.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>

namespace platform::sdl {
namespace {

// Finds the box around all nonzero coverage. In a bitmap 10 wide with ink in columns 3 to 5, inkX
// is 2 and inkWidth is min(7, 10) - 2 = 5, so columns 2 to 6.
void FindInk(const TextBitmap& bitmap, TextTexture& t) {
  int left = bitmap.width, right = -1, top = bitmap.height, bottom = -1;
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = bitmap.coverage.data() + static_cast<std::size_t>(y) * bitmap.width;
    for (int x = 0; x < bitmap.width; ++x) {
      if (!row[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;  // blank: nothing to draw
  t.inkX = std::max(left - 1, 0);
  t.inkY = std::max(top - 1, 0);
  t.inkWidth = std::min(right + 2, bitmap.width) - t.inkX;
  t.inkHeight = std::min(bottom + 2, bitmap.height) - t.inkY;
}

}  // namespace

// The capacity is at least 1 because Get computes capacity_ - 1, and an unsigned 0 - 1 would wrap
// to a huge limit.
TextCache::TextCache(TextRasterizer& rasterizer, std::size_t capacity, std::size_t byteBudget)
    : rasterizer_(rasterizer),
      capacity_(std::max<std::size_t>(capacity, 1)),
      byteBudget_(byteBudget) {}

void TextCache::Clear() {
  for (Entry& e : entries_)
    if (e.texture.id) glDeleteTextures(1, &e.texture.id);
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

void TextCache::EvictTo(std::size_t count, std::size_t bytes) {
  while (!entries_.empty() && (entries_.size() > count || bytes_ > bytes)) {
    Entry& last = entries_.back();
    if (last.frame == frame_) return;  // everything older is gone; the rest is in use
    if (last.texture.id) glDeleteTextures(1, &last.texture.id);
    bytes_ -= last.bytes;
    // The key is read from the entry itself, so this comes before pop_back.
    index_.erase(last.key);
    entries_.pop_back();
  }
}

TextTexture TextCache::Get(const std::string& text, const TextStyle& style) {
  if (text.empty()) return {};
  if (auto it = index_.find(std::pair<std::string_view, TextStyle>(text, style));
      it != index_.end()) {
    // splice moves the node without invalidating iterators, so the one kept in index_ needs no
    // update.
    entries_.splice(entries_.begin(), entries_, it->second);
    it->second->frame = frame_;
    return it->second->texture;
  }
  TextBitmap bitmap = rasterizer_.Rasterize(text, style);
  Key key{text, style};
  Entry entry{key, {}, 0, frame_};
  if (!bitmap.empty()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Coverage rows are packed without padding; the default alignment of 4 would misread widths
    // that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.texture.id = id;
    entry.texture.width = bitmap.width;
    entry.texture.height = bitmap.height;
    FindInk(bitmap, entry.texture);
    entry.bytes = bitmap.coverage.size();
  }
  // Failures are cached as empty entries too, so a bad string is not re-rasterised (and
  // re-logged) every frame.
  EvictTo(capacity_ - 1, byteBudget_ > entry.bytes ? byteBudget_ - entry.bytes : 0);
  bytes_ += entry.bytes;
  entries_.push_front(std::move(entry));
  index_[key] = entries_.begin();
  return entries_.front().texture;
}

}  // namespace platform::sdl
