#pragma once

#include "core/base/Delegate.h"

#include <vector>

namespace Vantle
{

class Dialog;

/// Queue of native dialogs: only the front one is on screen; answering it
/// removes it and shows the next. Queued dialogs are owned by the manager.
/// Main thread only.
class DialogManager
{
public:
    /// The platform's manager, made on first use; the platform layer
    /// defines it.
    static DialogManager& GetInstance();

    /// An empty dialog of the platform's kind; null in the base.
    virtual Dialog* NewDialog();

    DialogManager();
    /// Releases every dialog still queued.
    virtual ~DialogManager();
    DialogManager(DialogManager const&) = delete;
    DialogManager& operator=(DialogManager const&) = delete;

    /// Each form makes a dialog with the texts and the buttons given in
    /// order. With show set the dialog is queued (the manager owns it) and
    /// null is returned; otherwise the caller gets it to fill and queue
    /// later. Null when no dialog could be made.
    virtual Dialog* NewDialogWithText(char const* title, char const* message, bool show);
    virtual Dialog* NewDialogWithText(char const* title, char const* message, char const* button0,
                                      Delegate1<void, int> delegate0, bool show);
    virtual Dialog* NewDialogWithText(char const* title, char const* message, char const* button0,
                                      Delegate1<void, int> delegate0, char const* button1,
                                      Delegate1<void, int> delegate1, bool show);
    virtual Dialog* NewDialogWithText(char const* title, char const* message, char const* button0,
                                      Delegate1<void, int> delegate0, char const* button1,
                                      Delegate1<void, int> delegate1, char const* button2,
                                      Delegate1<void, int> delegate2, bool show);

    /// Queues the dialog and takes it over; shows it at once when the queue
    /// was empty. Null is ignored.
    virtual void AddDialog(Dialog* dialog);
    /// Takes every occurrence of the dialog out of the queue (the caller
    /// owns it again); when it was on screen, the next one is shown.
    virtual void RemoveDialog(Dialog* dialog);
    /// Per-frame hook; nothing in the base.
    virtual void UpdateDialogs();
    virtual int GetDialogCount() const;

    /// The dialog on screen; null when none is queued.
    Dialog* GetFrontDialog() const;

private:
    /// Queues the dialog when show is set, else hands it back.
    Dialog* Finish(Dialog* dialog, bool show);

    std::vector<Dialog*> m_dialogs;
};

} // namespace Vantle
