#include "audio/cues/SoundLoadJob.h"

#include "audio/sound/SoundManager.h"

void SoundLoadJob::AddSound(Vantle::AsciiString const& name, bool streaming)
{
    m_sounds.push_back(Entry{name, streaming});
}

void SoundLoadJob::Begin()
{
    for (Entry const& entry : m_sounds)
    {
        Vantle::SoundManager::GetInstance()->PreLoadSound(entry.m_name._GetPtr(), entry.m_streaming);
    }
    m_sounds.clear();
}
