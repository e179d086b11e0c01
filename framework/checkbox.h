#pragma once

#include <QCheckBox>

namespace kivora {

// A check box whose Click is raised by the user's click and by setting its value in
// code, as forms expect.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(const QString &text = {}, QWidget *parent = nullptr);

    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int value);

Q_SIGNALS:
    void clickEvent();
};

}  // namespace kivora
