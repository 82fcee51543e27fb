// UI modifiers: their targets, time steps, start and stop, the callbacks that drive them, and the
// values the periodic modifiers show over time.
#include "ui/UITestSupport.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/modifiers/UIModifier.h"
#include "ui/modifiers/UIModifierCallbacks.h"
#include "ui/modifiers/UIModifierInterpolator.h"
#include "ui/modifiers/UIModifierPeriodic.h"
#include "ui/modifiers/UIModifierVelocitySquish.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Vantle;
using namespace Vantle::QuoinUI;
using UITestSupport::UIFixture;

namespace
{

float const kPi = 3.14159265358979323846f;

// Gives each test a screen with one button that has a position, a rotation and a tint for
// modifiers to animate. Tests read GetCachedValue() for what a modifier shows and GetValue() for
// the stored value, which the modifiers are expected to leave alone.
class UIModifierTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // Animated values count frames from the first one on.
        NextFrame();
        m_screen = MakeScreen("modifiers");
        m_button = Make("button", m_screen);
        // The last argument receives the property's entry, which the tests keep for reading and
        // changing the value directly.
        m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("position"), _Vector3<float>(10.0f, 20.0f, 30.0f), m_position);
        m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("rotation"), ComponentRotation(1.0f, 2.0f, 3.0f), m_rotation);
        m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("tint"), Colour(0x80102030u), m_tint);
    }

    // Creates a component by its type name. The cast is unchecked, so T has to match that name. An
    // unknown name fails the expectation and still returns null.
    template <typename T>
    T* Add(char const* type, char const* id, Component* parent)
    {
        Component* made = Manager().CreateComponent(parent, AsciiString(type), AsciiString(id));
        EXPECT_NE(nullptr, made) << type;
        return static_cast<T*>(made);
    }

    // Sets the value from text, so the limits and fallbacks a property applies to its input take
    // effect. The component must have the named property.
    static void Set(Component* component, char const* name, char const* value)
    {
        component->GetPropertyPtr(AsciiString(name))->SetValueFromString(value);
    }

    // The characters are copied into the result within the same expression, so the returned text
    // does not depend on the temporary string.
    static std::string Text(Component* component, char const* name)
    {
        return component->GetPropertyPtr(AsciiString(name))->GetValueAsString()._GetPtr();
    }

    Component* m_screen = nullptr;
    Component* m_button = nullptr;
    UIPropertyMapEntry<_Vector3<float>>* m_position = nullptr;
    UIPropertyMapEntry<ComponentRotation>* m_rotation = nullptr;
    UIPropertyMapEntry<Colour>* m_tint = nullptr;
};

TEST_F(UIModifierTest, NestedGroupsPassTheTargetAndTheOuterStep)
{
    UIModifierGroup* outer = Add<UIModifierGroup>("UIModifierGroup", "outer", m_button);
    UIModifierGroup* inner = Add<UIModifierGroup>("UIModifierGroup", "inner", outer);
    UIModifier* modifier = Add<UIModifier>("UIModifier", "leaf", inner);
    // The target is found through both groups: it is the button that holds the outer one, not the
    // group directly above.
    EXPECT_EQ(m_button, modifier->GetTarget());
    // The manager updates parents first.
    outer->Update(0.25f);
    inner->Update(0.5f);
    // The outer group's 0.25 wins over the inner group's 0.5 and over the 1.0 passed in here.
    EXPECT_FLOAT_EQ(0.25f, modifier->GetTimeDeltaOverride(1.0f));
    // Made without a parent, the orphan belongs to the test until tear-down.
    UIModifier* orphan = Add<UIModifier>("UIModifier", "orphan", nullptr);
    Track(orphan);
    EXPECT_EQ(nullptr, orphan->GetTarget());
}

