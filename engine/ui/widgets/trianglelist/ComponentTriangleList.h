#pragma once

#include "core/math/Vector2.h"
#include "renderer/mesh/UIDrawQueue.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/texture/ComponentTextureHandler.h"

#include <vector>

namespace Vantle
{

class VertBatchLayer;

/// The base of widgets that draw their own textured, coloured triangles in local space. A
/// subclass fills the triangle list on demand; the base clips it against the clipping hull that
/// applies, queues the result with the texture handler's texture and blend mode and draws it.
/// By itself it draws nothing.
class ComponentTriangleList : public ComponentVisual
{
public:
    typedef QuoinUI::UIDrawQueue::Triangle Triangle;
    typedef std::vector<Triangle> TriangleList;

    /// The type record "ComponentTriangleList" (draws, parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTriangleList();
    ~ComponentTriangleList() override;

    /// Hands the texture names to the handler, loads the texture and marks the triangles dirty.
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The handler's UV rectangle of the used part of the texture.
    VantleRectangleT<float> GetUVBounds() const override;
    /// The visual update, then the texture reloaded when the handler marks it dirty.
    void Update(float seconds) override;
    /// Regenerates dirty triangles (clipped at the next post-update).
    void PrepareToDraw() override;
    void Draw(VertBatchLayer* layer) override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    /// The visual clipping pass, then every local triangle transformed, clipped and queued.
    void UpdateClipping() override;

    /// Calls the one-argument form; the time is not used.
    virtual void AddTriangles(TriangleList& triangles, float seconds);
    /// Appends the component's triangles in local space; nothing in the base.
    virtual void AddTriangles(TriangleList& triangles);
    /// "texCoordPos" over "texCoordRange" (a zero range component gives 0).
    virtual _Vector2<float> GetUVCoordPos() const;
    /// "texCoordSize" over "texCoordRange" (a zero range component gives 0).
    virtual _Vector2<float> GetUVCoordSize() const;

    bool LoadTexture();
    /// When the triangles are dirty: refills the local list and asks for a clipping pass.
    void UpdateTriLists();
    void SetTrianglesDirty() { m_trianglesDirty = true; }
    bool AreTrianglesDirty() const { return m_trianglesDirty; }
    /// Queues the clipped list as one triangle buffer (nothing when it is empty).
    void UpdateDrawQueue();
    /// A flat vertex at (x, y, 0) with the texture coordinates and the colour (0 to 255 a
    /// channel), facing the viewer.
    static VertBatchVertex MakeVertex(float x, float y, float u, float v, _Vector4<float> const& colour);
    /// Appends (a, b, c) and (a, c, d).
    static void AddQuad(TriangleList& triangles, VertBatchVertex const& a, VertBatchVertex const& b,
                        VertBatchVertex const& c, VertBatchVertex const& d);

    TriangleList const& GetTriangles() const { return m_triangles; }
    TriangleList& GetClippedTriangles() { return m_clippedTriangles; }
    TriangleList const& GetClippedTriangles() const { return m_clippedTriangles; }
    QuoinUI::UIDrawQueue const& GetDrawQueue() const { return m_drawQueue; }
    ComponentTextureHandler& GetTextureHandler() { return m_handler; }

protected:
    /// The value of one of the visual base's float properties ("width", "height").
    float ReadFloatProperty(char const* name) const;
    /// True when the entry is the component's property of that name.
    bool IsEntry(UIPropertyMapEntryGeneric const* entry, char const* name) const;

private:
    PropertyMember<AsciiString> m_texture;
    PropertyMember<AsciiString> m_textureAtlas;
    PropertyMember<_Vector2<float>> m_texCoordRange;
    PropertyMember<_Vector2<float>> m_texCoordPos;
    PropertyMember<_Vector2<float>> m_texCoordSize;

    ComponentTextureHandler m_handler;
    bool m_trianglesDirty;
    TriangleList m_triangles;
    TriangleList m_clippedTriangles;
    QuoinUI::UIDrawQueue m_drawQueue;
};

/// Makes triangle lists.
class ComponentTriangleList::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTriangleList") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTriangleList::GetTypeInfoStatic(); }
};

} // namespace Vantle
