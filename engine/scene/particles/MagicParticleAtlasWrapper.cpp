#include "scene/particles/MagicParticleAtlasWrapper.h"

#include "core/math/Colour.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureSource.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantle
{

namespace
{

const char* const kSourceName = "MagicParticlesAtlas";
const u32 kBytesPerPixel = 4;
const int kContainerBlendSetting = 1;
const int kContainerKindSetting = 1;
const u8 kGroupsOfFour = 0x30;
const unsigned int kWithoutMipmaps = 1;
const GLsizei kVertexStride = sizeof(VertBatchVertex);
const std::size_t kUVOffset = 12;
const std::size_t kColourOffset = 20;
/// A particle's image is drawn as its kept cells only when each of its texels covers at least
/// this many pixels along both sides: the texture is then magnified and its first level alone is
/// read, the level the cells are found on. The margin covers a driver's rough measure of the
/// texture's scale on a turned quad.
const float kLeastPixelsPerTexel = 1.5f;
/// Points this close to the eye or behind it are not measured on the screen.
const float kLeastClipW = 1.0e-6f;
/// Texture coordinates this close to a texel's edge are on it.
const float kTexelEdgeTolerance = 1.0e-3f;
/// Sides of the polygons a round glow is drawn as: between two corners the polygon falls inside
/// the circle by 1 - cos(pi / sides) of the radius, under half a level of 255 of the falloff.
/// Even: the triangles go two to a queued quad.
const int kDiscSides = 48;
const float kTwoPi = 6.28318531f;
/// A round glow is drawn as triangles only when at least this many pixels across: a smaller one
/// costs the driver more in its many triangles' edges than the texture filtering they spare.
const float kLeastDiscPixels = 256.0f;

/// The point at shares (s, t) across a quad's corners (top-left, top-right, bottom-right,
/// bottom-left), written so that shares of 0 and 1 give the corners exactly and cells that share
/// a corner share its bits.
float Across(float const (&corner)[4], float s, float t)
{
    float const top = (1.0f - s) * corner[0] + s * corner[1];
    float const bottom = (1.0f - s) * corner[3] + s * corner[2];
    return (1.0f - t) * top + t * bottom;
}

} // namespace

unsigned int MagicParticleAtlasWrapper::AtlasTextureContainer::GetHeight() const
{
    return m_texture ? m_texture->GetInfo().height : 0;
}

unsigned int MagicParticleAtlasWrapper::AtlasTextureContainer::GetWidth() const
{
    return m_texture ? m_texture->GetInfo().width : 0;
}

TextureInfo::PixelFormat MagicParticleAtlasWrapper::GetAtlasPixelFormat()
{
    using TextureInfo::ChannelDescription;
    // Channels run from the most significant end of a little-endian group of four bytes, so the
    // bytes in memory are red, green, blue, alpha.
    return TextureInfo::PixelFormat(TextureInfo::Compression(), TextureInfo::NumberFormat(0, kGroupsOfFour),
                                    {ChannelDescription::CHANNEL_A, 8}, {ChannelDescription::CHANNEL_B, 8},
                                    {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_R, 8});
}

MagicParticleAtlasWrapper::MagicParticleAtlasWrapper(u16 width, u16 height, u32 quadCapacity, char const* fileName)
    : MP_Atlas(width, height, fileName),
      m_pixels(new u8[std::size_t(width) * height * kBytesPerPixel]()),
      m_container(kContainerBlendSetting, kContainerKindSetting),
      m_magnifiedContainer(kContainerBlendSetting, kContainerKindSetting),
      m_buffer(quadCapacity)
{
    TextureInfo::DataInfo info;
    info.pixelFormat = GetAtlasPixelFormat();
    info.type = TextureInfo::TEXTURE_TYPE_2D;
    info.width = width;
    info.height = height;
    info.layers = 1;
    info.mipmaps = 1;
    info.originalWidth = width;
    info.originalHeight = height;
    unsigned const bytes = unsigned(std::size_t(width) * height * kBytesPerPixel);
    m_source = SmartPtr<MemoryBlockTextureSource>(
        new MemoryBlockTextureSource(info, m_pixels.get(), bytes, false, AsciiString(kSourceName)));
    if (m_fileName.IsEmpty())
    {
        return;
    }
    MAGIC_CHANGE_ATLAS whole{};
    whole.width = width;
    whole.height = height;
    CopyImage(SmartPtr<TextureSource>(TextureLoader::CreateLoader(m_fileName, nullptr).Get()), whole);
    RecreateTexture();
}

MagicParticleAtlasWrapper::~MagicParticleAtlasWrapper()
{
    Destroy();
}

void MagicParticleAtlasWrapper::Destroy()
{
    m_container.m_texture = SmartPtr<Texture>();
    m_magnifiedContainer.m_texture = SmartPtr<Texture>();
    m_texture = SmartPtr<Texture>();
    m_magnifiedTexture = SmartPtr<Texture>();
    if (m_source)
    {
        m_source->SetData_Unsafe(nullptr, 0, false);
    }
    m_source = SmartPtr<MemoryBlockTextureSource>();
    m_pixels.reset();
    m_cells.clear();
}

bool MagicParticleAtlasWrapper::ClipRectangle(MAGIC_CHANGE_ATLAS const& change, int& x, int& y, int& width,
                                              int& height) const
{
    // The kit's rectangle is trusted no further than the atlas it names.
    x = std::clamp(change.x, 0, m_width);
    y = std::clamp(change.y, 0, m_height);
    width = change.width > 0 ? std::min(change.width, m_width - x) : 0;
    height = change.height > 0 ? std::min(change.height, m_height - y) : 0;
    return width > 0 && height > 0 && x == change.x && y == change.y;
}

void MagicParticleAtlasWrapper::CopyImage(SmartPtr<TextureSource> const& image, MAGIC_CHANGE_ATLAS const& change)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!image || !m_pixels || !ClipRectangle(change, x, y, width, height))
    {
        return;
    }
    TextureSource::Data const* data = image->LockLayers();
    if (data == nullptr)
    {
        return;
    }
    TextureSource::Data const* converted = nullptr;
    TextureSource::Data const* usable = data;
    if (!(data->info.pixelFormat == GetAtlasPixelFormat()))
    {
        converted = TextureConverter::TryConvert(data, GetAtlasPixelFormat());
        usable = converted;
    }
    unsigned size = 0;
    u8 const* pixels = usable != nullptr ? usable->GetLayer(0, 0, size) : nullptr;
    if (pixels != nullptr)
    {
        // Rows are read at the image's own width, and never beyond its bytes or its rows.
        std::size_t const imageWidth = usable->info.width;
        int const rows = std::min<int>(height, usable->info.height);
        std::size_t const rowBytes = std::min<std::size_t>(width, imageWidth) * kBytesPerPixel;
        for (int r = 0; r < rows; ++r)
        {
            std::size_t const from = std::size_t(r) * imageWidth * kBytesPerPixel;
            if (from + rowBytes > size)
            {
                break;
            }
            std::size_t const to = (std::size_t(y + r) * m_width + x) * kBytesPerPixel;
            std::memcpy(m_pixels.get() + to, pixels + from, rowBytes);
        }
    }
    TextureConverter::TryConvertCleanup(converted);
    image->UnlockLayers(data);
}

