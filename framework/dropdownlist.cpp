/*
 * Forwards the user's pick as clickEvent; setCurrentIndex does not emit activated, so setListIndex
 * raises clickEvent itself.
 */
#include "framework/dropdownlist.h"

namespace kivora {

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DropDownList::clickEvent);
}

void DropDownList::setListIndex(int index)
{
    setCurrentIndex(index);
    Q_EMIT clickEvent();
}

}  // namespace kivora
