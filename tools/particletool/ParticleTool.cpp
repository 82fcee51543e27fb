/*
 * Runs the command line that builds an effect file. Run picks the command, and Build reads the
 * JSON, turns it into effect data, encodes that and reads the bytes back before writing them out.
 * The first step that fails prints its reason through Fail and ends the run.
 */
#include "tools/particletool/ParticleTool.h"

#include "platform/linux/particles/ParticleEffectReader.h"
#include "tools/common/ToolFiles.h"
#include "tools/particletool/ParticleEffectSource.h"
#include "tools/particletool/ParticleEffectWriter.h"

#include <ostream>
#include <string>
#include <vector>

namespace Vantle
{

namespace
{

char const* const kUsage = "usage: particletool build OUTPUT.ptc SOURCE.json";
const int kExitFailure = 1;
// Kept apart from 1 so that a script can tell a mistyped command from a build that failed.
const int kExitUsage = 2;

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::ostream& err, std::string const& message)
{
    err << "particletool: " << message << "\n";
    return kExitFailure;
}

// The output path comes before the source, as on the command line. The file is written as the last
// step, so an earlier failure leaves an existing output as it was.
int Build(std::string const& output, std::string const& source, std::ostream& err)
{
    std::string text;
    std::string error;
    Json::Value root;
    if (!ToolFiles::Read(source, text, error))
    {
        return Fail(err, error);
    }
    if (!ToolFiles::ParseJsonObject(text, root, error))
    {
        return Fail(err, source + ": " + error);
    }
    ParticleKit::EffectFileData data;
    if (!ParticleEffectSource::Build(root, data, error))
    {
        return Fail(err, source + ": " + error);
    }
    std::vector<uint8_t> const bytes = ParticleEffectWriter::Write(data);
    // What the kit would refuse is never written.
    ParticleKit::EffectFileData check;
    if (!ParticleKit::ReadEffectFile(bytes.data(), bytes.size(), check, error))
    {
        return Fail(err, source + ": " + error);
    }
    if (!ToolFiles::Write(output, bytes, error))
    {
        return Fail(err, error);
    }
    return 0;
}

} // namespace

int ParticleTool::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> const args(argv + 1, argv + argc);
    // Help that was asked for goes to out with code 0; a bare call prints the same usage to err
    // with code 2.
    if (args.empty() || args[0] == "--help")
    {
        (args.empty() ? err << "particletool: " : out) << kUsage << "\n";
        return args.empty() ? kExitUsage : 0;
    }
    if (args[0] == "build" && args.size() == 3)
    {
        return Build(args[1], args[2], err);
    }
    err << "particletool: " << kUsage << "\n";
    return kExitUsage;
}

} // namespace Vantle
