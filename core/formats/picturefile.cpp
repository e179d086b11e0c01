/*
 * Converts between raw pixels and a byte string with an eight-byte header. Reading checks the
 * header against the length and returns a view without copying, so the bytes must outlive it;
 * writing returns its own string.
 */
#include "core/formats/picturefile.h"

namespace kivora {
namespace {

constexpr std::size_t kHeaderBytes = 8;

std::uint32_t readLittleEndian(const unsigned char *bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16
           | std::uint32_t{bytes[3]} << 24;
}

void appendLittleEndian(std::string &bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift & 0xff));
}

bool isUsableSide(std::uint32_t side) { return side >= 1 && side <= kLargestPictureSide; }

}  // namespace

std::optional<PictureView> readPicture(std::string_view bytes)
{
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::uint32_t width = readLittleEndian(data);
    const std::uint32_t height = readLittleEndian(data + 4);
    // Checking the sides first caps the pixel data at 4096 * 4096 * 4 bytes, so the product cannot
    // overflow. The length must match exactly: 2 by 3 pixels need 8 + 24 = 32 bytes.
    if (!isUsableSide(width) || !isUsableSide(height)
        || bytes.size() != kHeaderBytes + std::size_t{width} * height * 4)
        return std::nullopt;
    return PictureView{static_cast<int>(width), static_cast<int>(height), data + kHeaderBytes};
}

// The caller supplies width * height * 4 readable bytes, with no padding between rows.
std::string writePicture(int width, int height, const unsigned char *pixels)
{
    std::string bytes;
    bytes.reserve(kHeaderBytes + std::size_t(width) * height * 4);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(width));
    appendLittleEndian(bytes, static_cast<std::uint32_t>(height));
    bytes.append(reinterpret_cast<const char *>(pixels), std::size_t(width) * height * 4);
    return bytes;
}

}  // namespace kivora
