#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// An account linked to a sign-in provider other than e-mail: the provider id and a digest of
/// what identifies the user there (never the token itself).
struct LocalFirebaseLink
{
    std::string m_provider;
    std::string m_subject;
};

/// One account of the local backend. The password is kept only as a salted PBKDF2-HMAC-SHA256
/// digest; an account without a password (anonymous, or signed in through a provider) has
/// empty salt and digest.
struct LocalFirebaseUserRecord
{
    std::string m_uid;
    std::string m_email;
    /// Hexadecimal, kSaltBytes and kDigestBytes long when the account has a password.
    std::string m_salt;
    std::string m_digest;
    u32 m_iterations = 0;
    bool m_anonymous = false;
    bool m_verified = false;
    bool m_disabled = false;
    std::vector<LocalFirebaseLink> m_links;
};

/// The file of the local backend's accounts (one JSON document per app in the save folder):
/// its reader, which checks every value and refuses the file when a record is not whole, its
/// writer, and the password digests.
class LocalFirebaseUserStore
{
public:
    typedef std::vector<LocalFirebaseUserRecord> Records;

    static constexpr u32 kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr u32 kSaltBytes = 16;
    static constexpr u32 kDigestBytes = 32;
    /// Work factors a record may name; anything outside is a damaged record.
    static constexpr u32 kMinIterations = 1;
    static constexpr u32 kMaxIterations = 10000000;
    static constexpr u32 kMaxTextBytes = 512;

    /// Fills the records from the file text (size bytes, not terminated); false, with the
    /// records emptied, when the text is not a store document or a record is damaged.
    static bool Parse(const char* text, size_t size, Records& records);
    static std::string Write(const Records& records);

    /// Gives the record a fresh random salt and the digest of the password.
    static bool SetPassword(LocalFirebaseUserRecord& record, const std::string& password, u32 iterations);
    /// Whether the password matches the record's digest (compared in constant time).
    static bool CheckPassword(const LocalFirebaseUserRecord& record, const std::string& password);
    /// A digest of a provider's secret that identifies the user without keeping the secret.
    static std::string SubjectOf(const std::string& provider, const std::string& secret);
    /// Random bytes as lower-case hexadecimal.
    static std::string RandomHex(u32 bytes);
};

} // namespace Vantle
