/*
 * Checks how ServiceConfiguration takes remote settings from a signed, encrypted cache pair in the
 * save folder and merges a signed override from the key store over them. The constructor reads
 * both, so a test first writes the files and the override and then calls Load. The fixture's
 * signer installs its keys as the built-in ones, so a signature counts only if that signer made it
 * over the exact encrypted bytes. A refused cache leaves a new configuration without remote
 * settings and a loaded one unchanged, while a refused override leaves the cache's values
 * standing.
 */
#include "core/device/KeyStore.h"
#include "core/streams/Base64.h"
#include "services/ServiceConfiguration.h"
#include "services/ServicesTestSupport.h"
#include "services/remoteconfig/RemoteConfigSigner.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using RemoteConfigTestSupport::Signer;
using Vantle::ServiceConfiguration;

const char kCacheName[] = "remoteConfig";
// The nested object lets a test tell merging from replacing: an override of q alone has to leave p
// in place.
const char kCacheDocument[] = R"({"storeUrl":"https://store.example/app","obj":{"p":1,"q":2}})";

// Parse errors are dropped, so this is for literals known to be valid. Comparing parsed values
// instead of texts makes spacing and the order of members irrelevant.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

std::string Base64(const std::string& bytes)
{
    std::vector<char> text(Vantle::Base64::GetRequiredEncodeBufferSize(bytes.size()));
    Vantle::Base64::Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data(),
                           text.size());
    // Reads up to the first zero byte, which cannot be part of Base64 text, so the text has to be
    // terminated within the buffer.
    return std::string(text.data());
}

class RemoteConfigTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(m_signer.Ok()) << "the openssl command line made no test key";
        WriteConfig("ServiceManager.xml",
                    std::string("<serviceManager><remoteConfig value=\"") + kCacheName + "\"/></serviceManager>");
    }

    /// Writes the cache pair into the save folder.
    void WriteCache(const std::string& data, const std::string& signature) const
    {
        VantleTestSupport::WriteFile(m_save / (std::string(kCacheName) + ".dat"), data);
        VantleTestSupport::WriteFile(m_save / (std::string(kCacheName) + ".sig"), signature);
    }

    // The signature is made over the encrypted bytes, not over the JSON, so it can be checked
    // before anything is decrypted.
    void WriteSignedCache(const std::string& json) const
    {
        const std::string data = m_signer.Encrypt(json);
        WriteCache(data, m_signer.Sign(data));
    }

    /// Stores an override made of the two Base64 members (or whatever JSON members are given).
    static void StoreOverride(const std::string& json) { Vantle::KeyStore::SetValue("configOverride", json.c_str()); }

    // Raw bytes cannot stand in a JSON text, hence the Base64, whose characters need no escaping
    // when joined like this. The signature covers the encrypted bytes as they were before that
    // encoding.
    std::string SignedOverride(const std::string& json) const
    {
        const std::string data = m_signer.Encrypt(json);
        return "{\"signature\":\"" + Base64(m_signer.Sign(data)) + "\",\"data\":\"" + Base64(data) + "\"}";
    }

    // Each call builds a new configuration, so it sees the files and the override as they are at
    // that moment.
    std::unique_ptr<ServiceConfiguration> Load() const
    {
        return std::make_unique<ServiceConfiguration>(ServicesTestSupport::kConfigFolder, nullptr);
    }

    // A string value keeps its JSON quotes, which is why the expected texts carry them. A missing
    // setting gives "null", so a comparison fails instead of reading through a null pointer.
    static std::string Text(const Json::Value* value)
    {
        if (value == nullptr)
            return "null";
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return Json::writeString(builder, *value);
    }

    Signer m_signer;
};

