#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

/// Body buffer steps shared by HttpRequest and HttpResponse.
namespace HttpBodyHelpers
{

/// Copies up to count bytes from the front of body; with consume they leave the body.
/// Returns the bytes copied (none without a destination).
unsigned int Read(std::vector<u8>& body, unsigned char* destination, unsigned int count, bool consume);

/// Appends count bytes from source (nothing without a source).
void Write(std::vector<u8>& body, unsigned char const* source, unsigned int count);

} // namespace HttpBodyHelpers

} // namespace Vantle
