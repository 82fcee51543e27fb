/*
 * Keeps an entity of an unregistered type alive as a placeholder. Its type name and raw custom
 * data sit in two fields that loading fills, cloning copies and saving writes back unread.
 * Construction replaces the base class's type record and row colours.
 */
#include "gamecore/EntityUnknown.h"

#include "core/math/Colour.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace GameCore
{
namespace Entities
{

// Passed to the type record as its category bits.
static const u32 kEntityUnknownCategoryBits = 1;
/// The selected row keeps this share of red's blue channel.
static const float kUnknownSelectedBlueScale = 125.0f / 255.0f;

UIComponentTypeInfo& EntityUnknown::GetTypeInfoStatic()
{
    // Asking for the base record in the arguments builds that one first, whatever order the files
    // initialise in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("EntityUnknown"), QuoinUI::GenerateCustomTypeId(),
                                          kEntityUnknownCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &GameCoreEntity::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_entityUnknownTypeRegistration = EntityUnknown::GetTypeInfoStatic();

GameCoreEntity* EntityUnknown::Builder::Create()
{
    return Internal::CreateEntity<EntityUnknown>(EntityUnknown::GetTypeInfoStatic());
}

EntityUnknown::EntityUnknown()
{
    // The base constructor has set its own record; Clone creates copies from this field, so it
    // must name EntityUnknown.
    SetTypeInfo(&GetTypeInfoStatic());
    EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour::Red);
    Colour selected = Colour::Red;
    // The cast drops the fraction: a blue of 100 would give 49. The mask below then keeps alpha,
    // red and green.
    u8 blue = static_cast<u8>(static_cast<float>(selected.GetBlue()) * kUnknownSelectedBlueScale);
    header.SetEditorSelectedRowColour(Colour((selected.GetARGB() & 0xFFFFFF00u) | blue));
}

void EntityUnknown::SetUnknownType(char const* typeName)
{
    m_unknownType = AsciiString(typeName != nullptr ? typeName : "");
}

GameCoreEntity* EntityUnknown::Clone() const
{
    GameCoreEntity* copy = GameCoreEntity::Clone();
    if (copy == nullptr)
        return nullptr;
    // Holds because the base clone creates its copy from the type record set in the constructor.
    EntityUnknown* unknown = static_cast<EntityUnknown*>(copy);
    unknown->m_unknownType = m_unknownType;
    unknown->m_dataBlock = m_dataBlock;
    return copy;
}

void EntityUnknown::SaveCustomBlob(DataStreamWriter& writer)
{
    if (m_dataBlock.empty())
        return;
    writer.WriteBytes(m_dataBlock.data(), static_cast<u32>(m_dataBlock.size()));
}

void EntityUnknown::LoadCustomBlob(DataStreamReader& reader)
{
    // Cleared first, so an empty blob leaves no bytes of an earlier load.
    m_dataBlock.clear();
    u32 size = reader.GetSize();
    if (size == 0)
        return;
    m_dataBlock.assign(size, 0);
    if (!reader.ReadBytes(m_dataBlock.data(), size))
        m_dataBlock.assign(size, 0);
}

} // namespace Entities
} // namespace GameCore
} // namespace Vantle
