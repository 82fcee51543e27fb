#pragma once

// Our own particle kit: effect files (FORMAT.md) with emitters in folders, a seeded simulator,
// shelf-packed texture atlases announced as change records, and camera-facing quads. The engine
// talks to it only through the calls and records below. Everything runs on one thread.

#include <cstddef>
#include <cstdint>

// Results of the calls that report one.
#define MAGIC_SUCCESS -1
#define MAGIC_ERROR -2
#define MAGIC_UNKNOWN -3

// Search flags of Magic_FindFirst.
#define MAGIC_FOLDER 1
#define MAGIC_EMITTER 2

// Kinds of MAGIC_CHANGE_ATLAS.
#define MAGIC_CHANGE_ATLAS_CREATE 0
#define MAGIC_CHANGE_ATLAS_DELETE 1
#define MAGIC_CHANGE_ATLAS_LOAD 2
#define MAGIC_CHANGE_ATLAS_CLEAN 3

// Loop modes: 0 plays once and ends when its last particle dies; 1 starts its emission again
// whenever it runs out; 2 plays its emission once and then stays alive, empty.
#define MAGIC_NOLOOP 0
#define MAGIC_LOOP 1
#define MAGIC_FOREVER 2

// The diagram whose factor scales each particle's opacity.
#define MAGIC_DIAGRAM_OPACITY 8
// Diagrams an emitter object keeps a factor for.
#define MAGIC_DIAGRAM_COUNT 16

// Orientation codes: particles face the camera, or lie flat in the x-y plane.
#define MAGIC_ORIENTATION_CAMERA 0
#define MAGIC_ORIENTATION_XY 1

typedef int HM_FILE;
typedef int HM_EMITTER;

struct MAGIC_POSITION
{
    float x;
    float y;
    float z;
};

// A rotation as a unit quaternion (x, y, z, w).
struct MAGIC_DIRECTION
{
    float x;
    float y;
    float z;
    float w;
};
typedef MAGIC_DIRECTION MAGIC_QUATERNION;

// Sixteen floats row by row; points are row vectors (p' = p x M), so the camera's right and up
// axes are the first two columns.
struct MAGIC_MATRIX
{
    float m[16];
};

struct MAGIC_FIND_DATA
{
    // Non-zero for an emitter, zero for a folder.
    int animate;
    // The entry's name; valid until the next search call.
    char const* name;
};

struct MAGIC_VERTEX_RECORD
{
    float x;
    float y;
    float z;
    float u;
    float v;
};

// One particle as a quad: corners in the order top-left, top-right, bottom-right, bottom-left,
// and one colour (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7).
struct MAGIC_PARTICLE_VERTEXES
{
    MAGIC_VERTEX_RECORD vertex[4];
    uint32_t color;
};

struct MAGIC_RENDERED_LIST
{
    // Particles in the current list; 0 ends the lists.
    int particles;
    // The atlas whose texture the list's coordinates refer to.
    int texture_id;
    bool is_intense;
};

struct MAGIC_CHANGE_ATLAS
{
    int type;
    int index;
    int x;
    int y;
    int width;
    int height;
    char const* file;
    char const* path;
    // The image's file bytes (PNG) when it comes from memory; owned by the kit and valid until
    // the next kit call.
    char const* data;
    long length;
};

struct MAGIC_ORIENTATION
{
    int orientation;
    float x;
    float y;
    float z;
};

// Files.
void Magic_ClearTextures();
void Magic_CloseAllFiles();
// Reads a whole effect file from `size` bytes; the bytes are not kept. A positive handle, or
// MAGIC_ERROR for a file that is not a valid effect file.
HM_FILE Magic_OpenFileInMemory(char const* data, size_t size);
int Magic_CloseFile(HM_FILE file);
// "" or "/" is the root, ".." the parent (the root stays), other names a child folder.
int Magic_SetCurrentFolder(HM_FILE file, char const* path);
char const* Magic_GetCurrentFolder(HM_FILE file);
// Entries of the current folder, folders before emitters, each in file order. Every folder
// keeps its own position, so a walk may descend between two calls and come back.
char const* Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA* data, int flags);
char const* Magic_FindNext(HM_FILE file, MAGIC_FIND_DATA* data);
// An emitter of the current folder; 0 when there is none of that name.
HM_EMITTER Magic_LoadEmitter(HM_FILE file, char const* name);
// An independent copy of the emitter's settings and particles (with a seed of its own in random
// mode); 0 for an unknown handle.
HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter);
int Magic_UnloadEmitter(HM_EMITTER emitter);
int Magic_UnloadAllEmitters();
char const* Magic_GetEmitterName(HM_EMITTER emitter);

