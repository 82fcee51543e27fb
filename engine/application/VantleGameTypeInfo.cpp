/*
 * A function-local static holds the records, so registration works during static initialisation.
 */
#include "application/VantleGameTypeInfo.h"

#include <memory>

namespace Vantle
{

std::map<u32, VantleGameTypeInfo*>& VantleGameTypeInfo::GetTypeMap()
{
    static std::map<u32, VantleGameTypeInfo*> s_typeMap;
    return s_typeMap;
}

} // namespace Vantle
