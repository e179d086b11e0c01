/*
 * Changes a program's log-on entry, and only when that succeeds moves the remembered state and the
 * settings record along with it. The order matters: a refused entry ends the operation before the
 * record is touched. The remembered state lives in the shared MainWindowState, whose signal tells
 * listeners of a change; the manager's own start has a record but no such state.
 */
#include "manager/logonstart.h"

#include "core/autostart/autostart.h"
#include "core/formats/settingsrecordfile.h"
#include "framework/msgbox.h"
#include "framework/programinfo.h"

namespace kivora::manager {
namespace {

// The entry names and program names cross over: `Quillary2` starts `kv2`, while the program
// `quillary2` is started by `Mainkv2`.
constexpr const char *kNoteEntry = "Quillary2";
constexpr const char *kManagerEntry = "Mainkv2";

}  // namespace

// The services are copied, but the state is held by reference and must outlive this object.
LogOnStart::LogOnStart(const ReminderServices &services, MainWindowState &state)
    : m_services(services), m_state(state)
{
}

bool LogOnStart::changeEntry(bool on, const char *name, const char *program, QWidget *parent)
{
    // services.autostart must be set, as it is used without a check.
    const WriteResult result = on ? m_services.autostart->add(name, programFile(m_services.programFolder, program))
                                  : m_services.autostart->remove(name);
    if (!result) {
        MsgBox::warnWriteFailure(
            parent, on ? QStringLiteral("没能设为开机启动。") : QStringLiteral("没能取消开机启动。"), result);
    }
    return result.ok;
}

// A failed write is told to the user but not handed back, so setNoteStart() still returns true
// once the entry has changed.
void LogOnStart::writeRecord(int record, int digit, QWidget *parent)
{
    const WriteResult result =
        SettingsRecordFile(m_services.dataFolder).write(static_cast<SettingsRecord>(record), digit);
    if (!result) {
        MsgBox::warnWriteFailure(parent, QStringLiteral("开机启动的设置没能记录下来。"), result);
    }
}

void LogOnStart::nameNoteStart(int state)
{
    m_state.setMunautorun(state);
}

void LogOnStart::takeNoteStartFromRecord()
{
    const std::optional<char> last =
        SettingsRecordFile(m_services.dataFolder).characterValue(SettingsRecord::NoteAutostart);
    // An absent value equals neither digit, so it is never dereferenced.
    if (last == '0' || last == '1')
        nameNoteStart(*last - '0');
}

bool LogOnStart::setNoteStart(bool on, QWidget *parent)
{
    if (!changeEntry(on, kNoteEntry, "kv2", parent))
        return false;
    nameNoteStart(on ? 1 : 0);
    writeRecord(static_cast<int>(SettingsRecord::NoteAutostart), on ? 1 : 0, parent);
    return true;
}

bool LogOnStart::setManagerStart(bool on, QWidget *parent)
{
    if (!changeEntry(on, kManagerEntry, "quillary2", parent))
        return false;
    writeRecord(static_cast<int>(SettingsRecord::ManagerAutostart), on ? 1 : 0, parent);
    return true;
}

void LogOnStart::toggleNoteStart(QWidget *parent)
{
    const std::optional<char> last =
        SettingsRecordFile(m_services.dataFolder).characterValue(SettingsRecord::NoteAutostart);
    if (last == '0' || last == '1') {
        // The record holds the present state, so the new one is its opposite: '1' removes the
        // entry, sets the state to 0 and writes 0.
        const bool on = last == '0';
        if (!changeEntry(on, kNoteEntry, "kv2", parent)) {
            // The entry is as it was, and so are the record and the caption that name it.
            nameNoteStart(on ? 0 : 1);
            return;
        }
        nameNoteStart(on ? 1 : 0);
        MsgBox::show(parent, on ? QStringLiteral("已设为开机启动") : QStringLiteral("已取消开机启动"),
                     MsgBoxStyle::Ok, QStringLiteral("注意"));
    }
    writeRecord(static_cast<int>(SettingsRecord::NoteAutostart), m_state.munautorun(), parent);
}

}  // namespace kivora::manager