TEST_F(UIModifierTest, TriggerAndStopFireTheirEvents)
{
    UIModifier* modifier = Add<UIModifier>("UIModifier", "plain", m_button);
    std::vector<std::string> events;
    modifier->GetTriggeredEvent().AddListener([&](Component*, UIModifier*) { events.push_back("triggered"); });
    modifier->GetFinishedEvent().AddListener([&](Component*, UIModifier*) { events.push_back("finished"); });
    modifier->EnabledFirstUpdate();
    EXPECT_TRUE(modifier->IsRunning());
    // The modifier is already running, so this ends it instead of starting it again. That is why
    // the list holds one "triggered", from the first update, and one "finished".
    modifier->Trigger();
    EXPECT_FALSE(modifier->IsRunning());
    EXPECT_EQ((std::vector<std::string>{"triggered", "finished"}), events);
    modifier->EnabledFirstUpdate();
    modifier->Stop();
    // Stopping a modifier that is no longer running sends no second "finished".
    modifier->Stop();
    EXPECT_EQ((std::vector<std::string>{"triggered", "finished", "triggered", "finished"}), events);

    Set(modifier, "visible", "true");
    Set(modifier, "inputEnabled", "true");
    // Both properties refuse the change and still read as false after being set to true.
    EXPECT_EQ("False", Text(modifier, "visible"));
    EXPECT_EQ("False", Text(modifier, "inputEnabled"));
}

TEST_F(UIModifierTest, PlayAndStopModifierCallbacksFindModifiersOnly)
{
    UIModifierRotate* spin = Add<UIModifierRotate>("UIModifierRotate", "spin", m_button);
    // Starts disabled, so that the enabling below can only come from the play callback.
    spin->SetEnabled(false);
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_PlayModifier::Run(m_button, AsciiString("spin")));
    EXPECT_TRUE(spin->IsEnabled());
    // Gets the modifier running, so the stop callback has both a running and an enabled state to
    // end.
    spin->EnabledFirstUpdate();
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_StopModifier::Run(m_button, AsciiString("spin")));
    EXPECT_FALSE(spin->IsEnabled());
    EXPECT_FALSE(spin->IsRunning());
    m_button->SetEnabled(true);
    // The name matches a component that is not a modifier. The callback must leave it enabled and
    // still let the message continue.
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_StopModifier::Run(m_screen, AsciiString("button")));
    EXPECT_TRUE(m_button->IsEnabled());
    // A name that matches nothing is no error either: the message continues.
    EXPECT_EQ(UIMessageResponse::Continue, UICallback_PlayModifier::Run(m_button, AsciiString("nothing")));
}

TEST_F(UIModifierTest, SineWaveMovesOneComponentAroundTheStoredValue)
{
    UIModifierSineWave* wave = Add<UIModifierSineWave>("UIModifierSineWave", "wave", m_button);
    Set(wave, "axis", "y");
    Set(wave, "minAmplitude", "0");
    Set(wave, "maxAmplitude", "5");
    // At pi radians a second, half a second is a quarter of a wave. The conversion to text keeps
    // six decimals, which is one reason for the tolerance below.
    Set(wave, "frequency", std::to_string(kPi).c_str());
    struct Step
    {
        float dt;
        float y;
    } const steps[] = {{0.5f, 25.0f}, {1.0f, 15.0f}, {0.5f, 20.0f}, {0.5f, 25.0f}};
    // The offset is min + (max - min) * sin(phase), here 5 * sin(pi * t). The times add up to 0.5,
    // 1.5, 2.0 and 2.5 seconds, where the sine is 1, -1, 0 and 1, so y shows 25, 15, 20 and 25.
    // The minimum amplitude is the middle of the wave, not its lowest point.
    for (Step const& step : steps)
    {
        wave->Update(step.dt);
        EXPECT_NEAR(step.y, m_position->GetCachedValue().y, 1e-3f);
        EXPECT_FLOAT_EQ(10.0f, m_position->GetCachedValue().x);
        EXPECT_FLOAT_EQ(30.0f, m_position->GetCachedValue().z);
        // The stored value stays at 20. If the wave were written back, each step would start from
        // an already moved value and drift.
        EXPECT_FLOAT_EQ(20.0f, m_position->GetValue().y);
    }
}

