/*
 * Turns actions on the account screens into named analytics events and keeps the counters some of
 * them report. A sender typically updates its counter, fills a parameter list and passes it to one
 * shared emit step, which asks the provider for the service each time and drops the event if there
 * is none. Counters live only in this object, and the funnel event reads many of them together.
 * The order inside a sender matters: attempt counters are reported before a success sets them back
 * to zero.
 */
#include "services/online/QMP_AnalyticEvents.h"

#include "services/interfaces/AnalyticsV2EventParamList.h"
#include "services/online/FireCppAnalyticsService.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/Provider_QuillmarkPlus.h"

namespace
{
namespace QMPAnalyticEventsLocal
{
// Failure 1 is reported as code -2, and higher values as -3. These codes take the place of the
// backend's error code when the password itself was refused.
const int kPasswordTooShort = 1;
const i64 kTooShortCode = -2;
const i64 kNoLettersAndNumbersCode = -3;
const char kTooShortMessage[] = "Password must be longer";
const char kNoLettersAndNumbersMessage[] = "Password must contain letters and numbers";
const char kMessageRead[] = "message_read";

// Events carry yes/no values as the integers 1 and 0.
i64 Flag(bool value)
{
    return value ? 1 : 0;
}
} // namespace QMPAnalyticEventsLocal
} // namespace

