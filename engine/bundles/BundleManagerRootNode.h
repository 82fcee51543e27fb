#pragma once

#include "gamecore/SceneRoot.h"

namespace Vantle
{
namespace Bundle
{

/// The root of the bundle tree; its children are bundles.
class BundleManagerRootNode : public GameCore::SceneRoot
{
public:
    class Builder;

    /// The type record ("BundleManagerRootNode").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Children must fulfil "BundleEntity".
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    BundleManagerRootNode();
};

class BundleManagerRootNode::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("BundleManagerRootNode") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &BundleManagerRootNode::GetTypeInfoStatic(); }
};

} // namespace Bundle
} // namespace Vantle