void MagicParticleAtlasWrapper::BeginChanges()
{
    m_inChanges = true;
}

void MagicParticleAtlasWrapper::EndChanges()
{
    m_inChanges = false;
    if (m_textureStale)
    {
        RecreateTexture();
    }
}

void MagicParticleAtlasWrapper::RecreateTexture()
{
    if (m_inChanges)
    {
        m_textureStale = true;
        return;
    }
    m_textureStale = false;
    if (!m_source || !m_pixels)
    {
        return;
    }
    m_source->UpdateData(m_pixels.get(), unsigned(std::size_t(m_width) * m_height * kBytesPerPixel), false);
    SmartPtr<TextureSource> const source(m_source.Get());
    m_texture = Texture::Load(source, Texture::POW2_SCALE);
    m_container.m_texture = m_texture;
    m_magnifiedTexture = SmartPtr<Texture>(Texture2D::Load(source, kWithoutMipmaps, Texture::POW2_SCALE, true).Get());
    m_magnifiedContainer.m_texture = m_magnifiedTexture;
}

void MagicParticleAtlasWrapper::LoadTexture(MAGIC_CHANGE_ATLAS const* change)
{
    if (change == nullptr || !m_pixels)
    {
        return;
    }
    SmartPtr<TextureLoader> image;
    if (change->data != nullptr && change->length > 0 && change->length <= 0x7FFFFFFF)
    {
        // The loader frees its block, and the kit keeps its own bytes: hand it a copy.
        u8* copy = new u8[std::size_t(change->length)];
        std::memcpy(copy, change->data, std::size_t(change->length));
        image = TextureLoader::CreateLoaderAutoDelete(copy, u32(change->length));
    }
    else if (change->file != nullptr)
    {
        image = TextureLoader::CreateLoader(AsciiString(change->file), nullptr);
    }
    CopyImage(SmartPtr<TextureSource>(image.Get()), *change);
    m_cells.clear();
    RecreateTexture();
}

