/*
 * Drives the account provider's analytic events and reads back what the local backend logged, so
 * that both the sent parameters and the counters behind them are checked. Events() starts the
 * provider and, unless told otherwise, creates the analytics service; a test then sends events,
 * and Sent() turns the backend's log into JSON by event name. A success puts the login and sign-up
 * attempt counters back to zero while the success counts stay, so the order of the calls decides
 * the numbers expected.
 */
#include "services/online/QuillmarkPlusTestSupport.h"

#include "services/online/QMP_AnalyticEvents.h"

namespace
{
namespace QMPAnalyticEventsTestLocal
{
using namespace QuillmarkPlusTestSupport;

class QMPAnalyticEventsTest : public QuillmarkPlusTest
{
protected:
    /// The account provider, its project given an analytics service so that events are sent.
    Vantle::QMP_AnalyticEvents& Events(bool withAnalytics = true)
    {
        Vantle::Provider_QuillmarkPlus* provider = Start();
        provider->InitialiseFirebase();
        if (withAnalytics)
        {
            // Leaving this out gives the case in which events are counted but not sent.
            Manager()->GetProvider<Vantle::Provider_FirebaseCPP>()->CreateAnalyticsInstance("quillmark_plus");
        }
        return *provider->GetAnalyticEvents();
    }

    /// The parameters of every event of that name the backend received, as JSON objects.
    static std::vector<Json::Value> Sent(const char* eventName)
    {
        std::vector<Json::Value> found;
        for (const Vantle::LocalFirebase::LoggedEvent& event : Backend().GetLoggedEvents())
        {
            if (event.m_name != eventName)
            {
                continue;
            }
            // Starts as an object, so an event sent without parameters still gives one entry, an
            // empty object.
            Json::Value params(Json::objectValue);
            for (const Vantle::FirebaseAnalyticsParameter& parameter : event.m_parameters)
            {
                // Every kind other than text is read from m_integer, so a kind that keeps its
                // value elsewhere would need a branch of its own.
                params[parameter.m_name] = parameter.m_kind == Vantle::FirebaseAnalyticsParameter::KIND_TEXT
                                               ? Json::Value(parameter.m_text)
                                               : Json::Value(static_cast<Json::Int64>(parameter.m_integer));
            }
            found.push_back(params);
        }
        return found;
    }
};

// Three wrong passwords and one success go out as attempts 1, 2, 3 and 4: the successful try is
// counted before the counter goes back to zero.
TEST_F(QMPAnalyticEventsTest, SignInAttemptsCountUpUntilASuccessAndTheFunnelReportsIt)
{
    Vantle::QMP_AnalyticEvents& events = Events();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        events.SendLogin(Vantle::FIREBASEERROR_WRONG_PASSWORD, "The password is invalid.");
    }
    events.SendLogin(Vantle::FIREBASEERROR_NONE, nullptr);
    // Sent after the success, so the funnel sees the cleared counter, 0, together with the success
    // flag, 1.
    events.SendLoginFunnel();
    const std::vector<Json::Value> logins = Sent("login_attempt");
    // This has to be an assert, because the loop below indexes four entries and would read past
    // the end of a shorter list.
    ASSERT_EQ(logins.size(), 4u);
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(logins[index]["number_of_login_attempts"].asInt(), index + 1);
    }
    EXPECT_EQ(logins[0]["auth_error_code"].asInt(), 12);
    EXPECT_EQ(logins[0]["is_success"].asInt(), 0);
    EXPECT_EQ(logins[3]["is_success"].asInt(), 1);
    EXPECT_EQ(logins[3]["auth_error_code"].asInt(), 0);
    const std::vector<Json::Value> funnel = Sent("total_login_funnel");
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0]["login_attempts"].asInt(), 0);
    EXPECT_EQ(funnel[0]["is_login_success"].asInt(), 1);
    EXPECT_EQ(funnel[0]["is_gate_active"].asInt(), 0);
}

TEST_F(QMPAnalyticEventsTest, AnUnmappedSignInFailureIsNeverReportedAsASuccess)
{
    // The exact code is left open, but it must not be 0, which is the code a success carries.
    Events().SendLogin(Vantle::FIREBASEERROR_UNKNOWN, "An internal error has occurred.");
    const std::vector<Json::Value> logins = Sent("login_attempt");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["is_success"].asInt(), 0);
    EXPECT_NE(logins[0]["auth_error_code"].asInt(), 0);
}

