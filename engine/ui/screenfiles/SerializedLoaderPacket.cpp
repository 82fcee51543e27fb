/*
 * Loads the part of a screen file that comes before the components and turns its names into
 * objects that can be looked up by index. LoadHeader reads the header, which settles byte order
 * and version, then the string block, and interns the lists only after both reads succeed. Init
 * works on those interned names, so it has to come second; it resolves SKU names and type names
 * into pointer vectors of the same length. The lookups at the end give null or an empty name for
 * an index out of range. File order is kept throughout, because the index is what links a name to
 * its resolved object.
 */
#include "ui/screenfiles/SerializedLoaderPacket.h"

#include "definitions/AnimationNameTable.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/SkuLookup.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

static const i32 kNoWorkspaceSize = -1;
// The highest table id that GetStringTableEntry accepts; m_tables has one slot per id, at id - 1.
static const u32 kTableCount = 6;

/// The table each string list of a newer file provides: lists 3 to 7 fill the tables 1, 2, 4, 5 and 6.
static const u32 kListTableIds[SerializedLoaderPacket::kListCount] = {0, 0, 0,
                                                                      StringTableId::STRINGTABLEID_DEFAULT,
                                                                      StringTableId::STRINGTABLEID_PROPERTY_NAME,
                                                                      StringTableId::STRINGTABLEID_EVENT_COMMAND_NAME,
                                                                      StringTableId::STRINGTABLEID_COMPONENT_ID,
                                                                      StringTableId::STRINGTABLEID_ANIMATION_NAME};

// Ids without a case of their own, the default id among them, end up at the default table.
static Internal::IDStringTable& GetTable(u32 tableId)
{
    switch (tableId)
    {
    case StringTableId::STRINGTABLEID_PROPERTY_NAME:
        return Internal::PropertyNameTable::GetInstance();
    case StringTableId::STRINGTABLEID_COMPONENT_TYPE_NAME:
        return Internal::ComponentTypeNameTable::GetInstance();
    case StringTableId::STRINGTABLEID_EVENT_COMMAND_NAME:
        return Internal::EventCommandNameTable::GetInstance();
    case StringTableId::STRINGTABLEID_COMPONENT_ID:
        return Internal::ComponentIdTable::GetInstance();
    case StringTableId::STRINGTABLEID_ANIMATION_NAME:
        return Internal::AnimationNameTable::GetInstance();
    default:
        return Internal::IDStringTableDefault::GetInstance();
    }
}

// Appends one interned id per packet in file order, so an index into the list is also an index
// into the target. A second run on the same target would leave the earlier names at the low
// indices.
static void InternList(SerializedLoaderPacket::StringList const& list, Internal::IDStringTable& table,
                       std::vector<Internal::IDStringAbstract>& target)
{
    target.reserve(list.GetCount());
    for (SerializedPacketString const& packet : list)
    {
        // A packet without text still gets an entry, the empty string; skipping it would move each
        // later name down by one index.
        char const* text = packet.c_str();
        Internal::IDStringAbstract id;
        id.SetValueInternal(AsciiString(text != nullptr ? text : ""), table);
        target.push_back(id);
    }
}

// Fields that an older file lacks keep the values set here: workspace sizes of -1, a zeroed opaque
// block and the expected string tables tag.
SerializedLoaderPacket::SerializedLoaderPacket()
    : m_componentListTag(kComponentListTag), m_componentCount(0), m_componentStoredCount(0), m_endWord(kEndTag),
      m_tag(kHeaderTag), m_version(0), m_reserved(0), m_workspaceWidth(kNoWorkspaceSize),
      m_workspaceHeight(kNoWorkspaceSize), m_stringBlockTag(kStringBlockTag), m_stringTablesTag(kStringTablesTag)
{
    std::memset(m_opaqueBlock, 0, sizeof(m_opaqueBlock));
}

bool SerializedLoaderPacket::LoadHeader(SerializedScreenFileReader& reader)
{
    if (!ReadHeader(reader.GetStream()) || !ReadStringBlock(reader))
        return false;
    InternLists();
    return true;
}

bool SerializedLoaderPacket::ReadHeader(DataStreamReader& stream)
{
    stream.Read(m_tag);
    // File bytes 55 49 53 46 read as a little-endian word give 0x46534955, the reversed tag, so
    // the stream then switches to big-endian.
    if (m_tag == kReversedHeaderTag)
    {
        // The file says it has the other byte order: every later word is read that way.
        if (stream.GetEndianness() == Endian::ENDIANNESS_LITTLE)
            stream.SetEndianness(Endian::ENDIANNESS_BIG);
        else if (stream.GetEndianness() == Endian::ENDIANNESS_BIG)
            stream.SetEndianness(Endian::ENDIANNESS_LITTLE);
        else
            return false;
        // Stored in its normal form, so the tag is the same for both byte orders.
        m_tag = kHeaderTag;
    }
    else if (m_tag != kHeaderTag)
        return false;
    stream.Read(m_version);
    // Only the bounds are checked; a version between them passes, and the comparisons with the
    // version constants decide which fields it has.
    if (m_version < kOldestVersion || m_version > kNewestVersion)
        return false;
    stream.Read(m_reserved);
    // The version alone tells whether the block is there; a wrong choice would misplace every
    // later read by 32 bytes.
    if (m_version >= kOpaqueBlockVersion)
        stream.ReadBytes(m_opaqueBlock, kOpaqueBlockSize);
    if (m_version == kNewestVersion)
    {
        stream.Read(m_workspaceWidth);
        stream.Read(m_workspaceHeight);
    }
    return true;
}

