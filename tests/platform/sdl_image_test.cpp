// PNG writer: checksums against known values, and a file that decodes back to the same pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/image.h"

namespace sdl_image_test {

using platform::sdl::RgbaImage;

// Tests the PNG writer by decoding its output with a small reader and comparing pixels. The reader
// walks the chunks, joins the image data, unwraps the deflate blocks and strips the filter byte of
// each row; this helper reads the big-endian numbers on the way. It accepts only what the writer
// is expected to produce: 8-bit RGBA, stored blocks and no filtering, so a switch to real
// compression needs a new reader. It checks sums with the platform's own Crc32 and Adler32, which
// is why a separate test pins those to known values.
std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// Reads a PNG written with stored deflate blocks back into pixels; checks every CRC on the way.
RgbaImage DecodeStoredPng(const std::vector<std::uint8_t>& png) {
  RgbaImage out;
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_GE(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
  std::vector<std::uint8_t> zlib;
  std::size_t pos = 8;
  bool ended = false;
  // 12 bytes is the smallest chunk: length, type and CRC of 4 bytes each, with no data.
  while (pos + 12 <= png.size()) {
    std::uint32_t len = BigEndian(&png[pos]);
    std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    EXPECT_LE(pos + 12 + len, png.size());
    // The CRC covers type and data but not the length. For a 13-byte IHDR that is 17 bytes, with
    // the CRC at pos + 21.
    EXPECT_EQ(platform::sdl::Crc32(&png[pos + 4], len + 4), BigEndian(&png[pos + 8 + len])) << type;
    const std::uint8_t* data = &png[pos + 8];
    if (type == "IHDR") {
      out.width = static_cast<int>(BigEndian(data));
      out.height = static_cast<int>(BigEndian(data + 4));
      EXPECT_EQ(data[8], 8);  // bit depth
      EXPECT_EQ(data[9], 6);  // RGBA
    } else if (type == "IDAT") {
      // The zlib stream may be split at any byte between IDAT chunks, so it is joined before
      // parsing.
      zlib.insert(zlib.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  EXPECT_TRUE(ended);
  // The two header bytes, read as one big-endian number, must divide by 31: 0x78 0x01 is 30721 =
  // 31 * 991.
  EXPECT_EQ(((zlib[0] << 8) | zlib[1]) % 31, 0);
  std::vector<std::uint8_t> raw;
  std::size_t z = 2;
  for (bool last = false; !last;) {
    last = zlib[z] & 1;
    EXPECT_EQ(zlib[z] & 6, 0);  // stored
    // Deflate lengths are little-endian, unlike PNG's, and are followed by their one's complement.
    std::size_t n = zlib[z + 1] | (zlib[z + 2] << 8);
    std::size_t nn = zlib[z + 3] | (zlib[z + 4] << 8);
    EXPECT_EQ(n ^ 0xFFFF, nn);
    raw.insert(raw.end(), zlib.begin() + static_cast<long>(z + 5),
               zlib.begin() + static_cast<long>(z + 5 + n));
    z += 5 + n;
  }
  // The Adler-32 sum follows the last block and covers the unpacked bytes, filter bytes included.
  EXPECT_EQ(platform::sdl::Adler32(raw.data(), raw.size()), BigEndian(&zlib[z]));
  const std::size_t stride = static_cast<std::size_t>(out.width) * 4 + 1;
  EXPECT_EQ(raw.size(), stride * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    EXPECT_EQ(raw[y * stride], 0);  // filter none
    out.pixels.insert(out.pixels.end(), raw.begin() + static_cast<long>(y * stride + 1),
                      raw.begin() + static_cast<long>((y + 1) * stride));
  }
  return out;
}

TEST(Png, ChecksumsMatchTheirStandardCheckValues) {
  const char* check = "123456789";
  const auto* p = reinterpret_cast<const std::uint8_t*>(check);
  EXPECT_EQ(platform::sdl::Crc32(p, 9), 0xCBF43926u);
  EXPECT_EQ(platform::sdl::Adler32(p, 9), 0x091E01DEu);
  // Incremental use gives the same result.
  EXPECT_EQ(platform::sdl::Crc32(p + 4, 5, platform::sdl::Crc32(p, 4)), 0xCBF43926u);
}

TEST(Png, RoundTripsPixelsIncludingImagesLargerThanOneDeflateBlock) {
  // 3 x 2 would expose swapped sides. 300 x 120 gives 120 rows of 1201 bytes, 144120 in all, so it
  // needs at least three blocks of up to 65535.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 120}}) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h * 4; ++i) img.pixels.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    RgbaImage back = DecodeStoredPng(platform::sdl::EncodePng(img));
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, img.pixels) << w << "x" << h;
  }
}

TEST(Png, WritesAFileAndRefusesAnEmptyImageOrABadPath) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tb_png_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  RgbaImage img{2, 2, std::vector<std::uint8_t>(16, 200)};
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(platform::sdl::WritePng(img, path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(DecodeStoredPng(bytes).pixels, img.pixels);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  EXPECT_FALSE(platform::sdl::WritePng(RgbaImage{}, (dir / "empty.png").string()));
  EXPECT_TRUE(eng::Log::Contains(platform::RendererLog::ScreenshotEmpty));
  EXPECT_FALSE(platform::sdl::WritePng(img, (dir / "no/such/dir/x.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  std::filesystem::remove_all(dir);
}

TEST(Png, PixelLookupIsTopDownAndSafeOutside) {
  RgbaImage img{2, 2, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}};
  EXPECT_EQ(img.At(1, 0)[0], 2);
  EXPECT_EQ(img.At(0, 1)[0], 3);
  // No stored pixel has alpha 0, so a lookup that ran on into the next row would give 3 here.
  EXPECT_EQ(img.At(2, 0)[3], 0);
  EXPECT_EQ(img.At(-1, 0)[3], 0);
}

}  // namespace
