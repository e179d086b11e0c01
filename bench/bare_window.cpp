// An empty frameless Qt window of the note window's size: what our stack costs at least.
// With --text it also shows one line of Chinese text, which brings in what any program
// that shows text pays for: fontconfig, the font database and a CJK font.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(213, 257);
    window.move(525, 39);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("保存于12-14-2026 星期一 8:00:00"), &window))->move(8, 36);
    window.show();
    return QApplication::exec();
}