TEST_F(RemoteConfigTest, DeepMergeMergesObjectsAndReplacesEverythingElse)
{
    // Objects merge member by member at each depth: {"c":1,"d":2} with {"d":5,"e":6} keeps c,
    // changes d and adds e. Arrays are replaced whole, so [1,2,3] with [9] is [9]. A null in the
    // source is a value that overwrites, not a removal, and roots of different kinds are replaced
    // as well.
    const struct
    {
        const char* target;
        const char* source;
        const char* merged;
    } cases[] = {
        {R"({"a":{"p":1,"q":2},"keep":true})", R"({"a":{"q":3}})", R"({"a":{"p":1,"q":3},"keep":true})"},
        {R"({"a":{"b":{"c":1,"d":2}}})", R"({"a":{"b":{"d":5,"e":6}}})", R"({"a":{"b":{"c":1,"d":5,"e":6}}})"},
        {R"({"list":[1,2,3]})", R"({"list":[9]})", R"({"list":[9]})"},
        {R"({"a":"text"})", R"({"a":{"x":1}})", R"({"a":{"x":1}})"},
        {R"({"a":{"x":1}})", R"({"a":7})", R"({"a":7})"},
        {R"({"a":1})", R"({"a":null})", R"({"a":null})"},
        {R"([1,2])", R"({"a":1})", R"({"a":1})"},
        {R"({"a":1})", R"([5,6])", R"([5,6])"},
    };
    for (const auto& testCase : cases)
    {
        Json::Value target = ParseJson(testCase.target);
        ServiceConfiguration::DeepMerge(target, ParseJson(testCase.source));
        EXPECT_EQ(ParseJson(testCase.merged), target) << testCase.target << " + " << testCase.source;
    }
}

TEST_F(RemoteConfigTest, SignedCacheIsReadWithTheOverrideMergedOverIt)
{
    WriteSignedCache(kCacheDocument);
    StoreOverride(SignedOverride(R"({"obj":{"q":3,"list":[1,2]}})"));
    std::unique_ptr<ServiceConfiguration> configuration = Load();
    ASSERT_TRUE(configuration->HasRemoteConfig());
    EXPECT_EQ("\"https://store.example/app\"", Text(configuration->GetRemoteConfig("storeUrl")));
    // p comes from the cache, q is 3 in place of the cache's 2, and list exists only in the
    // override.
    EXPECT_EQ(ParseJson(R"({"p":1,"q":3,"list":[1,2]})"), *configuration->GetRemoteConfig("obj"));
    EXPECT_EQ(nullptr, configuration->GetRemoteConfig("missing"));
    EXPECT_EQ(nullptr, configuration->GetRemoteConfig(nullptr));
}

TEST_F(RemoteConfigTest, CacheThatDoesNotCheckIsIgnored)
{
    const std::string data = m_signer.Encrypt(kCacheDocument);
    const std::string signature = m_signer.Sign(data);
    // A 1024-bit RSA key gives signatures of 128 bytes; the first two cases miss that by one byte
    // on either side.
    ASSERT_EQ(128u, signature.size());
    std::string changed = data;
    // One flipped bit in the encrypted data is enough, as the length and the key are still right.
    changed[5] = static_cast<char>(changed[5] ^ 1);
    // Made without installing its keys, so the fixture's signer stays the one checked against. It
    // has to outlive the loads below, because its destructor resets the built-in keys even when it
    // installed none.
    Signer other(false);
    ASSERT_TRUE(other.Ok());
    const struct
    {
        const char* what;
        std::string data;
        std::string signature;
    } cases[] = {
        {"signature of 127 bytes", data, signature.substr(1)},
        {"signature of 129 bytes", data, signature + "x"},
        {"data changed after signing", changed, signature},
        {"signed with another key", data, other.Sign(data)},
        {"all-zero signature", data, std::string(128, '\0')},
        {"empty data", "", signature},
    };
    for (const auto& testCase : cases)
    {
        // Both files are written anew for each case, so nothing carries over from the one before.
        WriteCache(testCase.data, testCase.signature);
        std::unique_ptr<ServiceConfiguration> configuration = Load();
        EXPECT_FALSE(configuration->HasRemoteConfig()) << testCase.what;
        EXPECT_EQ(nullptr, configuration->GetRemoteConfig("storeUrl")) << testCase.what;
    }
}

TEST_F(RemoteConfigTest, SignatureWithoutValidPaddingIsRefusedEvenWhenItsTailHoldsTheDigest)
{
    // The block a loose check would accept: the digest in its last 64 bytes, but no PKCS#1
    // padding and no digest identifier before it.
    const std::string data = m_signer.Encrypt(kCacheDocument);
    std::string block(128, '\xff');
    // The block starts like a real one: 00 01, then ff up to byte 63. With the digest in bytes 64
    // to 127, a valid block would have the 19-byte SHA-512 identifier in bytes 45 to 63 and a 00
    // separator at byte 44. The leading zero also keeps the block, read as a number, below the
    // modulus, as raw RSA needs.
    block[0] = '\0';
    block[1] = '\1';
    block.replace(64, 64, m_signer.Digest(data));
    // The key is applied to the block as it is, so the public-key operation on the result gives
    // back exactly this block.
    const std::string forged = m_signer.RawSign(block);
    ASSERT_EQ(128u, forged.size());
    WriteCache(data, forged);
    EXPECT_FALSE(Load()->HasRemoteConfig());
}

