/*
 * Shows an animated skeleton loaded from the file named in "spineFile", stretched or fitted to the
 * component's width and height. A change of file only sets m_fileDirty; RefreshFile does the
 * loading when loading ends or at the next Update. Each Update refreshes the file, realigns the
 * pivot, and then either poses the skeleton at a given fraction or advances it by time. Without a
 * loaded sprite, playing, realigning and drawing do nothing.
 */
#include "ui/widgets/spine/ComponentSpine.h"

#include "core/math/Matrix44.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/skeletal/SpineSprite.h"
#include "uimath/Clipping.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>

namespace Vantle
{

static const u32 kSpineCategoryBits = 1;
static char const kAnimationsSource[] = "componentSpineAnimations";

UIComponentTypeInfo& ComponentSpine::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSpine"), QuoinUI::GenerateCustomTypeId(),
                                          kSpineCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSpineTypeRegistration = ComponentSpine::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSpine::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSpine>(ComponentSpine::GetTypeInfoStatic());
}

// The file starts out dirty, so the first RefreshFile loads it even if "spineFile" never reports a
// change.
ComponentSpine::ComponentSpine()
    : m_onStartedEvent(this, AsciiString("OnSpineAnimationStartedEvent"))
    , m_onFinishedEvent(this, AsciiString("OnSpineAnimationFinishedEvent"))
    , m_fileDirty(true)
{
    RegisterProperty(m_spineFile, "spineFile", AsciiString());
    RegisterProperty(m_animation, "animation", AsciiString());
    RegisterProperty(m_keepAspect, "keepAspect", true);
    RegisterProperty(m_animationFraction, "animationFraction", 0.0f);
    // At the default of 0 the elapsed time is multiplied away, so the animation stands still until
    // a time scale is set.
    RegisterProperty(m_timeScale, "timeScale", 0.0f);
    RegisterProperty(m_manualPlayback, "manualPlayback", false);
    RegisterProperty(m_flipHorizontal, "flipHorizontal", false);
    RegisterProperty(m_flipVertical, "flipVertical", false);
    RegisterProperty(m_play, "play", false);
    RegisterDerivedEvent(m_onStartedEvent);
    RegisterDerivedEvent(m_onFinishedEvent);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentSpine::~ComponentSpine() = default;

// ---------------------------------------------------------------------------------------------
// Accessors.

float ComponentSpine::GetAnimationFraction() const { return m_animationFraction.first->GetCachedValue(); }
// Lasts only under manual playback; otherwise Update overwrites the fraction with the sprite's
// own.
void ComponentSpine::SetAnimationFraction(float fraction) { m_animationFraction.first->SetValue(fraction); }
AsciiString ComponentSpine::GetAnimation() const { return m_animation.first->GetCachedValue(); }
void ComponentSpine::SetAnimation(AsciiString const& name) { m_animation.first->SetValue(name); }
bool ComponentSpine::GetKeepAspect() const { return m_keepAspect.first->GetCachedValue(); }
void ComponentSpine::SetKeepAspect(bool keep) { m_keepAspect.first->SetValue(keep); }
bool ComponentSpine::GetFlipHorizontal() const { return m_flipHorizontal.first->GetCachedValue(); }
void ComponentSpine::SetFlipHorizontal(bool flip) { m_flipHorizontal.first->SetValue(flip); }
bool ComponentSpine::GetFlipVertical() const { return m_flipVertical.first->GetCachedValue(); }
void ComponentSpine::SetFlipVertical(bool flip) { m_flipVertical.first->SetValue(flip); }
bool ComponentSpine::GetManualPlayback() const { return m_manualPlayback.first->GetCachedValue(); }
void ComponentSpine::SetManualPlayback(bool manual) { m_manualPlayback.first->SetValue(manual); }
AsciiString ComponentSpine::GetSpineFile() const { return m_spineFile.first->GetCachedValue(); }
void ComponentSpine::SetSpineFile(AsciiString const& file) { m_spineFile.first->SetValue(file); }

// Gives null when the property is missing or is not a float. The type test has to come before the
// cast, which checks nothing itself.
static UIPropertyMapEntry<float>* FloatEntry(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_float)
        return nullptr;
    return static_cast<UIPropertyMapEntry<float>*>(entry);
}

