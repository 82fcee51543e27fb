/*
 * Implements a handle-based particle API on top of one shared KitState. Effect files are opened
 * and browsed by folder, emitters are loaded from the current folder, and Magic_CreateAtlases
 * packs their images and queues atlas changes that the host fetches one by one. To draw, the host
 * sets the view matrix, asks for the first rendered list, pulls its quads until an error, then
 * moves on to the next list. Types whose image has no atlas placement are not drawn, so atlases
 * have to be created before drawing.
 */
#include "platform/linux/particles/MagicParticles.h"

#include "platform/linux/particles/ParticleAtlasPacker.h"
#include "platform/linux/particles/ParticleEffectReader.h"
#include "platform/linux/particles/ParticleEmitterInstance.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ParticleKit;

namespace
{

// Emitter objects (one per particle type) get handles of their own: the emitter's handle times
// this, plus the type index, plus one.
const int kObjectHandleBase = 1 << 20;
const int kObjectTypeSpan = static_cast<int>(kMaxTypesPerEmitter);
// The seed of the random-mode sequence until the host sets one.
const uint32_t kDefaultKitSeed = 0x5EEDu;

// An open file is one share of the parsed data plus browsing state. Loaded emitters and queued
// atlas changes are given the shared data as well, so closing the file ends browsing without
// pulling images from under them.
struct OpenFile
{
    std::shared_ptr<EffectFileData const> data;
    uint32_t currentFolder = 0;
    // Per folder: the next entry a FindNext yields (folders first, then emitters).
    std::vector<size_t> searchPositions;
    // Parallel to searchPositions, one entry per folder. The initial 0 selects nothing, so a
    // FindNext without a FindFirst finds no entry.
    std::vector<int> searchFlags;
};

// An atlas change waiting to be fetched; the image bytes stay alive with their file.
struct PendingChange
{
    MAGIC_CHANGE_ATLAS change{};
    std::shared_ptr<EffectFileData const> file;
    uint32_t image = 0;
};

// Identifies an image by its file's address and its index. std::less is used because the built-in
// < gives no guaranteed order for pointers to unrelated objects, and the maps need a strict order.
struct ImageKey
{
    EffectFileData const* file;
    uint32_t image;
    bool operator<(ImageKey const& other) const
    {
        return file != other.file ? std::less<EffectFileData const*>()(file, other.file) : image < other.image;
    }
};

// One batch that can be drawn with a single texture and blend mode. The vectors types and rects
// run in parallel, and count is the sum of the particles of those types when the list was built.
struct RenderList
{
    int atlas = -1;
    bool additive = false;
    int count = 0;
    std::vector<uint32_t> types;
    // Per type: the image's texture rectangle u0, v0, u1, v1.
    std::vector<std::array<float, 4>> rects;
};

struct KitState
{
    std::map<int, OpenFile> files;
    int nextFile = 1;
    std::map<int, std::unique_ptr<ParticleEmitterInstance>> emitters;
    // Starts at 1 because 0 is what loading and duplicating return on failure.
    int nextEmitter = 1;

    bool cleverAtlas = false;
    float startingScale = 1.0f;
    std::vector<int> atlases;
    int atlasWidth = 0;
    int atlasHeight = 0;
    // Grows across calls to Magic_CreateAtlases and is not reset when atlases are cleared, so a
    // queued delete and a later create never name the same index.
    int nextAtlas = 0;
    std::map<ImageKey, AtlasPlacement> placements;
    // First in, first out, and the order matters: deletes of old atlases come before creates, and
    // creates before the loads that fill them.
    std::deque<PendingChange> changes;
    // The change handed out last. Holding it keeps its file share, and so the name and image
    // pointers the host received, alive until the next change is fetched.
    PendingChange delivered;

    ParticleRandom seeds{kDefaultKitSeed};
    QuadAxes axes;

