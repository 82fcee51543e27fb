#include "ShellGameProcess.h"
#include "VirtualDisplay.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

// Before Xlib, which defines None and Bool as macros that the test framework's names would meet.
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "XvfbGameTest.h"
#include "XvfbGameWindow.h"
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
namespace AccountXvfbLocal
{
using namespace ShellTestSupport::HalfSizeWindow;
const int kStepTimeoutSeconds = 20;
/// A loaded machine can drop or delay a step (a click that lands while a screen still
/// transitions in, a frame that takes longer than a click's hold): a step whose effect does not
/// show in this time is made again, a few times at most.
const int kAttemptSeconds = 8;
const int kAttempts = 3;
/// Enough backspaces to empty a field of anything an earlier attempt typed into it.
const int kClearKeystrokes = 40;
/// How long a click holds the button, so that the game sees the press in a frame of its own.
const int kHoldMilliseconds = 400;
/// A screen that has just appeared is still transitioning in and takes no input for its first
/// 1.5 s: 90 of the window's frames, which come at most 60 a second, and 10 more for the frame
/// list, which the game writes every 10 frames.
const unsigned long long kSettleFrames = 100;
/// The window draws slowly on a busy machine's software driver: a transition's frames may take
/// this long.
const int kSettleTimeoutSeconds = 30;
/// Where the game lists the frame it is at (--list-buttons).
const char* const kListFile = "screens.txt";

const char* const kEmail = "pilot@wyrm.test";
/// Letters and digits only (the password rules' first two), typed without a modifier key.
const char* const kPassword = "crusher2024";
/// The local backend's files in the save folder, for the account project "quillmark_plus".
/// A password of the rules' form that is not the account's.
const char* const kWrongPassword = "wyrmfood99";
const char* const kUnknownEmail = "nobody@wyrm.test";
/// The run keeps a snapshot of its window every this many frames, whose text report says what the
/// screens wrote (the backend's answers among them).
const int kSnapshotEveryFrames = 60;
const int kSnapshotFrames = 60 * 60 * 4;
const char* const kSnapshotPrefix = "shot-";
const char* const kUsersFile = "save/FirebaseUsers_quillmark_plus.json";
const char* const kOutboxFile = "save/FirebaseOutbox.jsonl";

/// Points of the screens (data/ui/screens/qmplus_login.xml, main.xml and topBar.xml), in workspace
/// units.
const Point kBackdrop = {60, 660};
const Point kLandingSignUp = {840, 370};
const Point kEmailField = {740, 170};
const Point kPasswordField = {680, 250};
const Point kSignUpButton = {440, 455};
const Point kSignInButton = {440, 350};
/// The verification screen's BACK (top left) and the sign-up form's "I HAVE ONE".
const Point kVerificationBack = {90, 50};
const Point kHaveAnAccount = {840, 455};
/// Rows through the middle of the e-mail and password fields' texts, between their left edge and
/// the show-password button: a hint's grey never counts as bright, typed white text does.
const int kEmailRowY = 172;
const int kPasswordHintRowY = 250;
const int kFieldRowLeft = 466;
const int kFieldRowRight = 900;
const Point kLogoutButton = {440, 300};
/// The OK of the popup that says the backend's answer to a refused request.
const Point kErrorOk = {640, 415};
const Point kMenuAccount = {1248, 40};
const Point kMenuNews = {1025, 699};
using ShellTestSupport::Menu::kAttackFill;
/// A point of every account panel's own fill, left of their contents.
const Point kPanelFill = {245, 455};
/// The news panel's first list page: the message's framed button.
const Point kNewsPanel = {150, 630};
const Point kNewsPageInbox = {741, 505}; // the game's news page: INBOX opens the account's inbox
/// Fills that tell the account panels apart: the landing panel's blue sign-up button, the sign-up
/// form's green button below its fields and the sign-in form's green button (the landing panel
/// has a green button there too, beside its blue one).
const Point kLandingBlue = {690, 345};
const Point kSignUpFormGreen = {280, 445};
const Point kSignInFormGreen = {280, 345};
/// The sign-in form's show-password button, and a row through the password field below the
/// middle, which typed letters cross and the masking asterisks, drawn high, do not.
const Point kShowPassword = {970, 250};
const int kPasswordRowY = 258;
const int kPasswordRowLeft = 440;
const int kPasswordRowRight = 880;
/// The profile's line naming the account signed in (right of "Signed in as").
const int kAccountRowY = 232;
const int kAccountRowLeft = 650;
const int kAccountRowRight = 1020;

using ShellTestSupport::IsRed;
using ShellTestSupport::Rgb;

bool IsBlue(Rgb const& c)
{
    return c.b > c.r + 60 && c.b > c.g + 20;
}

bool IsBright(Rgb const& c)
{
    return c.r > 180 && c.g > 180 && c.b > 180;
}

using ShellTestSupport::IsGreen;

/// The account panels' slate (0x1A2636, nearly opaque), lighter than any backdrop behind it.
bool IsPanel(Rgb const& c)
{
    return c.r >= 20 && c.r <= 34 && c.g >= 30 && c.g <= 46 && c.b >= 45 && c.b <= 62;
}

Json::Value ReadJson(const std::string& path)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(VantleTestSupport::ReadFile(path));
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}
} // namespace AccountXvfbLocal

