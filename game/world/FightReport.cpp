/*
 * Keeps one flag per kind so that each trouble is printed once until Reset clears the flags.
 */
#include "FightReport.h"

#include <cstdio>

namespace
{
namespace FightReportLocal
{
bool s_reported[FightReport::KIND_COUNT] = {};
} // namespace FightReportLocal
} // namespace

namespace FightReport
{
bool Report(Kind kind, char const* message)
{
    // The range test comes first because kind indexes the array: KIND_COUNT, 5, is rejected before
    // s_reported[5] is read.
    if (kind < 0 || kind >= KIND_COUNT || FightReportLocal::s_reported[kind])
    {
        return false;
    }
    FightReportLocal::s_reported[kind] = true;
    std::fprintf(stderr, "wyrmcrusher: %s\n", message != nullptr ? message : "");
    return true;
}

bool WasReported(Kind kind)
{
    return kind >= 0 && kind < KIND_COUNT && FightReportLocal::s_reported[kind];
}

void Reset()
{
    for (bool& reported : FightReportLocal::s_reported)
    {
        reported = false;
    }
}
} // namespace FightReport
