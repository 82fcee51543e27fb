/*
 * Shows an image, or a region of it, on a widget. The properties go to a texture handler that
 * holds the image, and the client rectangle becomes a clipped, tinted fan of vertices. Property
 * changes mainly raise flags: a dirty handler is loaded by the next Update or FinalLoad, a changed
 * region or corner colour marks the hull for recalculation, and m_verticesDirty makes
 * PrepareToDraw rebuild the fan from the hull. Draw only submits what was built, so PrepareToDraw
 * has to run before it. SVG images bypass the fan and are drawn by the handler's own quad.
 */
#include "ui/widgets/texture/ComponentTexture.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "text/vectorimage/VectorImageQuad.h"
#include "ui/UIColourBoost.h"
#include "ui/UserInterfaceManager.h"
#include "uimath/Clipping.h"
#include "uimath/UIComponentTransform.h"

#include <cstring>
#include <strings.h>

namespace Vantle
{

static const u32 kTextureCategoryBits = 1;
// Turns a channel of 0 to 255 into a factor of 0 to 1.
static const float kChannelScale = 1.0f / 255.0f;
static const unsigned int kQuadVertices = 4;
// Bits of FinalLoad's flags. A set bit lets invisible widgets through; the next constant does the
// same for disabled ones.
static const u32 kIncludeInvisible = 2;
static const u32 kIncludeDisabled = 4;

// The properties a style may set, besides those of the visual component.
static char const* const kStyledProperties[] = {"texture",       "textureAtlas",          "blendMode",
                                                "texCoordRange", "texCoordPos",           "texCoordSize",
                                                "depthFunc",     "clearTextureOnDisable", "loadTextureOnLoad",
                                                "autoTilingEnabled", "autoTilingKeepAspect", "colourBoost"};

// A blend word and the mode it selects, compared in this order.
struct BlendWord
{
    char const* m_word;
    VertBatchBlendMode m_mode;
};

static const BlendWord kBlendWords[] = {{"alpha", VERTBATCHBLENDMODE_ALPHA},
                                        {"none", VERTBATCHBLENDMODE_NONE},
                                        {"add", VERTBATCHBLENDMODE_ADD},
                                        {"premultiplied", VERTBATCHBLENDMODE_PREMULTIPLIED},
                                        {"usetextureblend", VERTBATCHBLENDMODE_USETEXTUREBLEND}};

// The value of the component's property of that name and type; the type's default otherwise.
template <typename T>
static T ReadValue(Component const* component, char const* name)
{
    // The const_cast serves the lookup alone; the entry is only read. The type ids have to match
    // before the cast below, so a "width" stored as another type reads as 0 and not as foreign
    // bytes.
    UIPropertyMapEntryGeneric* entry = const_cast<Component*>(component)->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return T();
    return static_cast<UIPropertyMapEntry<T>*>(entry)->GetCachedValue();
}

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentTexture::GetTypeInfoStatic()
{
    // Built on the first call, so code that runs during another file's static initialisation still
    // finds the type. The parent record is requested in the arguments and therefore exists before
    // this one.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTexture"), QuoinUI::GenerateCustomTypeId(),
                                          kTextureCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTextureTypeRegistration = ComponentTexture::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTexture::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTexture>(ComponentTexture::GetTypeInfoStatic());
}

ComponentTexture::ComponentTexture() : m_vertexCount(0), m_verticesDirty(true)
{
    Colour const white(Colour::White);
    RegisterProperty(m_texture, "texture", AsciiString());
    RegisterProperty(m_textureAtlas, "textureAtlas", AsciiString());
    RegisterProperty(m_nonPow2RescaleMode, "nonPow2RescaleMode", AsciiString("Scale"));
    RegisterProperty(m_blendModeName, "blendMode", AsciiString());
    // With the default range of 1 the position and size are fractions of the image. A range equal
    // to the image's size in pixels lets both be given in pixels.
    RegisterProperty(m_texCoordRange, "texCoordRange", _Vector2<float>(1.0f, 1.0f));
    RegisterProperty(m_texCoordPos, "texCoordPos", _Vector2<float>(0.0f, 0.0f));
    RegisterProperty(m_texCoordSize, "texCoordSize", _Vector2<float>(1.0f, 1.0f));
    RegisterProperty(m_depthFunc, "depthFunc", -1);
    RegisterProperty(m_clearTextureOnDisable, "clearTextureOnDisable", false);
    RegisterProperty(m_loadTextureOnLoad, "loadTextureOnLoad", false);
    RegisterProperty(m_autoTilingEnabled, "autoTilingEnabled", false);
    RegisterProperty(m_autoTilingKeepAspect, "autoTilingKeepAspect", false);
    RegisterProperty(m_forceNoMipMaps, "forceNoMipMaps", false);
    RegisterProperty(m_uvWrapping, "uvWrapping", true);
    RegisterProperty(m_colourBoost, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    RegisterProperty(m_colourTopLeft, "colourTopLeft", white);
    RegisterProperty(m_colourTopRight, "colourTopRight", white);
    RegisterProperty(m_colourBottomRight, "colourBottomRight", white);
    RegisterProperty(m_colourBottomLeft, "colourBottomLeft", white);
    m_handler.SetParentComponent(this);
    SetAlwaysCalculateConvexHull(true);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentTexture::~ComponentTexture()
{
    m_handler.UnloadTexture();
    m_colourBoostEffect.reset();
}

GameCore::GameCoreEntity* ComponentTexture::Clone() const
{
    GameCore::GameCoreEntity* created = ComponentVisual::Clone();
    // The cast below is valid only for a texture widget; a null or a different type goes back to
    // the caller as it is.
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
        return created;
    ComponentTexture* copy = static_cast<ComponentTexture*>(created);
    copy->m_handler = m_handler;
    // The assignment above also copied the parent pointer, which still names the original widget.
    copy->m_handler.SetParentComponent(copy);
    return copy;
}

void ComponentTexture::SetDataNameValue(AsciiString const& text)
{
    m_texture.first->SetValue(text);
}

bool ComponentTexture::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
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

// ---------------------------------------------------------------------------------------------
// Loading.

void ComponentTexture::HandOverToHandler()
{
    // The atlas goes first because a texture name of the form atlas#entry sets the atlas too. With
    // textureAtlas "old" and texture "icons#close" the handler ends up with "icons" and "close";
    // in the reverse order "old" would win and the entry would be sought in the wrong atlas.
    m_handler.SetTextureAtlasName(m_textureAtlas.first->GetCachedValue());
    m_handler.SetTextureName(m_texture.first->GetCachedValue());
    m_handler.SetForceNoMipMaps(m_forceNoMipMaps.first->GetCachedValue());
    m_handler.SetWrappingEnabled(m_uvWrapping.first->GetCachedValue());
}

void ComponentTexture::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    HandOverToHandler();
    ParseBlendMode();
    // Without loadTextureOnLoad the image stays dirty and waits for the first Update or FinalLoad.
    if (m_loadTextureOnLoad.first->GetCachedValue() && m_handler.IsTextureDirty())
        LoadTexture();
    SetColourBoostToEffect();
}

// Unlike OnFinishedLoading, this loads at once, whatever loadTextureOnLoad says and whether or not
// the handler is dirty.
void ComponentTexture::InitAsync()
{
    ComponentVisual::InitAsync();
    HandOverToHandler();
    ParseBlendMode();
    LoadTexture();
}

// A widget turned away here skips the base's part as well, and a dirty image stays dirty for a
// later Update. Flags of 2, for example, let an invisible widget through but still turn away a
// disabled one.
void ComponentTexture::FinalLoad(u32 flags, TextComponentList& textComponents)
{
    if ((flags & kIncludeInvisible) == 0 && !IsVisible())
        return;
    if ((flags & kIncludeDisabled) == 0 && !IsEnabled())
        return;
    if (m_handler.IsTextureDirty())
        LoadTexture();
    ComponentVisual::FinalLoad(flags, textComponents);
}

void ComponentTexture::Update(float seconds)
{
    if (m_handler.IsTextureDirty())
        LoadTexture();
    ComponentVisual::Update(seconds);
}

void ComponentTexture::LoadTexture()
{
    if (m_handler.IsSvg())
    {
        // The quad is created with its placement, so this has to be set before the load. The point
        // is the widget's centre: position 100, scale 2, origin 10 and width 50 give x = 100 - 20
        // + 50 = 130. The size is scaled as well, and its height is negated.
        _Vector3<float> const p = GetAbsoluteTranslation();
        _Vector3<float> const s = GetAbsoluteScale();
        _Vector3<float> const o = ReadValue<_Vector3<float>>(this, "origin");
        float const w = ReadValue<float>(this, "width");
        float const h = ReadValue<float>(this, "height");
        m_handler.SetSvgTranslation(_Vector2<float>(p.x - s.x * o.x + s.x * w / 2.0f, p.y - s.y * o.y + s.y * h / 2.0f));
        m_handler.SetSvgSize(_Vector2<float>(s.x * w, -(s.y * h)));
        m_handler.SetSvgRotation(-GetAbsoluteRotation());
    }
    m_handler.LoadTexture();
    // The UVs depend on what was just loaded: the entry's place on its atlas page, or the part of
    // a padded texture that holds the image. The hull is recalculated at once so that it does not
    // keep the UVs of the previous image.
    if (m_handler.GetAtlasRec() != nullptr || m_handler.GetPow2RescaleMethod() == Texture::POW2_PAD)
    {
        SetClippingChanged(true);
        UpdateClipping();
    }
    // Tiling divides by the image's size, which is known only after the load.
    if (m_autoTilingEnabled.first->GetCachedValue())
        SetClippingChanged(true);
}

SmartPtr<Texture2D> ComponentTexture::GetTexturePtr() const
{
    return m_handler.IsLoaded() ? m_handler.GetTexturePtr() : SmartPtr<Texture2D>();
}

void ComponentTexture::SetNonPow2RescaleMode(Texture::Pow2RescaleMethod method)
{
    // The handler gets the method first, then the property gets its canonical spelling. A value
    // already spelled that way is not written again, which avoids a needless change notice.
    m_handler.SetPow2RescaleMethod(method);
    AsciiString const canonical = Serialize(method);
    if (!m_nonPow2RescaleMode.first->GetCachedValue().Equals(canonical))
        m_nonPow2RescaleMode.first->SetValue(canonical);
}

void ComponentTexture::SetColourBoostToEffect()
{
    QuoinUI::SetColourBoostToEffect(m_colourBoost.first->GetCachedValue(), m_colourBoostEffect);
}

// Takes the first word that equals the name, ignoring case, so "Add" selects the additive mode. A
// name that matches none leaves the handler's mode as it was, which is alpha on a new handler.
void ComponentTexture::ParseBlendMode()
{
    AsciiString const& name = m_blendModeName.first->GetCachedValue();
    for (BlendWord const& word : kBlendWords)
    {
        if (name.EqualsI(AsciiString(word.m_word)))
        {
            m_handler.m_blendMode = word.m_mode;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reactions.

void ComponentTexture::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    // Handled before the test for finished loading, because HandOverToHandler does not pass this
    // property on: a value read from the data would otherwise never reach the handler. The rescale
    // method is an argument of the texture load, so the image has to be loaded again.
    if (entry == m_nonPow2RescaleMode.first)
    {
        SetNonPow2RescaleMode(DeserializePow2RescaleMethod(m_nonPow2RescaleMode.first->GetCachedValue()._GetPtr()));
        m_handler.SetTextureDirty();
        SetClippingChanged(true);
        return;
    }
    // Earlier changes can be ignored, since OnFinishedLoading reads the final values and hands
    // them over together.
    if (!GetFinishedLoading())
        return;
    if (entry == GetEnabledEntry())
    {
        if (m_clearTextureOnDisable.first->GetCachedValue() && !IsEnabled())
        {
            m_handler.UnloadTexture();
            // UnloadTexture leaves the dirty flag alone. Without this line nothing would ask for
            // the image again once the widget is enabled.
            m_handler.SetTextureDirty();
        }
    }
    else if (entry == m_texture.first || entry == m_textureAtlas.first || entry == m_forceNoMipMaps.first ||
             entry == m_uvWrapping.first)
        HandOverToHandler();
    else if (entry == m_blendModeName.first)
    {
        ParseBlendMode();
        m_verticesDirty = true;
    }
    else if (entry == m_texCoordPos.first || entry == m_texCoordSize.first || entry == m_texCoordRange.first ||
             entry == m_autoTilingEnabled.first || entry == m_autoTilingKeepAspect.first ||
             entry == m_colourTopLeft.first || entry == m_colourTopRight.first ||
             entry == m_colourBottomRight.first || entry == m_colourBottomLeft.first)
        SetClippingChanged(true);
    else if (entry == m_colourBoost.first)
    {
        SetColourBoostToEffect();
        m_verticesDirty = true;
    }
    else if (entry == GetPropertyPtr(AsciiString("colour")))
        m_verticesDirty = true;
}

// ---------------------------------------------------------------------------------------------
// UVs and the hull.

// a / b per component, 0 where b is 0.
static _Vector2<float> SafeDivide(_Vector2<float> const& a, _Vector2<float> const& b)
{
    // An image that is not loaded has a size of 0; a result of 0 keeps infinities out of the UVs.
    return _Vector2<float>(b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f);
}

_Vector2<float> ComponentTexture::GetUVCoordPos() const
{
    // A position of (64, 32) in a range of (256, 128) gives (0.25, 0.25).
    return SafeDivide(m_texCoordPos.first->GetCachedValue(), m_texCoordRange.first->GetCachedValue());
}

_Vector2<float> ComponentTexture::GetUVCoordSize() const
{
    if (!m_autoTilingEnabled.first->GetCachedValue())
        return SafeDivide(m_texCoordSize.first->GetCachedValue(), m_texCoordRange.first->GetCachedValue());
    float const tw = static_cast<float>(m_handler.GetTextureWidth());
    float const th = static_cast<float>(m_handler.GetTextureHeight());
    float const width = ReadValue<float>(this, "width");
    float const height = ReadValue<float>(this, "height");
    // The image repeats once per its own size: a 512 by 256 widget with a 128 by 128 image gets
    // (4, 2), so four columns and two rows. The widget's scale plays no part, so scaling the
    // widget scales its tiles along with it.
    if (!m_autoTilingKeepAspect.first->GetCachedValue())
        return SafeDivide(_Vector2<float>(width, height), _Vector2<float>(tw, th));
    UIComponentTransform const absolute = GetAbsoluteTransform();
    // The sides are measured between transformed points: subtracting the transformed zero point
    // removes the translation, and a length is not affected by rotation. Scaling one axis thus
    // adds tiles along it instead of stretching them.
    _Vector3<float> const zero = UIComponentTransform::Transform(absolute, _Vector3<float>(0.0f, 0.0f, 0.0f));
    _Vector3<float> const across = UIComponentTransform::Transform(absolute, _Vector3<float>(width, 0.0f, 0.0f));
    _Vector3<float> const down = UIComponentTransform::Transform(absolute, _Vector3<float>(0.0f, height, 0.0f));
    float const sw = (across - zero).Length();
    float const sh = (down - zero).Length();
    float const b = UserInterfaceManager::IsInstanceValid()
                        ? UserInterfaceManager::GetInstance()->GetWorkspaceToViewportBaseScale()
                        : 1.0f;
    // Dividing by the base scale keeps the number of tiles independent of the viewport's size. A
    // side 400 long with an image 100 wide and a base scale of 2 gives 400 / 100 / 2 = 2 tiles.
    return SafeDivide(SafeDivide(_Vector2<float>(sw, sh), _Vector2<float>(tw, th)), _Vector2<float>(b, b));
}

VantleRectangleT<float> ComponentTexture::GetUVBounds() const
{
    return m_handler.GetCalculatedUVBounds(GetUVCoordPos(), GetUVCoordSize());
}

static void SetVertexColour(VertBatchVertex& vertex, Colour const& colour)
{
    // The channels stay in the range 0 to 255; UpdateVertexBuffers later multiplies them by the
    // tint as a factor of 0 to 1.
    vertex.r = static_cast<float>(colour.GetRed());
    vertex.g = static_cast<float>(colour.GetGreen());
    vertex.b = static_cast<float>(colour.GetBlue());
    vertex.a = static_cast<float>(colour.GetAlpha());
}

void ComponentTexture::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    VantleRectangleT<float> const bounds = GetClientBounds();
    // A side of 0 leaves no area to show. UpdateVertexBuffers takes the empty hull as a sign to
    // draw nothing.
    if (bounds.right - bounds.left == 0.0f || bounds.bottom - bounds.top == 0.0f)
    {
        hull.Clear();
        return;
    }
    VantleRectangleT<float> const uv = GetUVBounds();
    QuoinUI::Clipping::SetConvexHullFromRectangle(bounds, uv.left, uv.top, uv.right, uv.bottom, hull);
    // The colours below go by vertex index: top left, top right, bottom right, bottom left. With
    // fewer than four vertices those indices would not exist.
    if (hull.GetVertexCount() < kQuadVertices)
        return;
    SetVertexColour(hull[0], m_colourTopLeft.first->GetCachedValue());
    SetVertexColour(hull[1], m_colourTopRight.first->GetCachedValue());
    SetVertexColour(hull[2], m_colourBottomRight.first->GetCachedValue());
    SetVertexColour(hull[3], m_colourBottomLeft.first->GetCachedValue());
}

void ComponentTexture::UpdateClipping()
{
    ComponentVisual::UpdateClipping();
    // The fan is a tinted copy of the hull, so it is out of date after each clipping pass.
    m_verticesDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void ComponentTexture::UpdateVertexBuffers()
{
    QuoinUI::Clipping::UIConvexHull const& hull = GetConvexHull();
    if (!IsVisible() || hull.IsEmpty())
    {
        m_vertexCount = 0;
        return;
    }
    if (!m_verticesDirty)
        return;
    // Cleared before the colour test, so a fully transparent widget is not examined again until
    // something sets the flag, such as OnAbsoluteColourChanged when it fades in.
    m_verticesDirty = false;
    Colour const colour = GetAbsoluteColour();
    if (!hull.IsValid() || colour.GetAlpha() == 0)
    {
        m_vertexCount = 0;
        return;
    }
    // Clipping can change the number of corners. The vector only grows, so m_vertexCount, not the
    // vector's size, tells how many entries are valid.
    unsigned int const count = hull.GetVertexCount();
    if (m_vertices.size() < count)
        m_vertices.resize(count);
    for (unsigned int i = 0; i < count; ++i)
    {
        // Works on a copy, so the hull keeps its untinted corner colours and a later tint does not
        // build on this one. A corner red of 200 under an absolute red of 128 becomes 200 * 128 /
        // 255, about 100.
        VertBatchVertex vertex = hull[i];
        vertex.r *= static_cast<float>(colour.GetRed()) * kChannelScale;
        vertex.g *= static_cast<float>(colour.GetGreen()) * kChannelScale;
        vertex.b *= static_cast<float>(colour.GetBlue()) * kChannelScale;
        vertex.a *= static_cast<float>(colour.GetAlpha()) * kChannelScale;
        m_vertices[i] = vertex;
    }
    m_vertexCount = count;
}

void ComponentTexture::PrepareToDraw()
{
    UpdateVertexBuffers();
}

void ComponentTexture::Draw(VertBatchLayer* layer)
{
    // The alpha is tested here as well as in UpdateVertexBuffers because the SVG branch does not
    // look at the fan, whose count would be 0 for a transparent widget.
    if (layer == nullptr || !IsOnScreen() || GetAbsoluteColour().GetAlpha() == 0 || !m_handler.IsLoaded())
        return;
    if (m_handler.IsSvg())
    {
        VectorImageQuad* quad = m_handler.GetSvgQuadPtr();
        if (quad == nullptr)
            return;
        // The placement is set again at each draw, so the existing quad follows a moved or resized
        // widget without a new load. The centre in local space is half the size less the origin:
        // width 50 and origin 10 give 15, which the absolute transform then places on the screen.
        UIComponentTransform const absolute = GetAbsoluteTransform();
        float const w = ReadValue<float>(this, "width");
        float const h = ReadValue<float>(this, "height");
        _Vector3<float> const origin = GetOriginFromPosition();
        _Vector3<float> const centre =
            UIComponentTransform::Transform(absolute, _Vector3<float>(w / 2.0f - origin.x, h / 2.0f - origin.y, 0.0f));
        _Vector3<float> const scale = absolute.GetScale();
        m_handler.SetSvgTranslation(_Vector2<float>(centre.x, centre.y));
        m_handler.SetSvgSize(_Vector2<float>(w * scale.x, -h * scale.y));
        m_handler.SetSvgRotation(absolute.GetRotationZ());
        quad->Draw(layer, m_handler.m_blendMode);
        return;
    }
    // A hidden, transparent or wholly clipped widget has no fan to submit.
    if (m_vertexCount == 0)
        return;
    layer->AddTriFan(m_vertices.data(), static_cast<int>(m_vertexCount), m_handler.GetGameTextureContainer(),
                     m_colourBoostEffect.get(), nullptr, m_handler.m_blendMode, 0);
}

void ComponentTexture::AppendDiagnosticFields(AsciiString& text) const
{
    ComponentVisual::AppendDiagnosticFields(text);
    text.Append(",\n  Texture Handler: ");
    text.Append(m_handler.ToString());
}

} // namespace Vantle
