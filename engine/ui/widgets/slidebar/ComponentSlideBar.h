#pragma once

#include "core/base/EventListenerList.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/texture/ComponentTexture.h"

namespace Vantle
{

struct UITouchInfo;

/// A horizontal slider: its own texture is the track, and one or two knob children ("sliderOne",
/// "sliderTwo") are dragged along it. A knob's place is a value from 0 to 1; with snapping the
/// knobs are drawn on the nearest of "totalValues" notches, and with two knobs the first never
/// passes the second.
class ComponentSlideBar : public ComponentTexture
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// Told of every change of a knob's value after loading: (slide bar, knob index).
    typedef EventListenerList<ComponentSlideBar*, unsigned> ValueListeners;

    ComponentSlideBar();
    ~ComponentSlideBar() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The texture update, then each knob is drawn at its value.
    void Update(float seconds) override;
    /// Finds or creates knob one.
    void PostCreate() override;

    /// A knob's touch went down: the drag starts from its place.
    virtual void OnSliderTouchDown(Component* sender, UITouchInfo const& touch, bool& handled);
    /// A knob's touch moved: the knob's value follows the finger.
    virtual void OnSliderMoved(Component* sender, UITouchInfo const& touch, bool& handled);

    /// Puts the knob at its drawn value; only its x changes.
    void UpdateSliderComponentPos(unsigned knob);
    /// Makes or deletes knob two as "hasSecondSlider" says.
    void UpdateSecondSliderExistence();
    /// Writes the notch of the knob's value to its snap index.
    void SnapSliderPosToNearestNotch(unsigned knob);
    /// The value a knob would have with its "position" x at x; 0 for a missing knob.
    float SliderPosToPercentage(unsigned knob, float x) const;
    /// The "position" x that puts the knob at the value; 0 for a missing knob.
    float PercentageToSliderPos(unsigned knob, float value) const;

    ValueListeners& GetValueListeners() { return m_valueListeners; }
    /// Not owned: children of the slide bar, null when missing.
    ComponentTexture* GetKnob(unsigned knob) const;
    /// Where the knob is drawn, 0 to 1.
    float GetDrawnValue(unsigned knob) const;

private:
    /// The notches less one; 0 when there are fewer than two notches.
    unsigned GetNotchIntervals() const;
    /// The value of a notch; 0 when there are too few notches to space them.
    float NotchValue(unsigned notch) const;
    unsigned NotchOf(float value) const;
    bool IsTwoKnobMode() const;
    void BindKnob(ComponentTexture* knob);
    void SetUpKnob(ComponentTexture* knob);
    void KnobTouchDown(Component* sender, UITouchInfo const& touch, bool& handled);
    void KnobMoved(Component* sender, UITouchInfo const& touch, bool& handled);
    void DragKnobOne(float value);
    void DragKnobTwo(float value);

    PropertyMember<bool> m_hasSecondSlider;
    PropertyMember<unsigned> m_totalValues;
    PropertyMember<bool> m_snapSliders;
    PropertyMember<float> m_sliderPosOne;
    PropertyMember<float> m_sliderPosTwo;
    PropertyMember<unsigned> m_snapIndexOne;
    PropertyMember<unsigned> m_snapIndexTwo;
    /// Not owned: children of the slide bar.
    ComponentTexture* m_knobs[2];
    float m_drawnValues[2];
    float m_dragStart;
    ValueListeners m_valueListeners;
};

class ComponentSlideBar::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSlideBar") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSlideBar::GetTypeInfoStatic(); }
};

} // namespace Vantle
