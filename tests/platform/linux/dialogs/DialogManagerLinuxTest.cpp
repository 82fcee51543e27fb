/*
 * Drives a headless dialog manager with scripted answers and checks which alert is on screen,
 * which delegates run and when dialogs are deleted. Dialogs made through the fixture share one
 * deletion counter, and their buttons append to one call log. A test shows dialogs, queues an
 * answer and then calls UpdateDialogs, which takes at most one answer, runs the matching delegate
 * and brings up the next waiting dialog. Ownership passes to the manager once a dialog is shown; a
 * dialog taken back out, or never put in, is released by the test itself.
 */
#include "core/device/Dialog.h"
#include "platform/linux/dialogs/DialogManager_Linux.h"
#include "platform/linux/dialogs/Dialog_Linux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DialogManagerLinuxTestLocal
{

using Vantle::Delegate1;
using Vantle::Dialog;
using Vantle::DialogManager;
using Vantle::DialogManager_Linux;

// Counts deletions so tests see that handled dialogs are released.
class CountingDialog : public Vantle::Dialog_Linux
{
public:
    CountingDialog(DialogManager_Linux& manager, int& deleted) : Dialog_Linux(manager), m_deleted(deleted) {}
    ~CountingDialog() override { ++m_deleted; }

private:
    // Held by reference and written from the destructor, so the counter has to outlive every
    // dialog made with it.
    int& m_deleted;
};

// The counter outlives the manager, whose destruction still releases dialogs.
class CountingManager : public DialogManager_Linux
{
public:
    explicit CountingManager(int& deleted) : m_deleted(deleted) {}
    // NewDialogWithText has to build its dialogs through this virtual: the tests create theirs
    // that way and still see the counter move.
    Dialog* NewDialog() override { return new CountingDialog(*this, m_deleted); }

private:
    int& m_deleted;
};

// A headless manager: alerts are answered by scripted answers.
class DialogManagerLinuxTest : public ::testing::Test
{
protected:
    // Shows a two-button dialog titled `title` whose buttons record "<title>a"/"<title>b" and the index.
    void ShowTwoButtonDialog(char const* title)
    {
        // Builds one delegate per button. The name is captured by value because the delegate runs
        // later, inside UpdateDialogs, when the strings made in this call are gone. With title
        // "A", pressing the first button records "Aa0": title, button letter, then the index the
        // delegate was given.
        auto recorder = [this](std::string name) {
            return Delegate1<void, int>([this, name](int index) { m_calls.push_back(name + std::to_string(index)); });
        };
        // The closing true shows the dialog at once and leaves its release to the manager. Tests
        // that pass false must add or release the dialog themselves.
        m_manager.NewDialogWithText(title, "message", "yes", recorder(std::string(title) + "a"), "no",
                                    recorder(std::string(title) + "b"), true);
    }

    // Declared before m_manager because members are destroyed in reverse order: the manager's
    // destructor can still delete dialogs, and those deletions write here.
    int m_deleted = 0;
    CountingManager m_manager{m_deleted};
    std::vector<std::string> m_calls;
};

TEST_F(DialogManagerLinuxTest, OnlyTheFirstOfTwoDialogsIsShownUntilItIsAnswered)
{
    ShowTwoButtonDialog("A");
    ShowTwoButtonDialog("B");
    EXPECT_EQ(m_manager.GetPresentedTitles(), std::vector<std::string>{"A"});
    EXPECT_EQ(m_manager.GetAlertDialog()->GetTitle(), "A");

    // Answer 0 is the first button of A, the dialog on screen. B has been waiting and comes up
    // within the same update.
    m_manager.QueueScriptedAnswer(0);
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_calls, std::vector<std::string>{"Aa0"});
    // The presented titles are a history, not the current state: "A" stays in the list although
    // its alert is gone and B alone is up.
    EXPECT_EQ(m_manager.GetPresentedTitles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_manager.GetAlertDialog()->GetTitle(), "B");
    EXPECT_EQ(m_manager.GetDialogCount(), 1);
    EXPECT_EQ(m_deleted, 1);
}

