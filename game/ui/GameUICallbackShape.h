#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/UICallback.h"

#include <string>
#include <vector>

class GameParts;
class IGameHost;

/// What every callback class of the shape declares: its name, its count bounds and types, and
/// its call (defined by VANTLE_GAME_UI_CALLBACK_SHAPE and the callback's own Call).
#define VANTLE_GAME_UI_CALLBACK_METHODS                                                                                 \
    Vantle::AsciiString GetName() const override;                                                                       \
    u32 NumParams() const override;                                                                                     \
    Vantle::AsciiString const* ParamTypes(int& count) const override;                                                   \
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                        \
                                                      std::vector<Parameter> const& parameters) override;

/// The shape shared by the game's families of stateless UI callbacks: a class per action named
/// UICallback_ and the action, whose name is the action's, with its parameter count bounds and
/// types, and the reading of its parameters.
#define VANTLE_GAME_UI_CALLBACK_CLASS(Action)                                                                            \
    class UICallback_##Action : public Vantle::UICallback                                                               \
    {                                                                                                                   \
    public:                                                                                                             \
        VANTLE_GAME_UI_CALLBACK_METHODS                                                                                 \
    };

/// The same, for a callback bound at registration to the game it acts on, which outlives it.
#define VANTLE_GAME_UI_HOST_CALLBACK_CLASS(Action)                                                                       \
    class UICallback_##Action : public Vantle::UICallback                                                               \
    {                                                                                                                   \
    public:                                                                                                             \
        explicit UICallback_##Action(IGameHost& host) : m_host(host) {}                                                 \
        VANTLE_GAME_UI_CALLBACK_METHODS                                                                                 \
                                                                                                                        \
    private:                                                                                                            \
        IGameHost& m_host;                                                                                              \
    };

/// The same, for a callback that also reads or changes the parts the game owns (its save), handed
/// at registration with the game; both outlive it.
#define VANTLE_GAME_UI_PARTS_CALLBACK_CLASS(Action)                                                                      \
    class UICallback_##Action : public Vantle::UICallback                                                               \
    {                                                                                                                   \
    public:                                                                                                             \
        UICallback_##Action(IGameHost& host, GameParts const& parts) : m_host(host), m_parts(parts) {}                  \
        VANTLE_GAME_UI_CALLBACK_METHODS                                                                                 \
                                                                                                                        \
    private:                                                                                                            \
        IGameHost& m_host;                                                                                              \
        GameParts const& m_parts;                                                                                       \
    };

/// The same, for a callback that acts on the parts the game owns (its save) alone.
#define VANTLE_GAME_UI_SAVE_CALLBACK_CLASS(Action)                                                                       \
    class UICallback_##Action : public Vantle::UICallback                                                               \
    {                                                                                                                   \
    public:                                                                                                             \
        explicit UICallback_##Action(GameParts const& parts) : m_parts(parts) {}                                        \
        VANTLE_GAME_UI_CALLBACK_METHODS                                                                                 \
                                                                                                                        \
    private:                                                                                                            \
        GameParts const& m_parts;                                                                                       \
    };

/// Defines the name, the count bounds and the types (each PARAM_TYPE_ suffix) of a callback.
#define VANTLE_GAME_UI_CALLBACK_SHAPE(Action, Minimum, Maximum, ...)                                                     \
    Vantle::AsciiString UICallback_##Action::GetName() const { return Vantle::AsciiString(#Action); }                 \
    u32 UICallback_##Action::NumParams() const { return GameUICallbackShape::Counts(Minimum, Maximum); }              \
    Vantle::AsciiString const* UICallback_##Action::ParamTypes(int& count) const                                      \
    {                                                                                                                 \
        static Vantle::AsciiString const s_types[] = {Vantle::AsciiString(), __VA_ARGS__};                            \
        count = static_cast<int>(sizeof(s_types) / sizeof(s_types[0])) - 1;                                           \
        return count > 0 ? s_types + 1 : nullptr;                                                                     \
    }

namespace GameUICallbackShape
{
typedef std::vector<Vantle::UICallback::Parameter> Parameters;

/// (minimum, maximum) as NumParams packs them.
constexpr u32 Counts(u32 minimum, u32 maximum)
{
    return minimum | (maximum << 16);
}

/// The parameter's text; empty past the last.
inline std::string Text(Parameters const& parameters, size_t index)
{
    if (index >= parameters.size())
    {
        return std::string();
    }
    Vantle::AsciiString const value = parameters[index].GetValue();
    return value._GetPtr() != nullptr ? std::string(value._GetPtr()) : std::string();
}
} // namespace GameUICallbackShape
