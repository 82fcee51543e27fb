#include "audio/cues/SoundLoadJob.h"

#include "audio/sound/SoundManager.h"

void SoundLoadJob::AddSound(Vantle::AsciiString const& name, bool streaming)
{
    m_sounds.push_back(Entry{name, streaming});
}

void SoundLoadJob::Begin()
{
    // A worker thread: the manager stays until the preloads are done, and a game already ended
    // loads nothing.
    Vantle::SoundManager::ScopedUse const sound;
    for (Entry const& entry : m_sounds)
    {
        if (sound)
        {
            sound->PreLoadSound(entry.m_name._GetPtr(), entry.m_streaming);
        }
    }
    m_sounds.clear();
}
