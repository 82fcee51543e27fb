#pragma once

#include "bundles/BundleTexture.h"
#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "renderer/Texture.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantle
{

class Job;
class WorkGroup;

namespace GameCore
{
class GameCoreEntity;
} // namespace GameCore

namespace Bundle
{

class BundleAsset;
class BundleAssetReference;
class BundleEntity;
class BundleManagerRootNode;
class BundleStatisticReporter;
struct BundleModelSettings;

/// Owner of the bundle tree (a root node, bundles as its children, asset references below them)
/// and of the shared asset registries. Reads the bundle list at start-up, drives start-up loads,
/// bundle status and automatic unloading once per frame, and resolves paths into the tree. The
/// tree belongs to the main thread; the registries are also read and extended by workers.
class BundleManager
{
public:
    typedef GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> EntityWeakPtr;
    /// Queues a call to run once on the main thread (the UI manager's invoke-later queue). Any thread.
    typedef Delegate<void(Delegate<void()> const&)> InvokeLaterHook;
    /// Told of each missing or broken bundle or asset, once per message.
    typedef Delegate<void(char const*)> ProblemReporter;
    /// Makes the sound kind's asset for a canonical name; the sound area installs it.
    typedef SmartPtr<BundleAsset> (*SoundAssetFactory)(AsciiString const& name);

    /// The one instance, made on first use. Construction tops the shared work group up to 4
    /// worker threads (adding at least one when it has 3 or fewer).
    static BundleManager* GetInstance();

    /// Builds the root and "[Unbundled]" and reads "bundles/bundlemanager.xml".
    void LoadBundleManager();
    /// Makes sure the bundle is in the tree; an already present bundle loads its content when
    /// asked to, a newly read one never does.
    void LoadBundle(AsciiString const& name, bool loadContent);
    /// The bundle of that id under the root, or null.
    BundleEntity* GetBundle(AsciiString const& name);
    /// An existing, newly read or newly created bundle; null only before LoadBundleManager.
    BundleEntity* LoadOrCreateBundle(AsciiString const& name, bool loadContent);
    /// The entity at a path that begins with "$ROOT_BundleManager$", or null.
    static GameCore::GameCoreEntity* FindEntity(AsciiString const& path);
    /// Per-frame work: start-up loads on the first frame, status refresh, automatic unloading.
    void Update(float frameTime);
    /// Hands every bundle to the entity editor for saving.
    void SaveAll();
    /// Hands one bundle (by its path from the scene root) to the entity editor for saving.
    void SaveEntity(AsciiString const& path);
    /// Stops the loads in flight (a queued job is dropped, a running one is waited for), then
    /// destroys the tree and empties the registries. No bundle job runs once it returns.
    void Destroy();
    /// The canonical form of an asset name: path-normalised and lower case.
    static AsciiString NormalizePath(AsciiString const& path);

    // Asset requests.

    /// Main thread: a texture for an owner entity, placed in the owner's scene bundle (or left
    /// unbundled) through a created reference.
    BundleTexturePtr LoadTexture(AsciiString const& name, bool wrap, Texture::Pow2RescaleMethod rescaleMethod,
                                 bool mipMaps, bool filter, GameCore::GameCoreEntity* owner);
    /// Any thread: the shared texture asset for the name and settings.
    BundleTexturePtr LoadTextureInternal(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps,
                                         bool filter, bool createReference, EntityWeakPtr const& owner);
    /// Any thread: the shared sound asset for the name; empty without a sound factory.
    WeakPtr<BundleAsset> LoadSoundInternal(AsciiString const& name, bool createReference, EntityWeakPtr const& owner);
    /// Any thread: the shared model asset whose settings cover the request (a BundleModel). Made
    /// by the model area, which must be linked to call it.
    WeakPtr<BundleAsset> LoadSubModelInternal(AsciiString const& name, BundleModelSettings const& settings,
                                              bool createReference, EntityWeakPtr const& owner);
    /// Any thread: the shared animation asset for the name (a BundleAnimation). Made by the model area.
    WeakPtr<BundleAsset> LoadSubAnimationInternal(AsciiString const& name, bool createReference,
                                                  EntityWeakPtr const& owner);
    /// Main thread (posted): makes a texture reference below the owner unless one is there.
    void CreateAssetReference(SmartPtr<BundleTexture> texture, EntityWeakPtr owner);
    /// Main thread: places a reference below the owner, or in "[Unbundled]", unless it would
    /// duplicate one already placed.
    void AddEntityToBundleTree(BundleAssetReference* reference, EntityWeakPtr owner);

    // Threads and hooks.

    /// Queues an asset's job on the work group the manager loads with.
    void QueueJob(SmartPtr<Job> const& job);
    /// The work group loads run on: the shared one unless another is set (null restores it).
    void SetWorkGroup(WorkGroup* group);
    WorkGroup* GetWorkGroup() const;
    void SetInvokeLater(InvokeLaterHook const& hook) { m_invokeLater = hook; }
    /// Posts a call to the main thread through the hook; dropped when no hook is installed.
    void InvokeLater(Delegate<void()> const& call);
    /// Stderr by default.
    void SetProblemReporter(ProblemReporter const& reporter) { m_reporter = reporter; }
    /// Reports the text followed by the name, once per resulting message. Any thread.
    void ReportProblem(char const* text, AsciiString const& name);
    static void SetSoundAssetFactory(SoundAssetFactory factory);

    BundleManagerRootNode* GetRootNode() const { return m_rootNode; }
    BundleEntity* GetUnbundled() const;
    bool AreStartupLoadsDone() const { return m_startupLoadsDone; }
    /// Read by the UI texture component: load its textures through LoadTexture while true.
    bool GetUseBundleTextures() const { return m_useBundleTextures; }
    /// The registries' sizes (for tests and statistics).
    u32 GetTextureCount();
    u32 GetSoundCount();
    u32 GetModelCount();
    u32 GetAnimationCount();

private:
    BundleManager();
    ~BundleManager();
    BundleManager(BundleManager const&) = delete;
    BundleManager& operator=(BundleManager const&) = delete;

    /// LoadBundle; a listed bundle whose file is missing is reported, one asked for on demand
    /// (a screen's) is not.
    void LoadBundleInternal(AsciiString const& name, bool loadContent, bool reportMissing);
    /// Every bundle in the tree, depth first in tree order.
    std::vector<BundleEntity*> CollectBundles() const;
    /// The root's descendant at the path after the root id and its leading dots.
    GameCore::GameCoreEntity* FindBelowRoot(AsciiString const& path) const;
    /// Creates a reference of the registered type under the entity lock; null when the type is
    /// not registered.
    static BundleAssetReference* CreateReferenceEntity(char const* typeName);
    /// Posts AddEntityToBundleTree for the reference.
    void PostPlacement(BundleAssetReference* reference, EntityWeakPtr const& owner);

    /// Owned: created by LoadBundleManager and destroyed with the tree by Destroy.
    BundleManagerRootNode* m_rootNode;
    bool m_startupLoadsDone;
    /// Guards the registries and the reported messages.
    CriticalSection m_lock;
    std::vector<SmartPtr<BundleTexture>> m_textures;
    std::vector<SmartPtr<BundleAsset>> m_sounds;
    /// BundleModel and BundleAnimation assets; guarded by m_lock.
    std::vector<SmartPtr<BundleAsset>> m_models;
    std::vector<SmartPtr<BundleAsset>> m_animations;
    /// The jobs queued and not yet known to be finished; guarded by m_lock.
    std::vector<SmartPtr<Job>> m_jobs;
    bool m_useBundleTextures;
    EntityWeakPtr m_unbundled;
    /// Not owning; null means the shared work group.
    WorkGroup* m_workGroup;
    InvokeLaterHook m_invokeLater;
    ProblemReporter m_reporter;
    std::set<std::string> m_reported;
    /// The registries' figures for the profiling reports.
    std::unique_ptr<BundleStatisticReporter> m_statistics;
};

} // namespace Bundle
} // namespace Vantle
