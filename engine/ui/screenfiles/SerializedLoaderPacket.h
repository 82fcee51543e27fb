#pragma once

#include "core/base/Types.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringAbstract.h"
#include "ui/screenfiles/SerializedPacketList.h"
#include "ui/screenfiles/SerializedPacketString.h"

#include <vector>

namespace Vantle
{

class ComponentDefinition;
class SkuDefinition;

namespace QuoinUI
{
namespace Serialization
{

class SerializedScreenFileReader;

/// What every component packet of a screen file depends on: the header with the file version,
/// the screen version text, the SKU names, the component type names and the string tables, each
/// name interned once; then the SKU definitions and component definitions they resolve to.
class SerializedLoaderPacket
{
public:
    typedef Internal::IDString<Internal::ComponentTypeNameTable> TypeName;
    typedef SerializedPacketList<SerializedPacketString> StringList;

    static constexpr u32 kHeaderTag = 0x55495346u;         // "UISF"
    static constexpr u32 kReversedHeaderTag = 0x46534955u; // "UISF" in the other byte order
    static constexpr u32 kStringBlockTag = 0x55495342u;    // "UISB"
    static constexpr u32 kStringTablesTag = 0x55495354u;   // "UIST"
    static constexpr u32 kComponentListTag = 0x434F4D50u;  // "COMP"
    static constexpr u32 kEndTag = 0x55495345u;            // "UISE"
    static constexpr u32 kOldestVersion = 0x01010801u;
    /// From this version the string-table block has "UIST" and eight lists.
    static constexpr u32 kStringTablesVersion = 0x01010B01u;
    /// From this version the header holds the opaque block.
    static constexpr u32 kOpaqueBlockVersion = 0x01010C01u;
    /// From this version the component body holds a style.
    static constexpr u32 kStyleVersion = 0x01010F01u;
    /// The newest version; it alone ends the header with the workspace size.
    static constexpr u32 kNewestVersion = 0x01011101u;
    static constexpr u32 kOpaqueBlockSize = 32;
    static constexpr u32 kOldListCount = 3;
    static constexpr u32 kListCount = 8;
    /// Positions of the lists in the string-table block.
    static constexpr u32 kSkuNamesList = 0;
    static constexpr u32 kTypeNamesList = 1;
    static constexpr u32 kThirdNamesList = 2;

    SerializedLoaderPacket();

    /// Reads the header and the string-table block and interns the lists; false when either
    /// fails, and then nothing was interned.
    bool LoadHeader(SerializedScreenFileReader& reader);
    /// Resolves the SKUs and then the component templates; once, after `LoadHeader`.
    void Init();
    void InitSkus();
    void InitComponentTemplates();

    /// Null when the index is not below the number of SKU names.
    SkuDefinition* GetSkuAt(u32 index) const;
    /// Null when the index is not below the number of type names.
    ComponentDefinition* GetComponentTemplateAt(u32 index) const;
    /// Empty when the index is not below the number of type names.
    TypeName GetTemplateName(u32 index) const;
    u32 GetTemplateCount() const { return static_cast<u32>(m_typeNames.size()); }
    u32 GetSkuCount() const { return static_cast<u32>(m_skuNames.size()); }
    /// The interned entry at that position of a table (ids 1 to 6); null otherwise. Valid as long
    /// as this packet.
    Internal::IDStringAbstract const* GetStringTableEntry(u32 tableId, u32 index) const;

    u32 GetFileVersion() const { return m_version; }
    u32 GetReserved() const { return m_reserved; }
    u8 const* GetOpaqueBlock() const { return m_opaqueBlock; }
    i32 GetWorkspaceWidth() const { return m_workspaceWidth; }
    i32 GetWorkspaceHeight() const { return m_workspaceHeight; }
    SerializedPacketString const& GetScreenVersionText() const { return m_screenVersionText; }
    /// A list of the string-table block, by position (0 to 7).
    StringList const& GetList(u32 position) const { return m_lists[position]; }

    // The component list record and end word, read by the screen loader.
    u32 m_componentListTag;
    u32 m_componentCount;
    u32 m_componentStoredCount;
    u32 m_endWord;

private:
    bool ReadHeader(DataStreamReader& stream);
    bool ReadStringBlock(SerializedScreenFileReader& reader);
    void InternLists();

    u32 m_tag;
    u32 m_version;
    u32 m_reserved;
    u8 m_opaqueBlock[kOpaqueBlockSize];
    i32 m_workspaceWidth;
    i32 m_workspaceHeight;
    u32 m_stringBlockTag;
    SerializedPacketString m_screenVersionText;
    u32 m_stringTablesTag;
    StringList m_lists[kListCount];
    std::vector<Internal::IDStringAbstract> m_skuNames;
    std::vector<Internal::IDStringAbstract> m_typeNames;
    std::vector<Internal::IDStringAbstract> m_thirdNames;
    /// The tables with ids 1 to 6 by id - 1; id 3 is the type names, kept in `m_typeNames`.
    std::vector<Internal::IDStringAbstract> m_tables[6];
    /// Not owned: the UI manager owns the SKU definitions.
    std::vector<SkuDefinition*> m_skuDefinitions;
    /// Not owned: the UI manager's registry owns the component definitions.
    std::vector<ComponentDefinition*> m_componentTemplates;
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
