/*
 * Checks calls to cloud functions, from the conversion of parameters and results up to the effects
 * of the mail and feedback functions. A call takes a JSON request and a callback; the answer comes
 * with Pump and lands in the CallResult that the callback was made for. The conversion tests need
 * no backend and call the static helpers directly. The others look at both ends: the error and
 * result the caller gets, and the outbox, the feedback file or the account state that the function
 * leaves behind.
 */
#include "services/online/OnlineTestSupport.h"

#include "core/json/JsonParser.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FireCppCloudFunctionsService.h"
#include "services/online/FirebaseUser.h"

namespace
{
namespace FirebaseCloudFunctionsTestLocal
{
using namespace OnlineTestSupport;
using Vantle::FireCppCloudFunctionsService;
using Vantle::FirebaseVariant;

const char kEmail[] = "pilot@wyrm.test";
const char kPassword[] = "c0ffee-hash-of-the-password";

// Starts with values no answer in these tests has: an error of -100 tells a callback that never
// ran from one that reported 0, and m_calls reveals a double delivery.
struct CallResult
{
    int m_calls = 0;
    int m_error = -100;
    bool m_hasMessage = false;
    Json::Value m_result;
};

// The callback holds a reference to the result, so the CallResult must live until the answer has
// been pumped. Of the message just its presence is kept.
FireCppCloudFunctionsService::ResultDelegate Into(CallResult& out)
{
    return [&out](int error, const char* message, const Json::Value& result) {
        ++out.m_calls;
        out.m_error = error;
        out.m_hasMessage = message != nullptr;
        out.m_result = result;
    };
}

Json::Value Parse(const char* text)
{
    Json::Value value;
    // The parser's verdict is ignored, so callers have to pass valid JSON.
    Vantle::JsonParser::Parse(std::string(text), value);
    return value;
}

class FirebaseCloudFunctionsTest : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_provider = StartFirebase();
        ASSERT_NE(m_provider, nullptr);
        m_functions = m_provider->GetServiceCloudFunctions("default");
        ASSERT_NE(m_functions, nullptr);
        Pump();
    }

    // Builds the fields shared by the mail functions; the feedback test adds its own fields to the
    // same request.
    Json::Value EmailRequest(const char* email) const
    {
        Json::Value request(Json::objectValue);
        request["email"] = email;
        request["languageCode"] = "en_GB";
        return request;
    }

    Vantle::Provider_FirebaseCPP* m_provider = nullptr;
    FireCppCloudFunctionsService* m_functions = nullptr;
};

TEST(FireCppCloudFunctionsConversionTest, ParametersFlattenIntoSlashJoinedKeys)
{
    std::map<std::string, FirebaseVariant> map;
    FireCppCloudFunctionsService::add_value_variant(
        map, "", Parse(R"({"a": 1, "b": {"c": true}, "d": ["x", "y"], "e": [], "f": {}, "g": 3000000000, "h": 1.5})"));
    // Seven members become six entries: a, g and h give one each, b gives "b/c", d gives one per
    // element, and the empty e and f give none. The size is checked first because reading a
    // missing key with [] would insert it.
    ASSERT_EQ(map.size(), 6u);
    EXPECT_EQ(map["a"].m_integer, 1);
    EXPECT_TRUE(map["b/c"].m_bool);
    EXPECT_EQ(map["d/___index0"].m_string, "x");
    EXPECT_EQ(map["d/___index1"].m_string, "y");
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so the number has to be
    // carried as 64 bits.
    EXPECT_EQ(map["g"].m_kind, FirebaseVariant::KIND_INT64);
    EXPECT_EQ(map["g"].m_integer, 3000000000);
    EXPECT_DOUBLE_EQ(map["h"].m_double, 1.5);

    std::map<std::string, FirebaseVariant> scalar;
    // A bare value has no member name to build a key from, so it is stored under the prefix
    // itself, here the empty string.
    FireCppCloudFunctionsService::add_value_variant(scalar, "", Json::Value("alone"));
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[""].m_string, "alone");
}

