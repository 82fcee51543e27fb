/*
 * Turns a binary screen file into a tree of component definitions. LoadScreen maps a screen name
 * to a path, LoadScreenFile opens it and owns the new root, and LoadFromSerializedData reads the
 * loader packet first, because components refer to its type names and string tables. Component
 * packets follow as a flat list; each is read into a node, and the nodes are linked by parent
 * index once reading has stopped. A damaged component makes the whole load fail at the file level,
 * although LoadFromSerializedData itself still assembles what it could read.
 */
#include "ui/screenfiles/SerializedScreenFileLoader.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"
#include "ui/screenfiles/SerializedComponentLoadedDataParser.h"
#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedPacketComponent.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

static char const* const kScreenFolder = "screens/";
static char const* const kScreenExtension = ".uiscreen";
/// Every component packet takes at least one word.
static const u32 kMinimumComponentSize = 4;

/// Whether linking the child under the parent would make the child its own ancestor.
static bool IsAncestorOrSelf(ComponentInstantiationDefinition const* candidate, ComponentInstantiationDefinition const* node)
{
    // Walks up the parent links from the node, which ends because linking refuses cycles.
    for (ComponentInstantiationDefinition const* current = node; current != nullptr; current = current->GetParent())
    {
        if (current == candidate)
            return true;
    }
    return false;
}

// Fills the caller's root, which stands for component 0. The root is changed before the later
// checks, so a result other than OK can leave it partly filled. failedComponent may be null and is
// written just for a damaged component, with the position of the first one.
SerializedScreenFileLoader::Result SerializedScreenFileLoader::LoadFromSerializedData(ComponentInstantiationDefinition& root,
                                                                                      SerializedScreenFileReader& reader,
                                                                                      u32* failedComponent)
{
    // A reader serves one load: a nonzero version means a header was already read through it.
    if (reader.GetFileVersion() != 0)
        return SCREENFILERESULT_ALREADY_READ;
    SerializedLoaderPacket& loader = reader.GetLoaderPacket();
    if (!loader.LoadHeader(reader))
        return SCREENFILERESULT_BAD_HEADER;
    root.SetOpaqueBlock(loader.GetOpaqueBlock());
    root.SetWorkspaceSize(_Point2D<int>(loader.GetWorkspaceWidth(), loader.GetWorkspaceHeight()));
    loader.Init();

    DataStreamReader& stream = reader.GetStream();
    stream.Read(loader.m_componentListTag);
    if (loader.m_componentListTag != SerializedLoaderPacket::kComponentListTag)
        return SCREENFILERESULT_NO_COMPONENTS;
    stream.Read(loader.m_componentStoredCount);
    loader.m_componentCount = loader.m_componentStoredCount;
    u32 count = loader.m_componentCount;
    if (count == 0)
        return SCREENFILERESULT_NO_COMPONENTS;
    char const* versionText = loader.GetScreenVersionText().c_str();
    root.SetVersion(ComponentInstantiationDefinition::Text(AsciiString(versionText != nullptr ? versionText : "")));

    // Nodes after the root are made as their packets are read; once the data has run out, the
    // rest could only be empty, unlinked nodes, so none is made for them.
    std::vector<ComponentInstantiationDefinition*> nodes;
    // Runs parallel to nodes. Parent positions are kept until the nodes exist, since a component
    // may name a parent that comes later in the list.
    std::vector<i32> parents;
    // The stored count is not relied on for memory: a count of 1000000 with 40 bytes left reserves
    // 40 / 4 + 1 = 11 slots. The extra one is for the root, which gets a slot even with no data
    // left.
    nodes.reserve(std::min<u32>(count, stream.GetRemaining() / kMinimumComponentSize + 1));
    Result result = SCREENFILERESULT_OK;
    for (u32 index = 0; index < count; ++index)
    {
        // Component 0 is attempted regardless, so the node list has the root at position 0.
        if (index > 0 && stream.HasError())
        {
            // Testing for OK keeps the first failure; later ones do not overwrite its position.
            if (result == SCREENFILERESULT_OK && failedComponent != nullptr)
                *failedComponent = index;
            result = SCREENFILERESULT_DAMAGED_COMPONENT;
            break;
        }
        ComponentInstantiationDefinition* node = index == 0 ? &root : new ComponentInstantiationDefinition();
        i32 parentIndex = -1;
        if (!Deserialize_Internal(*node, reader, parentIndex))
        {
            if (result == SCREENFILERESULT_OK && failedComponent != nullptr)
                *failedComponent = index;
            result = SCREENFILERESULT_DAMAGED_COMPONENT;
            // A failed node still takes its slot, because parent indices are list positions and
            // leaving it out would shift the later ones. Having no parent, it stays unlinked
            // unless it is the root.
            parentIndex = -1;
        }
        nodes.push_back(node);
        parents.push_back(parentIndex);
    }

    // The root stays the caller's: it is never linked below another node.
    for (std::size_t index = 1; index < nodes.size(); ++index)
    {
        i32 parentIndex = parents[index];
        // The sign and range tests must precede the lookup of the parent. Links are made in list
        // order, so if 3 names 4 and 4 names 3, 3 goes under 4 first; then 4 is refused, as it is
        // already an ancestor of 3. A refused link does not alter the result.
        if (parentIndex < 0 || static_cast<std::size_t>(parentIndex) >= nodes.size() ||
            static_cast<std::size_t>(parentIndex) == index || IsAncestorOrSelf(nodes[index], nodes[parentIndex]))
            continue;
        // From here the parent's tree owns the node, and deleting the parent deletes it too.
        nodes[parentIndex]->AppendChild(nodes[index]);
    }
    // Top-level nodes besides the root belong to no tree; each takes its subtree with it. They are
    // all found before any is deleted: a node listed after a deleted one may lie in its subtree.
    std::vector<ComponentInstantiationDefinition*> detached;
    for (std::size_t index = 1; index < nodes.size(); ++index)
    {
        if (nodes[index]->GetParent() == nullptr)
            detached.push_back(nodes[index]);
    }
    for (ComponentInstantiationDefinition* node : detached)
        delete node;
    // The closing word is stored without being checked, so it does not affect the result.
    stream.Read(loader.m_endWord);
    loader.m_componentCount = 0;
    return result;
}

