#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

/// The e-mail verification screen: shows the account's e-mail, sends or resends the
/// verification e-mail and asks once a second whether the account is verified yet.
class EmailVerificationScreen : public QuillmarkPlusScreenState
{
public:
    explicit EmailVerificationScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    /// Counts down and asks for a refresh when it runs out, one request at a time.
    void Update() override;
    void OnRefreshUserResult(FirebaseErrorCodes code, const char* message) override;

    void ResendButtonPressedHandler(ComponentTrigger*, Component*);
    void SendVerificationEmail();
    void OnVerificationEmailResult(int code, const char* error, const Json::Value& result);

    bool IsRefreshPending() const { return m_refreshPending; }

private:
    bool m_refreshPending;
    /// Seconds until the next refresh.
    float m_countdown;
};

} // namespace Vantle
