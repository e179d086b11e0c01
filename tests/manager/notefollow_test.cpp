// The manager's editor and saves of its note made by the note window.
#include "tests/support/managertest.h"

#include "core/formats/notefile.h"

#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace kivora::test {
namespace {

constexpr int kEventWaitMs = 10000;
// Long enough for a change to be seen, so that nothing having been seen means something.
constexpr int kQuietWindowMs = 1000;

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kEventWaitMs);
}

NoteRecord noteWith(const std::string &text)
{
    NoteRecord record;
    record.noteText = text;
    record.backColor = 65280;
    record.fontName = "宋体";
    record.fontSize = 12;
    return record;
}

// The note window saves by renaming a new file over the note; a writer in place changes
// the file itself.
enum class Writer { Renaming, InPlace };

class NoteFollowTest : public ManagerTest {
protected:
    Form1 &startOnNoteTwo()
    {
        writeNote(2, "旧的文字");
        return start("00200");
    }
    void saveElsewhere(Writer writer, NoteSlot slot, const std::string &text)
    {
        NoteRecord record = noteWith(text);
        if (writer == Writer::Renaming)
            ASSERT_TRUE(NoteFile(folder.path(), clock).save(slot, record).saved());
        else
            folder.writeBytes(noteFileName(slot), utf8ToGb18030(formatNoteRecord(record)).value());
    }
    QString editor() const { return form->Text1->toPlainText(); }
    void type(const QString &text) { form->Text1->insertPlainText(text); }
};

class FollowsAnotherWriter : public NoteFollowTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(FollowsAnotherWriter, WhileTheEditorHoldsNoUnsavedText)
{
    startOnNoteTwo();
    ASSERT_EQ(editor(), QStringLiteral("旧的文字"));
    // Another note's save leaves the editor alone; the edited note's save is shown.
    saveElsewhere(GetParam(), 3, "便条三的文字");
    saveElsewhere(GetParam(), 2, "新的文字");
    ASSERT_TRUE(waitFor([&] { return editor() == QStringLiteral("新的文字"); })) << editor().toStdString();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(form->hasUnsavedText());
    EXPECT_EQ(form->currentNote().backColor, 65280);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("便条二已在便条窗口中修改，已重新载入"));

    // It goes on following, whichever way the next save goes: the watch survives the
    // file being replaced.
    const Writer other = GetParam() == Writer::Renaming ? Writer::InPlace : Writer::Renaming;
    saveElsewhere(other, 2, "再一次");
    ASSERT_TRUE(waitFor([&] { return editor() == QStringLiteral("再一次"); })) << editor().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, FollowsAnotherWriter, ::testing::Values(Writer::Renaming, Writer::InPlace),
                         [](const auto &info) { return info.param == Writer::Renaming ? "Renaming" : "InPlace"; });

struct UnsavedCase {
    const char *name;
    MsgBoxAnswer answer;
    const char *editorAfter;
    bool unsavedAfter;
};

void PrintTo(const UnsavedCase &unsavedCase, std::ostream *out)
{
    *out << unsavedCase.name;
}

class AsksBeforeReplacingUnsavedText : public NoteFollowTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(AsksBeforeReplacingUnsavedText, AndDoesAsAnswered)
{
    startOnNoteTwo();
    type(QStringLiteral("加上"));
    boxes.answers.push_back(GetParam().answer);
    saveElsewhere(Writer::Renaming, 2, "便条窗口的文字");
    ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty(); }));
    const MsgBoxRequest &question = boxes.shown.front();
    EXPECT_EQ(question.style, MsgBoxStyle::YesNoQuestion);
    EXPECT_EQ(question.title, QStringLiteral("提示"));
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("便条二已在便条窗口中修改并保存。要载入新内容吗？")))
        << question.text.toStdString();
    EXPECT_EQ(editor(), QString::fromUtf8(GetParam().editorAfter));
    EXPECT_EQ(form->hasUnsavedText(), GetParam().unsavedAfter);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, AsksBeforeReplacingUnsavedText,
                         ::testing::Values(UnsavedCase{"Yes", MsgBoxAnswer::Yes, "便条窗口的文字", false},
                                           UnsavedCase{"No", MsgBoxAnswer::No, "加上旧的文字", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoteFollowTest, KeptWordsAreSavedOverTheOtherVersionAndNotAskedAboutAgain)
{
    startOnNoteTwo();
    type(QStringLiteral("我的"));
    saveElsewhere(Writer::Renaming, 2, "便条窗口的文字");
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 1; }));  // answered No
    ASSERT_TRUE(form->SaveNote());
    EXPECT_EQ(NoteFile(folder.path(), clock).load(2).record.noteText, "我的旧的文字");
    QTest::qWait(kQuietWindowMs);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(editor(), QStringLiteral("我的旧的文字"));
}

TEST_F(NoteFollowTest, AskedAgainAtTheNextSaveAfterANo)
{
    startOnNoteTwo();
    type(QStringLiteral("我的"));
    saveElsewhere(Writer::Renaming, 2, "第一次");
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 1; }));  // answered No
    boxes.answers.push_back(MsgBoxAnswer::Yes);
    saveElsewhere(Writer::InPlace, 2, "第二次");
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 2; }));
    EXPECT_EQ(editor(), QStringLiteral("第二次"));
}

TEST_F(NoteFollowTest, ItsOwnSaveIsNoNews)
{
    startOnNoteTwo();
    type(QStringLiteral("存下"));
    ASSERT_TRUE(form->SaveNote());
    // Unsaved words right after the save: an echo of the save would ask about them.
    type(QStringLiteral("未存"));
    QTest::qWait(kQuietWindowMs);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(editor(), QStringLiteral("存下未存旧的文字"));

    // A later save by the note window is still seen, and asked about once.
    saveElsewhere(Writer::Renaming, 2, "便条窗口的文字");
    ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty(); }));
    QTest::qWait(kQuietWindowMs);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_P(FollowsAnotherWriter, ANoteFileMadeAfterTheLoad)
{
    start("00300");  // note 3 has no file yet
    ASSERT_EQ(form->editSlot(), 3);
    saveElsewhere(GetParam(), 3, "第一次保存");
    ASSERT_TRUE(waitFor([&] { return editor() == QStringLiteral("第一次保存"); })) << editor().toStdString();
}

TEST_F(NoteFollowTest, FollowsTheNoteLoadedLast)
{
    writeNote(1, "便条一");
    startOnNoteTwo();
    form->LoadSlot(1);
    saveElsewhere(Writer::Renaming, 2, "便条二的新文字");
    saveElsewhere(Writer::Renaming, 1, "便条一的新文字");
    ASSERT_TRUE(waitFor([&] { return editor() == QStringLiteral("便条一的新文字"); })) << editor().toStdString();
    EXPECT_EQ(form->editSlot(), 1);
}

}  // namespace
}  // namespace kivora::test
