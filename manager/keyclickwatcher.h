#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace kivora::manager {

// Enter, Return and Space on a widget (a tree's current node) act as a click on it.
class KeyClickWatcher : public QObject {
public:
    KeyClickWatcher(QWidget *widget, std::function<void()> onClick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onClick;
};

}  // namespace kivora::manager
