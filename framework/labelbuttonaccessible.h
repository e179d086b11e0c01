#pragma once

#include <QAccessibleWidget>

namespace kivora {

class Label;

// What a screen reader learns of a label that acts as a button: a push button named by
// its accessible name (or its caption) that takes the focus, whose press action clicks
// it, and that says whether it is the chosen one of its group where it stands for one.
class LabelButtonAccessible : public QAccessibleWidget {
public:
    explicit LabelButtonAccessible(Label *label);

    // Makes the accessibility bridge ask this class for such labels; once is enough.
    static void install();

    QString text(QAccessible::Text t) const override;
    // Focusable before the first Tab gives it its focus policy.
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    Label *label() const;
};

}  // namespace kivora