TEST(FireCppCloudFunctionsConversionTest, ResultsKeepTheLow32BitsOfIntegersAndDropVectors)
{
    FirebaseVariant result = FirebaseVariant::Map();
    result.m_map["big"] = FirebaseVariant::Integer(5000000000);
    result.m_map["list"].m_kind = FirebaseVariant::KIND_VECTOR;
    result.m_map["list"].m_vector.push_back(FirebaseVariant::Integer(1));
    result.m_map["inner"] = FirebaseVariant::Map();
    result.m_map["inner"].m_map["ok"] = FirebaseVariant::Bool(true);
    Json::Value json;
    FireCppCloudFunctionsService::Variant_generateJson(result, json);
    // 5000000000 minus 4294967296, which is 2 to the power of 32, leaves 705032704.
    EXPECT_EQ(json["big"].asInt(), 705032704);
    // Indexing yields null both for an absent member and for one stored as null, so this check
    // holds in either case.
    EXPECT_TRUE(json["list"].isNull());
    EXPECT_TRUE(json["inner"]["ok"].asBool());

    Json::Value untouched;
    FirebaseVariant vector;
    vector.m_kind = FirebaseVariant::KIND_VECTOR;
    // A vector at the top level writes nothing, and the output keeps the null it started with.
    FireCppCloudFunctionsService::Variant_generateJson(vector, untouched);
    EXPECT_TRUE(untouched.isNull());
}

TEST_F(FirebaseCloudFunctionsTest, OverlappingCallsEachAnswerTheirOwnCaller)
{
    // Returns its input as the result, so each answer shows which request it belongs to.
    Backend().SetFunction("echo", [](const std::string&, const FirebaseVariant& data, const Vantle::FirebaseAuthUser&) {
        Vantle::LocalFirebase::FunctionResult result;
        result.m_result = data;
        return result;
    });
    CallResult first;
    CallResult second;
    Json::Value one(Json::objectValue);
    one["n"] = 1;
    Json::Value two(Json::objectValue);
    two["n"] = 2;
    m_functions->CallFunction("echo", one, Into(first));
    // Queued before the first call is answered. If the service kept a single callback, one result
    // would be counted twice or the numbers would be swapped.
    m_functions->CallFunction("echo", two, Into(second));
    Pump();
    EXPECT_EQ(first.m_calls, 1);
    EXPECT_EQ(second.m_calls, 1);
    EXPECT_EQ(first.m_result["n"].asInt(), 1);
    EXPECT_EQ(second.m_result["n"].asInt(), 2);
    EXPECT_EQ(first.m_error, 0);
    EXPECT_FALSE(first.m_hasMessage);
}

TEST_F(FirebaseCloudFunctionsTest, FailuresCarryTheBackendsErrorAndANullResult)
{
    CallResult unknown;
    m_functions->CallFunction("noSuchFunction", Json::Value(), Into(unknown));
    Pump();
    // Switched off after the first answer has been delivered, so the two calls fail for different
    // reasons: an unknown name, then an unreachable backend.
    Backend().SetOffline(true);
    CallResult offline;
    m_functions->CallFunction("saveFeedback", Json::Value(), Into(offline));
    Pump();
    EXPECT_EQ(unknown.m_error, Vantle::FIREBASEFUNCTIONSERROR_NOT_FOUND);
    EXPECT_TRUE(unknown.m_hasMessage);
    EXPECT_TRUE(unknown.m_result.isNull());
    EXPECT_EQ(offline.m_error, Vantle::FIREBASEFUNCTIONSERROR_UNAVAILABLE);
}

