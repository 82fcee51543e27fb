/*
 * Runs particle effects on top of the Magic Particles kit. Init reads an effect file into emitter
 * templates and turns the kit's queued atlas changes into wrappers; CreateEmitter duplicates a
 * template into a live emitter held by the live list and entered in one draw layer. Update
 * advances the layers and releases emitters that have stopped, while Render pulls vertex lists
 * from the kit and hands them to the atlas each list names. Layers hold bare pointers and the live
 * list holds the references, so an emitter has to leave its layer before its reference goes. The
 * kit works through global state, such as its current folder and current list, so the order of its
 * calls matters.
 */
#include "scene/particles/MagicParticleSystem.h"

#include "core/base/MissingNames.h"
#include "core/io/File.h"
#include "platform/linux/particles/MagicParticles.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace Vantle
{

namespace
{

const int kFindFoldersAndEmitters = MAGIC_FOLDER | MAGIC_EMITTER;
const int kFileOpenModeRead = 0;
const unsigned int kAnyFileSystem = 0;
const float kMillisecondsPerSecond = 1000.0f;
// The bucket count shapes the order in which a hash set is walked, and that order is the update
// and draw order of a layer.
const float kLayerMaxLoadFactor = 1.0f;

// A paused emitter still shows its frozen particles, and a stopping one still has particles to
// finish, so both count as drawn. StopAllEmitters uses the same test to choose what to stop.
bool IsDrawnState(IVantleParticleEmitter::ParticleState state)
{
    return state == IVantleParticleEmitter::PARTICLESTATE_PLAYING ||
           state == IVantleParticleEmitter::PARTICLESTATE_PAUSED ||
           state == IVantleParticleEmitter::PARTICLESTATE_STOPPING;
}

} // namespace

MagicParticleSystem::MagicParticleSystem() = default;

MagicParticleSystem::~MagicParticleSystem()
{
    // Destroy leaves the atlases alone, so they are dropped separately here.
    m_atlases.clear();
    Destroy();
}

// Returns true only when the kit opened the file. After a failure the layers exist but there are
// no templates, so CreateEmitter finds no name and returns null.
bool MagicParticleSystem::Init(AsciiString const& fileName, unsigned int layerCount, unsigned int quadCapacity,
                               u16 atlasWidth, u16 atlasHeight, u16 atlasStep, float startingScale, float scaleStep)
{
    // Clearing the old layers first means the resize below makes only new, empty sets.
    Destroy();
    m_quadCapacity = quadCapacity;
    m_layers.resize(layerCount);
    for (LayerSet& layer : m_layers)
    {
        layer.max_load_factor(kLayerMaxLoadFactor);
    }

    Magic_ClearTextures();
    Magic_CloseAllFiles();
    Magic_SetCleverModeForAtlas(true);
    Magic_SetStartingScaleForAtlas(startingScale);
    m_atlasWidth = atlasWidth;
    m_atlasHeight = atlasHeight;
    m_atlasStep = atlasStep;
    m_atlasScaleStep = scaleStep;

    File file(fileName._GetPtr(), kFileOpenModeRead, kAnyFileSystem);
    // A file that cannot be read keeps this value and fails the same handle test as one the kit
    // refuses.
    int handle = MAGIC_ERROR;
    if (file.Load(nullptr, 0) && file.Data() != nullptr)
    {
        handle = Magic_OpenFileInMemory(static_cast<char const*>(file.Data()), file.Size());
    }
    if (handle > 0)
    {
        LoadFolder(handle, "");
        // This first pass takes the changes queued by loading the emitters; the second takes those
        // queued by creating the atlases.
        RefreshAtlas();
        Magic_CreateAtlases(m_atlasWidth, m_atlasHeight, m_atlasStep, m_atlasScaleStep);
        RefreshAtlas();
    }
    file.Close();
    return handle > 0;
}

// Walks the folder tree depth first. The current folder belongs to the kit, not to this call, so
// each call enters its folder at the start and steps back out at the end. For a folder A with one
// emitter, the order is: enter A, load the emitter, return to the parent, go on with the parent's
// search.
void MagicParticleSystem::LoadFolder(int fileHandle, char const* path)
{
    Magic_SetCurrentFolder(fileHandle, path);
    MAGIC_FIND_DATA found{};
    for (char const* name = Magic_FindFirst(fileHandle, &found, kFindFoldersAndEmitters); name != nullptr;
         name = Magic_FindNext(fileHandle, &found))
    {
        if (found.animate != 0)
        {
            LoadEmitter(fileHandle, name);
        }
        else
        {
            // The name lives in the kit only until the next search call: keep a copy.
            AsciiString const folder(name);
            LoadFolder(fileHandle, folder._GetPtr());
        }
    }
    // Without this step the caller would continue its own search and loading from inside the
    // sub-folder.
    Magic_SetCurrentFolder(fileHandle, "..");
}

SmartPtr<MagicParticleEmitter> MagicParticleSystem::LoadEmitter(int fileHandle, char const* name)
{
    int32_t const handle = Magic_LoadEmitter(fileHandle, name);
    if (handle == 0)
    {
        return SmartPtr<MagicParticleEmitter>();
    }
    SmartPtr<MagicParticleEmitter> emitter(new MagicParticleEmitter(handle, 0, this));
    // The key is the entry's name without its folder path, so a later emitter of the same name
    // replaces the earlier template.
    m_templates[AsciiString(name)] = emitter;
    Magic_SetLoopMode(handle, 0);
    return emitter;
}

// Empties the kit's queue in order. Creations and deletions take effect at once, while loads and
// cleans are gathered between one BeginChanges and one EndChanges per atlas. Two loads and a clean
// on atlas 3 therefore give one begin, three edits and one end.
void MagicParticleSystem::RefreshAtlas()
{
    // Every atlas a change reaches makes its texture once, after the last change.
    std::set<int> changed;
    MAGIC_CHANGE_ATLAS change{};
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS)
    {
        if (change.type == MAGIC_CHANGE_ATLAS_CREATE)
        {
            // The kit's sizes are trusted only within what a texture description holds.
            u16 const width = static_cast<u16>(std::clamp(change.width, 0, 0xFFFF));
            u16 const height = static_cast<u16>(std::clamp(change.height, 0, 0xFFFF));
            // Assigning here also deletes a wrapper already held under the same index.
            m_atlases[change.index] =
                std::make_unique<MagicParticleAtlasWrapper>(width, height, m_quadCapacity, change.path);
            // A new atlas under an index starts its own run of changes.
            changed.erase(change.index);
            continue;
        }
        auto found = m_atlases.find(change.index);
        if (found == m_atlases.end())
        {
            continue;
        }
        if (change.type == MAGIC_CHANGE_ATLAS_DELETE)
        {
            found->second->Destroy();
            m_atlases.erase(found);
            continue;
        }
        // The insert succeeds only for the first edit of a run, so BeginChanges is not repeated
        // for later ones.
        if (changed.insert(change.index).second)
        {
            found->second->BeginChanges();
        }
        if (change.type == MAGIC_CHANGE_ATLAS_LOAD)
        {
            found->second->LoadTexture(&change);
        }
        else if (change.type == MAGIC_CHANGE_ATLAS_CLEAN)
        {
            found->second->CleanRectangle(&change);
        }
    }
    for (int index : changed)
    {
        // An atlas deleted after an edit leaves its index in the set, so it has to be looked up
        // again.
        auto found = m_atlases.find(index);
        if (found != m_atlases.end())
        {
            found->second->EndChanges();
        }
    }
}

