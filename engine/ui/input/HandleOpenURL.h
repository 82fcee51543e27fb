#pragma once

#include "core/base/Delegate.h"

#include <string>
#include <vector>

namespace Vantle
{

/// The link that opened the application, with the callbacks told of it once the game is ready.
class HandleOpenURL
{
public:
    typedef Delegate1<void, char const*> Callback;

    /// Marks the game as told; calls every bound callback with a waiting link, in order, and
    /// then forgets the link.
    static void NotifyOfOpen();

    static std::string s_url;
    static std::string s_sourceApp;
    static std::vector<Callback> s_callbacks;
    static bool s_hasNotified;
};

} // namespace Vantle
