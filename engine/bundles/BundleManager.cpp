/*
 * Owns the tree of bundles and the lists of shared assets, and brings the two together.
 * LoadBundleManager must build the root first; until then lookups and loads return empty results.
 * A texture or sound request finds or creates the shared asset under m_lock, then a reference to
 * it is placed in the owner's bundle or in the unbundled one, where duplicates are dropped. Update
 * starts the start-up loads once, refreshes each bundle's status and unloads bundles whose scene
 * entity is gone. Destroy ends the jobs before it takes the tree and the asset lists apart.
 */
#include "bundles/BundleManager.h"

#include "bundles/BundleAsset.h"
#include "bundles/BundleAssetReference.h"
#include "bundles/BundleEntity.h"
#include "bundles/BundleManagerRootNode.h"
#include "bundles/BundleStatisticReporter.h"
#include "bundles/BundleTextureReference.h"
#include "core/base/ConsoleLog.h"
#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/PathFunctions.h"
#include "core/math/Colour.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/StringFormat.h"
#include "core/threads/WorkGroup.h"
#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/files/EntitySerializerXML.h"
#include "gamecore/files/GameCoreEditor.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace Bundle
{

static char const* const kBundleListFile = "bundles/bundlemanager.xml";
static char const* const kBundleFilePattern = "bundles/{0}.xml";
static char const* const kBundleListElement = "BundleManager";
static char const* const kUnbundledId = "[Unbundled]";
static char const* const kRootId = "$ROOT_BundleManager$";
static char const* const kBlankCharacters = "\t \r\n";
static char const* const kSoundReferenceType = "BundleSoundReference";
static const int kMinWorkerThreads = 4;
static const u64 kRootEditorId = 8;
static const u32 kRootRowColour = 0xFF2A3053u;
static const u32 kRootSelectedRowColour = 0xFF595E7Bu;

// Stays null until SetSoundAssetFactory is called; LoadSoundInternal returns an empty pointer
// while it is.
static BundleManager::SoundAssetFactory s_soundAssetFactory = nullptr;

/// A bundle name names a file inside the bundle folder: no absolute path and no ".." element.
static bool IsSafeBundleName(AsciiString const& name)
{
    char const* text = name._GetPtr();
    if (*text == '/' || *text == '\\')
        return false;
    while (*text != '\0')
    {
        // Measures one path element up to the next slash of either kind. "menus/../list" is
        // refused at its second element, while "a..b" passes because that element is four
        // characters long.
        size_t const length = std::strcspn(text, "/\\");
        if (length == 2 && text[0] == '.' && text[1] == '.')
            return false;
        text += length;
        // Steps over the separator only if there is one; at the terminator a further step would
        // read beyond the string.
        if (*text != '\0')
            ++text;
    }
    return true;
}

static void ReportToStandardError(char const* message)
{
    Vantle::ConsoleLog::WriteLine(message);
}

BundleManager* BundleManager::GetInstance()
{
    static BundleManager s_instance;
    return &s_instance;
}

BundleManager::BundleManager()
    : m_rootNode(nullptr), m_startupLoadsDone(false), m_useBundleTextures(false), m_workGroup(nullptr),
      m_reporter(&ReportToStandardError), m_statistics(std::make_unique<BundleStatisticReporter>(*this))
{
    WorkGroup* group = WorkGroup::GetInstance();
    int count = group->GetNumberOfWorkerThreads();
    // Tops the shared group up to four workers and leaves a larger group alone. With two workers
    // present, it allocates the threads numbered 2 and 3.
    if (count < kMinWorkerThreads)
    {
        do
        {
            group->AllocateThread(count);
            ++count;
        } while (count < kMinWorkerThreads);
    }
}

BundleManager::~BundleManager() = default;

void BundleManager::SetSoundAssetFactory(SoundAssetFactory factory)
{
    s_soundAssetFactory = factory;
}

AsciiString BundleManager::NormalizePath(AsciiString const& path)
{
    // Lower case and one path form make different spellings of a file compare equal, so that they
    // share one asset instead of loading it twice.
    return PathNormalize(path).ToLowercase();
}

void BundleManager::LoadBundleManager()
{
    // Happens on every call, even when the tree already exists and the rest is skipped.
    GameCore::Editor::GameCoreEditor::GetInstance().ClearUndoHistory();
    if (m_rootNode != nullptr)
        return;
    // Texture jobs pick GPU formats and post uploads on the workers: the format table and the
    // display manager are made here, on the render thread with its context current, and only
    // read from then on.
    iPhone::GLFormatFinder::GetInstance();
    DisplayManager::GetInstance();
    {
        // The lock covers creation up to the registration of the UID and is released before
        // children are added. The UID is set in the header before it is registered.
        ScopedCriticalSection lock(GameCore::Internal::GetCriticalSection());
        m_rootNode = GameCore::Internal::CreateEntity<BundleManagerRootNode>(BundleManagerRootNode::GetTypeInfoStatic());
        m_rootNode->SetId(AsciiString(kRootId));
        m_rootNode->SetRootType(GameCore::SceneRootType::SCENEROOTTYPE_BUNDLEMANAGER);
        GameCore::EntityHeader& header = m_rootNode->GetEditorHeader();
        header.SetBuiltInEditorUID(kRootEditorId);
        header.SetEditorRowColour(Colour(kRootRowColour));
        header.SetEditorSelectedRowColour(Colour(kRootSelectedRowColour));
        GameCore::Internal::RegisterEntityUID(m_rootNode);
    }
    GameCore::GameCoreEntity* unbundled = m_rootNode->GetOrCreateChild(GameCore::GameCoreEntity::IDString(kUnbundledId),
                                                                        BundleEntity::GetTypeInfoStatic());
    m_unbundled = unbundled;
    if (unbundled != nullptr)
    {
        // Requests without an owner fall back to this bundle, so it has to stay in place under its
        // fixed id.
        unbundled->SetCanDelete(false);
        unbundled->SetCanRename(false);
    }

    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFile(document, kBundleListFile))
    {
        // A missing list is an accepted start with no bundles; only a file that exists and cannot
        // be loaded is reported.
        if (File::Exists(kBundleListFile))
            ReportProblem("Bundle list does not parse: ", AsciiString(kBundleListFile));
        return;
    }
    std::vector<AsciiString> names;
    for (TiXmlElement const* list = document.FirstChildElement(); list != nullptr; list = list->NextSiblingElement())
    {
        if (std::strcmp(list->Value(), kBundleListElement) != 0)
            continue;
        for (TiXmlElement const* entry = list->FirstChildElement(); entry != nullptr; entry = entry->NextSiblingElement())
            names.push_back(AsciiString(entry->GetText()));
    }
    for (AsciiString const& name : names)
        LoadBundleInternal(name, false, true);
}

