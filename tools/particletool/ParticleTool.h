#pragma once

#include <iosfwd>

namespace Vantle
{

/// The command line of `particletool`: writes an effect file from its JSON source.
class ParticleTool
{
public:
    /// Runs one command; returns the process exit code. Results go to `out`, errors to `err`.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace Vantle
