/*
 * Drives the cloud key store against a scripted platform whose state sits in the fixture, where
 * tests can set it up and inspect it. SetValue() goes to the cloud dictionary when an account is
 * present and to the local store when there is none. Cloud changes are held in memory and marked
 * dirty until Update() writes them, while notifications about sync and account changes enter
 * through static calls. Store and platform are global, so each test has to put them back.
 */
#include "services/keystore/CloudKeyStore.h"

#include "services/ServicesTestSupport.h"
#include "services/keystore/LocalKeyStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::CloudKeyStore;
using Vantle::ICloudKeyValuePlatform;
using Vantle::LocalKeyStore;

/// The cross-device store, scripted: its state lives in the test.
struct CloudState
{
    bool switchedOn = true;
    bool available = true;
    // Identifies the signed-in account; empty means there is none.
    std::string token;
    std::map<std::string, ICloudKeyValuePlatform::Dictionary> entries;
    std::map<std::string, std::string> defaults;
    // Counts SetDictionary() calls, so that a test can tell a skipped write from one that stored
    // the same content.
    int writes = 0;
};

// Keeps a reference to the state, not a copy, so a test can change the account or the entries
// after the store has taken ownership of the platform. The state has to outlive it.
class ScriptedCloud : public ICloudKeyValuePlatform
{
public:
    explicit ScriptedCloud(CloudState& state) : m_state(state) {}
    bool IsSwitchedOn() const override { return m_state.switchedOn; }
    bool IsAvailable() const override { return m_state.available; }
    std::string GetIdentityToken() const override { return m_state.token; }
    void Synchronise() override {}
    bool GetDictionary(const char* entry, Dictionary& out) const override
    {
        const auto found = m_state.entries.find(entry);
        // A missing entry leaves the output untouched.
        if (found == m_state.entries.end())
            return false;
        out = found->second;
        return true;
    }
    void SetDictionary(const char* entry, const Dictionary& dictionary) override
    {
        ++m_state.writes;
        m_state.entries[entry] = dictionary;
    }
    std::string GetArchivedToken(const char* key) const override
    {
        const auto found = m_state.defaults.find(key);
        return found != m_state.defaults.end() ? found->second : std::string();
    }
    void SetArchivedToken(const char* key, const std::string& token) override
    {
        // An empty token removes the key instead of storing an empty text, which lets tests check
        // with count() that a token was forgotten.
        if (token.empty())
            m_state.defaults.erase(key);
        else
            m_state.defaults[key] = token;
    }

private:
    CloudState& m_state;
};

class CloudKeyStoreTest : public ServicesTestSupport::ServicesTest
{
protected:
    void TearDown() override
    {
        // The store goes first, then the platform it uses. Both have to be gone before the
        // fixture's m_cloud is destroyed, because the scripted platform refers to it.
        CloudKeyStore::Destroy();
        CloudKeyStore::SetPlatform(nullptr);
        ServicesTest::TearDown();
    }

    void UseScriptedCloud()
    {
        // Drops any store left from an earlier platform before the platform is exchanged, so the
        // next GetInstance() works with the scripted one.
        CloudKeyStore::Destroy();
        CloudKeyStore::SetPlatform(std::make_unique<ScriptedCloud>(m_cloud));
    }

    static std::string Local(const char* key)
    {
        std::string value = "<none>";
        LocalKeyStore::GetValue(key, value);
        return value;
    }

    CloudState m_cloud;
};

// Covers both ways of being off: no platform at all, and a platform that is switched off although
// an account is present. SetValue() then returns false and does not fall back to the local store
// either.
TEST_F(CloudKeyStoreTest, WithoutThePlatformSwitchEverythingIsInert)
{
    CloudKeyStore::SetPlatform(nullptr);
    EXPECT_FALSE(CloudKeyStore::GetInstance()->SetValue("User", "v"));
    CloudKeyStore::Update();
    EXPECT_EQ("<none>", Local("User"));

    m_cloud.switchedOn = false;
    m_cloud.token = "account";
    UseScriptedCloud();
    EXPECT_FALSE(CloudKeyStore::GetInstance()->SetValue("User", "v"));
    CloudKeyStore::OnExternalChange(CloudKeyStore::CHANGEREASON_INITIAL_SYNC, nullptr);
    CloudKeyStore::Update();
    EXPECT_EQ(0, m_cloud.writes);
    EXPECT_TRUE(m_cloud.defaults.empty());
}

