#pragma once

#include "ui/modifiers/UIModifier.h"

#include <memory>

namespace Vantle
{
namespace QuoinUI
{

/// Smooths changes of one property of the target: when the property's own value changes, the
/// old value eases into the new one over "lerpTime" seconds along the "lerpMode" curve, shown
/// through the property's animated value while the stored value already holds the new one.
class UIModifierInterpolator : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierInterpolator();
    ~UIModifierInterpolator() override;

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnTriggered() override;
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    bool IsGliding() const { return m_gliding; }
    UIEvent<UIModifier*>& GetOnInterpolationStartedEvent() { return m_onStarted; }
    UIEvent<UIModifier*>& GetOnInterpolationFinishedEvent() { return m_onFinished; }

    /// The start and end values of a glide, of the watched property's type.
    class ValuePairBase
    {
    public:
        virtual ~ValuePairBase() {}
    };

private:
    template <typename T>
    void ApplyTyped(UIPropertyMapEntry<T>& entry);
    void Forget();

    PropertyMember<AsciiString> m_lerpMode;
    PropertyMember<float> m_lerpTime;
    PropertyMember<bool> m_disableInputWhileActive;
    PropertyMember<AsciiString> m_lerpProperty;
    i32 m_curve;
    /// Not owned: the target and entries of its property map, looked up again for a new target.
    Component* m_cachedTarget;
    UIPropertyMapEntryGeneric* m_watched;
    UIPropertyMapEntry<bool>* m_inputEnabled;
    float m_elapsed;
    float m_lastStep;
    bool m_gliding;
    bool m_pending;
    std::unique_ptr<ValuePairBase> m_values;
    UIEvent<UIModifier*> m_onStarted;
    UIEvent<UIModifier*> m_onFinished;
};

class UIModifierInterpolator::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifierInterpolator") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifierInterpolator::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
