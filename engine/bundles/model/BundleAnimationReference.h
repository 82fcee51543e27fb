#pragma once

#include "bundles/BundleAssetReference.h"

namespace Vantle
{
namespace Bundle
{

/// The entity in a bundle that names an animation data file; under a model reference it also
/// names an animation of that model.
class BundleAnimationReference : public BundleAssetReference
{
public:
    class Builder;

    /// The type record ("BundleAnimationReference").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "BundleAsset" and "BundleAnimation".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleAnimationReference();

    /// Follows "AnimationName" (renaming and canonical name).
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void FetchAssetFromBundleManager() override;
    AsciiString const& GetAssetName() const override { return m_animationName; }
    void SetupNiceValues(AsciiString const& name) override;

private:
    /// "AnimationName"; the property map owns it.
    UIPropertyMapEntry<AsciiString>* m_animationNameEntry;
    AsciiString m_animationName;
};

class BundleAnimationReference::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleAnimationReference") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleAnimationReference::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
