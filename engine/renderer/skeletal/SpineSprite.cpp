/*
 * Loads a skeleton, its atlas and its animations, poses them by time and turns the posed slots
 * into textured triangles for a batch layer. Load builds the runtime objects in order of
 * dependence and starts the first animation; Update then advances the clock and PoseAtTime
 * rebuilds the pose from it, which Draw and DrawMtx read. The runtime calls back into the hooks at
 * the end for files and page textures. The page's rendererObject links the two halves: the hook
 * stores a texture container there, and drawing and bounds skip attachments whose page has none.
 */
#include "renderer/skeletal/SpineSprite.h"

#include "bundles/BundleManager.h"
#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "platform/linux/skeleton/AnimationState.h"
#include "platform/linux/skeleton/Skeleton.h"
#include "platform/linux/skeleton/SkeletonAtlas.h"
#include "platform/linux/skeleton/SkeletonHost.h"
#include "platform/linux/skeleton/SkeletonJson.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Vantle
{

namespace
{

const float kJsonScale = 2.0f;
// Lies outside the expected coordinates, so the first vertex measured replaces all four edges.
const float kBoundsStart = 999999.0f;
const float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
const int kPageBlendSetting = 1;
const int kPageKindSetting = 1;
// Attachment colours are multiplied by this for the vertex: 0.5 becomes 127.5.
const float kColourScale = 255.0f;

// The drawable attachment of a slot and its world vertices, or false for a slot not drawn.
bool WorldVertices(spSlot const* slot, std::vector<float>* vertices)
{
    spAttachment const* attachment = slot->attachment;
    if (!attachment)
        return false;
    // Two floats, x and y, for each vertex. The buffer must have its full size before the compute
    // calls below, which write through a bare pointer.
    vertices->assign(static_cast<size_t>(spAttachment_getWorldVertexCount(attachment)) * 2, 0.0f);
    switch (attachment->type)
    {
    case SP_ATTACHMENT_REGION: spRegionAttachment_computeWorldVertices(attachment, slot->bone, vertices->data()); return true;
    case SP_ATTACHMENT_MESH: spMeshAttachment_computeWorldVertices(attachment, slot, vertices->data()); return true;
    case SP_ATTACHMENT_WEIGHTED_MESH:
        spWeightedMeshAttachment_computeWorldVertices(attachment, slot, vertices->data());
        return true;
    default: return false;
    }
}

} // namespace

// The smart pointer keeps the texture loaded for as long as the atlas page holds this container.
SpinePageTexture::SpinePageTexture(SmartPtr<Texture> const& texture)
    : GameTextureContainer(kPageBlendSetting, kPageKindSetting), m_texture(texture)
{
}

unsigned int SpinePageTexture::GetHeight() const
{
    return m_texture ? m_texture->GetInfo().height : 0;
}

unsigned int SpinePageTexture::GetWidth() const
{
    return m_texture ? m_texture->GetInfo().width : 0;
}

SpineSprite::SpineSprite() = default;

SpineSprite::~SpineSprite()
{
    // A sprite whose loading stopped early has no state yet, and its data could not be reached
    // through a null pointer.
    if (m_state)
    {
        // Fetched first, because the state that points to it is gone after the next call.
        spAnimationStateData* data = m_state->data;
        spAnimationState_dispose(m_state);
        spAnimationStateData_dispose(data);
    }
    // Users go before what they use: the skeleton before its data, and the atlas last, because
    // attachments point to its regions and pages.
    spSkeleton_dispose(m_skeleton);
    spSkeletonData_dispose(m_skeletonData);
    spAtlas_dispose(m_atlas);
}

// The name is a path without extension: "hero" loads "hero.atlas" and "hero.json". If either
// cannot be read the result is null, and the half-built sprite is released along with what it
// already owns.
SmartPtr<SpineSprite> SpineSprite::Load(AsciiString const& name)
{
    SmartPtr<SpineSprite> sprite(new SpineSprite());
    AsciiString atlasName(name);
    atlasName.Append(".atlas");
    sprite->m_atlas = spAtlas_createFromFile(atlasName._GetPtr(), nullptr);
    sprite->m_name = name;
    if (!sprite->m_atlas)
        return SmartPtr<SpineSprite>();
    spSkeletonJson* json = spSkeletonJson_create(sprite->m_atlas);
    // Must be set before the file is read, since the reader applies it to the skeleton's measures
    // as it parses them.
    json->scale = kJsonScale;
    AsciiString jsonName(name);
    jsonName.Append(".json");
    sprite->m_skeletonData = spSkeletonJson_readSkeletonDataFile(json, jsonName._GetPtr());
    // Released before the result is checked, so that the failure path frees it too.
    spSkeletonJson_dispose(json);
    if (!sprite->m_skeletonData)
        return SmartPtr<SpineSprite>();
    sprite->m_skeleton = spSkeleton_create(sprite->m_skeletonData);
    sprite->m_state = spAnimationState_create(spAnimationStateData_create(sprite->m_skeletonData));
    // Refers back without keeping the sprite alive.
    sprite->m_state->rendererObject = sprite.Get();
    // No animation is set yet, so this gives the setup pose. World transforms must be computed
    // before the bounds, which are measured from world vertices; starting an animation later does
    // not measure them again.
    spAnimationState_update(sprite->m_state, 0);
    spSkeleton_setToSetupPose(sprite->m_skeleton);
    spAnimationState_apply(sprite->m_state, sprite->m_skeleton);
    spSkeleton_update(sprite->m_skeleton, 0);
    spSkeleton_updateWorldTransform(sprite->m_skeleton);
    sprite->SetLocalBounds(sprite->CalculateLocalBounds());
    if (sprite->GetAnimationCount() > 0)
        sprite->PlayAnim(sprite->GetAnimationName(0));
    return sprite;
}

// The clock is kept as a running total and the pose is built from that total, not from the step.
void SpineSprite::Update(float seconds)
{
    m_time += seconds;
    PoseAtTime(m_time);
}

// An unknown name still stops the current animation: the skeleton returns to its setup pose, time
// and duration become 0, and the result is false. Whether the animation loops comes from its own
// data. Bone world transforms are not computed here but at the next PoseAtTime.
bool SpineSprite::PlayAnim(AsciiString const& name)
{
    m_currentAnimation = spSkeletonData_findAnimation(m_skeletonData, name._GetPtr());
    spSkeleton_setToSetupPose(m_skeleton);
    m_time = 0;
    if (!m_currentAnimation)
    {
        m_duration = 0;
        return false;
    }
    spAnimationState_setAnimation(m_state, 0, m_currentAnimation, m_currentAnimation->loop);
    m_duration = m_currentAnimation->duration;
    spAnimationState_update(m_state, 0);
    spAnimationState_apply(m_state, m_skeleton);
    spSkeleton_update(m_skeleton, 0);
    return true;
}

// A looping animation never finishes, and neither does a sprite without an animation.
bool SpineSprite::AnimFinished()
{
    return m_currentAnimation && !m_currentAnimation->loop && m_duration <= m_time;
}

float SpineSprite::GetAnimDuration()
{
    return m_currentAnimation ? m_currentAnimation->duration : 0.0f;
}

AsciiString SpineSprite::GetCurrentAnimName()
{
    return m_currentAnimation ? AsciiString(m_currentAnimation->name.c_str()) : AsciiString();
}

int SpineSprite::GetAnimationCount()
{
    return m_skeletonData->animationsCount;
}

AsciiString SpineSprite::GetAnimationName(int index)
{
    // The caller keeps the index in range; out of range yields an empty name rather than a crash.
    spAnimation* animation = GetAnimation(index);
    return animation ? AsciiString(animation->name.c_str()) : AsciiString();
}

spAnimation* SpineSprite::GetAnimation(int index)
{
    if (index < 0 || index >= m_skeletonData->animationsCount)
        return nullptr;
    return m_skeletonData->animations[index];
}

// The angle is in degrees. Scale is applied after rotation, along the target's axes: at 90 degrees
// with scale (2, 1), the point (0, 1) lands 2 units to the left of the position.
void SpineSprite::Draw(_Vector3<float> const& position, float angle, _Vector2<float> const& scale, VertBatchLayer* layer)
{
    float radians = angle * kDegreesToRadians;
    float c = std::cos(radians);
    float n = std::sin(radians);
    _Matrix44<float> matrix;
    float const rows[16] = { c * scale.x, n * scale.y, 0, 0, -n * scale.x, c * scale.y, 0, 0,
                             0, 0, 1, 0, position.x, position.y, position.z, 1 };
    for (int i = 0; i < 16; ++i)
        matrix[i] = rows[i];
    DrawMtx(matrix, layer);
}

void SpineSprite::DrawMtx(_Matrix44<float> const& matrix, VertBatchLayer* layer)
{
    std::vector<float> world;
    std::vector<VertBatchVertex> vertices;
    // The draw order, not the slot order, decides what covers what, so the batches must be added
    // in this sequence.
    for (int i = 0; i < m_skeleton->slotsCount; ++i)
    {
        spSlot const* slot = m_skeleton->drawOrder[i];
        if (!WorldVertices(slot, &world))
            continue;
        spAttachment const* attachment = slot->attachment;
        GameTextureContainer const* texture =
            attachment->region ? static_cast<GameTextureContainer const*>(attachment->region->page->rendererObject) : nullptr;
        if (!texture)
            continue;
        vertices.clear();
        // Despite its name, trianglesCount counts indices: a quad of two triangles has 6 and
        // yields 6 vertices, with shared corners repeated.
        for (int t = 0; t < attachment->trianglesCount; ++t)
        {
            unsigned index = attachment->triangles[t];
            // Each index addresses a pair of floats, so index 3 reads elements 6 and 7, here and
            // in the uvs below.
            _Vector3<float> point = matrix.TransformPoint(_Vector3<float>(world[index * 2], world[index * 2 + 1], 0));
            VertBatchVertex vertex;
            vertex.x = point.x;
            vertex.y = point.y;
            vertex.z = point.z;
            vertex.u = attachment->uvs[index * 2];
            vertex.v = attachment->uvs[index * 2 + 1];
            vertex.r = attachment->r * kColourScale;
            vertex.g = attachment->g * kColourScale;
            vertex.b = attachment->b * kColourScale;
            vertex.a = kColourScale;
            vertex.nx = 0;
            vertex.ny = 0;
            vertex.nz = 1;
            vertices.push_back(vertex);
        }
        layer->AddTriangles(vertices.data(), static_cast<int>(vertices.size()), texture, nullptr, nullptr,
                            VERTBATCHBLENDMODE_PREMULTIPLIED, 0);
    }
}

// Only stored; PoseAtTime hands it to the skeleton.
void SpineSprite::SetFlipX(int flip)
{
    m_flipX = flip;
}

int SpineSprite::GetFlipX()
{
    return m_flipX;
}

// Measures the current pose in the skeleton's own space, before any draw matrix. If no slot
// counts, the start values come back, with left greater than right, so a caller can recognise an
// empty result.
SpineSprite::Bounds SpineSprite::CalculateLocalBounds()
{
    Bounds bounds(kBoundsStart, kBoundsStart, -kBoundsStart, -kBoundsStart);
    std::vector<float> world;
    for (int i = 0; i < m_skeleton->slotsCount; ++i)
    {
        spSlot const* slot = m_skeleton->drawOrder[i];
        if (!WorldVertices(slot, &world))
            continue;
        spAttachment const* attachment = slot->attachment;
        // The same condition as in DrawMtx, so that undrawn attachments do not widen the bounds.
        if (!attachment->region || !attachment->region->page->rendererObject)
            continue;
        for (int t = 0; t < attachment->trianglesCount; ++t)
        {
            float x = world[attachment->triangles[t] * 2];
            float y = world[attachment->triangles[t] * 2 + 1];
            bounds.left = std::fmin(bounds.left, x);
            bounds.top = std::fmin(bounds.top, y);
            bounds.right = std::fmax(bounds.right, x);
            bounds.bottom = std::fmax(bounds.bottom, y);
        }
    }
    return bounds;
}

SpineSprite::Bounds SpineSprite::GetLocalBounds()
{
    return m_localBounds;
}

void SpineSprite::SetLocalBounds(Bounds const& bounds)
{
    m_localBounds = bounds;
}

// Progress through the current pass. For a looping animation of 2 seconds, time 5 gives 2.5 and
// then 0.5, while time 2 exactly gives 1.
float SpineSprite::GetAnimationFraction()
{
    // Covers a missing animation as well as one of zero length, and keeps the division below from
    // dividing by 0.
    if (m_duration == 0)
        return 0.0f;
    if (AnimFinished())
        return 1.0f;
    float fraction = m_time / m_duration;
    if (fraction > 1.0f)
        fraction -= std::trunc(fraction);
    return fraction;
}

AsciiString const& SpineSprite::GetName()
{
    return m_name;
}

// Poses from an absolute time. Setting the animation again restarts its track at 0, so one update
// by the full time reaches the wanted moment whatever was shown before, and time can also run
// backwards.
void SpineSprite::PoseAtTime(float seconds)
{
    m_skeleton->flipX = m_flipX;
    m_skeleton->x = 0;
    m_skeleton->y = 0;
    if (!m_currentAnimation)
        return;
    // Clears what the previous pose left, so that values the animation does not key fall back to
    // the setup pose.
    spSkeleton_setToSetupPose(m_skeleton);
    spAnimationState_setAnimation(m_state, 0, m_currentAnimation, m_currentAnimation->loop);
    m_duration = m_currentAnimation->duration;
    if (seconds < 0)
        seconds = 0;
    spAnimationState_update(m_state, seconds);
    spAnimationState_apply(m_state, m_skeleton);
    spSkeleton_update(m_skeleton, seconds);
    // Stores the clamped value, so a negative total does not have to be made up by later updates.
    m_time = seconds;
    // Must come last: drawing reads the bones' world transforms, which follow from the pose and
    // flip set above.
    spSkeleton_updateWorldTransform(m_skeleton);
}

} // namespace Vantle

