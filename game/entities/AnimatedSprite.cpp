/*
 * Plays frame animations cut from a sheet texture and draws them as quads in a batch layer.
 * PlayAnimation makes an animation current and Start turns its frame order into texture
 * rectangles; UpdateAnimation advances the frame index, which DrawNow uses to pick a rectangle.
 * HideUnder stores the area another sprite covers, and drawing then splits the quad around it. The
 * builder at the end gives the pooled sprites a shared effect and manages the test sprite chosen
 * through the common properties.
 */
#include "AnimatedSprite.h"

#include "AngleIndex.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntitySpawnInfo.h"
#include "SpriteAnimationProperties.h"
#include "SpriteProperties.h"
#include "TemplateNamePickerDelegate.h"
#include "TypedTemplate.h"

#include "core/base/MissingNames.h"
#include "core/math/RectangleOcclusion.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GameTextureLoading.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/editor/ChildrenNamePickerDelegate.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/EffectDataTypes.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectManager.h"

const char* const AnimatedSprite::kTypeName = "AnimatedSprite";

#include <cmath>
#include <vector>

namespace
{
namespace AnimatedSpriteLocal
{
const char* const kIdleName = "idle";
/// Seconds per frame of an animation whose rate is 0.
const float kZeroFpsFrameDuration = 0.05f;
const float kFramesPerSecondBase = 60.0f;
const int kRectFloats = 4;
const char* const kSpriteEditState = "spriteEdit";
const char* const kCustomShaderKey = "Custom Shader";
const char* const kDefaultCustomShader = "boostColour";
const char* const kTestSpriteKey = "SpriteToTestName";
const char* const kTestAnimationKey = "AnimToTestName";
const char* const kOverrideColourName = "OverrideColour";
/// As the batch turns a quad.
const float kDegreesToRadians = 0.017453292f;
const Colour kTestKeyColour(0xFFC8C800u);
const Colour kCommonColour(0xFFFA32FFu);

// Constructed during static initialisation, which enters the builder without a call from
// elsewhere. The type name is a constant pointer to a literal, so it is already set by then.
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_ANIMATED_SPRITE, AnimatedSprite::kTypeName,
                                       &MakeEntityBuilder<AnimatedSprite::Builder>);

/// Declares a string key of the common container linked to `member`, with its default.
GamePropertyBaseType<Vantle::AsciiString>* DeclareLinkedString(GamePropertyContainer* container,
                                                                Vantle::AsciiString& member, char const* key,
                                                                char const* defaultValue)
{
    // Stays null if the property cannot be made, and `member` then keeps its old value.
    GamePropertyBaseType<Vantle::AsciiString>* property = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<Vantle::AsciiString>(container, property, Vantle::AsciiString(key),
                                                                     Vantle::AsciiString(defaultValue));
    if (property == nullptr)
    {
        return nullptr;
    }
    // The property may already hold a loaded value instead of the default, so the member takes the
    // current one before it is linked. The link stores the member's address and must be removed
    // before the member dies, as the builder's destructor does.
    member = property->m_value;
    property->AddLink(&member);
    return property;
}
} // namespace AnimatedSpriteLocal
} // namespace

// There is no animation yet, so updating and drawing do nothing until one is played.
AnimatedSprite::AnimatedSprite()
    : m_playbackSpeed(1.0f), m_currentAnimation(nullptr), m_drawLayer(DRAWLAYER_GROUND_UNITS), m_colour(Colour::Black),
      m_direction(1.0f, 0.0f), m_scale(1.0f, 1.0f), m_frameIndex(0), m_frameTime(0.0f), m_frameDuration(0.0f),
      m_frameCount(0), m_playing(0), m_autoUpdate(1), m_flipX(0), m_flipY(0), m_activeEffect(nullptr), m_visible(1),
      m_autoDraw(1)
{
}

AnimatedSprite::~AnimatedSprite()
{
    Destroy();
}

// With automatic updating off, the owner advances the sprite by calling UpdateAnimation itself.
void AnimatedSprite::Update(float dt)
{
    if (m_autoUpdate != 0)
    {
        UpdateAnimation(dt);
    }
}

// The automatic draw uses key 0; an owner that needs another key turns it off and calls DrawNow.
void AnimatedSprite::Draw()
{
    if (m_autoDraw != 0)
    {
        DrawNow(0);
    }
}