    // The rendered lists of the emitter being drawn.
    ParticleEmitterInstance* drawing = nullptr;
    // Together with the three cursors below this is the state of one draw pass. There is a single
    // pass at a time: starting one for another emitter replaces it.
    std::vector<RenderList> lists;
    size_t currentList = 0;
    size_t currentType = 0;
    size_t currentParticle = 0;
};

KitState& Kit()
{
    static KitState state;
    return state;
}

ParticleEmitterInstance* Find(HM_EMITTER handle)
{
    KitState& kit = Kit();
    auto found = kit.emitters.find(handle);
    return found != kit.emitters.end() ? found->second.get() : nullptr;
}

// The pointer is borrowed from a map node: opening other files does not move it, but closing this
// one ends it.
OpenFile* FindFile(HM_FILE handle)
{
    KitState& kit = Kit();
    auto found = kit.files.find(handle);
    return found != kit.files.end() ? &found->second : nullptr;
}

// The plain accessors read or write one emitter field; a missing emitter or pointer is an error.
template <typename Value>
int CopyFromEmitter(HM_EMITTER emitter, Value ParticleEmitterInstance::*field, Value* out)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr || out == nullptr)
    {
        return MAGIC_ERROR;
    }
    *out = instance->*field;
    return MAGIC_SUCCESS;
}

// Stores the value unchecked, so setters with a limited range test it themselves instead of coming
// through here.
template <typename Value>
int SetOnEmitter(HM_EMITTER emitter, Value ParticleEmitterInstance::*field, Value const& value)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr)
    {
        return MAGIC_ERROR;
    }
    instance->*field = value;
    return MAGIC_SUCCESS;
}

template <typename Value>
int CopyToEmitter(HM_EMITTER emitter, Value ParticleEmitterInstance::*field, Value const* in)
{
    if (in == nullptr)
    {
        return MAGIC_ERROR;
    }
    return SetOnEmitter(emitter, field, *in);
}

// The emitter and particle type an object handle names.
ParticleEmitterInstance* FindObject(HM_EMITTER object, uint32_t& type)
{
    if (object < kObjectHandleBase)
    {
        return nullptr;
    }
    // Undoes the packing in Magic_GetEmitterObject. With S for kObjectTypeSpan, type 2 of emitter
    // 3 is packed as 3 * S + 2; dividing by S gives 3 and the remainder is 2.
    int const packed = object - kObjectHandleBase;
    ParticleEmitterInstance* emitter = Find(packed / kObjectTypeSpan);
    type = static_cast<uint32_t>(packed % kObjectTypeSpan);
    // The type has been written even when this returns null, so callers must test the pointer
    // before using it. The index is checked against the emitter's real type count, which may be
    // smaller than the span.
    return emitter != nullptr && type < emitter->GetTypes().size() ? emitter : nullptr;
}

HM_EMITTER AddEmitter(std::unique_ptr<ParticleEmitterInstance> instance)
{
    KitState& kit = Kit();
    // Handles stay below the range of object handles.
    if (kit.nextEmitter >= (INT32_MAX - kObjectHandleBase) / kObjectTypeSpan)
    {
        return 0;
    }
    // Handles count up and are not given out again after an unload, so a stale handle finds
    // nothing rather than another emitter. The limit above also keeps handle * span + index + base
    // within an int.
    int const handle = kit.nextEmitter++;
    kit.emitters[handle] = std::move(instance);
    return handle;
}

void QueueDelete(int atlas)
{
    PendingChange pending;
    pending.change.type = MAGIC_CHANGE_ATLAS_DELETE;
    pending.change.index = atlas;
    Kit().changes.push_back(pending);
}

Vector3f Column(MAGIC_MATRIX const& matrix, int column, Vector3f const& fallback)
{
    // Takes every fourth element: column 0 reads m[0], m[4] and m[8], column 1 reads m[1], m[5]
    // and m[9].
    Vector3f v{matrix.m[column], matrix.m[4 + column], matrix.m[8 + column]};
    float const length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The negated test catches NaN as well as a zero length, and isfinite catches overflow, so the
    // division below cannot yield an unusable axis.
    if (!(length > 1.0e-6f) || !std::isfinite(length))
    {
        return fallback;
    }
    return Vector3f{v.x / length, v.y / length, v.z / length};
}

