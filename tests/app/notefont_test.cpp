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

// Without a size the text box keeps its own; without a face, its face too.
struct KeptCase {
    const char *name;
    const char *face;
    const char *shownFace;
};

class NoteFontKeeps : public testing::TestWithParam<KeptCase> {};

TEST_P(NoteFontKeeps, TheTextBoxsSizeAndFaceWhereTheNoteHasNone)
{
    const KeptCase &row = GetParam();
    const QFont font = noteFont(textBoxFont(), noteWithFont(row.face, false, true), 0);
    EXPECT_EQ(font.family(), QString::fromUtf8(row.shownFace));
    EXPECT_EQ(font.pointSizeF(), 9.0);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteFontKeeps,
                         testing::Values(KeptCase{"noFace", "", "DejaVu Sans"},
                                         KeptCase{"installedFace", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei"}),
                         [](const testing::TestParamInfo<KeptCase> &info) { return info.param.name; });

}  // namespace
}  // namespace kivora
