/*
 * Lets a bundle entity name an animation file and obtain the shared asset for it. The constructor
 * and OnPropertyChanged keep a normalized copy of the name property, and
 * FetchAssetFromBundleManager uses that copy for its request. BundleModelReference reads the same
 * copy through GetAssetName when it collects the animations of its children.
 */
#include "bundles/model/BundleAnimationReference.h"

#include "bundles/BundleAsset.h"
#include "bundles/BundleManager.h"
#include "bundles/BundlePropertyHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace Bundle
{

using GameCore::MetaData::MetaDataProperty;

static const u32 kAnimationReferenceCategoryBits = 1;
static char const* const kAssetContract = "BundleAsset";
static char const* const kAnimationContract = "BundleAnimation";
static char const* const kAnimationCategory = "Animation Settings";
static char const* const kAnimationRenamePrefix = "BundleAnimation";

static MetaDataProperty<AsciiString> const& GetAnimationNameProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<AsciiString> const s_property("AnimationName", AsciiString(),
                                                          MakePropertyHeader(Category(kAnimationCategory)));
    return s_property;
}

UIComponentTypeInfo& BundleAnimationReference::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleAnimationReference"), QuoinUI::GenerateCustomTypeId(),
                                          kAnimationReferenceCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleAnimationReference::GetContracts,
                                          &BundleAssetReference::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Builds the type record at static initialisation, before any instance asks for it.
static UIComponentTypeInfo& s_bundleAnimationReferenceTypeRegistration = BundleAnimationReference::GetTypeInfoStatic();

void BundleAnimationReference::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kAssetContract));
    // BundleModelReference puts this same name in its second set, so the spelling has to stay
    // equal in both places.
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kAnimationContract));
}

GameCore::GameCoreEntity* BundleAnimationReference::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleAnimationReference>(BundleAnimationReference::GetTypeInfoStatic());
}

BundleAnimationReference::BundleAnimationReference() : m_animationNameEntry(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    m_animationNameEntry = EnterProperty(GetAnimationNameProperty(), GetPropertyMap());
    if (m_animationNameEntry != nullptr)
        m_animationName = BundleManager::NormalizePath(m_animationNameEntry->GetValue());
}

void BundleAnimationReference::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    BundleAssetReference::OnPropertyChanged(entry);
    // The null test matters when the property pointer is null too: the two would compare equal and
    // the code below would dereference null.
    if (entry == nullptr || entry != m_animationNameEntry)
        return;
    RenameFromName(kAnimationRenamePrefix, m_animationNameEntry->GetValue());
    m_animationName = BundleManager::NormalizePath(m_animationNameEntry->GetValue());
}

// Needs the name entry to exist. The id is set before the name, so a change of name is handled
// with the new id in place.
void BundleAnimationReference::SetupNiceValues(AsciiString const& name)
{
    SetId(CreateName(name));
    SetEditorHeaderDirty();
    m_animationNameEntry->SetValue(name);
}

void BundleAnimationReference::FetchAssetFromBundleManager()
{
    // An asset already held is kept, and the manager is not asked again.
    if (GetAsset())
        return;
    // The false stops the manager from creating a further reference entity for a request that
    // comes from one.
    WeakPtr<BundleAsset> const handle =
        BundleManager::GetInstance()->LoadSubAnimationInternal(m_animationName, false, BundleManager::EntityWeakPtr(this));
    SetAsset(handle.Lock());
}

} // namespace Bundle
} // namespace Vantle
