/*
 * Ends one dialog's alert by a button press or by destruction, and clears m_dialog before calling
 * the manager so the dialog is released once.
 */
#include "platform/linux/dialogs/DialogAlertView.h"

#include "core/device/Dialog.h"
#include "core/device/DialogManager.h"

namespace Vantle
{

DialogAlertView::DialogAlertView(Dialog* dialog, DialogManager& manager)
    : m_dialog(dialog)
    , m_manager(manager)
{
}

DialogAlertView::~DialogAlertView()
{
    Dialog* dialog = m_dialog;
    if (dialog == nullptr)
    {
        return;
    }
    m_dialog = nullptr;
    m_manager.RemoveDialog(dialog);
    dialog->Release();
}

void DialogAlertView::ButtonPressed(int index)
{
    Dialog* dialog = m_dialog;
    if (dialog == nullptr)
    {
        return;
    }
    // Cleared first: the delegate may reach this view again through the manager.
    m_dialog = nullptr;
    dialog->Call(index);
    m_manager.RemoveDialog(dialog);
    // Release comes last because the delegate and the manager still use the pointer above.
    dialog->Release();
}

} // namespace Vantle