void BundleManager::LoadBundle(AsciiString const& name, bool loadContent)
{
    LoadBundleInternal(name, loadContent, false);
}

void BundleManager::LoadBundleInternal(AsciiString const& name, bool loadContent, bool reportMissing)
{
    if (m_rootNode == nullptr)
        return;
    for (GameCore::GameCoreEntity* child = m_rootNode->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // Bundle names are compared without regard to case. A bundle already below the root is not
        // read from disk again, so changes made to it in memory are kept.
        if (!child->IsInstanceOf(BundleEntity::GetTypeInfoStatic()) || !child->GetId().EqualsI(name))
            continue;
        if (loadContent)
            static_cast<BundleEntity*>(child)->LoadContent();
        return;
    }
    AsciiString path;
    StringFormat(path, kBundleFilePattern, name);
    // The name comes from data: it may not climb out of the bundle folder.
    if (!IsSafeBundleName(name))
    {
        ReportProblem("Bundle name refused: ", name);
        return;
    }
    if (!File::Exists(path._GetPtr()))
    {
        // Only names from the bundle list ask for this report. LoadOrCreateBundle counts on the
        // quiet return, since a missing file there just means that a new bundle is made.
        if (reportMissing)
            ReportProblem("Bundle file missing: ", path);
        return;
    }
    GameCore::GameCoreEntity* entity = nullptr;
    {
        // The inner scope ends the life of the serializer and the file before the tree is changed.
        File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
        GameCore::Serialization::EntitySerializerXML serializer;
        entity = serializer.LoadFromFile(file);
        file.Close();
    }
    if (entity != nullptr && entity->IsInstanceOf(BundleEntity::GetTypeInfoStatic()))
    {
        m_rootNode->AddChild(entity, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_BUNDLE_MANAGER);
        return;
    }
    GameCore::DestroyEntity(entity);
    ReportProblem(entity != nullptr ? "Bundle file holds no bundle: " : "Bundle file does not load: ", path);
}