// The same lookup for any property type, comparing the entry's type with the id for T.
template <typename T>
static UIPropertyMapEntry<T>* TypedEntry(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

// ---------------------------------------------------------------------------------------------
// Loading and playing.

void ComponentSpine::RefreshFile()
{
    if (!m_fileDirty)
        return;
    // Cleared before the load, so a file that fails is not tried again on every update, only after
    // "spineFile" changes.
    m_fileDirty = false;
    m_sprite = SpineSprite::Load(m_spineFile.first->GetCachedValue());
    if (!m_sprite)
        return;
    // Hands the current animation name to the new sprite, so each successful load also fires the
    // started event.
    Play();
    SpineSprite::Bounds const bounds = m_sprite->GetLocalBounds();
    // Each load replaces the component's size with the skeleton's own, whatever it was before.
    if (UIPropertyMapEntry<float>* width = FloatEntry(this, "width"))
        width->SetValue(bounds.right - bounds.left);
    if (UIPropertyMapEntry<float>* height = FloatEntry(this, "height"))
        height->SetValue(bounds.bottom - bounds.top);
    // Must follow the new width and height, because the pivot is worked out from them.
    UpdatePivot();
}

void ComponentSpine::UpdatePivot()
{
    if (!m_sprite)
        return;
    SpineSprite::Bounds const bounds = m_sprite->GetLocalBounds();
    float const spanX = bounds.right - bounds.left;
    float const spanY = bounds.bottom - bounds.top;
    UIPropertyMapEntry<_Vector3<float>>* origin = TypedEntry<_Vector3<float>>(this, "origin");
    UIPropertyMapEntry<_Vector3<float>>* position = TypedEntry<_Vector3<float>>(this, "position");
    UIPropertyMapEntry<_Vector3<float>>* scale = TypedEntry<_Vector3<float>>(this, "scale");
    UIPropertyMapEntry<bool>* fromCentre = TypedEntry<bool>(this, "originFromCenter");
    UIPropertyMapEntry<float>* width = FloatEntry(this, "width");
    UIPropertyMapEntry<float>* height = FloatEntry(this, "height");
    // A flat skeleton would divide by zero below. If any one property is missing nothing is
    // written, so origin and position cannot be changed one without the other.
    if (spanX <= 0.0f || spanY <= 0.0f || origin == nullptr || position == nullptr || scale == nullptr ||
        fromCentre == nullptr || width == nullptr || height == nullptr)
        return;
    // The skeleton's origin lies -minX right of the left edge and, its y axis pointing up, maxY
    // below the top; so an unflipped skeleton fills the rectangle it was sized to.
    _Vector3<float> const newOrigin(width->GetCachedValue() * -bounds.left / spanX,
                                    height->GetCachedValue() * bounds.bottom / spanY, 0.0f);
    // For bounds of left -50, right 150, top 0 and bottom 300, a size of 200 by 300 puts the new
    // origin at (50, 300). Halving the width to 100 would put its x at 25.
    _Vector3<float> const oldOrigin = origin->GetCachedValue();
    origin->SetValue(newOrigin);
    fromCentre->SetValue(false);
    _Vector3<float> const d(newOrigin.x - oldOrigin.x, newOrigin.y - oldOrigin.y, newOrigin.z - oldOrigin.z);
    // Update calls this every time; while size and bounds stay the same the origin does too, and
    // the position is left alone.
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        return;
    // The widget stays where it is on screen.
    _Vector3<float> const s = scale->GetCachedValue();
    _Vector3<float> const p = position->GetCachedValue();
    // The shift is in unscaled units, so it is multiplied by the scale: an origin moved by 50 at
    // scale 2 moves the position by 100.
    position->SetValue(_Vector3<float>(p.x + d.x * s.x, p.y + d.y * s.y, p.z + d.z * s.z));
}

void ComponentSpine::Play()
{
    if (!m_sprite)
        return;
    AsciiString const name = m_animation.first->GetCachedValue();
    m_sprite->PlayAnim(name);
    m_onStartedEvent.Invoke(name);
}

void ComponentSpine::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    // Loads at once, so the sprite is there before the first update.
    RefreshFile();
}

void ComponentSpine::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // Changes made during loading need no handling, as OnFinishedLoading then loads the file with
    // the final values.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    if (entry == m_spineFile.first)
    {
        // Only marked here, so several changes of file before the next update cost a single load.
        m_fileDirty = true;
    }
    else if (entry == m_animation.first)
    {
        // If the file has changed as well, RefreshFile calls Play again on the new sprite, so the
        // order of the two changes does not matter.
        Play();
    }
    else if (entry == m_play.first && m_play.first->GetCachedValue())
    {
        Play();
        // The property works as a push button that releases itself. The change back to false does
        // not pass the test above, so it starts nothing.
        m_play.first->SetValue(false);
    }
}

UIPropertyMapEntryGeneric* ComponentSpine::GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button)
{
    // The action button gets "play", so switching it on restarts the animation; the rest are left
    // to the base class.
    if (button == GameCore::Editor::QuickButton::QUICKBUTTON_ACTION)
        return m_play.first;
    return ComponentVisual::GetPropertyForQuickButton(button);
}

