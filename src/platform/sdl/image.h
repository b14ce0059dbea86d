// RgbaImage: 8-bit RGBA pixels in memory, and its PNG file form.
//
// Rows run top-down (first row = top of the picture), four bytes per pixel, no padding. The PNG
// writer is self-contained (its own CRC-32 and Adler-32, deflate "stored" blocks, so files are not
// compressed); it writes to a temporary file and renames it over the target, so a failed write
// never leaves a half-written picture under the real name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows top-down

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel at column x, row y counted from the top; {0,0,0,0} outside the image.
  std::array<std::uint8_t, 4> At(int x, int y) const;
};

// PNG bytes of the image (colour type 6, 8 bits per channel); empty for an empty image.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// Writes the PNG file; false (logged) when the image is empty or the file cannot be written.
bool WritePng(const RgbaImage& image, const std::string& path);

// CRC-32 (ISO-HDLC, as PNG chunks use) and Adler-32 (as zlib streams use).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace platform::sdl