bool FillList(MAGIC_RENDERED_LIST* list)
{
    KitState& kit = Kit();
    // Each list starts from its first particle, so the cursors are reset here for both the first
    // and the next list. Past the last list the output is filled with an empty description and
    // false is returned; the caller has already ruled out a null list.
    kit.currentType = 0;
    kit.currentParticle = 0;
    if (kit.currentList >= kit.lists.size())
    {
        list->particles = 0;
        list->texture_id = -1;
        list->is_intense = false;
        return false;
    }
    RenderList const& current = kit.lists[kit.currentList];
    list->particles = current.count;
    list->texture_id = current.atlas;
    list->is_intense = current.additive;
    return true;
}

} // namespace

void Magic_ClearTextures()
{
    KitState& kit = Kit();
    for (int atlas : kit.atlases)
    {
        // Deletes join the end of the queue, behind any creates and loads of the same atlases that
        // the host has not fetched yet.
        QueueDelete(atlas);
    }
    kit.atlases.clear();
    // Without placements no type can be drawn until Magic_CreateAtlases runs again.
    kit.placements.clear();
}

void Magic_CloseAllFiles()
{
    Kit().files.clear();
}

HM_FILE Magic_OpenFileInMemory(char const* data, size_t size)
{
    auto file = std::make_shared<EffectFileData>();
    std::string error;
    if (!ReadEffectFile(reinterpret_cast<uint8_t const*>(data), size, *file, error))
    {
        return MAGIC_ERROR;
    }
    KitState& kit = Kit();
    OpenFile open;
    // Sized here, once per folder, because the searches index these vectors by folder without a
    // check. This has to happen before the move below empties the local pointer.
    open.searchPositions.assign(file->folders.size(), 0);
    open.searchFlags.assign(file->folders.size(), 0);
    open.data = std::move(file);
    int const handle = kit.nextFile++;
    kit.files[handle] = std::move(open);
    return handle;
}

int Magic_CloseFile(HM_FILE file)
{
    return Kit().files.erase(file) > 0 ? MAGIC_SUCCESS : MAGIC_ERROR;
}

int Magic_SetCurrentFolder(HM_FILE file, char const* path)
{
    OpenFile* open = FindFile(file);
    if (open == nullptr || path == nullptr)
    {
        return MAGIC_ERROR;
    }
    std::string const name(path);
    EffectFileData const& data = *open->data;
    if (name.empty() || name == "/")
    {
        open->currentFolder = 0;
        return MAGIC_SUCCESS;
    }
    if (name == "..")
    {
        open->currentFolder = data.folders[open->currentFolder].parent;
        return MAGIC_SUCCESS;
    }
    // Compares the whole name with the direct children and does not split it at slashes, so going
    // down two levels takes two calls. When nothing matches, the current folder stays as it was.
    for (uint32_t child : data.folders[open->currentFolder].folders)
    {
        if (data.folders[child].name == name)
        {
            open->currentFolder = child;
            return MAGIC_SUCCESS;
        }
    }
    return MAGIC_ERROR;
}

char const* Magic_GetCurrentFolder(HM_FILE file)
{
    // One buffer serves all files: the returned text holds until the next successful call, so a
    // caller that needs it longer must copy it.
    static std::string path;
    OpenFile* open = FindFile(file);
    if (open == nullptr)
    {
        return nullptr;
    }
    path = GetFolderPath(*open->data, open->currentFolder);
    return path.c_str();
}

char const* Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA* data, int flags)
{
    OpenFile* open = FindFile(file);
    if (open == nullptr)
    {
        return nullptr;
    }
    // Restarts the search of the current folder alone. Other folders keep their positions, so a
    // caller can enter a subfolder, search it, return with ".." and go on with FindNext where it
    // left off.
    open->searchPositions[open->currentFolder] = 0;
    open->searchFlags[open->currentFolder] = flags;
    return Magic_FindNext(file, data);
}

