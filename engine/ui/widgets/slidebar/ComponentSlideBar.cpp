/*
 * Turns drags on one or two knob children into values from 0 to 1 and keeps the knobs drawn at
 * those values. A touch handler works out a value, and DragKnobOne or DragKnobTwo writes it to a
 * position property, pushing the other knob along if need be. OnPropertyChanged then copies the
 * position into m_drawnValues, tells the listeners and, with snapping on, replaces the drawn value
 * with that of the nearest notch. Update places the knobs from m_drawnValues, so a drag never
 * moves a knob component directly. Knob pointers may be null, and the position code then does
 * nothing or gives 0.
 */
#include "ui/widgets/slidebar/ComponentSlideBar.h"

#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/NamedProperty.h"
#include "ui/components/UITouchInfo.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

namespace
{
namespace SlideBarLocal
{
const u32 kSlideBarCategoryBits = 1;
const unsigned kDefaultTotalValues = 2;
const unsigned kKnobCount = 2;
char const* const kKnobIds[kKnobCount] = {"sliderOne", "sliderTwo"};
/// Notches round half up.
const float kNotchRounding = 0.5f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace SlideBarLocal
} // namespace

UIComponentTypeInfo& ComponentSlideBar::GetTypeInfoStatic()
{
    // Built on the first call. The parent's record is fetched as an argument, so it exists before
    // this one is constructed, whichever source file is initialised first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSlideBar"), QuoinUI::GenerateCustomTypeId(),
                                          SlideBarLocal::kSlideBarCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTexture::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_slideBarTypeRegistration = ComponentSlideBar::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSlideBar::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSlideBar>(ComponentSlideBar::GetTypeInfoStatic());
}

ComponentSlideBar::ComponentSlideBar() : m_knobs{nullptr, nullptr}, m_drawnValues{0.0f, 0.0f}, m_dragStart(0.0f)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_hasSecondSlider, "hasSecondSlider", false);
    // Two notches give one interval, so a snapping bar left at the default has only the places 0
    // and 1.
    RegisterProperty(m_totalValues, "totalValues", SlideBarLocal::kDefaultTotalValues);
    RegisterProperty(m_snapSliders, "snapSliders", false);
    RegisterProperty(m_sliderPosOne, "sliderPosOne", 0.0f);
    RegisterProperty(m_sliderPosTwo, "sliderPosTwo", 0.0f);
    RegisterProperty(m_snapIndexOne, "sliderSnapIndexOne", 0u);
    RegisterProperty(m_snapIndexTwo, "sliderSnapIndexTwo", 0u);
}

ComponentSlideBar::~ComponentSlideBar() = default;

ComponentTexture* ComponentSlideBar::GetKnob(unsigned knob) const
{
    // An index out of range looks the same as a missing knob, so callers need a single null test
    // for both.
    return knob < SlideBarLocal::kKnobCount ? m_knobs[knob] : nullptr;
}

