#pragma once

#include <QComboBox>

namespace kivora {

// A drop-down list whose Click is raised when the user picks an entry and whenever code
// sets the selected index.
class DropDownList : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownList(QWidget *parent = nullptr);

    int listIndex() const { return currentIndex(); }
    void setListIndex(int index);

Q_SIGNALS:
    void clickEvent();
};

}  // namespace kivora
