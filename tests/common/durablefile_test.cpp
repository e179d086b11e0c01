/*
 * Checks that replaceFileContents either swaps in the whole new content or reports failure and
 * leaves the folder as it was.
 */
#include "durablefile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

using test::TempFolder;

size_t entriesIn(const std::filesystem::path &folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                             std::filesystem::directory_iterator()));
}

TEST(DurableFile, ReplacesTheWholeFile)
{
    TempFolder folder;
    // The old content is longer than the new, so writing over it in place without cutting it off
    // would leave a tail.
    folder.writeBytes("a.dat", "a much longer old content");
    ASSERT_TRUE(replaceFileContents(folder / "a.dat", "new"));
    EXPECT_EQ(folder.readBytes("a.dat"), "new");
    // One entry means no temporary file stays beside the target.
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(DurableFile, FailureIsReportedAndLeavesNothingBehind)
{
    TempFolder folder;
    const WriteResult missingFolder = replaceFileContents(folder / "gone" / "a.dat", "new");
    EXPECT_FALSE(missingFolder);
    // The error text has to name the path that failed.
    EXPECT_NE(missingFolder.error.find("gone"), std::string::npos);

    std::filesystem::create_directory(folder / "a.dat");  // a folder where the file should be
    EXPECT_FALSE(replaceFileContents(folder / "a.dat", "new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a.dat"));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

}  // namespace
}  // namespace kivora
