#include "framework/label.h"

#include "framework/labelbuttonaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kivora {
namespace {

// Button labels take the keyboard focus from the first Tab pressed in their window on. A
// label that may take the focus lays its caption out through a text document of its own,
// which would cost the note window's start more than all its other controls' texts.
class TabReachesButtonLabels : public QObject {
public:
    static void install()
    {
        static TabReachesButtonLabels *filter = [] {
            auto *created = new TabReachesButtonLabels;
            qApp->installEventFilter(created);
            return created;
        }();
        (void)filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                reachButtonLabelsOf(static_cast<QWidget *>(watched)->window());
        }
        return false;
    }

private:
    static void reachButtonLabelsOf(QWidget *window)
    {
        for (Label *label : window->findChildren<Label *>())
            if (label->actsAsButton() && label->focusPolicy() == Qt::NoFocus)
                label->setFocusPolicy(Qt::TabFocus);
    }
};

}  // namespace

Label::Label(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
}

void Label::actAsButton()
{
    m_button = true;
    TabReachesButtonLabels::install();
    LabelButtonAccessible::install();
}

void Label::setChecked(bool checked)
{
    m_checkable = true;
    if (m_checked == checked)
        return;
    m_checked = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the flag, so a left press followed by a right press raises
    // no Click on release.
    m_leftPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_leftPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, after the flag is reset and QLabel has handled the release, so nothing here
    // touches the label once a handler has run.
    if (click)
        Q_EMIT clickEvent();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget would treat the second press as another press, and so another Click.
    m_leftPressed = false;
    if (event->button() == Qt::LeftButton)
        Q_EMIT dblClickEvent();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    Q_EMIT mouseMoved();
}

void Label::keyPressEvent(QKeyEvent *event)
{
    const bool press = m_button && event->modifiers() == Qt::NoModifier
                       && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                           || event->key() == Qt::Key_Enter);
    if (!press) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT clickEvent();
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_button || !hasFocus())
        return;
    // Keyboard users see where they are.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace kivora
