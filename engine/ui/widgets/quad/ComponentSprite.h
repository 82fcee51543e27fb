#pragma once

#include "core/math/Vector2.h"
#include "ui/widgets/texture/ComponentTexture.h"

namespace Vantle
{

/// A texture widget whose image is a sprite sheet: a grid of equally sized cells read row by row.
/// It shows one cell, the current frame, by narrowing the texture coordinates the texture widget
/// draws with. It does not animate by itself; animations, bindings or code set the frame.
class ComponentSprite : public ComponentTexture
{
public:
    /// The type record "ComponentSprite" (draws, parent ComponentTexture).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentSprite();
    ~ComponentSprite() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The type name and the id only.
    AsciiString ToString() const override;
    /// The texture widget's position moved to the current frame's cell.
    _Vector2<float> GetUVCoordPos() const override;
    /// The texture widget's size divided into the sheet's columns and rows.
    _Vector2<float> GetUVCoordSize() const override;

    /// True when the columns and rows are positive and the frame count is -1 or positive.
    bool IsSpriteValid() const;

private:
    PropertyMember<int> m_columns;
    PropertyMember<int> m_rows;
    PropertyMember<int> m_frameCount;
    PropertyMember<int> m_currentFrame;
};

/// Makes sprites.
class ComponentSprite::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSprite") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSprite::GetTypeInfoStatic(); }
};

} // namespace Vantle
