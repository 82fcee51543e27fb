/*
 * Loads and unloads a group of asset references together and condenses their states into one
 * status with matching row colours. Requests come from code or from two editor properties that
 * behave like buttons; both ways end in ForEachReference, which walks the subtree. References
 * report changes by setting a dirty flag, and Update later does one recount however many of them
 * changed. The result is kept in m_contentLoaded, where it stays as it was until the next Update
 * with the flag set. Saving derives a file path from the id if none has been set.
 */
#include "bundles/BundleEntity.h"

#include "bundles/BundleAsset.h"
#include "bundles/BundleAssetReference.h"
#include "bundles/BundleFolder.h"
#include "bundles/BundlePropertyHeader.h"
#include "core/math/Colour.h"
#include "core/text/StringFormat.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/files/GameCoreEditor.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace Bundle
{

using GameCore::MetaData::MetaDataProperty;

static const u32 kBundleCategoryBits = 1;
static char const* const kBundleOwnContract = "BundleEntity";
static char const* const kBundleChildContract = "BundleAsset";
static char const* const kContentCategory = "Content";
static char const* const kToggleButtonEditor = "ToggleButton";
static char const* const kBundleSaveFilePattern = "bundles/{0}.xml";
static const u32 kBundleIdleRowColour = 0xFF5A5A5Au;
static const u32 kBundleIdleSelectedRowColour = 0xFF888888u;
static const u32 kLoadedRowColour = 0xFF39B54Au;
static const u32 kLoadedSelectedRowColour = 0xFF7CC576u;
static const u32 kLoadingRowColour = 0xFF104600u;
static const u32 kLoadingSelectedRowColour = 0xFF2C4325u;
static const u32 kIdleLoadedRowColour = 0xFF0072BCu;
static const u32 kIdleLoadedSelectedRowColour = 0xFF00AEEFu;

static MetaDataProperty<bool> const& GetUnloadContentProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property(
        "Unload content", false, MakePropertyHeader(Category(kContentCategory), EditorParam(kToggleButtonEditor)));
    return s_property;
}

static MetaDataProperty<bool> const& GetLoadContentProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property(
        "Load content", false, MakePropertyHeader(Category(kContentCategory), EditorParam(kToggleButtonEditor)));
    return s_property;
}

static MetaDataProperty<bool> const& GetLoadOnStartupProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("Load On Startup", false,
                                                   MakePropertyHeader(Category(kContentCategory)));
    return s_property;
}

UIComponentTypeInfo& BundleEntity::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleEntity"), QuoinUI::GenerateCustomTypeId(),
                                          kBundleCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleEntity::GetContracts, &GameCore::GameCoreEntity::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Forces the record, and with it the builder it holds, into being at program start.
static UIComponentTypeInfo& s_bundleEntityTypeRegistration = BundleEntity::GetTypeInfoStatic();

void BundleEntity::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kBundleOwnContract));
    sets.m_second.insert(UIComponentTypeInfo::ContractName(kBundleChildContract));
}

GameCore::GameCoreEntity* BundleEntity::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleEntity>(BundleEntity::GetTypeInfoStatic());
}

BundleEntity::BundleEntity()
    : m_unloadContentEntry(nullptr), m_loadContentEntry(nullptr), m_loadOnStartupEntry(nullptr), m_statusDirty(false),
      m_contentLoaded(false), m_autoUnload(0)
{
    SetTypeInfo(&GetTypeInfoStatic());
    // The returned entries are kept because OnPropertyChanged recognises a property by comparing
    // entry pointers, not names.
    m_unloadContentEntry = EnterProperty(GetUnloadContentProperty(), GetPropertyMap());
    m_loadContentEntry = EnterProperty(GetLoadContentProperty(), GetPropertyMap());
    m_loadOnStartupEntry = EnterProperty(GetLoadOnStartupProperty(), GetPropertyMap());
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(kBundleIdleRowColour));
    header.SetEditorSelectedRowColour(Colour(kBundleIdleSelectedRowColour));
    SetEditorHeaderDirty();
    // Property changes take effect from the start, including those the file loader makes.
    SetFinishedLoadingInternal(true);
}

BundleEntity::~BundleEntity() = default;

void BundleEntity::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    GameCoreEntity::OnPropertyChanged(entry);
    // Until the finished-loading flag is set, property changes are stored but trigger nothing; the
    // constructor sets it as its last step.
    if (!GetFinishedLoading() || entry == nullptr)
        return;
    if (entry == m_loadContentEntry && m_loadContentEntry->GetValue())
    {
        LoadContent();
        // Puts the button back so that it can be pressed again. Should this assignment raise
        // another change notification, the nested call finds the value false and does nothing.
        m_loadContentEntry->SetValue(false);
    }
    else if (entry == m_unloadContentEntry && m_unloadContentEntry->GetValue())
    {
        UnloadContent();
        m_unloadContentEntry->SetValue(false);
    }
}

