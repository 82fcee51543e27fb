/*
 * Checks dialogs with a few buttons and the manager that queues them. NewDialogWithText gets an
 * object from the virtual NewDialog, fills in texts and buttons, and then either returns it to the
 * caller or queues it and returns null. The dialog at the front of the queue is the one shown, and
 * taking it out shows the next. Recording versions of both classes write shows and deletions to
 * one log, so the tests can check their order and who releases what.
 */
#include "core/device/Dialog.h"
#include "core/device/DialogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace DialogManagerTestLocal
{

using Vantle::Delegate1;
using Vantle::Dialog;
using Vantle::DialogManager;

// Records shows and deletions in a shared log.
class RecordingDialog : public Dialog
{
public:
    explicit RecordingDialog(std::vector<std::string>& log) : m_log(log) {}
    // The title belongs to the base class, which is still whole while this destructor runs.
    ~RecordingDialog() override { m_log.push_back("delete " + GetTitle()); }
    void Show() override { m_log.push_back("show " + GetTitle()); }

private:
    std::vector<std::string>& m_log;
};

// The log outlives the manager, whose destruction still releases dialogs.
class RecordingManager : public DialogManager
{
public:
    explicit RecordingManager(std::vector<std::string>& log) : m_log(log) {}
    // NewDialogWithText gets its dialogs from here; the base version gives null, and then no
    // dialog is made or queued.
    Dialog* NewDialog() override { return new RecordingDialog(m_log); }
    std::vector<std::string>& m_log;
};

// Codes the button's tag and the index it was called with in one number: tag 2 called with index 1
// gives 21. The list is captured by reference and must outlive the delegate.
Delegate1<void, int> Recorder(std::vector<int>& calls, int tag)
{
    return Delegate1<void, int>([&calls, tag](int index) { calls.push_back(tag * 10 + index); });
}

TEST(DialogTest, ButtonsCallTheirOwnDelegateWithTheirIndex)
{
    std::vector<int> calls;
    Dialog dialog;
    dialog.AddButton("a", Recorder(calls, 1));
    dialog.AddButton("b", Recorder(calls, 2));
    dialog.AddButton("c", Delegate1<void, int>());
    // Index 1 reaches the second button and records 21. The others must do nothing: 2 has an empty
    // delegate, 3 is past the last button and -1 is below the first.
    dialog.Call(1);
    dialog.Call(2);
    dialog.Call(3);
    dialog.Call(-1);
    EXPECT_EQ(calls, std::vector<int>{21});
    EXPECT_EQ(dialog.GetCancelButtonIndex(), 0);
}

TEST(DialogTest, AFourthButtonIsIgnored)
{
    std::vector<int> calls;
    Dialog dialog;
    char const* const titles[] = {"one", "two", "three", "four"};
    // The limit is three, so the fourth title and delegate are dropped. Calling index 2 then
    // records 32, and index 3 records nothing.
    for (int i = 0; i < 4; ++i)
    {
        dialog.AddButton(titles[i], Recorder(calls, i + 1));
    }
    EXPECT_EQ(dialog.GetButtonCount(), Dialog::kMaxButtons);
    EXPECT_EQ(dialog.GetButtonTitle(2), "three");
    EXPECT_EQ(dialog.GetButtonTitle(3), "");
    dialog.Call(2);
    dialog.Call(3);
    EXPECT_EQ(calls, std::vector<int>{32});
}

TEST(DialogTest, NullTextsReadAsEmpty)
{
    Dialog dialog;
    dialog.SetText("title", "message");
    EXPECT_EQ(dialog.GetTitle(), "title");
    EXPECT_EQ(dialog.GetMessage(), "message");
    // Null replaces the earlier text with an empty one; it does not mean "leave as it is".
    dialog.SetText(nullptr, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "");
    EXPECT_EQ(dialog.GetMessage(), "");
}

TEST(DialogManagerTest, BaseManagerMakesNoDialogs)
{
    DialogManager manager;
    std::vector<int> calls;
    // The last argument asks for the dialog to be queued, but with no dialog made the queue must
    // stay empty as well.
    EXPECT_EQ(manager.NewDialogWithText("t", "m", true), nullptr);
    EXPECT_EQ(manager.NewDialogWithText("t", "m", "a", Recorder(calls, 1), false), nullptr);
    EXPECT_EQ(manager.NewDialogWithText("t", "m", "a", Recorder(calls, 1), "b", Recorder(calls, 2), true), nullptr);
    EXPECT_EQ(manager.NewDialogWithText("t", "m", "a", Recorder(calls, 1), "b", Recorder(calls, 2), "c",
                                        Recorder(calls, 3), true),
              nullptr);
    EXPECT_EQ(manager.GetDialogCount(), 0);
}

TEST(DialogManagerTest, FormsAddTheirButtonsInOrder)
{
    std::vector<std::string> log;
    RecordingManager manager(log);
    std::vector<int> calls;
    // The position in this array is also the digit in the title and the number of buttons, which
    // the loop below relies on.
    Dialog* dialogs[] = {
        manager.NewDialogWithText("t0", "m", false),
        manager.NewDialogWithText("t1", "m", "a", Recorder(calls, 1), false),
        manager.NewDialogWithText("t2", "m", "a", Recorder(calls, 1), "b", Recorder(calls, 2), false),
        manager.NewDialogWithText("t3", "m", "a", Recorder(calls, 1), "b", Recorder(calls, 2), "c",
                                  Recorder(calls, 3), false),
    };
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(dialogs[i], nullptr);
        EXPECT_EQ(dialogs[i]->GetTitle(), "t" + std::to_string(i));
        EXPECT_EQ(dialogs[i]->GetMessage(), "m");
        ASSERT_EQ(dialogs[i]->GetButtonCount(), i);
        for (int b = 0; b < i; ++b)
        {
            EXPECT_EQ(dialogs[i]->GetButtonTitle(b), std::string(1, static_cast<char>('a' + b)));
        }
    }
    dialogs[3]->Call(2);
    EXPECT_EQ(calls, std::vector<int>{32});
    // Returned dialogs belong to the caller until queued.
    EXPECT_EQ(manager.GetDialogCount(), 0);
    EXPECT_TRUE(manager.m_log.empty());
    for (Dialog* dialog : dialogs)
    {
        // None of these was queued, so the manager will not release them and the caller has to.
        dialog->Release();
    }
}