void MagicParticleAtlasWrapper::CleanRectangle(MAGIC_CHANGE_ATLAS const* change)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (change == nullptr || !m_pixels)
    {
        return;
    }
    if (ClipRectangle(*change, x, y, width, height))
    {
        for (int r = 0; r < height; ++r)
        {
            std::memset(m_pixels.get() + (std::size_t(y + r) * m_width + x) * kBytesPerPixel, 0,
                        std::size_t(width) * kBytesPerPixel);
        }
    }
    m_cells.clear();
    RecreateTexture();
}

void MagicParticleAtlasWrapper::BeginDrawParticles()
{
    GLES2ShaderManager const* shaders = GLES2ShaderManager::GetInstance();
    // The viewport the GL holds is the one the quads are drawn through.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_screenKnown = shaders != nullptr && viewport[2] > 0 && viewport[3] > 0;
    if (!m_screenKnown)
    {
        return;
    }
    m_toClip = shaders->GetWorldMatrix() * shaders->GetViewMatrix() * shaders->GetProjectionMatrix();
    m_viewportWidth = float(viewport[2]);
    m_viewportHeight = float(viewport[3]);
}

bool MagicParticleAtlasWrapper::MeasureOnScreen(MAGIC_PARTICLE_VERTEXES const& vertexes, float& across,
                                                float& down) const
{
    if (!m_screenKnown)
    {
        return false;
    }
    float const* m = m_toClip.m;
    float xs[4];
    float ys[4];
    for (int i = 0; i < 4; ++i)
    {
        MAGIC_VERTEX_RECORD const& p = vertexes.vertex[i];
        float clip[4];
        for (int k = 0; k < 4; ++k)
        {
            clip[k] = p.x * m[k] + p.y * m[4 + k] + p.z * m[8 + k] + m[12 + k];
        }
        if (clip[3] < kLeastClipW)
        {
            return false;
        }
        xs[i] = clip[0] / clip[3] * 0.5f * m_viewportWidth;
        ys[i] = clip[1] / clip[3] * 0.5f * m_viewportHeight;
    }
    auto length = [&](int a, int b) { return std::hypot(xs[a] - xs[b], ys[a] - ys[b]); };
    across = std::min(length(0, 1), length(3, 2));
    down = std::min(length(0, 3), length(1, 2));
    return true;
}

bool MagicParticleAtlasWrapper::IsMagnified(MAGIC_PARTICLE_VERTEXES const& vertexes, int texelsWide,
                                            int texelsHigh) const
{
    float across = 0.0f;
    float down = 0.0f;
    return MeasureOnScreen(vertexes, across, down) && across >= kLeastPixelsPerTexel * float(texelsWide) &&
           down >= kLeastPixelsPerTexel * float(texelsHigh);
}

bool MagicParticleAtlasWrapper::IsLargeOnScreen(MAGIC_PARTICLE_VERTEXES const& vertexes) const
{
    float across = 0.0f;
    float down = 0.0f;
    return MeasureOnScreen(vertexes, across, down) && std::min(across, down) >= kLeastDiscPixels;
}

