/*
 * Holds a component's triangles in local space, clips them against the hull that applies and hands
 * the pieces to a draw queue. Work moves along by flags: UpdateTriLists refills m_triangles
 * through the virtual AddTriangles when they are dirty and asks for clipping, UpdateClipping
 * writes the transformed pieces to m_clippedTriangles and rebuilds m_drawQueue, and Draw only
 * plays that queue back. UpdateClipping regenerates nothing itself, so UpdateTriLists has to run
 * before it for a change to show. The texture goes a separate way: names are handed to the
 * handler, and Update loads again when the handler reports itself dirty.
 */
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/2D/VertBatchLayer.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"

namespace Vantle
{

static const u32 kTriangleListCategoryBits = 1;
static const unsigned int kTriangleCorners = 3;

// These names must match the ones registered in the constructor, or the property is left out of
// styles.
static char const* const kStyledProperties[] = {"texture", "textureAtlas", "texCoordRange", "texCoordPos",
                                                "texCoordSize"};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentTriangleList::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTriangleList"), QuoinUI::GenerateCustomTypeId(),
                                          kTriangleListCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTriangleListTypeRegistration = ComponentTriangleList::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTriangleList::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTriangleList>(ComponentTriangleList::GetTypeInfoStatic());
}

ComponentTriangleList::ComponentTriangleList()
    : m_trianglesDirty(true)
{
    RegisterProperty(m_texture, "texture", AsciiString());
    RegisterProperty(m_textureAtlas, "textureAtlas", AsciiString());
    RegisterProperty(m_texCoordRange, "texCoordRange", _Vector2<float>(1.0f, 1.0f));
    RegisterProperty(m_texCoordPos, "texCoordPos", _Vector2<float>(0.0f, 0.0f));
    RegisterProperty(m_texCoordSize, "texCoordSize", _Vector2<float>(1.0f, 1.0f));
    m_handler.SetParentComponent(this);
    // Triangles never show vector images: rasterising one per triangle list would cost too much.
    m_handler.SetSupportsSvg(false);
    // The triangles are clipped against the own hull, which the base computes only on request
    // when the component does not clip its children.
    SetAlwaysCalculateConvexHull(true);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentTriangleList::~ComponentTriangleList()
{
    m_handler.UnloadTexture();
}

// ---------------------------------------------------------------------------------------------
// Properties and loading.

float ComponentTriangleList::ReadFloatProperty(char const* name) const
{
    UIPropertyMapEntryGeneric* entry = const_cast<ComponentTriangleList*>(this)->GetPropertyPtr(AsciiString(name));
    // The type is compared before the cast because the cast itself checks nothing; a missing
    // property or one of another type reads as 0.
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<float>())
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float>*>(entry)->GetCachedValue();
}

bool ComponentTriangleList::IsEntry(UIPropertyMapEntryGeneric const* entry, char const* name) const
{
    // Without the null test a null entry would match a name that has no property, since the lookup
    // can give null as well.
    return entry != nullptr && entry == const_cast<ComponentTriangleList*>(this)->GetPropertyPtr(AsciiString(name));
}

void ComponentTriangleList::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    // The names and the mipmap and wrapping settings go to the handler before LoadTexture, so that
    // this load already uses them.
    m_handler.SetTextureAtlasName(m_textureAtlas.first->GetCachedValue());
    m_handler.SetTextureName(m_texture.first->GetCachedValue());
    m_handler.SetForceNoMipMaps(false);
    // Texture coordinates outside 0..1 repeat the texture.
    m_handler.SetWrappingEnabled(true);
    LoadTexture();
    SetTrianglesDirty();
}

void ComponentTriangleList::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // Changes during loading are skipped because OnFinishedLoading passes on the final names and
    // marks the triangles dirty.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // A new name only reaches the handler here; the load itself waits until Update finds the
    // handler dirty.
    if (entry == m_texture.first)
        m_handler.SetTextureName(m_texture.first->GetCachedValue());
    else if (entry == m_textureAtlas.first)
        m_handler.SetTextureAtlasName(m_textureAtlas.first->GetCachedValue());
    else if (entry == m_texCoordPos.first || entry == m_texCoordSize.first || entry == m_texCoordRange.first)
        SetTrianglesDirty();
}

bool ComponentTriangleList::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    if (ComponentVisual::IsPropertyIncludedInStyle(propertyName))
        return true;
    for (char const* styled : kStyledProperties)
    {
        if (propertyName.Equals(AsciiString(styled)))
            return true;
    }
    return false;
}

bool ComponentTriangleList::LoadTexture()
{
    return m_handler.LoadTexture();
}

// ---------------------------------------------------------------------------------------------
// Texture coordinates.

static _Vector2<float> SafeDivide(_Vector2<float> const& a, _Vector2<float> const& b)
{
    // Each axis is divided on its own: position (64, 32) over range (256, 0) gives (0.25, 0).
    return _Vector2<float>(b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f);
}