void AnimatedSprite::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    // The typed template can be empty, which FindAnimation answers with null.
    m_template = TypedTemplate<SpriteProperties>(property, SpriteProperties::kTypeName);
}

void AnimatedSprite::Init(EntitySpawnInfo* info)
{
    if (info != nullptr)
    {
        m_position = info->m_position;
        m_drawLayer = info->m_drawLayer;
    }
    else
    {
        // Provisional: every creator that passes no spawn information places the sprite itself.
        Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
        m_position = display != nullptr ? _Vector2<float>(static_cast<float>(display->GetViewportHeight()) * 0.5f,
                                                          static_cast<float>(display->GetViewportWidth()) * 0.5f)
                                        : _Vector2<float>(0.0f, 0.0f);
        m_drawLayer = DRAWLAYER_GROUND_UNITS;
    }
    m_playbackSpeed = 1.0f;
    m_currentAnimation = nullptr;
    m_colour = Colour::White;
    m_direction = _Vector2<float>(1.0f, 0.0f);
    m_scale = _Vector2<float>(1.0f, 1.0f);
    m_rotationPivot = _Vector2<float>(0.0f, 0.0f);
    m_hiddenArea = Vantle::VantleRectangleT<float>();
    m_frameIndex = 0;
    m_frameTime = 0.0f;
    m_frameDuration = 0.0f;
    m_playing = 0;
    m_autoUpdate = 1;
    m_flipX = 0;
    m_flipY = 0;
    m_activeEffect = nullptr;
    m_visible = 1;
    m_autoDraw = 1;
    // The interrupt event stays: only Destroy clears it.
    m_onLoop.Reset();
    m_onFinish.Reset();
}

// Also run by the destructor. Clearing the events ensures that no handler of the sprite's former
// user is called afterwards.
void AnimatedSprite::Destroy()
{
    m_currentAnimation = nullptr;
    m_onLoop.Reset();
    m_onFinish.Reset();
    m_onInterrupt.Reset();
}

void AnimatedSprite::SetAngle(float degrees)
{
    m_angle = WrapAngle(degrees);
    // Drawing reads its angle back from this direction and not from m_angle. The tables make it
    // slightly coarse: 90 degrees becomes step 16380, which is about 89.98 degrees.
    m_direction = AngleIndex::UnitVector(degrees);
}

// Moves on by at most one frame per call and raises the loop or finish event at the end of the
// frame order.
void AnimatedSprite::UpdateAnimation(float dt)
{
    if (m_currentAnimation == nullptr || m_playing == 0)
    {
        return;
    }
    const float elapsed = m_playbackSpeed * dt + m_frameTime;
    // A frame whose time is exactly used up is still shown; it changes only once the time is
    // exceeded.
    if (!(elapsed > m_frameDuration))
    {
        m_frameTime = elapsed;
        return;
    }
    if (m_frameIndex < m_frameCount - 1)
    {
        ++m_frameIndex;
        // The surplus carries over so that the rate does not drift. With 0.05 s per frame, a clock
        // of 0.04 and a step of 0.02, the next frame starts at 0.01. After a very long step the
        // surplus is worked off one frame per call.
        m_frameTime = elapsed - m_frameDuration;
        return;
    }
    if (m_currentAnimation->m_looping)
    {
        // Reset before the event, so a handler already sees the first frame.
        m_frameIndex = 0;
        m_onLoop(this);
        // Read again: the event may have changed the speed or the clock.
        m_frameTime = (m_playbackSpeed * dt + m_frameTime) - m_frameDuration;
        return;
    }
    // The last frame stays shown.
    m_playing = 0;
    m_onFinish(this);
}

float AnimatedSprite::GetDrawAngle() const
{
    return AngleIndex::Heading(m_direction);
}

float const* AnimatedSprite::GetFrameRect(int index) const
{
    // Each frame takes four floats: with three frames there are 12, so index 2 passes and index 3
    // gives null.
    if (index < 0 || static_cast<size_t>(index + 1) * AnimatedSpriteLocal::kRectFloats > m_frameRects.size())
    {
        return nullptr;
    }
    return &m_frameRects[static_cast<size_t>(index) * AnimatedSpriteLocal::kRectFloats];
}