TEST_F(DialogManagerLinuxTest, SecondButtonCallsOnlyItsDelegateWithOne)
{
    ShowTwoButtonDialog("A");
    m_manager.QueueScriptedAnswer(1);
    m_manager.UpdateDialogs();
    // Comparing the whole log also proves that the first button's delegate stayed silent. "Ab1" is
    // title A, second recorder, index 1.
    EXPECT_EQ(m_calls, std::vector<std::string>{"Ab1"});
}

TEST_F(DialogManagerLinuxTest, CountIsOneOnScreenAndZeroAfterTheAnswer)
{
    ShowTwoButtonDialog("A");
    EXPECT_EQ(m_manager.GetDialogCount(), 1);
    // No answer yet: the alert stays up.
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_manager.GetDialogCount(), 1);
    EXPECT_TRUE(m_calls.empty());

    m_manager.QueueScriptedAnswer(0);
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_manager.GetDialogCount(), 0);
    // With nothing on screen the alert is null, so tests that go on to read its title assert it is
    // not null first.
    EXPECT_EQ(m_manager.GetAlertDialog(), nullptr);
    EXPECT_EQ(m_deleted, 1);
}

TEST_F(DialogManagerLinuxTest, AlertClosedWithoutAButtonReleasesItsDialogSilently)
{
    // Two buttons have the indices 0 and 1, so 2 is the first index past them and 99 lies far
    // outside. Both must act like a dismissal: the dialog goes and no delegate runs.
    const int kAnswers[] = {DialogManager_Linux::kDismissAnswer, 2, 99};
    for (int answer : kAnswers)
    {
        m_calls.clear();
        // The counter keeps growing across the loop, since one fixture serves all three passes.
        // Each pass deletes A and then B, so the passes start at 0, 2 and 4, and only the
        // difference means anything.
        int const deletedBefore = m_deleted;
        ShowTwoButtonDialog("A");
        ShowTwoButtonDialog("B");
        m_manager.QueueScriptedAnswer(answer);
        m_manager.UpdateDialogs();
        EXPECT_TRUE(m_calls.empty()) << answer;
        EXPECT_EQ(m_deleted, deletedBefore + 1) << answer;
        ASSERT_NE(m_manager.GetAlertDialog(), nullptr) << answer;
        EXPECT_EQ(m_manager.GetAlertDialog()->GetTitle(), "B") << answer;

        // Clears B away so that the next pass starts with an empty manager and its own A is the
        // one shown.
        m_manager.QueueScriptedAnswer(DialogManager_Linux::kDismissAnswer);
        m_manager.UpdateDialogs();
        EXPECT_EQ(m_manager.GetDialogCount(), 0) << answer;
    }
}

TEST_F(DialogManagerLinuxTest, RemovingAWaitingDialogShowsNothingNew)
{
    ShowTwoButtonDialog("A");
    // Made with false, so it is in no queue until AddDialog puts it behind A.
    Dialog* waiting = m_manager.NewDialogWithText("W", "m", false);
    m_manager.AddDialog(waiting);
    m_manager.RemoveDialog(waiting);
    // RemoveDialog takes the dialog out without deleting it, so the release falls to the caller.
    waiting->Release();
    EXPECT_EQ(m_manager.GetPresentedTitles(), std::vector<std::string>{"A"});
    EXPECT_EQ(m_manager.GetAlertDialog()->GetTitle(), "A");
}

TEST_F(DialogManagerLinuxTest, DialogTakenOffScreenByCodeTakesItsAlertDown)
{
    ShowTwoButtonDialog("A");
    ShowTwoButtonDialog("B");
    // Fetched before the removal, because afterwards the front dialog is B.
    Dialog* front = m_manager.GetFrontDialog();
    m_manager.RemoveDialog(front);
    front->Release();
    ASSERT_NE(m_manager.GetAlertDialog(), nullptr);
    EXPECT_EQ(m_manager.GetAlertDialog()->GetTitle(), "B");

    // The answer goes to the dialog now on screen, never to the released one.
    m_manager.QueueScriptedAnswer(1);
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_calls, std::vector<std::string>{"Bb1"});
    EXPECT_EQ(m_manager.GetDialogCount(), 0);
}