void ComponentSpine::Update(float seconds)
{
    // Comes first so that a newly set file is posed in this same update.
    RefreshFile();
    if (m_sprite)
    {
        UpdatePivot();
        if (m_manualPlayback.first->GetCachedValue())
        {
            // The fraction becomes a time: 0.25 of a 2 second animation poses it at 0.5 seconds.
            // This branch neither writes the fraction nor fires the finished event.
            m_sprite->PoseAtTime(m_animationFraction.first->GetCachedValue() * m_sprite->GetAnimDuration());
        }
        else
        {
            // Read before advancing, so the finished event fires on the update that reaches the
            // end and not on each one after it.
            bool const wasFinished = m_sprite->AnimFinished();
            m_sprite->Update(m_timeScale.first->GetCachedValue() * seconds);
            if (m_sprite->AnimFinished() && !wasFinished)
                m_onFinishedEvent.Invoke(m_sprite->GetCurrentAnimName());
            // Keeps the property in step with playback, so a switch to manual playback carries on
            // from the same place.
            m_animationFraction.first->SetValue(m_sprite->GetAnimationFraction());
        }
    }
    ComponentVisual::Update(seconds);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void ComponentSpine::Draw(VertBatchLayer* layer)
{
    if (!m_sprite || layer == nullptr)
        return;
    SpineSprite::Bounds const bounds = m_sprite->GetLocalBounds();
    float const spanX = bounds.right - bounds.left;
    float const spanY = bounds.bottom - bounds.top;
    // Both spans are divisors below.
    if (spanX <= 0.0f || spanY <= 0.0f)
        return;
    UIPropertyMapEntry<float>* width = FloatEntry(this, "width");
    UIPropertyMapEntry<float>* height = FloatEntry(this, "height");
    // A missing size counts as 0, which scales the skeleton down to nothing.
    float sx = (width != nullptr ? width->GetCachedValue() : 0.0f) / spanX;
    float sy = (height != nullptr ? height->GetCachedValue() : 0.0f) / spanY;
    if (m_keepAspect.first->GetCachedValue())
    {
        if (sx > 0.0f)
        {
            // The smaller scale is used for both axes, so the whole skeleton fits: 200 by 150 for
            // a span of 100 by 100 gives 2 and 1.5, hence 1.5 for both.
            sx = sy = std::min(sx, sy);
        }
        else if (sy > -sx)
        {
            // With a negative width sx keeps its sign and the smaller size still wins: sx -2 and
            // sy 3 become -2 and 2.
            sy = -sx;
        }
        else
        {
            // Here the height is the tighter limit: sx -2 and sy 1 become -1 and 1.
            sx = -sy;
        }
    }
    float const xFactor = m_flipHorizontal.first->GetCachedValue() ? -sx : sx;
    // The skeleton's y axis points up; the screen's points down unless flipped.
    float const yFactor = m_flipVertical.first->GetCachedValue() ? sy : -sy;
    _Matrix44<float> matrix = GetAbsoluteTransform().ToMtx44();
    // The matrix is a local copy, so the component's own transform is not touched. Only entries
    // with a first index of 0 or 1 are scaled; the rest stay as they were.
    for (int c = 0; c < 4; ++c)
    {
        matrix.At(0, c) *= xFactor;
        matrix.At(1, c) *= yFactor;
    }
    m_sprite->DrawMtx(matrix, layer);
}

void ComponentSpine::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    // Clipping follows the component's rectangle and not the skeleton's bounds, so a pose that
    // reaches outside does not enlarge it.
    QuoinUI::Clipping::SetConvexHullFromRectangle(GetClientBounds(), 0.0f, 0.0f, 1.0f, 1.0f, hull);
}

// ---------------------------------------------------------------------------------------------
// Editor and debugging.

bool ComponentSpine::GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                              std::vector<AsciiString>& entries)
{
    // Without a sprite there are no names to list, so even the animation source is then left to
    // the base class.
    if (!m_sprite || !source.Equals(AsciiString(kAnimationsSource)))
        return ComponentVisual::GetDropDownSourceEntries(component, source, entries);
    // Names are added after whatever the list already holds.
    for (int i = 0; i < m_sprite->GetAnimationCount(); ++i)
        entries.push_back(m_sprite->GetAnimationName(i));
    return true;
}

AsciiString ComponentSpine::ToString() const
{
    // Only the id is written; for "hero" the middle line reads id: "hero", between the braces.
    AsciiString text("ComponentSpine\n{\n  id: \"");
    text.Append(GetId()._GetPtr());
    text.Append("\",\n}");
    return text;
}

} // namespace Vantle
