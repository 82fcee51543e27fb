#pragma once

#include "core/IFile.h"
#include "core/Types.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Seek tables shared by the tests of every file system's files.
namespace FileSeekTestSupport
{
struct SeekCase
{
    unsigned int mode;
    int offset;
    bool ok;
    u32 position;
};

// Applies each read-only seek in turn and checks its result and the position after it;
// label starts every failure message.
inline void ExpectSeeks(Vantle::IFile& file, std::initializer_list<SeekCase> cases, std::string const& label = "")
{
    for (auto const& testCase : cases)
    {
        EXPECT_EQ(file.Seek(testCase.mode, testCase.offset, true), testCase.ok)
            << label << testCase.mode << " " << testCase.offset;
        EXPECT_EQ(file.Tell(), testCase.position) << label << testCase.mode << " " << testCase.offset;
    }
}
}  // namespace FileSeekTestSupport