TEST_F(RemoteConfigTest, BadCacheKeepsTheCachedConfiguration)
{
    WriteSignedCache(kCacheDocument);
    std::unique_ptr<ServiceConfiguration> configuration = Load();
    ASSERT_TRUE(configuration->HasRemoteConfig());
    const std::string data = m_signer.Encrypt(R"({"storeUrl":"https://elsewhere/"})");
    // Signed with the right key but over one byte more than the file holds, so only the comparison
    // of digests can refuse it.
    WriteCache(data, m_signer.Sign(data + "x"));
    // Reloads into the same object instead of calling Load, since only a configuration that
    // already has values can show that it keeps them.
    configuration->LoadRemoteConfigCache(kCacheName);
    EXPECT_EQ("\"https://store.example/app\"", Text(configuration->GetRemoteConfig("storeUrl")));
    // A signed document that is no JSON is refused as well.
    WriteSignedCache("{ not json");
    // Here the signature is good and only the parsing fails, so the old values may not be dropped
    // before the new document has parsed.
    configuration->LoadRemoteConfigCache(kCacheName);
    EXPECT_EQ("\"https://store.example/app\"", Text(configuration->GetRemoteConfig("storeUrl")));
}

TEST_F(RemoteConfigTest, OverrideIsIgnoredWhenItsMembersAreNotTexts)
{
    WriteSignedCache(kCacheDocument);
    const std::string data = m_signer.Encrypt(R"({"storeUrl":"https://override/"})");
    const std::string signature = Base64(m_signer.Sign(data));
    // In turn: data that is a number, a signature that is a number, no signature, text that is no
    // JSON, and two proper texts whose signature does not verify.
    const std::string overrides[] = {
        "{\"signature\":\"" + signature + "\",\"data\":12}",
        "{\"signature\":5,\"data\":\"" + Base64(data) + "\"}",
        "{\"data\":\"" + Base64(data) + "\"}",
        "not json",
        "{\"signature\":\"" + Base64(std::string(128, '\0')) + "\",\"data\":\"" + Base64(data) + "\"}",
    };
    for (const std::string& text : overrides)
    {
        StoreOverride(text);
        // The temporary configuration lives until the end of the full expression, so the pointer
        // into it is still valid while Text reads it.
        EXPECT_EQ("\"https://store.example/app\"", Text(Load()->GetRemoteConfig("storeUrl"))) << text;
    }
}

// The override is properly signed, so the absent cache is the only reason for the refusal: an
// override can change a cache but not stand in for one.
TEST_F(RemoteConfigTest, OverrideWithoutCacheGivesNoConfiguration)
{
    StoreOverride(SignedOverride(R"({"storeUrl":"https://override/"})"));
    std::unique_ptr<ServiceConfiguration> configuration = Load();
    EXPECT_FALSE(configuration->HasRemoteConfig());
    EXPECT_EQ(nullptr, configuration->GetRemoteConfig("storeUrl"));
}

TEST_F(RemoteConfigTest, CacheNameFromDataNeverLeavesTheSaveFolder)
{
    WriteSignedCache(kCacheDocument);
    // A pair one folder up would be found by a name that climbs out of the save folder.
    const std::string data = m_signer.Encrypt(kCacheDocument);
    // This pair is properly signed and lies in a subfolder of the save folder, so "inner/escape"
    // would load if a name could hold a separator.
    VantleTestSupport::WriteFile(m_save / "inner/escape.dat", data);
    VantleTestSupport::WriteFile(m_save / "inner/escape.sig", m_signer.Sign(data));
    // Shows first that the pair loads under its plain name, so that the refusals below come from
    // the name alone.
    ASSERT_TRUE(Load()->HasRemoteConfig());
    for (const char* name : {"../remoteConfig", "/remoteConfig", "inner/escape", "", ".."})
    {
        WriteConfig("ServiceManager.xml",
                    std::string("<serviceManager><remoteConfig value=\"") + name + "\"/></serviceManager>");
        EXPECT_FALSE(Load()->HasRemoteConfig()) << name;
    }
}

} // namespace
