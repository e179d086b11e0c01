#pragma once
// Form3: the splash window shown while the manager starts.

#include "framework/form.h"

namespace kivora::manager {

class LogoAnimation;

class Form3 : public Form {
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    LogoAnimation *ShockwaveFlash1 = nullptr;

protected:
    void onLoad() override;
};

}  // namespace kivora::manager
