/*
 * Each timer tick moves a frame counter on and asks for a repaint, and paintEvent() works the
 * whole picture out from that counter alone. A repaint at any moment therefore shows the same
 * stage of the animation. The frame ranges given to phase() set the timing and overlap, so one
 * note is still settling when the next sets off. Stopping keeps the frame, so playing resumes
 * where it stopped.
 */
#include "manager/logoanimation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kivora::manager {
namespace {

// 0 before `from`, 1 after `to`, eased in between.
double phase(int frame, int from, int to)
{
    // `to` must be greater than `from`, or the division breaks down.
    const double t = std::clamp((frame - from) / double(to - from), 0.0, 1.0);
    // A cubic ease-out: quick at first, slow at the end. Frame 9 of 0 to 18 gives t = 0.5 and a
    // result of 0.875.
    return 1.0 - std::pow(1.0 - t, 3.0);
}

}  // namespace

LogoAnimation::LogoAnimation(QWidget *parent) : QWidget(parent)
{
    // Integer division gives 41 ms, so the 63 frames take about 2.6 seconds.
    m_timer.setInterval(1000 / kFramesPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &LogoAnimation::nextFrame);
}

void LogoAnimation::setPlaying(bool playing)
{
    if (playing)
        m_timer.start();
    else
        m_timer.stop();
}

void LogoAnimation::nextFrame()
{
    // The counter stops at 62, which is also where the title's phase ends, so the frame that stays
    // up shows it fully opaque.
    if (m_frame + 1 < kFrameCount) {
        ++m_frame;
    } else if (m_loop) {
        m_frame = 0;
    } else {
        m_timer.stop();  // the last frame stays up
        return;
    }
    update();
}

void LogoAnimation::drawNote(QPainter &painter, double progress, QPointF rest, QColor colour, double turn)
{
    painter.save();
    const QPointF start(rest.x() - 260, rest.y() - 40);
    painter.translate(start + (rest - start) * progress);
    // The tilt shrinks from 44 times `turn` degrees to 4 times `turn`, so a settled note still
    // lies slightly askew.
    painter.rotate(turn * (1.0 - progress) * 40 + turn * 4);
    painter.setPen(QPen(colour.darker(150), 2));
    painter.setBrush(colour);
    QPainterPath note;
    note.moveTo(-40, -40);
    note.lineTo(40, -40);
    note.lineTo(40, 22);
    note.lineTo(22, 40);
    note.lineTo(-40, 40);
    note.closeSubpath();
    painter.drawPath(note);
    painter.setPen(QPen(colour.darker(170), 3, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(-28, -18 + 16 * line), QPointF(line == 2 ? 4 : 28, -18 + 16 * line));
    painter.restore();
}

void LogoAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Width and height scale separately, so a widget of other proportions stretches the picture.
    painter.scale(width() / 350.0, height() / 250.0);  // drawn on a 350x250 stage
    QLinearGradient sky(0, 0, 0, 250);
    sky.setColorAt(0, QColor(0xfd, 0xfb, 0xf4));
    sky.setColorAt(1, QColor(0xf1, 0xe4, 0xd0));
    painter.fillRect(QRectF(0, 0, 350, 250), sky);

    drawNote(painter, phase(m_frame, 0, 18), QPointF(150, 105), QColor(0xc8, 0xe6, 0xc9), -1.0);
    drawNote(painter, phase(m_frame, 8, 26), QPointF(175, 112), QColor(0xbb, 0xde, 0xfb), 0.5);
    drawNote(painter, phase(m_frame, 16, 34), QPointF(200, 120), QColor(0xff, 0xe0, 0xc0), 1.0);

    const double drop = phase(m_frame, 34, 44);
    if (drop > 0) {
        const QPointF pin(205, 40 + 42 * drop);
        painter.setPen(QPen(QColor(0x5d, 0x40, 0x37), 3, Qt::SolidLine, Qt::RoundCap));
        // The needle goes first so that the head covers its upper end.
        painter.drawLine(pin, pin + QPointF(0, 16));
        painter.setPen(QPen(QColor(0x8e, 0x1c, 0x1a), 2));
        painter.setBrush(QColor(0xe5, 0x39, 0x35));
        painter.drawEllipse(pin, 9, 9);
    }

    const double title = phase(m_frame, 42, 62);
    if (title > 0) {
        painter.setPen(QColor(0x5d, 0x40, 0x37, int(255 * title)));
        QFont font = painter.font();
        font.setPixelSize(30);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 180, 350, 40), Qt::AlignCenter, QStringLiteral("Kivora 2.2"));
    }
}

}  // namespace kivora::manager
