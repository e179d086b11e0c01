/*
 * Sets one environment variable and later unsets it, with m_requested recording whether this
 * object set it.
 */
#include "framework/plainxpainting.h"

#include <QByteArray>

namespace kivora {

const char *PlainXPainting::environmentName()
{
    return "QT_XCB_NO_MITSHM";
}

PlainXPainting::PlainXPainting()
{
    if (qEnvironmentVariableIsSet(environmentName()))
        return;
    m_requested = qputenv(environmentName(), QByteArrayLiteral("1"));
}

PlainXPainting::~PlainXPainting()
{
    release();
}

void PlainXPainting::release()
{
    if (m_requested)
        qunsetenv(environmentName());
    // A second release, such as the destructor's, then does nothing.
    m_requested = false;
}

}  // namespace kivora
