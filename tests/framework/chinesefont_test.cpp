/*
 * Checks which face a text is drawn with when the requested one may not be installed. The choice
 * itself is tested against made-up desktops: each row hands faceToShow a predicate over its own
 * list of names, so those results do not depend on the machine. The later tests ask about the
 * fonts really present, so they need WenQuanYi Micro Hei among them.
 */
#include "framework/chinesefont.h"
#include "platform/window/installedfaces.h"
#include "tests/support/installedfont.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace kivora {
namespace {

struct FaceCase {
    const char *name;
    std::vector<const char *> installed;
    const char *face;
    const char *shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FaceCase's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FaceCase &row, std::ostream *out) { *out << row.name; }

class FaceToShow : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceToShow, IsTheDesignedFaceOrTheFirstChineseFaceTheDesktopHas)
{
    const FaceCase &row = GetParam();
    const auto installed = [&](const QString &face) {
        return std::any_of(row.installed.begin(), row.installed.end(),
                           [&](const char *name) { return face == QString::fromUtf8(name); });
    };
    EXPECT_EQ(faceToShow(QString::fromUtf8(row.face), installed), QString::fromUtf8(row.shown));
}

// For 黑体 the list names Droid Sans Fallback first, yet WenQuanYi Micro Hei is expected: the order
// of preference is faceToShow's own. With no Chinese face to offer, the result is an empty string.
INSTANTIATE_TEST_SUITE_P(
    Faces, FaceToShow,
    testing::Values(
        FaceCase{"designedFaceInstalled", {"宋体", "WenQuanYi Micro Hei"}, "宋体", "宋体"},
        FaceCase{"standInByPreferenceNotByListing", {"Droid Sans Fallback", "WenQuanYi Micro Hei"}, "黑体",
                 "WenQuanYi Micro Hei"},
        FaceCase{"onlyTheLastChineseFace", {"DejaVu Sans", "Droid Sans Fallback"}, "华文新魏", "Droid Sans Fallback"},
        FaceCase{"latinFaceInstalled", {"DejaVu Sans"}, "DejaVu Sans", "DejaVu Sans"},
        FaceCase{"noChineseFaceAtAll", {"DejaVu Sans"}, "宋体", ""}),
    [](const testing::TestParamInfo<FaceCase> &info) { return info.param.name; });

// The set-up installs WenQuanYi Micro Hei; its Chinese names are names of the same font.
TEST(InstalledFaces, TheDesktopsFontsAnswerToEachOfTheirNames)
{
    EXPECT_TRUE(isFaceInstalled(QStringLiteral("文泉驿微米黑")));
    EXPECT_FALSE(isFaceInstalled(QStringLiteral("没有这种字体")));
    EXPECT_FALSE(isFaceInstalled(QString()));
#ifdef _WIN32
    GTEST_SKIP() << "Wine's font list in a Chinese locale holds a font's Chinese name only";
#endif
    EXPECT_TRUE(isFaceInstalled(QStringLiteral("WenQuanYi Micro Hei")));
}

TEST(ChineseFontTest, AMissingFaceIsDrawnWithTheStandInAndAnInstalledOneWithItself)
{
    const QString standIn = faceToShow(QStringLiteral("没有这种字体"), isFaceInstalled);
    ASSERT_FALSE(standIn.isEmpty());

    const QFont missing = chineseFont(QStringLiteral("没有这种字体"), 10.5);
    EXPECT_EQ(missing.family(), standIn);
    // family() only repeats the name asked for, while QFontInfo tells which font was matched.
    EXPECT_EQ(QFontInfo(missing).family(), QFontInfo(QFont(standIn)).family());
    EXPECT_DOUBLE_EQ(missing.pointSizeF(), 10.5);

    const QFont localName = chineseFont(QStringLiteral("文泉驿微米黑"), 9);
    EXPECT_EQ(localName.family(), QStringLiteral("文泉驿微米黑"));  // the name stays as given
    EXPECT_TRUE(test::isWenQuanYi(QFontInfo(localName).family())) << QFontInfo(localName).family().toStdString();
}

}  // namespace
}  // namespace kivora
