#include "audio/output/IAudioSession.h"

#include <atomic>

namespace Vantle
{
namespace Audio
{

namespace
{
// Read by the audio thread, installed by the main thread.
std::atomic<IAudioSession*> s_session{nullptr};
} // namespace

IAudioSession* IAudioSession::GetInstance()
{
    return s_session.load(std::memory_order_acquire);
}

void IAudioSession::SetInstance(IAudioSession* session)
{
    s_session.store(session, std::memory_order_release);
}

} // namespace Audio
} // namespace Vantle
