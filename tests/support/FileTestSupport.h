#pragma once

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

// The earlier names of the shared temporary folder and whole-file helpers, which the shell and
// property tests still use; new tests name TemporaryFolder.h and FileFixture.h directly.
namespace FileTestSupport
{
using TempFolder = VantleTestSupport::TemporaryFolder;
inline constexpr auto& WriteWholeFile = VantleTestSupport::WriteFile;
inline constexpr auto& ReadWholeFile = VantleTestSupport::ReadFile;
inline constexpr auto& Exists = VantleTestSupport::FileExists;
}  // namespace FileTestSupport
