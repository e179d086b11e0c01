/*
 * Checks that the autostart entries, the records in config.dat and the menu caption agree after a
 * log-on setting is changed, also when the desktop refuses the change. Both parametrised suites
 * preset the fixture's autostart entries, start the manager's window on matching records, work its
 * settings dialog or its menu item, and then compare entries, records and caption. The presets
 * must be in place before start(), and the dialog's clicks must be queued before the menu action
 * that opens it.
 */
#include "framework/checkbox.h"
#include "framework/programinfo.h"
#include "manager/form4.h"
#include "tests/support/managertest.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace kivora::manager {
namespace {

using test::ManagerTest;

struct LogOnCase {
    const char *name;
    std::string records;  // records 1, 3, 4, 5, 6 before
    int noteBox, managerBox;
    // Entry names for which both adding and removing fail, so that one box can be refused while
    // the other goes through.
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
    // The entries are preset to match the records: "01000" gives only Mainkv2, which holds the
    // quillary2 program, while Quillary2 holds kv2.
    if (c.records[0] == '1')
        autostart.entries["Quillary2"] = programFile(folder.path(), "kv2");
    if (c.records[1] == '1')
        autostart.entries["Mainkv2"] = programFile(folder.path(), "quillary2");
    Form1 &window = start(c.records);
    // Queued before trigger(), because the checks below follow without a wait: the lambda has to
    // run from the event loop while the dialog is open. A failed ASSERT_NE leaves only the lambda,
    // not the test.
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
    // The records follow the entry that really results, not the box. With Mainkv2 refusing
    // removal, box 2 is cleared, yet the entry stays and record 3 reads [mainR]=1.
    EXPECT_EQ(record(1), c.record1);
    EXPECT_EQ(record(3), c.record3);
    EXPECT_EQ(window.munautorun->text(), QString::fromUtf8(c.caption));
    const std::vector<QString> texts = boxes.texts();
    // Fatal on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(texts.size(), c.notices.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].startsWith(c.notices[i])) << texts[i].toStdString();
}

const QString kNotSet = QStringLiteral("没能设为开机启动");
const QString kNotCancelled = QStringLiteral("没能取消开机启动");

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

// Record 1 is damaged after a change through either the menu or the settings dialog
// (refused or not); the menu item then writes it back as the entry really stands.
struct DamagedRecordCase {
    const char *name;
    char record1;   // before: the entry is there exactly when this is '1'
    bool refused;   // the desktop refuses to change the entry
    int dialogBox;  // -1: change through the menu item instead of the settings dialog
};

void PrintTo(const DamagedRecordCase &c, std::ostream *out)
{
    *out << c.name;
}

class DamagedRecordOne : public ManagerTest, public ::testing::WithParamInterface<DamagedRecordCase> {};

TEST_P(DamagedRecordOne, IsWrittenBackAsTheEntryStands)
{
    const DamagedRecordCase &c = GetParam();
    if (c.record1 == '1')
        autostart.entries["Quillary2"] = programFile(folder.path(), "kv2");
    Form1 &window = start(std::string(1, c.record1) + "0000");
    // Set only after start(), so that the window comes up normally and the change under test is
    // the one refused.
    autostart.refuse = c.refused;
    if (c.dialogBox < 0) {
        window.munautorun->trigger();
    } else {
        QTimer::singleShot(0, [&] {
            Form4 *dialog = window.reminderForms().form4();
            ASSERT_NE(dialog, nullptr);
            dialog->Check1->setValue(c.dialogBox);
            dialog->Command2->click();
        });
        window.munoption->trigger();
    }
    autostart.refuse = false;
    std::string bytes = folder.readBytes("config.dat");
    // Index 8 is the value of record 1: "[kvrun]=" fills bytes 0 to 7. The blank leaves a record
    // that says neither 1 nor 0.
    bytes[8] = ' ';  // damaged by hand
    folder.writeBytes("config.dat", bytes);
    window.munautorun->trigger();

    // Read after the last trigger, so the test demands that record and caption match the entry,
    // whichever state it is in.
    const bool entry = autostart.entries.count("Quillary2") == 1;
    EXPECT_EQ(record(1), entry ? "[kvrun]=1" : "[kvrun]=0");
    EXPECT_EQ(window.munautorun->text(), entry ? QStringLiteral("取消便条开机启动") : QStringLiteral("设定便条开机启动"));
}

// Each dialog case asks for the opposite of the preset entry ('1' with box 0, '0' with box 1), so
// there is a change to make or refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordOne,
    ::testing::Values(DamagedRecordCase{"DialogRemovalRefused", '1', true, 0},
                      DamagedRecordCase{"DialogAddRefused", '0', true, 1},
                      DamagedRecordCase{"DialogAdded", '0', false, 1},
                      DamagedRecordCase{"DialogRemoved", '1', false, 0},
                      DamagedRecordCase{"MenuRemovalRefused", '1', true, -1},
                      DamagedRecordCase{"MenuAddRefused", '0', true, -1},
                      DamagedRecordCase{"MenuAdded", '0', false, -1}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora::manager
