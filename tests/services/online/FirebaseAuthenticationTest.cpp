/*
 * Runs the authentication service against a local backend and checks what a listener hears. A
 * request is queued by the service, answered when Pump runs the next update, and recorded by the
 * listener as one line of text, such as "signin 4 -1 null": the operation, the sign-in type, the
 * error code, and whether a message came. The tests prepare accounts directly in the backend, move
 * m_now to make time pass, and then compare those lines with the state of the service and its
 * current user. A test that skips Pump sees the state before the answer.
 */
#include "services/online/OnlineTestSupport.h"

#include "services/online/FireCppAuthenticationServiceImpl.h"
#include "services/online/FirebaseUser.h"

namespace
{
namespace FirebaseAuthenticationTestLocal
{
using namespace OnlineTestSupport;
using Vantle::FireCppAuthenticationService;
using Vantle::FirebaseErrorCodes;

const char kEmail[] = "pilot@wyrm.test";
const char kPassword[] = "c0ffee-hash-of-the-password";

// Starts the default project and keeps its authentication service. The listener is attached before
// the first Pump, so a report made during start-up would show up in the exact comparisons of the
// tests.
class FirebaseAuthenticationTest : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_provider = StartFirebase();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use m_provider and m_auth without checking them again.
        ASSERT_NE(m_provider, nullptr);
        // The tests need members of the implementation class, so the pointer is cast down
        // unchecked. A null pointer stays null through the cast, which is why the check can follow
        // it.
        m_auth = static_cast<Vantle::FireCppAuthenticationServiceImpl*>(m_provider->GetServiceAuthentication("default"));
        ASSERT_NE(m_auth, nullptr);
        m_auth->SetCallback(&m_listener);
        Pump();
    }

    // Dereferences without a check. The sign-out test also calls this with nobody signed in and
    // reads an empty address, so the user object has to exist in that state too.
    Vantle::FirebaseUser& User() { return *m_auth->GetCurrentUser(); }

    /// Signs in and delivers the answer; the listener's last line.
    std::string SignIn(const char* email, const char* password)
    {
        m_auth->SignInEmail(email, password);
        Pump();
        // This is the newest line, not necessarily one from this call. A sign-in that ends as a
        // silent link adds no line, and the previous answer would come back instead.
        return m_listener.m_results.empty() ? std::string() : m_listener.m_results.back();
    }

    Vantle::Provider_FirebaseCPP* m_provider = nullptr;
    Vantle::FireCppAuthenticationServiceImpl* m_auth = nullptr;
    RecordingListener m_listener;
};

TEST(FirebaseErrorCodesTest, BackendNumbersMapBothWaysAndUnmappedFailuresStayFailures)
{
    struct Case
    {
        i32 m_error;
        FirebaseErrorCodes m_code;
    };
    // Pairs of backend number and game code. -1 and 99 both become FIREBASEERROR_UNKNOWN, so those
    // two rows cannot be mapped back to the number they came from.
    const Case cases[] = {
        {0, Vantle::FIREBASEERROR_NONE},           {8, Vantle::FIREBASEERROR_EMAIL_ALREADY_IN_USE},
        {12, Vantle::FIREBASEERROR_WRONG_PASSWORD}, {11, Vantle::FIREBASEERROR_INVALID_EMAIL},
        {14, Vantle::FIREBASEERROR_USER_NOT_FOUND}, {38, Vantle::FIREBASEERROR_MISSING_PASSWORD},
        {37, Vantle::FIREBASEERROR_MISSING_EMAIL},  {19, Vantle::FIREBASEERROR_NETWORK_REQUEST_FAILED},
        {13, Vantle::FIREBASEERROR_TOO_MANY_REQUESTS}, {5, Vantle::FIREBASEERROR_USER_DISABLED},
        {74, Vantle::FIREBASEERROR_EMAIL_NOT_VERIFIED},
        {-1, Vantle::FIREBASEERROR_UNKNOWN},        {23, Vantle::FIREBASEERROR_WEAK_PASSWORD},
        {10, Vantle::FIREBASEERROR_CREDENTIAL_ALREADY_IN_USE}, {4, Vantle::FIREBASEERROR_INVALID_CREDENTIAL},
        {18, Vantle::FIREBASEERROR_USER_TOKEN_EXPIRED}, {99, Vantle::FIREBASEERROR_UNKNOWN},
    };
    for (const Case& entry : cases)
    {
        EXPECT_EQ(FireCppAuthenticationService::FirebaseErrToErrorCode(entry.m_error), entry.m_code) << entry.m_error;
        // The way back is checked just for codes with a single source number;
        // FIREBASEERROR_UNKNOWN has its own expectation after the loop.
        if (entry.m_code != Vantle::FIREBASEERROR_UNKNOWN)
        {
            EXPECT_EQ(FireCppAuthenticationService::ErrorCodeToFirebaseErr(entry.m_code), entry.m_error) << entry.m_error;
        }
    }
    EXPECT_EQ(FireCppAuthenticationService::ErrorCodeToFirebaseErr(Vantle::FIREBASEERROR_UNKNOWN), 1);
    // Codes outside the enumeration, 99 and -7 here, come back as 0, the same number that
    // FIREBASEERROR_NONE has in the table.
    EXPECT_EQ(FireCppAuthenticationService::ErrorCodeToFirebaseErr(99), 0);
    EXPECT_EQ(FireCppAuthenticationService::ErrorCodeToFirebaseErr(-7), 0);
}