MagicParticleAtlasWrapper::ImageShape const* MagicParticleAtlasWrapper::ShapeOf(MAGIC_PARTICLE_VERTEXES const& vertexes)
{
    MAGIC_VERTEX_RECORD const* corner = vertexes.vertex;
    // The kit gives an image's corners as (u0, v0), (u1, v0), (u1, v1), (u0, v1).
    if (!m_drawsShowingCells || !m_pixels || corner[1].u != corner[2].u || corner[0].u != corner[3].u || corner[0].v != corner[1].v ||
        corner[2].v != corner[3].v || !(corner[0].u < corner[1].u) || !(corner[0].v < corner[3].v))
    {
        return nullptr;
    }
    float const edges[4] = {corner[0].u * float(m_width), corner[0].v * float(m_height), corner[2].u * float(m_width),
                            corner[2].v * float(m_height)};
    int texels[4];
    for (int i = 0; i < 4; ++i)
    {
        texels[i] = int(std::lround(edges[i]));
        if (std::fabs(edges[i] - float(texels[i])) > kTexelEdgeTolerance)
        {
            return nullptr;
        }
    }
    std::array<int, 4> const key = {texels[0], texels[1], texels[2] - texels[0], texels[3] - texels[1]};
    if (!IsMagnified(vertexes, key[2], key[3]))
    {
        return nullptr;
    }
    auto found = m_cells.find(key);
    if (found == m_cells.end())
    {
        ImageShape shape{ParticleImageCells::Find(m_pixels.get(), m_width, m_height, key[0], key[1], key[2], key[3]),
                         ParticleImageDisc::Find(m_pixels.get(), m_width, m_height, key[0], key[1], key[2], key[3])};
        found = m_cells.emplace(key, shape).first;
    }
    return &found->second;
}

void MagicParticleAtlasWrapper::Draw(MAGIC_PARTICLE_VERTEXES const* vertexes)
{
    if (vertexes == nullptr || m_buffer.m_queuedQuads >= m_buffer.GetCapacity())
    {
        return;
    }
    ImageShape const* shape = ShapeOf(*vertexes);
    // Shapes are found only for an image drawn larger than its texels.
    bool const magnified = shape != nullptr;
    if (magnified && m_listAdditive && shape->m_disc.IsDisc() && IsLargeOnScreen(*vertexes) &&
        QueueDisc(*vertexes, shape->m_disc))
    {
        return;
    }
    ParticleImageCells const* cells = shape != nullptr ? &shape->m_cells : nullptr;
    // A particle whose cells no longer fit is drawn whole while it fits.
    if (cells != nullptr && m_buffer.m_queuedQuads + cells->m_cells.size() > m_buffer.GetCapacity())
    {
        cells = nullptr;
    }
    ContinueRun(magnified ? Sampling::Magnified : Sampling::Mipmapped);
    static ParticleImageCells const s_whole = ParticleImageCells::Whole();
    ParticleImageCells const& drawn = cells != nullptr ? *cells : s_whole;
    float const a = float((vertexes->color >> 24) & 0xFF);
    float const r = float((vertexes->color >> 16) & 0xFF);
    float const g = float((vertexes->color >> 8) & 0xFF);
    float const b = float(vertexes->color & 0xFF);
    MAGIC_VERTEX_RECORD const* corner = vertexes->vertex;
    float const xs[4] = {corner[0].x, corner[1].x, corner[2].x, corner[3].x};
    float const ys[4] = {corner[0].y, corner[1].y, corner[2].y, corner[3].y};
    float const zs[4] = {corner[0].z, corner[1].z, corner[2].z, corner[3].z};
    float const us[4] = {corner[0].u, corner[1].u, corner[2].u, corner[3].u};
    float const vs[4] = {corner[0].v, corner[1].v, corner[2].v, corner[3].v};
    for (std::pair<u8, u8> const& cell : drawn.m_cells)
    {
        VertBatchVertex* out = &m_buffer.m_vertices[std::size_t(m_buffer.m_queuedQuads) * 4];
        ++m_buffer.m_queuedQuads;
        float const s[2] = {drawn.m_s[cell.first], drawn.m_s[cell.first + 1u]};
        float const t[2] = {drawn.m_t[cell.second], drawn.m_t[cell.second + 1u]};
        // The cell's corners in the quad's own order.
        float const cs[4] = {s[0], s[1], s[1], s[0]};
        float const ct[4] = {t[0], t[0], t[1], t[1]};
        for (int i = 0; i < 4; ++i)
        {
            out[i].x = Across(xs, cs[i], ct[i]);
            out[i].y = Across(ys, cs[i], ct[i]);
            out[i].z = Across(zs, cs[i], ct[i]);
            out[i].u = Across(us, cs[i], ct[i]);
            out[i].v = Across(vs, cs[i], ct[i]);
            out[i].r = r;
            out[i].g = g;
            out[i].b = b;
            out[i].a = a;
        }
    }
}

