/*
 * Takes bytes from the front of a body buffer and appends new ones at its end, so what Write adds
 * comes out in the same order through consuming reads.
 */
#include "core/net/HttpBodyHelpers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Vantle
{

unsigned int HttpBodyHelpers::Read(std::vector<u8>& body, unsigned char* destination, unsigned int count,
                                   bool consume)
{
    if (destination == nullptr)
    {
        return 0;
    }
    size_t copied = std::min<size_t>(count, body.size());
    if (copied > 0)
    {
        std::memcpy(destination, body.data(), copied);
    }
    if (consume)
    {
        // With a 10-byte body and count 4, bytes 0 to 3 go and the next read starts at the former
        // byte 4.
        body.erase(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(copied));
    }
    return static_cast<unsigned int>(copied);
}

void HttpBodyHelpers::Write(std::vector<u8>& body, unsigned char const* source, unsigned int count)
{
    if (source == nullptr || count == 0)
    {
        return;
    }
    body.insert(body.end(), source, source + count);
}

} // namespace Vantle