TEST_F(FirebaseAuthenticationTest, SignUpSignsInAndKeepsOnlyASaltedDigestOfThePassword)
{
    m_auth->CreateUserWithEmailAndPassword(kEmail, kPassword);
    EXPECT_TRUE(m_listener.m_results.empty()) << "answers wait for the next update";
    Pump();
    // Code -1 with a null message is how success reads in these lines; failures carry a message.
    ASSERT_EQ(m_listener.m_results, std::vector<std::string>({"created -1 null"}));
    EXPECT_TRUE(m_auth->IsSignedIn());
    EXPECT_EQ(User().GetUserEmail(), kEmail);
    EXPECT_FALSE(User().IsVerified());

    // A second account with the same password: if the digest were made without a salt of its own,
    // both records would hold equal digests.
    Backend().AddUser("default", "other@wyrm.test", kPassword, false);
    const std::string stored = ReadSave("FirebaseUsers_default.json");
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    const Vantle::LocalFirebaseUserStore::Records users = Backend().GetUsers("default");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_NE(users[0].m_salt, users[1].m_salt);
    EXPECT_NE(users[0].m_digest, users[1].m_digest);

    // The password differs from the first sign-up, so the refusal with code 0 depends on the
    // address being taken.
    m_auth->CreateUserWithEmailAndPassword(kEmail, "another-password");
    Pump();
    EXPECT_EQ(m_listener.m_results.back(), "created 0 message");
}

TEST_F(FirebaseAuthenticationTest, FailedSignInsReportTheirCodeWithAMessage)
{
    Backend().AddUser("default", kEmail, kPassword, true);
    Backend().AddUser("default", "banned@wyrm.test", kPassword, true);
    // The account keeps its correct password, so the disabled flag is what turns the sign-in in
    // the table below into a failure.
    Backend().SetUserDisabled("default", "banned@wyrm.test", true);
    struct Case
    {
        const char* m_email;
        const char* m_password;
        FirebaseErrorCodes m_code;
    };
    const Case cases[] = {
        {kEmail, "wrong-password", Vantle::FIREBASEERROR_WRONG_PASSWORD},
        {"nobody@wyrm.test", kPassword, Vantle::FIREBASEERROR_USER_NOT_FOUND},
        {"not-an-email", kPassword, Vantle::FIREBASEERROR_INVALID_EMAIL},
        {"", kPassword, Vantle::FIREBASEERROR_MISSING_EMAIL},
        {kEmail, "", Vantle::FIREBASEERROR_MISSING_PASSWORD},
        {"banned@wyrm.test", kPassword, Vantle::FIREBASEERROR_USER_DISABLED},
    };
    for (const Case& entry : cases)
    {
        // For a wrong password the expected line is "signin 4 1 message": type 4 is the email
        // sign-in, 1 the value of the error code.
        EXPECT_EQ(SignIn(entry.m_email, entry.m_password), "signin 4 " + std::to_string(entry.m_code) + " message")
            << entry.m_email;
        EXPECT_FALSE(m_auth->IsSignedIn());
    }
    Backend().SetOffline(true);
    // The credentials are right and fail with code 6 while the backend is offline. The same call
    // succeeds once it is online again, so the failure leaves nothing behind that blocks the
    // account.
    EXPECT_EQ(SignIn(kEmail, kPassword), "signin 4 6 message");
    Backend().SetOffline(false);
    EXPECT_EQ(SignIn(kEmail, kPassword), "signin 4 -1 null");
    EXPECT_TRUE(m_auth->IsSignedIn());
    EXPECT_EQ(m_auth->GetLastSignInType(), Vantle::SIGNINTYPE_EMAIL);
}

TEST_F(FirebaseAuthenticationTest, RepeatedWrongPasswordsHoldTheAccountForAWhile)
{
    Backend().AddUser("default", kEmail, kPassword, true);
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        EXPECT_EQ(SignIn(kEmail, "guess"), "signin 4 1 message");
    }
    // Five wrong guesses answer code 1 each. The sixth attempt has the right password and still
    // gets code 7, so the hold wins over a correct password.
    EXPECT_EQ(SignIn(kEmail, kPassword), "signin 4 7 message");
    // One second beyond the lockout time, so the test does not depend on whether the last second
    // still counts.
    m_now += Vantle::LocalFirebase::Settings().m_lockoutSeconds + 1;
    EXPECT_EQ(SignIn(kEmail, kPassword), "signin 4 -1 null");
}

