/*
 * Filters one widget's events and runs a callback for a few plain keys, swallowing them; the
 * widget owns the watcher.
 */
#include "manager/keyclickwatcher.h"

#include <QKeyEvent>
#include <QWidget>

namespace kivora::manager {

KeyClickWatcher::KeyClickWatcher(QWidget *widget, std::function<void()> onClick)
    : QObject(widget), m_onClick(std::move(onClick))
{
    widget->installEventFilter(this);
}

bool KeyClickWatcher::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is allowed because the keypad's Enter carries it; with Shift, Ctrl or Alt
    // the key goes to the widget.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space)
        return false;
    m_onClick();
    return true;
}

}  // namespace kivora::manager
