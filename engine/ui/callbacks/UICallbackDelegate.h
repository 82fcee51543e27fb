#pragma once

#include "core/base/Delegate.h"
#include "ui/callbacks/UICallbackConversion.h"
#include "ui/callbacks/UICallbackCustomTypes.h"
#include "ui/callbacks/UICallbackGeneric.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace Vantle
{

template <typename Sig>
class UICallbackDelegate;

/// A callback whose parameters arrive converted to the types of its signature: components by
/// path, texts, numbers, truth values and optional trailing positions (`OptionalParam`).
template <typename... P>
class UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, P...)> : public UICallbackGeneric
{
public:
    typedef UIMessageResponse::UIMessageResponse Result;
    typedef Delegate<Result(Component*, P...)> Target;

    static_assert(sizeof...(P) <= 7, "a callback declares at most seven parameters");

    UICallbackDelegate(AsciiString const& name, Target const& target, AsciiString const& description)
        : UICallbackGeneric(name, MakeParamTypes(), description), m_paramCount(sizeof...(P)), m_target(target)
    {
    }

    /// Does nothing (Continue) for a count outside the bounds, an unbound target or a "Number"
    /// that holds no number, so that a script goes on.
    Result Call(Component* caller, std::vector<Parameter> const& parameters) override
    {
        if (!CheckParameters(parameters) || m_target.IsEmpty())
            return UIMessageResponse::Continue;
        return CallWith(caller, parameters, std::index_sequence_for<P...>());
    }

    u32 GetParamCount() const { return m_paramCount; }

private:
    static UICallbackParamTypes MakeParamTypes()
    {
        u32 const optional = (0u + ... + (UICallbackCustomTypes::IsOptional<std::decay_t<P>>::value ? 1u : 0u));
        AsciiString names[7] = {UICallbackCustomTypes::TypeToString<std::decay_t<P>>()...};
        return UICallbackParamTypes(optional, names[0], names[1], names[2], names[3], names[4], names[5], names[6]);
    }

    template <std::size_t... I>
    Result CallWith(Component* caller, std::vector<Parameter> const& parameters, std::index_sequence<I...>)
    {
        (void)caller;
        (void)parameters;
        bool ok = true;
        // A braced list converts the positions in order.
        std::tuple<std::decay_t<P>...> values{UICallbackConversion::Convert(
            caller, parameters, I, ok, static_cast<std::decay_t<P>*>(nullptr))...};
        if (!ok)
            return UIMessageResponse::Continue;
        return m_target(caller, std::get<I>(values)...);
    }

    u32 m_paramCount;
    Target m_target;
};

} // namespace Vantle