TEST_F(QMPAnalyticEventsTest, ARefusedPasswordReportsItsOwnReasonWhateverTheCode)
{
    Vantle::QMP_AnalyticEvents& events = Events();
    // The second argument is the reason the password was refused, and it wins over the Firebase
    // code and message: 2 goes out as -3 and 1 as -2, each with its own text. FIREBASEERROR_NONE
    // must not make such an event look like a success.
    events.SendSignUp(false, 2, Vantle::FIREBASEERROR_NONE, "ignored");
    events.SendSignUp(false, 1, Vantle::FIREBASEERROR_INVALID_EMAIL, "ignored");
    events.SendSignUp(true, 0, Vantle::FIREBASEERROR_NONE, nullptr);
    const std::vector<Json::Value> signUps = Sent("signup_attempt");
    ASSERT_EQ(signUps.size(), 3u);
    EXPECT_EQ(signUps[0]["auth_error_code"].asInt(), -3);
    EXPECT_EQ(signUps[0]["auth_error_message"].asString(), "Password must contain letters and numbers");
    EXPECT_EQ(signUps[0]["is_success"].asInt(), 0);
    EXPECT_EQ(signUps[1]["auth_error_code"].asInt(), -2);
    EXPECT_EQ(signUps[1]["auth_error_message"].asString(), "Password must be longer");
    // Both refusals count as attempts, so the success goes out as attempt 3 and then clears the
    // counter.
    EXPECT_EQ(signUps[2]["number_of_signup_attempts"].asInt(), 3);
    EXPECT_EQ(events.GetSignUpAttempts(), 0);
    EXPECT_EQ(events.GetSignUpSuccesses(), 1);
}

TEST_F(QMPAnalyticEventsTest, PasswordResetsCountTheirTotalAndSuccesses)
{
    Vantle::QMP_AnalyticEvents& events = Events();
    events.SendResetPswd(5, "NOT_FOUND");
    events.SendResetPswd(0, nullptr);
    events.SendLoginFunnel();
    const std::vector<Json::Value> resets = Sent("reset_pswd_attempt");
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[1]["number_of_reset_attempts"].asInt(), 2);
    EXPECT_EQ(resets[1]["is_success"].asInt(), 1);
    EXPECT_EQ(events.GetResetAttempts(), 0);
    EXPECT_EQ(events.GetResetSuccesses(), 1);
    // The funnel still reports both tries, although GetResetAttempts() reads 0. The key must match
    // the sent name letter for letter, since a missing member reads as null and gives 0.
    EXPECT_EQ(Sent("total_login_funnel")[0]["reset_pswd_attemts"].asInt(), 2);
}

TEST_F(QMPAnalyticEventsTest, LinkClicksCountAndSupportIsOnlyCounted)
{
    Vantle::QMP_AnalyticEvents& events = Events();
    events.SendPrivacyClicked();
    events.SendPrivacyClicked();
    events.SendSupportClicked();
    events.SendProfileClosed("back");
    const std::vector<Json::Value> privacy = Sent("privacy_clicked");
    ASSERT_EQ(privacy.size(), 2u);
    EXPECT_EQ(privacy[0]["number_of_privacy_clicks"].asInt(), 1);
    EXPECT_EQ(privacy[1]["number_of_privacy_clicks"].asInt(), 2);
    // Two privacy clicks and the closed profile make three events. The support click logs none of
    // its own and appears only as support_clicked in profile_closed.
    EXPECT_EQ(Backend().GetLoggedEvents().size(), 3u);
    EXPECT_EQ(Sent("profile_closed")[0]["support_clicked"].asInt(), 1);
}

TEST_F(QMPAnalyticEventsTest, TheSignInScreenAndTheFeedbackCloseShareAnEventName)
{
    Vantle::QMP_AnalyticEvents& events = Events();
    events.LoginScreenShow();
    events.FeedbackClosed(1, "submitted");
    const std::vector<Json::Value> closed = Sent("popup_feedback_lr_closed");
    ASSERT_EQ(closed.size(), 2u);
    // With a shared name only the contents tell the two apart: the sign-in screen sends no
    // parameters, the feedback close sends its reason and like state.
    EXPECT_EQ(closed[0].size(), 0u);
    EXPECT_EQ(closed[1]["closing_reason"].asString(), "submitted");
    EXPECT_EQ(closed[1]["like_state"].asInt(), 1);
}

TEST_F(QMPAnalyticEventsTest, WithoutAnAnalyticsServiceNothingIsSentButSuccessesStillCount)
{
    Vantle::QMP_AnalyticEvents& events = Events(false);
    events.SendLogin(Vantle::FIREBASEERROR_WRONG_PASSWORD, "x");
    EXPECT_EQ(events.GetLoginAttempts(), 1);
    events.SendLogin(Vantle::FIREBASEERROR_NONE, nullptr);
    events.SendPrivacyClicked();
    // Counting does not need the service: the wrong password brought the attempts to 1, and the
    // success cleared them to 0 and raised the success count to 1.
    EXPECT_EQ(events.GetLoginAttempts(), 0);
    EXPECT_EQ(events.GetLoginSuccess(), 1);
    EXPECT_EQ(events.GetPrivacyClicks(), 1);
    EXPECT_TRUE(Backend().GetLoggedEvents().empty());
}

} // namespace QMPAnalyticEventsTestLocal
} // namespace
