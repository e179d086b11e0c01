/*
 * Raises one signal both for user clicks and for selection by code, since setChecked on its own
 * does not emit clicked.
 */
#include "framework/optionbutton.h"

namespace kivora {

OptionButton::OptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    connect(this, &QRadioButton::clicked, this, &OptionButton::clickEvent);
}

void OptionButton::setValue(bool selected)
{
    const bool changed = selected != isChecked();
    setChecked(selected);
    if (changed && selected)
        Q_EMIT clickEvent();
}

}  // namespace kivora
