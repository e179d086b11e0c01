#include "framework/chinesefont.h"

#include "platform/window/installedfaces.h"

#include <QHash>

namespace kivora {

QStringList chineseFaces()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

QString faceToShow(const QString &face, const std::function<bool(const QString &)> &installed)
{
    if (installed(face))
        return face;
    for (const QString &chinese : chineseFaces())
        if (installed(chinese))
            return chinese;
    return {};
}

QFont chineseFont(const QString &face, qreal points)
{
    // Each face is looked up once; the forms ask for the same few faces again and again.
    static QHash<QString, QString> shownFaces;
    auto shown = shownFaces.constFind(face);
    if (shown == shownFaces.constEnd())
        shown = shownFaces.insert(face, faceToShow(face, isFaceInstalled));

    QFont font;
    if (shown->isEmpty())
        font.setFamilies(QStringList{face} + chineseFaces());  // no Chinese face at all: the desktop chooses
    else
        font.setFamily(*shown);
    font.setPointSizeF(points);
    return font;
}

}  // namespace kivora
