/*
 * Holds one global host pointer and switches state through the host's own state machine.
 */
#include "IGameHost.h"

#include "game/base/StateMachine.h"

namespace
{
IGameHost* s_host = nullptr;
} // namespace

IGameHost* IGameHost::Get()
{
    return s_host;
}

void IGameHost::Set(IGameHost* host)
{
    s_host = host;
}

void IGameHost::ChangeState(Vantle::AsciiString const& name)
{
    StateMachine* machine = GetStateMachine();
    if (machine == nullptr)
    {
        return;
    }
    StateMachine::State* current = machine->GetCurrentState();
    // With no current state the change goes ahead, and the null pointer is not dereferenced.
    if (current == nullptr || !current->GetName().Equals(name))
    {
        machine->ChangeState(name, false);
    }
}
