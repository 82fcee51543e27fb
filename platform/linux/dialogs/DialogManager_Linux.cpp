/*
 * Queues alert views for shown dialogs and answers the front one in UpdateDialogs. A dialog's Show
 * leads to Present, which appends a view; UpdateDialogs then takes an answer from an SDL message
 * box or the scripted queue, moves the view off the list, and lets it press a button or dismiss
 * the dialog as it is destroyed. Both endings come back through RemoveDialog, which can lead to
 * the next Present.
 */
#include "platform/linux/dialogs/DialogManager_Linux.h"

#include "core/base/ConsoleLog.h"
#include "core/device/Dialog.h"
#include "platform/linux/dialogs/DialogAlertView.h"
#include "platform/linux/dialogs/Dialog_Linux.h"

#include <SDL_error.h>


namespace Vantle
{

DialogManager& DialogManager::GetInstance()
{
    return DialogManager_Linux::GetInstance();
}

DialogManager_Linux& DialogManager_Linux::GetInstance()
{
    static DialogManager_Linux s_instance;
    return s_instance;
}

DialogManager_Linux::DialogManager_Linux()
    : m_window(nullptr)
{
}

DialogManager_Linux::~DialogManager_Linux()
{
    // The queue releases the dialogs; views must not hand them back to a
    // manager that is going away.
    for (std::unique_ptr<DialogAlertView>& view : m_alertViews)
    {
        view->Detach();
    }
    m_alertViews.clear();
}

Dialog* DialogManager_Linux::NewDialog()
{
    return new Dialog_Linux(*this);
}

void DialogManager_Linux::Present(Dialog* dialog)
{
    // A dialog that already has a view is left as it is, and its title is not recorded a second
    // time.
    for (std::unique_ptr<DialogAlertView> const& view : m_alertViews)
    {
        if (view->GetDialog() == dialog)
        {
            return;
        }
    }
    m_alertViews.push_back(std::make_unique<DialogAlertView>(dialog, *this));
    m_presentedTitles.push_back(dialog->GetTitle());
}

void DialogManager_Linux::RemoveDialog(Dialog* dialog)
{
    for (auto it = m_alertViews.begin(); it != m_alertViews.end();)
    {
        // The view is detached before it is erased; otherwise its destructor would call
        // RemoveDialog again and release the dialog.
        if ((*it)->GetDialog() == dialog)
        {
            (*it)->Detach();
            it = m_alertViews.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // The base class goes last because it may show the next dialog, and the Present that follows
    // adds to m_alertViews, which must not happen while the loop above walks it.
    DialogManager::RemoveDialog(dialog);
}

Dialog* DialogManager_Linux::GetAlertDialog() const
{
    return m_alertViews.empty() ? nullptr : m_alertViews.front()->GetDialog();
}

void DialogManager_Linux::FillMessageBox(Dialog const& dialog, SDL_Window* window, SDL_MessageBoxData& data,
                                         SDL_MessageBoxButtonData (&buttons)[Dialog::kMaxButtons])
{
    int const count = dialog.GetButtonCount();
    for (int i = 0; i < count; ++i)
    {
        buttons[i].flags = i == dialog.GetCancelButtonIndex() ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0;
        buttons[i].buttonid = i;
        buttons[i].text = dialog.GetButtonTitle(i).c_str();
    }
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = window;
    data.title = dialog.GetTitle().c_str();
    data.message = dialog.GetMessage().c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    data.colorScheme = nullptr;
}

bool DialogManager_Linux::TakeAnswer(Dialog const& dialog, int& answer)
{
    // Without a window each alert uses up one scripted answer, in the order they were queued.
    if (m_window == nullptr)
    {
        if (m_scriptedAnswers.empty())
        {
            return false;
        }
        answer = m_scriptedAnswers.front();
        m_scriptedAnswers.pop_front();
        return true;
    }
    SDL_MessageBoxData data;
    SDL_MessageBoxButtonData buttons[Dialog::kMaxButtons];
    FillMessageBox(dialog, m_window, data, buttons);
    answer = kDismissAnswer;
    if (SDL_ShowMessageBox(&data, &answer) != 0)
    {
        // An alert that cannot be shown is dismissed rather than left to
        // block the queue for good. Only the error is logged, not the texts.
        Vantle::ConsoleLog::WriteLine(std::string("Dialog could not be shown: ") + SDL_GetError());
        answer = kDismissAnswer;
    }
    return true;
}

void DialogManager_Linux::UpdateDialogs()
{
    if (m_alertViews.empty())
    {
        return;
    }
    int answer = kDismissAnswer;
    if (!TakeAnswer(*m_alertViews.front()->GetDialog(), answer))
    {
        return;
    }
    // Off the list before it is handled: handling shows the next dialog,
    // which adds a view of its own.
    std::unique_ptr<DialogAlertView> view = std::move(m_alertViews.front());
    m_alertViews.pop_front();
    // With two buttons, 0 and 1 press a button, while -1 or 2 skips this branch and the view's
    // destructor dismisses the dialog at the end of the scope without calling the delegate.
    if (answer >= 0 && answer < view->GetDialog()->GetButtonCount())
    {
        view->ButtonPressed(answer);
    }
}

} // namespace Vantle
