#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/io/PathFunctions.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class DisplayManager;
class FileSystem_BasicMemFS;
class UIGroupedUndoAction;
class UIPropertyMapEntryGeneric;
class VertBatchLayer;

namespace QuoinUI::Input
{
struct InputEventParameters;
}

namespace GameCore
{

class GameCoreEntity;
class GameCorePrefabReference;

namespace Assets
{
class EntityAsset;
} // namespace Assets

namespace Editor
{

class IGameCoreEditorInputHandler;

/// The one editor hook object. No scene editor attaches in this system, so its notifications do
/// nothing and saving through it writes nothing; what works is entity path resolution, loading
/// entity files and the prefab cache that prefab references rely on. The global lookups belong
/// to layers above the entity model, which lend them as delegates. The prefab cache may be used
/// from any thread; everything else belongs to the main thread.
class GameCoreEditor
{
public:
    typedef Delegate1<GameCoreEntity*, AsciiString const&> GlobalLookup;
    typedef Delegate1<bool, QuoinUI::Input::InputEventParameters const&> GameInputHook;
    typedef Delegate0<bool> GameQuery;

    static GameCoreEditor& GetInstance();

    GameCoreEditor();
    GameCoreEditor(GameCoreEditor const&) = delete;
    GameCoreEditor& operator=(GameCoreEditor const&) = delete;
    /// Destroys every cached prefab that still exists.
    virtual ~GameCoreEditor();

    /// The UI manager's lookup, asked first for a global path.
    void SetUserInterfaceLookup(GlobalLookup const& lookup) { m_userInterfaceLookup = lookup; }
    /// The game's lookup (by default the bundle manager's), asked when the UI finds nothing.
    void SetGameLookup(GlobalLookup const& lookup) { m_gameLookup = lookup; }
    /// The game's own say on editor input, asked when no handler takes an event (false unset).
    void SetGameEditorInput(GameInputHook const& hook) { m_gameEditorInput = hook; }
    /// The game's switch for the editor's debug drawing (off unset).
    void SetGameDebugDrawEnabled(GameQuery const& query) { m_gameDebugDrawEnabled = query; }
    /// The attached editor's input handler; not owned. No editor attaches here, so nothing sets it.
    void SetInputHandler(IGameCoreEditorInputHandler* handler) { m_inputHandler = handler; }

    /// Sends the status to an attached editor when it changed; none attaches here.
    virtual void Update(float seconds);
    /// A path read from a start entity ("this", "parent", child steps); a path beginning with "$"
    /// is global, and a plain path that finds nothing from the start is tried globally.
    virtual GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path);
    virtual void UploadAllEntitiesToEditor() {}
    virtual void CheckEntityHeaders() {}
    virtual void OnSceneSearchPatternChanged() {}
    /// Nothing is written: no editor saves entities in this system.
    virtual void SaveEntity(AsciiString const& entityPath);
    /// Answers false and leaves the output alone: there is no editor view to map into.
    virtual bool TryGetWorldPosToDebugSpacePos(GameCoreEntity*, _Vector3<float> const&, _Vector2<float>&)
    {
        return false;
    }
    virtual void OnMessageDeleteEntity(GameCoreEntity*, UIGroupedUndoAction*) {}
    virtual void HandleGameWindowLostFocus(DisplayManager*) {}
    virtual void HandleGameWindowGainedFocus(DisplayManager*) {}
    /// A changed ".prefab" file (extension in any case) is dropped from the prefab cache, so the
    /// next reference to it reads the file again; other files are ignored.
    virtual void OnAssetChanged(AsciiString const& path);
    virtual void OnPrefabAssetChanged(PathElements const& path);

