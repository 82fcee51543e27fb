/*
 * Shows a frame count for roughly the last second in a child text, and a once-a-second sample of
 * it in a second text if one is found. OnFinishedLoading finds or makes the texts, and Update then
 * passes the engine's frame number and clock to CountFrame. CountFrame takes the sample from the
 * record queue first, then has PushNewFrameRecord trim and extend that queue, and last writes the
 * new count. Both texts are held by weak pointers checked at each use, so counting goes on without
 * them.
 */
#include "ui/widgets/diagnostics/ComponentFPS.h"

#include "core/runtime/Timing.h"
#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace Vantle
{

namespace
{
namespace FpsLocal
{
const u32 kFpsCategoryBits = 1;
/// The counting window and the sampling interval.
const u64 kOneSecondMicroseconds = 1000000;
const float kCountTextWidth = 100.0f;
const float kCountTextHeight = 30.0f;
char const* const kCountTextPath = "@fpsText";
char const* const kCountTextId = "fpsText";
char const* const kIntervalTextPath = "@fpsIntervalText";

// Gives null both for a missing component and for one that is not a text, so callers treat the two
// alike.
Component* FindText(Component* from, char const* path)
{
    Component* found = from->GetComponent(AsciiString(path));
    return found != nullptr && found->IsInstanceOf(ComponentText::GetTypeInfoStatic()) ? found : nullptr;
}

void ShowCount(Component* text, u32 count)
{
    SetNamedProperty(text, "text", AsciiString(std::to_string(count).c_str()));
}
} // namespace FpsLocal
} // namespace

UIComponentTypeInfo& ComponentFPS::GetTypeInfoStatic()
{
    // Built on the first call, so it exists even when another static initialiser asks for it
    // early.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentFPS"), QuoinUI::GenerateCustomTypeId(),
                                          FpsLocal::kFpsCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_fpsTypeRegistration = ComponentFPS::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentFPS::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentFPS>(ComponentFPS::GetTypeInfoStatic());
}

ComponentFPS::ComponentFPS() : m_windowSpan(0), m_windowCount(0), m_lastSampleTime(0), m_sampledCount(0)
{
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentFPS::~ComponentFPS() = default;

void ComponentFPS::OnFinishedLoading()
{
    using namespace FpsLocal;
    ComponentVisual::OnFinishedLoading();
    Component* count = FindText(this, kCountTextPath);
    if (count == nullptr)
    {
        GameCore::GameCoreEntity* created =
            GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(kCountTextId)), ComponentText::GetTypeInfoStatic());
        count = created != nullptr ? static_cast<Component*>(created) : nullptr;
        // Only a text made here gets these layout values; one found by path keeps its own.
        SetNamedProperty(count, "dock", AsciiString("Left"));
        SetNamedProperty(count, "alignment", AsciiString("CenterRight"));
        SetNamedProperty(count, "width", kCountTextWidth);
        SetNamedProperty(count, "height", kCountTextHeight);
        SetNamedProperty(count, "localiseText", false);
    }
    if (count != nullptr)
    {
        count->SetCanDelete(false);
        count->SetCanRename(false);
    }
    m_countText = count;
    m_intervalText = FindText(this, kIntervalTextPath);
}

void ComponentFPS::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    CountFrame(Timing::GetCurrentFrameCount(), Timing::GetCurrentMicroseconds(), seconds);
}

void ComponentFPS::CountFrame(u64 frame, u64 microseconds, float seconds)
{
    // The first call with a non-zero time only starts the interval. With a start at 5000000, a
    // frame at 6000000 takes no sample, but one at 6000001 does and becomes the new start.
    FrameRecord record;
    record.m_frame = frame;
    record.m_time = microseconds;
    record.m_frameTime = seconds;
    if (m_lastSampleTime == 0)
        m_lastSampleTime = microseconds;
    else if (microseconds - m_lastSampleTime > FpsLocal::kOneSecondMicroseconds)
    {
        // The queue before this frame's record.
        m_sampledCount = static_cast<u32>(m_records.size());
        if (Component* interval = m_intervalText.Get())
            FpsLocal::ShowCount(interval, m_sampledCount);
        m_lastSampleTime = microseconds;
    }
    PushNewFrameRecord(record);
    if (Component* count = m_countText.Get())
        FpsLocal::ShowCount(count, m_windowCount);
}

// Both early returns store the record but leave span and count unchanged: after the very first
// frame the count is still 0, and the next growing frame number makes it 2.
void ComponentFPS::PushNewFrameRecord(FrameRecord const& record)
{
    if (m_records.empty())
    {
        m_records.push_back(record);
        return;
    }
    // The same frame again, or a counter that went back: start over.
    if (m_records.back().m_frame >= record.m_frame)
    {
        m_records.clear();
        m_records.push_back(record);
        return;
    }
    const u64 newest = m_records.back().m_time;
    // Age is measured from the last queued record, not the incoming one. With times 0, 500000 and
    // 1000000 queued, a frame at 1016000 removes nothing, giving a count of 4 and a span of
    // 1016000. The last queued record has age 0, so the loop never empties the queue.
    while (!m_records.empty() && newest - m_records.front().m_time > FpsLocal::kOneSecondMicroseconds)
        m_records.pop_front();
    m_records.push_back(record);
    m_windowSpan = record.m_time - m_records.front().m_time;
    m_windowCount = static_cast<u32>(m_records.size());
}

} // namespace Vantle