// Reads one component packet and fills the node from it. On false the node is untouched and
// parentIndex keeps the caller's value; it is assigned last, after everything else has succeeded.
bool SerializedScreenFileLoader::Deserialize_Internal(ComponentInstantiationDefinition& node,
                                                      SerializedScreenFileReader& reader, i32& parentIndex)
{
    // Large: one property section and one track list per property type.
    std::unique_ptr<SerializedPacketComponent> packet(new SerializedPacketComponent());
    SerializedLoaderPacket& loader = reader.GetLoaderPacket();
    // The unsigned comparison also rejects the initial index 0xFFFFFFFF, so the lookups below stay
    // within the loader's type names.
    if (!Read(reader, *packet) || packet->m_body.m_templateIndex >= loader.GetTemplateCount())
        return false;
    u32 templateIndex = packet->m_body.m_templateIndex;
    node.SetTemplateChild(packet->m_header.m_templateChild != 0);
    node.SetTypeAndTemplate(loader.GetTemplateName(templateIndex), loader.GetComponentTemplateAt(templateIndex));
    if (node.IsScreenRoot())
    {
        char const* versionText = loader.GetScreenVersionText().c_str();
        node.SetVersion(ComponentInstantiationDefinition::Text(AsciiString(versionText != nullptr ? versionText : "")));
    }
    SerializedPacketString const& id = packet->m_body.m_id;
    // A reference into the component id table is looked up directly in the loader. Other ids, and
    // a lookup that finds no entry, fall back to the packet's own c_str, and a null there becomes
    // an empty id.
    Internal::IDStringAbstract const* idEntry =
        id.GetTableId() == StringTableId::STRINGTABLEID_COMPONENT_ID ? loader.GetStringTableEntry(id.GetTableId(), id.GetEntryIndex())
                                                                     : nullptr;
    char const* idText = idEntry != nullptr ? idEntry->GetValue()._GetPtr() : id.c_str();
    node.SetId(AsciiString(idText != nullptr ? idText : ""));
    SerializedPacketString const& style = packet->m_body.m_style;
    // Same scheme as the id, but style names are looked up in the default table.
    Internal::IDStringAbstract const* styleEntry =
        style.GetTableId() == StringTableId::STRINGTABLEID_DEFAULT ? loader.GetStringTableEntry(style.GetTableId(), style.GetEntryIndex())
                                                                   : nullptr;
    char const* styleText = styleEntry != nullptr ? styleEntry->GetValue()._GetPtr() : style.c_str();
    node.SetStyleId(AsciiString(styleText != nullptr ? styleText : ""));

    // The parsers need the loader beside the packet because packets hold positions into it, such
    // as SKU indices. The packet is freed when this method returns.
    SerializedComponentLoadedDataParser::DeserializePropertyMaps(node, loader, *packet);
    SerializedComponentLoadedDataParser::DeserializeAnimations(node, loader, *packet);
    SerializedComponentLoadedDataParser::DeserializeEvents(node, loader, *packet);
    SerializedComponentLoadedDataParser::DeserializeStates(node, loader, *packet);
    SerializedComponentLoadedDataParser::DeserializeDataBindings(node, loader, *packet);
    parentIndex = packet->m_body.m_parentIndex;
    return true;
}

