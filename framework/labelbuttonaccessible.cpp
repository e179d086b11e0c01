/*
 * Presents a label that acts as a button to assistive technology as a push button. The factory
 * wraps such labels when Qt asks for their interface; name, state and actions are then read from
 * the label at each call, and a press returns as its clickEvent.
 */
#include "framework/labelbuttonaccessible.h"

#include "framework/label.h"

#include <QMetaObject>

namespace kivora {
namespace {

QAccessibleInterface *labelButtonFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<Label *>(object);
    // Null leaves the object to Qt's other factories, so a plain label stays a plain label.
    if (!label || !label->actsAsButton())
        return nullptr;
    return new LabelButtonAccessible(label);
}

}  // namespace

LabelButtonAccessible::LabelButtonAccessible(Label *label)
    : QAccessibleWidget(label, QAccessible::Button)
{
}

void LabelButtonAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(labelButtonFactory);
        return true;
    }();
    (void)installed;
}

Label *LabelButtonAccessible::label() const
{
    return static_cast<Label *>(widget());
}

QString LabelButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State LabelButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    state.checkable = label()->isCheckable();
    state.checked = label()->isChecked();
    return state;
}

QStringList LabelButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void LabelButtonAccessible::doAction(const QString &actionName)
{
    // Emitting the signal directly would bypass the enabled state, so a disabled label is turned
    // away here.
    if (actionName != pressAction() || !label()->isEnabled())
        return;
    // Queued: the bridge's call returns before the click opens anything modal.
    QMetaObject::invokeMethod(label(), &Label::clickEvent, Qt::QueuedConnection);
}

}  // namespace kivora