namespace Vantle
{

QMP_AnalyticEvents::QMP_AnalyticEvents(Provider_QuillmarkPlus* provider)
    : m_loginAttempts(0), m_resetAttempts(0), m_resetAttemptsTotal(0), m_resetSuccesses(0), m_signUpAttempts(0),
      m_signUpSuccesses(0), m_privacyClicks(0), m_termsClicks(0), m_supportClicks(0), m_confirmationAttempts(0),
      m_loginSuccess(0), m_automaticLogin(0), m_provider(provider)
{
}

QMP_AnalyticEvents::~QMP_AnalyticEvents() = default;

// Asked anew at each send, so a service that appears later is used from then on.
bool QMP_AnalyticEvents::HasService() const
{
    return m_provider != nullptr && m_provider->GetAnalyticsService() != nullptr;
}

// It checks the provider and service itself, so senders that need no account state can call it
// directly. A dropped event is not queued for later.
bool QMP_AnalyticEvents::Emit(const char* eventName, const AnalyticsV2EventParamList& params) const
{
    FireCppAnalyticsService* service = m_provider != nullptr ? m_provider->GetAnalyticsService() : nullptr;
    if (service == nullptr)
    {
        return false;
    }
    service->Emit(eventName, params);
    return true;
}

// The provider is used unchecked here, so callers must have passed HasService first.
void QMP_AnalyticEvents::AddAccountState(AnalyticsV2EventParamList& params) const
{
    params.Add("has_been_previously_logged", QMPAnalyticEventsLocal::Flag(m_provider->HasPreviouslySignedIn()));
    params.Add("is_gate_active", QMPAnalyticEventsLocal::Flag(m_provider->IsGateActive()));
}

// The attempt counter moves even without a service. Two failures followed by a success report
// attempts 1, 2 and 3, after which the counter returns to 0.
void QMP_AnalyticEvents::SendLogin(FirebaseErrorCodes code, const char* message)
{
    ++m_loginAttempts;
    if (HasService())
    {
        AnalyticsV2EventParamList params;
        params.Add("is_success", QMPAnalyticEventsLocal::Flag(code == FIREBASEERROR_NONE));
        params.Add("auth_error_code", static_cast<i64>(FireCppAuthenticationService::ErrorCodeToFirebaseErr(code)));
        params.Add("auth_error_message", message);
        params.Add("number_of_login_attempts", static_cast<i64>(m_loginAttempts));
        AddAccountState(params);
        Emit("login_attempt", params);
    }
    if (code == FIREBASEERROR_NONE)
    {
        // Resetting only after the event lets the successful try count itself. The success flag
        // stays 1 from here on, even if a later login fails.
        m_loginAttempts = 0;
        m_loginSuccess = 1;
        m_automaticLogin = 0;
    }
}

void QMP_AnalyticEvents::SendSignUp(bool passwordValid, int failure, FirebaseErrorCodes code, const char* message)
{
    using namespace QMPAnalyticEventsLocal;
    ++m_signUpAttempts;
    // An invalid password counts as refused only with a failure value of 1 or more. With
    // passwordValid false and failure 0, the backend code decides the outcome instead.
    const bool refusedPassword = !passwordValid && failure >= kPasswordTooShort;
    // A refused password is never a success, even if the code says no error. For example, failure
    // 2 with FIREBASEERROR_NONE sends is_success 0 and code -3.
    const bool success = !refusedPassword && code == FIREBASEERROR_NONE;
    if (HasService())
    {
        AnalyticsV2EventParamList params;
        params.Add("is_success", Flag(success));
        if (refusedPassword)
        {
            const bool tooShort = failure == kPasswordTooShort;
            params.Add("auth_error_code", tooShort ? kTooShortCode : kNoLettersAndNumbersCode);
            params.Add("auth_error_message", tooShort ? kTooShortMessage : kNoLettersAndNumbersMessage);
        }
        else
        {
            params.Add("auth_error_code", static_cast<i64>(FireCppAuthenticationService::ErrorCodeToFirebaseErr(code)));
            params.Add("auth_error_message", message);
        }
        params.Add("number_of_signup_attempts", static_cast<i64>(m_signUpAttempts));
        // Click counts are running totals that a successful sign-up does not reset, unlike the
        // sign-up attempts.
        params.Add("number_of_privacy_clicks", static_cast<i64>(m_privacyClicks));
        params.Add("number_of_terms_clicks", static_cast<i64>(m_termsClicks));
        AddAccountState(params);
        Emit("signup_attempt", params);
    }
    if (success)
    {
        m_signUpAttempts = 0;
        ++m_signUpSuccesses;
    }
}

// Two attempt counters run side by side: one restarts after a success and goes into this event,
// the other keeps the total for the funnel. With a service present, codes 5 and then 0 report
// attempts 1 and 2, leaving 0 in the first counter, 2 in the total and 1 success.
void QMP_AnalyticEvents::SendResetPswd(int code, const char* message)
{
    if (HasService())
    {
        ++m_resetAttempts;
        AnalyticsV2EventParamList params;
        params.Add("is_success", QMPAnalyticEventsLocal::Flag(code == 0));
        params.Add("auth_error_code", static_cast<i64>(code));
        params.Add("auth_error_message", message);
        params.Add("number_of_reset_attempts", static_cast<i64>(m_resetAttempts));
        Emit("reset_pswd_attempt", params);
    }
    ++m_resetAttemptsTotal;
    if (code == 0)
    {
        m_resetAttempts = 0;
        ++m_resetSuccesses;
    }
}

void QMP_AnalyticEvents::SendLogout(bool automatic, bool insideGame, std::string cause)
{
    AnalyticsV2EventParamList params;
    params.Add("is_automatic", QMPAnalyticEventsLocal::Flag(automatic));
    params.Add("inside_game", QMPAnalyticEventsLocal::Flag(insideGame));
    // The by-value string lives until this method returns, so the character pointer stays valid
    // through Emit.
    params.Add("logout_cause", cause.c_str());
    Emit("user_logout", params);
}

// All four values are passed on as given; the running total of forced gates is the caller's to
// keep.
void QMP_AnalyticEvents::SendGateShown(int forced, int totalForced, int insideGame, int userLogged)
{
    AnalyticsV2EventParamList params;
    params.Add("is_forced", static_cast<i64>(forced));
    params.Add("total_forced_gates_shown", static_cast<i64>(totalForced));
    params.Add("is_inside_game", static_cast<i64>(insideGame));
    params.Add("is_user_logged", static_cast<i64>(userLogged));
    Emit("gate_shown", params);
}

void QMP_AnalyticEvents::FeedbackClosed(int likeState, std::string reason)
{
    AnalyticsV2EventParamList params;
    params.Add("closing_reason", reason.c_str());
    params.Add("like_state", static_cast<i64>(likeState));
    Emit("popup_feedback_lr_closed", params);
}

void QMP_AnalyticEvents::LoginScreenShow()
{
    Emit("popup_feedback_lr_closed", AnalyticsV2EventParamList());
}

void QMP_AnalyticEvents::FeedbackScreenShown()
{
    Emit("popup_feedback_lr_shown", AnalyticsV2EventParamList());
}

void QMP_AnalyticEvents::SendSkip(std::string source)
{
    AnalyticsV2EventParamList params;
    // A skip is always reported as not automatic.
    params.Add("is_automatic", static_cast<i64>(0));
    params.Add("screen_source", source.c_str());
    Emit("skip_login", params);
}

void QMP_AnalyticEvents::SendLandingExit(std::string reason)
{
    AnalyticsV2EventParamList params;
    params.Add("exit_reason", reason.c_str());
    Emit("landing_exit", params);
}

// Only reads the counters, so sending it twice without other activity repeats the same numbers.
void QMP_AnalyticEvents::SendLoginFunnel()
{
    if (!HasService())
    {
        return;
    }
    AnalyticsV2EventParamList params;
    params.Add("is_automatic_login", static_cast<i64>(m_automaticLogin));
    params.Add("is_login_success", static_cast<i64>(m_loginSuccess));
    params.Add("number_of_signup_success", static_cast<i64>(m_signUpSuccesses));
    params.Add("number_of_reset_pswd_success", static_cast<i64>(m_resetSuccesses));
    // Login and sign-up attempts restart on success, so these are the tries since the last one:
    // two failed logins and then a success give login_attempts 0 with is_login_success 1. The
    // reset total below never restarts.
    params.Add("login_attempts", static_cast<i64>(m_loginAttempts));
    params.Add("signup_attempts", static_cast<i64>(m_signUpAttempts));
    params.Add("reset_pswd_attemts", static_cast<i64>(m_resetAttemptsTotal));
    params.Add("number_of_confirmations_attempts", static_cast<i64>(m_confirmationAttempts));
    params.Add("number_of_privacy_clicks", static_cast<i64>(m_privacyClicks));
    params.Add("number_of_terms_clicks", static_cast<i64>(m_termsClicks));
    AddAccountState(params);
    Emit("total_login_funnel", params);
}

// The read state must be taken before HtmlInbox::SetMessageRead marks the message, or a first
// reading would be reported as a repeat.
void QMP_AnalyticEvents::SendQMPInboxInteraction(std::string id, std::string title, std::string buttonUrl,
                                                 bool alreadyRead)
{
    AnalyticsV2EventParamList params;
    params.Add("msg_id", id.c_str());
    params.Add("msg_title", title.c_str());
    params.Add("interaction_type", QMPAnalyticEventsLocal::kMessageRead);
    params.Add("is_first_time_read", QMPAnalyticEventsLocal::Flag(!alreadyRead));
    params.Add("button_url", buttonUrl.c_str());
    Emit("qmp_inbox_interaction", params);
}

void QMP_AnalyticEvents::SendDeletingUser(bool success)
{
    AnalyticsV2EventParamList params;
    params.Add("is_succesful", QMPAnalyticEventsLocal::Flag(success));
    // Sent as 0 whatever the outcome, so a failed deletion is not reported as a cancellation.
    params.Add("is_canceled_by_user", static_cast<i64>(0));
    Emit("deleting_user_popup", params);
}

void QMP_AnalyticEvents::SendProfileClosed(std::string reason)
{
    AnalyticsV2EventParamList params;
    params.Add("closing_reason", reason.c_str());
    // The three click values are totals since this object was created, not clicks made during this
    // one visit to the profile.
    params.Add("privacy_clicked", static_cast<i64>(m_privacyClicks));
    params.Add("agreement_clicked", static_cast<i64>(m_termsClicks));
    params.Add("support_clicked", static_cast<i64>(m_supportClicks));
    Emit("profile_closed", params);
}

void QMP_AnalyticEvents::SendPrivacyClicked()
{
    // Counting first makes the event include the current click, and the total also grows while no
    // service is available.
    ++m_privacyClicks;
    AnalyticsV2EventParamList params;
    params.Add("number_of_privacy_clicks", static_cast<i64>(m_privacyClicks));
    Emit("privacy_clicked", params);
}

void QMP_AnalyticEvents::SendTermsClicked()
{
    ++m_termsClicks;
    AnalyticsV2EventParamList params;
    params.Add("number_of_terms_clicks", static_cast<i64>(m_termsClicks));
    Emit("terms_clicked", params);
}

void QMP_AnalyticEvents::SendSupportClicked()
{
    // The total goes out later with the profile_closed event.
    ++m_supportClicks;
}

// The message argument is left unnamed because the event does not carry it; only success and the
// attempt number are sent.
void QMP_AnalyticEvents::SendResendConfirmation(int code, const char*)
{
    if (!HasService())
    {
        return;
    }
    // Attempts are counted only when a service exists, and failed ones count too. No success
    // resets this counter, so the funnel reports the full number.
    ++m_confirmationAttempts;
    AnalyticsV2EventParamList params;
    params.Add("is_success", QMPAnalyticEventsLocal::Flag(code == 0));
    params.Add("number_of_confirmations_attempts", static_cast<i64>(m_confirmationAttempts));
    Emit("resend_email_confirmation", params);
}

} // namespace Vantle
