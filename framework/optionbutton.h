#pragma once

#include <QRadioButton>

namespace kivora {

// An option button of a group: its Click is raised by the user's click and when code
// selects it while it was not selected.
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(const QString &text = {}, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool selected);

Q_SIGNALS:
    void clickEvent();
};

}  // namespace kivora
