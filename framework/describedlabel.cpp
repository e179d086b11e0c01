/*
 * Updates a label's visible text and its accessible description together, skipping an unchanged
 * description.
 */
#include "framework/describedlabel.h"

#include <QAccessible>
#include <QLabel>

namespace kivora {

void setDescribedText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->accessibleDescription() == text)
        return;
    label->setAccessibleDescription(text);
}

}  // namespace kivora