char const* Magic_FindNext(HM_FILE file, MAGIC_FIND_DATA* data)
{
    OpenFile* open = FindFile(file);
    if (open == nullptr || data == nullptr)
    {
        return nullptr;
    }
    EffectFolder const& folder = open->data->folders[open->currentFolder];
    size_t& position = open->searchPositions[open->currentFolder];
    int const flags = open->searchFlags[open->currentFolder];
    while (position < folder.folders.size() + folder.emitters.size())
    {
        // Positions run over the folders and then the emitters. With 2 folders and 3 emitters,
        // entries 0 and 1 are folders and entry 3 is emitter slot 3 - 2 = 1. The position advances
        // through a reference before the flags are tested, so skipped entries are not visited
        // again.
        size_t const entry = position++;
        if (entry < folder.folders.size())
        {
            if ((flags & MAGIC_FOLDER) != 0)
            {
                data->animate = 0;
                data->name = open->data->folders[folder.folders[entry]].name.c_str();
                return data->name;
            }
            continue;
        }
        if ((flags & MAGIC_EMITTER) != 0)
        {
            data->animate = 1;
            // The name points into the file's data and is not a copy, so it lasts no longer than
            // that data.
            data->name = open->data->emitters[folder.emitters[entry - folder.folders.size()]].name.c_str();
            return data->name;
        }
    }
    return nullptr;
}

HM_EMITTER Magic_LoadEmitter(HM_FILE file, char const* name)
{
    OpenFile* open = FindFile(file);
    if (open == nullptr || name == nullptr)
    {
        return 0;
    }
    // Only the current folder is searched, not its subfolders, and the first emitter with this
    // exact name wins.
    for (uint32_t emitter : open->data->folders[open->currentFolder].emitters)
    {
        if (open->data->emitters[emitter].name == name)
        {
            return AddEmitter(std::make_unique<ParticleEmitterInstance>(open->data, emitter));
        }
    }
    return 0;
}

HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter)
{
    ParticleEmitterInstance* source = Find(emitter);
    if (source == nullptr)
    {
        return 0;
    }
    auto copy = std::make_unique<ParticleEmitterInstance>(*source);
    // A copy in random mode takes a seed of its own, so copies of one template differ.
    if (copy->randomMode)
    {
        // Seeds come from one shared sequence, so the same host seed and the same order of calls
        // give the same copies.
        copy->Reseed(Kit().seeds.Next());
    }
    return AddEmitter(std::move(copy));
}

int Magic_UnloadEmitter(HM_EMITTER emitter)
{
    KitState& kit = Kit();
    auto found = kit.emitters.find(emitter);
    if (found == kit.emitters.end())
    {
        return MAGIC_ERROR;
    }
    // The draw pass holds a raw pointer to its emitter. It is dropped before the erase, so a later
    // Magic_GetNextParticleVertexes returns an error instead of reading a destroyed emitter.
    if (kit.drawing == found->second.get())
    {
        kit.drawing = nullptr;
        kit.lists.clear();
    }
    kit.emitters.erase(found);
    return MAGIC_SUCCESS;
}

int Magic_UnloadAllEmitters()
{
    KitState& kit = Kit();
    kit.drawing = nullptr;
    kit.lists.clear();
    kit.emitters.clear();
    return MAGIC_SUCCESS;
}

char const* Magic_GetEmitterName(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->GetData().name.c_str() : nullptr;
}

void Magic_SetCleverModeForAtlas(bool clever)
{
    // Read when atlases are created; changing it does not repack the existing ones.
    Kit().cleverAtlas = clever;
}

bool Magic_IsCleverModeForAtlas()
{
    return Kit().cleverAtlas;
}

void Magic_SetStartingScaleForAtlas(float scale)
{
    Kit().startingScale = scale;
}

float Magic_GetStartingScaleForAtlas()
{
    return Kit().startingScale;
}

