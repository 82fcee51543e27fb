#include "GameStateMachine.h"

#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"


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
const char* const kFirstState = "main";
// The states the menu opens over itself, each on a screen of its own: the game plays on without
// them. The screens start-up cannot do without are checked while it loads.
const char* const kSideScreenStates[] = {"weapons", "gadgets", "credits"};

bool IsSideScreenState(Vantle::AsciiString const& name)
{
    for (const char* side : kSideScreenStates)
    {
        if (name == Vantle::AsciiString(side))
        {
            return true;
        }
    }
    return false;
}

/// Whether the state's screen is in the UI or loads now (the state takes it from there when it
/// enters); a screen that fails is named by the UI in one line.
bool IsScreenAvailable(Vantle::AsciiString const& name)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return true;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* found = ui->FindComponent(name);
    if (found != nullptr && found->IsInstanceOf(Vantle::ComponentScreen::GetTypeInfoStatic()))
    {
        return true;
    }
    return ui->LoadScreen(name) != nullptr;
}

} // namespace GameStateMachineLocal
} // namespace

void GameStateMachine::Init()
{
    ChangeState(Vantle::AsciiString(GameStateMachineLocal::kFirstState));
}

void GameStateMachine::ChangeState(Vantle::AsciiString const& name, bool force)
{
    if (GameStateMachineLocal::IsSideScreenState(name) && !GameStateMachineLocal::IsScreenAvailable(name))
    {
        return;
    }
    StateMachine::ChangeState(name, force);
}

void GameStateMachine::ChangeState(Vantle::AsciiString const& name)
{
    ChangeState(name, false);
}
