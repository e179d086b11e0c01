/*
 * Each setter stores its value before emitting, so a slot that calls the getter sees the new one.
 * The signal goes out even when the value is unchanged.
 */
#include "manager/mainwindowstate.h"

namespace kivora::manager {

MainWindowState::MainWindowState(QObject *parent) : QObject(parent) {}

void MainWindowState::setLabel3(int slot)
{
    m_label3 = slot;
    Q_EMIT label3Changed(slot);
}

void MainWindowState::setMunautorun(int state)
{
    m_munautorun = state;
    Q_EMIT munautorunChanged(state);
}

void MainWindowState::setStatus(const QString &text)
{
    m_status = text;
    Q_EMIT statusChanged(text);
}

void MainWindowState::setVisibility(Visibility visibility)
{
    m_visibility = visibility;
    Q_EMIT visibilityChanged(visibility);
}

}  // namespace kivora::manager
