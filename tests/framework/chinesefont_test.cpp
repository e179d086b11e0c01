#include "framework/chinesefont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace kivora {
namespace {

const QStringList kLinuxChineseFaces = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                        QStringLiteral("Droid Sans Fallback")};

bool installed(const QString &face)
{
    return QFontDatabase::families().contains(face, Qt::CaseInsensitive);
}

QStringList installedChineseFaces()
{
    QStringList faces;
    for (const QString &face : kLinuxChineseFaces)
        if (installed(face))
            faces.append(face);
    return faces;
}

TEST(ChineseFont, NamesOnlyTheFacesThisMachineHas)
{
    ASSERT_FALSE(installedChineseFaces().isEmpty()) << "the tests need one of the Chinese faces installed";
    const QFont font = chineseFont(QStringLiteral("宋体-not-installed"), 9);
    EXPECT_EQ(font.families(), installedChineseFaces());
}

TEST(ChineseFont, AnInstalledDesignedFaceComesFirst)
{
    const QString designed = installedChineseFaces().constLast();
    const QFont font = chineseFont(designed, 10.5);
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_EQ(font.families().first(), designed);
    EXPECT_EQ(QFontInfo(font).family(), designed);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
}

TEST(ChineseFont, AMissingDesignedFaceIsDrawnWithTheFirstInstalledChineseFace)
{
    const QFont font = chineseFont(QStringLiteral("黑体-not-installed"), 9);
    EXPECT_EQ(QFontInfo(font).family(), installedChineseFaces().first());
}

}  // namespace
}  // namespace kivora