bool SerializedLoaderPacket::ReadStringBlock(SerializedScreenFileReader& reader)
{
    DataStreamReader& stream = reader.GetStream();
    stream.Read(m_stringBlockTag);
    if (m_stringBlockTag != kStringBlockTag)
        return false;
    Read(reader, m_screenVersionText);
    // An older file has three lists and no tag before them; the other five lists then stay empty.
    u32 listCount = kOldListCount;
    if (m_version >= kStringTablesVersion)
    {
        stream.Read(m_stringTablesTag);
        if (m_stringTablesTag != kStringTablesTag)
            return false;
        listCount = kListCount;
    }
    for (u32 position = 0; position < listCount; ++position)
        m_lists[position].Read(stream, [&reader](SerializedPacketString& packet) { Read(reader, packet); });
    return true;
}

void SerializedLoaderPacket::InternLists()
{
    InternList(m_lists[kSkuNamesList], Internal::IDStringTableDefault::GetInstance(), m_skuNames);
    InternList(m_lists[kTypeNamesList], Internal::ComponentTypeNameTable::GetInstance(), m_typeNames);
    InternList(m_lists[kThirdNamesList], Internal::IDStringTableDefault::GetInstance(), m_thirdNames);
    // Each list goes to the slot of its table id: list 5 has id 4, the event command names, and
    // fills m_tables[3]. In an older file these lists are empty, so lookups in their tables give
    // null.
    for (u32 position = kOldListCount; position < kListCount; ++position)
    {
        u32 tableId = kListTableIds[position];
        InternList(m_lists[position], GetTable(tableId), m_tables[tableId - 1]);
    }
}

void SerializedLoaderPacket::Init()
{
    InitSkus();
    InitComponentTemplates();
}

void SerializedLoaderPacket::InitSkus()
{
    m_skuDefinitions.assign(m_skuNames.size(), nullptr);
    IUserInterfaceHost* host = GetUserInterfaceHost();
    SkuDefinition* defaultSku = GetDefaultSku();
    SkuDefinition* primarySku = GetPrimarySku();
    for (std::size_t index = 0; index < m_skuNames.size(); ++index)
    {
        // Without a host each name starts as the default SKU, which the check below replaces with
        // the primary SKU if there is one.
        SkuDefinition* sku = host != nullptr ? host->GetSkuDefinition(m_skuNames[index].GetValue()) : defaultSku;
        // Values stored for the default SKU, or for a SKU the project does not know, belong to the primary SKU.
        if (sku == defaultSku && primarySku != nullptr)
            sku = primarySku;
        m_skuDefinitions[index] = sku;
    }
}

void SerializedLoaderPacket::InitComponentTemplates()
{
    // The slots are made before the host check, so without a host each type name still has an
    // entry, a null one.
    m_componentTemplates.assign(m_typeNames.size(), nullptr);
    IUserInterfaceHost* host = GetUserInterfaceHost();
    if (host == nullptr)
        return;
    for (std::size_t index = 0; index < m_typeNames.size(); ++index)
        m_componentTemplates[index] = host->LoadComponentDefinitionXML(m_typeNames[index].GetValue());
}

SkuDefinition* SerializedLoaderPacket::GetSkuAt(u32 index) const
{
    return index < m_skuDefinitions.size() ? m_skuDefinitions[index] : nullptr;
}

ComponentDefinition* SerializedLoaderPacket::GetComponentTemplateAt(u32 index) const
{
    return index < m_componentTemplates.size() ? m_componentTemplates[index] : nullptr;
}

SerializedLoaderPacket::TypeName SerializedLoaderPacket::GetTemplateName(u32 index) const
{
    TypeName name;
    if (index < m_typeNames.size())
        name.SetValueInternal(m_typeNames[index]);
    return name;
}

Internal::IDStringAbstract const* SerializedLoaderPacket::GetStringTableEntry(u32 tableId, u32 index) const
{
    if (tableId < StringTableId::STRINGTABLEID_DEFAULT || tableId > kTableCount)
        return nullptr;
    // Id 3 is sent to m_typeNames because InternLists leaves m_tables[2] empty. The returned
    // pointer refers into the vector itself, not to a copy.
    std::vector<Internal::IDStringAbstract> const& table =
        tableId == StringTableId::STRINGTABLEID_COMPONENT_TYPE_NAME ? m_typeNames : m_tables[tableId - 1];
    return index < table.size() ? &table[index] : nullptr;
}

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
