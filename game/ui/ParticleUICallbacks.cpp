/*
 * Gives UI screens two callbacks, one that spawns a particle emitter at a component and one that
 * stops the tracked emitters. A spawn call may ask for tracking, which puts a reference to its
 * emitter into a list shared by the whole class. Emitters leave that list only through the release
 * function, which the stop callback calls in its hard form and other code can call in either form.
 * Spawning goes through the game host, so the host must outlive the callback.
 */
#include "ParticleUICallbacks.h"

#include "definitions/textforms/Serialization.h"
#include "game/base/GamePropertyEnums.h"
#include "game/world/IGameHost.h"
#include "properties/EnumDefinition.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/ComponentVisual.h"

namespace
{
namespace ParticleUICallbacksLocal
{
Vantle::AsciiString const kString("String");
Vantle::AsciiString const kBool("Bool");
Vantle::AsciiString const kComponent("Component");
// Positions of the two optional parameters; they must match the order of the type list in
// ParamTypes.
const size_t kLoopingParam = 3;
const size_t kTrackingParam = 4;

bool Flag(Vantle::UICallback::Parameter const& parameter)
{
    return Vantle::Deserialize<bool>(parameter.GetValue()._GetPtr());
}

/// The layer's value; a name the enumeration lacks gives 0.
unsigned int DrawLayerOf(Vantle::AsciiString const& name)
{
    // A missing enumeration gives 0 as well, so a layer name that cannot be resolved still spawns
    // the emitter, on layer 0.
    EnumDefinition const* layers = FindEnumDefinition(Vantle::AsciiString("DrawLayer"));
    int const value = layers != nullptr ? layers->GetValue(name) : 0;
    return static_cast<unsigned int>(value);
}
} // namespace ParticleUICallbacksLocal
} // namespace

std::vector<std::unique_ptr<ParticleUICallbacks::EmitterSlot>> ParticleUICallbacks::m_trackedUIParticles;

void ParticleUICallbacks::ReleaseTrackedUIParticles(bool hard)
{
    while (!m_trackedUIParticles.empty())
    {
        std::unique_ptr<EmitterSlot>& slot = m_trackedUIParticles.back();
        // A slot can be empty, because Call adds it before it knows whether an emitter can be
        // created.
        if (slot && *slot)
        {
            (*slot)->SetState(hard ? Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED
                                   : Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPING);
        }
        // Destroys the slot and with it the list's reference, so the state has to be set before
        // this. The reference taken above is invalid from here on.
        m_trackedUIParticles.pop_back();
    }
}

// Accepts three to five parameters: component, template and layer are required, looping and
// tracked may be left out.
ParticleUICallbacks::UICallback_SpawnParticle::UICallback_SpawnParticle(IGameHost& host)
    : GameUICallback("SpawnParticle", 3, 5), m_host(host)
{
}

Vantle::AsciiString const* ParticleUICallbacks::UICallback_SpawnParticle::ParamTypes(int& count) const
{
    using namespace ParticleUICallbacksLocal;
    static Vantle::AsciiString const s_types[] = {kComponent, kString, kString, kBool, kBool};
    return Types(s_types, count);
}

Vantle::UIMessageResponse::UIMessageResponse
ParticleUICallbacks::UICallback_SpawnParticle::Call(Vantle::Component* caller, std::vector<Parameter> const& parameters)
{
    using namespace ParticleUICallbacksLocal;
    // Guards the indexing below: once it passes, entries 0 to 2 exist. The optional entries are
    // still checked against the size before use.
    if (!HasParamCount(parameters))
    {
        return Vantle::UIMessageResponse::Continue;
    }
    unsigned int const layer = DrawLayerOf(parameters[2].GetValue());
    EmitterSlot* slot = nullptr;
    if (parameters.size() > kTrackingParam && Flag(parameters[kTrackingParam]))
    {
        // Each slot is allocated on its own, so the raw pointer stays valid even if the list grows
        // and moves its entries. When no particle system or emitter is available below, the slot
        // stays empty and still counts in GetTrackedCount until the next release.
        m_trackedUIParticles.push_back(std::make_unique<EmitterSlot>());
        slot = m_trackedUIParticles.back().get();
    }
    Vantle::IVantleParticleSystem* system = m_host.GetParticles();
    if (system == nullptr)
    {
        return Vantle::UIMessageResponse::Continue;
    }
    EmitterSlot emitter = system->CreateEmitter(parameters[1].GetValue(), layer);
    if (!emitter)
    {
        return Vantle::UIMessageResponse::Continue;
    }
    if (slot != nullptr)
    {
        *slot = emitter;
    }
    Vantle::Component* found = GetComponent(caller, parameters[0].GetValue());
    // When the component is missing or not a visual one, the emitter still exists but gets neither
    // position nor scale from here.
    if (found != nullptr && found->IsInstanceOf(Vantle::ComponentVisual::GetTypeInfoStatic()))
    {
        _Vector3<float> const position = static_cast<Vantle::ComponentVisual*>(found)->GetAbsolutePosition();
        // Only x and y are taken from the component; depth is set to 0, as the order of drawing
        // comes from the layer given at creation.
        emitter->SetPosition(_Vector3<float>(position.x, position.y, 0.0f));
        if (Vantle::UserInterfaceManager::IsInstanceValid())
        {
            emitter->SetScale(Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceToViewportBaseScale());
        }
    }
    // Tests that the parameter is present, not its value: with three parameters the template's own
    // looping stays, while a fourth of "false" forces looping off.
    if (parameters.size() > kLoopingParam)
    {
        emitter->ForceLooping(Flag(parameters[kLoopingParam]));
    }
    return Vantle::UIMessageResponse::Continue;
}

ParticleUICallbacks::UICallback_StopParticles::UICallback_StopParticles() : GameUICallback("StopParticlesHard", 0, 0) {}

Vantle::AsciiString const* ParticleUICallbacks::UICallback_StopParticles::ParamTypes(int& count) const
{
    return GameUICallback::ParamTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse ParticleUICallbacks::UICallback_StopParticles::Call(Vantle::Component*,
                                                                                                 std::vector<Parameter> const&)
{
    // Affects the tracked emitters of every screen, since the list is shared; emitters spawned
    // without tracking are not reached.
    ReleaseTrackedUIParticles(true);
    return Vantle::UIMessageResponse::Continue;
}

// The caller owns the returned callbacks. The spawn callback keeps a reference to the host, not a
// copy.
std::vector<std::unique_ptr<Vantle::UICallback>> ParticleUICallbacks::Create(IGameHost& host)
{
    std::vector<std::unique_ptr<Vantle::UICallback>> callbacks;
    callbacks.push_back(std::make_unique<UICallback_SpawnParticle>(host));
    callbacks.push_back(std::make_unique<UICallback_StopParticles>());
    return callbacks;
}
