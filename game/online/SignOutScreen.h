#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

/// The profile of a signed-in, verified player: logout, deletion of the account and a support
/// link. A logout completes when the user is seen signed out; a deletion with its result.
class SignOutScreen : public QuillmarkPlusScreenState
{
public:
    explicit SignOutScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    /// Waits for the logout.
    void Update() override;
    void OnDeleteUserResult(FirebaseErrorCodes code, const char* message) override;

    void DeleteProfileButtonPressedHandler(ComponentTrigger*, Component*);
    void LogoutButtonPressedHandler(ComponentTrigger*, Component*);
    void SupportButtonPressedHandler(ComponentTrigger*, Component*);

    bool IsLoggingOut() const { return m_loggingOut; }
    bool IsDeleting() const { return m_deleting; }

private:
    bool m_loggingOut;
    bool m_deleting;
};

} // namespace Vantle
