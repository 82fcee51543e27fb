#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/SourceLocation.h"
#include "core/math/Colour.h"
#include "core/math/VantleRectangleT.h"
#include "game/entities/Entity.h"
#include "game/entities/TypedEntityBuilder.h"
#include "renderer/shaders/DrawEffectContainer.h"

#include <atomic>
#include <vector>

class SpriteAnimationProperties;
class SpriteProperties;

namespace Vantle
{
class EffectGroup;
class GameTextureContainer;
class VertBatchLayer;
} // namespace Vantle

/// The pooled entity that shows a flip-book animation: one textured quad whose texture
/// rectangle steps through the frames of the current animation of its sprite template. Its
/// owner places, turns, scales and colours it every frame and plays animations by name.
class AnimatedSprite : public Entity
{
public:
    /// Animation events; each gets the sprite.
    typedef Vantle::Delegate<void(AnimatedSprite*)> AnimationEvent;

    static const char* const kTypeName;

    AnimatedSprite();
    ~AnimatedSprite() override;

    /// Advances the clock when auto-update is set; nothing else.
    void Update(float dt) override;
    /// DrawNow with key 0 when auto-draw is set.
    void Draw() override;
    /// Keeps the template as a sprite template when it is one, else keeps none.
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    /// Position and draw layer from the spawn information (without it: a provisional position
    /// the creator replaces, and the ground-unit layer); no animation until one is played.
    void Init(EntitySpawnInfo* info) override;
    /// Drops the current animation and clears all three events.
    void Destroy() override;
    /// Stores the wrapped angle and turns the drawing direction to it.
    void SetAngle(float degrees) override;

