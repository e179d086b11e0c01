/*
 * An event filter, owned by its editor, that turns one key press into inserted text.
 */
#include "manager/tabtyper.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace kivora::manager {

TabTyper::TabTyper(QPlainTextEdit *editor) : QObject(editor), m_editor(editor)
{
    editor->setTabChangesFocus(true);
    editor->installEventFilter(this);
}

bool TabTyper::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must equal Control exactly: Ctrl+Shift+Tab, for example, passes on to the
    // editor.
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
        return false;
    m_editor->insertPlainText(QStringLiteral("\t"));
    return true;
}

}  // namespace kivora::manager
