#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace AudioTest
{

/// Chooses OpenAL Soft's backend for this process through a configuration file the test writes.
/// OpenAL reads its configuration when the first device opens, so this must come first; ctest
/// runs every test in a process of its own. "wave" writes what is played to waveFile.
inline void SelectOutputDriver(VantleTestSupport::TemporaryFolder const& folder, std::string const& driver,
                               std::string const& waveFile = std::string())
{
    std::string const config = folder / "alsoft.conf";
    std::ofstream out(config);
    out << "[general]\n"
        << "drivers = " << driver << "\n"
        << "frequency = 44100\n"
        << "channels = stereo\n"
        << "sample-type = int16\n"
        << "dither = false\n";
    if (!waveFile.empty())
        out << "[wave]\nfile = " << waveFile << "\n";
    out.close();
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", driver.c_str(), 1);
}

/// A backend name no OpenAL build has: opening the device fails, the output runs silent and its
/// thread leaves the mixer tree alone, so a test can drive the buffers itself.
inline char const* NoDeviceDriver()
{
    return "no-such-driver";
}

} // namespace AudioTest
