#pragma once

namespace Vantle
{

class Dialog;
class DialogManager;

/// The on-screen alert of one dialog. Pressing a button calls the dialog's
/// delegate, takes the dialog off the manager's queue (which shows the next
/// one) and releases it. A view destroyed while it still has its dialog
/// dismisses it the same way without calling any delegate.
class DialogAlertView
{
public:
    /// Neither the dialog nor the manager is owned; the manager outlives its views.
    DialogAlertView(Dialog* dialog, DialogManager& manager);
    ~DialogAlertView();
    DialogAlertView(DialogAlertView const&) = delete;
    DialogAlertView& operator=(DialogAlertView const&) = delete;

    void ButtonPressed(int index);
    /// Forgets the dialog without handling it (it left the queue another way).
    void Detach() { m_dialog = nullptr; }
    /// Null once the dialog has been handled.
    Dialog* GetDialog() const { return m_dialog; }

private:
    Dialog* m_dialog;
    DialogManager& m_manager;
};

} // namespace Vantle
