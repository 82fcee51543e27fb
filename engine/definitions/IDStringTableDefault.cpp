/*
 * Supplies one shared case-keeping intern table; ids interned here never share entries with those
 * of other tables.
 */
#include "definitions/IDStringTableDefault.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

IDStringTableDefault::IDStringTableDefault() : IDStringTable(true) {}

IDStringTableDefault& IDStringTableDefault::GetInstance()
{
    static IDStringTableDefault s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
