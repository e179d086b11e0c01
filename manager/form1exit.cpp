#include "manager/form1.h"

#include "core/formats/settingsrecordfile.h"
#include "framework/msgbox.h"
#include "framework/programend.h"

#include <QPlainTextEdit>
#include <QSessionManager>

namespace kivora::manager {

void Form1::onQueryUnload(bool &cancel)
{
    if (!ProgramEnd::ending()) {
        // The exit questions decide; an end they confirm unloads every form, this one too.
        if (!ProgramEnd::requestByUser([this] { return confirmEnd(); }))
            cancel = true;
        return;
    }
    // The end unloads every form; the reminder form through its keeper, which forgets it.
    m_forms->unloadForm5();
    m_forms->watch().stop();
    if (m_services.trayIcon)
        m_services.trayIcon->remove();
}

bool Form1::hasUnsavedText() const
{
    return editorText() != m_savedEditorText;
}

bool Form1::confirmEnd()
{
    if (hasUnsavedText()) {
        const ProgramEnd::Hold unsavedText;  // the system's end waits for its answer
        const QString question = QStringLiteral("是否保存对便条%1的修改?").arg(m_editSlot);
        if (MsgBox::show(this, question, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")) == MsgBoxAnswer::Yes &&
            !writeNote(false))
            return false;  // the text that could not be saved stays in the editor
    }
    if (ProgramEnd::askedBySystem())
        return true;  // the reminder cannot be kept anyway
    const SettingsRecordFile records(m_services.reminders.dataFolder);
    if (records.numericValue(SettingsRecord::ReminderNote) == 0)
        return true;
    const QString warning = QStringLiteral("您还有定时提醒任务正在运行,如果退出程序,定时提醒任务将无法完成\r\n"
                                           "选“是”将退出程序,选“否”将隐藏程序窗口");
    if (MsgBox::show(this, warning, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")) == MsgBoxAnswer::Yes ||
        ProgramEnd::askedBySystem())
        return true;
    hideWindow();
    m_state->setVisibility(MainWindowState::Visibility::Hidden);
    return false;
}

void Form1::endOnRequest()
{
    ProgramEnd::requestBySystem([this] { return confirmEnd(); });
}

bool Form1::allowSessionEnd(bool mayAsk)
{
    // Where no question can be asked, unsaved text stops the log-out rather than be lost.
    if (!mayAsk)
        return !hasUnsavedText();
    // Open questions are not asked again: while the save question is, its answer decides.
    if (ProgramEnd::questionsOpen() && ProgramEnd::held())
        return false;
    endOnRequest();
    return ProgramEnd::ending();
}

void Form1::onCommitData(QSessionManager &manager)
{
    const bool mayAsk = manager.allowsInteraction();
    const bool allowed = allowSessionEnd(mayAsk);
    if (mayAsk)
        manager.release();
    if (!allowed)
        manager.cancel();
}

}  // namespace kivora::manager
