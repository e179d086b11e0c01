#pragma once

#include <QObject>

class QPlainTextEdit;

namespace kivora::manager {

// Tab moves the focus out of a text editor as in the dialogs; Ctrl+Tab types a tab.
class TabTyper : public QObject {
public:
    explicit TabTyper(QPlainTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_editor;
};

}  // namespace kivora::manager
