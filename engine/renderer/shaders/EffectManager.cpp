/*
 * Loads effects by name and keeps each successful one in a vector. Load hashes the name and,
 * unless forced, asks Find for a stored effect with that hash; otherwise LoadAnimInternal creates
 * one and Load appends it. A failed load is not stored, so the next request for the name tries
 * again.
 */
#include "renderer/shaders/EffectManager.h"

#include "core/text/StringHash.h"

namespace Vantle
{

EffectManager EffectManager::m_instance;

EffectManager::~EffectManager()
{
    ReleaseAll();
}

SmartPtr<Effect> EffectManager::Load(const AsciiString& name, bool force,
                                     const std::vector<VertexElement>* vertexElements, const DefineList* defines)
{
    const u32 hash = StringHash(name._GetPtr(), static_cast<int>(name.GetLength()));
    if (!force)
    {
        if (SmartPtr<Effect> found = Find(hash))
        {
            return found;
        }
    }
    SmartPtr<Effect> effect = LoadAnimInternal(name, vertexElements, defines);
    if (effect)
    {
        m_effects.push_back(effect);
    }
    return effect;
}

SmartPtr<Effect> EffectManager::Find(u32 nameHash) const
{
    for (const SmartPtr<Effect>& effect : m_effects)
    {
        if (effect->GetNameHash() == nameHash)
        {
            return effect;
        }
    }
    return SmartPtr<Effect>();
}

SmartPtr<Effect> EffectManager::LoadAnimInternal(const AsciiString& name,
                                                 const std::vector<VertexElement>* vertexElements,
                                                 const DefineList* defines)
{
    SmartPtr<Effect> effect(new Effect());
    // Must be computed exactly as in Load, because Find compares nothing but this hash.
    effect->SetNameHash(StringHash(name._GetPtr(), static_cast<int>(name.GetLength())));
    effect->SetName(std::string(name._GetPtr(), name.GetLength()));
    if (!effect->Load(name._GetPtr(), vertexElements, defines))
    {
        return SmartPtr<Effect>();
    }
    return effect;
}

void EffectManager::ReleaseAll()
{
    // Drops the manager's references only; an effect held by another SmartPtr lives on.
    m_effects.clear();
}

} // namespace Vantle
