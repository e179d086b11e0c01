#include "app/notefont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <gtest/gtest.h>

namespace kivora {
namespace {

NoteRecord noteWithFont(const char *face, bool bold, bool italic)
{
    NoteRecord note;
    note.fontName = face;
    note.fontBold = bold;
    note.fontItalic = italic;
    return note;
}

QFont textBoxFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    return font;
}

// What a reader of the note sees: its Chinese drawn and measured by a Chinese face, not
// by a Latin face that borrows the glyphs, at the note's size, bold and italic as the
// note says.
TEST(NoteFontTest, AFaceTheDesktopLacksIsShownInAChineseFace)
{
    const QFont font = noteFont(textBoxFont(), noteWithFont("没有这种字体", true, false), 12);
    const QString drawnWith = QFontInfo(font).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(drawnWith).contains(QFontDatabase::SimplifiedChinese))
        << drawnWith.toStdString();
    EXPECT_EQ(font.pointSizeF(), 12.0);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
}

TEST(NoteFontTest, ANoteWithoutAFaceOrASizeKeepsTheTextBoxsOwn)
{
    const QFont font = noteFont(textBoxFont(), noteWithFont("", false, true), 0);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSizeF(), 9.0);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
}

TEST(NoteFontTest, ANamedFaceWithoutASizeKeepsTheTextBoxsSize)
{
    const QFont font = noteFont(textBoxFont(), noteWithFont("WenQuanYi Micro Hei", false, false), 0);
    EXPECT_EQ(font.family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(font.pointSizeF(), 9.0);
}

}  // namespace
}  // namespace kivora
