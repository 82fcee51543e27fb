#include "ui/callbacks/engine/IEngineCallbackHost.h"

namespace Vantle
{
namespace QuoinUI
{

namespace
{

/// Not owned: the UI manager installs and removes it. Main thread only.
IEngineCallbackHost* s_engineCallbackHost = nullptr;

} // namespace

IEngineCallbackHost* GetEngineCallbackHost()
{
    return s_engineCallbackHost;
}

void SetEngineCallbackHost(IEngineCallbackHost* host)
{
    s_engineCallbackHost = host;
}

} // namespace QuoinUI
} // namespace Vantle
