#pragma once

#include "core/device/Dialog.h"
#include "core/device/DialogManager.h"

#include <SDL_messagebox.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace Vantle
{

class DialogAlertView;

/// Dialog manager of the Linux shell. A shown dialog gets an alert view;
/// `UpdateDialogs`, called once per frame on the main thread, answers the
/// alert on screen: with an SDL message box when the shell has a window
/// (the frame waits for the player, as a modal alert does), else with the
/// next scripted answer (none queued: the alert stays up).
class DialogManager_Linux : public DialogManager
{
public:
    /// Scripted answer that closes the alert without pressing a button.
    static constexpr int kDismissAnswer = -1;

    /// The process's dialog manager, typed for the shell: the object DialogManager::GetInstance
    /// answers.
    static DialogManager_Linux& GetInstance();

    DialogManager_Linux();
    ~DialogManager_Linux() override;

    Dialog* NewDialog() override;
    /// Also takes down the alert of a dialog removed while on screen.
    void RemoveDialog(Dialog* dialog) override;
    void UpdateDialogs() override;

    /// The shell's window; null while there is none (headless).
    void SetWindow(SDL_Window* window) { m_window = window; }

    /// Puts up an alert for the dialog; alerts wait their turn behind the
    /// one on screen.
    void Present(Dialog* dialog);

    /// Fills SDL message box data for the dialog: buttons in their order,
    /// ids equal to their indices, the cancel button taking the escape key.
    /// The data points into the dialog and into `buttons`.
    static void FillMessageBox(Dialog const& dialog, SDL_Window* window, SDL_MessageBoxData& data,
                               SDL_MessageBoxButtonData (&buttons)[Dialog::kMaxButtons]);

    /// Test control: queues the button index the next headless alert is
    /// answered with (kDismissAnswer, or any index without a button,
    /// closes it unanswered).
    void QueueScriptedAnswer(int buttonIndex) { m_scriptedAnswers.push_back(buttonIndex); }
    /// Test control: the dialog whose alert is on screen, or null.
    Dialog* GetAlertDialog() const;
    /// Test control: titles of the alerts put up so far, in order.
    std::vector<std::string> const& GetPresentedTitles() const { return m_presentedTitles; }

private:
    /// The answer for the alert on screen; false when there is none yet.
    bool TakeAnswer(Dialog const& dialog, int& answer);

    std::deque<std::unique_ptr<DialogAlertView>> m_alertViews;
    std::deque<int> m_scriptedAnswers;
    std::vector<std::string> m_presentedTitles;
    /// Not owned: the shell's window outlives its use here.
    SDL_Window* m_window;
};

} // namespace Vantle
