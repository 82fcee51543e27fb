#pragma once

#include "core/text/AsciiString.h"
#include "core/threads/Job.h"

#include <vector>

/// Preloads a list of sounds on a worker thread. It holds its own copies of the names and
/// touches nothing but the sound manager's preload.
class SoundLoadJob : public Vantle::Job
{
public:
    struct Entry
    {
        Vantle::AsciiString m_name;
        bool m_streaming;
    };

    void AddSound(Vantle::AsciiString const& name, bool streaming);
    std::vector<Entry> const& GetSounds() const { return m_sounds; }

protected:
    void Begin() override;

private:
    std::vector<Entry> m_sounds;
};
