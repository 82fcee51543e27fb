/*
 * Supplies one shared case-keeping intern table; the function-local static makes simultaneous
 * first calls construct it only once.
 */
#include "definitions/ComponentIdTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

ComponentIdTable::ComponentIdTable() : IDStringTable(true) {}

ComponentIdTable& ComponentIdTable::GetInstance()
{
    static ComponentIdTable s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
