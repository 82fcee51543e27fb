/*
 * Turns names into something drawable of one of four kinds: a vector image, an atlas entry, a
 * layer's render target or a plain texture. The setters clean and compare their input and mark the
 * handler dirty when another load is needed; the owner then calls LoadTexture, which tries the
 * kinds in a fixed order. The loaders clear atlas, entry and vector image where they do not apply,
 * because the queries for size and UVs go by which of them are set. For textures and atlases a
 * listener at the user interface manager marks the handler dirty when the asset changes.
 */
#include "ui/widgets/texture/ComponentTextureHandler.h"

#include "core/io/PathFunctions.h"
#include "core/streams/XmlDocumentLoader.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "core/base/CriticalSection.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/SVGParser.h"
#include "text/vectorimage/VectorImageQuad.h"
#include "ui/ComponentDrawLayer.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

namespace Vantle
{

static char const* const kTrimmed = " \t\r\n";
static char const* const kSvgExtension = ".svg";
static const unsigned int kSvgExtensionLength = 4;
static const char kAtlasSeparator = '#';
static const char kRenderTargetMark = '@';

// The name without the characters of kTrimmed at either end, normalised as a path.
static AsciiString CleanName(AsciiString const& name)
{
    // A null pointer is read as empty text, since a std::string must not be built from null. The
    // text " ui/a.png\n" is cut to "ui/a.png" before the path is normalised; one made only of
    // blanks gives an empty name.
    std::string text = name._GetPtr() != nullptr ? name._GetPtr() : "";
    size_t const first = text.find_first_not_of(kTrimmed);
    if (first == std::string::npos)
        return AsciiString();
    size_t const last = text.find_last_not_of(kTrimmed);
    return PathNormalize(AsciiString(text.substr(first, last - first + 1).c_str()));
}

// ---------------------------------------------------------------------------------------------
// Construction and copies.

ComponentTextureHandler::ComponentTextureHandler()
    : m_blendMode(VertBatchBlendMode::VERTBATCHBLENDMODE_ALPHA), m_rescaleMethod(Texture::POW2_SCALE),
      m_supportsSvg(true), m_textureDirty(true), m_placeholderType(UIPLACEHOLDERTEXTURE_DEFAULT),
      m_forceNoMipMaps(false), m_isSvg(false), m_svgTranslation(0.0f, 0.0f), m_svgSize(0.0f, 0.0f),
      m_svgRotation(0.0f), m_atlasEntryWidth(0), m_atlasEntryHeight(0), m_atlasEntry(nullptr),
      m_isRenderTarget(false), m_renderTargetLayer(nullptr), m_wrappingEnabled(true)
{
}

// The manager's lists hold delegates bound to this object, so they have to be removed before it
// goes; a later asset change would otherwise call into freed memory.
ComponentTextureHandler::~ComponentTextureHandler()
{
    UnloadTexture();
    UnregisterAssetChangeCallbacks();
}

// Runs the default constructor first, so each member has a defined value before CopyFrom assigns
// to it.
ComponentTextureHandler::ComponentTextureHandler(ComponentTextureHandler const& other) : ComponentTextureHandler()
{
    CopyFrom(other);
}

ComponentTextureHandler& ComponentTextureHandler::operator=(ComponentTextureHandler const& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void ComponentTextureHandler::CopyFrom(ComponentTextureHandler const& other)
{
    m_blendMode = other.m_blendMode;
    m_textureName = other.m_textureName;
    m_atlasName = other.m_atlasName;
    m_rescaleMethod = other.m_rescaleMethod;
    m_supportsSvg = other.m_supportsSvg;
    m_textureDirty = other.m_textureDirty;
    m_placeholderType = other.m_placeholderType;
    m_loadedTextureName = other.m_loadedTextureName;
    m_texture = other.m_texture;
    m_forceNoMipMaps = other.m_forceNoMipMaps;
    m_isSvg = other.m_isSvg;
    // Each handler deletes its own vector image: the copy rasterises one of its own.
    m_svgQuad.reset();
    // The copy has no quad yet, so IsLoaded is false for it; the flag makes its owner ask for the
    // load that creates one.
    if (m_isSvg)
        m_textureDirty = true;
    m_svgCamera = other.m_svgCamera;
    m_svgTranslation = other.m_svgTranslation;
    m_svgSize = other.m_svgSize;
    m_svgRotation = other.m_svgRotation;
    // m_atlasEntry, copied below, is a raw pointer found in this atlas. The two have to be copied
    // together so that the entry always belongs to the atlas held here.
    m_atlas = other.m_atlas;
    m_atlasEntryWidth = other.m_atlasEntryWidth;
    m_atlasEntryHeight = other.m_atlasEntryHeight;
    m_atlasEntry = other.m_atlasEntry;
    m_isRenderTarget = other.m_isRenderTarget;
    // A plain pointer: the handler neither owns the layer nor keeps it alive.
    m_renderTargetLayer = other.m_renderTargetLayer;
    // Only the texture is taken over. GetGameTextureContainer gives out the address of the
    // handler's own container, so each handler needs one of its own.
    m_container.SetTexture(other.m_container.GetTexture());
    m_wrappingEnabled = other.m_wrappingEnabled;
    m_parent = other.m_parent;
}

// ---------------------------------------------------------------------------------------------
// Set-up.

void ComponentTextureHandler::SetParentComponent(Component* component)
{
    m_parent = component;
}

void ComponentTextureHandler::SetTextureName(AsciiString const& name)
{
    AsciiString const cleaned = CleanName(name);
    // A name that differs only in case is the same asset: the new spelling is kept, but nothing is
    // loaded again.
    if (cleaned.EqualsI(m_textureName))
    {
        m_textureName = cleaned;
        return;
    }
    int const separator = cleaned.IndexOf(kAtlasSeparator);
    if (separator >= 0)
    {
        // The name "icons#close" is split into atlas "icons" and entry "close". The handler
        // becomes dirty only if this pair differs from the one it holds, so setting the same
        // combined name twice costs no reload. An atlas entry is neither a vector image nor a
        // render target, hence the cleared flags.
        AsciiString const atlas = cleaned.Substring(0, static_cast<unsigned int>(separator));
        AsciiString const entry = cleaned.Substring(static_cast<unsigned int>(separator) + 1, cleaned.GetLength());
        if (!m_textureDirty && !(atlas.EqualsI(m_atlasName) && entry.EqualsI(m_textureName)))
            m_textureDirty = true;
        m_atlasName = atlas;
        m_textureName = entry;
        m_isSvg = false;
        m_isRenderTarget = false;
        return;
    }
    m_textureDirty = true;
    m_textureName = cleaned;
    // The form of the name decides the kind: "icon.svg" is a vector image and "@minimap" the
    // render target of the layer "minimap". Other names are textures, or atlas entries when an
    // atlas is set.
    m_isSvg = cleaned.EndsWith(kSvgExtension, kSvgExtensionLength);
    m_isRenderTarget = !cleaned.IsEmpty() && cleaned._GetPtr()[0] == kRenderTargetMark;
}

void ComponentTextureHandler::SetTextureAtlasName(AsciiString const& name)
{
    AsciiString const cleaned = CleanName(name);
    if (cleaned.EqualsI(m_atlasName))
    {
        m_atlasName = cleaned;
        return;
    }
    m_textureDirty = true;
    m_atlasName = cleaned;
    // With an atlas the picture comes from one of its pages and not from a vector file.
    if (!cleaned.IsEmpty())
        m_isSvg = false;
}

void ComponentTextureHandler::SetForceNoMipMaps(bool force)
{
    // Mip maps, wrapping and rescaling are arguments of the texture load, so a change takes effect
    // only through a new load, while setting the same value again costs nothing. The two setters
    // below follow the same pattern.
    if (force == m_forceNoMipMaps)
        return;
    m_forceNoMipMaps = force;
    m_textureDirty = true;
}

void ComponentTextureHandler::SetWrappingEnabled(bool wrapping)
{
    if (wrapping == m_wrappingEnabled)
        return;
    m_wrappingEnabled = wrapping;
    m_textureDirty = true;
}

void ComponentTextureHandler::SetPow2RescaleMethod(Texture::Pow2RescaleMethod method)
{
    if (method == m_rescaleMethod)
        return;
    m_rescaleMethod = method;
    m_textureDirty = true;
}

void ComponentTextureHandler::SetSvgTranslation(_Vector2<float> const& translation)
{
    // Stored in any case, for the quad that the next load creates. An existing quad is moved at
    // once, except while the handler is dirty, since the load that is due replaces it. Size and
    // rotation are treated the same way.
    m_svgTranslation = translation;
    if (!m_textureDirty && m_svgQuad)
        m_svgQuad->position = _Vector3<float>(translation.x, translation.y, 0.0f);
}

void ComponentTextureHandler::SetSvgSize(_Vector2<float> const& size)
{
    m_svgSize = size;
    if (!m_textureDirty && m_svgQuad)
        m_svgQuad->size = size;
}

void ComponentTextureHandler::SetSvgRotation(float rotation)
{
    m_svgRotation = rotation;
    if (!m_textureDirty && m_svgQuad)
        m_svgQuad->rotation = VectorImageQuad::Wrap2PI(rotation);
}

void ComponentTextureHandler::SetTexturePtr(SmartPtr<Texture2D> const& texture)
{
    m_atlas = SmartPtr<TextureAtlas>();
    m_atlasEntry = nullptr;
    m_svgQuad.reset();
    // Keeps the owner's next Update from replacing the given texture with the named one. A later
    // change of a name or load setting marks the handler dirty again and brings the named image
    // back.
    m_textureDirty = false;
    m_renderTargetLayer = nullptr;
    SetTexturePtrInternal(texture);
}

void ComponentTextureHandler::SetTexturePtrInternal(SmartPtr<Texture2D> const& texture)
{
    // The texture is held twice: here for the size and UV queries, and in the container for
    // drawing. The two have to change together.
    m_texture = texture;
    m_container.SetTexture(texture);
    // Listens as for a plain texture file; LoadFromTextureAtlasName switches to the atlas listener
    // afterwards.
    if (m_texture)
        RegisterAssetChangeCallback(false);
}

// ---------------------------------------------------------------------------------------------
// Keeping current.

void ComponentTextureHandler::OnTextureAssetChanged(AsciiString const& name)
{
    // Only raises the flag; the load itself is left to the owner's next Update. With an atlas set,
    // m_textureName is an entry and not a file, so a changed file that happens to share the name
    // is ignored.
    if (!m_textureDirty && m_atlasName.IsEmpty() && name.EqualsI(m_textureName))
        m_textureDirty = true;
}

void ComponentTextureHandler::OnTextureAtlasAssetChanged(AsciiString const& name)
{
    if (!m_textureDirty && name.EqualsI(m_atlasName))
        m_textureDirty = true;
}

void ComponentTextureHandler::UnregisterAssetChangeCallbacks()
{
    // Without a manager there are no lists to leave, which lets a handler be destroyed after the
    // manager.
    if (!UserInterfaceManager::IsInstanceValid())
        return;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    ScopedCriticalSection lock(manager->GetCriticalSectionCachedTextures());
    UserInterfaceManager::FileChangedListeners::DelegateType const texture(this, &ComponentTextureHandler::OnTextureAssetChanged);
    UserInterfaceManager::FileChangedListeners::DelegateType const atlas(this,
                                                                       &ComponentTextureHandler::OnTextureAtlasAssetChanged);
    // Nothing records which delegate was added to which list, so both are removed from both. This
    // relies on Remove accepting a delegate that the list does not hold.
    for (UserInterfaceManager::FileChangedListeners* listeners :
         {&manager->GetTextureFileChangedListeners(), &manager->GetTextureAtlasFileChangedListeners()})
    {
        listeners->Remove(texture);
        listeners->Remove(atlas);
    }
}

// The handler has at most one callback registered at a time: the one of what it shows now.
void ComponentTextureHandler::RegisterAssetChangeCallback(bool atlas)
{
    if (!UserInterfaceManager::IsInstanceValid())
        return;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    ScopedCriticalSection lock(manager->GetCriticalSectionCachedTextures());
    // Takes the same lock a second time, so the critical section has to be re-entrant. Because the
    // outer lock spans both steps, other holders of it never see the moment between removing the
    // old callback and adding the new one.
    UnregisterAssetChangeCallbacks();
    if (atlas)
        manager->GetTextureAtlasFileChangedListeners().Add(UserInterfaceManager::FileChangedListeners::DelegateType(
            this, &ComponentTextureHandler::OnTextureAtlasAssetChanged));
    else
        manager->GetTextureFileChangedListeners().Add(
            UserInterfaceManager::FileChangedListeners::DelegateType(this, &ComponentTextureHandler::OnTextureAssetChanged));
}

// ---------------------------------------------------------------------------------------------
// Loading.

bool ComponentTextureHandler::LoadTexture()
{
    UnregisterAssetChangeCallbacks();
    // Cleared before the attempt, so a missing file is not tried again each frame. The next
    // attempt waits until a setter or a changed asset marks the handler dirty.
    m_textureDirty = false;
    m_loadedTextureName = m_textureName;
    if (m_textureName.IsEmpty())
    {
        UnloadTexture();
        return false;
    }
    if (m_textureName.Equals(AsciiString(UserInterfaceManager::PlaceholderTextureString)))
    {
        // Sets only m_texture and registers no listener; GetGameTextureContainer passes the
        // texture to the container if that is empty.
        m_texture = UserInterfaceManager::GetInstance()->GetPlaceholderTexture(m_placeholderType);
        return static_cast<bool>(m_texture);
    }
    // The order matters. A vector image is settled first and ends the load even when it fails. An
    // entry that the atlas lacks falls through to TryLoadTex, which tries its name as a texture
    // file. A render target skips the atlas, and TryLoadTex turns it away.
    if (TryLoadSvg())
        return true;
    if (!m_isRenderTarget && !m_atlasName.IsEmpty() && LoadFromTextureAtlasName(m_atlasName, m_textureName))
        return true;
    if (TryLoadRT())
        return true;
    return TryLoadTex();
}

bool ComponentTextureHandler::TryLoadSvg()
{
    if (m_isRenderTarget || !m_isSvg || !m_supportsSvg)
        return false;
    m_atlas = SmartPtr<TextureAtlas>();
    m_atlasEntry = nullptr;
    SetTexturePtrInternal(SmartPtr<Texture2D>());
    TiXmlDocument document;
    VectorImageDOM::Document* image = nullptr;
    if (XmlDocumentLoader::LoadFile(document, m_textureName._GetPtr()) && document.FirstChildElement() != nullptr)
        image = ParseSVG(*document.FirstChildElement());
    // True here means that the name has been dealt with, not that there is a picture: a broken SVG
    // file must not be passed on to the texture loader. IsLoaded tells the difference, as it looks
    // for the quad.
    if (image == nullptr)
    {
        UnloadTexture();
        return true;
    }
    SmartPtr<AGGImageSource> source(new AGGImageSource());
    source->Init(image, true);
    // The view matrices are read once per load. Without a manager the camera keeps the ones it
    // had.
    if (UserInterfaceManager::IsInstanceValid())
    {
        _Matrix44<float> view;
        _Matrix44<float> projection;
        UserInterfaceManager::GetInstance()->GetViewMatrices(view, projection);
        m_svgCamera.SetMatrices(view, projection);
    }
    std::unique_ptr<VectorImageQuad> quad(new VectorImageQuad());
    // The second smart pointer is made from the raw pointer of the first, which works because the
    // reference count is kept in the object itself; two separate counts would delete the source
    // twice.
    quad->Init(SmartPtr<VectorImageSource>(source.Get()), _Vector3<float>(m_svgTranslation.x, m_svgTranslation.y, 0.0f),
               m_svgSize, m_svgRotation, m_svgCamera);
    m_svgQuad = std::move(quad);
    return true;
}

bool ComponentTextureHandler::LoadFromTextureAtlasName(AsciiString const& atlasName, AsciiString const& entryName)
{
    // Needs a live manager; unlike TryLoadRT, this does not test for one.
    SmartPtr<TextureAtlas> atlas = UserInterfaceManager::GetInstance()->LoadTextureAtlas(atlasName);
    if (!atlas)
    {
        UnloadTexture();
        return false;
    }
    TextureAtlasRec const* entry = atlas->FindItem(entryName._GetPtr());
    // An entry without a page has no texture to show and counts as not found.
    if (entry == nullptr || entry->page == nullptr)
    {
        UnloadTexture();
        return false;
    }
    m_svgQuad.reset();
    // Held for as long as the entry is used, since the entry is only a raw pointer obtained from
    // it.
    m_atlas = atlas;
    m_atlasEntry = entry;
    SetTexturePtrInternal(entry->page->GetTexture());
    m_atlasEntryWidth = entry->width;
    m_atlasEntryHeight = entry->height;
    // Has to come after SetTexturePtrInternal, which registers the listener for plain textures;
    // this call replaces it, so that a change to the atlas is noticed.
    RegisterAssetChangeCallback(true);
    return true;
}

bool ComponentTextureHandler::TryLoadRT()
{
    if (!m_isRenderTarget || m_textureName.IsEmpty() || m_textureName._GetPtr()[0] != kRenderTargetMark)
        return false;
    m_atlas = SmartPtr<TextureAtlas>();
    m_atlasEntry = nullptr;
    m_svgQuad.reset();
    // No texture is stored for a render target. GetGameTextureContainer asks the layer for its
    // current one at each draw.
    SetTexturePtrInternal(SmartPtr<Texture2D>());
    if (!UserInterfaceManager::IsInstanceValid())
        return false;
    // The mark is not part of the layer's name: "@minimap" looks up "minimap".
    AsciiString const layerName = m_textureName.Substring(1, m_textureName.GetLength());
    ComponentDrawLayer* layer = UserInterfaceManager::GetInstance()->GetComponentDrawLayer(layerName);
    if (layer == nullptr)
        return false;
    m_renderTargetLayer = layer;
    return true;
}

bool ComponentTextureHandler::TryLoadTex()
{
    // A name with the mark is no file, so a layer that was not found ends the load here with
    // false.
    if (m_isRenderTarget)
        return false;
    m_atlas = SmartPtr<TextureAtlas>();
    m_atlasEntry = nullptr;
    m_svgQuad.reset();
    SetTexturePtrInternal(
        UserInterfaceManager::GetInstance()->LoadTexture(m_textureName, m_rescaleMethod, m_forceNoMipMaps, m_wrappingEnabled));
    return static_cast<bool>(m_texture);
}

// Drops the picture and its listener but keeps the names and the dirty flag. The handler therefore
// stays empty until someone marks it dirty or calls LoadTexture again.
void ComponentTextureHandler::UnloadTexture()
{
    m_texture = SmartPtr<Texture2D>();
    m_container.SetTexture(SmartPtr<Texture2D>());
    m_svgQuad.reset();
    m_atlas = SmartPtr<TextureAtlas>();
    m_atlasEntry = nullptr;
    m_loadedTextureName = AsciiString();
    m_renderTargetLayer = nullptr;
    UnregisterAssetChangeCallbacks();
}

// ---------------------------------------------------------------------------------------------
// Queries.

bool ComponentTextureHandler::IsLoaded() const
{
    if (m_isSvg)
        return static_cast<bool>(m_svgQuad);
    // A render target counts as loaded even if its layer has not drawn yet; until there is a
    // target, GetGameTextureContainer returns null.
    if (m_isRenderTarget)
        return true;
    return static_cast<bool>(m_texture);
}

unsigned int ComponentTextureHandler::GetTextureWidth() const
{
    // Asked first because m_texture is the whole atlas page: a 32 wide entry on a 1024 wide page
    // has to report 32.
    if (m_atlas)
        return m_atlasEntryWidth;
    if (m_texture)
        return m_texture->GetInfo().width;
    // A negative side counts as 0, since converting a negative float to an unsigned integer is
    // undefined.
    if (m_isSvg)
        return static_cast<unsigned int>(std::max(m_svgSize.x, 0.0f));
    return 0;
}

unsigned int ComponentTextureHandler::GetTextureHeight() const
{
    if (m_atlas)
        return m_atlasEntryHeight;
    if (m_texture)
        return m_texture->GetInfo().height;
    if (m_isSvg)
        return static_cast<unsigned int>(std::max(m_svgSize.y, 0.0f));
    return 0;
}

void ComponentTextureHandler::UpdateRenderTargetPtr()
{
    // The layer's target is made when the layer is first drawn and dropped when its bounds change.
    m_container.SetTexture(m_renderTargetLayer != nullptr ? SmartPtr<Texture2D>(m_renderTargetLayer->GetRenderTarget())
                                                          : SmartPtr<Texture2D>());
}

GameTextureContainer const* ComponentTextureHandler::GetGameTextureContainer()
{
    // Fetched anew each time, as a target kept from an earlier draw may have been replaced by the
    // layer.
    if (m_isRenderTarget)
        UpdateRenderTargetPtr();
    if (!m_container.GetTexture())
        m_container.SetTexture(m_texture);
    return m_container.GetTexture() ? &m_container : nullptr;
}

// Sets r to the part of the texture that holds the image, as fractions. Without padding r is the
// unit rectangle and the result is false, which is harmless: the caller's scaling by r then
// changes nothing. A 256 by 128 texture whose valid region is (0, 0, 200, 100) gives (0, 0,
// 0.78125, 0.78125).
bool ComponentTextureHandler::GetUVBoundsAreUnit(VantleRectangleT<float>& r) const
{
    r = VantleRectangleT<float>(0.0f, 0.0f, 1.0f, 1.0f);
    if (!m_texture || m_rescaleMethod != Texture::POW2_PAD)
        return false;
    TextureInfo::DataInfo const& info = m_texture->GetInfo();
    float const w = static_cast<float>(info.width);
    float const h = static_cast<float>(info.height);
    VantleRectangleT<int> const& image = info.validRegion;
    float const l = static_cast<float>(image.left);
    float const t = static_cast<float>(image.top);
    float const rr = static_cast<float>(image.right);
    float const b = static_cast<float>(image.bottom);
    VantleRectangleT<float> texels(0.0f, 0.0f, w, h);
    // A region that lies outside the texture or ends before its first texel is ignored, and the
    // whole texture is used. Otherwise it is cut to the texture, and the right and bottom edges
    // are kept from falling below the left and top ones.
    if (!(l >= w || rr < 1.0f || t >= h || b < 1.0f))
    {
        texels.left = std::max(l, 0.0f);
        texels.top = std::max(t, 0.0f);
        texels.right = std::max(std::min(rr, w), texels.left);
        texels.bottom = std::max(std::min(b, h), texels.top);
    }
    r = VantleRectangleT<float>(texels.left / w, texels.top / h, texels.right / w, texels.bottom / h);
    return r.left == 0.0f && r.top == 0.0f && r.right == 1.0f && r.bottom == 1.0f;
}

// Maps a region given in fractions of the image to UVs of the texture in three steps: into the
// valid part of a padded texture, upside down for render targets, then into the entry's rectangle
// on an atlas page. Right and bottom are worked out last, from position plus size.
VantleRectangleT<float> ComponentTextureHandler::GetCalculatedUVBounds(_Vector2<float> pos, _Vector2<float> size) const
{
    VantleRectangleT<float> r;
    if (!GetUVBoundsAreUnit(r))
    {
        pos.x = (pos.x - r.left) * (r.right - r.left);
        pos.y = (pos.y - r.top) * (r.bottom - r.top);
        size.x = size.x * (r.right - r.left);
        size.y = size.y * (r.bottom - r.top);
    }
    // Render targets are stored upside down: a layer's, or one the widget was given to show.
    if (m_isRenderTarget || dynamic_cast<Texture2DRenderTarget*>(m_texture.Get()) != nullptr)
    {
        // The full region, position (0, 0) and size (1, 1), becomes y = 1 with height -1, so v
        // runs from 1 at the top to 0 at the bottom.
        pos.y = 1.0f - pos.y;
        size.y = -size.y;
    }
    if (m_atlasEntry != nullptr)
    {
        // The region is relative to the entry, not to the page. With uvMin (0.25, 0.5), uvMax
        // (0.5, 0.75), position (0.5, 0) and size (0.5, 1) the result is (0.375, 0.5, 0.5, 0.75),
        // the right half of the entry.
        _Vector2<float> const minimum = m_atlasEntry->uvMin;
        _Vector2<float> const extent = m_atlasEntry->uvMax - m_atlasEntry->uvMin;
        float const left = minimum.x + pos.x * extent.x;
        float const top = minimum.y + pos.y * extent.y;
        return VantleRectangleT<float>(left, top, left + size.x * extent.x, top + size.y * extent.y);
    }
    return VantleRectangleT<float>(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
}

AsciiString ComponentTextureHandler::ToString() const
{
    std::string text = "ComponentTextureHandler\n{\n";
    // Captures the text by reference and appends to it. A null string is printed as empty, since
    // adding a null pointer to a std::string is undefined.
    auto const quoted = [&text](char const* key, AsciiString const& value) {
        text += std::string("  ") + key + " = \"" + (value._GetPtr() != nullptr ? value._GetPtr() : "") + "\",\n";
    };
    quoted("textureName", m_textureName);
    quoted("textureAtlasName", m_atlasName);
    quoted("loadedTextureName", m_loadedTextureName);
    text += std::string("  isLoaded = ") + (IsLoaded() ? "1" : "0") + ",\n";
    text += std::string("  isSvg = ") + (m_isSvg ? "1" : "0") + ",\n";
    text += "}";
    return AsciiString(text.c_str());
}

} // namespace Vantle