TEST_F(UIModifierTest, SineWaveAxisNamesAndColourChannels)
{
    UIModifierSineWave* wave = Add<UIModifierSineWave>("UIModifierSineWave", "wave", m_button);
    // An unknown axis name reads back as "x".
    Set(wave, "axis", "q");
    EXPECT_EQ("x", Text(wave, "axis"));
    // A negative frequency is held at 0.
    Set(wave, "frequency", "-3");
    EXPECT_EQ("0", Text(wave, "frequency"));
    // Axis names may be colour channels and upper case. The second channel, G, drives the second
    // component, so on a rotation it moves y.
    Set(wave, "axis", "G");
    Set(wave, "property", "rotation");
    wave->Update(0.1f);
    // Frequency 0 holds the wave at phase 0, the minimum amplitude.
    EXPECT_FLOAT_EQ(2.0f - 10.0f, m_rotation->GetCachedValue().y);
    EXPECT_FLOAT_EQ(1.0f, m_rotation->GetCachedValue().x);

    Set(wave, "axis", "a");
    Set(wave, "property", "tint");
    // The alpha of 0x80 is 128, and 128 - 400 is far below zero. The channel must stop at 0
    // without wrapping round or disturbing red, green and blue.
    Set(wave, "minAmplitude", "-400");
    wave->Update(0.1f);
    EXPECT_EQ(0x00102030u, m_tint->GetCachedValue().GetARGB());
}

TEST_F(UIModifierTest, TwoSineWavesOnOnePropertyBothShow)
{
    UIModifierSineWave* onX = Add<UIModifierSineWave>("UIModifierSineWave", "onX", m_button);
    UIModifierSineWave* onY = Add<UIModifierSineWave>("UIModifierSineWave", "onY", m_button);
    Set(onY, "axis", "y");
    // With the phase held at 0, both waves show their default minimum of -10, giving x = 10 - 10 =
    // 0 and y = 20 - 10 = 10. The second wave has to build on the value shown by the first, or x
    // would be back at 10.
    for (UIModifierSineWave* wave : {onX, onY})
        Set(wave, "frequency", "0");
    onX->Update(0.1f);
    onY->Update(0.1f);
    EXPECT_FLOAT_EQ(0.0f, m_position->GetCachedValue().x);
    EXPECT_FLOAT_EQ(10.0f, m_position->GetCachedValue().y);
}

TEST_F(UIModifierTest, ShakeRunsItsTimeFadesOutAndStopsItself)
{
    UIModifierShake* shake = Add<UIModifierShake>("UIModifierShake", "shake", m_button);
    shake->FinishLoading(true);
    bool finished = false;
    shake->GetFinishedEvent().AddListener([&](Component*, UIModifier*) { finished = true; });
    shake->EnabledFirstUpdate();
    // The starting limits lie far outside any reachable position, so the first frame replaces
    // both.
    float lowest = 1e9f;
    float highest = -1e9f;
    // The cap of 70 frames, a little over a second, keeps the test from looping forever if the
    // shake fails to disable itself.
    for (int frame = 0; frame < 70 && shake->IsEnabled(); ++frame)
    {
        shake->Update(1.0f / 60.0f);
        lowest = std::min(lowest, m_position->GetCachedValue().x);
        highest = std::max(highest, m_position->GetCachedValue().x);
        EXPECT_FLOAT_EQ(20.0f, m_position->GetCachedValue().y);
    }
    EXPECT_FALSE(shake->IsEnabled());
    EXPECT_TRUE(finished);
    // With amplitudes -10 and 10 the wave is -10 + 20 * sin(phase), so its offset runs from -30 to
    // 10. Around the stored x of 10 that allows -20 to 20.
    EXPECT_GE(lowest, 10.0f - 30.0f - 1e-3f);
    EXPECT_LE(highest, 10.0f + 10.0f + 1e-3f);
    // Phase 0 alone would only reach x = 0. Going below -10 proves that the wave really swings.
    EXPECT_LT(lowest, 10.0f - 20.0f);
    // The last frames fade to nothing.
    EXPECT_NEAR(10.0f, m_position->GetCachedValue().x, 1e-3f);
}

