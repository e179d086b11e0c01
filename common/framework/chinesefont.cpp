#include "chinesefont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace kivora {
namespace {

const QStringList &linuxChineseFaces()
{
    static const QStringList faces = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                      QStringLiteral("Droid Sans Fallback")};
    return faces;
}

// Only the faces this machine has. Each face named in a font costs a search for its
// fallbacks when the font is first drawn, even when the face is missing and never
// used, so naming absent faces only slows the first window down. The list of faces is
// read once: asking for each face by name resolves aliases, which costs far more.
QStringList installedOf(const QStringList &faces)
{
    static const QStringList machineFaces = QFontDatabase::families();
    QStringList installed;
    for (const QString &face : faces)
        if (machineFaces.contains(face, Qt::CaseInsensitive))
            installed.append(face);
    return installed;
}

QStringList facesFor(const QString &face)
{
    const QStringList wanted = QStringList{face} + linuxChineseFaces();
    // The font database needs the application's platform; without one, name them all.
    if (!qGuiApp)
        return wanted;
    const QStringList installed = installedOf(wanted);
    return installed.isEmpty() ? wanted : installed;
}

}  // namespace

QFont chineseFont(const QString &face, qreal points)
{
    QFont font;
    font.setFamilies(facesFor(face));
    font.setPointSizeF(points);
    return font;
}

}  // namespace kivora