void Magic_CreateAtlases(int width, int height, int step, float)
{
    KitState& kit = Kit();
    // Queues the deletes of the old atlases before any create below is queued.
    Magic_ClearTextures();
    // Kept because the texture rectangles are worked out from this size later, when lists are
    // built.
    kit.atlasWidth = width;
    kit.atlasHeight = height;

    // Clever mode packs only what loaded emitters use; otherwise every image of the open files too.
    std::vector<ImageKey> keys;
    std::vector<std::shared_ptr<EffectFileData const>> owners;
    std::map<ImageKey, size_t> seen;
    // Adds an image once, in order of first use, and keeps keys and owners parallel. Two emitters
    // of one file that share an image produce a single key.
    auto addImage = [&](std::shared_ptr<EffectFileData const> const& file, uint32_t image) {
        ImageKey const key{file.get(), image};
        if (seen.emplace(key, keys.size()).second)
        {
            keys.push_back(key);
            owners.push_back(file);
        }
    };
    // Emitters are walked in both modes, which also covers those whose file has been closed and is
    // no longer in kit.files.
    for (auto const& [handle, emitter] : kit.emitters)
    {
        for (ParticleTypeData const& type : emitter->GetData().types)
        {
            addImage(emitter->GetFileShared(), type.image);
        }
    }
    if (!kit.cleverAtlas)
    {
        for (auto const& [handle, file] : kit.files)
        {
            for (uint32_t image = 0; image < file.data->images.size(); ++image)
            {
                addImage(file.data, image);
            }
        }
    }

    std::vector<ParticleAtlasPacker::Size> sizes;
    for (ImageKey const& key : keys)
    {
        EffectImage const& image = key.file->images[key.image];
        sizes.push_back(ParticleAtlasPacker::Size{image.width, image.height});
    }
    ParticleAtlasPacker packer(width, height, step);
    // The result is matched to the images by position: placements[i] belongs to keys[i].
    std::vector<AtlasPlacement> const placements = packer.Pack(sizes);

    // The packer counts pages from 0, while atlas indices continue from earlier calls. If
    // nextAtlas is 2 and two pages are needed, atlases 2 and 3 are created and page 1 becomes
    // atlas 3.
    int const firstAtlas = kit.nextAtlas;
    for (int page = 0; page < packer.GetPageCount(); ++page)
    {
        PendingChange pending;
        pending.change.type = MAGIC_CHANGE_ATLAS_CREATE;
        pending.change.index = kit.nextAtlas;
        pending.change.width = width;
        pending.change.height = height;
        kit.atlases.push_back(kit.nextAtlas++);
        kit.changes.push_back(pending);
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
        AtlasPlacement placement = placements[i];
        // A negative page marks an image that got no place. It gets no placement and no load, and
        // types using it are skipped when drawing.
        if (placement.page < 0)
        {
            continue;
        }
        placement.page += firstAtlas;
        kit.placements[keys[i]] = placement;
        EffectImage const& image = keys[i].file->images[keys[i].image];
        PendingChange pending;
        // The change carries raw pointers to the image's name and bytes, so it takes a share of
        // the file to keep them valid while it waits.
        pending.file = owners[i];
        pending.image = keys[i].image;
        pending.change.type = MAGIC_CHANGE_ATLAS_LOAD;
        pending.change.index = placement.page;
        pending.change.x = placement.x;
        pending.change.y = placement.y;
        pending.change.width = placement.width;
        pending.change.height = placement.height;
        pending.change.file = image.name.c_str();
        pending.change.data = reinterpret_cast<char const*>(image.png.data());
        pending.change.length = static_cast<long>(image.png.size());
        kit.changes.push_back(pending);
    }
}

int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change)
{
    KitState& kit = Kit();
    // An empty queue is reported as an error too, which is how a host's fetch loop ends; the
    // output is then left alone.
    if (change == nullptr || kit.changes.empty())
    {
        return MAGIC_ERROR;
    }
    kit.delivered = kit.changes.front();
    kit.changes.pop_front();
    *change = kit.delivered.change;
    return MAGIC_SUCCESS;
}

void Magic_SetRandomSeed(uint32_t seed)
{
    // Affects seeds drawn from now on; emitters already running keep theirs until they are
    // reseeded or restarted.
    Kit().seeds.Seed(seed);
}

