/*
 * Keeps named string values as keychain items that share one service and one access group.
 * Initialise gives the keychain its folder and group, so it has to run before values are read or
 * written. GetValue and SetValue build an item's attributes from the key, which needs the seed
 * identifier; GetBundleSeedID learns that from a probe item and caches it.
 */
#include "core/device/KeyStore.h"

#include "platform/linux/keychain/Keychain.h"

namespace Vantle
{

// Used as the service of the stored values, so after a change values saved under the former
// service are no longer found.
std::string s_KeyStoreOverride = "Quillmark";

namespace
{
namespace KeyStoreLinuxLocal
{
// The account of the item whose access group reveals the seed identifier.
const char* const kBundleSeedAccount = "bundleSeedID";
const char kAccessGroupSeparator = '.';

std::string s_bundleSeedID;
std::string s_storeGroupName = KeyStore::kDefaultStoreGroupName;
std::string s_teamId = KeyStore::kDefaultTeamId;

// The group built here must equal the one Initialise gave the keychain, or the request is refused.
// May itself query the keychain, through GetBundleSeedID.
KeychainItemAttributes MakeItemAttributes(char const* key)
{
    KeychainItemAttributes attributes;
    attributes.m_service = s_KeyStoreOverride;
    attributes.m_accessGroup = GetBundleSeedID() + kAccessGroupSeparator + s_storeGroupName;
    attributes.m_account = key;
    attributes.m_generic = key;
    return attributes;
}
} // namespace KeyStoreLinuxLocal
} // namespace

std::string GetBundleSeedID()
{
    using namespace KeyStoreLinuxLocal;
    if (!s_bundleSeedID.empty())
    {
        return s_bundleSeedID;
    }
    KeychainItemAttributes query;
    query.m_account = kBundleSeedAccount;
    Keychain& keychain = Keychain::GetInstance();
    KeychainItemAttributes found;
    KeychainStatus status = keychain.CopyMatching(query, &found, nullptr);
    if (status == KEYCHAINSTATUS_ITEM_NOT_FOUND)
    {
        // The probe carries no group of its own; the keychain fills in its default, which the
        // second lookup hands back.
        status = keychain.Add(query, std::string());
        if (status == KEYCHAINSTATUS_SUCCESS)
        {
            status = keychain.CopyMatching(query, &found, nullptr);
        }
    }
    if (status != KEYCHAINSTATUS_SUCCESS)
    {
        // The fallback is not cached, so the next call tries the keychain again.
        return s_teamId;
    }
    // A group "ABC.store" gives "ABC"; without a separator the whole group is taken.
    s_bundleSeedID = found.m_accessGroup.substr(0, found.m_accessGroup.find(kAccessGroupSeparator));
    return s_bundleSeedID;
}

void KeyStore::Initialise(char const* saveFolder, char const* storeGroupName, char const* teamId)
{
    using namespace KeyStoreLinuxLocal;
    s_storeGroupName = storeGroupName != nullptr ? storeGroupName : kDefaultStoreGroupName;
    s_teamId = teamId != nullptr ? teamId : kDefaultTeamId;
    // The cached seed came from the former group and would build attributes that no longer match.
    s_bundleSeedID.clear();
    Keychain& keychain = Keychain::GetInstance();
    keychain.SetSaveFolder(saveFolder != nullptr ? saveFolder : "");
    // Without a signing identity the team identifier is the seed, and the
    // store's group is the one group the application may use.
    keychain.SetAccessGroup(s_teamId + kAccessGroupSeparator + s_storeGroupName);
}

bool KeyStore::GetValue(char const* key, std::string& out)
{
    if (key == nullptr)
    {
        return false;
    }
    std::string data;
    KeychainItemAttributes const attributes = KeyStoreLinuxLocal::MakeItemAttributes(key);
    if (Keychain::GetInstance().CopyMatching(attributes, nullptr, &data) != KEYCHAINSTATUS_SUCCESS)
    {
        return false;
    }
    out.swap(data);
    // An empty stored value counts as no value: the result is false and out is empty. The failures
    // above leave out untouched.
    return !out.empty();
}

bool KeyStore::SetValue(char const* key, char const* value)
{
    if (key == nullptr || value == nullptr)
    {
        return false;
    }
    KeychainItemAttributes const attributes = KeyStoreLinuxLocal::MakeItemAttributes(key);
    Keychain& keychain = Keychain::GetInstance();
    // A lookup without outputs tests for existence, since Add refuses an existing item and Update
    // a missing one.
    if (keychain.CopyMatching(attributes, nullptr, nullptr) != KEYCHAINSTATUS_SUCCESS)
    {
        return keychain.Add(attributes, value) == KEYCHAINSTATUS_SUCCESS;
    }
    return keychain.Update(attributes, value) == KEYCHAINSTATUS_SUCCESS;
}

void KeyStore::ClearBundleSeedIDCache()
{
    KeyStoreLinuxLocal::s_bundleSeedID.clear();
}

} // namespace Vantle