bool MagicParticleAtlasWrapper::QueueDisc(MAGIC_PARTICLE_VERTEXES const& vertexes, ParticleImageDisc const& disc)
{
    // The flat middle as a fan of triangles, then the fall to nothing as a ring of them: two
    // triangles a queued quad, corners (middle, k, k + 1, k + 2) and (inner k, outer k,
    // outer k + 1, inner k + 1).
    u32 const quads = u32(kDiscSides / 2 + kDiscSides);
    if (m_buffer.m_queuedQuads + quads > m_buffer.GetCapacity())
    {
        return false;
    }
    ContinueRun(Sampling::Untextured);
    float const alpha = float((vertexes.color >> 24) & 0xFF);
    float const red = float((vertexes.color >> 16) & 0xFF);
    float const green = float((vertexes.color >> 8) & 0xFF);
    float const blue = float(vertexes.color & 0xFF);
    MAGIC_VERTEX_RECORD const* corner = vertexes.vertex;
    float const xs[4] = {corner[0].x, corner[1].x, corner[2].x, corner[3].x};
    float const ys[4] = {corner[0].y, corner[1].y, corner[2].y, corner[3].y};
    float const zs[4] = {corner[0].z, corner[1].z, corner[2].z, corner[3].z};
    float const us[4] = {corner[0].u, corner[1].u, corner[2].u, corner[3].u};
    float const vs[4] = {corner[0].v, corner[1].v, corner[2].v, corner[3].v};
    // A point at `radius` (a share of the disc's) on side line k, with the falloff's alpha there.
    auto point = [&](float radius, int k, float shade) {
        float const angle = kTwoPi * float(k % kDiscSides) / float(kDiscSides);
        float const s = 0.5f + 0.5f * radius * std::cos(angle);
        float const t = 0.5f + 0.5f * radius * std::sin(angle);
        VertBatchVertex vertex{};
        vertex.x = Across(xs, s, t);
        vertex.y = Across(ys, s, t);
        vertex.z = Across(zs, s, t);
        vertex.u = Across(us, s, t);
        vertex.v = Across(vs, s, t);
        vertex.r = red;
        vertex.g = green;
        vertex.b = blue;
        vertex.a = alpha * shade;
        return vertex;
    };
    float const inner = disc.m_innerRadius;
    float const innerShade = disc.m_innerAlpha;
    auto next = [&]() { return &m_buffer.m_vertices[std::size_t(m_buffer.m_queuedQuads++) * 4]; };
    for (int k = 0; k < kDiscSides; k += 2)
    {
        VertBatchVertex* out = next();
        out[0] = point(0.0f, 0, innerShade);
        out[1] = point(inner, k, innerShade);
        out[2] = point(inner, k + 1, innerShade);
        out[3] = point(inner, k + 2, innerShade);
    }
    for (int k = 0; k < kDiscSides; ++k)
    {
        VertBatchVertex* out = next();
        out[0] = point(inner, k, innerShade);
        out[1] = point(1.0f, k, 0.0f);
        out[2] = point(1.0f, k + 1, 0.0f);
        out[3] = point(inner, k + 1, innerShade);
    }
    return true;
}

void MagicParticleAtlasWrapper::ContinueRun(Sampling sampling)
{
    // Runs number the queued quads: an emptied buffer ends them all.
    if (m_buffer.m_queuedQuads == 0)
    {
        m_runs.clear();
    }
    if (m_runs.empty() || m_runs.back().m_sampling != sampling)
    {
        m_runs.push_back(Run{m_buffer.m_queuedQuads, sampling});
    }
}

void MagicParticleAtlasWrapper::SettleRuns(bool additive)
{
    if (m_buffer.m_queuedQuads == 0)
    {
        m_runs.clear();
        return;
    }
    // Added light is the same in any order, so an additive list's runs may go to calls of their
    // own, which the batch joins with older calls of the same texture. Blended quads must keep
    // their order: they stay one run of the mipmapped texture.
    if (!additive || m_runs.empty())
    {
        m_runs.assign(1, Run{0, Sampling::Mipmapped});
    }
}

u32 MagicParticleAtlasWrapper::RunQuads(std::size_t run) const
{
    u32 const end = run + 1 < m_runs.size() ? m_runs[run + 1].m_firstQuad : m_buffer.m_queuedQuads;
    return end - m_runs[run].m_firstQuad;
}

MagicParticleAtlasWrapper::AtlasTextureContainer const* MagicParticleAtlasWrapper::RunContainer(Run const& run) const
{
    switch (run.m_sampling)
    {
    case Sampling::Untextured:
        return nullptr;
    case Sampling::Magnified:
        return m_magnifiedTexture ? &m_magnifiedContainer : &m_container;
    case Sampling::Mipmapped:
        break;
    }
    return &m_container;
}

