#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector4.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/texture/ComponentTextureHandler.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DrawEffectContainer;

/// The widget that shows an image through its texture handler: its client rectangle as a hull
/// with UVs of the chosen region and four corner colours, transformed and clipped by the visual
/// base, tinted by the absolute colour and drawn as one fan. It can show a sub-rectangle of the
/// image, tile the image by its size and pad or scale images whose sides are not powers of two.
class ComponentTexture : public ComponentVisual
{
public:
    /// The type record "ComponentTexture" (draws, parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTexture();
    ~ComponentTexture() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual copy with a copy of the handler.
    GameCore::GameCoreEntity* Clone() const override;
    /// Sets "texture".
    void SetDataNameValue(AsciiString const& text) override;
    VantleRectangleT<float> GetUVBounds() const override;
    /// Loads a dirty texture, then the visual update.
    void Update(float seconds) override;
    void PrepareToDraw() override;
    void Draw(VertBatchLayer* layer) override;
    void AppendDiagnosticFields(AsciiString& text) const override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    void FinalLoad(u32 flags, TextComponentList& textComponents) override;
    void InitAsync() override;
    void OnAbsoluteColourChanged() override { m_verticesDirty = true; }
    void UpdateClipping() override;
    /// The client rectangle with the region's UVs and the corner colours.
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    virtual _Vector2<float> GetUVCoordPos() const;
    virtual _Vector2<float> GetUVCoordSize() const;
    virtual void UpdateVertexBuffers();

    /// Shows the texture; the properties stay as they are.
    void SetTexturePtr(SmartPtr<Texture2D> const& texture) { m_handler.SetTexturePtr(texture); }
    /// The handler's texture while it is loaded, else null.
    SmartPtr<Texture2D> GetTexturePtr() const;
    unsigned int GetTextureWidth() const { return m_handler.GetTextureWidth(); }
    unsigned int GetTextureHeight() const { return m_handler.GetTextureHeight(); }
    void LoadTexture();
    /// Sets the handler's method and writes its canonical name back into "nonPow2RescaleMode".
    void SetNonPow2RescaleMode(Texture::Pow2RescaleMethod method);
    void ParseBlendMode();
    /// Holds a colour-boost effect while "colourBoost" adds some red, green or blue, else none.
    void SetColourBoostToEffect();
    /// The effect the widget draws with; null while no boost is active.
    DrawEffectContainer* GetColourBoostEffect() const { return m_colourBoostEffect.get(); }
    ComponentTextureHandler& GetTextureHandler() { return m_handler; }
    ComponentTextureHandler const& GetTextureHandler() const { return m_handler; }
    /// The fan last built: the clipped hull tinted by the absolute colour.
    std::vector<VertBatchVertex> const& GetVertices() const { return m_vertices; }
    u32 GetVertexCount() const { return m_vertexCount; }

protected:
    /// Forgets the plain fan and keeps it from being rebuilt, for widgets that draw their own.
    void ClearVertices()
    {
        m_vertexCount = 0;
        m_verticesDirty = false;
    }

private:
    void HandOverToHandler();

    PropertyMember<AsciiString> m_texture;
    PropertyMember<AsciiString> m_textureAtlas;
    PropertyMember<AsciiString> m_nonPow2RescaleMode;
    PropertyMember<AsciiString> m_blendModeName;
    PropertyMember<_Vector2<float>> m_texCoordRange;
    PropertyMember<_Vector2<float>> m_texCoordPos;
    PropertyMember<_Vector2<float>> m_texCoordSize;
    PropertyMember<int> m_depthFunc;
    PropertyMember<bool> m_clearTextureOnDisable;
    PropertyMember<bool> m_loadTextureOnLoad;
    PropertyMember<bool> m_autoTilingEnabled;
    PropertyMember<bool> m_autoTilingKeepAspect;
    PropertyMember<bool> m_forceNoMipMaps;
    PropertyMember<bool> m_uvWrapping;
    PropertyMember<_Vector4<float>> m_colourBoost;
    PropertyMember<Colour> m_colourTopLeft;
    PropertyMember<Colour> m_colourTopRight;
    PropertyMember<Colour> m_colourBottomRight;
    PropertyMember<Colour> m_colourBottomLeft;

    ComponentTextureHandler m_handler;
    std::unique_ptr<DrawEffectContainer> m_colourBoostEffect;
    std::vector<VertBatchVertex> m_vertices;
    u32 m_vertexCount;
    bool m_verticesDirty;
};

/// Makes texture widgets.
class ComponentTexture::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTexture") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTexture::GetTypeInfoStatic(); }
};

} // namespace Vantle
