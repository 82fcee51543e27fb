#include "IGameHost.h"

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