bool Magic_Update(HM_EMITTER emitter, double time)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr && instance->Update(time);
}

double Magic_GetUpdateTime(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->GetData().updateStep : 0.0;
}

bool Magic_IsInterpolationMode(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr && instance->GetData().interpolation;
}

int Magic_SetRandomMode(HM_EMITTER emitter, bool random)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr)
    {
        return MAGIC_ERROR;
    }
    // Switching random mode on draws a seed at once, so copies of one template differ.
    if (random && !instance->randomMode)
    {
        instance->Reseed(Kit().seeds.Next());
    }
    // Switching on again while already on draws no seed, and switching off does not reseed. The
    // file's own seed returns with the next Magic_Restart.
    instance->randomMode = random;
    return MAGIC_SUCCESS;
}

bool Magic_GetRandomMode(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr && instance->randomMode;
}

int Magic_SetLoopMode(HM_EMITTER emitter, int mode)
{
    ParticleEmitterInstance* instance = Find(emitter);
    // The range test relies on MAGIC_NOLOOP and MAGIC_FOREVER being the lowest and highest modes.
    if (instance == nullptr || mode < MAGIC_NOLOOP || mode > MAGIC_FOREVER)
    {
        return MAGIC_ERROR;
    }
    instance->loopMode = mode;
    return MAGIC_SUCCESS;
}

int Magic_GetLoopMode(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->loopMode : MAGIC_ERROR;
}

int Magic_Restart(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr)
    {
        return MAGIC_ERROR;
    }
    // In random mode every restart draws a new seed; otherwise each one begins from the seed
    // stored in the file.
    instance->Restart(instance->randomMode ? Kit().seeds.Next() : instance->GetData().seed);
    return MAGIC_SUCCESS;
}

int Magic_Stop(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr)
    {
        return MAGIC_ERROR;
    }
    instance->Stop();
    return MAGIC_SUCCESS;
}

int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt)
{
    return SetOnEmitter(emitter, &ParticleEmitterInstance::interrupt, interrupt);
}

bool Magic_IsInterrupt(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr && instance->interrupt;
}

int Magic_SetEmittingMode(HM_EMITTER emitter, bool emitting)
{
    return SetOnEmitter(emitter, &ParticleEmitterInstance::emitting, emitting);
}

int Magic_GetParticleCount(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->GetParticleCount() : 0;
}

int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position)
{
    return CopyFromEmitter(emitter, &ParticleEmitterInstance::position, position);
}

int Magic_SetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position)
{
    return CopyToEmitter(emitter, &ParticleEmitterInstance::position, position);
}

int Magic_GetEmitterDirection(HM_EMITTER emitter, MAGIC_DIRECTION* direction)
{
    return CopyFromEmitter(emitter, &ParticleEmitterInstance::direction, direction);
}

int Magic_SetEmitterDirection(HM_EMITTER emitter, MAGIC_DIRECTION* direction)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr || direction == nullptr)
    {
        return MAGIC_ERROR;
    }
    // Kept unit length: a stretched rotation would stretch every emission.
    MAGIC_DIRECTION q = *direction;
    // For example (0, 0, 0, 2) has length 2 and is stored as (0, 0, 0, 1). A zero, NaN or infinite
    // length is refused and the earlier direction stays.
    float const length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 1.0e-6f) || !std::isfinite(length))
    {
        return MAGIC_ERROR;
    }
    instance->direction = MAGIC_DIRECTION{q.x / length, q.y / length, q.z / length, q.w / length};
    return MAGIC_SUCCESS;
}

float Magic_GetScale(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->scale : 0.0f;
}

int Magic_SetScale(HM_EMITTER emitter, float scale)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr || !std::isfinite(scale))
    {
        return MAGIC_ERROR;
    }
    instance->scale = scale;
    return MAGIC_SUCCESS;
}

float Magic_GetParticleCountScale(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? instance->countScale : 0.0f;
}

