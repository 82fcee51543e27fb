/*
 * Shows one cell of a sprite sheet by overriding the two texture coordinate getters of the texture
 * widget. GetUVCoordSize gives the size of a cell, and GetUVCoordPos turns the current frame into
 * a column and row and steps that many cells from the base position. When IsSpriteValid fails,
 * both return the base values, so the whole image area is used.
 */
#include "ui/widgets/quad/ComponentSprite.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kSpriteCategoryBits = 1;
// A frame count of -1 means that all cells of the grid are frames.
static const int kEveryCell = -1;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentSprite::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSprite"), QuoinUI::GenerateCustomTypeId(),
                                          kSpriteCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTexture::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSpriteTypeRegistration = ComponentSprite::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSprite::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSprite>(ComponentSprite::GetTypeInfoStatic());
}

ComponentSprite::ComponentSprite()
{
    // The defaults make a sheet of one cell, so an unset sprite covers the same area as a plain
    // texture widget.
    RegisterProperty(m_columns, "spriteSheetColumns", 1);
    RegisterProperty(m_rows, "spriteSheetRows", 1);
    RegisterProperty(m_frameCount, "spriteSheetFrameCount", 1);
    RegisterProperty(m_currentFrame, "spriteSheetCurrentFrame", 0);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentSprite::~ComponentSprite() = default;

void ComponentSprite::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // The cell lives in the hull's texture coordinates: rebuild them at the next clipping pass.
    if (entry == m_columns.first || entry == m_rows.first || entry == m_frameCount.first ||
        entry == m_currentFrame.first)
        SetClippingChanged(true);
}

AsciiString ComponentSprite::ToString() const
{
    AsciiString text(GetType());
    text.Append("\n{\n  id: \"");
    text.Append(GetId());
    text.Append("\",\n}");
    return text;
}

bool ComponentSprite::IsSpriteValid() const
{
    // Guards the arithmetic of both getters: columns and rows are divisors, and a count of 0 would
    // be a zero modulus. Counts of -2 and below are refused.
    int const frames = m_frameCount.first->GetCachedValue();
    return m_columns.first->GetCachedValue() > 0 && m_rows.first->GetCachedValue() > 0 && frames != 0 &&
           frames >= kEveryCell;
}

_Vector2<float> ComponentSprite::GetUVCoordSize() const
{
    _Vector2<float> const size = ComponentTexture::GetUVCoordSize();
    if (!IsSpriteValid())
        return size;
    // A base size of 1 by 1 with 4 columns and 2 rows gives a cell of 0.25 by 0.5.
    return _Vector2<float>(size.x / static_cast<float>(m_columns.first->GetCachedValue()),
                           size.y / static_cast<float>(m_rows.first->GetCachedValue()));
}

_Vector2<float> ComponentSprite::GetUVCoordPos() const
{
    _Vector2<float> const origin = ComponentTexture::GetUVCoordPos();
    if (!IsSpriteValid())
        return origin;
    // The wide type keeps the product of columns and rows from overflowing an int.
    long long const columns = m_columns.first->GetCachedValue();
    long long const cells = columns * m_rows.first->GetCachedValue();
    long long const count = m_frameCount.first->GetCachedValue();
    // On a 4 by 2 sheet a count of 6 stays 6, while -1 or 20 becomes 8. The limit is at least 1
    // once the sprite is valid.
    long long const limit = (count == kEveryCell || count > cells) ? cells : count;
    // Truncating remainders: a negative frame counts back from the sheet's origin.
    long long const frame = m_currentFrame.first->GetCachedValue() % limit;
    // With 4 columns, frame 6 is column 2 of row 1. With a limit of 8, frame 9 has already wrapped
    // to 1.
    long long const column = frame % columns;
    long long const row = frame / columns;
    _Vector2<float> const cell = GetUVCoordSize();
    return _Vector2<float>(origin.x + cell.x * static_cast<float>(column), origin.y + cell.y * static_cast<float>(row));
}

} // namespace Vantle
