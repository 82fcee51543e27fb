#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/shaders/Effect.h"

#include <vector>

namespace Vantle
{

class DefineList;
class VertexElement;

/// Loads effects by name and keeps them for the rest of the run, so one name gives one effect.
class EffectManager
{
public:
    /// The one manager; main thread only.
    static EffectManager m_instance;

    EffectManager() = default;
    /// Releases every effect.
    ~EffectManager();

    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    /// The effect of that name, loading it when there is none; with force a new one is loaded even
    /// when one exists (later loads without force still find the first). Null when its program
    /// cannot be loaded. The vertex elements are not consulted; the defines may be null.
    SmartPtr<Effect> Load(const AsciiString& name, bool force, const std::vector<VertexElement>* vertexElements,
                          const DefineList* defines);
    /// The first effect in load order with that name hash, or null.
    SmartPtr<Effect> Find(u32 nameHash) const;
    /// Creates and loads one effect; null when it does not load.
    SmartPtr<Effect> LoadAnimInternal(const AsciiString& name, const std::vector<VertexElement>* vertexElements,
                                      const DefineList* defines);
    void ReleaseAll();

private:
    std::vector<SmartPtr<Effect>> m_effects;
};

} // namespace Vantle