TEST_F(UIModifierTest, ShakeAmplitudeFallsOffAlongItsCurve)
{
    UIModifierShake* shake = Add<UIModifierShake>("UIModifierShake", "shake", m_button);
    Set(shake, "falloffAmplitude", "Linear");
    Set(shake, "animationTime", "2");
    // A frequency of 0 keeps the wave still, so only the fading changes the value.
    Set(shake, "maxFrequency", "0");
    shake->EnabledFirstUpdate();
    shake->Update(0.5f);
    // Phase 0 shows the minimum amplitude, scaled by what is left of the shake.
    EXPECT_NEAR(10.0f - 10.0f * 0.75f, m_position->GetCachedValue().x, 1e-3f);
    shake->Update(1.0f);
    EXPECT_NEAR(10.0f - 10.0f * 0.25f, m_position->GetCachedValue().x, 1e-3f);
}

TEST_F(UIModifierTest, RotationTurnsAtItsRateAndIgnoresAZeroPeriod)
{
    UIModifierRotate* spin = Add<UIModifierRotate>("UIModifierRotate", "spin", m_button);
    // The time is that of one full turn, and its sign gives the direction: 360 / -2 is -180
    // degrees a second, or -90 after half a second.
    Set(spin, "animationTime", "-2");
    spin->Update(0.5f);
    EXPECT_FLOAT_EQ(-90.0f, spin->GetAngle());
    EXPECT_FLOAT_EQ(3.0f - 90.0f, m_rotation->GetCachedValue().z);
    EXPECT_FLOAT_EQ(2.0f, m_rotation->GetCachedValue().y);
    spin->Update(1.75f);
    // The second step adds 1.75 * -180 = -315 degrees. The total of -405 is wrapped by one full
    // turn to -45.
    EXPECT_FLOAT_EQ(-45.0f, spin->GetAngle());
    Set(spin, "animationTime", "0.001");
    // Small times are raised to 0.01, but 0 itself is kept and means no turning.
    EXPECT_EQ("0.01", Text(spin, "animationTime"));
    Set(spin, "animationTime", "0");
    EXPECT_EQ("0", Text(spin, "animationTime"));
    // Triggering starts the angle again from 0. With a time of 0 the next update must neither
    // divide by it nor turn, so the angle is still 0 and not the earlier -45.
    spin->OnTriggered();
    spin->Update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, spin->GetAngle());
}


TEST_F(UIModifierTest, VelocitySquishThinsAcrossFastMotionAndLeavesARestingTargetAlone)
{
    UIPropertyMapEntry<_Vector3<float>>* scale = nullptr;
    m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("scale"), _Vector3<float>(1.0f, 1.0f, 1.0f), scale);
    UIModifierVelocitySquish* squish = Add<UIModifierVelocitySquish>("UIModifierVelocitySquish", "squish", m_button);
    // Turned off so that the result depends on velocity alone.
    Set(squish, "accelerationSquish", "false");
    for (int frame = 0; frame < 10; ++frame)
        squish->Update(1.0f / 60.0f);
    // A target that never moves is never rescaled.
    EXPECT_FALSE(scale->GetCachedValue().x != 1.0f || scale->GetCachedValue().y != 1.0f);

    // Four seconds of steady motion give the squish time to settle before it is measured. The
    // position changes before each update, so the modifier sees 100 units of movement per frame.
    for (int frame = 0; frame < 240; ++frame)
    {
        m_position->SetValue(m_position->GetValue() + _Vector3<float>(100.0f, 0.0f, 0.0f));
        squish->Update(1.0f / 60.0f);
    }
    // 6000 units a second to the right: full vertical thinning, no horizontal change.
    EXPECT_NEAR(0.25f, scale->GetCachedValue().y, 0.01f);
    EXPECT_NEAR(1.0f, scale->GetCachedValue().x, 0.01f);
    // Only the shown scale is thinned. The stored one remains 1.
    EXPECT_FLOAT_EQ(1.0f, scale->GetValue().y);
}


