#pragma once

// Reads skeleton data from the JSON form described in FORMAT.md, checking every reference.

#include <string>

struct spAtlas;
struct spSkeletonData;

struct spSkeletonJson
{
    float scale = 1; // lengths and positions are multiplied by it
    spAtlas* atlas = nullptr; // not owned
    std::string error; // why the last read failed
};

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
// Null, with the reason in self->error, on any malformed or inconsistent file.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, char const* json, int length);
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, char const* path);
void spSkeletonJson_dispose(spSkeletonJson* self);
