#pragma once

#include <iosfwd>

namespace Vantle
{

/// The command line of `atlastool`: packs pictures into atlas pages and writes the atlas file
/// the engine loads, and prints what an atlas file holds.
class AtlasTool
{
public:
    /// Runs one command; returns the process exit code. Results go to `out`, errors to `err`.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle
