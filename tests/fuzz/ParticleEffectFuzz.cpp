/*
 * Two readers take the same bytes: the folder list from ReadEffectFile decides which folders are
 * visited in the file the kit opened. Emitters from all folders are collected first, then the
 * atlases are built, then each emitter is updated and drawn. The kit keeps its state between
 * calls, so the function ends by releasing it.
 */
#include "platform/linux/particles/MagicParticles.h"
#include "platform/linux/particles/ParticleEffectReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Effect files: the reader alone, then the kit over whatever it accepted: its folders walked,
// every emitter loaded, packed, stepped and turned into quads.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ParticleKit::EffectFileData effects;
    std::string error;
    ParticleKit::ReadEffectFile(data, size, effects, error);

    HM_FILE const file = Magic_OpenFileInMemory(reinterpret_cast<char const*>(data), size);
    if (file <= 0)
    {
        return 0;
    }
    std::vector<HM_EMITTER> emitters;
    for (uint32_t folder = 0; folder < effects.folders.size(); ++folder)
    {
        Magic_SetCurrentFolder(file, "");
        std::string const path = ParticleKit::GetFolderPath(effects, folder);
        size_t start = 0;
        // Enters the path one name at a time: for "a/b", start 0 and end 1 give "a", start 2 and
        // end 3 give "b", and start 4 ends the loop. An empty path enters nothing.
        while (start < path.size())
        {
            size_t end = path.find('/', start);
            end = end == std::string::npos ? path.size() : end;
            Magic_SetCurrentFolder(file, path.substr(start, end - start).c_str());
            start = end + 1;
        }
        MAGIC_FIND_DATA found{};
        for (char const* name = Magic_FindFirst(file, &found, MAGIC_FOLDER | MAGIC_EMITTER); name != nullptr;
             name = Magic_FindNext(file, &found))
        {
            // The search mask also returns folders, so animate picks out the entries to load.
            if (found.animate != 0)
            {
                emitters.push_back(Magic_LoadEmitter(file, name));
            }
        }
    }
    Magic_CreateAtlases(256, 256, 1, 0.5f);
    MAGIC_CHANGE_ATLAS change{};
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS)
    {
    }
    for (HM_EMITTER emitter : emitters)
    {
        Magic_SetLoopMode(emitter, MAGIC_LOOP);
        for (int frame = 0; frame < 3; ++frame)
        {
            Magic_Update(emitter, 100.0);
        }
        MAGIC_RENDERED_LIST list{};
        Magic_CreateFirstRenderedParticlesList(emitter, &list);
        while (list.particles > 0)
        {
            MAGIC_PARTICLE_VERTEXES vertexes;
            while (Magic_GetNextParticleVertexes(&vertexes) == MAGIC_SUCCESS)
            {
            }
            Magic_CreateNextRenderedParticlesList(&list);
        }
    }
    Magic_UnloadAllEmitters();
    Magic_CloseAllFiles();
    Magic_ClearTextures();
    // Takes the atlas changes still pending, so none reaches the next input.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS)
    {
    }
    return 0;
}
