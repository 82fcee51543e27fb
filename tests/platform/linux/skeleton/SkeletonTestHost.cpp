/*
 * Stands in for the skeleton runtime's file and texture hooks, so atlas code can run without a
 * disk or a GPU. A test fills the file map before loading an atlas; the page hooks then count
 * creations by path and keep a running total of live pages.
 */
#include "SkeletonTestHost.h"

#include "platform/linux/skeleton/SkeletonAtlas.h"
#include "platform/linux/skeleton/SkeletonHost.h"

#include <cstdlib>
#include <cstring>

namespace SkeletonTestHost
{

std::map<std::string, std::string>& Files()
{
    static std::map<std::string, std::string> s_files;
    return s_files;
}

std::map<std::string, int>& CreatedPages()
{
    static std::map<std::string, int> s_pages;
    return s_pages;
}

int& LivePages()
{
    static int s_live = 0;
    return s_live;
}

} // namespace SkeletonTestHost

void _spAtlasPage_createTexture(spAtlasPage* self, char const* path)
{
    ++SkeletonTestHost::CreatedPages()[path];
    ++SkeletonTestHost::LivePages();
    self->width = SkeletonTestHost::kPageSize;
    self->height = SkeletonTestHost::kPageSize;
    self->rendererObject = self;
}

void _spAtlasPage_disposeTexture(spAtlasPage*)
{
    --SkeletonTestHost::LivePages();
}

char* _spUtil_readFile(char const* path, int* length)
{
    auto found = SkeletonTestHost::Files().find(path);
    // An unknown path gives null and leaves *length unwritten.
    if (found == SkeletonTestHost::Files().end())
        return nullptr;
    // The extra byte keeps the request above zero for an empty file. It is never set, so the text
    // has no terminator and *length marks its end.
    char* buffer = static_cast<char*>(std::malloc(found->second.size() + 1));
    std::memcpy(buffer, found->second.data(), found->second.size());
    *length = static_cast<int>(found->second.size());
    return buffer;
}
