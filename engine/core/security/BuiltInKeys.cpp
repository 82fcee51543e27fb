/*
 * Supplies key material from a table of built-in defaults, which callers can override at run time.
 * Set checks and stores a replacement in one process-wide store, Get returns the replacement or
 * else the default, and ResetToDefault drops the replacement. These three take the store's lock,
 * while GetDefault reads only constant data and needs none.
 */
#include "core/security/BuiltInKeys.h"

#include "core/base/CriticalSection.h"

namespace Vantle
{
namespace Security
{

namespace
{
namespace BuiltInKeysLocal
{
const u32 kAesKeySize = 16;

// The private half of this key signs the remote configuration files (and test files).
const u8 kRemoteConfigRSAModulus[] = {
    0x00, 0xC4, 0xA6, 0xB2, 0x22, 0xD9, 0xAA, 0x5E, 0x15, 0xA0, 0xD6, 0xB8,
    0x60, 0x2D, 0xC9, 0x3A, 0xBB, 0xA9, 0x15, 0x8C, 0x88, 0x18, 0xDF, 0x28,
    0xDB, 0x42, 0xF5, 0xAF, 0x1F, 0xE3, 0xC6, 0x3F, 0x82, 0x8C, 0xBB, 0xFA,
    0x46, 0x51, 0xDC, 0x9F, 0x2D, 0x8D, 0xC7, 0x5B, 0x1B, 0xAC, 0xBD, 0x6F,
    0xE4, 0xD7, 0xD3, 0x8C, 0x26, 0x0B, 0xC4, 0x2E, 0x73, 0x5F, 0xC9, 0xBE,
    0x2C, 0x72, 0xDE, 0x3E, 0xDC, 0xAB, 0xD4, 0x99, 0xD6, 0x17, 0xE1, 0x06,
    0xAC, 0x26, 0x7D, 0x7A, 0x46, 0x82, 0x82, 0xB4, 0x27, 0x57, 0xFD, 0x12,
    0x64, 0x4F, 0xBD, 0xF2, 0x99, 0xDB, 0xF3, 0x21, 0x23, 0x65, 0x0C, 0x57,
    0x9E, 0xFD, 0x49, 0xE0, 0x17, 0x05, 0x95, 0xA6, 0x96, 0x38, 0xEE, 0xAD,
    0x7F, 0xA6, 0x1C, 0x6B, 0x81, 0x2B, 0x74, 0xDC, 0x48, 0xB2, 0xAD, 0xA9,
    0x93, 0xC7, 0x78, 0x08, 0x49, 0x56, 0xB5, 0x35, 0x11,
};
const u8 kRemoteConfigRSAExponent[] = {0x01, 0x00, 0x01};
// This key and the vector below are character strings, so the arrays also hold a terminating zero.
// The defaults table therefore gives their length as kAesKeySize, not sizeof, which would count 17
// bytes.
const char kRemoteConfigAesKey[] = "3fbf5d10238a27ba";
const char kRemoteConfigAesIv[] = "a04e7c19d3b85f62";
const u8 kAccountAesKey[] = {0x5C, 0x1E, 0x93, 0x07, 0xD2, 0x6A, 0xB8, 0x41,
                             0xF0, 0x2D, 0x77, 0xC5, 0x19, 0x8E, 0x63, 0xAB};

struct Default
{
    const void* bytes;
    u32 length;
    // 0 when any non-empty length is accepted.
    u32 requiredLength;
};

// Indexed directly by BuiltInKeys::Type, so the rows must stay in the order of the enum. A new key
// needs its row at the matching position.
const Default kDefaults[BuiltInKeys::BUILTINKEY_COUNT] = {
    {kRemoteConfigRSAModulus, sizeof(kRemoteConfigRSAModulus), 0},
    {kRemoteConfigRSAExponent, sizeof(kRemoteConfigRSAExponent), 0},
    {kRemoteConfigAesKey, kAesKeySize, kAesKeySize},
    {kRemoteConfigAesIv, kAesKeySize, kAesKeySize},
    {kAccountAesKey, sizeof(kAccountAesKey), kAesKeySize},
};

struct Store
{
    // Guards the values, which any thread may read.
    CriticalSection lock;
    // An entry has meaning only while its overridden flag is set; otherwise Get takes the default
    // and the vector stays empty.
    std::vector<u8> values[BuiltInKeys::BUILTINKEY_COUNT];
    bool overridden[BuiltInKeys::BUILTINKEY_COUNT] = {};
};

// The store is built on the first call, so it is ready even for callers that run during static
// initialization. The language makes that first construction happen once across threads.
Store& GetStore()
{
    static Store s_store;
    return s_store;
}

// BUILTINKEY_COUNT is the number of keys and not a key, so it is refused along with values outside
// the enum. Callers check this before they index a table.
bool IsValid(BuiltInKeys::Type type)
{
    return type >= 0 && type < BuiltInKeys::BUILTINKEY_COUNT;
}
} // namespace BuiltInKeysLocal
} // namespace

std::vector<u8> BuiltInKeys::GetDefault(Type type)
{
    using namespace BuiltInKeysLocal;
    if (!IsValid(type))
        return std::vector<u8>();
    const u8* bytes = static_cast<const u8*>(kDefaults[type].bytes);
    return std::vector<u8>(bytes, bytes + kDefaults[type].length);
}

std::vector<u8> BuiltInKeys::Get(Type type)
{
    using namespace BuiltInKeysLocal;
    if (!IsValid(type))
        return std::vector<u8>();
    Store& store = GetStore();
    ScopedCriticalSection guard(store.lock);
    // The result is a copy made while the lock is held, so a later Set or ResetToDefault does not
    // affect the caller's bytes.
    return store.overridden[type] ? store.values[type] : GetDefault(type);
}

bool BuiltInKeys::Set(Type type, const void* bytes, u32 length)
{
    using namespace BuiltInKeysLocal;
    if (!IsValid(type) || bytes == nullptr || length == 0)
        return false;
    // The two RSA rows have a required length of 0 and skip this test, so a modulus of another
    // size is accepted. The AES rows take exactly 16 bytes.
    if (kDefaults[type].requiredLength != 0 && length != kDefaults[type].requiredLength)
        return false;
    Store& store = GetStore();
    ScopedCriticalSection guard(store.lock);
    const u8* begin = static_cast<const u8*>(bytes);
    store.values[type].assign(begin, begin + length);
    store.overridden[type] = true;
    return true;
}

void BuiltInKeys::ResetToDefault(Type type)
{
    using namespace BuiltInKeysLocal;
    if (!IsValid(type))
        return;
    Store& store = GetStore();
    ScopedCriticalSection guard(store.lock);
    store.values[type].clear();
    store.overridden[type] = false;
}

} // namespace Security
} // namespace Vantle
