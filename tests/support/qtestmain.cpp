// Test entry for suites that need a QApplication. Without a display they run on Qt's
// offscreen platform; on Windows on the windows platform, the one a static Qt links
// (and the one that finds Wine's fonts).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
