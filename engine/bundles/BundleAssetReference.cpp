/*
 * Connects an entity in the bundle tree to one shared asset and turns the asset's state into
 * editor row colours. Loading fetches the asset if none is held, registers this reference as a
 * user, subscribes to the asset's events and then requests the load. The events come back through
 * AssetLoaded and AssetUnloaded, which tell the listeners and recolour the row. Recolouring also
 * marks the bundle above as dirty, so its status follows on that bundle's next Update. Derived
 * kinds supply the fetch, and FreeAsset undoes the whole arrangement.
 */
#include "bundles/BundleAssetReference.h"

#include "bundles/BundleAsset.h"
#include "bundles/BundleEntity.h"
#include "core/math/Colour.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace Bundle
{

static const u32 kReferenceCategoryBits = 1;
static const u32 kIdleRowColour = 0xFF5A5A5Au;
static const u32 kIdleSelectedRowColour = 0xFF888888u;
static const u32 kInUseRowColour = 0xFF39B54Au;
static const u32 kInUseSelectedRowColour = 0xFF7CC576u;
static const u32 kLoadedElsewhereRowColour = 0xFF0072BCu;
static const u32 kLoadedElsewhereSelectedRowColour = 0xFF0072BCu;
static const u32 kErrorRowColour = 0xFFCC0000u;
static const u32 kErrorSelectedRowColour = 0xFFCC3A3Au;

UIComponentTypeInfo& BundleAssetReference::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleAssetReference"), QuoinUI::GenerateCustomTypeId(),
                                          kReferenceCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleAssetReference::GetContracts,
                                          &GameCore::GameCoreEntity::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Builds the type record at program start even if no other code asks for it. Because the record is
// a function-local static, a derived type's registration that happens to run earlier can still use
// it as its base.
static UIComponentTypeInfo& s_bundleAssetReferenceTypeRegistration = BundleAssetReference::GetTypeInfoStatic();

void BundleAssetReference::GetContracts(UIComponentTypeInfo::EntityContractSets&)
{
}

GameCore::GameCoreEntity* BundleAssetReference::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleAssetReference>(BundleAssetReference::GetTypeInfoStatic());
}

BundleAssetReference::BundleAssetReference() : m_isUsingAsset(false), m_subscribed(false)
{
    SetTypeInfo(&GetTypeInfoStatic());
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(kIdleRowColour));
    header.SetEditorSelectedRowColour(Colour(kIdleSelectedRowColour));
    SetEditorHeaderDirty();
}

BundleAssetReference::~BundleAssetReference()
{
    // Removes the delegates bound to this object; left in place, the asset would call into a
    // destroyed reference.
    FreeAsset();
}

void BundleAssetReference::LoadContent()
{
    if (!m_asset)
        FetchAssetFromBundleManager();
    if (!m_asset)
        return;
    // The subscription is made before the load request, so a load that finishes at once still
    // reaches AssetLoaded. When AddUser answers false, the flag and the subscription stay as they
    // are, yet the load is still requested.
    if (m_asset->AddUser(this))
    {
        m_isUsingAsset = true;
        Subscribe();
    }
    m_asset->LoadContent();
}

void BundleAssetReference::UnloadContent()
{
    if (!m_asset)
        return;
    // Cleared before RemoveUser, so an unload event raised inside that call already finds the
    // reference no longer using the asset.
    m_isUsingAsset = false;
    m_asset->RemoveUser(this);
    SetVisualOfLoaded();
}

void BundleAssetReference::FreeAsset()
{
    if (!m_asset)
        return;
    m_isUsingAsset = false;
    m_asset->RemoveUser(this);
    // Needs m_asset to reach the event lists, so it must run before the pointer is reset.
    Unsubscribe();
    m_asset.Reset();
}

void BundleAssetReference::Subscribe()
{
    if (m_subscribed)
        return;
    m_subscribed = true;
    m_asset->GetOnUnloaded().Add(MakeDelegate(this, &BundleAssetReference::AssetUnloaded));
    m_asset->GetOnLoaded().Add(MakeDelegate(this, &BundleAssetReference::AssetLoaded));
}

void BundleAssetReference::Unsubscribe()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    m_asset->GetOnUnloaded().Remove(MakeDelegate(this, &BundleAssetReference::AssetUnloaded));
    m_asset->GetOnLoaded().Remove(MakeDelegate(this, &BundleAssetReference::AssetLoaded));
}

