#pragma once

class QCoreApplication;

namespace kivora {

// The texts Qt itself draws (message-box buttons, the colour and font dialogs, a text
// box's context menu) in simplified Chinese like the rest of the interface, whatever
// the user's locale. Returns false when Qt's Chinese translations are not installed;
// the standard texts then stay English.
bool useChineseStandardTexts(QCoreApplication &app);

}  // namespace kivora