// Does nothing without an animation, a layer or a rectangle for the current frame. A missing
// texture does not stop the draw: the batch is then given null.
void AnimatedSprite::DrawNow(int key)
{
    if (m_currentAnimation == nullptr || m_visible == 0)
    {
        return;
    }
    // A zero frame size or an unreadable frame order has no frame to show.
    if (!m_currentAnimation->IsDrawable())
    {
        return;
    }
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    Vantle::VertBatchLayer* layer = batch != nullptr ? batch->GetLayer(m_drawLayer) : nullptr;
    float const* rect = GetFrameRect(m_frameIndex);
    if (layer == nullptr || rect == nullptr)
    {
        return;
    }
    Vantle::GameTextureContainer const* texture =
        m_currentAnimation->m_texture ? m_currentAnimation->m_texture->GetTextureContainer() : nullptr;
    const _Vector2<float> size(m_scale.x * static_cast<float>(m_currentAnimation->m_frameWidth),
                               m_scale.y * static_cast<float>(m_currentAnimation->m_frameHeight));
    float const angle = GetDrawAngle();
    // The flip flags serve as offsets and must be 0 or 1. With m_flipX at 1, left takes the
    // frame's right edge and right its left edge, which mirrors the picture without moving the
    // quad.
    float const left = rect[m_flipX];
    float const right = rect[1 - m_flipX];
    float const top = rect[2 + m_flipY];
    float const bottom = rect[3 - m_flipY];
    // A mirrored quad (a negative scale), or one without a hidden area, is drawn whole.
    if (!(size.x > 0.0f && size.y > 0.0f) || m_hiddenArea.Width() <= 0.0f || m_hiddenArea.Height() <= 0.0f)
    {
        layer->AddQuadEx(_Vector3<float>(m_position.x, m_position.y, 0.0f), size, angle, texture, m_colour,
                         m_activeEffect, nullptr, left, top, right, bottom, m_rotationPivot,
                         Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, key, false);
        return;
    }
    DrawOutsideHiddenArea(*layer, size, angle, texture, left, top, right, bottom, key);
}