TEST_F(DialogManagerLinuxTest, ButtonThatShowsAnotherDialogGetsItShownNext)
{
    // A prompt that insists comes straight back after being answered.
    m_manager.NewDialogWithText("again", "m", "ok", Delegate1<void, int>([this](int) {
                                    // This runs while UpdateDialogs is still handling the answer,
                                    // so the manager has to accept a new dialog in the middle of a
                                    // delivery.
                                    m_calls.push_back("pressed");
                                    m_manager.NewDialogWithText("again", "m", "ok", Delegate1<void, int>(), true);
                                }),
                                true);
    m_manager.QueueScriptedAnswer(0);
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_calls, std::vector<std::string>{"pressed"});
    // The answered dialog has left and its successor has taken its place, hence one and not two or
    // zero.
    EXPECT_EQ(m_manager.GetDialogCount(), 1);
    EXPECT_EQ(m_manager.GetPresentedTitles(), (std::vector<std::string>{"again", "again"}));
    EXPECT_NE(m_manager.GetAlertDialog(), nullptr);
}

TEST_F(DialogManagerLinuxTest, OneAnswerIsTakenPerUpdate)
{
    ShowTwoButtonDialog("A");
    ShowTwoButtonDialog("B");
    // Both answers are queued while A is up, yet the second is meant for B: an answer goes to the
    // dialog on screen when it is taken, not when it was queued.
    m_manager.QueueScriptedAnswer(0);
    m_manager.QueueScriptedAnswer(1);
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_calls, std::vector<std::string>{"Aa0"});
    m_manager.UpdateDialogs();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"Aa0", "Bb1"}));
}

TEST_F(DialogManagerLinuxTest, MessageBoxListsTheButtonsInOrderWithTheFirstAsCancel)
{
    Dialog* dialog = m_manager.NewDialogWithText("Title", "Message", "one", Delegate1<void, int>(), "two",
                                                 Delegate1<void, int>(), "three", Delegate1<void, int>(), false);
    SDL_MessageBoxData data;
    SDL_MessageBoxButtonData buttons[Dialog::kMaxButtons];
    // Fills the SDL structure directly, with no alert shown, so the layout can be checked without
    // a display. The caller supplies the button array, sized for the largest dialog.
    DialogManager_Linux::FillMessageBox(*dialog, nullptr, data, buttons);
    EXPECT_STREQ(data.title, "Title");
    EXPECT_STREQ(data.message, "Message");
    ASSERT_EQ(data.numbuttons, 3);
    EXPECT_NE(data.flags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, 0u);
    char const* const titles[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(data.buttons[i].buttonid, i);
        EXPECT_STREQ(data.buttons[i].text, titles[i]);
        // The comparison with zero turns the masked flag into a bool, which must be true for index
        // 0 and false for 1 and 2. The Escape key therefore picks the first button.
        EXPECT_EQ((data.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) != 0, i == 0);
    }
    // Created with false and never added, so the manager will not release it.
    dialog->Release();
}

TEST_F(DialogManagerLinuxTest, ManagerGoingAwayReleasesDialogsStillUp)
{
    int deleted = 0;
    {
        // A separate manager in an inner scope, so its destructor has run before the last check. A
        // is on screen and B is waiting at that point, and both must be deleted.
        CountingManager manager(deleted);
        manager.NewDialogWithText("A", "m", true);
        manager.NewDialogWithText("B", "m", true);
        manager.UpdateDialogs();
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(DialogManagerInstanceTest, ProcessManagerIsTheLinuxOne)
{
    DialogManager& manager = DialogManager::GetInstance();
    EXPECT_EQ(&manager, &DialogManager::GetInstance());
    EXPECT_NE(dynamic_cast<DialogManager_Linux*>(&manager), nullptr);
    // The typed handle the shell uses is the same object.
    EXPECT_EQ(&manager, static_cast<DialogManager*>(&DialogManager_Linux::GetInstance()));
    // Goes through the base interface, which must still produce the Linux dialog type. NewDialog
    // only creates it, so it is released here.
    Dialog* dialog = manager.NewDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<Vantle::Dialog_Linux*>(dialog), nullptr);
    dialog->Release();
}

} // namespace DialogManagerLinuxTestLocal