// Sets the orientation on each particle type of each template; emitters that are already live are
// not visited.
void MagicParticleSystem::SetSystemOrientation(VantleParticleSystemOrientations orientation)
{
    MAGIC_ORIENTATION record{orientation, 0.0f, 0.0f, 0.0f};
    for (auto const& [name, emitter] : m_templates)
    {
        int const types = Magic_GetParticlesTypeCount(emitter->GetKitHandle());
        for (int type = 0; type < types; ++type)
        {
            Magic_SetEmitterOrientation(Magic_GetEmitterObject(emitter->GetKitHandle(), type), &record);
        }
    }
}

void MagicParticleSystem::Destroy()
{
    // The weak list also reaches emitters that have left the live list but are still held by a
    // caller. They were built with a pointer to this system and must let go of it.
    for (WeakPtr<IVantleParticleEmitter> const& created : m_createdEmitters)
    {
        if (SmartPtr<IVantleParticleEmitter> emitter = created.Lock())
        {
            emitter->DetachFromSystem();
        }
    }
    m_createdEmitters.clear();
    // The layers' bare pointers go before the references that may be keeping those emitters alive.
    m_layers.clear();
    m_templates.clear();
    m_emitters.clear();
}

// Hashing reads the emitter itself, so it must still be alive, with an unchanged handle, whenever
// a layer set looks it up or erases it. An emitter of another class falls back to its address.
size_t MagicParticleSystem::EmitterHash::operator()(IVantleParticleEmitter* emitter) const
{
    MagicParticleEmitter const* kitEmitter = dynamic_cast<MagicParticleEmitter const*>(emitter);
    return kitEmitter != nullptr ? std::hash<int32_t>()(kitEmitter->GetKitHandle()) : std::hash<void*>()(emitter);
}