BundleEntity* BundleManager::GetBundle(AsciiString const& name)
{
    if (m_rootNode == nullptr)
        return nullptr;
    GameCore::GameCoreEntity* entity = m_rootNode->FindEntity(name);
    if (entity == nullptr || !entity->IsInstanceOf(BundleEntity::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<BundleEntity*>(entity);
}

BundleEntity* BundleManager::LoadOrCreateBundle(AsciiString const& name, bool loadContent)
{
    if (m_rootNode == nullptr)
        return nullptr;
    BundleEntity* bundle = GetBundle(name);
    if (bundle != nullptr)
        return bundle;
    LoadBundle(name, loadContent);
    // LoadBundle returns nothing, so a second lookup tells whether the file supplied the bundle.
    // If it did not, an empty one with the requested id is created below.
    bundle = GetBundle(name);
    if (bundle != nullptr)
        return bundle;
    {
        // Entity creation needs this lock; the block ends before AddChild, so the hierarchy
        // callbacks run without it.
        ScopedCriticalSection lock(GameCore::Internal::GetCriticalSection());
        bundle = GameCore::Internal::CreateEntity<BundleEntity>(BundleEntity::GetTypeInfoStatic());
        bundle->SetId(name);
    }
    m_rootNode->AddChild(bundle, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_BUNDLE_MANAGER);
    return bundle;
}

GameCore::GameCoreEntity* BundleManager::FindEntity(AsciiString const& path)
{
    u32 const rootLength = static_cast<u32>(std::strlen(kRootId));
    if (!path.BeginsWith(kRootId, rootLength))
        return nullptr;
    return GetInstance()->FindBelowRoot(path.Substring(rootLength, path.GetLength()));
}

GameCore::GameCoreEntity* BundleManager::FindBelowRoot(AsciiString const& rest) const
{
    if (m_rootNode == nullptr)
        return nullptr;
    char const* text = rest._GetPtr();
    // Drops the separator left over from the root id: "$ROOT_BundleManager$.menu" leaves ".menu",
    // and the lookup below the root then gets "menu".
    while (*text == '.')
        ++text;
    // A rest that is empty or made up of blanks means the root itself.
    if (text[std::strspn(text, kBlankCharacters)] == '\0')
        return m_rootNode;
    return m_rootNode->FindEntity(AsciiString(text));
}

std::vector<BundleEntity*> BundleManager::CollectBundles() const
{
    std::vector<BundleEntity*> bundles;
    if (m_rootNode == nullptr)
        return bundles;
    for (GameCore::GameCoreEntity* entity = m_rootNode->GetFirstChild(); entity != nullptr;)
    {
        if (entity->IsInstanceOf(BundleEntity::GetTypeInfoStatic()))
        {
            bundles.push_back(static_cast<BundleEntity*>(entity));
            // References hold no bundles: their subtrees need no visit.
            entity = entity->GetIterateNextSkipChildren(m_rootNode);
            continue;
        }
        // An entity that is not a bundle is descended into, so bundles nested below other nodes
        // are found too.
        entity = entity->GetIterateNext(m_rootNode);
    }
    return bundles;
}

void BundleManager::Update(float)
{
    if (m_rootNode == nullptr)
        return;
    if (!m_startupLoadsDone)
    {
        // Set before the loads, so the start-up pass runs once per tree. It belongs to the first
        // update, not to LoadBundleManager, so bundles added in between take part as well.
        m_startupLoadsDone = true;
        for (BundleEntity* bundle : CollectBundles())
        {
            if (bundle->GetLoadOnStartup())
                bundle->LoadContent();
        }
    }
    // Collected again after the start-up loads, so that bundles which those loads added or removed
    // are taken into account.
    std::vector<BundleEntity*> const bundles = CollectBundles();
    for (BundleEntity* bundle : bundles)
        bundle->Update();
    std::vector<BundleEntity*> unload;
    for (BundleEntity* bundle : bundles)
    {
        // The dependant entity is held weakly, so it reads null once the entity is destroyed, and
        // also if none was ever set. Auto-unload therefore needs its own flag to tell which
        // bundles this applies to.
        if (bundle->IsContentLoaded() && bundle->IsAutoUnloadEnabled() && bundle->GetDependantSceneEntity() == nullptr)
            unload.push_back(bundle);
    }
    for (BundleEntity* bundle : unload)
        bundle->UnloadContent();
}

void BundleManager::SaveAll()
{
    // Goes by path through SaveEntity, so its checks apply here too and the unbundled bundle is
    // skipped.
    for (BundleEntity* bundle : CollectBundles())
        SaveEntity(AsciiString(bundle->GetPathFromRoot().c_str()));
}

void BundleManager::SaveEntity(AsciiString const& path)
{
    if (m_rootNode == nullptr)
        return;
    u32 const rootLength = static_cast<u32>(std::strlen(kRootId));
    if (!path.BeginsWith(kRootId, rootLength))
        return;
    GameCore::GameCoreEntity* entity = FindBelowRoot(path.Substring(rootLength, path.GetLength()));
    // The unbundled bundle only collects references made at run time for requests without an
    // owner, and is not written to a file.
    if (entity == nullptr || !entity->IsInstanceOf(BundleEntity::GetTypeInfoStatic()) || entity == GetUnbundled())
        return;
    BundleEntity* bundle = static_cast<BundleEntity*>(entity);
    AsciiString file;
    StringFormat(file, kBundleFilePattern, bundle->GetId());
    // Replaces any earlier path, so a renamed bundle is written under its current id. SaveXML then
    // finds a path and keeps it.
    bundle->SetAssetFilePath(file);
    bundle->SaveXML();
}

void BundleManager::Destroy()
{
    // A job must not outlive the manager's tree: at shutdown the file systems and the sound
    // manager it reads go next.
    std::vector<SmartPtr<Job>> jobs;
    {
        ScopedCriticalSection guard(m_lock);
        // The list is taken out under the lock and waited for outside it. A job that needs m_lock
        // to finish, for example to report a problem, would otherwise block against this thread
        // for ever.
        jobs.swap(m_jobs);
    }
    // All jobs are cancelled before the first wait, so the later ones can wind down while an
    // earlier one is waited for.
    for (SmartPtr<Job> const& job : jobs)
        job->Cancel();
    for (SmartPtr<Job> const& job : jobs)
        job->WaitUntilDone();
    GameCore::DestroyEntity(m_rootNode);
    m_rootNode = nullptr;
    m_unbundled.Clear();
    // A new tree starts afresh: its start-up bundles load on its first update.
    m_startupLoadsDone = false;
    // These locals outlive the locked block below, so assets whose last owner was a list are
    // destroyed after m_lock has been released.
    std::vector<SmartPtr<BundleTexture>> textures;
    std::vector<SmartPtr<BundleAsset>> sounds;
    std::vector<SmartPtr<BundleAsset>> models;
    std::vector<SmartPtr<BundleAsset>> animations;
    {
        ScopedCriticalSection guard(m_lock);
        textures.swap(m_textures);
        sounds.swap(m_sounds);
        models.swap(m_models);
        animations.swap(m_animations);
        // Forgets the messages already given, so that the same problem is reported again for a new
        // tree.
        m_reported.clear();
    }
}

BundleEntity* BundleManager::GetUnbundled() const
{
    GameCore::GameCoreEntity* entity = m_unbundled.Get();
    // The cast needs no type check: m_unbundled is set in one place only, from a child requested
    // with the bundle type.
    return entity != nullptr ? static_cast<BundleEntity*>(entity) : nullptr;
}

BundleTexturePtr BundleManager::LoadTexture(AsciiString const& name, bool wrap, Texture::Pow2RescaleMethod rescaleMethod,
                                            bool mipMaps, bool filter, GameCore::GameCoreEntity* owner)
{
    EntityWeakPtr bundleOwner;
    // Without an owner the weak pointer stays empty, which later sends the reference to the
    // unbundled bundle.
    if (owner != nullptr)
        bundleOwner = owner->GetSceneBundle();
    return LoadTextureInternal(name, wrap, static_cast<u32>(rescaleMethod), mipMaps, filter, true, bundleOwner);
}

BundleTexturePtr BundleManager::LoadTextureInternal(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps,
                                                    bool filter, bool createReference, EntityWeakPtr const& owner)
{
    if (m_rootNode == nullptr || name.IsEmpty())
        return BundleTexturePtr();
    AsciiString const canonical = NormalizePath(name);
    SmartPtr<BundleTexture> texture;
    {
        // Search and insertion share one locked section; if the lock were dropped in between, two
        // threads could each add the same texture.
        ScopedCriticalSection guard(m_lock);
        for (SmartPtr<BundleTexture> const& entry : m_textures)
        {
            // The settings are part of the match, not just the name, so one file may be present
            // several times with different options.
            if (entry->CheckForMatch(canonical, wrap, rescaleMethod, mipMaps, filter))
            {
                texture = entry;
                break;
            }
        }
        if (!texture)
        {
            texture = new BundleTexture(canonical, wrap, rescaleMethod, mipMaps, filter);
            m_textures.push_back(texture);
        }
    }
    if (createReference)
        InvokeLater(Delegate<void()>([this, texture, owner]() { CreateAssetReference(texture, owner); }));
    return BundleTexturePtr(texture);
}

WeakPtr<BundleAsset> BundleManager::LoadSoundInternal(AsciiString const& name, bool createReference,
                                                      EntityWeakPtr const& owner)
{
    if (m_rootNode == nullptr || name.IsEmpty() || s_soundAssetFactory == nullptr)
        return WeakPtr<BundleAsset>();
    AsciiString const canonical = NormalizePath(name);
    SmartPtr<BundleAsset> sound;
    {
        ScopedCriticalSection guard(m_lock);
        for (SmartPtr<BundleAsset> const& entry : m_sounds)
        {
            // Unlike textures, sounds have no settings to compare; the canonical name alone
            // identifies them.
            if (entry->GetName().Equals(canonical))
            {
                sound = entry;
                break;
            }
        }
        if (!sound)
        {
            // The factory runs with m_lock held. A null result is not stored, so a later request
            // for the same name tries again.
            sound = s_soundAssetFactory(canonical);
            if (!sound)
                return WeakPtr<BundleAsset>();
            m_sounds.push_back(sound);
        }
    }
    if (createReference)
    {
        // The sound's reference is made and loaded right away on the calling thread; only its
        // placement in the tree is put off. If no reference can be created, the sound is still
        // returned.
        BundleAssetReference* reference = CreateReferenceEntity(kSoundReferenceType);
        if (reference != nullptr)
        {
            reference->SetupNiceValues(canonical);
            sound->SetParentRef(reference);
            reference->LoadContent();
            PostPlacement(reference, owner);
        }
    }
    // The caller gets a weak pointer; the strong one in m_sounds keeps the sound alive until
    // Destroy empties the list.
    return WeakPtr<BundleAsset>(sound);
}

BundleAssetReference* BundleManager::CreateReferenceEntity(char const* typeName)
{
    ScopedCriticalSection lock(GameCore::Internal::GetCriticalSection());
    // The kind is looked up by type name, so this code needs no knowledge of the concrete sound
    // reference class.
    GameCore::Entities::IEntityBuilder* builder =
        QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(typeName));
    if (builder == nullptr)
        return nullptr;
    GameCore::GameCoreEntity* entity = builder->Create();
    if (entity == nullptr)
        return nullptr;
    // The cast below relies on this check; an entity of another type is destroyed because nobody
    // else knows about it.
    if (!entity->IsInstanceOf(BundleAssetReference::GetTypeInfoStatic()))
    {
        GameCore::DestroyEntity(entity);
        return nullptr;
    }
    return static_cast<BundleAssetReference*>(entity);
}

void BundleManager::PostPlacement(BundleAssetReference* reference, EntityWeakPtr const& owner)
{
    // The queued call holds the reference as a plain pointer, so it has to stay alive until the
    // call has run.
    InvokeLater(Delegate<void()>([this, reference, owner]() { AddEntityToBundleTree(reference, owner); }));
}

void BundleManager::CreateAssetReference(SmartPtr<BundleTexture> texture, EntityWeakPtr owner)
{
    if (!texture)
        return;
    AsciiString const id =
        BundleTextureReference::CreateUniqueIDString(texture->GetName(), texture->GetWrap(), texture->GetRescaleMethod(),
                                                     texture->GetMipMaps(), texture->GetFilter());
    GameCore::GameCoreEntity* target = owner.Get();
    // The id is looked up as one child id: a folder name with a dot in it must not read as a path.
    if (target != nullptr && target->GetChild(id) != nullptr)
        return;
    BundleTextureReference* reference = nullptr;
    {
        ScopedCriticalSection lock(GameCore::Internal::GetCriticalSection());
        reference = GameCore::Internal::CreateEntity<BundleTextureReference>(BundleTextureReference::GetTypeInfoStatic());
    }
    reference->SetupNiceValues(texture->GetName(), texture->GetWrap(), texture->GetRescaleMethod(),
                               texture->GetMipMaps(), texture->GetFilter());
    texture->SetParentRef(reference);
    // Has to precede the placement: LoadContent fetches the asset, and AddEntityToBundleTree
    // recognises duplicates by that asset.
    reference->LoadContent();
    AddEntityToBundleTree(reference, owner);
}

void BundleManager::AddEntityToBundleTree(BundleAssetReference* reference, EntityWeakPtr owner)
{
    if (reference == nullptr)
        return;
    // Held strongly for the whole method, so the asset remains valid for the comparisons and past
    // the destruction of a duplicate reference.
    SmartPtr<BundleAsset> const asset = reference->GetAsset();
    GameCore::GameCoreEntity* target = owner.Get();
    if (target == nullptr)
    {
        GameCore::GameCoreEntity* unbundled = GetUnbundled();
        for (GameCore::GameCoreEntity* entity = m_rootNode != nullptr ? m_rootNode->GetFirstChild() : nullptr;
             entity != nullptr;)
        {
            // The unbundled subtree is left out here, since its direct children are checked
            // further down like those of any other target.
            if (entity == unbundled)
            {
                entity = entity->GetIterateNextSkipChildren(m_rootNode);
                continue;
            }
            if (asset && entity != reference && entity->IsInstanceOf(BundleAssetReference::GetTypeInfoStatic()) &&
                static_cast<BundleAssetReference*>(entity)->GetAsset() == asset)
            {
                // A real bundle already refers to the asset, so an ownerless request needs no
                // entry of its own. If the texture is in "menu", for example, nothing is added to
                // the unbundled bundle.
                GameCore::Internal::MarkEntityForDelete(reference);
                return;
            }
            entity = entity->GetIterateNext(m_rootNode);
        }
        target = unbundled;
    }
    // Without a tree (destroyed meanwhile) there is nowhere to put it.
    if (target == nullptr)
    {
        GameCore::DestroyEntity(reference);
        return;
    }
    // Looks at direct children only and compares assets, not ids. A reference lying in a folder of
    // the target does not count as a duplicate.
    for (GameCore::GameCoreEntity* child = target->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (asset && child != reference && child->IsInstanceOf(BundleAssetReference::GetTypeInfoStatic()) &&
            static_cast<BundleAssetReference*>(child)->GetAsset() == asset)
        {
            GameCore::DestroyEntity(reference);
            return;
        }
    }
    target->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_BUNDLE_MANAGER);
}

