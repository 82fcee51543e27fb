#pragma once

#include "services/online/IQuillmarkPlusScreens.h"

#include <memory>
#include <vector>

namespace Vantle
{

class QuillmarkPlusDashboardService;
class QuillmarkPlusScreenState;

/// Owns the nine account screens, knows the current one, switches between them and keeps the
/// history of earlier screens that the dashboard's back button walks. Main thread only.
class QuillmarkPlusScreenManager : public IQuillmarkPlusScreens
{
public:
    /// The screens; the value is also the screen's slot.
    enum ScreenState : int
    {
        SCREENSTATE_NONE = -1,
        SCREENSTATE_LANDING = 0,
        SCREENSTATE_GATE = 1,
        SCREENSTATE_SIGNIN = 2,
        SCREENSTATE_SIGNOUT = 3,
        SCREENSTATE_SIGNUP = 4,
        SCREENSTATE_FEEDBACK = 5,
        SCREENSTATE_EMAILVERIFICATION = 6,
        SCREENSTATE_FORGOTTENPASSWORD = 7,
        SCREENSTATE_NEWS = 8,
    };
    static constexpr unsigned int kScreenCount = 9;

    QuillmarkPlusScreenManager();
    /// Destroys the screens in its slots.
    ~QuillmarkPlusScreenManager() override;
    /// A manager holding the nine account screens of one dashboard opening, each built on the
    /// service (the dashboard's screens factory).
    static std::unique_ptr<IQuillmarkPlusScreens> CreateScreens(QuillmarkPlusDashboardService* service);
    QuillmarkPlusScreenManager(const QuillmarkPlusScreenManager&) = delete;
    QuillmarkPlusScreenManager& operator=(const QuillmarkPlusScreenManager&) = delete;

    /// Puts the screen (owned from now on) into the state's slot and hands it this manager; a
    /// state outside 0-8 is refused and the screen destroyed.
    void InitState(ScreenState state, QuillmarkPlusScreenState* screen);
    /// Makes the state current: a forward change remembers the state left; a change to the
    /// current state does nothing. End(new) on the screen left, then Begin(old) on the new one.
    void ChangeState(ScreenState state, bool isBack);
    /// Goes back to the most recent earlier state; false when there is none.
    bool PopState();
    /// Empties the history; the current state stays.
    void ClearPreviousStates();
    /// The screen of that state, or null (outside 0-8 or an empty slot).
    QuillmarkPlusScreenState* GetState(ScreenState state) const;
    /// Updates the current screen.
    void Update();

    int GetCurrentState() const { return m_currentState; }

    // What the dashboard asks.
    void ChangeScreen(int screen, bool isBack) override { ChangeState(static_cast<ScreenState>(screen), isBack); }
    bool PopScreen() override { return PopState(); }
    int GetCurrentScreen() const override { return m_currentState; }
    void UpdateScreens() override { Update(); }
    void OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message) override;
    void OnCreatedUser(FirebaseErrorCodes code, const char* message) override;
    void OnDeleteUserResult(FirebaseErrorCodes code, const char* message) override;
    void OnRefreshUserResult(FirebaseErrorCodes code, const char* message) override;
    const std::vector<int>& GetPreviousStates() const { return m_previousStates; }

private:
    int m_currentState;
    std::unique_ptr<QuillmarkPlusScreenState> m_screens[kScreenCount];
    /// Most recent last.
    std::vector<int> m_previousStates;
};

} // namespace Vantle
