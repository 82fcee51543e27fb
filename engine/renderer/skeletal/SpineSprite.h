#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/Texture.h"

#include <cstdint>

struct spAnimation;
struct spAnimationState;
struct spAtlas;
struct spSkeleton;
struct spSkeletonData;

namespace Vantle
{

class VertBatchLayer;

// The renderer object of a skeleton atlas page: the page's texture as the batches take it.
class SpinePageTexture : public GameTextureContainer
{
public:
    explicit SpinePageTexture(SmartPtr<Texture> const& texture);

    SmartPtr<Texture> GetUploadableTexture() const override { return m_texture; }
    unsigned int GetHeight() const override;
    unsigned int GetWidth() const override;

private:
    SmartPtr<Texture> m_texture;
};

// A 2D skeletal sprite: a skeleton, its animations and atlas, posed at a time of one animation
// and drawn as textured triangles into a batch layer.
class SpineSprite : public virtual ReferenceCounter
{
public:
    // Bounds in skeleton space: left/top are the minimum x/y, right/bottom the maximum.
    typedef VantleRectangleT<float> Bounds;

    // Loads NAME.atlas and NAME.json; null when either is missing or unreadable.
    static SmartPtr<SpineSprite> Load(AsciiString const& name);

    ~SpineSprite() override;

    // Advances the current time by the step and poses there.
    virtual void Update(float seconds);
    // Makes the named animation current from time 0; false (and the setup pose) when unknown.
    virtual bool PlayAnim(AsciiString const& name);
    // A non-looping current animation whose duration the time has reached.
    virtual bool AnimFinished();
    virtual float GetAnimDuration();
    // Empty without a current animation.
    virtual AsciiString GetCurrentAnimName();
    virtual int GetAnimationCount();
    // The index must be below GetAnimationCount.
    virtual AsciiString GetAnimationName(int index);
    virtual spAnimation* GetAnimation(int index);
    // Angle in degrees.
    virtual void Draw(_Vector3<float> const& position, float angle, _Vector2<float> const& scale, VertBatchLayer* layer);
    virtual void DrawMtx(_Matrix44<float> const& matrix, VertBatchLayer* layer);
    virtual void SetFlipX(int flip);
    virtual int GetFlipX();
    // The bounds of every drawable vertex of the current pose.
    virtual Bounds CalculateLocalBounds();
    virtual Bounds GetLocalBounds();
    virtual void SetLocalBounds(Bounds const& bounds);
    // How far through the current animation: 0 without one, 1 once finished, else wrapped to [0, 1).
    virtual float GetAnimationFraction();
    virtual AsciiString const& GetName();
    // Poses at t seconds from the animation's start (negative counts as 0).
    virtual void PoseAtTime(float seconds);

private:
    SpineSprite();

    spSkeleton* m_skeleton = nullptr;
    spSkeletonData* m_skeletonData = nullptr;
    spAtlas* m_atlas = nullptr;
    float m_duration = 0;
    float m_time = 0;
    spAnimation* m_currentAnimation = nullptr; // points into m_skeletonData
    spAnimationState* m_state = nullptr; // owns nothing; its state data is owned with it (destructor)
    int32_t m_flipX = 0;
    AsciiString m_name;
    Bounds m_localBounds;
};

} // namespace Vantle
