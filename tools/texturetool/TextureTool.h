#pragma once

#include <iosfwd>

namespace Vantle
{

/// The command line of `texturetool`: converts PNG and JPEG pictures into
/// ".tex" files and prints what a ".tex" file holds.
class TextureTool
{
public:
    /// Runs one command; returns the process exit code. Results go to `out`,
    /// errors to `err`.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle
