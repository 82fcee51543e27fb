#pragma once

#include "core/base/Types.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Checks shared by the tests of every file system and its files.
namespace FileSystemTestSupport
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

// A whole load into the caller's 3-byte block fills it with the file's first bytes
// instead of allocating.
inline void ExpectLoadIntoSmallBlock(Vantle::IFileSystem& system, char const* name, std::string const& expected)
{
    char block[3];
    void* into = block;
    unsigned int size = sizeof(block);
    bool allocated = true;
    ASSERT_TRUE(system.GetFileData(name, &into, &size, allocated));
    EXPECT_FALSE(allocated);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(block, 3), expected);
}
}  // namespace FileSystemTestSupport