int Magic_SetParticleCountScale(HM_EMITTER emitter, float scale)
{
    ParticleEmitterInstance* instance = Find(emitter);
    // Zero is allowed here but negative values are not, whereas Magic_SetScale accepts any finite
    // value.
    if (instance == nullptr || !std::isfinite(scale) || scale < 0.0f)
    {
        return MAGIC_ERROR;
    }
    instance->countScale = scale;
    return MAGIC_SUCCESS;
}

int Magic_GetParticlesTypeCount(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr ? static_cast<int>(instance->GetTypes().size()) : 0;
}

float Magic_GetDiagramFactor(HM_EMITTER emitter, int type, int diagram)
{
    ParticleEmitterInstance* instance = Find(emitter);
    // The null test must come first, since the later ones read the instance. The 0 returned for a
    // bad argument looks the same as a factor of 0.
    if (instance == nullptr || type < 0 || size_t(type) >= instance->GetTypes().size() || diagram < 0 ||
        diagram >= MAGIC_DIAGRAM_COUNT)
    {
        return 0.0f;
    }
    return instance->GetTypes()[type].diagramFactors[diagram];
}

int Magic_SetDiagramFactor(HM_EMITTER emitter, int type, int diagram, float factor)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr || type < 0 || size_t(type) >= instance->GetTypes().size() || diagram < 0 ||
        diagram >= MAGIC_DIAGRAM_COUNT || !std::isfinite(factor))
    {
        return MAGIC_ERROR;
    }
    instance->GetTypes()[type].diagramFactors[diagram] = factor;
    return MAGIC_SUCCESS;
}

HM_EMITTER Magic_GetEmitterObject(HM_EMITTER emitter, int index)
{
    ParticleEmitterInstance* instance = Find(emitter);
    if (instance == nullptr || index < 0 || size_t(index) >= instance->GetTypes().size())
    {
        return 0;
    }
    // FindObject takes this sum apart again. It stays unambiguous because index is below the type
    // count, which must not exceed the span.
    return kObjectHandleBase + emitter * kObjectTypeSpan + index;
}

int Magic_SetEmitterOrientation(HM_EMITTER object, MAGIC_ORIENTATION* orientation)
{
    uint32_t type = 0;
    // Expects a handle from Magic_GetEmitterObject; a value below kObjectHandleBase is refused.
    ParticleEmitterInstance* instance = FindObject(object, type);
    if (instance == nullptr || orientation == nullptr || orientation->orientation < MAGIC_ORIENTATION_CAMERA ||
        orientation->orientation > MAGIC_ORIENTATION_XY)
    {
        return MAGIC_ERROR;
    }
    instance->GetTypes()[type].orientation = orientation->orientation;
    return MAGIC_SUCCESS;
}

int Magic_GetEmitterOrientation(HM_EMITTER object, MAGIC_ORIENTATION* orientation)
{
    uint32_t type = 0;
    ParticleEmitterInstance* instance = FindObject(object, type);
    if (instance == nullptr || orientation == nullptr)
    {
        return MAGIC_ERROR;
    }
    *orientation = MAGIC_ORIENTATION{instance->GetTypes()[type].orientation, 0.0f, 0.0f, 0.0f};
    return MAGIC_SUCCESS;
}

void Magic_SetViewMatrix(MAGIC_MATRIX* matrix)
{
    if (matrix == nullptr)
    {
        return;
    }
    // The axes are shared by all emitters and are read when each quad is built, so the matrix must
    // be set before vertexes are fetched. A degenerate column falls back to the world x or y axis.
    QuadAxes& axes = Kit().axes;
    axes.right = Column(*matrix, 0, Vector3f{1.0f, 0.0f, 0.0f});
    axes.up = Column(*matrix, 1, Vector3f{0.0f, 1.0f, 0.0f});
}

bool Magic_InInterval(HM_EMITTER emitter)
{
    ParticleEmitterInstance* instance = Find(emitter);
    return instance != nullptr && !instance->HasEnded();
}

