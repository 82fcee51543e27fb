#pragma once

#include "core/base/Types.h"
#include "core/streams/DataStreamWriter.h"

#include <string>
#include <vector>

namespace Vantle
{

class ComponentInstantiationAnimation;
class ComponentInstantiationDefinition;
class SkuDefinition;

namespace QuoinUI
{
class LoadedPropertyMap;
} // namespace QuoinUI

/// Writes a definition tree as a binary screen file of the newest version, big-endian, every text
/// inline: the header with the root's opaque block and workspace size, the SKU and component type
/// names the tree uses, then one component packet per node, parents before children.
class ScreenFileWriter
{
public:
    /// Collects the SKUs and types of the tree under the root.
    explicit ScreenFileWriter(ComponentInstantiationDefinition const& root);

    /// The whole file.
    std::vector<u8> WriteFile() const;
    /// One component's animation map.
    void WriteAnimationMap(DataStreamWriter& writer, ComponentInstantiationDefinition const& node) const;
    /// A property map: "SPME" when empty, else ten sections.
    void WritePropertyMap(DataStreamWriter& writer, QuoinUI::LoadedPropertyMap const& map) const;

    std::vector<std::string> const& GetSkuNames() const { return m_skuNames; }
    std::vector<std::string> const& GetTypeNames() const { return m_typeNames; }

private:
    void Collect(ComponentInstantiationDefinition const& node);
    void CollectSku(std::string const& name);
    u32 SkuIndex(std::string const& name) const;
    u32 TypeIndex(std::string const& name) const;
    void WriteComponent(DataStreamWriter& writer, ComponentInstantiationDefinition const& node, i32 parentIndex) const;
    void WriteAnimation(DataStreamWriter& writer, ComponentInstantiationAnimation const& animation) const;

    ComponentInstantiationDefinition const& m_root;
    std::vector<std::string> m_skuNames;
    std::vector<std::string> m_typeNames;
};

} // namespace Vantle
