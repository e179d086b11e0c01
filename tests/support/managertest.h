#pragma once

#include "core/formats/notefileformat.h"
#include "core/text/gb18030.h"
#include "core/time/settableclock.h"
#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/programend.h"
#include "manager/form1.h"
#include "manager/form4.h"
#include "manager/reminderforms.h"
#include "tests/support/managerfakes.h"
#include "tests/support/recordingprocessstarter.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kivora::test {

using namespace kivora::manager;

// config.dat with the six records; `digits` gives records 1, 3, 4, 5 and 6 in order.
inline std::string configRecords(const std::string &digits)
{
    return std::string("[kvrun]=") + digits.at(0) + std::string(9, '\0') + "[mainR]=" + digits.at(1) +
           "[KVnum]=" + digits.at(2) + "[remin]=" + digits.at(3) + "[dskvr]=" + digits.at(4);
}

// The manager's main window on a temporary program folder, with a set clock and fakes
// for everything outside the program.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormRegistry::setLastFormUnloadedAction([this] { ++programEnds; });
    }
    void TearDown() override
    {
        form.reset();
        FormRegistry::setLastFormUnloadedAction({});
    }

    ManagerServices services()
    {
        ManagerServices result;
        result.reminders = {folder.path(), folder.path(), &clock, &starter, &sound, &autostart, &notifier};
        result.trayIcon = &tray;
        result.cdTray = &cdTray;
        result.splashSeconds = 0.0f;
        result.chooseColour = [this](QWidget *, const QColor &preset) {
            presetColours.push_back(preset);
            return colourAnswer;
        };
        result.chooseFont = [this](QWidget *) { return fontAnswer; };
        result.popUpMenu = [this](QMenu *menu, const QPoint &) { popUps.push_back(menu); };
        return result;
    }

    void writeNote(NoteSlot slot, const std::string &text)
    {
        NoteRecord record;
        record.savedAt = "12-01-2026 星期二 8:00:00";
        record.noteText = text;
        record.backColor = 255;
        record.fontName = "宋体";
        record.fontSize = 12;
        folder.writeBytes(noteFileName(slot), utf8ToGb18030(formatNoteRecord(record)).value());
    }

    Form1 &start(const std::string &recordDigits)
    {
        folder.writeBytes("config.dat", configRecords(recordDigits));
        return startOnFiles();
    }
    Form1 &startOnFiles()
    {
        ProgramEnd::reset();  // each start is a program of its own
        form = std::make_unique<Form1>(services());
        form->load();
        return *form;
    }
    // Opens the settings dialog of the running manager on the files as they are, lets
    // `use` work in it, and returns once it is closed.
    void inSettings(const std::function<void(Form4 &)> &use)
    {
        Form1 &window = *form;
        QTimer::singleShot(0, [&] {
            Form4 *dialog = window.reminderForms().form4();
            ASSERT_NE(dialog, nullptr);
            use(*dialog);
            if (dialog->isLoaded())
                dialog->unload();
        });
        window.munoption->trigger();
    }
    // The note the reminder watch rings for; 0 while it is stopped.
    int watchedSlot()
    {
        const ReminderWatch &watch = form->reminderForms().watch();
        return watch.Timer1->isEnabled() ? watch.armedSlot() : 0;
    }
    std::string record(int number) { return folder.readBytes("config.dat").substr((number - 1) * 9, 9); }

    TempFolder folder;
    SettableClock clock{LocalDateTime{2026, 12, 15, 9, 4, 58, 0}};
    RecordingProcessStarter starter;
    FakeSound sound;
    FakeNotifier notifier;
    FakeAutostart autostart;
    FakeTrayIcon tray;
    FakeCdTray cdTray;
    MessageBoxes boxes;
    std::optional<QColor> colourAnswer;
    std::optional<QFont> fontAnswer;
    std::vector<QColor> presetColours;
    std::vector<QMenu *> popUps;
    int programEnds = 0;
    std::unique_ptr<Form1> form;
};

}  // namespace kivora::test
