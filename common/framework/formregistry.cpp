/*
 * Tracks loaded forms in one shared set and, when the last one leaves it, runs the stored action
 * or else quits the application.
 */
#include "formregistry.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <set>

namespace kivora {
namespace {

std::set<Form *> &loadedForms()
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
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace

void FormRegistry::formLoaded(Form *form)
{
    loadedForms().insert(form);
}

void FormRegistry::formUnloaded(Form *form)
{
    // Erasing an unregistered form returns 0, so the action runs only when a removal empties the
    // set.
    if (loadedForms().erase(form) == 0 || !loadedForms().empty())
        return;
    if (lastFormAction())
        lastFormAction()();
    else
        quitApplication();
}

void FormRegistry::setLastFormUnloadedAction(Action action)
{
    lastFormAction() = std::move(action);
}

}  // namespace kivora
