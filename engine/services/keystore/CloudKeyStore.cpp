/*
 * Mirrors one entry of the platform's cloud store in an in-memory dictionary. SetValue changes the
 * dictionary and sets m_dirty, and the next Update writes the whole dictionary back; change
 * notifications reload it from the cloud copy. CheckIdentityState compares the remembered identity
 * token with the current one to notice an account that appeared, left or was swapped. The platform
 * and the single instance live in function-local statics, which the static entry points and the
 * member functions share.
 */
#include "services/keystore/CloudKeyStore.h"

#include "services/keystore/LocalKeyStore.h"

#include <algorithm>

namespace
{
namespace CloudKeyStoreLocal
{
const char* const kMovedKeys[] = {"User", "User2"};
const char* const kClearedKeys[] = {"LocalUsers", "Users", "Users2"};
const i32 kNoPendingState = -1;
} // namespace CloudKeyStoreLocal
} // namespace

namespace Vantle
{

const char* const CloudKeyStore::kDictionaryEntry = "QuoinnetCrossDeviceSSO";
const char* const CloudKeyStore::kTokenDefaultsKey = "QuillmarkCloudKeystoreUbiquityIdentityToken";

std::unique_ptr<ICloudKeyValuePlatform>& CloudKeyStore::Platform()
{
    static std::unique_ptr<ICloudKeyValuePlatform> s_platform;
    return s_platform;
}

CloudKeyStore*& CloudKeyStore::Instance()
{
    static CloudKeyStore* s_instance = nullptr;
    return s_instance;
}

CloudKeyStore* CloudKeyStore::GetInstance()
{
    CloudKeyStore*& instance = Instance();
    if (instance == nullptr)
    {
        instance = new CloudKeyStore();
        // No delegate can be set yet, so a state found here ends up in m_pendingIdentityState.
        instance->CheckIdentityState();
    }
    return instance;
}

// Changes that Update has not written yet are lost with the store.
void CloudKeyStore::Destroy()
{
    CloudKeyStore*& instance = Instance();
    delete instance;
    instance = nullptr;
}

void CloudKeyStore::SetPlatform(std::unique_ptr<ICloudKeyValuePlatform> platform)
{
    Platform() = std::move(platform);
}

CloudKeyStore::CloudKeyStore()
    : m_dictionaryLoaded(false), m_dirty(false), m_identityDelegate(),
      m_pendingIdentityState(CloudKeyStoreLocal::kNoPendingState), m_dictionary(), m_cachedToken()
{
    ICloudKeyValuePlatform* platform = Platform().get();
    if (platform != nullptr && platform->IsSwitchedOn())
    {
        platform->Synchronise();
        m_cachedToken = platform->GetArchivedToken(kTokenDefaultsKey);
    }
}

CloudKeyStore::~CloudKeyStore() = default;

bool CloudKeyStore::IsUsable() const
{
    const ICloudKeyValuePlatform* platform = Platform().get();
    return platform != nullptr && platform->IsSwitchedOn() && platform->IsAvailable();
}

// Callers must have checked that a platform is installed, since it is dereferenced here. The cloud
// copy wins: unwritten changes in m_dictionary are dropped, which is why m_dirty is reset.
void CloudKeyStore::Reload()
{
    ICloudKeyValuePlatform& platform = *Platform();
    platform.Synchronise();
    m_dictionary.clear();
    platform.GetDictionary(kDictionaryEntry, m_dictionary);
    m_dictionaryLoaded = true;
    m_dirty = false;
}

// Without a delegate only the latest state is kept; a second one overwrites the first.
void CloudKeyStore::Deliver(i32 state)
{
    if (m_identityDelegate)
        m_identityDelegate(state);
    else
        m_pendingIdentityState = state;
}

// Equal tokens, two empty ones included, mean nothing to do. With "A" remembered, an empty current
// token delivers state 0 and "B" delivers 2; with nothing remembered, "B" delivers 1. The current
// token is then archived, so the same change is not delivered again by a later store.
void CloudKeyStore::CheckIdentityState()
{
    if (!IsUsable())
        return;
    ICloudKeyValuePlatform& platform = *Platform();
    const std::string current = platform.GetIdentityToken();
    if (current == m_cachedToken)
        return;
    if (!m_cachedToken.empty())
    {
        ClearKeyStore(false);
        Deliver(current.empty() ? IDENTITYSTATE_NO_ACCOUNT : IDENTITYSTATE_ACCOUNT_CHANGED);
    }
    else
    {
        platform.Synchronise();
        m_dictionary.clear();
        platform.GetDictionary(kDictionaryEntry, m_dictionary);
        Deliver(IDENTITYSTATE_ACCOUNT_APPEARED);
    }
    platform.SetArchivedToken(kTokenDefaultsKey, current);
    m_cachedToken = current;
}

void CloudKeyStore::InitialChange()
{
    if (!IsUsable())
        return;
    ICloudKeyValuePlatform& platform = *Platform();
    platform.Synchronise();
    m_dictionary.clear();
    const bool hadEntry = platform.GetDictionary(kDictionaryEntry, m_dictionary);
    if (!hadEntry)
    {
        // The first sync of an empty cloud store: the local users move into the cloud.
        m_dictionary.clear();
        for (const char* key : CloudKeyStoreLocal::kMovedKeys)
        {
            std::string value;
            LocalKeyStore::GetValue(key, value);
            SetValue(key, value.c_str());
        }
        for (const char* key : CloudKeyStoreLocal::kMovedKeys)
            LocalKeyStore::SetValue(key, "");
    }
    m_dictionaryLoaded = true;
    // A dictionary just read matches the cloud and needs no write; one started here for a missing
    // entry is marked for Update.
    m_dirty = !hadEntry;
}

void CloudKeyStore::AccountChange()
{
    if (IsUsable())
        Reload();
}

void CloudKeyStore::ServerChange()
{
    if (IsUsable())
        Reload();
}

void CloudKeyStore::ClearKeyStore(bool clearCloud)
{
    if (!IsUsable())
        return;
    m_dictionary.clear();
    const bool hasToken = !Platform()->GetIdentityToken().empty();
    if (hasToken && !clearCloud)
        InitialChange();
    for (const char* key : CloudKeyStoreLocal::kClearedKeys)
        LocalKeyStore::SetValue(key, "");
    // The empty dictionary is marked for writing only when the caller asked for it and an account
    // is signed in.
    m_dirty = hasToken && clearCloud;
}

bool CloudKeyStore::SetValue(const char* key, const char* value)
{
    const ICloudKeyValuePlatform* platform = Platform().get();
    if (platform == nullptr || !platform->IsSwitchedOn() || key == nullptr || value == nullptr)
        return false;
    if (platform->IsAvailable() && !platform->GetIdentityToken().empty())
    {
        // Reload clears the dictionary, so it has to run before the new value goes in.
        if (!m_dictionaryLoaded)
            Reload();
        m_dictionary[key] = value;
        m_dirty = true;
        return true;
    }
    return LocalKeyStore::SetValue(key, value);
}

// Several SetValue calls between two updates end in a single write. It reads Instance() directly,
// so a frame update never creates the store.
void CloudKeyStore::Update()
{
    CloudKeyStore* store = Instance();
    if (store == nullptr || !store->IsUsable() || !store->m_dirty)
        return;
    ICloudKeyValuePlatform& platform = *Platform();
    platform.SetDictionary(kDictionaryEntry, store->m_dictionary);
    platform.Synchronise();
    store->m_dirty = false;
}

void CloudKeyStore::OnExternalChange(i32 reason, const std::vector<std::string>* changedKeys)
{
    const ICloudKeyValuePlatform* platform = Platform().get();
    if (platform == nullptr || !platform->IsSwitchedOn())
        return;
    // A list without this store's entry concerns other data and is ignored; a null list cannot
    // rule the entry out, so the reason is still handled.
    if (changedKeys != nullptr &&
        std::find(changedKeys->begin(), changedKeys->end(), kDictionaryEntry) == changedKeys->end())
    {
        return;
    }
    switch (reason)
    {
    case CHANGEREASON_SERVER:
        GetInstance()->ServerChange();
        break;
    case CHANGEREASON_INITIAL_SYNC:
        GetInstance()->InitialChange();
        break;
    case CHANGEREASON_ACCOUNT:
        GetInstance()->AccountChange();
        break;
    default:
        break;
    }
}

void CloudKeyStore::OnAccountAvailabilityChanged()
{
    const ICloudKeyValuePlatform* platform = Platform().get();
    if (platform == nullptr || !platform->IsSwitchedOn())
        return;
    GetInstance()->CheckIdentityState();
}

} // namespace Vantle