AsciiString SerializedScreenFileLoader::ResolveScreenFileName(AsciiString const& screenName)
{
    // For example, "hud" becomes "screens/hud.uiscreen".
    std::string path = std::string(kScreenFolder) + screenName._GetPtr() + kScreenExtension;
    return AsciiString(path.c_str());
}

ComponentInstantiationDefinition* SerializedScreenFileLoader::LoadScreen(AsciiString const& screenName, AsciiString& error)
{
    // The check comes before the name is joined to the folder. LoadScreenFile takes its path as
    // given and makes no such check.
    if (!UIDataNames::IsPlainFileName(screenName))
    {
        error = AsciiString((std::string("screen \"") + screenName._GetPtr() + "\": not a plain file name").c_str());
        return nullptr;
    }
    return LoadScreenFile(ResolveScreenFileName(screenName), error);
}

ComponentInstantiationDefinition* SerializedScreenFileLoader::LoadScreenFile(AsciiString const& path, AsciiString& error)
{
    File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
    if (!file.Open())
    {
        error = AsciiString((std::string(path._GetPtr()) + ": no such file").c_str());
        return nullptr;
    }
    // Owns the tree during loading, so the error returns below also free a partly built one.
    std::unique_ptr<ComponentInstantiationDefinition> root(ComponentInstantiationDefinition::NewScreen());
    u32 failedComponent = 0;
    Result result = SCREENFILERESULT_OK;
    {
        // The inner scope ends the reader's life before the file it reads from is closed.
        SerializedScreenFileReader reader(file, SerializedScreenFileReader::kScreenFileEndianness);
        result = LoadFromSerializedData(*root, reader, &failedComponent);
    }
    file.Close();
    if (result != SCREENFILERESULT_OK)
    {
        std::string reason = std::string(path._GetPtr()) + ": " + DescribeResult(result);
        // The number counts from 0, where 0 is the root.
        if (result == SCREENFILERESULT_DAMAGED_COMPONENT)
            reason += " (component " + std::to_string(failedComponent) + ")";
        error = AsciiString(reason.c_str());
        return nullptr;
    }
    // Success clears text left in error by an earlier call.
    error = AsciiString();
    // Ownership of the whole tree passes to the caller, who must delete the root.
    return root.release();
}

char const* SerializedScreenFileLoader::DescribeResult(Result result)
{
    switch (result)
    {
    case SCREENFILERESULT_OK:
        return "read";
    case SCREENFILERESULT_ALREADY_READ:
        return "already read through this reader";
    case SCREENFILERESULT_BAD_HEADER:
        return "not a screen file of a known version";
    case SCREENFILERESULT_NO_COMPONENTS:
        return "no components";
    case SCREENFILERESULT_DAMAGED_COMPONENT:
        return "damaged component";
    }
    // Reached just by a value outside the enumerators, so callers get printable text in that case
    // too.
    return "unknown result";
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
