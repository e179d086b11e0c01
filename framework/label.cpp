#include "framework/label.h"

#include <QMouseEvent>

namespace kivora {

Label::Label(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_leftPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    QLabel::mouseReleaseEvent(event);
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

}  // namespace kivora
