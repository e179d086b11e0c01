/*
 * Forwards the user's clicks as clickEvent, and raises it from setValue on a change too, since
 * setChecked never emits Qt's clicked.
 */
#include "framework/checkbox.h"

namespace kivora {

CheckBox::CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::clicked, this, &CheckBox::clickEvent);
}

void CheckBox::setValue(int value)
{
    const bool checked = value != 0;
    if (checked == isChecked())
        return;
    setChecked(checked);
    Q_EMIT clickEvent();
}

}  // namespace kivora
