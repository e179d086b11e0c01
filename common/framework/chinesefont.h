#pragma once

#include <QFont>

namespace kivora {

// A font by the face name the forms were designed with ("宋体", "黑体"), followed by
// the Chinese faces found on Linux desktops. Where the designed face is missing, text
// is then measured and drawn with a face that has the glyphs, not with a Latin face
// that borrows them and reports the wrong height.
QFont chineseFont(const QString &face, qreal points);

}  // namespace kivora
