/*
 * Supplies one shared intern table that ignores ASCII case: "Button" followed by "BUTTON" gives
 * one entry, spelled "Button".
 */
#include "definitions/ComponentTypeNameTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

ComponentTypeNameTable::ComponentTypeNameTable() : IDStringTable(AsciiString("ComponentTypeNameTable"), false) {}

ComponentTypeNameTable& ComponentTypeNameTable::GetInstance()
{
    static ComponentTypeNameTable s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
