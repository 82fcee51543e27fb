#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// Result of a keychain operation.
enum KeychainStatus
{
    KEYCHAINSTATUS_SUCCESS,
    KEYCHAINSTATUS_ITEM_NOT_FOUND,
    KEYCHAINSTATUS_DUPLICATE_ITEM,
    /// The item names an access group the application is not entitled to.
    KEYCHAINSTATUS_MISSING_ENTITLEMENT,
    /// No save folder has been given yet.
    KEYCHAINSTATUS_NOT_AVAILABLE,
    /// The item's file or folder could not be read or written.
    KEYCHAINSTATUS_IO_ERROR,
    KEYCHAINSTATUS_BAD_PARAMETER,
};

/// Attributes that identify a generic-password item. An empty access group
/// means the application's own group.
struct KeychainItemAttributes
{
    std::string m_service;
    std::string m_accessGroup;
    std::string m_account;
    std::string m_generic;
};

/// Generic-password keychain kept on disk: one file per item in a private
/// folder ("keychain", mode 0700) of the save folder, each file mode 0600,
/// named after a digest of the item's attributes and replaced atomically.
/// The application is entitled to one access group; items are added to it
/// unless they name it themselves. Main thread only. Nothing it stores is
/// ever written to a log.
class Keychain
{
public:
    /// Name of the private folder inside the save folder.
    static constexpr char const* kFolderName = "keychain";

    static Keychain& GetInstance();

    /// Folder the items live under (their own folder is created inside it
    /// when the first item is written). An empty folder disables the store.
    void SetSaveFolder(std::string const& saveFolder);
    std::string const& GetSaveFolder() const { return m_saveFolder; }

    /// The one access group the application may use, "<seed>.<group name>".
    void SetAccessGroup(std::string const& accessGroup);
    std::string const& GetAccessGroup() const { return m_accessGroup; }

    /// Looks up one item. On success fills whichever of the outputs are not
    /// null: the item's attributes as stored (access group resolved) and
    /// its value data. A damaged item file counts as no item.
    KeychainStatus CopyMatching(KeychainItemAttributes const& query, KeychainItemAttributes* outAttributes,
                                std::string* outData);
    /// Adds an item; fails with KEYCHAINSTATUS_DUPLICATE_ITEM when it exists.
    KeychainStatus Add(KeychainItemAttributes const& attributes, std::string const& data);
    /// Replaces the value data of an existing item.
    KeychainStatus Update(KeychainItemAttributes const& query, std::string const& data);

    /// Test control: how many lookups `CopyMatching` has answered.
    u32 GetQueryCount() const { return m_queryCount; }

private:
    Keychain();

    /// Resolves the access group; false when the item may not use it.
    bool Resolve(KeychainItemAttributes const& query, KeychainItemAttributes& resolved) const;
    std::string GetFolderPath() const;
    std::string GetItemPath(KeychainItemAttributes const& resolved) const;
    KeychainStatus ReadItem(KeychainItemAttributes const& resolved, std::string* outData) const;
    KeychainStatus WriteItem(KeychainItemAttributes const& resolved, std::string const& data) const;

    std::string m_saveFolder;
    std::string m_accessGroup;
    u32 m_queryCount;
};

} // namespace Vantle
