#include "app/displayname.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace kivora {
namespace {

// An X display name without its screen number and without a host that means this
// machine: the server it leads to.
QString serverOf(const QString &name)
{
    static const QRegularExpression xName(QStringLiteral("^(?:localhost|unix)?(:\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = xName.match(name.trimmed());
    return match.hasMatch() ? match.captured(1) : name.trimmed();
}

}  // namespace

QString DisplayName::ofThisProcess()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return qEnvironmentVariable("DISPLAY");
    if (platform == QLatin1String("wayland"))
        return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return {};
}

bool DisplayName::sameServer(const QString &first, const QString &second)
{
    return serverOf(first) == serverOf(second);
}

bool DisplayName::isElsewhere(const QString &running, const QString &here)
{
    return !running.trimmed().isEmpty() && !sameServer(running, here);
}

}  // namespace kivora
