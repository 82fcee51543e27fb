/*
 * Keeps one program-wide host pointer, null until Set is called and not owned here.
 */
#include "ISessionHost.h"

namespace
{
namespace SessionHostLocal
{
ISessionHost* s_host = nullptr;
} // namespace SessionHostLocal
} // namespace

ISessionHost* ISessionHost::Get()
{
    return SessionHostLocal::s_host;
}

void ISessionHost::Set(ISessionHost* host)
{
    SessionHostLocal::s_host = host;
}
