/*
 * Looks up pixels of an RGBA image and writes it as a PNG without a compression library. EncodePng
 * lays out the scanlines, ZlibStored wraps them uncompressed and Chunk adds lengths and checksums;
 * WritePng then saves the bytes through a temporary file. The result is slightly larger than the
 * raw pixels, and encoding holds several copies of them in memory. An empty vector is how
 * EncodePng reports an image it cannot encode.
 */
#include "platform/sdl/image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {
namespace {

// Most significant byte first, as PNG fields and the zlib checksum require: 1920 becomes 00 00 07
// 80.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the checksum covers type and data, hence typeAt. Empty
// data gives a 12-byte chunk: length 0, type and checksum.
void Chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + typeAt, data.size() + 4));
}

// A zlib stream holding the data in deflate "stored" blocks (at most 65535 bytes each).
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out;
  // Each full block costs 5 header bytes; the 16 cover the last block's header, the 2 opening
  // bytes and the 4 of the checksum.
  out.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  out.push_back(0x78);  // deflate, 32K window
  out.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) % 31 == 0
  std::size_t pos = 0;
  // The body runs once even for empty input, because the stream needs a final block. 100000 bytes
  // become a block of 65535 and a last one of 34465.
  do {
    std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is stored low byte first and then again with its bits inverted, which decoders
    // check: 34465 is A1 86, followed by 5E 79.
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  PutU32(out, Adler32(raw.data(), raw.size()));
  return out;
}

}  // namespace

std::array<std::uint8_t, 4> RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                  4;
  // Catches a pixel vector shorter than width and height promise; such a pixel reads as
  // transparent black, like one outside the image.
  if (i + 3 >= pixels.size()) return {0, 0, 0, 0};
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and on exit lets an earlier result be passed back in as `crc` to continue
  // over more data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing at each step keeps both sums below 65521, so each fits its 16 bits of the result.
    // Starting from adler 1, the single byte 97 makes both 98, giving 0x00620062.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  if (image.empty()) return {};
  const std::size_t w = static_cast<std::size_t>(image.width);
  const std::size_t h = static_cast<std::size_t>(image.height);
  // Too few pixels count as a failure, which WritePng logs as an empty image; surplus ones are
  // ignored.
  if (image.pixels.size() < w * h * 4) return {};

  // Each scanline gets filter type 0 (none).
  std::vector<std::uint8_t> raw;
  // One extra byte per row holds the filter type: a 2 x 2 image takes 2 * (8 + 1) = 18 bytes.
  raw.reserve(h * (w * 4 + 1));
  for (std::size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * w * 4);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(w * 4));
  }

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, static_cast<std::uint32_t>(w));
  PutU32(ihdr, static_cast<std::uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filter, no interlace
  // The order is fixed by the format: IHDR comes first and IEND last.
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const RgbaImage& image, const std::string& path) {
  std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    eng::Log::Error(RendererLog::ScreenshotEmpty,
                    "RENDERER: screenshot \"" + path + "\" not written: the image is empty");
    return false;
  }
  // Written beside the target and renamed only when complete, so a failed write leaves an earlier
  // screenshot at `path` untouched.
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    eng::Log::Error(RendererLog::ScreenshotCannotOpen,
                    "RENDERER: cannot open \"" + temp + "\" for writing");
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes the last buffered bytes and can fail itself. fclose stands first in the
  // condition so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    // This overwrites ec, so the rename's result has to be tested before it; whether the removal
    // worked is not looked at.
    std::filesystem::remove(temp, ec);
    eng::Log::Error(RendererLog::ScreenshotWriteFailed,
                    "RENDERER: writing screenshot \"" + path + "\" failed");
    return false;
  }
  return true;
}

}  // namespace platform::sdl
