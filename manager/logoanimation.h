#pragma once

#include <QTimer>
#include <QWidget>

namespace kivora::manager {

// The splash's logo animation, drawn frame by frame: three notes fly in and settle, the
// pin drops onto them and the name fades in. 63 frames at 24 frames a second, played once.
class LogoAnimation : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameCount = 63;
    static constexpr int kFramesPerSecond = 24;

    explicit LogoAnimation(QWidget *parent = nullptr);

    void setPlaying(bool playing);
    void setLoop(bool loop) { m_loop = loop; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nextFrame();
    void drawNote(QPainter &painter, double progress, QPointF rest, QColor colour, double turn);

    QTimer m_timer;
    int m_frame = 0;
    bool m_loop = false;
};

}  // namespace kivora::manager
