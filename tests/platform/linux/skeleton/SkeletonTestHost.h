#pragma once

#include <map>
#include <string>

// The runtime's host hooks for tests: files come from a map, and each page "texture" is its path
// with a fixed size.
namespace SkeletonTestHost
{

// Files the read hook serves, by path.
std::map<std::string, std::string>& Files();
// The paths the texture hook was asked for, and how many pages are still alive.
std::map<std::string, int>& CreatedPages();
int& LivePages();
const int kPageSize = 64;

} // namespace SkeletonTestHost
