// An empty frameless Qt window of the note window's size: what our stack costs at least.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(213, 257);
    window.move(525, 39);
    window.show();
    return QApplication::exec();
}
