#pragma once

#include <string>

namespace Vantle
{

/// Service name of every key-store item.
extern std::string s_KeyStoreOverride;

/// The application's bundle seed identifier (the prefix of its keychain
/// access group), found once and then cached; the configured team
/// identifier when the keychain cannot tell.
std::string GetBundleSeedID();

/// Small text values kept in the system keychain, one generic-password item
/// per key in the application's shared access group. Main thread only; the
/// platform layer implements it.
class KeyStore
{
public:
    /// Store group name and developer-team identifier used until the
    /// application configures its own.
    static constexpr char const* kDefaultStoreGroupName = "com.quillmark.userstore";
    static constexpr char const* kDefaultTeamId = "QMARKTEAM1";

    /// Points the keychain at the save folder and sets the application's
    /// configuration: the store's access-group name and the fallback team
    /// identifier (also this platform's seed identifier). Call once at
    /// start-up, before any other use.
    static void Initialise(char const* saveFolder, char const* storeGroupName = kDefaultStoreGroupName,
                           char const* teamId = kDefaultTeamId);

    /// Reads the value of a key into out. True when an item was found and
    /// its value is not empty; out is untouched when no item was found.
    static bool GetValue(char const* key, std::string& out);
    /// Stores the value under the key, adding or updating its item; true on
    /// success.
    static bool SetValue(char const* key, char const* value);

    /// Test control: forgets the cached seed identifier.
    static void ClearBundleSeedIDCache();
};

} // namespace Vantle
