/*
 * Supplies one shared intern table that keeps case, so "Run" and "run" become two entries with
 * different addresses.
 */
#include "definitions/AnimationNameTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

AnimationNameTable::AnimationNameTable() : IDStringTable(true) {}

AnimationNameTable& AnimationNameTable::GetInstance()
{
    static AnimationNameTable s_instance;
    return s_instance;
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
