#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// A picture drawn at build time and kept as its pixels, so a program shows it at start
// without an image decoder: the width and the height (4 bytes each, little-endian), then
// width × height pixels of 4 bytes, row by row: blue, green, red and alpha, the colours
// already multiplied by alpha (premultiplied ARGB32 as a little-endian machine keeps it).
struct PictureView {
    int width = 0;
    int height = 0;
    const unsigned char *pixels = nullptr;  // inside the bytes the view was read from
};

// Pictures are small; a larger side is taken for damage.
constexpr int kLargestPictureSide = 4096;

std::optional<PictureView> readPicture(std::string_view bytes);
std::string writePicture(int width, int height, const unsigned char *pixels);

}  // namespace kivora
