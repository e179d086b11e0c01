/*
 * Gives both bars fixed Chinese accessible names; a scroll area has them even while hidden.
 */
#include "framework/scrollbarnames.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kivora {

void nameScrollBars(QAbstractScrollArea *area)
{
    area->verticalScrollBar()->setAccessibleName(QStringLiteral("垂直滚动条"));
    area->horizontalScrollBar()->setAccessibleName(QStringLiteral("水平滚动条"));
}

}  // namespace kivora
