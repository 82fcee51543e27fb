/*
 * Gives the process one shared string table for property names, reachable through GetInstance
 * alone because the constructor is private.
 */
#include "definitions/PropertyNameTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

PropertyNameTable::PropertyNameTable() : IDStringTable(AsciiString("PropertyNameTable"), true) {}

PropertyNameTable& PropertyNameTable::GetInstance()
{
    static PropertyNameTable s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