TEST_F(UIModifierTest, InterpolatorGlidesAFloatToItsNewValue)
{
    UIPropertyMapEntry<float>* alpha = nullptr;
    m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
    UIModifierInterpolator* lerp = Add<UIModifierInterpolator>("UIModifierInterpolator", "lerp", m_button);
    Set(lerp, "lerpProperty", "alpha");
    lerp->FinishLoading(true);
    std::vector<std::string> events;
    lerp->GetOnInterpolationStartedEvent().AddListener([&](Component*, UIModifier*) { events.push_back("started"); });
    lerp->GetOnInterpolationFinishedEvent().AddListener([&](Component*, UIModifier*) { events.push_back("finished"); });
    // The first update only takes note of the current value, so there is nothing to glide from
    // yet.
    lerp->Update(0.1f);
    EXPECT_FALSE(lerp->IsGliding());
    alpha->SetValue(100.0f);
    // This update notices the change and starts the glide, but still shows the old value. Its 0.1
    // seconds do not count, so the next 0.5 lands exactly halfway, at 50.
    lerp->Update(0.1f);
    EXPECT_FLOAT_EQ(0.0f, alpha->GetCachedValue());
    EXPECT_TRUE(lerp->IsGliding());
    lerp->Update(0.5f);
    EXPECT_NEAR(50.0f, alpha->GetCachedValue(), 1e-3f);
    lerp->Update(0.5f);
    EXPECT_FLOAT_EQ(100.0f, alpha->GetCachedValue());
    EXPECT_FALSE(lerp->IsGliding());
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), events);
    // The stored value was 100 from the moment it was set. The glide only affected what was shown
    // on the way.
    EXPECT_FLOAT_EQ(100.0f, alpha->GetValue());
}

TEST_F(UIModifierTest, InterpolatorIntsRoundTowardTheStartAndStepValuesSwitchAtTheEnd)
{
    UIPropertyMapEntry<int>* count = nullptr;
    m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("count"), 10, count);
    UIPropertyMapEntry<bool>* input = nullptr;
    m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("inputEnabled"), true, input);
    UIModifierInterpolator* lerp = Add<UIModifierInterpolator>("UIModifierInterpolator", "lerp", m_button);
    Set(lerp, "lerpProperty", "count");
    Set(lerp, "lerpTime", "0");
    // Unlike the rotation's time, a glide time of 0 is not kept but raised to 0.01.
    EXPECT_EQ("0.01", Text(lerp, "lerpTime"));
    Set(lerp, "lerpTime", "1");
    // Lets the interpolator see 10 before the value changes. Without this update it would have no
    // start to glide from.
    lerp->Update(0.1f);
    count->SetValue(0);
    lerp->Update(0.1f);
    lerp->Update(0.25f);
    // 10 - 2.5 = 7.5 shows as its ceiling on the way down.
    EXPECT_EQ(8, count->GetCachedValue());
    // While the glide runs, the target's input shows as disabled, although the stored value is
    // still true.
    EXPECT_FALSE(input->GetCachedValue());

    UIPropertyMapEntry<bool>* flag = nullptr;
    m_button->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("flag"), false, flag);
    UIModifierInterpolator* step = Add<UIModifierInterpolator>("UIModifierInterpolator", "step", m_button);
    Set(step, "lerpProperty", "flag");
    step->Update(0.1f);
    flag->SetValue(true);
    step->Update(0.1f);
    // Halfway through, a bool has no value in between, so it keeps showing the old one until the
    // glide ends.
    step->Update(0.5f);
    EXPECT_FALSE(flag->GetCachedValue());
    step->Update(0.5f);
    EXPECT_FALSE(step->IsGliding());
    // Once the last animated value has aged out, the property shows its own value again.
    NextFrame();
    NextFrame();
    // The glide is over, so this update adds no new animated value that would hide the stored
    // true.
    step->Update(0.1f);
    EXPECT_TRUE(flag->GetCachedValue());
}

} // namespace
