/*
 * Queues dialogs as raw pointers and keeps the front one showing. Each longer text overload asks
 * the next shorter one for an unqueued dialog, adds its own button, and lets Finish queue it or
 * hand it back. AddDialog shows only a dialog that enters an empty queue, and RemoveDialog shows
 * the successor when the front leaves. What is in m_dialogs is released by the destructor; what
 * was removed or returned belongs to the caller.
 */
#include "core/device/DialogManager.h"

#include "core/device/Dialog.h"

#include <algorithm>
#include <utility>

namespace Vantle
{

DialogManager::DialogManager() = default;

DialogManager::~DialogManager()
{
    std::vector<Dialog*> dialogs;
    // With the member emptied first, a RemoveDialog call made during a release returns at once, so
    // it neither disturbs the loop nor shows another dialog.
    dialogs.swap(m_dialogs);
    // A dialog queued twice is still one dialog.
    std::sort(dialogs.begin(), dialogs.end());
    // unique drops only adjacent repeats, hence the sort; a repeated pointer would otherwise be
    // released twice.
    dialogs.erase(std::unique(dialogs.begin(), dialogs.end()), dialogs.end());
    for (Dialog* dialog : dialogs)
    {
        dialog->Release();
    }
}

Dialog* DialogManager::NewDialog()
{
    return nullptr;
}

Dialog* DialogManager::Finish(Dialog* dialog, bool show)
{
    if (!show)
    {
        return dialog;
    }
    AddDialog(dialog);
    return nullptr;
}

Dialog* DialogManager::NewDialogWithText(char const* title, char const* message, bool show)
{
    Dialog* dialog = NewDialog();
    if (dialog == nullptr)
    {
        return nullptr;
    }
    dialog->SetText(title, message);
    return Finish(dialog, show);
}

Dialog* DialogManager::NewDialogWithText(char const* title, char const* message, char const* button0,
                                         Delegate1<void, int> delegate0, bool show)
{
    // Passing false keeps the dialog out of the queue until its button is in; queued earlier, it
    // could be shown without it.
    Dialog* dialog = NewDialogWithText(title, message, false);
    if (dialog == nullptr)
    {
        return nullptr;
    }
    dialog->AddButton(button0, std::move(delegate0));
    return Finish(dialog, show);
}

Dialog* DialogManager::NewDialogWithText(char const* title, char const* message, char const* button0,
                                         Delegate1<void, int> delegate0, char const* button1,
                                         Delegate1<void, int> delegate1, bool show)
{
    Dialog* dialog = NewDialogWithText(title, message, button0, std::move(delegate0), false);
    if (dialog == nullptr)
    {
        return nullptr;
    }
    dialog->AddButton(button1, std::move(delegate1));
    return Finish(dialog, show);
}

Dialog* DialogManager::NewDialogWithText(char const* title, char const* message, char const* button0,
                                         Delegate1<void, int> delegate0, char const* button1,
                                         Delegate1<void, int> delegate1, char const* button2,
                                         Delegate1<void, int> delegate2, bool show)
{
    Dialog* dialog =
        NewDialogWithText(title, message, button0, std::move(delegate0), button1, std::move(delegate1), false);
    if (dialog == nullptr)
    {
        return nullptr;
    }
    dialog->AddButton(button2, std::move(delegate2));
    return Finish(dialog, show);
}

void DialogManager::AddDialog(Dialog* dialog)
{
    if (dialog == nullptr)
    {
        return;
    }
    bool const wasEmpty = m_dialogs.empty();
    m_dialogs.push_back(dialog);
    if (wasEmpty)
    {
        dialog->Show();
    }
}

void DialogManager::RemoveDialog(Dialog* dialog)
{
    if (dialog == nullptr || m_dialogs.empty())
    {
        return;
    }
    // Must be read before the erase. With the queue A, B, A, removing A leaves B in front and
    // shows it; removing B leaves A on screen without a second Show.
    bool const wasFront = m_dialogs.front() == dialog;
    m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), dialog), m_dialogs.end());
    if (wasFront && !m_dialogs.empty())
    {
        m_dialogs.front()->Show();
    }
}

void DialogManager::UpdateDialogs()
{
}

int DialogManager::GetDialogCount() const
{
    return static_cast<int>(m_dialogs.size());
}

Dialog* DialogManager::GetFrontDialog() const
{
    return m_dialogs.empty() ? nullptr : m_dialogs.front();
}

} // namespace Vantle

