/*
 * Keeps one note in the editor and moves it between its file and the text box. The slot, the
 * record and a copy of the text as last loaded or saved belong together: loading sets all three,
 * and a save renews the last two. Unsaved words are found by comparing the box with that copy, so
 * a switch of note, or a save made elsewhere, asks first and only then loads. Colour and font
 * choices wait in the record until the note is next saved.
 */
#include "manager/form1.h"

#include "app/notefilewatcher.h"
#include "app/notefont.h"
#include "app/notenames.h"
#include "app/notesaver.h"
#include "app/notetext.h"
#include "core/formats/fontsize.h"
#include "core/formats/notefile.h"
#include "framework/colourvalue.h"
#include "framework/msgbox.h"
#include "framework/programend.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

namespace kivora::manager {
namespace {

// The value behind it is the same colour with blue in the high byte: C0 is blue 192, E0 green 224,
// FF red 255.
const QColor kPresetColour(255, 224, 192);  // &HC0E0FF

}  // namespace

QString Form1::editorText() const
{
    return Text1->toPlainText();
}

void Form1::LoadSlot(int slot)
{
    m_editSlot = static_cast<std::int16_t>(slot);
    m_noteWatch->follow(slot);
    const NoteFile notes(m_services.reminders.dataFolder, *m_services.reminders.clock);
    const LoadedNote loaded = notes.load(slot);
    m_note = loaded.record;
    Text1->setPlainText(noteTextForEditor(m_note.noteText));
    // Read back from the box instead of taken from the file text, because the box turns line ends
    // into plain line feeds; comparing with the raw text could show edits nobody made.
    m_savedEditorText = editorText();
    applyNoteFont();
    // Slot, record and comparison text are already set here, so this branch changes only what the
    // user is told.
    if (loaded.tooLarge) {
        setStatus(QStringLiteral("便条%1的文件太大，无法打开").arg(noteNumeral(slot)));
        MsgBox::warnTooLargeNoteSoon(this, notes.pathOf(slot));
        return;
    }
    setStatus(QStringLiteral("便条%1载入").arg(noteNumeral(slot)));
}

void Form1::applyNoteFont()
{
    // An unusable size goes to noteFont as 0; the record itself keeps the stored number.
    const qreal points = isUsableFontSize(m_note.fontSize) ? m_note.fontSize : 0;
    Text1->setFont(noteFont(Text1->font(), m_note, points));
}

bool Form1::SaveNote()
{
    return writeNote(true);
}

// False means the words are still only in the editor. confirmEnd relies on that to call off the
// program's end, and passes false for reportSaved because it needs just the result.
bool Form1::writeNote(bool reportSaved)
{
    if (!isNoteSlot(m_editSlot)) {
        MsgBox::show(this, QStringLiteral("还没有载入便条，文字没有保存。请先从“载入”菜单选一张便条。"),
                     MsgBoxStyle::OkWarning, QStringLiteral("注意"));
        return false;
    }
    const NoteSaver saver(this, NoteFile(m_services.reminders.dataFolder, *m_services.reminders.clock),
                          *m_noteWatch);
    // The callback takes over the record handed back and makes the present text the new comparison
    // text, so hasUnsavedText is false until the next edit.
    const bool saved = saver.save(m_editSlot, m_note, *Text1, QStringLiteral("便条没有保存，刚才输入的文字仍在编辑框中。"),
                                  [this](const NoteRecord &record) {
                                      m_note = record;
                                      m_savedEditorText = editorText();
                                  });
    if (!saved)
        return false;
    if (reportSaved)
        setStatus(QStringLiteral("已保存"));
    return true;
}

void Form1::onNoteSavedElsewhere(NoteSlot slot)
{
    // An open question (this one, or the exit questions) is answered first; its answer
    // decides about the text in the editor.
    if (slot != m_editSlot || m_askingToFollow || !ProgramEnd::running())
        return;
    if (hasUnsavedText() && !userAgreesToReplaceEdits())
        return;  // the editor keeps the user's words; a save writes them over the other
    // The event loop runs while the question is open, so the editor may hold another note by the
    // time it is answered.
    if (slot != m_editSlot)
        return;
    LoadSlot(slot);
    // Set after LoadSlot, which writes a status of its own that this one replaces.
    setStatus(QStringLiteral("便条%1已在便条窗口中修改，已重新载入").arg(noteNumeral(slot)));
}

void Form1::chooseNote(NoteSlot slot)
{
    // Typed words are dropped only when the user says so.
    if (hasUnsavedText()) {
        // Both places marked %2 are filled by the one call with two arguments.
        const QString question = QStringLiteral("便条%1有未保存的修改。要载入便条%2吗？\r\n"
                                                "选“是”将载入便条%2，这里未保存的修改将会丢失；"
                                                "选“否”将保留这里的修改。")
                                     .arg(noteNumeral(m_editSlot), noteNumeral(slot));
        if (!userAgreesToReplaceEdits(question)) {
            selectTreeNodeOf(m_editSlot);
            return;
        }
    }
    LoadSlot(slot);
}

// After a No the tree points at the note still in the editor, not at the one refused.
void Form1::selectTreeNodeOf(NoteSlot slot)
{
    QTreeWidgetItem *root = TreeView1->topLevelItem(0);
    // Nodes store the slot plus one, so slot 2 is found under 3. An empty tree has no root and the
    // loop does not run.
    for (int child = 0; root && child < root->childCount(); ++child)
        if (root->child(child)->data(0, Qt::UserRole).toInt() == slot + 1)
            TreeView1->setCurrentItem(root->child(child));
}

bool Form1::userAgreesToReplaceEdits()
{
    return userAgreesToReplaceEdits(QStringLiteral("便条%1已在便条窗口中修改并保存。要载入新内容吗？\r\n"
                                                   "选“是”将载入新内容，这里未保存的修改将会丢失；"
                                                   "选“否”将保留这里的修改。")
                                        .arg(noteNumeral(m_editSlot)));
}

bool Form1::userAgreesToReplaceEdits(const QString &question)
{
    // While the box is open another save notice can arrive; the flag makes onNoteSavedElsewhere
    // return instead of putting a second question on top.
    m_askingToFollow = true;
    const MsgBoxAnswer answer = MsgBox::show(this, question, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示"));
    m_askingToFollow = false;
    return answer == MsgBoxAnswer::Yes;
}

void Form1::onColourClick()
{
    if (!m_services.chooseColour)
        return;
    // A cancelled choice comes back empty and leaves the record's colour as it was.
    if (const auto colour = m_services.chooseColour(this, kPresetColour))
        m_note.backColor = valueFromColour(*colour);
}

void Form1::onFontClick()
{
    if (!m_services.chooseFont)
        return;
    const auto chosen = m_services.chooseFont(this);
    if (!chosen)
        return;
    QFont font = Text1->font();
    if (!chosen->family().isEmpty())
        font.setFamily(chosen->family());
    font.setPointSizeF(chosen->pointSizeF());
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    Text1->setFont(font);
    // Taken from the box, not from the choice: when the chosen family is empty, the record gets
    // the family the box kept.
    m_note.fontName = Text1->font().family().toStdString();
    m_note.fontSize = static_cast<float>(Text1->font().pointSizeF());
    m_note.fontBold = Text1->font().bold();
    m_note.fontItalic = Text1->font().italic();
}

}  // namespace kivora::manager
