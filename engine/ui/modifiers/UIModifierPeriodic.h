#pragma once

#include "ui/modifiers/UIModifier.h"

namespace Vantle
{
namespace QuoinUI
{

/// Adds a sine wave to one component of any numeric property of the target.
class UIModifierSineWave : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierSineWave();

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    float GetDisplacement() const { return m_displacement; }

private:
    PropertyMember<AsciiString> m_axisName;
    PropertyMember<AsciiString> m_property;
    PropertyMember<float> m_maxAmplitude;
    PropertyMember<float> m_minAmplitude;
    PropertyMember<float> m_frequency;
    i32 m_axis;
    float m_displacement;
    /// Never reset: a retriggered wave continues its phase.
    float m_elapsed;
    /// Not owned: the target and an entry of its property map, looked up again for a new target.
    Component* m_cachedTarget;
    UIPropertyMapEntryGeneric* m_cachedEntry;
};

/// Shakes the target's position horizontally for "animationTime" seconds, with optional fall-off
/// curves for amplitude and frequency, then stops itself.
class UIModifierShake : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierShake();

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnTriggered() override;
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    float GetDisplacement() const { return m_displacement; }

private:
    PropertyMember<AsciiString> m_falloffAmplitude;
    PropertyMember<float> m_animationTime;
    PropertyMember<float> m_maxAmplitude;
    PropertyMember<float> m_minAmplitude;
    PropertyMember<AsciiString> m_falloffFrequency;
    PropertyMember<float> m_maxFrequency;
    i32 m_amplitudeCurve;
    i32 m_frequencyCurve;
    float m_amplitudeFactor;
    float m_displacement;
    float m_elapsed;
    /// Radians in [0, 2 pi).
    float m_phase;
    /// Not owned, as for the sine wave.
    Component* m_cachedTarget;
    UIPropertyMapEntry<_Vector3<float>>* m_cachedPosition;
};

/// Spins the target by turning the third component of its rotation, one turn per "animationTime"
/// seconds; a negative time turns the other way.
class UIModifierRotate : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierRotate();

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnTriggered() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    float GetAngle() const { return m_angle; }

private:
    PropertyMember<float> m_animationTime;
    /// Degrees.
    float m_angle;
    float m_elapsed;
    /// Not owned, as for the sine wave.
    Component* m_cachedTarget;
    UIPropertyMapEntry<ComponentRotation>* m_cachedRotation;
};

#define VANTLE_MODIFIER_BUILDER(ClassName)                                                                        \
    class ClassName::Builder : public GameCore::Entities::EntityBuilderGeneric                                    \
    {                                                                                                             \
    public:                                                                                                       \
        Builder() : EntityBuilderGeneric(#ClassName) {}                                                           \
        GameCore::GameCoreEntity* Create() override;                                                              \
        UIComponentTypeInfo* GetTypeInfo() const override { return &ClassName::GetTypeInfoStatic(); }            \
    };

VANTLE_MODIFIER_BUILDER(UIModifierSineWave)
VANTLE_MODIFIER_BUILDER(UIModifierShake)
VANTLE_MODIFIER_BUILDER(UIModifierRotate)

} // namespace QuoinUI
} // namespace Vantle