// Takes seconds and passes on milliseconds, so 0.016 becomes 16. Suspended emitters neither
// advance nor get released, even if they are stopped.
void MagicParticleSystem::Update(float seconds)
{
    float const milliseconds = seconds * kMillisecondsPerSecond;
    for (LayerSet& layer : m_layers)
    {
        for (LayerSet::iterator it = layer.begin(); it != layer.end();)
        {
            IVantleParticleEmitter* emitter = *it;
            if (emitter->IsSuspended())
            {
                ++it;
                continue;
            }
            emitter->Update(milliseconds);
            if (emitter->GetState() == IVantleParticleEmitter::PARTICLESTATE_STOPPED)
            {
                // The release erases the current entry and may delete the emitter, so the walk
                // resumes from the returned position. That position is in the layer named by
                // GetDrawLayer, which must be the one being walked.
                it = ReleaseEmitter(emitter);
                continue;
            }
            ++it;
        }
    }
}

// For null or a draw layer out of range nothing is released, and the default iterator returned
// must not be used for a walk. An emitter missing from its layer gives that layer's end.
MagicParticleSystem::LayerSet::iterator MagicParticleSystem::ReleaseEmitter(IVantleParticleEmitter* emitter)
{
    if (emitter == nullptr || emitter->GetDrawLayer() >= m_layers.size())
    {
        return LayerSet::iterator();
    }
    LayerSet& layer = m_layers[emitter->GetDrawLayer()];
    LayerSet::iterator next = layer.find(emitter);
    if (next != layer.end())
    {
        // The layer entry goes first because erasing it may hash the emitter, which needs it
        // alive.
        next = layer.erase(next);
    }
    // The live list may hold the last reference: nothing touches the emitter after this.
    auto live = std::find_if(m_emitters.begin(), m_emitters.end(),
                             [emitter](SmartPtr<IVantleParticleEmitter> const& held) { return held.Get() == emitter; });
    if (live != m_emitters.end())
    {
        m_emitters.erase(live);
    }
    return next;
}

// With a batch the quads are handed to it; with null they are drawn immediately, and only then are
// the matrices and blend mode set here. A layer out of range draws nothing.
void MagicParticleSystem::Render(unsigned int layer, _Matrix44<float> const& view, VertBatchLayer* batch, void* tag)
{
    if (layer >= m_layers.size())
    {
        return;
    }
    MAGIC_MATRIX matrix;
    std::copy(std::begin(view.m), std::end(view.m), std::begin(matrix.m));
    Magic_SetViewMatrix(&matrix);
    if (batch == nullptr)
    {
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
        MatrixManager::_UploadCurrentMatrices(true);
    }
    for (IVantleParticleEmitter* emitter : m_layers[layer])
    {
        // A null tag matches every emitter; any other tag restricts drawing to emitters carrying
        // it.
        if ((tag != nullptr && emitter->GetRenderTag() != tag) || emitter->IsSuspended() ||
            !IsDrawnState(emitter->GetState()))
        {
            continue;
        }
        RenderEmitter(static_cast<MagicParticleEmitter*>(emitter), batch);
    }
    if (batch == nullptr)
    {
        if (DisplayManager* display = DisplayManager::GetInstance())
        {
            // Leaves ordinary alpha blending behind, whatever mode the lists were drawn with.
            display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
        }
    }
}

