#include "framework/textroom.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <utility>

namespace kivora {
namespace {

// The size a text control needs, never smaller than it is.
QSize neededSize(const QWidget *control)
{
    const QSize hint = control->sizeHint();
    QSize needed = control->size();
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (!label->wordWrap())
            needed = needed.expandedTo(hint);
    } else if (auto *button = qobject_cast<const QPushButton *>(control)) {
        // The hint holds a least width of the style's taste; only the text counts here.
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        needed += QSize(std::max(0, metrics.horizontalAdvance(button->text()) + 4 - room.width()),
                        std::max(0, metrics.height() - room.height()));
    } else if (auto *box = qobject_cast<const QAbstractButton *>(control)) {
        // Room beside the indicator for the text; the focus frame's slack in the hint may
        // go, so a row of options keeps within its box.
        QStyleOptionButton option;
        option.initFrom(box);
        const QStyle::SubElement contents =
            qobject_cast<const QRadioButton *>(box) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        const QRect room = box->style()->subElementRect(contents, &option, box);
        const QFontMetrics metrics = box->fontMetrics();
        needed = needed.expandedTo(
            QSize(box->width() + std::max(0, metrics.horizontalAdvance(box->text()) - room.width()), metrics.height()));
    } else if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control)) {
        needed = needed.expandedTo(QSize(0, control->fontMetrics().height() + 2));
    }
    return needed;
}

// Taller by the same amount above and below, so a row keeps its middle; a text that
// wraps takes room from what lies below it.
void growToText(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control); label && label->wordWrap()) {
        TextRoom::growDown(label, label->heightForWidth(label->width()) - label->height());
        return;
    }
    const QSize needed = neededSize(control);
    if (needed == control->size())
        return;
    const int extra = needed.height() - control->height();
    control->setGeometry(control->x(), std::max(0, control->y() - extra / 2), needed.width(), needed.height());
}

// A drop-down list opens at least as wide as its longest item.
void widenDropDown(QComboBox *list)
{
    QAbstractItemView *view = list->view();
    const int frame = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setMinimumWidth(view->sizeHintForColumn(0) + frame);
}

QRect roomInside(const QWidget *container)
{
    if (auto *frame = qobject_cast<const QGroupBox *>(container))
        return frame->contentsRect();
    return container->rect();
}

QRect childrenBounds(const QWidget *container)
{
    QRect bounds;
    for (const QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            bounds |= child->geometry();
    return bounds;
}

// The controls of a frame start below its title.
void keepBelowTitle(QGroupBox *frame)
{
    const int top = frame->contentsRect().top();
    for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->y() < top)
            child->move(child->x(), top);
}

// A container reaching past the bottom of its own container first gives up empty room of
// its own, then makes its container grow.
void keepInside(QWidget *control)
{
    QWidget *container = control->parentWidget();
    const int overflow = control->geometry().bottom() - roomInside(container).bottom();
    if (overflow <= 0)
        return;
    const QRect held = childrenBounds(control);
    const int spare = held.isNull() ? 0 : control->height() - 1 - held.bottom();
    const int shrink = std::min(overflow, std::max(0, spare));
    control->resize(control->width(), control->height() - shrink);
    if (overflow > shrink)
        TextRoom::growDown(container, overflow - shrink);
}

// Controls that show something, as opposed to the frames and boxes that hold them, which
// may lie over each other by design (a button's box over the corner of a frame).
bool isShowingControl(const QWidget *control)
{
    return !control->isWindow() && (qobject_cast<const QLabel *>(control) ||
                                     qobject_cast<const QAbstractButton *>(control) ||
                                     qobject_cast<const QLineEdit *>(control) ||
                                     qobject_cast<const QComboBox *>(control));
}

bool sameRow(const QRect &a, const QRect &b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// `over` has grown over `pushed`: a neighbour in its row moves right with what follows it
// in that row; anything else moves down with everything below it.
void pushOn(const QWidget *over, QWidget *pushed, const QList<QWidget *> &siblings,
            const std::map<const QWidget *, QRect> &designed)
{
    const QRect from = designed.at(pushed);
    if (sameRow(designed.at(over), from) && from.left() > designed.at(over).left()) {
        const int dx = over->geometry().right() + 1 - pushed->x();
        for (QWidget *sibling : siblings)
            if (isShowingControl(sibling) && sameRow(designed.at(sibling), from) && designed.at(sibling).left() >= from.left())
                sibling->move(sibling->x() + dx, sibling->y());
        return;
    }
    const int dy = over->geometry().bottom() + 1 - pushed->y();
    const int top = pushed->y();
    for (QWidget *sibling : siblings)
        if (!sibling->isWindow() && sibling != over && sibling->y() >= top)
            sibling->move(sibling->x(), sibling->y() + dy);
}

// No two controls of one container lie over each other once their texts have room.
void pushApart(const QList<QWidget *> &siblings, const std::map<const QWidget *, QRect> &designed)
{
    QList<QWidget *> ordered;
    for (QWidget *child : siblings)
        if (isShowingControl(child))
            ordered.append(child);
    std::sort(ordered.begin(), ordered.end(), [&](const QWidget *a, const QWidget *b) {
        const QRect ra = designed.at(a), rb = designed.at(b);
        return std::pair(ra.top(), ra.left()) < std::pair(rb.top(), rb.left());
    });
    for (qsizetype i = 0; i < ordered.size(); ++i)
        for (qsizetype j = i + 1; j < ordered.size(); ++j)
            if (ordered[i]->geometry().intersects(ordered[j]->geometry()))
                pushOn(ordered[i], ordered[j], siblings, designed);
}

void makeRoomIn(QWidget *container)
{
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    std::map<const QWidget *, QRect> designed;
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        makeRoomIn(child);
        designed[child] = child->geometry();
        growToText(child);
        if (auto *list = qobject_cast<QComboBox *>(child))
            widenDropDown(list);
    }
    pushApart(children, designed);
    if (auto *frame = qobject_cast<QGroupBox *>(container))
        keepBelowTitle(frame);
    for (QWidget *child : children)
        if (!child->isWindow())
            keepInside(child);
}

}  // namespace

void TextRoom::makeRoom(QWidget *form)
{
    makeRoomIn(form);
}

void TextRoom::growDown(QWidget *control, int extra)
{
    if (extra <= 0)
        return;
    if (control->isWindow()) {
        control->setFixedHeight(control->height() + extra);
        return;
    }
    QWidget *container = control->parentWidget();
    const int oldBottom = control->geometry().bottom();
    const int heldBefore = childrenBounds(container).bottom();
    control->resize(control->width(), control->height() + extra);
    for (QWidget *sibling : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (sibling != control && !sibling->isWindow() && sibling->y() > oldBottom)
            sibling->move(sibling->x(), sibling->y() + extra);
    const int heldAfter = childrenBounds(container).bottom();
    const int overflow = heldAfter - roomInside(container).bottom();
    // The form keeps its margin below the lowest control.
    growDown(container, container->isWindow() ? std::max(overflow, heldAfter - heldBefore) : overflow);
}

}  // namespace kivora