/// The game in a real window on a virtual X server, over the local backend in its save folder:
/// the X server's own pointer and key events, made with the XTest extension, drive the account
/// dashboard through sign-up, the e-mail check, sign-in and the news inbox. The backend's files
/// show what the game asked of it; the window's pixels show which screen is up.
class ShellAccountXvfbTest : public ShellTestSupport::XvfbGameTest
{
protected:
    void StartGame()
    {
        using namespace AccountXvfbLocal;
        std::ostringstream script;
        for (int frame = kSnapshotEveryFrames; frame <= kSnapshotFrames; frame += kSnapshotEveryFrames)
        {
            script << frame << " snapshot " << kSnapshotPrefix << frame << "\n";
        }
        VantleTestSupport::WriteFile(m_folder / "snapshots.script", script.str());
        StartWindowedGame(kWindowSize, {"--script", m_folder / "snapshots.script", "--list-buttons", m_folder / kListFile});
    }

    /// Forgets the snapshots kept so far, so that a later look sees only what came after.
    void ForgetSnapshots()
    {
        for (auto const& entry : std::filesystem::directory_iterator(m_folder.Path()))
        {
            if (entry.path().filename().string().rfind(AccountXvfbLocal::kSnapshotPrefix, 0) == 0)
            {
                std::filesystem::remove(entry.path());
            }
        }
    }

