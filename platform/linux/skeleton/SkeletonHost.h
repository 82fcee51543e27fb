#pragma once

// What the skeletal runtime asks of the program that hosts it. The host defines these three
// functions; the runtime never reads files or makes textures itself.

struct spAtlasPage;

// Makes the page's texture from the image path named in the atlas file: sets the page's
// renderer object, width and height (width and height 0 when there is no texture).
void _spAtlasPage_createTexture(spAtlasPage* self, char const* path);
// Releases what _spAtlasPage_createTexture made.
void _spAtlasPage_disposeTexture(spAtlasPage* self);
// The whole file in a buffer from malloc, which the runtime frees; null when it cannot be read.
char* _spUtil_readFile(char const* path, int* length);
