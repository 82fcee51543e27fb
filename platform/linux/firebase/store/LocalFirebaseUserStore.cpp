/*
 * Turns account records into JSON text and back, and makes and checks the salted digests kept in
 * place of passwords. Parse hands each array element to ReadRecord, which checks text sizes,
 * flags, digest lengths and iteration bounds before the record is accepted. SetPassword fills
 * salt, digest and iterations together, because CheckPassword needs all three to repeat the
 * derivation. No state is kept between calls, and failure is reported as false or as an empty
 * string.
 */
#include "platform/linux/firebase/store/LocalFirebaseUserStore.h"

#include "core/json/JsonParser.h"

#include <json/value.h>
#include <json/writer.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>

namespace
{
namespace LocalFirebaseUserStoreLocal
{
const char kUsers[] = "users";
const char kUid[] = "uid";
const char kEmail[] = "email";
const char kSalt[] = "salt";
const char kDigest[] = "digest";
const char kIterations[] = "iterations";
const char kAnonymous[] = "anonymous";
const char kVerified[] = "verified";
const char kDisabled[] = "disabled";
const char kLinks[] = "links";
const char kProvider[] = "provider";
const char kSubject[] = "subject";
const char kHexDigits[] = "0123456789abcdef";

// Writes the high nibble first, so the byte 0x3F becomes "3f". The digits are lower case because
// HexValue accepts no capitals.
std::string ToHex(const unsigned char* bytes, size_t count)
{
    std::string hex;
    hex.reserve(count * 2);
    for (size_t index = 0; index < count; ++index)
    {
        hex.push_back(kHexDigits[bytes[index] >> 4]);
        hex.push_back(kHexDigits[bytes[index] & 0x0F]);
    }
    return hex;
}

// Gives 0 to 15, or -1 for any other character; 'c' gives 2 + 10 = 12.
int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
    {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f')
    {
        return digit - 'a' + 10;
    }
    return -1;
}

/// Decodes exactly `count` bytes of lower-case hexadecimal; false for anything else.
bool FromHex(const std::string& hex, size_t count, std::vector<unsigned char>& bytes)
{
    // Checking the length first keeps the indexing below inside the string: a 16-byte salt must be
    // exactly 32 digits.
    if (hex.size() != count * 2)
    {
        return false;
    }
    bytes.assign(count, 0);
    for (size_t index = 0; index < count; ++index)
    {
        const int high = HexValue(hex[index * 2]);
        const int low = HexValue(hex[index * 2 + 1]);
        // Tested before the shift, since a -1 merged into the byte would look like real data. On
        // failure the vector is left partly filled, so it may be used only after true.
        if (high < 0 || low < 0)
        {
            return false;
        }
        bytes[index] = static_cast<unsigned char>((high << 4) | low);
    }
    return true;
}

// The same password, salt and iteration count give the same bytes, which is what CheckPassword
// relies on. Taking the array by reference keeps its length in the type, so sizeof(out) is
// kDigestBytes and not the size of a pointer.
bool Digest(const std::string& password, const std::vector<unsigned char>& salt, u32 iterations,
            unsigned char (&out)[Vantle::LocalFirebaseUserStore::kDigestBytes])
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(sizeof(out)), out) == 1;
}

/// A text member of at most kMaxTextBytes; false when present but not such a text.
bool ReadText(const Json::Value& object, const char* name, std::string& out)
{
    // Indexing a const value gives null for a missing member and inserts nothing, so an absent
    // member and an explicit null both read as empty text. The value must be an object, which
    // callers test first.
    const Json::Value& value = object[name];
    if (value.isNull())
    {
        out.clear();
        return true;
    }
    if (!value.isString() || value.asString().size() > Vantle::LocalFirebaseUserStore::kMaxTextBytes)
    {
        return false;
    }
    out = value.asString();
    return true;
}

