/*
 * Checks a picture format made of an 8-byte header, width then height, followed by four bytes a
 * pixel. One test writes and reads back; the other feeds readPicture sizes that disagree with the
 * header or sides out of range.
 */
#include "core/formats/picturefile.h"

#include <gtest/gtest.h>

#include <string>

namespace kivora {
namespace {

// Puts the lowest byte first whatever the machine's own order: 3 becomes 03 00 00 00.
std::string header(std::uint32_t width, std::uint32_t height)
{
    std::string bytes;
    for (std::uint32_t value : {width, height})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(value >> shift & 0xff));
    return bytes;
}

TEST(PictureFile, WrittenPixelsAreReadBackInPlace)
{
    const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // three pixels in a row
    const std::string bytes = writePicture(3, 1, pixels);
    EXPECT_EQ(bytes.substr(0, 8), header(3, 1));

    const auto view = readPicture(bytes);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width, 3);
    EXPECT_EQ(view->height, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(view->pixels), 12),
              std::string(reinterpret_cast<const char *>(pixels), 12));
    // The view points into bytes rather than at a copy, so bytes must outlive it.
    EXPECT_EQ(view->pixels, reinterpret_cast<const unsigned char *>(bytes.data()) + 8);
}

TEST(PictureFile, DamagedBytesGiveNoPicture)
{
    // A 2 by 2 picture needs 16 pixel bytes, hence 15 and 17. In noWidth and sideBeyondAnyPicture
    // the length agrees with the header, so only the check on the side can refuse them.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"headerCut", header(1, 1).substr(0, 7)},
        {"pixelsMissing", header(2, 2) + std::string(15, '\0')},
        {"pixelsTooMany", header(2, 2) + std::string(17, '\0')},
        {"noWidth", header(0, 1)},
        {"noHeight", header(1, 0) + std::string(4, '\0')},
        {"sideBeyondAnyPicture", header(kLargestPictureSide + 1, 1) + std::string(4 * (kLargestPictureSide + 1), '\0')},
        // 65536 × 65536 × 4 wraps a 32-bit size to 0: the header alone must not pass.
        {"sizeThatWrapsAround", header(65536, 65536)},
    };
    for (const auto &row : cases)
        EXPECT_FALSE(readPicture(row.bytes)) << row.name;
    // The limit itself is still allowed.
    EXPECT_TRUE(readPicture(header(kLargestPictureSide, 1) + std::string(4 * kLargestPictureSide, '\0')));
}

}  // namespace
}  // namespace kivora
