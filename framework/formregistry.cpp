/*
 * Keeps one process-wide set of loaded forms, held as plain pointers it does not own. When an
 * unload empties the set, the action that was set runs, or else the application is asked to quit.
 */
#include "framework/formregistry.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <set>

namespace kivora {
namespace {

std::set<Form *> &loadedFormSet()
{
    static std::set<Form *> forms;
    return forms;
}

FormRegistry::Action &lastFormAction()
{
    static FormRegistry::Action action;
    return action;
}

void quitApplication()
{
    // Queued, so quit is not called from inside the unload that emptied the set.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace

void FormRegistry::formLoaded(Form *form)
{
    loadedFormSet().insert(form);
}

void FormRegistry::formUnloaded(Form *form)
{
    // erase gives 0 for a form not in the set, so a repeated report does not run the action again.
    if (loadedFormSet().erase(form) == 0 || !loadedFormSet().empty())
        return;
    if (lastFormAction())
        lastFormAction()();
    else
        quitApplication();
}

std::vector<Form *> FormRegistry::loadedForms()
{
    return {loadedFormSet().begin(), loadedFormSet().end()};
}

void FormRegistry::setLastFormUnloadedAction(Action action)
{
    lastFormAction() = std::move(action);
}

}  // namespace kivora