float ComponentSlideBar::GetDrawnValue(unsigned knob) const
{
    return knob < SlideBarLocal::kKnobCount ? m_drawnValues[knob] : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Notches.

unsigned ComponentSlideBar::GetNotchIntervals() const
{
    const unsigned total = m_totalValues.first->GetCachedValue();
    // The test for 0 keeps the unsigned subtraction from wrapping round to a huge count.
    return total == 0 ? 0 : total - 1;
}

float ComponentSlideBar::NotchValue(unsigned notch) const
{
    // With fewer than two notches there is no spacing: every knob sits at the start.
    const unsigned intervals = GetNotchIntervals();
    // Five notches make four intervals, so notch 3 is 3 / 4 = 0.75. A notch past the last gives
    // more than 1, which is why the drag code clamps the result.
    return intervals == 0 ? 0.0f : static_cast<float>(notch) / static_cast<float>(intervals);
}

unsigned ComponentSlideBar::NotchOf(float value) const
{
    // With five notches, 0.6 becomes 0.6 * 4 + 0.5 = 2.9 and is cut to notch 2, while 0.625
    // becomes exactly 3. With no intervals the sum is 0.5, so every value falls on notch 0.
    const float notch = value * static_cast<float>(GetNotchIntervals()) + SlideBarLocal::kNotchRounding;
    // Converting a negative float to unsigned is undefined, so low values stop at 0 first. There
    // is no upper limit here: a value above 1 can give a notch past the last.
    return notch <= 0.0f ? 0u : static_cast<unsigned>(notch);
}

void ComponentSlideBar::SnapSliderPosToNearestNotch(unsigned knob)
{
    // Only the index is rounded; the position property keeps the value it was given. Other knob
    // numbers are ignored.
    if (knob == 0)
        m_snapIndexOne.first->SetValue(NotchOf(m_sliderPosOne.first->GetCachedValue()));
    else if (knob == 1)
        m_snapIndexTwo.first->SetValue(NotchOf(m_sliderPosTwo.first->GetCachedValue()));
}

// ---------------------------------------------------------------------------------------------
// Knobs.

bool ComponentSlideBar::IsTwoKnobMode() const
{
    // The property alone is not enough: it can be true while knob two could not be made, and the
    // bar must then follow the rules for one knob.
    return m_hasSecondSlider.first->GetCachedValue() && m_knobs[1] != nullptr;
}

void ComponentSlideBar::BindKnob(ComponentTexture* knob)
{
    // Called once for a knob, when its pointer is set. SetUpKnob, by contrast, may run on the same
    // knob again.
    knob->GetOnMultiTouchDownEvent().AddListener(
        UIEvent<UITouchInfo const&, bool&>::Listener(this, &ComponentSlideBar::KnobTouchDown));
    knob->GetOnMultiTouchMovedEvent().AddListener(
        UIEvent<UITouchInfo const&, bool&>::Listener(this, &ComponentSlideBar::KnobMoved));
}

void ComponentSlideBar::SetUpKnob(ComponentTexture* knob)
{
    // Both knobs are looked up by their ids, so they must keep them; UpdateSecondSliderExistence
    // lifts the delete lock when it removes knob two itself.
    knob->SetCanDelete(false);
    knob->SetCanRename(false);
    SetNamedProperty(knob, "multiTouchEnabled", true);
    // OnSliderMoved accepts a touch only while the knob owns it, so the knob has to keep the touch
    // when the finger slides off it.
    SetNamedProperty(knob, "retainsMultiTouchOwnership", true);
}

void ComponentSlideBar::KnobTouchDown(Component* sender, UITouchInfo const& touch, bool& handled)
{
    // Passes on to the virtual handler, so a derived class can change what a touch does without
    // binding listeners of its own.
    OnSliderTouchDown(sender, touch, handled);
}

void ComponentSlideBar::KnobMoved(Component* sender, UITouchInfo const& touch, bool& handled)
{
    OnSliderMoved(sender, touch, handled);
}

void ComponentSlideBar::PostCreate()
{
    ComponentTexture::PostCreate();
    // A child that already has this id is used again rather than joined by a second one.
    GameCore::GameCoreEntity* knob = GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(SlideBarLocal::kKnobIds[0])),
                                                      ComponentTexture::GetTypeInfoStatic());
    if (knob == nullptr)
        return;
    m_knobs[0] = static_cast<ComponentTexture*>(knob);
    SetUpKnob(m_knobs[0]);
    BindKnob(m_knobs[0]);
}

