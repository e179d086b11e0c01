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

    // The label acts as a push button for the keyboard and screen readers: Tab reaches
    // it (from the first Tab in its window on), Space or Enter raises Click, and it
    // reports a focusable button. A mouse click still leaves the focus where it was.
    void actAsButton();
    bool actsAsButton() const { return m_button; }
    // A button label that stands for one of a group (the note window's 1, 2, 3, the
    // shown note checked): a screen reader hears which one is chosen, and when that changes.
    void setChecked(bool checked);
    bool isCheckable() const { return m_checkable; }
    bool isChecked() const { return m_checked; }

Q_SIGNALS:
    void clickEvent();
    void dblClickEvent();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_leftPressed = false;
    bool m_button = false;
    bool m_checkable = false;
    bool m_checked = false;
};

}  // namespace kivora
