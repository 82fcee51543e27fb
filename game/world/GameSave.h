#pragma once

#include "PlayerSaveData.h"
#include "WorldManager.h"

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <string>

class TiXmlElement;

/// What the save file holds of the game object and the store: the sound switches and the
/// inventory. The game implements it; without one the save keeps only the progress and the
/// player's data.
class IGameSaveHost
{
public:
    virtual ~IGameSaveHost() = default;
    virtual SoundSettings GetSoundSettings() const = 0;
    /// Applies the loaded switches without saving.
    virtual void SetSoundSettings(SoundSettings const& settings) = 0;
    /// Fills the "inventory" element.
    virtual void SaveInventory(TiXmlElement* inventory) const = 0;
    /// Reads the "inventory" element; null when the document has none.
    virtual void LoadInventory(TiXmlElement const* inventory) = 0;
    /// Whether every value of the inventory in the save document's root is whole and in range.
    virtual bool IsInventoryValid(TiXmlElement const* root) const = 0;
    /// Equips the loaded weapons and gadgets by hash.
    virtual void EquipLoadout(PlayerSaveData const& player) = 0;
};

/// The save file: the campaign progress, the player's data and the inventory in one XML
/// document in the documents folder, replaced atomically on every save.
class GameSave
{
public:
    /// Why a save or load is asked for; it changes nothing.
    enum SAVE_TYPE : int
    {
        SAVE_TYPE_SETTINGS = 1,
        SAVE_TYPE_PROGRESS = 2,
        SAVE_TYPE_SYNC = 3,
    };
    /// What the last load had to tell the player about the save it found.
    enum LOAD_NOTICE : int
    {
        LOAD_NOTICE_NONE = 0,
        /// The save was damaged; its backup, an older save, was loaded.
        LOAD_NOTICE_BACKUP_LOADED = 1,
        /// The save was missing; its backup, an older save, was loaded.
        LOAD_NOTICE_MISSING_BACKUP_LOADED = 2,
        /// The save and its backup were both damaged (or the save had none): a new campaign.
        LOAD_NOTICE_NEW_CAMPAIGN = 3,
    };
    static const char* const kFileName;
    /// The file system of the documents folder.
    static const char* const kFileSystemName;

    GameSave();

    /// Sets the file name; run before the first Save or Load. `fileSystemId` 0 takes the
    /// documents folder's file system.
    void Init(unsigned int fileSystemId = 0);
    /// Non-owning links the document is made of; the world manager and host outlive the save.
    void SetWorldManager(WorldManager* world) { m_world = world; }
    void SetHost(IGameSaveHost* host) { m_host = host; }

    /// Writes the whole document through a temporary file that replaces the old one. False
    /// when it cannot be written (the old file stays) and, during a load, when it is put off
    /// until the load is complete.
    bool Save(SAVE_TYPE type);
    /// Reads the document. False when it is missing, does not parse, has no "save_file" root
    /// or holds a value that cannot be restored; nothing changes then. A damaged file is kept
    /// aside and its backup read instead, as the save folder's guard does for every file.
    bool Load(SAVE_TYPE type);
    /// Reads a document already parsed, as Load does.
    bool LoadFromDocument(TiXmlElement const* root);
    /// Whether the document is one the game can take in whole: the "save_file" root and every
    /// value of the progress, the player's data and the inventory in range.
    bool IsDocumentValid(TiXmlElement const* root) const;

    /// The notice of the last load that fell back, and where the damaged save is kept (empty
    /// when it was missing); cleared by the call, so the player is told once.
    LOAD_NOTICE TakeLoadNotice(std::string& keptAs);

    PlayerSaveData& GetPlayerSaveData() { return m_playerSaveData; }
    bool IsLoading() const { return m_loading; }

private:
    /// Keeps what a load that fell back (a guard's result) must tell the player.
    void NoteFallback(int result, bool wasMissing, std::string const& keptAs);

    PlayerSaveData m_playerSaveData;
    Vantle::AsciiString m_fileName;
    unsigned int m_fileSystemId;
    WorldManager* m_world;
    IGameSaveHost* m_host;
    bool m_loading;
    LOAD_NOTICE m_loadNotice;
    std::string m_damagedKeptAs;
    /// Set when a save was asked for during a load; the load saves once it is complete.
    bool m_savePending;
};
