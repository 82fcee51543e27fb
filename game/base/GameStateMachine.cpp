#include "GameStateMachine.h"

#include <map>
#include <string>

Vantle::AsciiString const GAME_STATE_MAIN("main");
Vantle::AsciiString const GAME_STATE_GAME("game");
Vantle::AsciiString const GAME_STATE_GADGETS("gadgets");
Vantle::AsciiString const GAME_STATE_WEAPONS("weapons");
Vantle::AsciiString const GAME_STATE_SPRITE_EDIT("spriteEdit");
Vantle::AsciiString const GAME_STATE_INTRO("Intro");
Vantle::AsciiString const GAME_STATE_CREDITS("credits");

namespace
{
namespace GameStateMachineLocal
{
// The state names in the order Init registers them; literals, so that they do not depend on
// the order in which the constants above are initialised.
const char* const kStateOrder[] = {"main", "game", "gadgets", "weapons", "spriteEdit", "Intro", "credits"};
const char* const kFirstState = "main";

std::map<std::string, GameStateMachine::StateFactory>& Factories()
{
    static std::map<std::string, GameStateMachine::StateFactory> s_factories;
    return s_factories;
}
} // namespace GameStateMachineLocal
} // namespace

void GameStateMachine::Init()
{
    for (const char* name : GameStateMachineLocal::kStateOrder)
    {
        auto found = GameStateMachineLocal::Factories().find(name);
        if (found != GameStateMachineLocal::Factories().end() && found->second != nullptr)
        {
            AddState(found->second());
        }
    }
    ChangeState(Vantle::AsciiString(GameStateMachineLocal::kFirstState));
}

void GameStateMachine::ChangeState(Vantle::AsciiString const& name)
{
    StateMachine::ChangeState(name, false);
}

void GameStateMachine::RegisterStateFactory(Vantle::AsciiString const& name, StateFactory factory)
{
    GameStateMachineLocal::Factories()[std::string(name._GetPtr(), name.GetLength())] = factory;
}
