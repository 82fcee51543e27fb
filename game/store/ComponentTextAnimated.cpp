/*
 * Shows a whole number that moves from a start value to a target as the "transition" property goes
 * from 0 to 1. Each Update interpolates the current number and redraws only when it differs from
 * the last one shown or a redraw is requested. Format chooses the wording from the "formatting"
 * property, and SetText delivers it to the base text component. The setters change the start,
 * target or transition and then call Update with no elapsed time, so the display follows at once.
 */
#include "ComponentTextAnimated.h"

#include "core/text/StringHash.h"
#include "game/base/GameTextUtilities.h"
#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/StringSource.h"

#include <cctype>
#include <string>

namespace
{
namespace ComponentTextAnimatedLocal
{
const u32 kCategoryBits = 1;
const char* const kFormattingNone = "none";
const char* const kFormattingMoney = "money";
const char* const kFormattingTime = "time";
// Before anything was shown: the first update always draws.
const unsigned long long kNothingShown = ~0ULL;

/// The formatting names compare without regard to case, by the hash of their lower-case text.
u32 LowerHash(Vantle::AsciiString const& text)
{
    std::string lowered(text._GetPtr());
    for (char& c : lowered)
    {
        // The inner cast is needed because tolower is undefined for negative values, which a plain
        // char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Empty text gives 0, which Format treats as no formatting.
    return lowered.empty() ? 0u : StringHash(lowered.c_str(), static_cast<int>(lowered.size()));
}

// Does not change case, so the formatting names above must be written in lower case to match
// LowerHash.
u32 NameHash(char const* name)
{
    return StringHash(name, static_cast<int>(std::char_traits<char>::length(name)));
}
} // namespace ComponentTextAnimatedLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentTextAnimated::GetTypeInfoStatic()
{
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentTextAnimated"), Vantle::QuoinUI::GenerateCustomTypeId(),
        ComponentTextAnimatedLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes,
                                                      Vantle::UIComponentTypeInfo::kCapabilityYes},
        &Vantle::Component::GetContracts, &Vantle::ComponentText::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_textAnimatedTypeRegistration = ComponentTextAnimated::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentTextAnimated::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentTextAnimated>(ComponentTextAnimated::GetTypeInfoStatic());
}

ComponentTextAnimated::ComponentTextAnimated()
    : m_startValue(0), m_targetValue(0), m_lastShownValue(ComponentTextAnimatedLocal::kNothingShown), m_redraw(true)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_prefix, "prefix", Vantle::AsciiString());
    RegisterProperty(m_formatting, "formatting", Vantle::AsciiString());
    RegisterProperty(m_transition, "transition", 0.0f);
}

unsigned long long ComponentTextAnimated::Interpolate(unsigned long long start, unsigned long long target,
                                                      float transition)
{
    // The distance is taken in the unsigned type and signed afterwards: a difference of 2^63 or
    // more does not fit a signed 64-bit number, and reading it as one would count the wrong way.
    float const difference = target >= start ? static_cast<float>(target - start) : -static_cast<float>(start - target);
    // Counting down works the same way: from 100 to 40 at 0.5 the difference is -60 and the value
    // 70.
    float const value = static_cast<float>(start) + transition * difference;
    // Values past the largest the type holds stay there rather than wrapping.
    if (!(value > 0.0f))
    {
        // The test is written as a negation so that a value that is not a number also ends here,
        // as well as zero and negatives.
        return 0;
    }
    // As a float this constant rounds to 2^64, the first value that does not fit. Converting such
    // a value would be undefined, so it is caught before the cast.
    if (value >= 18446744073709551615.0f)
    {
        return ~0ULL;
    }
    return static_cast<unsigned long long>(value);
}

unsigned long long ComponentTextAnimated::GetCurrentValue() const
{
    return Interpolate(m_startValue, m_targetValue, m_transition.first->GetCachedValue());
}

ComponentTextAnimated::Shown ComponentTextAnimated::Format(unsigned long long value, Vantle::AsciiString const& formatting,
                                                           Vantle::AsciiString const& prefix, std::string& text)
{
    using namespace ComponentTextAnimatedLocal;
    u32 const kind = LowerHash(formatting);
    // Only this branch uses the prefix: "x" and 25 give "x25", while money and time leave it out.
    if (kind == 0 || kind == NameHash(kFormattingNone))
    {
        text = std::string(prefix._GetPtr()) + std::to_string(value);
        return SHOWN_TEXT;
    }
    if (kind == NameHash(kFormattingMoney))
    {
        text = CreateMoneyString(value, false);
        return SHOWN_OVERRIDE;
    }
    if (kind == NameHash(kFormattingTime))
    {
        Vantle::AsciiString timer;
        CreateTimerString(static_cast<float>(value), timer);
        text = timer._GetPtr();
        return SHOWN_TEXT;
    }
    // An unknown formatting name gives no text, and SetText then leaves the display as it was.
    text.clear();
    return SHOWN_NOTHING;
}

void ComponentTextAnimated::SetText(unsigned long long value)
{
    std::string text;
    switch (Format(value, m_formatting.first->GetCachedValue(), m_prefix.first->GetCachedValue(), text))
    {
    case SHOWN_TEXT:
        Vantle::SetNamedProperty(this, "text", Vantle::AsciiString(text.c_str()));
        break;
    case SHOWN_OVERRIDE:
        // Money goes through the string override, whereas plain numbers and times are written to
        // the "text" property.
        SetStringOverride(Vantle::MakeStringSource(text));
        break;
    default:
        break;
    }
}

void ComponentTextAnimated::Update(float seconds)
{
    unsigned long long const value = GetCurrentValue();
    if (value != m_lastShownValue || m_redraw)
    {
        SetText(value);
        m_lastShownValue = value;
        m_redraw = false;
    }
    if (value == m_targetValue)
    {
        // Once the target is reached it becomes the new start, so the next target is approached
        // from there and not from the old start.
        m_startValue = value;
    }
    // Runs last, so the base class works with the text set just above.
    ComponentText::Update(seconds);
}

void ComponentTextAnimated::SetStartValue(unsigned long long value)
{
    // With the transition at 0 the interpolation gives the start value, so the Update below shows
    // the new number whatever the target is.
    m_transition.first->SetValue(0.0f);
    m_startValue = value;
    Update(0.0f);
}

void ComponentTextAnimated::SetTargetValue(unsigned long long value)
{
    // Start and transition are left alone, so a transition already at 1 shows the new target
    // immediately.
    m_targetValue = value;
    Update(0.0f);
}

void ComponentTextAnimated::SetTargetValueWithCurrentAsStartValue(unsigned long long value)
{
    // Begins a new count from the number on screen. With 300 shown and a target of 900, it stays
    // at 300 while the transition is 0 and reads 600 at 0.5.
    m_startValue = m_lastShownValue;
    m_transition.first->SetValue(0.0f);
    Update(0.0f);
    // The second Update usually finds the same number as the first, so the flag is what makes it
    // draw again.
    m_redraw = true;
    m_targetValue = value;
    Update(0.0f);
}
