#pragma once

#include <QFont>
#include <QStringList>

#include <functional>

namespace kivora {

// A font by the face name the forms were designed with ("宋体", "黑体"). Where the
// desktop lacks that face, the first Chinese face it has stands in, so text is measured
// and drawn with a face that has the glyphs, not with a Latin face that borrows them and
// reports the wrong height; and Qt goes straight to that face instead of searching the
// desktop's fonts for a substitute at every size.
QFont chineseFont(const QString &face, qreal points);

// The Chinese faces found on Linux desktops, in the order they are preferred.
QStringList chineseFaces();

// The face chineseFont shows for FACE: FACE itself when installed, else the first
// installed face of chineseFaces(), else an empty name when there is none.
QString faceToShow(const QString &face, const std::function<bool(const QString &)> &installed);

}  // namespace kivora
