#include "framework/programend.h"

#include "framework/form.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <vector>

namespace kivora {
namespace {

enum class Stage { Running, Asking, Ending };

struct EndState {
    Stage stage = Stage::Running;
    bool bySystem = false;
    int holds = 0;
};

EndState &state()
{
    static EndState instance;
    return instance;
}

// Message boxes, Qt's own dialogs and pop-up menus run loops of their own; closing them
// lets each loop return to the one below it.
void closeOpenDialogs()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
        else if (widget->windowType() == Qt::Popup)
            widget->close();
    }
}

}  // namespace

bool ProgramEnd::requestByUser(const Questions &questions)
{
    return ask(false, questions);
}

void ProgramEnd::requestBySystem(const Questions &questions)
{
    ask(true, questions);
}

ProgramEnd::Hold::Hold()
{
    ++state().holds;
}

ProgramEnd::Hold::~Hold()
{
    --state().holds;
}

bool ProgramEnd::ask(bool bySystem, const Questions &questions)
{
    EndState &end = state();
    if (end.stage == Stage::Ending)
        return true;
    if (end.stage == Stage::Asking) {
        end.bySystem = end.bySystem || bySystem;
        if (!bySystem || end.holds > 0)
            return false;
        endNow();  // the open question's loop returns into an end already made
        return true;
    }
    end.stage = Stage::Asking;
    end.bySystem = bySystem;
    const bool mayEnd = questions();
    if (end.stage == Stage::Ending)
        return true;
    if (!mayEnd) {
        end.stage = Stage::Running;  // a later request asks again
        end.bySystem = false;
        return false;
    }
    endNow();
    return true;
}

void ProgramEnd::endNow()
{
    state().stage = Stage::Ending;
    closeOpenDialogs();
    // Unloading a form quits its modal loop; the last form unloaded ends the program.
    std::vector<QPointer<Form>> forms;
    for (Form *form : FormRegistry::loadedForms())
        forms.emplace_back(form);
    for (const QPointer<Form> &form : forms) {
        if (form)
            form->unload();
    }
}

bool ProgramEnd::running()
{
    return state().stage == Stage::Running;
}

bool ProgramEnd::questionsOpen()
{
    return state().stage == Stage::Asking;
}

bool ProgramEnd::held()
{
    return state().holds > 0;
}

bool ProgramEnd::askedBySystem()
{
    return state().bySystem;
}

bool ProgramEnd::ending()
{
    return state().stage == Stage::Ending;
}

void ProgramEnd::reset()
{
    state() = EndState{};
}

}  // namespace kivora
