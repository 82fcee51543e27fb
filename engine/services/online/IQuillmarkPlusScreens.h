#pragma once

#include "services/online/FirebaseErrorCodes.h"

namespace Vantle
{

/// What the account dashboard asks of its nine screens, which the game builds above this layer:
/// the current screen, moves between screens with their history, the frame update and the
/// authentication results handed to the screen whose slot they belong to.
class IQuillmarkPlusScreens
{
public:
    /// The screens; the value is also the screen's slot.
    enum Screen : int
    {
        SCREEN_NONE = -1,
        SCREEN_LANDING = 0,
        SCREEN_GATE = 1,
        SCREEN_SIGNIN = 2,
        SCREEN_SIGNOUT = 3,
        SCREEN_SIGNUP = 4,
        SCREEN_FEEDBACK = 5,
        SCREEN_EMAILVERIFICATION = 6,
        SCREEN_FORGOTTENPASSWORD = 7,
        SCREEN_NEWS = 8,
    };

    virtual ~IQuillmarkPlusScreens() = default;

    /// Makes the screen current; a forward change remembers the screen left.
    virtual void ChangeScreen(int screen, bool isBack) = 0;
    /// Back to the most recent earlier screen; false when there is none.
    virtual bool PopScreen() = 0;
    virtual int GetCurrentScreen() const = 0;
    /// Updates the current screen.
    virtual void UpdateScreens() = 0;
    /// Hands the result to the screen of its slot: sign-in, sign-up, profile and e-mail
    /// verification respectively.
    virtual void OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message) = 0;
    virtual void OnCreatedUser(FirebaseErrorCodes code, const char* message) = 0;
    virtual void OnDeleteUserResult(FirebaseErrorCodes code, const char* message) = 0;
    virtual void OnRefreshUserResult(FirebaseErrorCodes code, const char* message) = 0;
};

} // namespace Vantle
