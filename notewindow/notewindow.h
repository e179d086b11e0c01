#pragma once

#include "notewindow/form1.h"
#include "notewindow/notewindowservices.h"

#include <QObject>
#include <QPointer>

namespace kivora::notewindow {


// Runs the note window: loads Form1 and, after each save, closes it and loads it afresh
// in the same process.
class NoteWindow : public QObject {
    Q_OBJECT

public:
    explicit NoteWindow(const NoteWindowServices &services);
    ~NoteWindow() override;

    // False when another note window is running; this process then ends.
    bool start();
    Form1 *form() const { return m_form; }

private:
    Form1 *createForm();
    void reload();

    NoteWindowServices m_services;
    QPointer<Form1> m_form;
};

}  // namespace kivora::notewindow