TEST_F(FirebaseAuthenticationTest, EmailSignInWhileAnonymousLinksTheAccountWithoutAReport)
{
    m_auth->SignInAnonymously();
    Pump();
    ASSERT_EQ(m_listener.m_results, std::vector<std::string>({"signin 0 -1 null"}));
    EXPECT_TRUE(User().IsAnonymous());

    m_auth->SignInAnonymously();
    Pump();
    EXPECT_EQ(m_listener.m_results.size(), 1u) << "an existing user is kept without a report";

    // No account with this address exists yet. The credentials are attached to the anonymous user,
    // which then stops being anonymous, and the listener hears nothing.
    m_auth->SignInEmail(kEmail, kPassword);
    Pump();
    EXPECT_EQ(m_listener.m_results.size(), 1u);
    EXPECT_FALSE(User().IsAnonymous());
    EXPECT_EQ(User().GetUserEmail(), kEmail);
    // One record proves the anonymous account was converted; a separate sign-up would have left
    // two.
    ASSERT_EQ(Backend().GetUsers("default").size(), 1u);
}

TEST_F(FirebaseAuthenticationTest, SignOutClearsTheSessionWhichOtherwiseSurvivesARestart)
{
    Backend().AddUser("default", kEmail, kPassword, true);
    SignIn(kEmail, kPassword);
    EXPECT_FALSE(Backend().GetStoredIdToken("default").empty());

    // A new run of the game: the backend's client finds its session in the key store.
    Backend().Reset(Backend().GetSettings());
    // The lambda reads m_now through the fixture, so later changes to m_now move the backend's
    // time as well.
    Backend().SetClock([this]() { return m_now; });
    ASSERT_TRUE(Backend().CreateApp("default", nullptr));
    // The service object is the one from before the reset. Its signed-in state comes back because
    // CreateApp finds the stored session.
    EXPECT_TRUE(m_auth->IsSignedIn());
    EXPECT_EQ(User().GetUserEmail(), kEmail);

    m_auth->SignOut();
    EXPECT_FALSE(m_auth->IsSignedIn());
    EXPECT_FALSE(m_auth->GetSignedInFlag());
    EXPECT_EQ(User().GetUserEmail(), "");
    EXPECT_TRUE(Backend().GetStoredIdToken("default").empty());
    // A second restart shows that signing out also removed the stored session, not just the state
    // in memory.
    Backend().Reset(Backend().GetSettings());
    ASSERT_TRUE(Backend().CreateApp("default", nullptr));
    EXPECT_FALSE(m_auth->IsSignedIn());
}

TEST_F(FirebaseAuthenticationTest, AnExpiredTokenIsRenewedWhileTheAccountLastsAndEndsTheSessionAfter)
{
    Backend().AddUser("default", kEmail, kPassword, true);
    SignIn(kEmail, kPassword);
    // Taken as a baseline so that the check below counts just the requests added by the two
    // fetches.
    const u32 pending = Backend().GetPendingCount();
    User().FetchIdToken();
    User().FetchIdToken();
    EXPECT_EQ(Backend().GetPendingCount(), pending + 1) << "a second fetch waits for the first";
    Pump();
    ASSERT_EQ(m_listener.m_tokens.size(), 1u);
    EXPECT_EQ(m_listener.m_tokens[0], Backend().GetStoredIdToken("default"));
    EXPECT_EQ(User().GetRequestState(), Vantle::FirebaseUser::REQUESTSTATE_TOKEN_FETCHED);

    // Moves past the token's lifetime while the account still exists, so the next fetch has to
    // deliver a new token.
    m_now += Vantle::LocalFirebase::Settings().m_tokenLifetimeSeconds + 1;
    User().FetchIdToken();
    Pump();
    ASSERT_EQ(m_listener.m_tokens.size(), 2u);
    EXPECT_NE(m_listener.m_tokens[1], m_listener.m_tokens[0]);

    // With the account gone and the token expired again, renewal has nothing to rest on: the
    // listener records "none", the request state turns to failed and the user is signed out.
    Backend().RemoveUser("default", kEmail);
    m_now += Vantle::LocalFirebase::Settings().m_tokenLifetimeSeconds + 1;
    User().FetchIdToken();
    Pump();
    EXPECT_EQ(m_listener.m_tokens.back(), "none");
    EXPECT_EQ(User().GetRequestState(), Vantle::FirebaseUser::REQUESTSTATE_FAILED);
    EXPECT_FALSE(m_auth->IsSignedIn());
}

