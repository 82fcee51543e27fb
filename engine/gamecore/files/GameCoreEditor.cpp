/*
 * Resolves entity paths and caches loaded prefab roots by file path. A prefab request looks in the
 * cache first; on a miss the file is read by the XML serializer and its root recorded. Prefabs
 * named inside that file come back here through the loader registered during static
 * initialization, so requests nest and the list of files being loaded ends cycles. Path lookups go
 * from the start entity to the user interface's lookup and then the game's. The cache holds its
 * roots weakly, yet destroys those still alive when it unloads them.
 */
#include "gamecore/files/GameCoreEditor.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/GameCorePrefabReference.h"
#include "definitions/InputEventParameters.h"
#include "gamecore/files/DefaultInputHandler.h"
#include "gamecore/files/EntityFilePaths.h"
#include "gamecore/files/EntitySerializerXML.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace GameCore
{
namespace Editor
{

namespace
{

char const kGlobalPathMark = '$';
// Keywords must be lower case, because MatchKeyword folds the path's characters but not the
// keyword's.
char const kThisKeyword[] = "this";
char const kParentKeyword[] = "parent";
char const kPrefabExtension[] = ".prefab";
/// Prefab files loading each other (each load applies the prefabs its file names) nest at most
/// this deep; a longer chain is cut off like a cycle.
std::size_t const kMaxNestedPrefabLoads = 16;

bool IsPathSeparator(char c)
{
    return c == '.' || c == ':' || c == '@' || c == '^';
}

// Changes A to Z and leaves other bytes alone, so the result does not depend on the locale.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether the path starts with the keyword (ignoring ASCII case), and what follows it: 0 when the
/// path is the keyword alone, the offset of the rest when a separator follows, -1 otherwise.
int MatchKeyword(char const* path, u32 length, char const* keyword)
{
    u32 const keywordLength = static_cast<u32>(std::strlen(keyword));
    if (length < keywordLength)
        return -1;
    for (u32 i = 0; i < keywordLength; ++i)
    {
        if (FoldAscii(path[i]) != keyword[i])
            return -1;
    }
    if (length == keywordLength)
        return 0;
    // A longer name such as "parents" is no keyword, and neither is "this." with nothing behind
    // the separator; both are then looked up as plain paths.
    if (!IsPathSeparator(path[keywordLength]) || length == keywordLength + 1)
        return -1;
    // For "parent.door" the separator is at 6, so the result is 7, where "door" starts.
    return static_cast<int>(keywordLength + 1);
}

/// The rest of a path after a keyword, without its leading "." characters.
AsciiString RestAfter(char const* path, u32 length, u32 offset)
{
    // MatchKeyword has skipped one separator already; for "this..door" the offset is 5 and this
    // loop moves it to 6.
    while (offset < length && path[offset] == '.')
        ++offset;
    return AsciiString(path + offset, length - offset);
}

bool EqualsNoCase(AsciiString const& left, char const* right)
{
    u32 const length = left.GetLength();
    // Equal lengths are settled first, so the loop below cannot run past the end of either text.
    if (std::strlen(right) != length)
        return false;
    for (u32 i = 0; i < length; ++i)
    {
        if (FoldAscii(left._GetPtr()[i]) != FoldAscii(right[i]))
            return false;
    }
    return true;
}

// The result is not null even when loading fails: it is then the address of the shared empty
// reference.
GameCorePrefabReference const* LoadPrefabForReference(Assets::EntityAsset const& asset, AsciiString const& innerPath)
{
    return &GameCoreEditor::GetInstance().LoadPrefab(asset, innerPath);
}

/// Lends the prefab cache to prefab references, which live below this area.
struct PrefabLoaderRegistration
{
    PrefabLoaderRegistration()
    {
        GameCorePrefabReference::SetPrefabLoader(GameCorePrefabReference::PrefabLoader(&LoadPrefabForReference));
    }
};

// Exists for its constructor's effect, which runs during static initialization; nothing reads the
// object.
PrefabLoaderRegistration const s_prefabLoaderRegistration;

} // namespace

GameCoreEditor& GameCoreEditor::GetInstance()
{
    // Never destroyed: cached prefabs are entities, and the entity system's own statics may be
    // gone by the time function statics are torn down at exit.
    static GameCoreEditor* const s_instance = new GameCoreEditor();
    return *s_instance;
}

GameCoreEditor::GameCoreEditor() : m_memoryFileSystem(std::make_unique<FileSystem_BasicMemFS>()), m_statusChanged(false)
{
}

// Defined in this file because the unique_ptr member needs the complete FileSystem_BasicMemFS type
// to delete it.
GameCoreEditor::~GameCoreEditor()
{
    UnloadAllPrefabs();
}

void GameCoreEditor::Update(float)
{
    if (IsEditorConnected() && m_statusChanged)
        SendCurrentStatusMessageToEditor();
}

bool GameCoreEditor::HandleInputEditor(QuoinUI::Input::InputEventParameters const& event)
{
    // The handler has the first say; the game's hook sees just the events it did not take.
    if (m_inputHandler != nullptr && DefaultInputHandler::Handle(m_inputHandler, event))
        return true;
    return m_gameEditorInput ? m_gameEditorInput(event) : false;
}

void GameCoreEditor::DrawDebugDrawLayer(VertBatchLayer*)
{
    // The lines are only consumed here: this system has no debug drawing to put them on.
    if (m_gameDebugDrawEnabled && m_gameDebugDrawEnabled())
        m_debugLineVertices.clear();
}

void GameCoreEditor::SendCurrentStatusMessageToEditor()
{
    // Without an attached editor there is nobody to tell.
    if (!IsEditorConnected())
        return;
    // Cleared after the connection check, so a change stays pending while no editor is attached.
    m_statusChanged = false;
}

void GameCoreEditor::SaveEntity(AsciiString const&) {}

bool GameCoreEditor::SaveEntity(GameCoreEntity*, Assets::EntityAsset const&)
{
    return false;
}

void GameCoreEditor::OnEntityDeleting(GameCoreEntity*) {}

GameCoreEntity* GameCoreEditor::LoadEntity(Assets::EntityAsset const& asset)
{
    AsciiString const& path = asset.GetAssetFilePath();
    // Containment is tested before existence, so a path that leaves the file systems is refused
    // without touching a file.
    if (!Serialization::IsContainedEntityPath(path._GetPtr()) || !File::Exists(path._GetPtr()))
        return nullptr;
    File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
    Serialization::EntitySerializerXML serializer;
    GameCoreEntity* entity = serializer.LoadFromFile(file);
    file.Close();
    return entity;
}

// Expects the cache lock to be held. The result points into the vector, so adding or removing an
// entry makes it invalid.
GameCoreEditor::PrefabCacheEntry* GameCoreEditor::FindPrefab(AsciiString const& path)
{
    AsciiString const key = PathNormalize(path);
    for (PrefabCacheEntry& entry : m_prefabCache)
    {
        if (entry.m_path.EqualsText(key))
            return &entry;
    }
    return nullptr;
}

void GameCoreEditor::RemovePrefab(PrefabCacheEntry* entry)
{
    // The root is read before the erase, which shifts later entries down and leaves the pointer on
    // another entry or past the end. Erasing before destroying means that code run by the
    // destruction no longer finds this prefab in the cache.
    GameCoreEntity* root = entry->m_root.Get();
    m_prefabCache.erase(m_prefabCache.begin() + (entry - m_prefabCache.data()));
    if (root != nullptr)
        DestroyEntity(root);
}

GameCorePrefabReference const& GameCoreEditor::LoadPrefab(PathElements const& path)
{
    // Held through the whole load, so a second thread asking for the same file waits and then
    // finds it cached instead of reading it again.
    ScopedCriticalSection lock(m_prefabCacheLock);
    Assets::EntityAsset const asset(path.m_path);
    // Refers into the local asset, and the cache and the loading list both go by this form of the
    // path.
    AsciiString const& key = asset.GetAssetFilePath();
    if (PrefabCacheEntry* cached = FindPrefab(key))
    {
        GameCoreEntity* root = cached->m_root.Get();
        if (root != nullptr)
            return root->GetPrefabInfo();
        // Destroyed by other means: forget it and read the file again.
        RemovePrefab(cached);
    }
    // If a.prefab names b.prefab and b.prefab names a.prefab, the inner request for a.prefab finds
    // it listed here and gets the empty reference, which ends the recursion.
    bool const alreadyLoading = std::any_of(m_prefabsLoading.begin(), m_prefabsLoading.end(),
                                            [&key](AsciiString const& loading) { return loading.EqualsI(key); });
    // With 16 files already loading, a request for a further uncached one is refused.
    if (alreadyLoading || m_prefabsLoading.size() >= kMaxNestedPrefabLoads)
        return GameCorePrefabReference::GetEmptyInstance();

    // Must be listed before the load, since nested requests arrive during it. Loads nest strictly,
    // so the pop below removes this same key, also when the load failed.
    m_prefabsLoading.push_back(key);
    GameCoreEntity* root = LoadEntity(asset);
    m_prefabsLoading.pop_back();
    if (root == nullptr)
        return GameCorePrefabReference::GetEmptyInstance();
    // Has to come before the return: it gives the root the prefab information handed out on the
    // next line.
    SetLoadedPrefab(asset, root);
    return root->GetPrefabInfo();
}

GameCorePrefabReference const& GameCoreEditor::LoadPrefab(PathElements const& path, AsciiString const& innerPath)
{
    // Taken here as well as in the inner call, so no other thread can unload the root between
    // loading it and searching below it.
    ScopedCriticalSection lock(m_prefabCacheLock);
    GameCorePrefabReference const& rootInfo = LoadPrefab(path);
    if (rootInfo.IsEmpty() || innerPath.IsEmpty())
        return rootInfo;
    GameCoreEntity* root = rootInfo.GetEntityCachedPtr();
    GameCoreEntity* found = root != nullptr ? root->FindEntity(innerPath) : nullptr;
    if (found == nullptr)
        return GameCorePrefabReference::GetEmptyInstance();
    return found->GetPrefabInfo();
}

GameCorePrefabReference const& GameCoreEditor::LoadPrefab(Assets::EntityAsset const& asset, AsciiString const& innerPath)
{
    return LoadPrefab(PathGetElements(asset.GetAssetFilePath()), innerPath);
}

void GameCoreEditor::SetLoadedPrefab(Assets::EntityAsset const& asset, GameCoreEntity* entity)
{
    ScopedCriticalSection lock(m_prefabCacheLock);
    AsciiString const& path = asset.GetAssetFilePath();
    PrefabCacheEntry* entry = FindPrefab(path);
    // An existing entry is reused, which keeps one entry per path for FindPrefab and RemovePrefab
    // to work on.
    if (entry == nullptr)
    {
        m_prefabCache.push_back(PrefabCacheEntry());
        // Taken after the push, which may move the entries to new storage.
        entry = &m_prefabCache.back();
        entry->m_path = path;
    }
    // A null entity leaves an entry without a root; LoadPrefab drops such an entry and reads the
    // file again.
    entry->m_root.Set(entity);
    if (entity != nullptr)
        entity->SetPrefabInfo(GameCorePrefabReference(asset, AsciiString::EmptyString));
}

bool GameCoreEditor::UnloadPrefab(PathElements const& path)
{
    ScopedCriticalSection lock(m_prefabCacheLock);
    PrefabCacheEntry* entry = FindPrefab(path.m_path);
    if (entry == nullptr)
        return false;
    RemovePrefab(entry);
    return true;
}

void GameCoreEditor::UnloadAllPrefabs()
{
    ScopedCriticalSection lock(m_prefabCacheLock);
    // Looks at the back anew on each pass, so the loop holds no pointer or index across a
    // destruction that might change the cache.
    while (!m_prefabCache.empty())
        RemovePrefab(&m_prefabCache.back());
}

void GameCoreEditor::OnAssetChanged(AsciiString const& path)
{
    PathElements const elements = PathGetElements(path);
    u32 const extensionStart = elements.m_extensionStart;
    // Leaves when there is no extension. In "door.prefab" the offset has to be 4, at the dot, for
    // the comparison below to match.
    if (extensionStart >= elements.m_path.GetLength())
        return;
    if (EqualsNoCase(AsciiString(elements.m_path._GetPtr() + extensionStart), kPrefabExtension))
        OnPrefabAssetChanged(elements);
}

void GameCoreEditor::OnPrefabAssetChanged(PathElements const& path)
{
    UnloadPrefab(path);
}

GameCoreEntity* GameCoreEditor::FindEntity(AsciiString const& path)
{
    // When both lookups know the path, the user interface's entity wins.
    GameCoreEntity* found = m_userInterfaceLookup(path);
    if (found != nullptr)
        return found;
    return m_gameLookup(path);
}

GameCoreEntity* GameCoreEditor::FindEntity(GameCoreEntity* start, AsciiString const& path)
{
    if (start == nullptr)
        return FindEntity(path);
    char const* text = path._GetPtr();
    u32 const length = path.GetLength();
    // The "$" stays in the path, so the global lookups receive it too.
    if (length != 0 && text[0] == kGlobalPathMark)
        return FindEntity(path);

    int const afterThis = MatchKeyword(text, length, kThisKeyword);
    if (afterThis == 0)
        return start;
    // A path with a keyword has no global fallback: "this.door" gives null when the start has no
    // such entity, while plain "door" goes on to the global lookups.
    if (afterThis > 0)
        return start->FindEntity(RestAfter(text, length, static_cast<u32>(afterThis)));

    int const afterParent = MatchKeyword(text, length, kParentKeyword);
    if (afterParent >= 0)
    {
        GameCoreEntity* parent = start->GetParent();
        // A start without a parent gives null here, whether or not more path follows the keyword.
        if (afterParent == 0 || parent == nullptr)
            return parent;
        return parent->FindEntity(RestAfter(text, length, static_cast<u32>(afterParent)));
    }

    GameCoreEntity* found = start->FindEntity(path);
    if (found != nullptr)
        return found;
    return FindEntity(path);
}

} // namespace Editor

Editor::GameCoreEditor& GetEditor()
{
    return Editor::GameCoreEditor::GetInstance();
}

GameCoreEntity* FindEntity(AsciiString const& path)
{
    return GetEditor().FindEntity(path);
}

// Entity getters resolve their paths through this function.
GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path)
{
    return GetEditor().FindEntity(start, path);
}

} // namespace GameCore
} // namespace Vantle
