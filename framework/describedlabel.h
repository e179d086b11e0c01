#pragma once

#include <QString>

class QLabel;

namespace kivora {

// Shows `text` in a label named for its use ("状态", "时钟", "便条预览"), and gives it
// to screen readers as the label's description, which they read after the name and
// announce when it changes: Qt reads a label's text only while the label has no name.
void setDescribedText(QLabel *label, const QString &text);

}  // namespace kivora