// A missing flag reads as false, but a number or text in its place is an error: 1 is not taken for
// true.
bool ReadFlag(const Json::Value& object, const char* name, bool& out)
{
    const Json::Value& value = object[name];
    if (value.isNull())
    {
        out = false;
        return true;
    }
    if (!value.isBool())
    {
        return false;
    }
    out = value.asBool();
    return true;
}

bool ReadRecord(const Json::Value& item, Vantle::LocalFirebaseUserRecord& record)
{
    using Vantle::LocalFirebaseUserStore;
    // The object test must come first, as the readers index by name. The uid is the only text here
    // that may not be empty; a missing e-mail, salt or digest is allowed.
    if (!item.isObject() || !ReadText(item, kUid, record.m_uid) || record.m_uid.empty() ||
        !ReadText(item, kEmail, record.m_email) || !ReadText(item, kSalt, record.m_salt) ||
        !ReadText(item, kDigest, record.m_digest) || !ReadFlag(item, kAnonymous, record.m_anonymous) ||
        !ReadFlag(item, kVerified, record.m_verified) || !ReadFlag(item, kDisabled, record.m_disabled))
    {
        return false;
    }
    // Either half counts as a password, so a salt without a digest is checked below and refused
    // instead of passing as an account with no password.
    const bool hasPassword = !record.m_salt.empty() || !record.m_digest.empty();
    if (hasPassword)
    {
        // Only a scratch buffer for the checks: the record keeps the hexadecimal text, not the
        // decoded bytes.
        std::vector<unsigned char> bytes;
        const Json::Value& iterations = item[kIterations];
        if (!FromHex(record.m_salt, LocalFirebaseUserStore::kSaltBytes, bytes) ||
            !FromHex(record.m_digest, LocalFirebaseUserStore::kDigestBytes, bytes) || !iterations.isUInt() ||
            iterations.asUInt() < LocalFirebaseUserStore::kMinIterations ||
            iterations.asUInt() > LocalFirebaseUserStore::kMaxIterations)
        {
            return false;
        }
        record.m_iterations = iterations.asUInt();
    }
    const Json::Value& links = item[kLinks];
    // A missing list is fine and the loop below then runs zero times; any other type than an array
    // refuses the record.
    if (!links.isNull() && !links.isArray())
    {
        return false;
    }
    for (const Json::Value& link : links)
    {
        Vantle::LocalFirebaseLink entry;
        if (!link.isObject() || !ReadText(link, kProvider, entry.m_provider) || entry.m_provider.empty() ||
            !ReadText(link, kSubject, entry.m_subject))
        {
            return false;
        }
        // Appends without clearing, so the record must come in with no links; Parse makes a new
        // one for each element.
        record.m_links.push_back(entry);
    }
    return true;
}
} // namespace LocalFirebaseUserStoreLocal
} // namespace

