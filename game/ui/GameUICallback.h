#pragma once

#include "ui/callbacks/UICallback.h"

#include <cstddef>
#include <memory>
#include <vector>

class GameParts;
class IGameHost;

/// The base of the game's named UI callbacks: a fixed name and parameter count bounds. Each
/// answers Continue when done and Abort when it rejects the call, and then changes nothing.
class GameUICallback : public Vantle::UICallback
{
public:
    GameUICallback(char const* name, u32 minParams, u32 maxParams);

    Vantle::AsciiString GetName() const override { return m_name; }
    u32 NumParams() const override { return (m_maxParams << 16) | m_minParams; }
    /// None, for the callbacks without parameters.
    Vantle::AsciiString const* ParamTypes(int& count) const override;

protected:
    bool HasParamCount(std::vector<Parameter> const& parameters) const;
    /// The array and its length, for the callbacks' own function-local type arrays.
    template <size_t N>
    static Vantle::AsciiString const* Types(Vantle::AsciiString const (&types)[N], int& count)
    {
        count = static_cast<int>(N);
        return types;
    }

private:
    Vantle::AsciiString m_name;
    u32 m_minParams;
    u32 m_maxParams;
};

namespace Vantle
{
class UserInterfaceManager;
} // namespace Vantle

/// The UI callbacks bound to one game, as registered with the UI manager: they leave the manager
/// when the binding goes with its game, so a UI that outlives the game holds none that reach it.
class BoundUICallbacks
{
public:
    BoundUICallbacks() = default;
    ~BoundUICallbacks();
    BoundUICallbacks(BoundUICallbacks const&) = delete;
    BoundUICallbacks& operator=(BoundUICallbacks const&) = delete;

    /// Gives the manager the callback; a name it holds already keeps its first, and this one is
    /// freed.
    void Add(Vantle::UserInterfaceManager& ui, std::unique_ptr<Vantle::UICallback> callback);
    /// Takes the callbacks back out of the manager, which frees them.
    void Withdraw();

private:
    /// Owned by the manager.
    std::vector<Vantle::UICallback*> m_added;
};

/// Declares a game callback class: its constructor, its parameter types and its call.
#define GAME_UI_CALLBACK_CLASS(ClassName)                                                                              \
    class ClassName : public GameUICallback                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName();                                                                                                   \
        Vantle::AsciiString const* ParamTypes(int& count) const override;                                              \
        Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                   \
                                                          std::vector<Parameter> const& parameters) override;          \
    }

/// Declares a game callback class bound at registration to the game it acts on, which outlives it.
#define GAME_UI_HOST_CALLBACK_CLASS(ClassName)                                                                         \
    class ClassName : public GameUICallback                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(IGameHost& host);                                                                           \
        Vantle::AsciiString const* ParamTypes(int& count) const override;                                              \
        Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                   \
                                                          std::vector<Parameter> const& parameters) override;          \
                                                                                                                       \
    private:                                                                                                           \
        IGameHost& m_host;                                                                                             \
    }

/// Declares a game callback class bound at registration to the parts the game owns (its save),
/// which outlive it.
#define GAME_UI_PARTS_CALLBACK_CLASS(ClassName)                                                                        \
    class ClassName : public GameUICallback                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(GameParts const& parts);                                                                    \
        Vantle::AsciiString const* ParamTypes(int& count) const override;                                              \
        Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,                                   \
                                                          std::vector<Parameter> const& parameters) override;          \
                                                                                                                       \
    private:                                                                                                           \
        GameParts const& m_parts;                                                                                      \
    }
