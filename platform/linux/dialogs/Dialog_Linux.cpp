/*
 * Shows a dialog by handing it to its manager, which puts up the alert.
 */
#include "platform/linux/dialogs/Dialog_Linux.h"

#include "platform/linux/dialogs/DialogManager_Linux.h"

namespace Vantle
{

Dialog_Linux::Dialog_Linux(DialogManager_Linux& manager)
    : m_manager(manager)
{
}

void Dialog_Linux::Show()
{
    m_manager.Present(this);
}

} // namespace Vantle
