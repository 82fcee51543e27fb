/*
 * Reads a text atlas that names picture pages and the regions on them, and links both into lists
 * owned by the atlas. The parser goes line by line: a blank line ends a page, the next line names
 * a new one, and after that unindented lines without a colon start regions while lines with a
 * colon set properties. Textures are created once the whole text has parsed, and then pixel
 * rectangles become texture coordinates. Any malformed line drops the whole atlas and yields null.
 */
#include "platform/linux/skeleton/SkeletonAtlas.h"

#include "platform/linux/skeleton/SkeletonHost.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Atlas sizes are small; anything larger is a corrupt file, not a picture.
const int kMaxAtlasDimension = 1 << 16;

char* CopyText(std::string const& text)
{
    // Allocated with malloc, so spAtlas_dispose must release names with free and not delete. The
    // extra byte carries the terminating zero.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string Trim(std::string const& text)
{
    // Stripping the carriage return lets files with Windows line ends parse alike. Text of nothing
    // but blanks becomes empty.
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// "a, b" into two integers in [0, kMaxAtlasDimension]; false on anything else.
bool ParsePair(std::string const& text, int* first, int* second)
{
    size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    // The split is at the first comma, so in "1, 2, 3" the second part is "2, 3" and fails the
    // digit test below.
    std::string parts[2] = { Trim(text.substr(0, comma)), Trim(text.substr(comma + 1)) };
    // Values are gathered here first, so the caller's integers stay untouched when either part is
    // bad.
    int values[2] = { 0, 0 };
    for (int i = 0; i < 2; ++i)
    {
        if (parts[i].empty())
            return false;
        long value = 0;
        for (char c : parts[i])
        {
            if (c < '0' || c > '9')
                return false;
            // Checking the limit after every digit keeps the number from overflowing: it cannot
            // pass 655369 before it is refused. Signs fail the digit test, so "-1" is refused as
            // well.
            value = value * 10 + (c - '0');
            if (value > kMaxAtlasDimension)
                return false;
        }
        values[i] = static_cast<int>(value);
    }
    *first = values[0];
    *second = values[1];
    return true;
}

void ComputeTextureCoordinates(spAtlas* atlas)
{
    for (spAtlasRegion* region = atlas->regions; region; region = region->next)
    {
        spAtlasPage* page = region->page;
        // A positive size on the page itself wins over the one declared in the file.
        int width = page->width > 0 ? page->width : page->declaredWidth;
        int height = page->height > 0 ? page->height : page->declaredHeight;
        // With no known size the region's coordinates are left alone, which also avoids dividing
        // by zero.
        if (width <= 0 || height <= 0)
            continue;
        // On a page 256 wide, a region at x 64 with width 32 runs from u 0.25 to u2 0.375.
        region->u = static_cast<float>(region->x) / width;
        region->v = static_cast<float>(region->y) / height;
        region->u2 = static_cast<float>(region->x + region->width) / width;
        region->v2 = static_cast<float>(region->y + region->height) / height;
    }
}

} // namespace

spAtlas* spAtlas_create(char const* data, int length, char const* dir, void* rendererObject)
{
    if (!data || length < 0)
        return nullptr;
    spAtlas* atlas = new spAtlas();
    atlas->rendererObject = rendererObject;
    // The length sets the end of the text, so data needs no terminating zero.
    std::string text(data, static_cast<size_t>(length));
    std::string directory = dir ? dir : "";
    spAtlasPage* lastPage = nullptr;
    spAtlasRegion* lastRegion = nullptr;
    spAtlasRegion* region = nullptr;
    bool expectPage = true;
    bool ok = true;
    // Pages are created after the whole file is read, so a malformed file makes no textures.
    std::vector<std::string> pagePaths;
    size_t position = 0;
    // Position may equal the size, which gives one last empty line when the text ends in a
    // newline. After the final line it is set one past the size, and the loop ends.
    while (ok && position <= text.size())
    {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(position, end - position);
        position = end + 1;
        std::string line = Trim(raw);
        if (line.empty())
        {
            // Several blank lines in a row, or some at the top of the file, change nothing more.
            expectPage = true;
            region = nullptr;
            continue;
        }
        // Indentation is taken from the untrimmed line, which has at least one character here
        // because its trimmed form is not empty.
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        size_t colon = line.find(':');
        if (expectPage)
        {
            if (colon != std::string::npos || indented)
            {
                ok = false;
                break;
            }
            spAtlasPage* page = new spAtlasPage();
            // The page is linked into the atlas at once, so a failure further down frees it with
            // the rest. Regions are handled the same way.
            page->atlas = atlas;
            page->name = CopyText(line);
            if (lastPage)
                lastPage->next = page;
            else
                atlas->pages = page;
            lastPage = page;
            // Paths are collected in page order; the texture step below walks both lists side by
            // side.
            pagePaths.push_back(directory.empty() ? line : directory + "/" + line);
            expectPage = false;
            continue;
        }
        if (colon == std::string::npos)
        {
            if (indented)
            {
                ok = false;
                break;
            }
            region = new spAtlasRegion();
            region->name = CopyText(line);
            // A page has been named by now, since expectPage is cleared only after one is made, so
            // lastPage is not null.
            region->page = lastPage;
            if (lastRegion)
                lastRegion->next = region;
            else
                atlas->regions = region;
            lastRegion = region;
            continue;
        }
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        // Page properties must therefore come before the page's first region: an unindented
        // property after a region is an error.
        if (indented != (region != nullptr))
        {
            // Region properties are indented under a region; page properties are not.
            ok = false;
            break;
        }
        if (!region)
        {
            // A page property; only the size matters to us, the rest (format, filter) is ignored.
            if (key == "size")
                ok = ParsePair(value, &lastPage->declaredWidth, &lastPage->declaredHeight);
            continue;
        }
        // Other region keys are skipped without complaint. A bad pair clears ok, which ends the
        // loop.
        if (key == "xy")
            ok = ParsePair(value, &region->x, &region->y);
        else if (key == "size")
            ok = ParsePair(value, &region->width, &region->height);
    }
    // A text without any page fails too, even if all its lines were blank.
    if (!ok || !atlas->pages)
    {
        spAtlas_dispose(atlas);
        return nullptr;
    }
    spAtlasPage* page = atlas->pages;
    for (std::string const& path : pagePaths)
    {
        _spAtlasPage_createTexture(page, path.c_str());
        page = page->next;
    }
    // Runs after the textures are created, so a page size set during that step is the one used.
    ComputeTextureCoordinates(atlas);
    return atlas;
}

spAtlas* spAtlas_createFromFile(char const* path, void* rendererObject)
{
    if (!path)
        return nullptr;
    int length = 0;
    char* data = _spUtil_readFile(path, &length);
    if (!data)
        return nullptr;
    std::string directory(path);
    size_t slash = directory.find_last_of('/');
    // The pages' pictures are looked for beside the atlas file: "art/hero.atlas" gives "art". A
    // path without a slash gives an empty directory, and page names are then used as they stand.
    directory = slash == std::string::npos ? std::string() : directory.substr(0, slash);
    spAtlas* atlas = spAtlas_create(data, length, directory.c_str(), rendererObject);
    // The atlas keeps its own copies of the names, so the file's buffer can go.
    std::free(data);
    return atlas;
}

spAtlasRegion* spAtlas_findRegion(spAtlas const* self, char const* name)
{
    if (!self || !name)
        return nullptr;
    // Names are compared exactly, and the first region in file order wins when a name occurs
    // twice.
    for (spAtlasRegion* region = self->regions; region; region = region->next)
        if (std::strcmp(region->name, name) == 0)
            return region;
    return nullptr;
}

void spAtlas_dispose(spAtlas* self)
{
    if (!self)
        return;
    spAtlasPage* page = self->pages;
    while (page)
    {
        // The next page is read before this one is deleted. A page without a renderer object has
        // no texture to give back, as when parsing failed before textures were made.
        spAtlasPage* next = page->next;
        if (page->rendererObject)
            _spAtlasPage_disposeTexture(page);
        std::free(page->name);
        delete page;
        page = next;
    }
    // Regions sit in one list across all pages, so they are freed in a walk of their own, which
    // does not follow their page pointers.
    spAtlasRegion* region = self->regions;
    while (region)
    {
        spAtlasRegion* next = region->next;
        std::free(region->name);
        delete region;
        region = next;
    }
    delete self;
}
