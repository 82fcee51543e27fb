#include "definitions/TypeInfo.h"

#include <atomic>

namespace
{
namespace TypeInfoLocal
{
const u32 kFirstTypeIdBase = 0xF00D0000u;

std::atomic<u32>& Counter()
{
    // Function-static so that ids asked for during other files' static initialisation find the
    // counter already set up.
    static std::atomic<u32> s_counter(kFirstTypeIdBase);
    return s_counter;
}
} // namespace TypeInfoLocal
} // namespace

namespace Vantle
{

u32 __INIT_TYPE_ID()
{
    return TypeInfoLocal::Counter().fetch_add(1) + 1;
}

} // namespace Vantle
