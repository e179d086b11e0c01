#include "manager/form2.h"

#include "manager/screenreadernames.h"

#include "framework/chinesefont.h"
#include "framework/picture.h"
#include "framework/twips.h"

#include <QLabel>
#include <QPushButton>

namespace kivora::manager {

Form2::Form2(QWidget *mainWindow)
    // Not a child of the main window, which is disabled while the box shows (a child
    // would be disabled with it), but its dialog all the same; no close box.
    : Form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(mainWindow)
{
    setOwner(mainWindow);
    // Only "确定" closes the box: the window system's close (Alt+F4) is refused.
    refuseWindowSystemClose();
    setWindowTitle(QStringLiteral("关于Kivora"));
    setFont(chineseFont(QStringLiteral("宋体"), 9));
    setWindowIcon(pictureIcon(QStringLiteral(":/manager/quillary2.picture")));
    setFixedSize(Twips::toPixelsX(3375), Twips::toPixelsY(1725));
    move(Twips::toPixelsX(6390), Twips::toPixelsY(4845));

    Image1 = new QLabel(this);
    Twips::place(Image1, 120, 180, 480, 480);
    Image1->setPixmap(pictureIcon(QStringLiteral(":/manager/quillary2.picture")).pixmap(Image1->size()));
    Label1 = new QLabel(QStringLiteral("Kivora"), this);
    Twips::place(Label1, 720, 300, 915, 255);
    Label1->setFont(chineseFont(QStringLiteral("华文新魏"), 14.25));
    Label2 = new QLabel(QStringLiteral("Ver 2.2"), this);
    Twips::place(Label2, 1800, 360, 1395, 195);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Twips::place(Command1, 2100, 1320, 1095, 315);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form2::onCommand1Click);
    nameForScreenReaders(*this);
}

void Form2::onCommand1Click()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    unload();
}

}  // namespace kivora::manager
