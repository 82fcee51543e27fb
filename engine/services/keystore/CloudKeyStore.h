#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/keystore/ICloudKeyValuePlatform.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

/// Text values by key kept in one dictionary of the platform's cross-device key-value store, so
/// they follow the player's account; without an account they go to the local key store. The
/// store works only while the platform's switch is on: this build's platform has no cross-device
/// store, its switch stays off and every operation returns at once (SetValue answers false and
/// stores nothing). Main thread only.
class CloudKeyStore
{
public:
    typedef Delegate<void(i32)> IdentityDelegate;

    /// The dictionary's entry in the cloud store.
    static const char* const kDictionaryEntry;
    /// The user-defaults key of the archived identity token.
    static const char* const kTokenDefaultsKey;

    /// Identity states delivered to the identity-change delegate.
    enum IdentityState
    {
        IDENTITYSTATE_NO_ACCOUNT = 0,
        IDENTITYSTATE_ACCOUNT_APPEARED = 1,
        IDENTITYSTATE_ACCOUNT_CHANGED = 2,
    };

    /// Change reasons of an external-change notification.
    enum ChangeReason
    {
        CHANGEREASON_SERVER = 0,
        CHANGEREASON_INITIAL_SYNC = 1,
        CHANGEREASON_ACCOUNT = 3,
    };

    /// The store, created on first use over the installed platform.
    static CloudKeyStore* GetInstance();
    /// Deletes the store; the next GetInstance makes a new one.
    static void Destroy();
    /// Installs the platform (owned) used by stores created afterwards; null: none, switched off.
    static void SetPlatform(std::unique_ptr<ICloudKeyValuePlatform> platform);

    ~CloudKeyStore();
    CloudKeyStore(const CloudKeyStore&) = delete;
    CloudKeyStore& operator=(const CloudKeyStore&) = delete;

    void CheckIdentityState();
    void InitialChange();
    void AccountChange();
    void ServerChange();
    /// Drops the dictionary and empties the local users; with the flag set the empty dictionary is
    /// written to the cloud at the next Update.
    void ClearKeyStore(bool clearCloud);
    bool SetValue(const char* key, const char* value);
    /// Writes a changed dictionary to the cloud store; called by the service manager every frame.
    static void Update();

    /// The platform's notification that the cloud copy changed: changedKeys null when it lists
    /// none; the reason picks the handler.
    static void OnExternalChange(i32 reason, const std::vector<std::string>* changedKeys);
    /// The platform's notification that the account may have changed.
    static void OnAccountAvailabilityChanged();

    void SetIdentityDelegate(const IdentityDelegate& identityDelegate) { m_identityDelegate = identityDelegate; }
    /// The last identity state that found no delegate; -1 when none.
    i32 GetPendingIdentityState() const { return m_pendingIdentityState; }
    bool IsDirty() const { return m_dirty; }
    bool IsDictionaryLoaded() const { return m_dictionaryLoaded; }
    const ICloudKeyValuePlatform::Dictionary& GetDictionary() const { return m_dictionary; }

private:
    CloudKeyStore();

    static std::unique_ptr<ICloudKeyValuePlatform>& Platform();
    static CloudKeyStore*& Instance();
    /// The switch is on and the store can be reached.
    bool IsUsable() const;
    void Reload();
    void Deliver(i32 state);

    bool m_dictionaryLoaded;
    bool m_dirty;
    IdentityDelegate m_identityDelegate;
    i32 m_pendingIdentityState;
    ICloudKeyValuePlatform::Dictionary m_dictionary;
    std::string m_cachedToken;
};

} // namespace Vantle
