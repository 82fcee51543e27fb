#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

/// The first screen of a player who is not signed in while the gate is not active: sign-in,
/// sign-up (both reached through the screen's own data) or continuing without an account.
class LandingScreen : public QuillmarkPlusScreenState
{
public:
    explicit LandingScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    /// Reports where the player went: "SignUp" or "Login".
    void End(int nextState) override;
    void Update() override {}

    void ContinueButtonPressedHandler(ComponentTrigger*, Component*);
};

} // namespace Vantle