_Vector2<float> ComponentTriangleList::GetUVCoordPos() const
{
    return SafeDivide(m_texCoordPos.first->GetCachedValue(), m_texCoordRange.first->GetCachedValue());
}

_Vector2<float> ComponentTriangleList::GetUVCoordSize() const
{
    return SafeDivide(m_texCoordSize.first->GetCachedValue(), m_texCoordRange.first->GetCachedValue());
}

VantleRectangleT<float> ComponentTriangleList::GetUVBounds() const
{
    return m_handler.GetCalculatedUVBounds(GetUVCoordPos(), GetUVCoordSize());
}

// ---------------------------------------------------------------------------------------------
// Triangles.

void ComponentTriangleList::AddTriangles(TriangleList& triangles, float)
{
    AddTriangles(triangles);
}

void ComponentTriangleList::AddTriangles(TriangleList&)
{
}

VertBatchVertex ComponentTriangleList::MakeVertex(float x, float y, float u, float v, _Vector4<float> const& colour)
{
    VertBatchVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    vertex.u = u;
    vertex.v = v;
    vertex.r = colour.x;
    vertex.g = colour.y;
    vertex.b = colour.z;
    vertex.a = colour.w;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    return vertex;
}

void ComponentTriangleList::AddQuad(TriangleList& triangles, VertBatchVertex const& a, VertBatchVertex const& b,
                                    VertBatchVertex const& c, VertBatchVertex const& d)
{
    // The corners must run in order around the quad: both triangles share the diagonal from a to c
    // and keep the same winding.
    triangles.push_back(Triangle{{a, b, c}});
    triangles.push_back(Triangle{{a, c, d}});
}

void ComponentTriangleList::UpdateTriLists()
{
    // ComponentPolygon calls this from its Update and PrepareToDraw calls it again; the flag keeps
    // the second call from generating the same triangles twice.
    if (!m_trianglesDirty)
        return;
    // Emptying keeps the storage for the next regeneration.
    m_triangles.clear();
    AddTriangles(m_triangles);
    // Cleared after AddTriangles, so an override cannot ask for another round by calling
    // SetTrianglesDirty from inside it.
    m_trianglesDirty = false;
    SetClippingChanged(true);
}

// ---------------------------------------------------------------------------------------------
// Update, clipping and drawing.

void ComponentTriangleList::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    if (m_handler.IsTextureDirty())
        LoadTexture();
}

void ComponentTriangleList::PrepareToDraw()
{
    UpdateTriLists();
}

void ComponentTriangleList::UpdateClipping()
{
    ComponentVisual::UpdateClipping();
    m_clippedTriangles.clear();
    QuoinUI::Clipping::UIConvexHull const& clip = GetScreenSpaceClippingBounds();
    m_clippedTriangles.reserve(m_triangles.size());
    UIComponentTransform const absolute = GetAbsoluteTransform();
    QuoinUI::Clipping::UIConvexHull corners;
    QuoinUI::Clipping::UIConvexHull result;
    QuoinUI::Clipping::UIConvexHull scratch;
    for (Triangle const& triangle : m_triangles)
    {
        // The corners are moved by the absolute transform before the cut, because the hull is not
        // in the component's local space.
        corners.Clear();
        corners.Reserve(kTriangleCorners);
        for (unsigned int i = 0; i < kTriangleCorners; ++i)
            corners.PushVertex(UIComponentTransform::Transform(absolute, triangle.m_vertices[i]));
        QuoinUI::Clipping::UIConvexHull::GetIntersection(clip, corners, result, scratch);
        unsigned int const count = result.GetVertexCount();
        // Fewer than three corners enclose no area: nothing of the triangle is left to draw.
        if (count < kTriangleCorners)
            continue;
        // The cut piece is convex, so a fan from its first corner covers it: 5 corners give (0, 1,
        // 2), (0, 2, 3) and (0, 3, 4).
        for (unsigned int i = 1; i + 1 < count; ++i)
            m_clippedTriangles.push_back(Triangle{{result[0], result[i], result[i + 1]}});
    }
    UpdateDrawQueue();
}

void ComponentTriangleList::UpdateDrawQueue()
{
    // Clearing comes before the empty test, so a component whose triangles are all clipped away
    // draws nothing instead of its previous buffer.
    m_drawQueue.Clear();
    if (m_clippedTriangles.empty())
        return;
    // The texture and blend mode are read here, when the buffer is queued, and not in Draw.
    m_drawQueue.QueueDrawTriBuffer(m_clippedTriangles, m_handler.GetGameTextureContainer(), m_handler.m_blendMode);
}

void ComponentTriangleList::Draw(VertBatchLayer* layer)
{
    if (layer == nullptr || m_drawQueue.IsEmpty())
        return;
    m_drawQueue.Draw(layer, nullptr);
}

} // namespace Vantle