// Shared by drawing and capture. When it returns true the kit stands at the first list, whose
// particles are to be read before the next list is requested. Capture passes false for the count
// so that it does not alter the emitter's draw statistics.
bool MagicParticleSystem::BeginLists(MagicParticleEmitter* emitter, MAGIC_RENDERED_LIST& list, bool countEmptyDraws)
{
    if (emitter->GetState() == IVantleParticleEmitter::PARTICLESTATE_STOPPED ||
        !Magic_InInterval(emitter->GetKitHandle()))
    {
        return false;
    }
    Magic_CreateFirstRenderedParticlesList(emitter->GetKitHandle(), &list);
    if (countEmptyDraws)
    {
        emitter->CountDraw(list.particles == 0);
    }
    return list.particles != 0;
}

// The atlas of the first list brackets the whole emitter, even when later lists use other atlases.
// If that first atlas has no wrapper, the emitter is skipped entirely.
void MagicParticleSystem::RenderEmitter(MagicParticleEmitter* emitter, VertBatchLayer* batch)
{
    MAGIC_RENDERED_LIST list{};
    if (!BeginLists(emitter, list, true))
    {
        return;
    }
    MagicParticleAtlasWrapper* atlas = GetAtlas(list.texture_id);
    if (atlas == nullptr)
    {
        return;
    }
    atlas->BeginDrawEmitter(emitter);
    while (list.particles > 0)
    {
        // Each list names its own atlas; one without a wrapper is not drawn.
        MagicParticleAtlasWrapper* listAtlas = GetAtlas(list.texture_id);
        if (listAtlas != nullptr)
        {
            listAtlas->SetListAdditive(list.is_intense);
            listAtlas->BeginDrawParticles();
            MAGIC_PARTICLE_VERTEXES vertexes;
            for (int i = 0; i < list.particles; ++i)
            {
                // The call names neither emitter nor list: it steps through the list made last, so
                // no other list may be started inside this loop.
                if (Magic_GetNextParticleVertexes(&vertexes) == MAGIC_SUCCESS)
                {
                    listAtlas->Draw(&vertexes);
                }
            }
            if (batch != nullptr)
            {
                listAtlas->EndDrawParticlesVertBatchLayer(batch, list.is_intense);
            }
            else
            {
                listAtlas->EndDrawParticles(list.is_intense);
            }
        }
        // Overwrites the record with the next list; a particle count of zero ends the loop.
        Magic_CreateNextRenderedParticlesList(&list);
    }
    atlas->EndDrawEmitter(emitter);
}

// Appends one entry per particle and keeps what the vector already holds: lists of 3 and 2
// particles add up to 5 entries. A null emitter adds nothing.
void MagicParticleSystem::CaptureRenderData(IVantleParticleEmitter* emitter, std::vector<ExtractParticleData>& out)
{
    MAGIC_RENDERED_LIST list{};
    MagicParticleEmitter* magic = static_cast<MagicParticleEmitter*>(emitter);
    if (magic == nullptr || !BeginLists(magic, list, false) || GetAtlas(list.texture_id) == nullptr)
    {
        return;
    }
    while (list.particles > 0)
    {
        ExtractParticleData data;
        data.atlasIndex = list.texture_id;
        for (int i = 0; i < list.particles; ++i)
        {
            if (Magic_GetNextParticleVertexes(&data.vertexes) == MAGIC_SUCCESS)
            {
                out.push_back(data);
            }
        }
        Magic_CreateNextRenderedParticlesList(&list);
    }
}

SmartPtr<IVantleParticleEmitter> MagicParticleSystem::CreateEmitter(AsciiString const& name, unsigned int layer,
                                                                   Vantle::SourceLocation const& where)
{
    if (layer >= m_layers.size())
    {
        return SmartPtr<IVantleParticleEmitter>();
    }
    auto found = m_templates.find(name);
    // Dropping dead weak references on each call keeps this list from growing with every effect
    // ever created.
    m_createdEmitters.erase(std::remove_if(m_createdEmitters.begin(), m_createdEmitters.end(),
                                           [](WeakPtr<IVantleParticleEmitter> const& created) {
                                               return !created.IsAlive();
                                           }),
                            m_createdEmitters.end());
    if (found == m_templates.end())
    {
        MissingNames::Report(MissingNames::kEmitter, name._GetPtr() != nullptr ? name._GetPtr() : "",
                             MissingNames::Where(where));
        return SmartPtr<IVantleParticleEmitter>();
    }
    // The live emitter gets its own kit handle, so it runs apart from the template.
    int32_t const handle = Magic_DuplicateEmitter(found->second->GetKitHandle());
    if (handle == 0)
    {
        return SmartPtr<IVantleParticleEmitter>();
    }
    SmartPtr<IVantleParticleEmitter> emitter(new MagicParticleEmitter(handle, layer, this));
    m_emitters.push_back(emitter);
    m_createdEmitters.push_back(WeakPtr<IVantleParticleEmitter>(emitter));
    // The set must be the one for the layer given to the constructor, since ReleaseEmitter finds
    // the emitter through its draw layer.
    m_layers[layer].insert(emitter.Get());
    return emitter;
}