// Atlases.
void Magic_SetCleverModeForAtlas(bool clever);
bool Magic_IsCleverModeForAtlas();
void Magic_SetStartingScaleForAtlas(float scale);
float Magic_GetStartingScaleForAtlas();
// Packs the images of every loaded emitter into atlases of the given size and announces them.
void Magic_CreateAtlases(int width, int height, int step, float scaleStep);
// MAGIC_SUCCESS with the next change filled in, MAGIC_ERROR when none is pending.
int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change);

// Simulation. Steps are in milliseconds.
// Seeds the sequence that emitters in random mode draw their seeds from.
void Magic_SetRandomSeed(uint32_t seed);
bool Magic_Update(HM_EMITTER emitter, double time);
double Magic_GetUpdateTime(HM_EMITTER emitter);
bool Magic_IsInterpolationMode(HM_EMITTER emitter);
// In random mode each restart draws a new seed; otherwise an emitter replays its own seed.
int Magic_SetRandomMode(HM_EMITTER emitter, bool random);
bool Magic_GetRandomMode(HM_EMITTER emitter);
int Magic_SetLoopMode(HM_EMITTER emitter, int mode);
int Magic_GetLoopMode(HM_EMITTER emitter);
int Magic_Restart(HM_EMITTER emitter);
int Magic_Stop(HM_EMITTER emitter);
int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt);
bool Magic_IsInterrupt(HM_EMITTER emitter);
int Magic_SetEmittingMode(HM_EMITTER emitter, bool emitting);
// Live particles of every type.
int Magic_GetParticleCount(HM_EMITTER emitter);

// Placement and look.
int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position);
int Magic_SetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position);
int Magic_GetEmitterDirection(HM_EMITTER emitter, MAGIC_DIRECTION* direction);
int Magic_SetEmitterDirection(HM_EMITTER emitter, MAGIC_DIRECTION* direction);
float Magic_GetScale(HM_EMITTER emitter);
int Magic_SetScale(HM_EMITTER emitter, float scale);
float Magic_GetParticleCountScale(HM_EMITTER emitter);
int Magic_SetParticleCountScale(HM_EMITTER emitter, float scale);
int Magic_GetParticlesTypeCount(HM_EMITTER emitter);
float Magic_GetDiagramFactor(HM_EMITTER emitter, int type, int diagram);
int Magic_SetDiagramFactor(HM_EMITTER emitter, int type, int diagram, float factor);
// The object of one particle type of an emitter, for the per-object calls; 0 when out of range.
HM_EMITTER Magic_GetEmitterObject(HM_EMITTER emitter, int index);
int Magic_SetEmitterOrientation(HM_EMITTER object, MAGIC_ORIENTATION* orientation);
int Magic_GetEmitterOrientation(HM_EMITTER object, MAGIC_ORIENTATION* orientation);

// Drawing.
void Magic_SetViewMatrix(MAGIC_MATRIX* matrix);
bool Magic_InInterval(HM_EMITTER emitter);
// Groups the emitter's particles into lists of one atlas and one blend kind and fills in the
// first; its count is 0 when there is nothing to draw.
int Magic_CreateFirstRenderedParticlesList(HM_EMITTER emitter, MAGIC_RENDERED_LIST* list);
int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERED_LIST* list);
// The next particle of the current list: MAGIC_SUCCESS with the quad, MAGIC_ERROR past its end.
int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES* vertexes);
