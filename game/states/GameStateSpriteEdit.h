#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "game/base/StateMachine.h"

class IGameHost;

namespace Vantle
{
class Texture;
} // namespace Vantle

/// The developer state "spriteEdit": a reference picture at its pixel size in the play camera's
/// world, with the entities running and drawn over it. It has no screen of its own.
class GameStateSpriteEdit : public StateMachine::State
{
public:
    static char const* const kTestTexture;

    /// `host` is the game that owns the state machine; it outlives the state. `picture` is the
    /// reference picture's texture file.
    explicit GameStateSpriteEdit(IGameHost& host, char const* picture = kTestTexture);

    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    void Draw() override;
    /// Nothing: the state shows no screen.
    void LoadScreen() override {}

    Vantle::SmartPtr<Vantle::Texture> const& GetTestTexture() const { return m_testTexture; }

private:
    IGameHost& m_host;
    Vantle::AsciiString m_picture;
    Vantle::SmartPtr<Vantle::Texture> m_testTexture;
};
