#pragma once

#include "core/runtime/Timing.h"
#include "definitions/properties/IPropertyMapOwner.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"

#include <vector>

namespace PropertyTestSupport
{

/// Records every change a property map reports to its entity.
class RecordingOwner : public Vantle::IPropertyMapOwner
{
public:
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override { m_changes.push_back(entry); }
    int CountFor(Vantle::UIPropertyMapEntryGeneric const* entry) const
    {
        int count = 0;
        for (Vantle::UIPropertyMapEntryGeneric const* changed : m_changes)
        {
            count += changed == entry ? 1 : 0;
        }
        return count;
    }

    std::vector<Vantle::UIPropertyMapEntryGeneric*> m_changes;
};

/// Moves the engine frame counter on by one.
inline void AdvanceFrame()
{
    const u64 before = Vantle::Timing::GetCurrentFrameCount();
    while (Vantle::Timing::GetCurrentFrameCount() == before)
    {
        Vantle::Timing::Update();
    }
}

} // namespace PropertyTestSupport