TEST_F(CloudKeyStoreTest, FirstInitialSyncMovesTheLocalUsersIntoTheCloud)
{
    LocalKeyStore::SetValue("User", "first");
    m_cloud.token = "account";
    // The remembered token equals the current one, so this is the same account as before and not a
    // switch to another.
    m_cloud.defaults[CloudKeyStore::kTokenDefaultsKey] = "account";
    UseScriptedCloud();
    CloudKeyStore::OnExternalChange(CloudKeyStore::CHANGEREASON_INITIAL_SYNC, nullptr);
    CloudKeyStore* store = CloudKeyStore::GetInstance();
    // The notification only prepares the move. Nothing is written until Update(), which sends both
    // users in a single write: "User" as "first" and "User2", which had no local value, as an
    // empty text. The local copies are then emptied.
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(0, m_cloud.writes);
    CloudKeyStore::Update();
    EXPECT_EQ(1, m_cloud.writes);
    const ICloudKeyValuePlatform::Dictionary expected = {{"User", "first"}, {"User2", ""}};
    EXPECT_EQ(expected, m_cloud.entries[CloudKeyStore::kDictionaryEntry]);
    EXPECT_EQ("", Local("User"));
    EXPECT_EQ("", Local("User2"));
    EXPECT_FALSE(store->IsDirty());
}

// The local user keys are emptied as soon as the account change is reported, without waiting for
// Update(). The cloud dictionary must stay as it was, since it belongs to the account and is
// needed when that account returns.
TEST_F(CloudKeyStoreTest, SigningOutClearsTheLocalUsersAndForgetsTheToken)
{
    m_cloud.token = "account";
    m_cloud.defaults[CloudKeyStore::kTokenDefaultsKey] = "account";
    m_cloud.entries[CloudKeyStore::kDictionaryEntry] = {{"User", "cloud"}};
    for (const char* key : {"LocalUsers", "Users", "Users2"})
        LocalKeyStore::SetValue(key, "x");
    UseScriptedCloud();
    CloudKeyStore* store = CloudKeyStore::GetInstance();
    m_cloud.token.clear();
    CloudKeyStore::OnAccountAvailabilityChanged();
    for (const char* key : {"LocalUsers", "Users", "Users2"})
        EXPECT_EQ("", Local(key)) << key;
    EXPECT_EQ(0, m_cloud.defaults.count(CloudKeyStore::kTokenDefaultsKey));
    EXPECT_EQ(CloudKeyStore::IDENTITYSTATE_NO_ACCOUNT, store->GetPendingIdentityState());
    CloudKeyStore::Update();
    EXPECT_EQ(0, m_cloud.writes);
    EXPECT_EQ("cloud", m_cloud.entries[CloudKeyStore::kDictionaryEntry]["User"]);
}

TEST_F(CloudKeyStoreTest, ServerChangeListingOnlyOtherKeysChangesNothing)
{
    m_cloud.token = "account";
    m_cloud.defaults[CloudKeyStore::kTokenDefaultsKey] = "account";
    UseScriptedCloud();
    CloudKeyStore* store = CloudKeyStore::GetInstance();
    ASSERT_TRUE(store->SetValue("k", "mine"));
    m_cloud.entries[CloudKeyStore::kDictionaryEntry] = {{"k", "theirs"}};
    const std::vector<std::string> others = {"SomethingElse"};
    // The list of changed keys names platform entries, not keys inside the dictionary. Without our
    // entry in it the unsaved "mine" is kept; with it the cloud's version replaces the whole value
    // and the unsaved change is discarded, so the store is no longer dirty.
    CloudKeyStore::OnExternalChange(CloudKeyStore::CHANGEREASON_SERVER, &others);
    EXPECT_EQ("mine", store->GetDictionary().at("k"));
    EXPECT_TRUE(store->IsDirty());
    const std::vector<std::string> ours = {CloudKeyStore::kDictionaryEntry};
    CloudKeyStore::OnExternalChange(CloudKeyStore::CHANGEREASON_SERVER, &ours);
    EXPECT_EQ("theirs", store->GetDictionary().at("k"));
    EXPECT_FALSE(store->IsDirty());
}

// The token is empty here, so the value is stored locally at once and nothing is left for Update()
// to send.
TEST_F(CloudKeyStoreTest, WithoutAnAccountValuesGoToTheLocalStore)
{
    UseScriptedCloud();
    EXPECT_TRUE(CloudKeyStore::GetInstance()->SetValue("User", "here"));
    EXPECT_EQ("here", Local("User"));
    EXPECT_FALSE(CloudKeyStore::GetInstance()->IsDirty());
}

} // namespace