TEST_F(FirebaseCloudFunctionsTest, AVerificationMailVerifiesTheAccountWhenItsLinkIsFollowed)
{
    Vantle::FireCppAuthenticationService* auth = m_provider->GetServiceAuthentication("default");
    RecordingListener listener;
    auth->SetCallback(&listener);
    auth->CreateUserWithEmailAndPassword(kEmail, kPassword);
    Pump();
    CallResult sent;
    // The account has to exist first; the sign-up above creates it unverified.
    m_functions->CallFunction("sendVerificationEmailClient", EmailRequest(kEmail), Into(sent));
    Pump();
    ASSERT_EQ(sent.m_error, 0);
    EXPECT_TRUE(sent.m_result["sent"].asBool());
    const std::vector<Json::Value> outbox = ReadLines(Vantle::LocalFirebase::kOutboxFile);
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0]["to"].asString(), kEmail);
    EXPECT_EQ(outbox[0]["language"].asString(), "en_GB");
    EXPECT_EQ(ReadSave(Vantle::LocalFirebase::kOutboxFile).find(kPassword), std::string::npos);

    const std::string code = Backend().GetLastMailCode("verify_email", kEmail);
    EXPECT_EQ(outbox[0]["code"].asString(), code);
    // Following the link changes the account in the backend. The client's user is a snapshot and
    // keeps the old flag until RefreshUser has been answered.
    ASSERT_TRUE(Backend().FollowMailLink(code));
    EXPECT_FALSE(Backend().FollowMailLink(code)) << "a link works once";
    EXPECT_FALSE(auth->GetCurrentUser()->IsVerified()) << "the client sees it after a reload";
    auth->GetCurrentUser()->RefreshUser();
    Pump();
    EXPECT_EQ(listener.m_results.back(), "refreshed -1 null");
    EXPECT_TRUE(auth->GetCurrentUser()->IsVerified());
}

TEST_F(FirebaseCloudFunctionsTest, APasswordResetMailReplacesThePassword)
{
    Backend().AddUser("default", kEmail, kPassword, true);
    CallResult unknown;
    // Both requests are queued and answered by one Pump. The unknown address fails without
    // disturbing the request for the known one.
    m_functions->CallFunction("sendResetPasswordEmailClient", EmailRequest("nobody@wyrm.test"), Into(unknown));
    CallResult sent;
    m_functions->CallFunction("sendResetPasswordEmailClient", EmailRequest(kEmail), Into(sent));
    Pump();
    EXPECT_EQ(unknown.m_error, Vantle::FIREBASEFUNCTIONSERROR_NOT_FOUND);
    ASSERT_EQ(sent.m_error, 0);
    // The code from the mail is what authorises the change; the second argument becomes the new
    // password.
    ASSERT_TRUE(Backend().FollowMailLink(Backend().GetLastMailCode("reset_password", kEmail), "new-password-hash"));

    Vantle::FireCppAuthenticationService* auth = m_provider->GetServiceAuthentication("default");
    RecordingListener listener;
    auth->SetCallback(&listener);
    auth->SignInEmail(kEmail, kPassword);
    Pump();
    auth->SignInEmail(kEmail, "new-password-hash");
    Pump();
    // The old password now fails with code 1 and the new one signs in, so the reset replaced the
    // password rather than adding a second one.
    EXPECT_EQ(listener.m_results, std::vector<std::string>({"signin 4 1 message", "signin 4 -1 null"}));
}

TEST_F(FirebaseCloudFunctionsTest, FeedbackIsSavedOnlyForASignedInUser)
{
    Json::Value feedback = EmailRequest(kEmail);
    feedback["feedback"] = "More cities, please.";
    feedback["sentiment"] = 1;
    feedback["application"] = "wyrmcrusher";
    CallResult anonymous;
    m_functions->CallFunction("saveFeedback", feedback, Into(anonymous));
    Pump();
    // The request is complete, and the same object succeeds below, so the missing sign-in is the
    // reason for the refusal. The empty file shows nothing was written before it.
    EXPECT_EQ(anonymous.m_error, Vantle::FIREBASEFUNCTIONSERROR_UNAUTHENTICATED);
    EXPECT_TRUE(ReadLines(Vantle::LocalFirebase::kFeedbackFile).empty());

    // Creating an account also signs it in, which is all the second call needs.
    m_provider->GetServiceAuthentication("default")->CreateUserWithEmailAndPassword(kEmail, kPassword);
    Pump();
    CallResult saved;
    m_functions->CallFunction("saveFeedback", feedback, Into(saved));
    Pump();
    EXPECT_EQ(saved.m_error, 0);
    const std::vector<Json::Value> lines = ReadLines(Vantle::LocalFirebase::kFeedbackFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["feedback"].asString(), "More cities, please.");
    EXPECT_EQ(lines[0]["sentiment"].asInt(), 1);
}

} // namespace FirebaseCloudFunctionsTestLocal
} // namespace