void MagicParticleSystem::ModifyEmitterDrawLayer(IVantleParticleEmitter* emitter, unsigned int layer)
{
    if (emitter == nullptr || emitter->GetDrawLayer() == layer || layer >= m_layers.size() ||
        emitter->GetDrawLayer() >= m_layers.size())
    {
        return;
    }
    LayerSet& current = m_layers[emitter->GetDrawLayer()];
    LayerSet::iterator found = current.find(emitter);
    // An emitter already released is in no layer, and moving it must not bring it back into one.
    if (found == current.end())
    {
        return;
    }
    current.erase(found);
    m_layers[layer].insert(emitter);
    // The stored layer changes along with the sets; if they disagreed, a later release would
    // search the wrong set.
    static_cast<MagicParticleEmitter*>(emitter)->SetDrawLayer(layer);
}

void MagicParticleSystem::AddEmitterToSystem(IVantleParticleEmitter* emitter, unsigned int layer)
{
    auto live = std::find_if(m_emitters.begin(), m_emitters.end(),
                             [emitter](SmartPtr<IVantleParticleEmitter> const& held) { return held.Get() == emitter; });
    if (emitter == nullptr || live != m_emitters.end())
    {
        return;
    }
    m_emitters.push_back(SmartPtr<IVantleParticleEmitter>(emitter));
    // An emitter with a layer out of range is kept alive by the live list, but Update and Render
    // do not reach it.
    if (layer < m_layers.size())
    {
        m_layers[layer].insert(emitter);
    }
}

// Only states change here, so the sets stay intact during the walk. Removal is left to Update.
void MagicParticleSystem::StopAllEmitters()
{
    for (LayerSet& layer : m_layers)
    {
        for (IVantleParticleEmitter* emitter : layer)
        {
            if (IsDrawnState(emitter->GetState()))
            {
                emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPED);
            }
        }
    }
}

// The index is a position in the hash map's own order, reached by stepping from the start. It
// follows neither file order nor name order, and it can shift when a template is added.
std::unordered_map<AsciiString, SmartPtr<MagicParticleEmitter>>::const_iterator
MagicParticleSystem::TemplateAt(unsigned int index) const
{
    if (index >= m_templates.size())
    {
        return m_templates.end();
    }
    return std::next(m_templates.begin(), index);
}

unsigned int MagicParticleSystem::GetNumEmitterTemplates() const
{
    return static_cast<unsigned int>(m_templates.size());
}

// The template map keeps ownership, so the pointer is good only while the template stays in it.
IVantleParticleEmitter* MagicParticleSystem::GetEmitterTemplate(unsigned int index) const
{
    auto found = TemplateAt(index);
    return found != m_templates.end() ? found->second.Get() : nullptr;
}

// The reference points at the map's key, or at the shared empty string for an index out of range;
// copy it to keep it past a Destroy.
AsciiString const& MagicParticleSystem::GetEmitterTemplateName(unsigned int index) const
{
    auto found = TemplateAt(index);
    return found != m_templates.end() ? found->first : AsciiString::EmptyString;
}

IVantleParticleEmitter* MagicParticleSystem::GetEmitterTemplate(AsciiString const& name) const
{
    auto found = m_templates.find(name);
    return found != m_templates.end() ? found->second.Get() : nullptr;
}

void MagicParticleSystem::FlushAtlas()
{
    for (auto const& [index, atlas] : m_atlases)
    {
        atlas->FlushAtlas();
    }
}

MagicParticleAtlasWrapper* MagicParticleSystem::GetAtlas(int index) const
{
    auto found = m_atlases.find(index);
    return found != m_atlases.end() ? found->second.get() : nullptr;
}

} // namespace Vantle