    /// Advances the clock by at most one frame.
    virtual void UpdateAnimation(float dt);
    /// Adds the quad of the current frame to the sprite's draw layer, with the draw-call key.
    virtual void DrawNow(int key);
    /// Plays the template's animation of that name from its first frame; without one the sprite
    /// stops playing, the miss is reported as asked at the caller's line and null is returned.
    /// Callers for whom the animation is optional ask FindAnimation first.
    virtual SpriteAnimationProperties*
    PlayAnimation(Vantle::AsciiString const& name, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    virtual void SetScale(_Vector2<float> const& scale);
    virtual void SetScale(float scale);
    /// Expected to be of unit length.
    virtual void SetDirection(_Vector2<float> const& direction);
    /// A value of the game's DrawLayer enumeration.
    virtual void SetDrawLayer(int layer);

    /// Makes the animation current and starts it; an animation still playing is interrupted.
    SpriteAnimationProperties* PlayAnimation(SpriteAnimationProperties* animation);
    /// Restarts the current animation (required) from its first frame and cuts its frames.
    void Start();
    /// The template's animation of that name, or null.
    SpriteAnimationProperties* FindAnimation(Vantle::AsciiString const& name);
    SpriteAnimationProperties* GetCurrentAnimation() const { return m_currentAnimation; }
    /// The sprite's own effect selection; callers write per-sprite values into it.
    Vantle::DrawEffectContainer* GetCurrentEffect() { return &m_effect; }
    /// Binds the group to the sprite's effect and selects the group's effect of that name.
    void SetEffect(Vantle::SmartPtr<Vantle::EffectGroup> const& group, char const* name);
    /// True draws with the sprite's own effect; false with none.
    void SetEffectActive(bool active);
    /// Frame size of the current animation (required) times the scale.
    float GetWidth() const;
    float GetHeight() const;

    bool IsPlaying() const { return m_playing != 0; }
    i32 GetFrameIndex() const { return m_frameIndex; }
    /// Shows frame `index` of the current animation from now on (for overlays that hold one frame).
    void SetFrameIndex(i32 index) { m_frameIndex = index; }
    float GetFrameTime() const { return m_frameTime; }
    float GetFrameDuration() const { return m_frameDuration; }
    /// Left u, right u, top v, bottom v of a frame-list entry; null outside the list.
    float const* GetFrameRect(int index) const;
    int GetDrawLayer() const { return m_drawLayer; }
    _Vector2<float> const& GetDirection() const { return m_direction; }
    _Vector2<float> const& GetScale() const { return m_scale; }
    SpriteProperties* GetSpriteTemplate() const { return m_template.Get(); }
    void SetPlaybackSpeed(float speed) { m_playbackSpeed = speed; }
    Colour const& GetColour() const { return m_colour; }
    void SetColour(Colour const& colour) { m_colour = colour; }
    void SetRotationPivot(_Vector2<float> const& pivot) { m_rotationPivot = pivot; }
    /// An area of the sprite's quad that something drawn after the sprite covers with whole
    /// colour, such as a shadow's caster: in world units in the quad's own unturned frame,
    /// measured from the sprite's position (x to the frame's right, y to its top). The quad is
    /// drawn without the part under the area, the rest in pieces with their own texture
    /// coordinates, turned as the whole quad is, so the picture stays the same with fewer
    /// fragments shaded. An empty area (the default) hides nothing.
    void SetHiddenArea(Vantle::VantleRectangleT<float> const& area) { m_hiddenArea = area; }
    Vantle::VantleRectangleT<float> const& GetHiddenArea() const { return m_hiddenArea; }
    /// Hides what the caster, drawn after this sprite at the same angle and pivot, covers with
    /// whole colour: its quad less a soft rim of the given share of its width and height on
    /// every side. A caster turned otherwise hides nothing.
    void HideUnder(AnimatedSprite const& caster, float rimShare);
    void SetAutoUpdate(bool autoUpdate) { m_autoUpdate = autoUpdate ? 1 : 0; }
    void SetAutoDraw(bool autoDraw) { m_autoDraw = autoDraw ? 1 : 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetFlip(bool flipX, bool flipY);

    /// A looping animation wrapped from its last frame to its first.
    AnimationEvent m_onLoop;
    /// A non-looping animation passed its last frame.
    AnimationEvent m_onFinish;
    /// PlayAnimation replaced an animation that was still playing.
    AnimationEvent m_onInterrupt;

    class Builder;

    /// The quad's angle in degrees, read back from the direction through the angle table.
    float GetDrawAngle() const;

private:
    /// Adds the quad's pieces outside the hidden area, with the frame's texture coordinates
    /// (left, top, right, bottom as drawn) cut to each piece.
    void DrawOutsideHiddenArea(Vantle::VertBatchLayer& layer, _Vector2<float> const& size, float angle,
                               Vantle::GameTextureContainer const* texture, float left, float top, float right,
                               float bottom, int key);

    _GamePropertyPtr<SpriteProperties> m_template;
    float m_playbackSpeed;
    /// Not owning: a child of the template, which the sprite holds.
    SpriteAnimationProperties* m_currentAnimation;
    int m_drawLayer;
    Colour m_colour;
    _Vector2<float> m_direction;
    _Vector2<float> m_scale;
    /// Relative to the quad's centre: the point put on the position and turned about.
    _Vector2<float> m_rotationPivot;
    Vantle::VantleRectangleT<float> m_hiddenArea;
    i32 m_frameIndex;
    /// Seconds spent in the current frame, scaled by the playback speed.
    float m_frameTime;
    float m_frameDuration;
    /// Length of the frame list when the animation started: what the rectangles cover.
    i32 m_frameCount;
    /// Four floats per frame-list entry: left u, right u, top v, bottom v.
    std::vector<float> m_frameRects;
    u8 m_playing;
    u8 m_autoUpdate;
    u8 m_flipX;
    u8 m_flipY;
    Vantle::DrawEffectContainer m_effect;
    /// &m_effect or null.
    Vantle::DrawEffectContainer* m_activeEffect;
    u8 m_visible;
    u8 m_autoDraw;
};

/// The sprites' builder: a fixed pool of 1280, the templates of the sprite property file, the
/// colour-override effect every sprite can switch on, and the developer's test sprite shown in
/// the sprite-editing state.
class AnimatedSprite::Builder : public TypedEntityBuilder<AnimatedSprite>
{
public:
    static constexpr int kPoolSize = 1280;

    Builder();
    /// Releases the names and the effect group before the pool goes.
    ~Builder() override;

    /// Loads the templates, declares the shared keys and gives every pooled sprite the
    /// colour-override effect.
    void LoadContent() override;
    /// Outside the sprite-editing state the test sprite is let go.
    void PreUpdate(float dt) override;
    /// Replaces the test sprite by one of the newly named template.
    void TestSpriteChanged(GameProperty* property);
    /// Notes that the test animation name changed.
    void TestAnimChanged(GameProperty* property);

    Vantle::SmartPtr<Vantle::EffectGroup> const& GetEffectGroup() const { return m_effectGroup; }
    Vantle::AsciiString const& GetEffectName() const { return m_effectName; }
    AnimatedSprite* GetTestSprite() const { return m_testSprite; }
    bool HasAnimationChanged() const { return m_animationChanged.load() != 0; }

private:
    /// Loads the named effect with its per-vertex override colour into the group.
    void LoadOverrideEffect();

    Vantle::SmartPtr<Vantle::EffectGroup> m_effectGroup;
    Vantle::AsciiString m_effectName;
    Vantle::AsciiString m_testTemplateName;
    Vantle::AsciiString m_testAnimationName;
    /// Not owning: a sprite of this builder's pool.
    AnimatedSprite* m_testSprite;
    std::atomic<u32> m_animationChanged;
};
