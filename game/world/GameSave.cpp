#include "GameSave.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/SaveFolderGuard.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/StringHash.h"
#include "game/store/Inventory.h"
#include "game/world/Leaderboard.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

// The original platform's drive prefix named the root of the documents folder; here the file
// lies there directly.
const char* const GameSave::kFileName = "save.xml";
const char* const GameSave::kFileSystemName = "save";

namespace
{
namespace GameSaveLocal
{
const char* const kRoot = "save_file";
const char* const kInventory = "inventory";

bool Parse(std::string const& bytes, TiXmlDocument& document)
{
    return !bytes.empty() && Vantle::XmlDocumentLoader::LoadFromMemory(document, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

/// Clears a flag when the scope ends, whichever way it ends.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;

private:
    bool& m_flag;
};
} // namespace GameSaveLocal
} // namespace

GameSave::GameSave()
    : m_fileSystemId(0), m_world(nullptr), m_inventory(nullptr), m_loading(false), m_loadNotice(LOAD_NOTICE_NONE),
      m_savePending(false)
{
    m_playerSaveData.Init();
}

void GameSave::Init(unsigned int fileSystemId)
{
    m_fileName = Vantle::AsciiString(kFileName);
    m_fileSystemId = fileSystemId != 0
                         ? fileSystemId
                         : StringHash(kFileSystemName, static_cast<int>(std::strlen(kFileSystemName)));
}

bool GameSave::Save(SAVE_TYPE)
{
    using namespace GameSaveLocal;
    if (m_loading)
    {
        // The document being read replaces these values: writing now would keep old ones.
        m_savePending = true;
        return false;
    }
    if (m_fileName.IsEmpty())
    {
        return false;
    }
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement(kRoot);
    document.LinkEndChild(root);
    if (m_world != nullptr)
    {
        m_world->ToCloud(root, m_sound);
    }
    m_playerSaveData.ToCloud(root);
    root->LinkEndChild(new TiXmlElement(kInventory));
    if (m_inventory != nullptr)
    {
        // The wallet writes into the "inventory" element just made, and beside it the
        // transactions it has delivered, so both sit in the save's root.
        m_inventory->SaveInventory(root);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    Vantle::File file(m_fileName._GetPtr(), Vantle::FileOpenMode::FILEOPENMODE_CREATE, m_fileSystemId);
    if (!file.Open())
    {
        return false;
    }
    bool const written = file.Write(printer.CStr(), static_cast<unsigned int>(printer.Size()));
    // The file system renames the finished file over the old one only when the whole write
    // went through; otherwise the old save stays.
    bool const closed = file.Close();
    return written && closed;
}

bool GameSave::Load(SAVE_TYPE)
{
    using namespace GameSaveLocal;
    if (m_fileName.IsEmpty())
    {
        return false;
    }
    auto const readable = [this](std::string const& bytes) {
        TiXmlDocument document;
        return Parse(bytes, document) && IsDocumentValid(document.RootElement());
    };
    std::string bytes;
    Vantle::SaveFolderGuard::Fallback fallback;
    Vantle::SaveFolderGuard::LOAD_RESULT const result =
        Vantle::SaveFolderGuard::GetInstance().LoadNamed(m_fileName._GetPtr(), m_fileSystemId, readable, bytes, &fallback);
    NoteFallback(result, fallback.m_wasMissing, fallback.m_keptAs);
    if (result != Vantle::SaveFolderGuard::LOAD_RESULT_READ && result != Vantle::SaveFolderGuard::LOAD_RESULT_BACKUP)
    {
        return false;
    }
    TiXmlDocument document;
    return Parse(bytes, document) && LoadFromDocument(document.RootElement());
}

void GameSave::NoteFallback(int result, bool wasMissing, std::string const& keptAs)
{
    if (result == Vantle::SaveFolderGuard::LOAD_RESULT_BACKUP)
    {
        m_loadNotice = wasMissing ? LOAD_NOTICE_MISSING_BACKUP_LOADED : LOAD_NOTICE_BACKUP_LOADED;
    }
    else if (result == Vantle::SaveFolderGuard::LOAD_RESULT_DAMAGED)
    {
        m_loadNotice = LOAD_NOTICE_NEW_CAMPAIGN;
    }
    else
    {
        return;
    }
    m_damagedKeptAs = keptAs;
}

GameSave::LOAD_NOTICE GameSave::TakeLoadNotice(std::string& keptAs)
{
    LOAD_NOTICE const notice = m_loadNotice;
    keptAs = m_damagedKeptAs;
    m_loadNotice = LOAD_NOTICE_NONE;
    m_damagedKeptAs.clear();
    return notice;
}

bool GameSave::IsDocumentValid(TiXmlElement const* root) const
{
    using namespace GameSaveLocal;
    if (root == nullptr || std::strcmp(root->Value(), kRoot) != 0)
    {
        return false;
    }
    if (m_world != nullptr && !m_world->IsProgressValid(root))
    {
        return false;
    }
    return PlayerSaveData::IsValid(root) && (m_inventory == nullptr || Inventory::IsInventoryValid(root));
}

void GameSave::SubmitLoadedScores(std::vector<Vantle::AsciiString> const& ids)
{
    if (m_world == nullptr)
    {
        return;
    }
    // The best scores kept in the save go to the boards again: one made while the boards could
    // not be reached gets there at the next load.
    for (Vantle::AsciiString const& id : ids)
    {
        if (WorldManager::CityCapital* capital = m_world->GetCapitalByLeaderboardId(id))
        {
            capital->GetLeaderboard().SubmitScore(m_playerSaveData.GetHighScore(id));
        }
    }
}

bool GameSave::LoadFromDocument(TiXmlElement const* root)
{
    using namespace GameSaveLocal;
    if (!IsDocumentValid(root))
    {
        return false;
    }
    {
        FlagScope loading(m_loading);
        if (m_world != nullptr)
        {
            m_world->FromCloud(root, m_sound);
        }
        std::vector<Vantle::AsciiString> scoresRead;
        m_playerSaveData.FromCloud(root, m_world != nullptr ? m_world->GetLeaderboardIds() : std::vector<Vantle::AsciiString>(),
                                   &scoresRead);
        SubmitLoadedScores(scoresRead);
        if (m_inventory != nullptr && root->FirstChildElement(kInventory) != nullptr)
        {
            // The wallet first: the loadout the listener equips takes a bought weapon only once
            // the wallet says it is owned, and would otherwise fall back to the colour's default.
            m_inventory->LoadInventory(const_cast<TiXmlElement*>(root));
        }
        if (m_loaded)
        {
            m_loaded();
        }
    }
    if (m_savePending)
    {
        m_savePending = false;
        Save(SAVE_TYPE_PROGRESS);
    }
    return true;
}