void BundleAssetReference::AssetLoaded(SmartPtr<BundleAsset>)
{
    // Listeners are told first and therefore still see the row colours of the previous state.
    m_onAssetLoaded.Dispatch(this);
    SetVisualOfLoaded();
}

void BundleAssetReference::AssetUnloaded(SmartPtr<BundleAsset>)
{
    m_onAssetUnloaded.Dispatch(this);
    SetVisualOfLoaded();
}

void BundleAssetReference::SetVisualOfLoaded()
{
    u32 row = kIdleRowColour;
    u32 selected = kIdleSelectedRowColour;
    // An asset that is absent or not loaded leaves the idle colours. Among loaded assets an error
    // outranks use: a failed asset that this reference uses gets 0xFFCC0000, not the in-use
    // 0xFF39B54A.
    if (m_asset && m_asset->GetLoadState() == LoadState::LOADSTATE_LOADED)
    {
        if (m_asset->GetErrorInLoading())
        {
            row = kErrorRowColour;
            selected = kErrorSelectedRowColour;
        }
        else if (m_isUsingAsset)
        {
            row = kInUseRowColour;
            selected = kInUseSelectedRowColour;
        }
        else
        {
            row = kLoadedElsewhereRowColour;
            selected = kLoadedElsewhereSelectedRowColour;
        }
    }
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(row));
    header.SetEditorSelectedRowColour(Colour(selected));
    SetEditorHeaderDirty();
    if (BundleEntity* bundle = FindOwningBundle())
        bundle->UpdateStatus();
}

BundleEntity* BundleAssetReference::FindOwningBundle()
{
    for (GameCore::GameCoreEntity* entity = GetParent(); entity != nullptr; entity = entity->GetParent())
    {
        if (entity->IsInstanceOf(BundleEntity::GetTypeInfoStatic()))
            return static_cast<BundleEntity*>(entity);
    }
    return nullptr;
}

void BundleAssetReference::OnAddedToParent(GameCore::HierarchyChangeEventArgs const& args)
{
    if (BundleEntity* bundle = FindOwningBundle())
        bundle->UpdateStatus();
    GameCoreEntity::OnAddedToParent(args);
}

void BundleAssetReference::OnRemovedFromParent(GameCore::HierarchyChangeEventArgs const& args)
{
    UnloadContent();
    // UnloadContent returns early when there is no asset, so the bundle is marked here as well:
    // losing a reference changes its totals either way.
    if (BundleEntity* bundle = FindOwningBundle())
        bundle->UpdateStatus();
    GameCoreEntity::OnRemovedFromParent(args);
}

Json::Value BundleAssetReference::GetDebugStrBody() const
{
    Json::Value body = GameCoreEntity::GetDebugStrBody();
    body["m_isUsingAsset"] = m_isUsingAsset;
    // "m_asset" is the text "NULL" without an asset and an object otherwise; "errorInLoading"
    // appears only when the asset reports an error.
    if (!m_asset)
    {
        body["m_asset"] = "NULL";
        return body;
    }
    Json::Value asset(Json::objectValue);
    if (m_asset->GetErrorInLoading())
        asset["errorInLoading"] = "TRUE";
    asset["loadState"] = LoadState::ToString(m_asset->GetLoadState());
    asset["userCount"] = m_asset->GetUserCount();
    asset["fileName"] = m_asset->GetName()._GetPtr();
    body["m_asset"] = asset;
    return body;
}

void BundleAssetReference::RenameFromName(char const* prefix, AsciiString const& name)
{
    AsciiString const& id = GetId();
    u32 const length = static_cast<u32>(std::char_traits<char>::length(prefix));
    if (!id.BeginsWith(prefix, length))
        return;
    SetId(CreateName(name));
    SetEditorHeaderDirty();
}

AsciiString BundleAssetReference::CreateName(AsciiString const& name)
{
    AsciiString result = name;
    // Example: in "ui\panel.png" the last dot has index 8, so the first 8 characters remain and
    // become "ui/panel". A name without a dot keeps its full length.
    int const dot = name.LastIndexOf('.');
    if (dot >= 0)
        result = name.Substring(0, static_cast<unsigned int>(dot));
    return result.ReplaceAll('\\', '/');
}

} // namespace Bundle
} // namespace Vantle
