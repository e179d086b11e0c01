#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace kivora {

class FormTimer;

// A window with the life of a form: Load runs once before the first show, a modal show
// returns when the form is hidden or unloaded, and Unload asks QueryUnload first (which
// may cancel), then stops the form's timers for good. Hidden forms keep their timers.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    bool isLoaded() const { return m_loaded; }
    void load();
    void showModeless();
    void showModal();
    // Returns false when QueryUnload cancelled.
    bool unload();
    // The window a dialog belongs to: its parent's window, or the one given to a dialog
    // that stands apart from it (the About box, which must not be disabled with its
    // owner). An owned form stays above its owner, out of the task bar, and is never
    // minimised, nor is its owner while the form shows.
    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const;

Q_SIGNALS:
    void unloaded();

protected:
    // For forms without a close command (no control box): a close asked by the window
    // system (the title bar, Alt+F4) is refused while the form is loaded.
    void refuseWindowSystemClose() { m_refuseClose = true; }
    virtual void onLoad() {}
    virtual void onQueryUnload(bool &cancel) { Q_UNUSED(cancel) }
    // Where the window stands when it shows: by default wholly on its screen.
    virtual void placeOnShow();
    FormTimer *addTimer(int intervalMs, bool enabled);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void belongToOwner(QWidget *owner);
    void restoreLater();

    QPointer<QWidget> m_owner;
    bool m_loaded = false;
    bool m_refuseClose = false;
    QEventLoop *m_modalLoop = nullptr;
};

}  // namespace kivora
