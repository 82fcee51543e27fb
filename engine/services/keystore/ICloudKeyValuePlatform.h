#pragma once

#include <map>
#include <string>

namespace Vantle
{

/// What the cloud key store needs of the platform: its switch, the cross-device key-value store
/// (one dictionary entry), the account's identity token and the user-defaults entry that keeps
/// the token last seen. Tokens are compared as opaque texts; an empty text is no token.
class ICloudKeyValuePlatform
{
public:
    typedef std::map<std::string, std::string> Dictionary;

    virtual ~ICloudKeyValuePlatform() = default;

    /// The switch: false keeps every cloud operation inert.
    virtual bool IsSwitchedOn() const = 0;
    /// Whether the cloud store can be reached at all.
    virtual bool IsAvailable() const = 0;
    virtual std::string GetIdentityToken() const = 0;
    virtual void Synchronise() = 0;
    /// Reads the dictionary entry; false when the store has none.
    virtual bool GetDictionary(const char* entry, Dictionary& out) const = 0;
    virtual void SetDictionary(const char* entry, const Dictionary& dictionary) = 0;
    /// The archived token under the user-defaults key; empty when none.
    virtual std::string GetArchivedToken(const char* key) const = 0;
    /// Stores the token, or removes the entry for an empty one.
    virtual void SetArchivedToken(const char* key, const std::string& token) = 0;
};

} // namespace Vantle