TEST_F(FirebaseAuthenticationTest, DeletingTheAccountSignsOutAndForgetsIt)
{
    // Nobody is signed in yet, so the call has no account to act on and stays silent.
    m_auth->DeleteUser();
    Pump();
    EXPECT_TRUE(m_listener.m_results.empty()) << "nobody to delete: no report";

    m_auth->CreateUserWithEmailAndPassword(kEmail, kPassword);
    Pump();
    m_auth->DeleteUser();
    Pump();
    EXPECT_EQ(m_listener.m_results.back(), "deleted -1 null");
    EXPECT_FALSE(m_auth->IsSignedIn());
    // Code 3 is the answer for an unknown address, so the account is gone from the backend and not
    // merely signed out.
    EXPECT_EQ(SignIn(kEmail, kPassword), "signin 4 3 message");
}

TEST_F(FirebaseAuthenticationTest, FacebookLinksToTheSignedInUserThenSignsInOnceLinked)
{
    m_auth->CreateUserWithEmailAndPassword(kEmail, kPassword);
    Pump();
    // A user is signed in, so the token is linked to that account. The single line counted below
    // is still the one from the sign-up.
    m_auth->SignInFacebook("facebook-token");
    Pump();
    EXPECT_EQ(m_listener.m_results.size(), 1u) << "a successful link is not reported";
    EXPECT_TRUE(User().IsFacebookAuthProvider());

    // The same call takes the other path now that the provider is linked: it signs in and reports
    // type 1. The unchanged address shows it is still the same account.
    m_auth->SignInFacebook("facebook-token");
    Pump();
    EXPECT_EQ(m_listener.m_results.back(), "signin 1 -1 null");
    EXPECT_EQ(User().GetUserEmail(), kEmail);
}

TEST_F(FirebaseAuthenticationTest, ACredentialOfAnotherAccountArmsTheForcedSignIn)
{
    // The first use of the code signs in and leaves an account that owns it. After the sign-out,
    // the anonymous sign-in gives a different user to collide with it.
    m_auth->SignInGGS("games-code");
    Pump();
    ASSERT_EQ(m_listener.m_results.back(), "signin 2 -1 null");
    m_auth->SignOut();
    m_auth->SignInAnonymously();
    Pump();

    m_auth->SignInGGS("games-code");
    Pump();
    // Linking fails because the code belongs to the first account. Nothing is reported, the user
    // stays anonymous, and the flag is set for the next attempt.
    EXPECT_TRUE(m_auth->GetForceSignIn());
    EXPECT_TRUE(User().IsAnonymous());
    EXPECT_EQ(m_listener.m_results.size(), 2u);

    // With the flag set, the same call signs in to the account that owns the code instead of
    // linking, and clears the flag again.
    m_auth->SignInGGS("games-code");
    Pump();
    EXPECT_EQ(m_listener.m_results.back(), "signin 2 -1 null");
    EXPECT_FALSE(m_auth->GetForceSignIn());
    EXPECT_TRUE(User().IsPlayGamesAuthProvider());
}

TEST_F(FirebaseAuthenticationTest, GameCenterFallsBackToAnonymousWithoutALocalPlayer)
{
    m_auth->SignInGameCenter();
    Pump(2);
    // Type 0 is the anonymous sign-in, so the fallback reports in the same form as a direct call
    // of SignInAnonymously.
    EXPECT_EQ(m_listener.m_results.back(), "signin 0 -1 null");

    Backend().SetGameCenterPlayer("G:1234");
    // The user is anonymous from the fallback above. With a local player present, the same call
    // turns that user into a Game Center one.
    m_auth->SignInGameCenter();
    Pump(2);
    EXPECT_TRUE(User().IsGameCenterAuthProvider());
    EXPECT_FALSE(User().IsAnonymous());
}

TEST_F(FirebaseAuthenticationTest, EmailLinkOperationsAreNotSupported)
{
    m_auth->SendEmailSignInLink("any text");
    // No Pump is needed: the refusal reaches the listener within the call. Its code is -1 as for a
    // success, so the message is what marks it as a failure.
    EXPECT_EQ(m_listener.m_results, std::vector<std::string>({"link any text -1 message"}));
}

TEST_F(FirebaseAuthenticationTest, DiagnosticLinesNeverCarryThePassword)
{
    SignIn(kEmail, kPassword);
    const std::string log = ReadSave(Vantle::LocalFirebase::kCrashLogFile);
    // Checked first so that an empty or absent log cannot satisfy the search for the password
    // below.
    EXPECT_NE(log.find("<Info> firebase AuthEmail"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

} // namespace FirebaseAuthenticationTestLocal
} // namespace
