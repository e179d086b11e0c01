#include "framework/programinfo.h"

#include <QApplication>
#include <QLabel>

// The manager grows from here; for now it opens its window so the program folder is whole.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillary2"));
    kivora::ProgramInfo::setTitle(QStringLiteral("quillary2"));
    QLabel window(QStringLiteral("Kivora 便条管理器"));
    window.setWindowTitle(QStringLiteral("Kivora"));
    window.setMinimumSize(360, 240);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}
