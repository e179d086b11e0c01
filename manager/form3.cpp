/*
 * Builds a fixed-size frameless window filled by a logo animation and, on load, centres it and
 * starts the animation without looping.
 */
#include "manager/form3.h"

#include "framework/twips.h"
#include "manager/logoanimation.h"

#include <QGuiApplication>
#include <QScreen>

namespace kivora::manager {

Form3::Form3(QWidget *parent)
    : Form(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(Twips::toPixelsX(5235), Twips::toPixelsY(3765));
    ShockwaveFlash1 = new LogoAnimation(this);
    Twips::place(ShockwaveFlash1, 0, 0, 5235, 3770);
}

void Form3::onLoad()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Half the leftover space goes on each side, counted from the screen's own origin, which
        // need not be 0,0.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    ShockwaveFlash1->setLoop(false);
    ShockwaveFlash1->setPlaying(true);
}

}  // namespace kivora::manager
