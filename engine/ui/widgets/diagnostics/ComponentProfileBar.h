#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

class ComponentQuad;

/// Shows a fraction between 0 and 1 as a bar that fills from the bottom of its frame, with a peak
/// marker that falls back by a third of the bar per second. Its parts come from the screen: the
/// frame "@perfBar" with the quads "@perfBarFg", "@slidingIndicator" and "@maxIndicator".
class ComponentProfileBar : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentProfileBar();

    /// Finds the parts; a missing part stops the lookup of those after it.
    void OnFinishedLoading() override;
    /// Moves the peak and sizes the parts.
    void Update(float seconds) override;

    /// The peak after a frame: the value when it is higher, else a fall that stops at the value.
    static float NextPeak(float value, float peak, float seconds);

private:
    PropertyMember<float> m_value;
    PropertyMember<float> m_peak;
    /// Not owned: parts of the screen under this bar, null when missing.
    ComponentVisual* m_frame;
    ComponentQuad* m_foreground;
    ComponentQuad* m_slidingIndicator;
    ComponentQuad* m_maxIndicator;
};

class ComponentProfileBar::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentProfileBar") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentProfileBar::GetTypeInfoStatic(); }
};

} // namespace Vantle
