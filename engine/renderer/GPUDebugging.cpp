/*
 * Both bodies are empty, so callers can bracket work without conditions.
 */
#include "renderer/GPUDebugging.h"

namespace Vantle
{

void GPUDebugging::BeginEventGroup(u32, char const*)
{
}

void GPUDebugging::EndEventGroup()
{
}

} // namespace Vantle
