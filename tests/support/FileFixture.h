#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// Whole files written and read straight through the operating system, beside the engine's own
// file systems, to set up and check what a test leaves on the disk.
namespace VantleTestSupport
{

/// Writes contents as the whole of the file at path, making its missing folders first.
inline void WriteFile(std::string const& path, std::string const& contents)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << contents;
}

/// The whole content of the file at path; empty when it cannot be read.
inline std::string ReadFile(std::string const& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

/// Whether anything is at path (a symbolic link counts by what it points to).
inline bool FileExists(std::string const& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace VantleTestSupport
