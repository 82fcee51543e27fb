#pragma once

#include "services/online/OnlineTestSupport.h"

#include "core/device/KeyStore.h"
#include "core/security/BuiltInKeys.h"
#include "services/interfaces/IDashboardLaunchContext.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuillmarkPlusDashboardService.h"

#include <json/writer.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

// The account provider over the backend's provider and the local backend, and the shared
// credentials record the maker's other applications leave in the key store.
namespace QuillmarkPlusTestSupport
{
const char kAccountConfig[] = R"({"project_info":{"project_id":"quillmark-plus"}})";

/// The "password" member as the other applications write it: Base64 of a vector and the
/// AES-128-CBC ciphertext of the password under the account key, PKCS#7 padded.
inline std::string EncryptPassword(const std::string& password)
{
    const std::vector<u8> key = Vantle::Security::BuiltInKeys::Get(Vantle::Security::BuiltInKeys::BUILTINKEY_ACCOUNT_AES_KEY);
    const unsigned char iv[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
    std::vector<unsigned char> out(16 + password.size() + 16);
    std::copy(iv, iv + 16, out.begin());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int finished = 0;
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), iv);
    EVP_EncryptUpdate(context, out.data() + 16, &written, reinterpret_cast<const unsigned char*>(password.data()),
                      static_cast<int>(password.size()));
    EVP_EncryptFinal_ex(context, out.data() + 16 + written, &finished);
    EVP_CIPHER_CTX_free(context);
    out.resize(16 + static_cast<size_t>(written + finished));
    std::string encoded(4 * ((out.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]), out.data(), static_cast<int>(out.size()));
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

inline void WriteCredentials(const std::string& username, const std::string& password, const std::string& timestamp)
{
    Json::Value record(Json::objectValue);
    record["username"] = username;
    record["password"] = password.empty() ? std::string() : EncryptPassword(password);
    record["timestamp"] = timestamp;
    Json::StreamWriterBuilder builder;
    Vantle::KeyStore::SetValue("Credentials", Json::writeString(builder, record).c_str());
}

class QuillmarkPlusTest : public OnlineTestSupport::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        WriteBundle("config/google-services-qmp-ios.json", kAccountConfig);
    }

    /// Starts both providers, as the game does, without connecting.
    Vantle::Provider_QuillmarkPlus* Start()
    {
        InitialiseManager();
        Vantle::ServiceProviders::RegisterProvider_FirebaseCPP();
        Vantle::ServiceProviders::RegisterProvider_QuillmarkPlus();
        Manager()->InitialiseProviders();
        Vantle::Provider_QuillmarkPlus* provider = Manager()->GetProvider<Vantle::Provider_QuillmarkPlus>();
        return provider;
    }

    /// A later run of the game: a fresh manager and fresh projects over the same folders.
    Vantle::Provider_QuillmarkPlus* Restart()
    {
        Vantle::ServiceManager::Destroy();
        Backend().Reset(Backend().GetSettings());
        Backend().SetClock([this]() { return m_now; });
        Vantle::FireCppAppService::ForgetProjects();
        return Start();
    }

    static bool LaunchedForced(const Vantle::Provider_QuillmarkPlus& provider)
    {
        Vantle::IDashboardLaunchContext* context = provider.GetDashboardService()->GetLaunchedContext();
        return context != nullptr && context->GetBoolValue("IsForced");
    }
};
} // namespace QuillmarkPlusTestSupport
