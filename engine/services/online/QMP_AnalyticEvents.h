#pragma once

#include "core/base/Types.h"
#include "services/online/FirebaseErrorCodes.h"

#include <string>

namespace Vantle
{

class AnalyticsV2EventParamList;
class Provider_QuillmarkPlus;

/// Analytics events of the account screens, with session-long counters of attempts, successes
/// and link clicks. Every event goes to the analytics service the provider answers for its
/// own project; without one nothing is sent, but the success rules still move the counters.
/// No event carries a password, a token or a credential. Main thread only.
class QMP_AnalyticEvents
{
public:
    /// The provider is not owned: it owns this object.
    explicit QMP_AnalyticEvents(Provider_QuillmarkPlus* provider);
    virtual ~QMP_AnalyticEvents();

    void SendLogin(FirebaseErrorCodes code, const char* message);
    void SendSignUp(bool passwordValid, int failure, FirebaseErrorCodes code, const char* message);
    void SendResetPswd(int code, const char* message);
    void SendLogout(bool automatic, bool insideGame, std::string cause);
    void SendGateShown(int forced, int totalForced, int insideGame, int userLogged);
    void FeedbackClosed(int likeState, std::string reason);
    void LoginScreenShow();
    void FeedbackScreenShown();
    void SendSkip(std::string source);
    void SendLandingExit(std::string reason);
    void SendLoginFunnel();
    void SendQMPInboxInteraction(std::string id, std::string title, std::string buttonUrl, bool alreadyRead);
    void SendDeletingUser(bool success);
    void SendProfileClosed(std::string reason);
    void SendPrivacyClicked();
    void SendTermsClicked();
    /// Only counts.
    void SendSupportClicked();
    void SendResendConfirmation(int code, const char* message);

    i32 GetLoginAttempts() const { return m_loginAttempts; }
    i32 GetResetAttempts() const { return m_resetAttempts; }
    i32 GetResetAttemptsTotal() const { return m_resetAttemptsTotal; }
    i32 GetResetSuccesses() const { return m_resetSuccesses; }
    i32 GetSignUpAttempts() const { return m_signUpAttempts; }
    i32 GetSignUpSuccesses() const { return m_signUpSuccesses; }
    i32 GetPrivacyClicks() const { return m_privacyClicks; }
    i32 GetTermsClicks() const { return m_termsClicks; }
    i32 GetSupportClicks() const { return m_supportClicks; }
    i32 GetConfirmationAttempts() const { return m_confirmationAttempts; }
    i32 GetLoginSuccess() const { return m_loginSuccess; }
    i32 GetAutomaticLogin() const { return m_automaticLogin; }

private:
    /// Sends the event when the provider has an analytics service; false when it has none.
    bool Emit(const char* eventName, const AnalyticsV2EventParamList& params) const;
    bool HasService() const;
    /// "has_been_previously_logged" and "is_gate_active", as the provider answers now.
    void AddAccountState(AnalyticsV2EventParamList& params) const;

    i32 m_loginAttempts;
    i32 m_resetAttempts;
    i32 m_resetAttemptsTotal;
    i32 m_resetSuccesses;
    i32 m_signUpAttempts;
    i32 m_signUpSuccesses;
    i32 m_privacyClicks;
    i32 m_termsClicks;
    i32 m_supportClicks;
    i32 m_confirmationAttempts;
    i32 m_loginSuccess;
    i32 m_automaticLogin;
    Provider_QuillmarkPlus* m_provider;
};

} // namespace Vantle