void ComponentSlideBar::UpdateSecondSliderExistence()
{
    const bool wanted = m_hasSecondSlider.first->GetCachedValue();
    // Knob two is searched for or made only while no pointer is held, so repeated calls neither
    // clone nor bind it again.
    if (wanted && m_knobs[1] == nullptr)
    {
        if (m_knobs[0] == nullptr)
            return;
        GameCore::GameCoreEntity* existing = GetChild(SlideBarLocal::kKnobIds[1]);
        // A child already called "sliderTwo" is preferred to a new clone, but only if it really is
        // a texture, since the cast below does not check.
        if (existing != nullptr && existing->IsInstanceOf(ComponentTexture::GetTypeInfoStatic()))
            m_knobs[1] = static_cast<ComponentTexture*>(existing);
        else
        {
            // Knob two starts as a copy of knob one, which is why knob one must exist first.
            GameCore::GameCoreEntity* clone = m_knobs[0]->Clone();
            if (clone == nullptr)
                return;
            m_knobs[1] = static_cast<ComponentTexture*>(clone);
            // The id is set before the clone joins the bar, so it never enters as a child under
            // the id it was cloned with.
            m_knobs[1]->SetId(AsciiString(SlideBarLocal::kKnobIds[1]));
            AddChild(m_knobs[1], GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        }
        BindKnob(m_knobs[1]);
    }
    if (wanted)
    {
        // Knob two cannot be null here: each path above that failed to get one has returned.
        SetUpKnob(m_knobs[1]);
        return;
    }
    if (m_knobs[1] == nullptr)
        return;
    // Undoes the lock from SetUpKnob so that the host can delete the knob.
    m_knobs[1]->SetCanDelete(true);
    if (QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost())
        host->DeleteComponent(m_knobs[1]);
    // The pointer does not own the knob, so it must not outlive the deletion.
    m_knobs[1] = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Positions and values.

float ComponentSlideBar::SliderPosToPercentage(unsigned knob, float x) const
{
    ComponentTexture* component = GetKnob(knob);
    if (component == nullptr)
        return 0.0f;
    VantleRectangleT<float> const track = GetClientBounds();
    const float width = GetNamedProperty<float>(component, "width");
    // Takes the origin off the position to get the knob's left edge, in the same space as the
    // track.
    const float left = x - component->GetOriginFromPosition().x;
    float measure = left + width * 0.5f;
    // Two free knobs are measured at their facing edges, knob one at its right and knob two at its
    // left, so equal values make them touch instead of overlap. On a track from 0 to 200 with
    // knobs 20 wide, left edges at 80 and 100 both measure 100, a value of 0.5. In the other modes
    // the centre counts.
    if (IsTwoKnobMode() && !m_snapSliders.first->GetCachedValue())
        measure = knob == 0 ? left + width : left;
    // A track of no length has one place: its start.
    if (track.Width() <= 0.0f)
        return 0.0f;
    return SlideBarLocal::Clamp01((measure - track.left) / track.Width());
}

// The inverse of SliderPosToPercentage for values from 0 to 1. Both must pick the same edge or
// centre in each mode, or a knob would jump as soon as it was dragged. For a lone knob 20 wide
// with its origin at 0, on a track from 0 to 200, 0.5 gives 100 - 10 = 90.
float ComponentSlideBar::PercentageToSliderPos(unsigned knob, float value) const
{
    ComponentTexture* component = GetKnob(knob);
    if (component == nullptr)
        return 0.0f;
    VantleRectangleT<float> const track = GetClientBounds();
    const float width = GetNamedProperty<float>(component, "width");
    const float measure = track.left + SlideBarLocal::Clamp01(value) * track.Width();
    float offset = width * 0.5f;
    if (IsTwoKnobMode() && !m_snapSliders.first->GetCachedValue())
        offset = knob == 0 ? width : 0.0f;
    return measure + component->GetOriginFromPosition().x - offset;
}

void ComponentSlideBar::UpdateSliderComponentPos(unsigned knob)
{
    ComponentTexture* component = GetKnob(knob);
    // This also keeps the index into m_drawnValues in range, since GetKnob gives null for any knob
    // past the second.
    if (component == nullptr)
        return;
    _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(component, "position");
    SetNamedProperty(component, "position",
                     _Vector3<float>(PercentageToSliderPos(knob, m_drawnValues[knob]), position.y, position.z));
}

void ComponentSlideBar::Update(float seconds)
{
    ComponentTexture::Update(seconds);
    // Places are worked out afresh on every update, so a resized track or knob is followed without
    // any notice of the change.
    UpdateSliderComponentPos(0);
    UpdateSliderComponentPos(1);
}

// ---------------------------------------------------------------------------------------------
// Dragging.

void ComponentSlideBar::OnSliderTouchDown(Component* sender, UITouchInfo const&, bool& handled)
{
    if (sender == nullptr || (sender != m_knobs[0] && sender != m_knobs[1]))
        return;
    handled = true;
    // Kept as a "position" x with the origin included, which is the form SliderPosToPercentage
    // takes.
    m_dragStart = GetNamedProperty<_Vector3<float>>(sender, "position").x;
}

void ComponentSlideBar::OnSliderMoved(Component* sender, UITouchInfo const& touch, bool& handled)
{
    if (touch.m_pressed == 0 || touch.m_owner != sender || sender == nullptr ||
        !sender->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        return;
    // The knob count stands for "neither knob", as it is never a valid index.
    const unsigned knob = sender == m_knobs[0] ? 0u : (sender == m_knobs[1] ? 1u : SlideBarLocal::kKnobCount);
    if (knob == SlideBarLocal::kKnobCount)
        return;
    handled = true;
    // Both points are converted to the bar's own space, so the distance between them is in the
    // same units as the knob's position.
    _Vector3<float> const now = ScreenToClient(_Vector3<float>(touch.m_position.x, touch.m_position.y, 0.0f));
    _Vector3<float> const start = ScreenToClient(_Vector3<float>(touch.m_pressPosition.x, touch.m_pressPosition.y, 0.0f));
    // Adds the whole travel since the press to the knob's starting place, so the knob does not
    // jump to the finger. From 90, a travel of 40 gives 130; with a centred knob 20 wide on a
    // track from 0 to 200 that is 140 / 200 = 0.7.
    const float value = SlideBarLocal::Clamp01(SliderPosToPercentage(knob, m_dragStart + now.x - start.x));
    if (knob == 0)
        DragKnobOne(value);
    else
        DragKnobTwo(value);
}

void ComponentSlideBar::DragKnobOne(float value)
{
    const unsigned intervals = GetNotchIntervals();
    // Pushing by notches needs notches to push by.
    if (!m_snapSliders.first->GetCachedValue() || intervals == 0)
    {
        // Knob two is moved first, so knob one's value is not above it even between the two
        // writes. With the knobs at 0.3 and 0.5, dragging knob one to 0.7 takes both to 0.7.
        if (IsTwoKnobMode() && value > m_sliderPosTwo.first->GetCachedValue())
            m_sliderPosTwo.first->SetValue(value);
        m_sliderPosOne.first->SetValue(value);
        return;
    }
    if (IsTwoKnobMode())
    {
        const unsigned mine = NotchOf(value);
        const unsigned other = NotchOf(m_sliderPosTwo.first->GetCachedValue());
        // Sharing a notch counts as a collision too. With five notches and knob two on notch 2,
        // dragging knob one to 0.6 also gives notch 2, so knob two is pushed to notch 3, at 0.75.
        if (mine >= other)
        {
            // Knob two has nowhere to go from the last notch, so knob one stops one short of it:
            // at 0.75 with five notches.
            if (other == intervals)
                value = NotchValue(intervals - 1);
            else
                m_sliderPosTwo.first->SetValue(SlideBarLocal::Clamp01(NotchValue(mine + 1)));
        }
    }
    // The value is stored as dragged unless it was stopped above; rounding to a notch for drawing
    // is left to OnPropertyChanged.
    m_sliderPosOne.first->SetValue(SlideBarLocal::Clamp01(value));
}

void ComponentSlideBar::DragKnobTwo(float value)
{
    const unsigned intervals = GetNotchIntervals();
    if (!m_snapSliders.first->GetCachedValue() || intervals == 0)
    {
        // Mirrors knob one: the other knob is lowered first, so the pair stays in order between
        // the two writes.
        if (IsTwoKnobMode() && value < m_sliderPosOne.first->GetCachedValue())
            m_sliderPosOne.first->SetValue(value);
        m_sliderPosTwo.first->SetValue(value);
        return;
    }
    if (IsTwoKnobMode())
    {
        const unsigned mine = NotchOf(value);
        const unsigned other = NotchOf(m_sliderPosOne.first->GetCachedValue());
        // With five notches and knob one on notch 2, dragging knob two to 0.4 gives notch 2 as
        // well, so knob one is pushed down to notch 1, at 0.25.
        if (mine <= other)
        {
            // Knob one cannot go below notch 0, so knob two stops at notch 1. When knob one can
            // move, the test for mine == 0 keeps the unsigned subtraction from wrapping.
            if (other == 0)
                value = NotchValue(1);
            else
                m_sliderPosOne.first->SetValue(mine == 0 ? 0.0f : SlideBarLocal::Clamp01(NotchValue(mine - 1)));
        }
    }
    m_sliderPosTwo.first->SetValue(SlideBarLocal::Clamp01(value));
}

// ---------------------------------------------------------------------------------------------
// Loading and properties.

void ComponentSlideBar::OnFinishedLoading()
{
    ComponentTexture::OnFinishedLoading();
    if (m_snapSliders.first->GetCachedValue())
    {
        // Stored notches win over stored values.
        m_drawnValues[0] = NotchValue(m_snapIndexOne.first->GetCachedValue());
        m_drawnValues[1] = NotchValue(m_snapIndexTwo.first->GetCachedValue());
        // Written back so that the position properties agree with the notches that won.
        m_sliderPosOne.first->SetValue(m_drawnValues[0]);
        m_sliderPosTwo.first->SetValue(m_drawnValues[1]);
    }
    else
    {
        m_drawnValues[0] = m_sliderPosOne.first->GetCachedValue();
        m_drawnValues[1] = m_sliderPosTwo.first->GetCachedValue();
    }
    // If knob two is already held, this only sets it up again or, when it is no longer wanted,
    // deletes it.
    UpdateSecondSliderExistence();
}

void ComponentSlideBar::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    if (entry == m_hasSecondSlider.first)
        UpdateSecondSliderExistence();
    // Values that arrive during loading still update the drawn knobs, but listeners are not told
    // of them.
    const bool loaded = GetFinishedLoading();
    if (entry == m_sliderPosOne.first)
    {
        m_drawnValues[0] = m_sliderPosOne.first->GetCachedValue();
        if (loaded)
            m_valueListeners.Dispatch(this, 0u);
    }
    if (entry == m_sliderPosTwo.first)
    {
        m_drawnValues[1] = m_sliderPosTwo.first->GetCachedValue();
        if (loaded)
            m_valueListeners.Dispatch(this, 1u);
    }
    if (!m_snapSliders.first->GetCachedValue())
        return;
    // The index must be written before the drawn value is read back from it below. With five
    // notches, a position of 0.6 gives index 2 and a drawn value of 0.5.
    if (entry == m_sliderPosOne.first)
        SnapSliderPosToNearestNotch(0);
    else if (entry == m_sliderPosTwo.first)
        SnapSliderPosToNearestNotch(1);
    // A change of the index alone moves the drawn knob too, and leaves the position property as it
    // is.
    if (entry == m_sliderPosOne.first || entry == m_snapIndexOne.first)
        m_drawnValues[0] = NotchValue(m_snapIndexOne.first->GetCachedValue());
    if (entry == m_sliderPosTwo.first || entry == m_snapIndexTwo.first)
        m_drawnValues[1] = NotchValue(m_snapIndexTwo.first->GetCachedValue());
}

} // namespace Vantle
