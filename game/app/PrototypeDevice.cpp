#include "game/app/Prototype.h"

#include "game/world/WorldManager.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
namespace PrototypeDeviceLocal
{
const char* const kPhone = "iphone";
const char* const kTablet = "ipad";
/// The newest phone and tablet models that still get the low-memory treatment.
const int kLastLowMemoryPhone = 9;
const int kLastLowMemoryTablet = 6;
const float kLowMemoryRenderScale = 2.0f;

bool InRange(int model, int last)
{
    return model >= 1 && model <= last;
}
} // namespace PrototypeDeviceLocal
} // namespace

int Prototype::CheckDevice(char const* name)
{
    std::string model = GetHardwareName() != nullptr ? GetHardwareName() : "";
    for (char& c : model)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    size_t const nameLength = name != nullptr ? std::strlen(name) : 0;
    if (model.compare(0, nameLength, name != nullptr ? name : "") != 0)
    {
        return -1;
    }
    std::string const rest = model.substr(nameLength);
    size_t const comma = rest.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == rest.size())
    {
        return -1;
    }
    return std::atoi(rest.substr(0, comma).c_str());
}

bool Prototype::IsLowMemoryDevice()
{
    using namespace PrototypeDeviceLocal;
    if (m_lowMemoryDecided)
    {
        return m_lowMemory;
    }
    m_lowMemoryDecided = true;
    m_lowMemory = InRange(CheckDevice(kPhone), kLastLowMemoryPhone) || InRange(CheckDevice(kTablet), kLastLowMemoryTablet);
    if (m_lowMemory)
    {
        m_renderScale = kLowMemoryRenderScale;
    }
    return m_lowMemory;
}

Vantle::SmartPtr<Vantle::Texture> Prototype::LoadTexture(Vantle::AsciiString const& name)
{
    if (IsLowMemoryDevice())
    {
        return Vantle::DownScaleTextureLoader::Load(name, true, static_cast<unsigned>(m_renderScale));
    }
    return Vantle::TextureManager::GetInstance()->Load(name);
}

GameAnalyticsState::Progress Prototype::GetProgress() const
{
    GameAnalyticsState::Progress progress;
    WorldManager const* world = GetWorldManager();
    if (world == nullptr)
    {
        return progress;
    }
    WorldManager::ProgressInfo const& campaign = world->GetProgress();
    progress.m_threatLevel = campaign.m_threatLevel;
    progress.m_capitalProgression = campaign.m_capitalProgression;
    progress.m_prestige = campaign.m_prestigeLevel;
    progress.m_restarts = campaign.m_restartCount;
    progress.m_lastFailed = campaign.m_lastFailedThreatLevel;
    return progress;
}
