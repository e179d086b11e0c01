#pragma once
// Form2: the About box ("关于Kivora").

#include "framework/form.h"

class QLabel;
class QPushButton;

namespace kivora::manager {

class Form2 : public Form {
    Q_OBJECT

public:
    // `mainWindow` is disabled while the box is up.
    explicit Form2(QWidget *mainWindow);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;

    void onCommand1Click();

private:
    QWidget *m_mainWindow;
};

}  // namespace kivora::manager
