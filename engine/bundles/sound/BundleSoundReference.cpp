/*
 * Lets a bundle entity name a sound and hold the matching asset. The name lives in a "SoundName"
 * property; the constructor and OnPropertyChanged keep a normalised copy of it, and the fetch asks
 * the bundle manager for the asset by that copy. The type record ties the class to its base
 * record, its contracts and the builder that creates instances.
 */
#include "bundles/sound/BundleSoundReference.h"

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

static const u32 kSoundReferenceCategoryBits = 1;
static char const* const kAssetContract = "BundleAsset";
static char const* const kSoundContract = "BundleSound";
static char const* const kSoundCategory = "Sound Settings";
static char const* const kAudioPickerEditor = "AudioPicker";
static char const* const kRenamePrefix = "BundleSound";

static MetaDataProperty<AsciiString> const& GetSoundNameProperty()
{
    using namespace GameCore::PropertyAnnotations;
    // Built on first use, so it is ready even when an entity is created during static
    // initialisation.
    static MetaDataProperty<AsciiString> const s_property(
        "SoundName", AsciiString(), MakePropertyHeader(Category(kSoundCategory), EditorParam(kAudioPickerEditor)));
    return s_property;
}

UIComponentTypeInfo& BundleSoundReference::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleSoundReference"), QuoinUI::GenerateCustomTypeId(),
                                          kSoundReferenceCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleSoundReference::GetContracts,
                                          &BundleAssetReference::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Binding this reference at start-up forces the type record to be built even if no other code asks
// for it.
static UIComponentTypeInfo& s_bundleSoundReferenceTypeRegistration = BundleSoundReference::GetTypeInfoStatic();

void BundleSoundReference::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kAssetContract));
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kSoundContract));
}

GameCore::GameCoreEntity* BundleSoundReference::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleSoundReference>(BundleSoundReference::GetTypeInfoStatic());
}

BundleSoundReference::BundleSoundReference() : m_soundNameEntry(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    m_soundNameEntry = EnterProperty(GetSoundNameProperty(), GetPropertyMap());
    // Takes over the property's initial value, so the copy agrees with it before any change is
    // reported.
    if (m_soundNameEntry != nullptr)
        m_soundName = BundleManager::NormalizePath(m_soundNameEntry->GetValue());
}

void BundleSoundReference::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    BundleAssetReference::OnPropertyChanged(entry);
    // Entries are told apart by address; changes to other properties are left to the base class.
    if (entry == nullptr || entry != m_soundNameEntry)
        return;
    // The rename works from the name as entered, while lookups use the normalised form.
    RenameFromName(kRenamePrefix, m_soundNameEntry->GetValue());
    m_soundName = BundleManager::NormalizePath(m_soundNameEntry->GetValue());
}

void BundleSoundReference::SetupNiceValues(AsciiString const& name)
{
    SetId(CreateName(name));
    SetEditorHeaderDirty();
    m_soundNameEntry->SetValue(name);
}

void BundleSoundReference::FetchAssetFromBundleManager()
{
    // An asset already held is kept, so repeated calls make no further requests.
    if (GetAsset())
        return;
    WeakPtr<BundleAsset> const handle =
        BundleManager::GetInstance()->LoadSoundInternal(m_soundName, false, BundleManager::EntityWeakPtr(this));
    // A dead handle locks to null and leaves the reference without an asset, so a later call asks
    // again.
    SetAsset(handle.Lock());
}

} // namespace Bundle
} // namespace Vantle
