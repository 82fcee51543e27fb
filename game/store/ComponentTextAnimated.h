#pragma once

#include "core/base/Types.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

/// A text that counts a 64-bit number from a start value towards a target value as the screen's
/// animations move "transition" from 0 to 1, shown with a "prefix", as money or as a time
/// ("formatting": "none", "money" or "time", in any case). The top bar's cash and prism counters
/// are of this type.
class ComponentTextAnimated : public Vantle::ComponentText
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTextAnimated();

    /// Shows the counted value when it changed or a redraw was asked for, then updates the text.
    void Update(float seconds) override;
    /// The value between start and target at the current transition, without drawing it.
    unsigned long long GetCurrentValue() const;
    /// Formats the value into the text by "formatting".
    void SetText(unsigned long long value);
    void SetStartValue(unsigned long long value);
    void SetTargetValue(unsigned long long value);
    /// Counts from the value shown now towards the new one.
    void SetTargetValueWithCurrentAsStartValue(unsigned long long value);

    /// start + transition × (target − start) in single precision, the difference signed; a
    /// negative result gives 0.
    static unsigned long long Interpolate(unsigned long long start, unsigned long long target, float transition);
    /// What a value shows as: in "text" (false) or as the string override (true); false with an
    /// empty text for a formatting that matches none, which leaves the text as it was.
    enum Shown
    {
        SHOWN_NOTHING = 0,
        SHOWN_TEXT = 1,
        SHOWN_OVERRIDE = 2,
    };
    static Shown Format(unsigned long long value, Vantle::AsciiString const& formatting, Vantle::AsciiString const& prefix,
                        std::string& text);

private:
    PropertyMember<Vantle::AsciiString> m_prefix;
    PropertyMember<Vantle::AsciiString> m_formatting;
    PropertyMember<float> m_transition;
    unsigned long long m_startValue;
    unsigned long long m_targetValue;
    unsigned long long m_lastShownValue;
    bool m_redraw;
};

class ComponentTextAnimated::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTextAnimated") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTextAnimated::GetTypeInfoStatic(); }
};
