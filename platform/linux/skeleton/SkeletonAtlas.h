#pragma once

// Texture atlases of the skeletal runtime: pages (one image each) and named regions on them.
// The text format is described in FORMAT.md.

struct spAtlas;

struct spAtlasPage
{
    spAtlas* atlas = nullptr;
    char* name = nullptr;
    // Set by the host's texture hook; the authored size is used for coordinates when these are 0.
    int width = 0;
    int height = 0;
    int declaredWidth = 0;
    int declaredHeight = 0;
    void* rendererObject = nullptr; // the host's texture, made and released by the host hooks
    spAtlasPage* next = nullptr;
};

struct spAtlasRegion
{
    char* name = nullptr;
    int x = 0, y = 0, width = 0, height = 0; // in page pixels
    float u = 0, v = 0, u2 = 0, v2 = 0;       // the region's rectangle in texture coordinates
    spAtlasPage* page = nullptr;
    spAtlasRegion* next = nullptr;
};

struct spAtlas
{
    spAtlasPage* pages = nullptr;
    spAtlasRegion* regions = nullptr;
    void* rendererObject = nullptr;
};

// Reads an atlas from text; image paths are joined to dir. Null on a malformed atlas.
spAtlas* spAtlas_create(char const* data, int length, char const* dir, void* rendererObject);
// Reads the atlas file through the host's file hook; null when missing or malformed.
spAtlas* spAtlas_createFromFile(char const* path, void* rendererObject);
spAtlasRegion* spAtlas_findRegion(spAtlas const* self, char const* name);
// Releases the pages through the host's dispose hook, then the atlas.
void spAtlas_dispose(spAtlas* self);