TEST(DialogManagerTest, OnlyTheFrontDialogIsShown)
{
    std::vector<std::string> log;
    RecordingManager manager(log);
    // A queued dialog is not returned, because it now belongs to the manager. GetFrontDialog is
    // how this test gets hold of one later.
    EXPECT_EQ(manager.NewDialogWithText("first", "m", true), nullptr);
    EXPECT_EQ(manager.NewDialogWithText("second", "m", true), nullptr);
    Dialog* third = manager.NewDialogWithText("third", "m", false);
    // Adding hands the caller's reference to the manager. RemoveDialog gives it back without
    // releasing it, which is why each removal here is followed by a Release.
    manager.AddDialog(third);
    manager.AddDialog(nullptr);
    EXPECT_EQ(manager.GetDialogCount(), 3);
    EXPECT_EQ(manager.m_log, std::vector<std::string>{"show first"});

    // Taking out a waiting dialog shows nothing new.
    manager.RemoveDialog(third);
    EXPECT_EQ(manager.GetDialogCount(), 2);
    EXPECT_EQ(manager.m_log, std::vector<std::string>{"show first"});
    third->Release();

    Dialog* front = manager.GetFrontDialog();
    manager.RemoveDialog(front);
    front->Release();
    EXPECT_EQ(manager.GetDialogCount(), 1);
    // "show second" comes before "delete first": the removal itself shows the next dialog, and the
    // old front goes only when the test releases it.
    EXPECT_EQ(manager.m_log, (std::vector<std::string>{"show first", "delete third", "show second", "delete first"}));
}

TEST(DialogManagerTest, RemovingAnUnqueuedDialogChangesNothing)
{
    std::vector<std::string> log;
    RecordingManager manager(log);
    manager.NewDialogWithText("queued", "m", true);
    Dialog* loose = manager.NewDialogWithText("loose", "m", false);
    // The dialog is neither queued nor released by this, so the caller's own Release is still
    // needed.
    manager.RemoveDialog(loose);
    manager.RemoveDialog(nullptr);
    EXPECT_EQ(manager.GetDialogCount(), 1);
    EXPECT_EQ(manager.m_log, std::vector<std::string>{"show queued"});
    loose->Release();
}

TEST(DialogManagerTest, RemoveTakesOutEveryOccurrence)
{
    std::vector<std::string> log;
    RecordingManager manager(log);
    Dialog* twice = manager.NewDialogWithText("twice", "m", false);
    manager.AddDialog(twice);
    manager.NewDialogWithText("other", "m", true);
    manager.AddDialog(twice);
    // The queue is twice, other, twice. Removing both entries in one call brings the other dialog
    // to the front, where it is shown. Two entries still count as one reference, so one Release
    // follows.
    manager.RemoveDialog(twice);
    EXPECT_EQ(manager.GetDialogCount(), 1);
    EXPECT_EQ(manager.m_log, (std::vector<std::string>{"show twice", "show other"}));
    twice->Release();
}

TEST(DialogManagerTest, DestroyingTheManagerReleasesQueuedDialogsOnce)
{
    std::vector<std::string> log;
    {
        // The inner scope ends the manager while the log is still there to record the deletions.
        RecordingManager manager(log);
        Dialog* twice = manager.NewDialogWithText("a", "m", false);
        manager.AddDialog(twice);
        manager.AddDialog(twice);
        manager.NewDialogWithText("b", "m", true);
    }
    // Sorted because the order of release is not part of the check. Dialog "a" is deleted once
    // despite its two entries, and "b" is never shown while the queue is being emptied.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete b", "show a"}));
}

} // namespace DialogManagerTestLocal