// The runtime's host hooks: page textures through the texture manager, files through the file
// manager.

void _spAtlasPage_createTexture(spAtlasPage* self, char const* path)
{
    using namespace Vantle;
    AsciiString normalised = Bundle::BundleManager::NormalizePath(AsciiString(path));
    char const* text = normalised._GetPtr();
    char const* separator = std::strrchr(text, '/');
    // Searching from the last slash keeps a dot in a folder name from being taken for an
    // extension: "v1.2/page" has none and becomes "v1.2/page.tex", while "v1.2/page.png" gives the
    // same path.
    char const* dot = std::strrchr(separator ? separator : text, '.');
    AsciiString texturePath(text, dot ? static_cast<unsigned int>(dot - text) : normalised.GetLength());
    texturePath.Append(".tex");
    SmartPtr<Texture> loaded = TextureManager::GetInstance()->Load(texturePath);
    // A texture of another kind counts as none.
    Texture2D* texture = dynamic_cast<Texture2D*>(loaded.Get());
    // The page is put in its textureless state first, so the early return leaves a null that
    // drawing and bounds test for.
    self->rendererObject = nullptr;
    self->width = 0;
    self->height = 0;
    if (!texture)
        return;
    self->width = texture->GetInfo().width;
    self->height = texture->GetInfo().height;
    // The page owns this container until _spAtlasPage_disposeTexture deletes it.
    self->rendererObject = new SpinePageTexture(loaded);
}

void _spAtlasPage_disposeTexture(spAtlasPage* self)
{
    delete static_cast<Vantle::SpinePageTexture*>(self->rendererObject);
    self->rendererObject = nullptr;
}

// On success the buffer comes from malloc and passes to the caller, with its size in length and no
// terminating NUL. On failure the result is null and length is left untouched.
char* _spUtil_readFile(char const* path, int* length)
{
    Vantle::File file(path, Vantle::FileOpenMode::FILEOPENMODE_READ, 0);
    if (!file.Load(nullptr, 0))
        return nullptr;
    // The extra byte keeps the request above 0 for an empty file, since malloc(0) may return null
    // and would look like a failure.
    char* buffer = static_cast<char*>(std::malloc(file.Size() + 1));
    if (!buffer)
        return nullptr;
    // An empty file may load as no block at all: memcpy must not see its null pointer.
    if (file.Size() > 0)
        std::memcpy(buffer, file.Data(), file.Size());
    *length = static_cast<int>(file.Size());
    file.Close();
    return buffer;
}