void BundleManager::QueueJob(SmartPtr<Job> const& job)
{
    {
        ScopedCriticalSection guard(m_lock);
        // Finished jobs are weeded out with each new one, so the list does not grow for the whole
        // run.
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                                    [](SmartPtr<Job> const& queued) { return queued->IsFinished(); }),
                     m_jobs.end());
        // Listed before it is queued, so a job that has started is already known to Destroy. The
        // queueing itself happens after m_lock is released.
        m_jobs.push_back(job);
    }
    GetWorkGroup()->QueueJob(job, true);
}

void BundleManager::SetWorkGroup(WorkGroup* group)
{
    m_workGroup = group;
}

WorkGroup* BundleManager::GetWorkGroup() const
{
    // An explicitly set group takes precedence; setting null returns to the shared one.
    return m_workGroup != nullptr ? m_workGroup : WorkGroup::GetInstance();
}

void BundleManager::InvokeLater(Delegate<void()> const& call)
{
    m_invokeLater(call);
}

void BundleManager::ReportProblem(char const* text, AsciiString const& name)
{
    std::string message(text);
    message.append(name._GetPtr(), name.GetLength());
    ScopedCriticalSection guard(m_lock);
    // The full message is the key: the same text with the same name is reported once until Destroy
    // clears the set, while another name gets its own report.
    if (!m_reported.insert(message).second)
        return;
    // Called with m_lock held, which also keeps reports from several threads from overlapping.
    m_reporter(message.c_str());
}

u32 BundleManager::GetTextureCount()
{
    // Requests append to the lists under the same lock, so this and the following counters take it
    // before reading a size.
    ScopedCriticalSection guard(m_lock);
    return static_cast<u32>(m_textures.size());
}

u32 BundleManager::GetSoundCount()
{
    ScopedCriticalSection guard(m_lock);
    return static_cast<u32>(m_sounds.size());
}

u32 BundleManager::GetModelCount()
{
    ScopedCriticalSection guard(m_lock);
    return static_cast<u32>(m_models.size());
}

u32 BundleManager::GetAnimationCount()
{
    ScopedCriticalSection guard(m_lock);
    return static_cast<u32>(m_animations.size());
}

} // namespace Bundle
} // namespace Vantle
