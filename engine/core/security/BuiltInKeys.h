#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{
namespace Security
{

// Key material built into the program, kept in one place. Each key is a setting whose
// default is the built-in value, so a deployment or a test can supply its own.
// Values are secrets: never log them.
class BuiltInKeys
{
public:
    enum Type
    {
        // Remote configuration signature key: 129-byte big-endian modulus (1024 bits with a
        // leading zero byte) and 3-byte big-endian public exponent.
        BUILTINKEY_REMOTE_CONFIG_RSA_MODULUS,
        BUILTINKEY_REMOTE_CONFIG_RSA_EXPONENT,
        // Remote configuration decryption key and vector: 16 characters each, used as bytes.
        BUILTINKEY_REMOTE_CONFIG_AES_KEY,
        BUILTINKEY_REMOTE_CONFIG_AES_IV,
        // Key of the stored account credentials: 16 bytes.
        BUILTINKEY_ACCOUNT_AES_KEY,
        BUILTINKEY_COUNT
    };

    // The current value of a key (its default until Set replaces it).
    static std::vector<u8> Get(Type type);
    static std::vector<u8> GetDefault(Type type);
    // Replaces a key. False, with the key unchanged, for an unknown type or a wrong length
    // (AES keys and vectors take exactly 16 bytes; RSA values at least one byte).
    static bool Set(Type type, const void* bytes, u32 length);
    static void ResetToDefault(Type type);
};

} // namespace Security
} // namespace Vantle