// Stores the part of this sprite that the caster covers, less a rim. It is a snapshot in this
// sprite's frame, so it has to be taken again whenever either sprite moves, turns, or changes
// scale or animation.
void AnimatedSprite::HideUnder(AnimatedSprite const& caster, float rimShare)
{
    using namespace AnimatedSpriteLocal;
    float const angle = GetDrawAngle();
    // The area is an upright rectangle in the shared frame, which works only when both quads turn
    // by the same angle about the same pivot. Otherwise it is emptied and this sprite is drawn
    // whole.
    if (caster.GetDrawAngle() != angle || caster.m_rotationPivot.x != m_rotationPivot.x ||
        caster.m_rotationPivot.y != m_rotationPivot.y)
    {
        m_hiddenArea = Vantle::VantleRectangleT<float>();
        return;
    }
    // The caster's centre seen in this quad's unturned frame.
    float const radians = angle * kDegreesToRadians;
    float const c = std::cos(radians);
    float const s = std::sin(radians);
    float const dx = caster.m_position.x - m_position.x;
    float const dy = caster.m_position.y - m_position.y;
    // Turns the offset back by the draw angle. At 90 degrees, a caster 10 units up the y axis lies
    // at (10, 0) in the unturned frame.
    float const x = c * dx + s * dy;
    float const y = c * dy - s * dx;
    // The rim share is taken off each side: for a width of 100 and a share of 0.1 the area reaches
    // 40 either way, leaving 10 at each edge. A caster without an animation has no width and hides
    // nothing.
    float const halfWidth = caster.GetWidth() * (0.5f - rimShare);
    float const halfHeight = caster.GetHeight() * (0.5f - rimShare);
    m_hiddenArea = Vantle::VantleRectangleT<float>(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
}

void AnimatedSprite::DrawOutsideHiddenArea(Vantle::VertBatchLayer& layer, _Vector2<float> const& size, float angle,
                                           Vantle::GameTextureContainer const* texture, float left, float top,
                                           float right, float bottom, int key)
{
    // In the quad's own frame, from its lower y (the frame's bottom) to its upper y (its top).
    Vantle::VantleRectangleT<float> const quad(-size.x / 2.0f, -size.y / 2.0f, size.x / 2.0f, size.y / 2.0f);
    std::vector<Vantle::RectangleOcclusion::Piece> pieces;
    // The order matters: the quad is entry 0 and the hidden area entry 1, and the loop tells their
    // pieces apart by that index.
    Vantle::RectangleOcclusion::FindVisiblePieces({quad, m_hiddenArea}, pieces);
    for (Vantle::RectangleOcclusion::Piece const& piece : pieces)
    {
        if (piece.m_source != 0)
        {
            continue;
        }
        Vantle::VantleRectangleT<float> const& area = piece.m_area;
        // Each piece shows the part of the frame it covers.
        float const u0 = left + (right - left) * (area.left - quad.left) / quad.Width();
        float const u1 = left + (right - left) * (area.right - quad.left) / quad.Width();
        // Texture rows run against y, so distances are measured from the quad's upper y. For a
        // quad from -50 to 50, a piece from 0 to 50 gets the first half of the rows. Flipped edges
        // work too, since top and bottom are merely blended.
        float const v0 = top + (bottom - top) * (quad.bottom - area.bottom) / quad.Height();
        float const v1 = top + (bottom - top) * (quad.bottom - area.top) / quad.Height();
        _Vector2<float> const centre((area.left + area.right) / 2.0f, (area.top + area.bottom) / 2.0f);
        _Vector2<float> const pieceSize(area.Width(), area.Height());
        // The two cases place a piece differently, because the batch applies the pivot only to a
        // turned quad. Here the piece's centre must go into the position; below it goes into the
        // pivot.
        if (angle == 0.0f)
        {
            // Unturned, a quad lies centred on its position whatever its pivot.
            layer.AddQuadEx(_Vector3<float>(m_position.x + centre.x, m_position.y + centre.y, 0.0f), pieceSize, 0.0f,
                            texture, m_colour, m_activeEffect, nullptr, u0, v0, u1, v1, m_rotationPivot,
                            Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, key, false);
            continue;
        }
        // Turned about the whole quad's pivot: the piece's pivot is that point seen from its centre.
        layer.AddQuadEx(_Vector3<float>(m_position.x, m_position.y, 0.0f), pieceSize, angle, texture, m_colour,
                        m_activeEffect, nullptr, u0, v0, u1, v1,
                        _Vector2<float>(m_rotationPivot.x - centre.x, m_rotationPivot.y - centre.y),
                        Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, key, false);
    }
}

SpriteAnimationProperties* AnimatedSprite::FindAnimation(Vantle::AsciiString const& name)
{
    return m_template ? m_template->FindAnimation(name) : nullptr;
}

// Looks the name up in the sprite's template. An unknown name is reported with the caller's place
// and gives null, and the interrupt event is not raised.
SpriteAnimationProperties* AnimatedSprite::PlayAnimation(Vantle::AsciiString const& name,
                                                         Vantle::SourceLocation const& where)
{
    SpriteAnimationProperties* animation = FindAnimation(name);
    if (animation == nullptr)
    {
        // The current animation and frame stay shown, stopped.
        m_playing = 0;
        std::string const sprite = m_template ? std::string(m_template->GetID()._GetPtr()) : std::string("(no sprite)");
        Vantle::MissingNames::Report(Vantle::MissingNames::kAnimation, sprite + "." + name._GetPtr(),
                                     Vantle::MissingNames::Where(where));
        return nullptr;
    }
    return PlayAnimation(animation);
}

SpriteAnimationProperties* AnimatedSprite::PlayAnimation(SpriteAnimationProperties* animation)
{
    if (m_currentAnimation != nullptr && m_playing != 0)
    {
        // Raised before the switch, so a handler still sees the animation being cut off. Nothing
        // is raised when that one had already finished.
        m_onInterrupt(this);
    }
    m_currentAnimation = animation;
    // Restarts from the first frame even when the same animation is played again.
    Start();
    return animation;
}

// Prepares the current animation: rewinds it and computes the time per frame and one texture
// rectangle per entry of the frame order. With no animation it returns early, and the update and
// draw methods check for that themselves.
void AnimatedSprite::Start()
{
    using namespace AnimatedSpriteLocal;
    m_frameIndex = 0;
    m_frameTime = 0.0f;
    m_playing = 1;
    SpriteAnimationProperties const* animation = m_currentAnimation;
    if (animation == nullptr)
    {
        return;
    }
    // This comes to 1 / fps seconds: at 20 frames per second, (60 / 20) / 60 = 0.05. A rate of 0
    // would divide by zero and takes the fixed duration.
    m_frameDuration = animation->m_fps == 0.0f ? kZeroFpsFrameDuration
                                               : (kFramesPerSecondBase / animation->m_fps) / kFramesPerSecondBase;
    m_frameCount = animation->m_frameCount;
    // Defined values until a texture cuts them: a sheet that arrives later is seen at the next start.
    m_frameRects.assign(static_cast<size_t>(m_frameCount) * kRectFloats, 0.0f);
    Vantle::GameTextureContainer const* texture = animation->m_texture ? animation->m_texture->GetTextureContainer() : nullptr;
    // Guards the divisions below by the sheet's width and the frame's width. The rectangles then
    // stay zero, but the animation still keeps its time and raises its events.
    if (texture == nullptr || texture->GetWidth() == 0 || !animation->IsDrawable())
    {
        return;
    }
    float width = static_cast<float>(texture->GetWidth());
    float height = static_cast<float>(texture->GetHeight());
    if (GameTextureLoading::IsLowMemoryDevice())
    {
        // Frame sizes in the property files are always in full-resolution pixels.
        width *= GameTextureLoading::GetRenderScale();
        height *= GameTextureLoading::GetRenderScale();
    }
    const i64 frameWidth = animation->m_frameWidth;
    const i64 frameHeight = animation->m_frameHeight;
    // Only whole frames count in a row: a sheet 100 wide with frames of 30 has a usable row of 90,
    // and the last 10 columns are skipped.
    i64 rowWidth = (static_cast<i64>(width) / frameWidth) * frameWidth;
    if (rowWidth == 0)
    {
        // A sheet narrower than one frame gives 0 here, which the remainder and division below
        // could not take.
        rowWidth = 1;
    }
    for (i32 entry = 0; entry < m_frameCount; ++entry)
    {
        // Lays the frames end to end and wraps them at the row width. With a row of 90 and frames
        // of 30, frame 4 starts at 120, which gives x = 30 in the second row. The 64-bit product
        // keeps large frame numbers from overflowing.
        const i64 start = frameWidth * animation->m_frameList[static_cast<size_t>(entry)];
        const float x = static_cast<float>(start % rowWidth);
        const float y = static_cast<float>(frameHeight * (start / rowWidth));
        float* rect = &m_frameRects[static_cast<size_t>(entry) * kRectFloats];
        // Stored as left, right, top, bottom in shares of the sheet; DrawNow relies on this order
        // for its flips. In a sheet 100 wide, x = 30 and a frame of 30 give 0.3 and 0.6.
        rect[0] = x / width;
        rect[1] = (static_cast<float>(frameWidth) + x) / width;
        rect[2] = y / height;
        rect[3] = (static_cast<float>(frameHeight) + y) / height;
    }
}

// A negative factor mirrors the quad; such a sprite is drawn whole even when it has a hidden area.
void AnimatedSprite::SetScale(_Vector2<float> const& scale)
{
    m_scale = scale;
}

void AnimatedSprite::SetScale(float scale)
{
    m_scale = _Vector2<float>(scale, scale);
}

// Sets the heading used for drawing but leaves m_angle alone, unlike SetAngle.
void AnimatedSprite::SetDirection(_Vector2<float> const& direction)
{
    m_direction = direction;
}

void AnimatedSprite::SetDrawLayer(int layer)
{
    m_drawLayer = layer;
}

// Only prepares the sprite's own effect; it is drawn with it once SetEffectActive turns it on.
void AnimatedSprite::SetEffect(Vantle::SmartPtr<Vantle::EffectGroup> const& group, char const* name)
{
    m_effect.SetEffectGroup(group);
    m_effect.SelectEffect(name);
}

void AnimatedSprite::SetEffectActive(bool active)
{
    // Points at the sprite's own member, so nothing has to be released. Init sets it back to null,
    // so the effect has to be turned on again after each spawn.
    m_activeEffect = active ? &m_effect : nullptr;
}

// The scaled width of the current animation's frame, or 0 without one. It is negative under a
// negative scale.
float AnimatedSprite::GetWidth() const
{
    return m_currentAnimation != nullptr ? static_cast<float>(m_currentAnimation->m_frameWidth) * m_scale.x : 0.0f;
}

float AnimatedSprite::GetHeight() const
{
    return m_currentAnimation != nullptr ? static_cast<float>(m_currentAnimation->m_frameHeight) * m_scale.y : 0.0f;
}

void AnimatedSprite::SetFlip(bool flipX, bool flipY)
{
    m_flipX = flipX ? 1 : 0;
    m_flipY = flipY ? 1 : 0;
}

AnimatedSprite::Builder::Builder()
    : TypedEntityBuilder<AnimatedSprite>(Vantle::AsciiString(AnimatedSprite::kTypeName),
                                         Vantle::AsciiString(SpriteProperties::kTypeName), kPoolSize, 0),
      m_effectGroup(new Vantle::EffectGroup()), m_testSprite(nullptr), m_animationChanged(0)
{
}

AnimatedSprite::Builder::~Builder()
{
    // The common keys may outlive the builder in the property tree: stop them reaching it.
    GamePropertyContainer* common = GetCommonProperties();
    // The container can be null, which the loop condition tests so that the members below are
    // still cleared.
    for (int index = 0; common != nullptr && index < common->GetSize(); ++index)
    {
        GameProperty* child = common->GetChild(index).Get();
        if (child == nullptr || !child->GetIsType(&GamePropertyBaseType<Vantle::AsciiString>::TypeInfo))
        {
            continue;
        }
        auto* text = static_cast<GamePropertyBaseType<Vantle::AsciiString>*>(child);
        // The loop does not check which key a string child is, so every link and both listeners
        // are removed from each of them.
        for (Vantle::AsciiString* link : {&m_effectName, &m_testTemplateName, &m_testAnimationName})
        {
            text->RemoveLink(link);
        }
        text->GetOnValueChangedEvent().Remove(GameProperty::ValueChangedEvent::DelegateType(this, &Builder::TestSpriteChanged));
        text->GetOnValueChangedEvent().Remove(GameProperty::ValueChangedEvent::DelegateType(this, &Builder::TestAnimChanged));
    }
    m_effectName = Vantle::AsciiString();
    m_testTemplateName = Vantle::AsciiString();
    m_testAnimationName = Vantle::AsciiString();
    m_effectGroup = Vantle::SmartPtr<Vantle::EffectGroup>();
}

// Declares the common keys and then loads the effect named by one of them, so the effect name must
// be linked before LoadOverrideEffect runs. Without a common container neither step is taken.
void AnimatedSprite::Builder::LoadContent()
{
    using namespace AnimatedSpriteLocal;
    BaseEntityBuilder::LoadContent();
    GamePropertyContainer* common = GetCommonProperties();
    if (common == nullptr)
    {
        return;
    }
    common->SetEditorColour(kCommonColour);
    DeclareLinkedString(common, m_effectName, kCustomShaderKey, kDefaultCustomShader);

    GamePropertyBaseType<Vantle::AsciiString>* testSprite = DeclareLinkedString(common, m_testTemplateName, kTestSpriteKey, "");
    GamePropertyBaseType<Vantle::AsciiString>* testAnimation =
        DeclareLinkedString(common, m_testAnimationName, kTestAnimationKey, "");
    if (testSprite != nullptr)
    {
        testSprite->StringValues() = MakeTemplateNamePickerDelegate(this, true);
        testSprite->SetEditorColour(kTestKeyColour);
        // Cleared before the listener is added, so on the first load this reset does not reach
        // TestSpriteChanged.
        testSprite->SetValueFromString(Vantle::AsciiString());
        // A reload finds the listener already there: keep one.
        GameProperty::ValueChangedEvent::DelegateType const listener(this, &Builder::TestSpriteChanged);
        testSprite->GetOnValueChangedEvent().Remove(listener);
        testSprite->GetOnValueChangedEvent().Add(listener);
    }
    if (testAnimation != nullptr)
    {
        testAnimation->SetEditorColour(kTestKeyColour);
        testAnimation->SetValueFromString(Vantle::AsciiString());
        GameProperty::ValueChangedEvent::DelegateType const listener(this, &Builder::TestAnimChanged);
        testAnimation->GetOnValueChangedEvent().Remove(listener);
        testAnimation->GetOnValueChangedEvent().Add(listener);
    }
    m_testSprite = nullptr;
    LoadOverrideEffect();
}

// Loads the named effect, makes sure it has the override colour property and hands it to the
// sprites waiting in the pool.
void AnimatedSprite::Builder::LoadOverrideEffect()
{
    using namespace AnimatedSpriteLocal;
    Vantle::SmartPtr<Vantle::Effect> effect = Vantle::EffectManager::m_instance.Load(m_effectName, false, nullptr, nullptr);
    if (!effect)
    {
        // Without the effect the sprites simply never flash.
        return;
    }
    bool hasOverride = false;
    for (Vantle::EffectPropertyDefinition const& definition : effect->Properties())
    {
        hasOverride = hasOverride || definition.Name() == kOverrideColourName;
    }
    // The property may already be there, for instance after an earlier load, and must not be added
    // a second time.
    if (!hasOverride)
    {
        effect->AddVertexProperty(kOverrideColourName, 1, Vantle::EffectDataTypes::FLOAT, 0);
    }
    m_effectGroup->AddEffect(effect);
    m_effectGroup->m_ready = true;
    if (m_effectGroup->GetEffectIndex(m_effectName._GetPtr()) < 0)
    {
        return;
    }
    // Walks the inactive list, whose last entry is an end marker and not a sprite. Sprites in use
    // at this moment are not given the effect.
    for (IEntity* entity = GetFirstInactive(); entity != GetLastInactive(); entity = entity->GetNext())
    {
        static_cast<AnimatedSprite*>(entity)->SetEffect(m_effectGroup, m_effectName._GetPtr());
    }
}

void AnimatedSprite::Builder::PreUpdate(float)
{
    // The test sprite lives only in the sprite editing state; the first update in any other state
    // removes it.
    if (EntityGameLinks::GetCurrentStateName().Equals(Vantle::AsciiString(AnimatedSpriteLocal::kSpriteEditState)))
    {
        return;
    }
    if (m_testSprite != nullptr)
    {
        m_testSprite->SetToDestroy();
        // Dropped at once, so the sprite is not marked a second time on the next update.
        m_testSprite = nullptr;
    }
}

void AnimatedSprite::Builder::TestSpriteChanged(GameProperty*)
{
    // The old test sprite goes first, whatever the new name is, so an empty or unknown name simply
    // removes it.
    if (m_testSprite != nullptr)
    {
        m_testSprite->SetToDestroy();
        m_testSprite = nullptr;
    }
    if (m_testTemplateName.IsEmpty() || GetPropertyTemplate(m_testTemplateName) == nullptr)
    {
        return;
    }
    EntityManager* manager = GetManager();
    // Goes through the manager when there is one and otherwise creates the sprite directly from
    // this builder.
    IEntity* created = manager != nullptr ? manager->Create(Vantle::AsciiString(AnimatedSprite::kTypeName), nullptr,
                                                            m_testTemplateName)
                                          : Create(nullptr, m_testTemplateName);
    // A full pool shows no test sprite.
    if (created == nullptr)
    {
        return;
    }
    m_testSprite = static_cast<AnimatedSprite*>(created);
    // No spawn information was passed, so the position and layer that Init chose are replaced
    // here.
    m_testSprite->SetPos(_Vector2<float>(0.0f, 0.0f));
    m_testSprite->SetDrawLayer(DRAWLAYER_EFFECTS);
    GamePropertyContainer* common = GetCommonProperties();
    GameProperty* testAnimation = common != nullptr ? common->GetChild(AnimatedSpriteLocal::kTestAnimationKey).Get() : nullptr;
    if (testAnimation != nullptr)
    {
        // The choices for the animation key follow the new sprite's template, so the list matches
        // the sprite on show.
        testAnimation->StringValues() = MakeChildrenNamePickerDelegate(
            _GamePropertyPtr<GamePropertyContainer>(m_testSprite->GetSpriteTemplate()), 0, false, 0, false, false);
    }
}

void AnimatedSprite::Builder::TestAnimChanged(GameProperty*)
{
    // Only marks the change; the test sprite itself is not touched from inside the event.
    m_animationChanged.store(1);
}
