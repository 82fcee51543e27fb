#include "ICityHost.h"

namespace
{
namespace ICityHostLocal
{
/// Not owned: the play session (or a test) outlives its registration.
ICityHost* s_cityHost = nullptr;
} // namespace ICityHostLocal
} // namespace

ICityHost* ICityHost::Get()
{
    return ICityHostLocal::s_cityHost;
}

void ICityHost::Set(ICityHost* host)
{
    ICityHostLocal::s_cityHost = host;
}
