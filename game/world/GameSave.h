#pragma once

#include "PlayerSaveData.h"
#include "WorldManager.h"

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <string>
#include <vector>

class Inventory;
class TiXmlElement;

/// The save file: the campaign progress, the player's data, the sound switches and the inventory
/// in one XML document in the documents folder, replaced atomically on every save. It holds data
/// only: the game hands in the switches to write and applies what a load read.
class GameSave
{
public:
    /// Heard at the end of every load, while the save still counts as loading (a save asked for
    /// then is written once the load is over): the switches and the player's data are the
    /// loaded ones, the wallet has read its element.
    typedef Vantle::Delegate0<void> LoadedListener;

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
    /// Non-owning links the document is made of; the world manager and the wallet outlive the
    /// save. Without a wallet the save keeps only the progress, the switches and the player's data.
    void SetWorldManager(WorldManager* world) { m_world = world; }
    void SetInventory(Inventory* inventory) { m_inventory = inventory; }
    /// An empty listener hears nothing.
    void SetLoadedListener(LoadedListener const& listener) { m_loaded = listener; }

    /// The sound switches the next save writes: the game hands in its own whenever they change,
    /// and a load replaces them with the saved ones.
    SoundSettings const& GetSoundSettings() const { return m_sound; }
    void SetSoundSettings(SoundSettings const& sound) { m_sound = sound; }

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
    PlayerSaveData const& GetPlayerSaveData() const { return m_playerSaveData; }
    bool IsLoading() const { return m_loading; }

private:
    /// Keeps what a load that fell back (a guard's result) must tell the player.
    void NoteFallback(int result, bool wasMissing, std::string const& keptAs);
    /// Sends the best scores just read to the capitals' leaderboards, in capital order.
    void SubmitLoadedScores(std::vector<Vantle::AsciiString> const& ids);

    PlayerSaveData m_playerSaveData;
    Vantle::AsciiString m_fileName;
    unsigned int m_fileSystemId;
    WorldManager* m_world;
    Inventory* m_inventory;
    LoadedListener m_loaded;
    SoundSettings m_sound;
    bool m_loading;
    LOAD_NOTICE m_loadNotice;
    std::string m_damagedKeptAs;
    /// Set when a save was asked for during a load; the load saves once it is complete.
    bool m_savePending;
};