bool BundleEntity::IsUnsaved() const
{
    return !m_entityAsset.IsEmpty() && m_entityAsset.IsUnsaved();
}

void BundleEntity::SetUnsaved()
{
    m_entityAsset.SetUnsaved();
}

bool BundleEntity::GetLoadOnStartup() const
{
    return m_loadOnStartupEntry != nullptr && m_loadOnStartupEntry->GetValue();
}

template <typename Action>
void BundleEntity::ForEachReference(Action action)
{
    // Passing this to GetIterateNext keeps the walk inside the bundle's subtree. The next entity
    // is worked out after the action returns, so an action must not remove or destroy the
    // reference it was given.
    for (GameCore::GameCoreEntity* entity = GetFirstChild(); entity != nullptr; entity = entity->GetIterateNext(this))
    {
        if (entity->IsInstanceOf(BundleAssetReference::GetTypeInfoStatic()))
            action(static_cast<BundleAssetReference*>(entity));
    }
}

void BundleEntity::LoadContent()
{
    ForEachReference([](BundleAssetReference* reference) { reference->LoadContent(); });
}

void BundleEntity::UnloadContent()
{
    ForEachReference([](BundleAssetReference* reference) { reference->UnloadContent(); });
}

void BundleEntity::Update()
{
    if (!m_statusDirty)
        return;
    // Cleared before the count, so a change reported while counting leads to another recount on
    // the next Update.
    m_statusDirty = false;
    u32 total = 0;
    u32 satisfied = 0;
    u32 idle = 0;
    u32 loading = 0;
    ForEachReference(
        [&](BundleAssetReference* reference)
        {
            ++total;
            // A folder has no asset that could load; without this case one folder would keep the
            // total above the satisfied count for good.
            if (reference->IsInstanceOf(BundleFolder::GetTypeInfoStatic()))
            {
                ++satisfied;
                return;
            }
            SmartPtr<BundleAsset> asset = reference->GetAsset();
            // A reference without an asset has been added to the total only, so the bundle cannot
            // count as fully satisfied while it is there.
            if (!asset)
                return;
            bool const inUse = reference->IsUsingAsset();
            LoadState::Type const state = asset->GetLoadState();
            // Only the load state is looked at: an asset that is in state loaded but has an error
            // still counts as satisfied when in use. One that is loading for other users only is
            // left out of all three counters.
            if (state == LoadState::LOADSTATE_LOADED)
                ++(inUse ? satisfied : idle);
            else if (state == LoadState::LOADSTATE_LOADING && inUse)
                ++loading;
        });
    u32 row = kBundleIdleRowColour;
    u32 selected = kBundleIdleSelectedRowColour;
    m_contentLoaded = false;
    // An empty bundle counts as loaded. Example: a folder, a used loaded asset and a used loading
    // asset give total 3, satisfied 2 and loading 1, so this test fails and the loading colours
    // are chosen. When the last asset finishes, satisfied becomes 3 and the bundle turns to
    // loaded.
    if (total == 0 || satisfied == total)
    {
        row = kLoadedRowColour;
        selected = kLoadedSelectedRowColour;
        m_contentLoaded = true;
    }
    else if (loading >= 1)
    {
        row = kLoadingRowColour;
        selected = kLoadingSelectedRowColour;
    }
    else if (idle >= 1)
    {
        // Nothing is loading for this bundle, but at least one of its assets is in memory without
        // this bundle's reference using it. The content counts as loaded here too, unlike in the
        // loading case.
        row = kIdleLoadedRowColour;
        selected = kIdleLoadedSelectedRowColour;
        m_contentLoaded = true;
    }
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(row));
    header.SetEditorSelectedRowColour(Colour(selected));
    SetEditorHeaderDirty();
}

void BundleEntity::SetDependantSceneEntity(GameCore::GameCoreEntity* entity)
{
    if (entity == nullptr)
        m_dependantSceneEntity.Clear();
    else
        m_dependantSceneEntity = entity;
}

void BundleEntity::InitAssetFilePath()
{
    // A path that is already set wins over the id, so a later rename does not move the file
    // through this method.
    if (!m_entityAsset.IsEmpty())
        return;
    AsciiString path;
    // A bundle with the id "menu" gets "bundles/menu.xml".
    StringFormat(path, kBundleSaveFilePattern, GetId());
    m_entityAsset.SetAssetFilePath(path);
}

bool BundleEntity::SaveXML()
{
    InitAssetFilePath();
    if (m_entityAsset.IsEmpty())
        return false;
    return GameCore::Editor::GameCoreEditor::GetInstance().SaveEntity(this, m_entityAsset);
}

} // namespace Bundle
} // namespace Vantle