int Magic_CreateFirstRenderedParticlesList(HM_EMITTER emitter, MAGIC_RENDERED_LIST* list)
{
    KitState& kit = Kit();
    kit.drawing = Find(emitter);
    kit.currentList = 0;
    size_t used = 0;
    if (kit.drawing != nullptr)
    {
        EffectFileData const* file = &kit.drawing->GetFile();
        std::vector<ParticleTypeState> const& types = kit.drawing->GetTypes();
        for (uint32_t type = 0; type < types.size(); ++type)
        {
            // The count is fixed here, while Magic_GetNextParticleVertexes reads the live
            // particles. Updating the emitter between the two can make them disagree.
            size_t const count = types[type].particles.size();
            ParticleTypeData const& data = kit.drawing->GetData().types[type];
            auto placement = kit.placements.find(ImageKey{file, data.image});
            if (count == 0 || placement == kit.placements.end())
            {
                continue;
            }
            // Neighbouring types of one atlas and blend share a list.
            if (used == 0 || kit.lists[used - 1].atlas != placement->second.page ||
                kit.lists[used - 1].additive != data.additive)
            {
                // Entries left from the previous call are refilled, so their vectors keep their
                // memory from frame to frame.
                if (kit.lists.size() <= used)
                {
                    kit.lists.emplace_back();
                }
                // Only the last list is considered for sharing, which preserves the order of the
                // types. Four types of one atlas with blends normal, normal, additive, normal give
                // three lists: types 0 and 1, type 2, and type 3.
                RenderList& added = kit.lists[used++];
                added.atlas = placement->second.page;
                added.additive = data.additive;
                added.count = 0;
                added.types.clear();
                added.rects.clear();
            }
            AtlasPlacement const& where = placement->second;
            // The floor of 1 prevents a division by zero.
            float const w = float(std::max(kit.atlasWidth, 1));
            float const h = float(std::max(kit.atlasHeight, 1));
            RenderList& target = kit.lists[used - 1];
            target.count += static_cast<int>(count);
            target.types.push_back(type);
            // Turns pixels into fractions of the atlas. In a 512 by 256 atlas, an image of 128 by
            // 64 at (128, 64) gets 0.25, 0.25, 0.5, 0.5.
            target.rects.push_back({where.x / w, where.y / h, (where.x + where.width) / w, (where.y + where.height) / h});
        }
    }
    // Done before the null check, so the lists match the new emitter even on that error. An
    // unknown handle leaves no lists, and FillList reports the end.
    kit.lists.resize(used);
    if (list == nullptr)
    {
        return MAGIC_ERROR;
    }
    return FillList(list) ? MAGIC_SUCCESS : MAGIC_ERROR;
}

int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERED_LIST* list)
{
    KitState& kit = Kit();
    if (list == nullptr)
    {
        return MAGIC_ERROR;
    }
    // Stops one past the last list, so further calls keep reporting the end.
    if (kit.currentList < kit.lists.size())
    {
        ++kit.currentList;
    }
    return FillList(list) ? MAGIC_SUCCESS : MAGIC_ERROR;
}

int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES* vertexes)
{
    KitState& kit = Kit();
    if (vertexes == nullptr || kit.drawing == nullptr || kit.currentList >= kit.lists.size())
    {
        return MAGIC_ERROR;
    }
    RenderList const& list = kit.lists[kit.currentList];
    std::vector<ParticleTypeState> const& types = kit.drawing->GetTypes();
    // Walks the list type by type. With types of 2 and 3 particles, calls 1 and 2 serve the first,
    // calls 3 to 5 the second, and call 6 returns an error, which tells the host to ask for the
    // next list.
    while (kit.currentType < list.types.size())
    {
        uint32_t const type = list.types[kit.currentType];
        if (kit.currentParticle < types[type].particles.size())
        {
            std::array<float, 4> const& rect = list.rects[kit.currentType];
            kit.drawing->BuildQuad(type, static_cast<uint32_t>(kit.currentParticle++), kit.axes, rect[0], rect[1],
                                   rect[2], rect[3], *vertexes);
            return MAGIC_SUCCESS;
        }
        ++kit.currentType;
        kit.currentParticle = 0;
    }
    return MAGIC_ERROR;
}
