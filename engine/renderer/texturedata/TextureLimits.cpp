#include "renderer/texturedata/TextureLimits.h"

#include <atomic>

namespace
{
namespace TextureLimitsLocal
{
// Atomic: pictures are read on worker threads while the main thread may set the limits.
std::atomic<unsigned> s_maxSide{Vantle::TextureLimits::kDefaultMaxSide};
std::atomic<u64> s_maxDecodedBytes{Vantle::TextureLimits::kDefaultMaxDecodedBytes};
} // namespace TextureLimitsLocal
} // namespace

namespace Vantle
{

void TextureLimits::Set(unsigned maxSide, u64 maxDecodedBytes)
{
    TextureLimitsLocal::s_maxSide = maxSide;
    TextureLimitsLocal::s_maxDecodedBytes = maxDecodedBytes;
}

unsigned TextureLimits::GetMaxSide()
{
    return TextureLimitsLocal::s_maxSide.load();
}

u64 TextureLimits::GetMaxDecodedBytes()
{
    return TextureLimitsLocal::s_maxDecodedBytes.load();
}

bool TextureLimits::Allow(unsigned width, unsigned height, u64 decodedBytes)
{
    unsigned const maxSide = GetMaxSide();
    return width <= maxSide && height <= maxSide && decodedBytes <= GetMaxDecodedBytes();
}

} // namespace Vantle
