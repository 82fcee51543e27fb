#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "uimath/UIMessageResponse.h"

#include <vector>

namespace Vantle
{

class Component;
class ComponentScreen;

/// A named command that event scripts run: the UI manager finds it by name, checks the number of
/// parameters against `NumParams` and calls it with the parameter texts.
class UICallback
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Parameter;

    /// The type names that describe each parameter position; a call compares only the count.
    static char const* const PARAM_TYPE_COMPONENT;
    static char const* const PARAM_TYPE_SCREEN;
    static char const* const PARAM_TYPE_ANIMATION;
    static char const* const PARAM_TYPE_BOOL;
    static char const* const PARAM_TYPE_STRING;
    static char const* const PARAM_TYPE_NUMBER;

    UICallback() : m_owner(nullptr) {}
    UICallback(UICallback const&) = delete;
    UICallback& operator=(UICallback const&) = delete;
    virtual ~UICallback() {}

    /// Matched with case.
    virtual AsciiString GetName() const = 0;
    /// Maximum parameter count in the high 16 bits, minimum in the low 16 bits; 0xFFFF in a half
    /// means no bound on that side.
    virtual u32 NumParams() const = 0;
    /// The declared parameter type names and their number; null when there are none.
    virtual AsciiString const* ParamTypes(int& count) const = 0;
    /// Continue when the command completed or was ignored, Abort when the script must stop.
    virtual UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) = 0;
    /// The help text; "No Command Details Specified" for callbacks without one.
    virtual AsciiString GetDescription() const { return AsciiString("No Command Details Specified"); }

    /// The component a path names as seen from the caller ("this", "parent", "parentscreen",
    /// "parentRoot" or a path below it, then below the UI root); null for a null caller, an empty
    /// path or nothing found.
    static Component* GetComponent(Component* caller, AsciiString const& path);

    /// The screen the callback is registered on; null for a global callback. Not owned.
    ComponentScreen* GetOwner() const { return m_owner; }
    void SetOwner(ComponentScreen* owner) { m_owner = owner; }

private:
    ComponentScreen* m_owner;
};

} // namespace Vantle
