#include "tabtyper.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace kivora {

TabTyper::TabTyper(QPlainTextEdit *editor) : QObject(editor), m_editor(editor)
{
    editor->setTabChangesFocus(true);
    editor->installEventFilter(this);
}

bool TabTyper::eventFilter(QObject *, QEvent *event)
{
    // Ctrl+Tab may come as a shortcut override first; take it for the editor.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    m_editor->insertPlainText(QStringLiteral("\t"));
    return true;
}

}  // namespace kivora
