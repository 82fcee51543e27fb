/*
 * Gives out the two shared remote configuration keys, each a function static made on first use.
 * The encryption key is compared with the built-in settings at every call and initialised again
 * only when they differ, so callers should ask for it at each use.
 */
#include "services/remoteconfig/RemoteConfigKeys.h"

#include "core/security/AESEncryption.h"
#include "core/security/BuiltInKeys.h"
#include "services/remoteconfig/RemoteConfigSignatureKey.h"

#include <string>
#include <vector>

namespace Vantle
{

AESEncryptionCBC& GetRemoteConfigEncryptionKey()
{
    using Security::BuiltInKeys;
    static AESEncryptionCBC s_key;
    static std::vector<u8> s_loadedKey;
    static std::vector<u8> s_loadedVector;
    std::vector<u8> key = BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_KEY);
    std::vector<u8> vector = BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_IV);
    // The settings only accept 16-byte values, which Init reads whole.
    if (key != s_loadedKey || vector != s_loadedVector)
    {
        s_key.Init(reinterpret_cast<const char*>(key.data()), reinterpret_cast<const char*>(vector.data()));
        // Remembers what Init was given, so an unchanged setting skips it next time.
        s_loadedKey.swap(key);
        s_loadedVector.swap(vector);
    }
    return s_key;
}

RemoteConfigSignatureKey& GetRemoteConfigRSAKey()
{
    static RemoteConfigSignatureKey s_key;
    return s_key;
}

} // namespace Vantle