    /// The names of the snapshots' text reports kept since the last `ForgetSnapshots`, and the
    /// newest one whole.
    std::string KeptSnapshots()
    {
        std::string names;
        std::filesystem::path newest;
        for (auto const& entry : std::filesystem::directory_iterator(m_folder.Path()))
        {
            if (entry.path().extension() == ".txt")
            {
                names += entry.path().filename().string() + " ";
                if (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest))
                {
                    newest = entry.path();
                }
            }
        }
        return names + "\n" + (newest.empty() ? std::string() : VantleTestSupport::ReadFile(newest.string()));
    }

    /// Whether a snapshot kept since the last `ForgetSnapshots` shows the text.
    bool SnapshotShows(const std::string& text)
    {
        for (auto const& entry : std::filesystem::directory_iterator(m_folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind(AccountXvfbLocal::kSnapshotPrefix, 0) == 0 && entry.path().extension() == ".txt" &&
                VantleTestSupport::ReadFile(entry.path().string()).find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    bool FindWindow() { return m_window.Find(m_x); }
    AccountXvfbLocal::Rgb Sample(AccountXvfbLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }
    bool WaitUntil(int seconds, std::function<bool()> const& test)
    {
        return ShellTestSupport::WaitUntil(seconds, AccountXvfbLocal::kPollMilliseconds, test);
    }

    void Click(AccountXvfbLocal::Point point)
    {
        XTestFakeMotionEvent(m_x, -1, m_window.RootX(point.x), m_window.RootY(point.y), CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(AccountXvfbLocal::kHoldMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(AccountXvfbLocal::kHoldMilliseconds));
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(AccountXvfbLocal::kHoldMilliseconds));
    }

    /// Real key presses, with the shift key held for the characters that need it.
    void Type(const std::string& text)
    {
        const KeyCode shift = XKeysymToKeycode(m_x, XK_Shift_L);
        for (char c : text)
        {
            const KeySym symbol = c == '@' ? XK_at : c == '.' ? XK_period : static_cast<KeySym>(c);
            const KeyCode code = XKeysymToKeycode(m_x, symbol);
            const bool shifted = c == '@' || (c >= 'A' && c <= 'Z');
            if (shifted)
            {
                XTestFakeKeyEvent(m_x, shift, True, CurrentTime);
            }
            XTestFakeKeyEvent(m_x, code, True, CurrentTime);
            XTestFakeKeyEvent(m_x, code, False, CurrentTime);
            if (shifted)
            {
                XTestFakeKeyEvent(m_x, shift, False, CurrentTime);
            }
            XFlush(m_x);
            std::this_thread::sleep_for(std::chrono::milliseconds(AccountXvfbLocal::kPollMilliseconds));
        }
    }

    void PressKey(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_x, symbol);
        XTestFakeKeyEvent(m_x, code, True, CurrentTime);
        XTestFakeKeyEvent(m_x, code, False, CurrentTime);
        XFlush(m_x);
    }

    /// Focuses the field, empties it and types the text.
    void FillField(AccountXvfbLocal::Point field, const std::string& text)
    {
        Click(field);
        for (int i = 0; i < AccountXvfbLocal::kClearKeystrokes; ++i)
        {
            PressKey(XK_BackSpace);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(AccountXvfbLocal::kPollMilliseconds));
        Type(text);
    }

    /// Clicks until what the click should bring shows, a few times at most; whether it showed.
    bool ClickUntil(AccountXvfbLocal::Point point, std::function<bool()> const& shows)
    {
        for (int attempt = 0; attempt < AccountXvfbLocal::kAttempts; ++attempt)
        {
            Click(point);
            if (WaitUntil(AccountXvfbLocal::kAttemptSeconds, shows))
            {
                return true;
            }
        }
        return false;
    }

    /// Fills both fields and presses the form's button until the outcome shows, a few times at
    /// most; whether it showed.
    bool SubmitUntil(AccountXvfbLocal::Point button, std::function<bool()> const& outcome,
                     const char* email = AccountXvfbLocal::kEmail, const char* password = AccountXvfbLocal::kPassword)
    {
        for (int attempt = 0; attempt < AccountXvfbLocal::kAttempts; ++attempt)
        {
            FillField(AccountXvfbLocal::kEmailField, email);
            FillField(AccountXvfbLocal::kPasswordField, password);
            Click(button);
            if (WaitUntil(AccountXvfbLocal::kAttemptSeconds, outcome))
            {
                return true;
            }
        }
        return false;
    }

    /// The account's record in the backend's accounts file, or null.
    Json::Value Account()
    {
        const Json::Value users = AccountXvfbLocal::ReadJson(m_folder / AccountXvfbLocal::kUsersFile);
        const Json::Value& list = users.isObject() && users["users"].isArray() ? users["users"] : users;
        if (list.isArray())
        {
            for (const Json::Value& user : list)
            {
                if (user.isObject() && user["email"].asString() == AccountXvfbLocal::kEmail)
                {
                    return user;
                }
            }
        }
        return Json::Value();
    }

    /// The player follows the mailed link: the backend marks the account verified in its file.
    void VerifyAccount()
    {
        Json::Value users = AccountXvfbLocal::ReadJson(m_folder / AccountXvfbLocal::kUsersFile);
        Json::Value& list = users.isObject() && users["users"].isArray() ? users["users"] : users;
        for (Json::Value& user : list)
        {
            if (user.isObject() && user["email"].asString() == AccountXvfbLocal::kEmail)
            {
                user["verified"] = true;
            }
        }
        Json::StreamWriterBuilder builder;
        VantleTestSupport::WriteFile(m_folder / AccountXvfbLocal::kUsersFile, Json::writeString(builder, users));
    }

    /// Waits until the game has drawn a screen's transition in, counted in the frames it lists
    /// rather than in the clock's time, which a loaded machine stretches.
    void Settle()
    {
        using namespace AccountXvfbLocal;
        unsigned long long const settled = ListedFrame(m_folder / kListFile) + kSettleFrames;
        EXPECT_TRUE(WaitUntil(kSettleTimeoutSeconds, [this, settled]() { return ListedFrame(m_folder / kListFile) >= settled; }))
            << "the game drew no frames for a screen's transition: it listed frame " << ListedFrame(m_folder / kListFile);
    }

    /// How many bright pixels a row of the window shows between two workspace columns.
    int BrightAlong(int y, int left, int right)
    {
        int bright = 0;
        for (int x = left; x < right; x += 2)
        {
            bright += AccountXvfbLocal::IsBright(Sample(AccountXvfbLocal::Point{x, y})) ? 1 : 0;
        }
        return bright;
    }

    bool MenuShows() { return AccountXvfbLocal::IsRed(Sample(AccountXvfbLocal::kAttackFill)); }
    bool PanelShows() { return AccountXvfbLocal::IsPanel(Sample(AccountXvfbLocal::kPanelFill)); }
    bool LandingShows() { return PanelShows() && AccountXvfbLocal::IsBlue(Sample(AccountXvfbLocal::kLandingBlue)); }
    bool SignUpFormShows() { return AccountXvfbLocal::IsGreen(Sample(AccountXvfbLocal::kSignUpFormGreen)); }
    bool SignInFormShows()
    {
        return AccountXvfbLocal::IsGreen(Sample(AccountXvfbLocal::kSignInFormGreen)) &&
               !AccountXvfbLocal::IsBlue(Sample(AccountXvfbLocal::kLandingBlue));
    }
    std::string Samples()
    {
        using namespace AccountXvfbLocal;
        std::ostringstream out;
        out << "panel " << Sample(kPanelFill) << ", landing " << Sample(kLandingBlue) << ", sign-up form "
            << Sample(kSignUpFormGreen) << ", sign-in form " << Sample(kSignInFormGreen) << ", menu "
            << Sample(kAttackFill) << "\n";
        return out.str();
    }

    ShellTestSupport::XvfbGameWindow m_window{AccountXvfbLocal::kWindowWidth, AccountXvfbLocal::kWindowHeight,
                                              AccountXvfbLocal::kWorkspaceToWindow};
};

TEST_F(ShellAccountXvfbTest, TypedSignUpVerificationSignInAndTheInboxWorkAgainstTheLocalBackend)
{
    using namespace AccountXvfbLocal;
    StartGame();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return FindWindow(); })) << "no game window\n" << m_game->Stderr();
    // The first start opens the dashboard by itself, at the landing screen.
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return PanelShows(); }))
        << "the dashboard did not open at the first start: " << Sample(kPanelFill) << "\n" << m_game->Stderr();

    // Sign-up with typed text: the backend gets the account (under the hashed password, never
    // the typed one) and mails the verification link.
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return LandingShows(); })) << Samples();
    Settle();
    // Without a window manager the first click only brings the window the pointer's focus.
    Click(kBackdrop);
    ASSERT_TRUE(ClickUntil(kLandingSignUp, [this]() { return SignUpFormShows(); }))
        << "the sign-up form did not open: " << Samples() << m_game->Stderr();
    Settle();
    ASSERT_TRUE(SubmitUntil(kSignUpButton, [this]() { return Account().isObject(); }))
        << "no account was created: " << Samples() << VantleTestSupport::ReadFile(m_folder / kUsersFile)
        << m_game->Stderr();
    EXPECT_FALSE(Account()["verified"].asBool());
    EXPECT_EQ(std::string::npos, VantleTestSupport::ReadFile(m_folder / kUsersFile).find(kPassword));
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() {
        return VantleTestSupport::ReadFile(m_folder / kOutboxFile).find(kEmail) != std::string::npos;
    })) << "no verification mail was sent";

    // The sign-up panel gives way to the verification screen's, which waits.
    EXPECT_TRUE(WaitUntil(kAttemptSeconds, [this]() { return PanelShows(); }))
        << "the verification screen should wait: " << Samples();
    Settle();

    // Its BACK leads to the sign-up form again, emptied: the fields show their hints in grey,
    // not in the white the typing left them in.
    ASSERT_TRUE(ClickUntil(kVerificationBack, [this]() { return SignUpFormShows(); }))
        << "BACK did not lead to the sign-up form: " << Samples();
    Settle();
    EXPECT_EQ(0, BrightAlong(kEmailRowY, kFieldRowLeft, kFieldRowRight)) << "the e-mail hint is drawn as typed text";
    EXPECT_EQ(0, BrightAlong(kPasswordHintRowY, kFieldRowLeft, kFieldRowRight))
        << "the password hint is drawn as typed text";
    // "I HAVE ONE" and a sign-in with the account not yet verified bring the verification back.
    ASSERT_TRUE(ClickUntil(kHaveAnAccount, [this]() { return SignInFormShows(); }))
        << "I HAVE ONE did not lead to the sign-in form: " << Samples();
    Settle();
    ASSERT_TRUE(SubmitUntil(kSignInButton, [this]() { return PanelShows() && !SignInFormShows(); }))
        << "signing in unverified did not lead to the verification screen: " << Samples();

    // Once the account is verified, the verification screen's polling sees it and the dashboard
    // closes on the main menu.
    VerifyAccount();
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return MenuShows() && !PanelShows(); }))
        << "the dashboard stayed open after the verification: " << Sample(kAttackFill);
    Settle();

    // Sign in again through the screens: the account button opens the profile, logging out
    // leads to the sign-in screen, and a typed sign-in closes the dashboard.
    ASSERT_TRUE(ClickUntil(kMenuAccount, [this]() { return PanelShows(); })) << "the profile did not open";
    Settle();
    // The profile names the account signed in.
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() {
        return BrightAlong(kAccountRowY, kAccountRowLeft, kAccountRowRight) > 0;
    })) << "the profile does not name the account";
    ASSERT_TRUE(ClickUntil(kLogoutButton, [this]() { return SignInFormShows(); }))
        << "logging out did not lead to the sign-in form: " << Samples();
    Settle();
    // A sign-in the backend refuses says the backend's own answer, not the password rules.
    struct Refusal
    {
        const char* m_email;
        const char* m_password;
        const char* m_answer;
    };
    const Refusal refusals[] = {{kEmail, kWrongPassword, "Wrong password."},
                                {kUnknownEmail, kPassword, "No account has this e-mail."}};
    for (Refusal const& refusal : refusals)
    {
        ForgetSnapshots();
        EXPECT_TRUE(SubmitUntil(kSignInButton, [this, &refusal]() { return SnapshotShows(refusal.m_answer); },
                                refusal.m_email, refusal.m_password))
            << "signing in as " << refusal.m_email << " with " << refusal.m_password << " did not say \""
            << refusal.m_answer << "\"; the snapshots kept:\n"
            << KeptSnapshots() << m_game->Stderr();
        EXPECT_FALSE(SnapshotShows("does not fit")) << "a refused sign-in was answered with the password rules";
        EXPECT_FALSE(SnapshotShows("too weak")) << "a refused sign-in was answered as a weak new password";
        EXPECT_TRUE(ClickUntil(kErrorOk, [this, &refusal]() {
            ForgetSnapshots();
            return WaitUntil(kAttemptSeconds, [this]() { return SnapshotShows("SIGN IN"); }) &&
                   !SnapshotShows(refusal.m_answer);
        })) << "OK did not close the answer";
        EXPECT_TRUE(SignInFormShows()) << "a refused sign-in left the sign-in form: " << Samples();
        Settle();
    }
    // SHOW reveals the typed password: its letters cross the row that the asterisks leave dark.
    FillField(kPasswordField, kPassword);
    Settle();
    EXPECT_EQ(0, BrightAlong(kPasswordRowY, kPasswordRowLeft, kPasswordRowRight)) << "the password is not masked";
    EXPECT_TRUE(ClickUntil(kShowPassword, [this]() {
        return BrightAlong(kPasswordRowY, kPasswordRowLeft, kPasswordRowRight) > 0;
    })) << "SHOW did not reveal the password";
    Click(kShowPassword);
    Settle();
    ASSERT_TRUE(SubmitUntil(kSignInButton, [this]() { return MenuShows() && !PanelShows(); }))
        << "signing in did not close the dashboard: " << Samples();
    Settle();

    // The news button opens the game's news page; its INBOX opens the inbox with the bundle's sample feed.
    ASSERT_TRUE(ClickUntil(kMenuNews, [this]() {
        ForgetSnapshots();
        return WaitUntil(kAttemptSeconds, [this]() { return SnapshotShows("INBOX"); });
    })) << "the news page did not open: " << Samples();
    Settle();
    ASSERT_TRUE(ClickUntil(kNewsPageInbox, [this]() { return AccountXvfbLocal::IsPanel(Sample(kNewsPanel)); }))
        << "the inbox did not open: " << Sample(kNewsPanel);
    Settle();
}

} // namespace
