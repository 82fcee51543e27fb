#pragma once

#include "core/json/JsonParser.h"
#include "platform/linux/firebase/LocalFirebase.h"
#include "services/ServiceProviders.h"
#include "services/ServicesTestSupport.h"
#include "services/online/FireCppAppService.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FireCppAuthenticationServiceCallback.h"
#include "services/online/FirebaseProject.h"
#include "services/online/Provider_FirebaseCPP.h"

#include <json/value.h>

#include <string>
#include <vector>

// The online services over the local backend: a fresh backend with a cheap password work factor
// and a clock of the test's own, no project left over from an earlier test, and a bundle and
// save folder of the test's own.
namespace OnlineTestSupport
{
/// A work factor that keeps the tests fast; the digests are the same kind.
const u32 kTestIterations = 1000;
const u64 kStartTime = 1700000000;

/// Records every authentication result as one line of text.
class RecordingListener : public Vantle::FireCppAuthenticationServiceCallback
{
public:
    void OnSignInResult(Vantle::SignInType type, Vantle::FirebaseErrorCodes code, const char* message) override
    {
        Note("signin " + std::to_string(type) + " " + std::to_string(code), message);
    }
    void OnCreatedUser(Vantle::FirebaseErrorCodes code, const char* message) override
    {
        Note("created " + std::to_string(code), message);
    }
    void OnDeleteUserResult(Vantle::FirebaseErrorCodes code, const char* message) override
    {
        Note("deleted " + std::to_string(code), message);
    }
    void OnRefreshUserResult(Vantle::FirebaseErrorCodes code, const char* message) override
    {
        Note("refreshed " + std::to_string(code), message);
    }
    void OnFetchIdTokenResult(const char* token) override { m_tokens.push_back(token != nullptr ? token : "<null>"); }
    void OnSendEmailSignInLinkResult(const char* email, int code, const char* message) override
    {
        Note(std::string("link ") + (email != nullptr ? email : "<null>") + " " + std::to_string(code), message);
    }

    std::vector<std::string> m_results;
    std::vector<std::string> m_tokens;

private:
    void Note(const std::string& what, const char* message)
    {
        m_results.push_back(what + (message != nullptr ? " message" : " null"));
    }
};

class OnlineTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Vantle::LocalFirebase::Settings settings;
        settings.m_passwordIterations = kTestIterations;
        Backend().Reset(settings);
        Backend().SetClock([this]() { return m_now; });
        Vantle::FireCppAppService::ForgetProjects();
    }

    void TearDown() override
    {
        // Projects outlive the test: their services must not keep the test's listeners.
        for (const std::unique_ptr<Vantle::FirebaseProject>& project : Vantle::instanceLookup().m_all)
        {
            if (project->GetServiceAuthentication() != nullptr)
            {
                project->GetServiceAuthentication()->SetCallback(nullptr);
            }
        }
        ServicesTest::TearDown();
        Backend().Reset();
        Vantle::FireCppAppService::ForgetProjects();
    }

    static Vantle::LocalFirebase& Backend() { return Vantle::LocalFirebase::GetInstance(); }

    /// Writes a bundle file.
    void WriteBundle(const std::string& name, const std::string& text) const
    {
        VantleTestSupport::WriteFile(m_bundle / name, text);
    }

    /// A save-folder file's text; empty when missing.
    std::string ReadSave(const std::string& name) const { return VantleTestSupport::ReadFile(m_save / name); }

    /// The service manager with the backend's provider started.
    Vantle::Provider_FirebaseCPP* StartFirebase()
    {
        InitialiseManager();
        Vantle::ServiceProviders::RegisterProvider_FirebaseCPP();
        Manager()->InitialiseProviders();
        return Manager()->GetProvider<Vantle::Provider_FirebaseCPP>();
    }

    /// Delivers the backend's completions, one update at a time.
    void Pump(int updates = 1)
    {
        for (int update = 0; update < updates; ++update)
        {
            Backend().Update();
        }
    }

    /// The JSON lines of a save-folder file.
    std::vector<Json::Value> ReadLines(const std::string& name) const
    {
        std::vector<Json::Value> lines;
        std::string text = ReadSave(name);
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
        {
            Json::Value line;
            Vantle::JsonParser::Parse(text.substr(start, end - start), line);
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    u64 m_now = kStartTime;
};
} // namespace OnlineTestSupport
