/*
 * Runs the manager on a temporary folder, sets the two log-on boxes in its settings dialog and
 * presses OK. Each row then checks the autostart entries, the records in config.dat, the menu
 * caption and the notices shown. The first box goes with "Quillary2" and record 1, the second with
 * "Mainkv2" and record 3; a refusal of one must leave the other's change in force.
 */
#include "form4.h"
#include "framework/checkbox.h"
#include "framework/programinfo.h"
#include "managertest.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace kivora {
namespace {

using test::ManagerTest;

// `refused` names the entries whose adding and removal the fake denies. `notices` holds only the
// beginnings of the expected messages, in the order shown.
struct LogOnCase {
    const char *name;
    std::string records;  // records 1, 3, 4, 5, 6 before
    int noteBox, managerBox;
    std::set<std::string> refused;
    bool noteEntry, managerEntry;
    const char *record1, *record3, *caption;
    std::vector<QString> notices;
};

void PrintTo(const LogOnCase &c, std::ostream *out)
{
    *out << c.name;
}

// The settings dialog's two log-on boxes, applied by its OK button.
class LogOnBoxes : public ManagerTest, public ::testing::WithParamInterface<LogOnCase> {};

TEST_P(LogOnBoxes, EachBoxGivesItsOwnEntryAndRecord)
{
    const LogOnCase &c = GetParam();
    autostart.refused = c.refused;
    // The map is filled directly, not through add(), so a row can begin with an entry whose
    // changes are refused. "01000" seeds only "Mainkv2", matching "[mainR]=1" in the file.
    if (c.records[0] == '1')
        autostart.entries["Quillary2"] = programFile(folder.path(), "kv2");
    if (c.records[1] == '1')
        autostart.entries["Mainkv2"] = programFile(folder.path(), "quillary2");
    Form1 &window = start(c.records);
    // Queued before the menu action because trigger() returns only once the dialog is closed; the
    // lambda runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        Form4 *dialog = window.reminderForms().form4();
        ASSERT_NE(dialog, nullptr);
        dialog->Check1->setValue(c.noteBox);
        dialog->Check2->setValue(c.managerBox);
        dialog->Command2->click();
    });
    window.munoption->trigger();

    EXPECT_EQ(autostart.entries.count("Quillary2"), c.noteEntry ? 1u : 0u);
    EXPECT_EQ(autostart.entries.count("Mainkv2"), c.managerEntry ? 1u : 0u);
    EXPECT_EQ(record(1), c.record1);
    EXPECT_EQ(record(3), c.record3);
    // The caption follows the note's entry alone and offers the opposite step: 取消 while it is set,
    // 设定 while it is not.
    EXPECT_EQ(window.munautorun->text(), QString::fromUtf8(c.caption));
    const std::vector<QString> texts = boxes.texts();
    // Must stop the test on a mismatch, since the loop indexes both lists by one counter.
    ASSERT_EQ(texts.size(), c.notices.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].startsWith(c.notices[i])) << texts[i].toStdString();
}

const QString kNotSet = QStringLiteral("没能设为开机启动");
const QString kNotCancelled = QStringLiteral("没能取消开机启动");

// A refused change leaves entry and record as they began: "ManagerRemovalRefusedStaysOn" starts
// from "01000", clears both boxes and still ends with "[mainR]=1" and one notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogOnBoxes,
    ::testing::Values(
        LogOnCase{"NoteOnManagerOff", "01000", 1, 0, {}, true, false, "[kvrun]=1", "[mainR]=0", "取消便条开机启动", {}},
        LogOnCase{"NoteOffManagerOn", "10000", 0, 1, {}, false, true, "[kvrun]=0", "[mainR]=1", "设定便条开机启动", {}},
        LogOnCase{"ManagerRefusedNoteStillSet", "00000", 1, 1, {"Mainkv2"}, true, false, "[kvrun]=1", "[mainR]=0",
                  "取消便条开机启动", {kNotSet}},
        LogOnCase{"ManagerRemovalRefusedStaysOn", "01000", 0, 0, {"Mainkv2"}, false, true, "[kvrun]=0", "[mainR]=1",
                  "设定便条开机启动", {kNotCancelled}},
        LogOnCase{"NoteRefusedManagerStillSet", "00000", 1, 1, {"Quillary2"}, false, true, "[kvrun]=0", "[mainR]=1",
                  "设定便条开机启动", {kNotSet}},
        LogOnCase{"NoteRemovalRefusedStaysOn", "10000", 0, 0, {"Quillary2"}, true, false, "[kvrun]=1", "[mainR]=0",
                  "取消便条开机启动", {kNotCancelled}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
