#pragma once

#include <QLabel>

namespace kivora {

// A label with the events forms expect of one: Click for a left press and release over
// the label, DblClick for the second press of a double-click (which raises no second
// Click), and MouseMove (`mouseMoved`) while the pointer moves over it with mouse tracking on.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString &caption = {}, QWidget *parent = nullptr);

Q_SIGNALS:
    void clickEvent();
    void dblClickEvent();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_leftPressed = false;
};

}  // namespace kivora