namespace Vantle
{

// Null and oversized input are turned away before the parser runs. An empty users array is a valid
// store and gives true with no records.
bool LocalFirebaseUserStore::Parse(const char* text, size_t size, Records& records)
{
    using namespace LocalFirebaseUserStoreLocal;
    records.clear();
    Json::Value root;
    if (text == nullptr || size > kMaxFileBytes || !JsonParser::Parse(text, text + size, root) || !root.isObject() ||
        !root[kUsers].isArray())
    {
        return false;
    }
    for (const Json::Value& item : root[kUsers])
    {
        // One damaged value refuses the file whole: an account that silently lost a field (or
        // vanished) would be worse than the backup of the whole file.
        LocalFirebaseUserRecord record;
        if (!ReadRecord(item, record))
        {
            records.clear();
            return false;
        }
        records.push_back(record);
    }
    return true;
}

std::string LocalFirebaseUserStore::Write(const Records& records)
{
    using namespace LocalFirebaseUserStoreLocal;
    Json::Value root(Json::objectValue);
    // A reference into root, so the accounts appended below land directly in the document.
    Json::Value& users = root[kUsers] = Json::Value(Json::arrayValue);
    for (const LocalFirebaseUserRecord& record : records)
    {
        Json::Value item(Json::objectValue);
        item[kUid] = record.m_uid;
        item[kEmail] = record.m_email;
        // The three password members are written together or not at all. Without them ReadRecord
        // finds no password and leaves m_iterations at 0.
        if (!record.m_digest.empty())
        {
            item[kSalt] = record.m_salt;
            item[kDigest] = record.m_digest;
            item[kIterations] = record.m_iterations;
        }
        item[kAnonymous] = record.m_anonymous;
        item[kVerified] = record.m_verified;
        item[kDisabled] = record.m_disabled;
        Json::Value& links = item[kLinks] = Json::Value(Json::arrayValue);
        for (const LocalFirebaseLink& link : record.m_links)
        {
            Json::Value entry(Json::objectValue);
            entry[kProvider] = link.m_provider;
            entry[kSubject] = link.m_subject;
            links.append(entry);
        }
        users.append(item);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // Names are written byte for byte: escaping would turn bytes that are not UTF-8 into other
    // characters, and the account would no longer be found under its own id.
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root) + "\n";
}

// The text is twice as long as the byte count, so 16 bytes give 32 digits. An empty result means
// the generator failed, and the caller has to test for it.
std::string LocalFirebaseUserStore::RandomHex(u32 bytes)
{
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1)
    {
        return std::string();
    }
    return LocalFirebaseUserStoreLocal::ToHex(random.data(), random.size());
}

// The record is touched only after the salt and digest both succeed, so a false result leaves the
// previous password in force.
bool LocalFirebaseUserStore::SetPassword(LocalFirebaseUserRecord& record, const std::string& password, u32 iterations)
{
    using namespace LocalFirebaseUserStoreLocal;
    std::vector<unsigned char> salt(kSaltBytes);
    unsigned char digest[kDigestBytes];
    if (iterations < kMinIterations || iterations > kMaxIterations ||
        RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 || !Digest(password, salt, iterations, digest))
    {
        return false;
    }
    record.m_salt = ToHex(salt.data(), salt.size());
    record.m_digest = ToHex(digest, sizeof(digest));
    record.m_iterations = iterations;
    // A plain memset on a buffer about to go out of scope could be optimised away; this call is
    // not.
    OPENSSL_cleanse(digest, sizeof(digest));
    return true;
}

// An account without a password fails at the empty salt, so no password matches it, not even an
// empty one. The iteration bounds are tested again because the record is a plain struct that need
// not have come from Parse.
bool LocalFirebaseUserStore::CheckPassword(const LocalFirebaseUserRecord& record, const std::string& password)
{
    using namespace LocalFirebaseUserStoreLocal;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    unsigned char digest[kDigestBytes];
    if (!FromHex(record.m_salt, kSaltBytes, salt) || !FromHex(record.m_digest, kDigestBytes, expected) ||
        record.m_iterations < kMinIterations || record.m_iterations > kMaxIterations ||
        !Digest(password, salt, record.m_iterations, digest))
    {
        return false;
    }
    // FromHex has made sure that the expected digest is exactly kDigestBytes long, so the
    // comparison stays in bounds. The result is stored first because the next step wipes the
    // digest.
    const bool match = CRYPTO_memcmp(digest, expected.data(), kDigestBytes) == 0;
    OPENSSL_cleanse(digest, sizeof(digest));
    return match;
}

// There is no salt, so the same provider and secret give the same subject each time and can be
// looked up again. The newline keeps the parts apart: "ab" with "c" and "a" with "bc" would
// otherwise hash alike. An empty result means the digest failed.
std::string LocalFirebaseUserStore::SubjectOf(const std::string& provider, const std::string& secret)
{
    using namespace LocalFirebaseUserStoreLocal;
    // Large enough for whichever digest OpenSSL offers; length receives the number of bytes really
    // written, 32 for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const std::string input = provider + '\n' + secret;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    {
        return std::string();
    }
    return ToHex(digest, length);
}

} // namespace Vantle
