#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{
/// Sends one HTTP request and waits for its answer on the calling thread. `reply` receives the
/// body of a status-200 answer of at most `maxReplyBytes` bytes, however the server splits it;
/// any other answer, a longer body or a failed transfer leaves `reply` empty and answers false.
/// Redirects are not followed and only plain HTTP is spoken.
bool SyncURLRequest(char const* method, char const* url, std::vector<u8>& reply, u8 const* body, i32 bodyLength,
                    size_t maxReplyBytes);
} // namespace Vantle
