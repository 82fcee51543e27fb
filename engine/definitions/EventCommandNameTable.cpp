/*
 * Supplies one shared intern table where a name matches only in its exact case, through a
 * function-local static.
 */
#include "definitions/EventCommandNameTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

EventCommandNameTable::EventCommandNameTable() : IDStringTable(true) {}

EventCommandNameTable& EventCommandNameTable::GetInstance()
{
    static EventCommandNameTable s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
