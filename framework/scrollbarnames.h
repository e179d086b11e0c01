#pragma once

class QAbstractScrollArea;

namespace kivora {

// Names the area's scroll bars for screen readers, which offer their scroll actions
// and would otherwise read two nameless controls.
void nameScrollBars(QAbstractScrollArea *area);

}  // namespace kivora