void MagicParticleAtlasWrapper::EndDrawParticles(bool additive)
{
    DisplayManager* display = DisplayManager::GetInstance();
    if (display != nullptr)
    {
        display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, additive ? VANTLEBLEND_ONE : VANTLEBLEND_INVSRCALPHA);
    }
    SettleRuns(additive);
    u32 const count = m_buffer.m_queuedQuads;
    if (count == 0)
    {
        return;
    }
    if (display != nullptr)
    {
        display->SetDrawColour(Colour::White);
    }
    if (m_buffer.m_vertexBuffer == 0)
    {
        m_buffer.GenBuffers();
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer.m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * 4 * kVertexStride, m_buffer.m_vertices.data(), GL_STREAM_DRAW);
    // Runs of round glows draw untextured: each run binds its program and points its attributes.
    GLES2ShaderManager* shaders = GLES2ShaderManager::GetInstance();
    auto BindRunProgram = [shaders](bool textured) {
        shaders->BindProgram(textured ? PROGRAM_INDEX_UNLIT : PROGRAM_INDEX_UNLIT_NOTEXTURE);
        GLES2Program* program = shaders->GetCurrentProgram();
        if (program == nullptr)
        {
            return;
        }
        struct Attribute
        {
            GLES2Program::FixedLocation location;
            GLint size;
            std::size_t offset;
        };
        Attribute const attributes[] = {
            {GLES2Program::FIXED_POSITION, 3, 0},
            {GLES2Program::FIXED_UV, 2, kUVOffset},
            {GLES2Program::FIXED_VERTEXCOLOUR, 4, kColourOffset},
        };
        for (Attribute const& attribute : attributes)
        {
            int const location = program->GetFixedLocation(attribute.location);
            if (location != -1)
            {
                glVertexAttribPointer(GLuint(location), attribute.size, GL_FLOAT, GL_FALSE, kVertexStride,
                                      reinterpret_cast<void const*>(attribute.offset));
            }
        }
    };
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffer.m_indexBuffer);
    for (std::size_t run = 0; run < m_runs.size(); ++run)
    {
        AtlasTextureContainer const* container = RunContainer(m_runs[run]);
        SmartPtr<Texture> const texture = container != nullptr ? container->m_texture : SmartPtr<Texture>();
        BindRunProgram(container != nullptr);
        if (texture)
        {
            texture->Set(nullptr);
        }
        std::size_t const firstIndex = std::size_t(m_runs[run].m_firstQuad) * 6;
        glDrawElements(GL_TRIANGLES, GLsizei(RunQuads(run) * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void const*>(firstIndex * sizeof(uint16_t)));
        if (texture)
        {
            texture->UnSet(true);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_buffer.m_queuedQuads = 0;
    m_runs.clear();
}

void MagicParticleAtlasWrapper::EndDrawParticlesVertBatchLayer(VertBatchLayer* batch, bool additive)
{
    m_container.m_texture = m_texture;
    m_magnifiedContainer.m_texture = m_magnifiedTexture;
    SettleRuns(additive);
    if (batch != nullptr)
    {
        for (std::size_t run = 0; run < m_runs.size(); ++run)
        {
            u32 const quads = RunQuads(run);
            // The shared index array numbers quads from the first vertex handed over.
            batch->AddIndexedTriangles(m_buffer.m_vertices.data() + std::size_t(m_runs[run].m_firstQuad) * 4,
                                       int(quads * 4), m_buffer.m_indices.get(), int(quads * 6),
                                       RunContainer(m_runs[run]), nullptr, nullptr,
                                       additive ? VERTBATCHBLENDMODE_ADD : VERTBATCHBLENDMODE_ALPHA, additive ? 1 : 0);
        }
    }
    m_buffer.m_queuedQuads = 0;
    m_runs.clear();
}

void MagicParticleAtlasWrapper::FlushAtlas()
{
    // The texture keeps its source: point it away from the buffer before the buffer goes, so a
    // later read of the source finds no bytes rather than freed ones.
    if (m_source)
    {
        m_source->SetData_Unsafe(nullptr, 0, false);
    }
    m_source = SmartPtr<MemoryBlockTextureSource>();
    m_pixels.reset();
}

} // namespace Vantle
