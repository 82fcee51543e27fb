/*
 * Gathers the name, two flags and the animation children of a model entity into one settings value
 * and asks the bundle manager for a model that covers it. The children are read when the asset is
 * fetched, so animation references must be in place under the model before that call. The
 * constructor and OnPropertyChanged keep the name normalized, and the id carries a suffix for each
 * flag that is on.
 */
#include "bundles/model/BundleModelReference.h"

#include "bundles/BundleAsset.h"
#include "bundles/BundleManager.h"
#include "bundles/BundlePropertyHeader.h"
#include "bundles/model/BundleAnimationReference.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace Bundle
{

using GameCore::MetaData::MetaDataProperty;

static const u32 kModelReferenceCategoryBits = 1;
static char const* const kModelAssetContract = "BundleAsset";
static char const* const kModelChildContract = "BundleAnimation";
static char const* const kModelCategory = "Model Settings";
static char const* const kBinModelCategory = "BinModel Settings";
static char const* const kSkinModelCategory = "SkinModel Settings";
static char const* const kModelRenamePrefix = "BundleModel";
static char const* const kCrowdSuffix = " (C)";
static char const* const kTranslatedSuffix = " (T)";

static MetaDataProperty<AsciiString> const& GetModelNameProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<AsciiString> const s_property("ModelName", AsciiString(),
                                                          MakePropertyHeader(Category(kModelCategory)));
    return s_property;
}

static MetaDataProperty<bool> const& GetTranslateBinModelProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("TranslateBinModel", true, MakePropertyHeader(Category(kBinModelCategory)));
    return s_property;
}

static MetaDataProperty<bool> const& GetCrowdRenderProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("CrowdRender", false, MakePropertyHeader(Category(kSkinModelCategory)));
    return s_property;
}

UIComponentTypeInfo& BundleModelReference::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleModelReference"), QuoinUI::GenerateCustomTypeId(),
                                          kModelReferenceCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleModelReference::GetContracts,
                                          &BundleAssetReference::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_bundleModelReferenceTypeRegistration = BundleModelReference::GetTypeInfoStatic();

void BundleModelReference::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kModelAssetContract));
    // BundleAnimationReference puts this same name in its first set; the two spellings must stay
    // equal to pair up.
    sets.m_second.insert(UIComponentTypeInfo::ContractName(kModelChildContract));
}

GameCore::GameCoreEntity* BundleModelReference::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleModelReference>(BundleModelReference::GetTypeInfoStatic());
}

BundleModelReference::BundleModelReference() : m_modelNameEntry(nullptr), m_translateEntry(nullptr), m_crowdEntry(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    UIPropertyMap& map = GetPropertyMap();
    m_modelNameEntry = EnterProperty(GetModelNameProperty(), map);
    m_translateEntry = EnterProperty(GetTranslateBinModelProperty(), map);
    m_crowdEntry = EnterProperty(GetCrowdRenderProperty(), map);
    if (m_modelNameEntry != nullptr)
        m_modelName = BundleManager::NormalizePath(m_modelNameEntry->GetValue());
}

// Reads the flags from their entries, so these must be set before the call. With both on, a base
// name of "hero" becomes "hero (C) (T)"; with the property defaults it becomes "hero (T)".
AsciiString BundleModelReference::CreateName(AsciiString const& name) const
{
    std::string id(BundleAssetReference::CreateName(name)._GetPtr());
    if (m_crowdEntry != nullptr && m_crowdEntry->GetValue())
        id += kCrowdSuffix;
    if (m_translateEntry != nullptr && m_translateEntry->GetValue())
        id += kTranslatedSuffix;
    return AsciiString(id.c_str());
}

void BundleModelReference::UpdateSettings()
{
    // A missing entry counts as the property's default: true here, false for crowd rendering.
    m_settings.translateBinModel = m_translateEntry == nullptr || m_translateEntry->GetValue();
    m_settings.crowdRender = m_crowdEntry != nullptr && m_crowdEntry->GetValue();
    for (GameCore::GameCoreEntity* child : GetChildrenInternal())
    {
        // Children of other types are skipped, which also makes the cast below valid.
        if (child == nullptr || !child->IsInstanceOf(BundleAnimationReference::GetTypeInfoStatic()))
            continue;
        AsciiString const name =
            BundleManager::NormalizePath(static_cast<BundleAnimationReference*>(child)->GetAssetName());
        // Names given through SetupNiceValues are already in the list, and a child naming the same
        // file does not add it twice.
        if (!m_settings.HasAnimation(name))
            m_settings.animations.push_back(name);
    }
}

// Needs all three entries to exist. The flags are written before the id because CreateName reads
// them.
void BundleModelReference::SetupNiceValues(AsciiString const& name, SettingsStruct const& settings)
{
    // Keeps the caller's animation list, which has no property of its own; UpdateSettings later
    // overwrites the flags and adds to the list.
    m_settings = settings;
    m_translateEntry->SetValue(settings.translateBinModel);
    m_crowdEntry->SetValue(settings.crowdRender);
    SetId(CreateName(name));
    SetEditorHeaderDirty();
    m_modelNameEntry->SetValue(name);
}

void BundleModelReference::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    BundleAssetReference::OnPropertyChanged(entry);
    // A null entry would equal a missing name property and be dereferenced below. The flags need
    // no work here, as UpdateSettings reads them at fetch time.
    if (entry == nullptr || entry != m_modelNameEntry)
        return;
    // The common renaming rule, with this kind's own name form.
    if (GetId().BeginsWith(kModelRenamePrefix, u32(std::char_traits<char>::length(kModelRenamePrefix))))
    {
        // An id such as "hero (T)" does not begin with the prefix and is left alone.
        SetId(CreateName(m_modelNameEntry->GetValue()));
        SetEditorHeaderDirty();
    }
    m_modelName = BundleManager::NormalizePath(m_modelNameEntry->GetValue());
}

void BundleModelReference::FetchAssetFromBundleManager()
{
    if (GetAsset())
        return;
    // Must precede the request, which would otherwise carry old flags and miss the children's
    // animations.
    UpdateSettings();
    WeakPtr<BundleAsset> const handle = BundleManager::GetInstance()->LoadSubModelInternal(
        m_modelName, m_settings, false, BundleManager::EntityWeakPtr(this));
    // Locking turns the weak handle into a strong pointer for this reference to hold.
    SetAsset(handle.Lock());
}

} // namespace Bundle
} // namespace Vantle