    /// Always false: no editor can attach.
    bool IsEditorConnected() const { return false; }
    void SendCurrentStatusMessageToEditor();
    /// A path without start entity: the UI manager's lookup, then the game's.
    GameCoreEntity* FindEntity(AsciiString const& path);
    void NotifyEditorOfPropertyChange(GameCoreEntity*, UIPropertyMapEntryGeneric*) {}
    void NotifyEditorOfPropertyHeaderChange(GameCoreEntity*, UIPropertyMapEntryGeneric*) {}
    /// Answers false and writes nothing; callers treat the save as not done.
    bool SaveEntity(GameCoreEntity* entity, Assets::EntityAsset const& asset);
    /// The detached root entity of the asset's file, or null when the file is missing, does not
    /// load, or its path climbs out of the file systems ("..") or names an absolute root.
    GameCoreEntity* LoadEntity(Assets::EntityAsset const& asset);
    /// Has no effect without an attached editor.
    void OnEntityDeleting(GameCoreEntity* entity);
    void ClearUndoHistory() {}
    /// True when the input handler took the event; otherwise the game's answer.
    bool HandleInputEditor(QuoinUI::Input::InputEventParameters const& event);
    /// Lines an editor's debug drawing queues for the debug layer.
    std::vector<VertBatchVertex>& GetDebugLineVertices() { return m_debugLineVertices; }
    /// Drops the queued debug lines when the game enables debug drawing; nothing is drawn.
    void DrawDebugDrawLayer(VertBatchLayer* layer);

    /// The prefab information of the cached root of that file, loading it on first use; the
    /// shared empty reference when it cannot be loaded (tried again next time), or when the file
    /// is already being loaded further up (a prefab that names itself, directly or through a
    /// chain) or the chain of prefabs loading each other is too long.
    GameCorePrefabReference const& LoadPrefab(PathElements const& path);
    /// The prefab information of the entity at the inner path ("." between child ids) below the
    /// prefab's root; the root's for an empty inner path; empty when nothing is there.
    GameCorePrefabReference const& LoadPrefab(PathElements const& path, AsciiString const& innerPath);
    GameCorePrefabReference const& LoadPrefab(Assets::EntityAsset const& asset, AsciiString const& innerPath);
    /// Records the entity as the cached root of the asset's file and numbers its tree.
    void SetLoadedPrefab(Assets::EntityAsset const& asset, GameCoreEntity* entity);
    /// Destroys and forgets the cached prefab of that file; false when it was not cached.
    bool UnloadPrefab(PathElements const& path);
    /// Destroys and forgets every cached prefab.
    void UnloadAllPrefabs();

private:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> PrefabKey;

    struct PrefabCacheEntry
    {
        PrefabKey m_path;
        GameCoreEntityWeakPtr<GameCoreEntity> m_root;
    };

    /// The cache entry of the path (same interned text, or equal ignoring ASCII case), or null.
    PrefabCacheEntry* FindPrefab(AsciiString const& path);
    void RemovePrefab(PrefabCacheEntry* entry);

    /// Owned; no one else uses it here.
    std::unique_ptr<FileSystem_BasicMemFS> m_memoryFileSystem;
    std::string m_status;
    bool m_statusChanged;
    /// Guards the prefab cache and the loading list: entity files (bundles) may be loaded on
    /// worker threads, and their prefab references reach the cache from there. Recursive, as a
    /// prefab file's own prefabs load inside its load.
    CriticalSection m_prefabCacheLock;
    std::vector<PrefabCacheEntry> m_prefabCache;
    /// The prefab files being loaded right now, outermost first.
    std::vector<AsciiString> m_prefabsLoading;
    GlobalLookup m_userInterfaceLookup;
    GlobalLookup m_gameLookup;
    GameInputHook m_gameEditorInput;
    GameQuery m_gameDebugDrawEnabled;
    IGameCoreEditorInputHandler* m_inputHandler = nullptr;
    std::vector<VertBatchVertex> m_debugLineVertices;
};

} // namespace Editor

Editor::GameCoreEditor& GetEditor();
/// Global resolution through the editor hook object.
GameCoreEntity* FindEntity(AsciiString const& path);
/// Start-relative resolution through the editor hook object; a null start resolves globally.
GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path);

} // namespace GameCore
} // namespace Vantle
