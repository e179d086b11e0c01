// A bare Qt window of the manager's size with a tray icon and a menu bar: the floor for
// the manager's start-up and memory on our stack.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
    window.setFixedSize(401, 243);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(255, 224, 192));
    QSystemTrayIcon icon(QIcon(QPixmap::fromImage(picture)));
    icon.setToolTip(QStringLiteral("Kivora v2.2"));
    window.show();
    icon.show();
    icon.showMessage(QStringLiteral("Kivora v2.2"), QStringLiteral("欢迎使用Kivora"), QSystemTrayIcon::Information,
                     10000);
    return QApplication::exec();
}
