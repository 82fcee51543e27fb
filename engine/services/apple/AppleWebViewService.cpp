/*
 * Creates, finds and removes named web view sessions and keeps their views stacked by layer and
 * order. The vector owns the sessions in creation order, while the name map only points at them,
 * so both must change together. Creating a session raises the views again from lowest to highest,
 * using StacksBelow as the ordering. Update drives the installed host, if there is one.
 */
#include "services/apple/AppleWebViewService.h"

#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/AppleWebViewHost.h"
#include "services/apple/AppleWebViewSession.h"
#include "services/apple/Provider_Apple.h"

#include <set>

namespace
{
namespace AppleWebViewServiceLocal
{
const i32 kTopLayer = 2;
const i32 kMiddleLayer = 1;
const i32 kBottomLayer = 0;

// Compares the sessions, not their addresses, so the set below iterates from the lowest view to
// the highest.
struct StackOrder
{
    bool operator()(const Vantle::AppleWebViewSession* a, const Vantle::AppleWebViewSession* b) const
    {
        return Vantle::AppleWebViewService::StacksBelow(*a, *b);
    }
};
} // namespace AppleWebViewServiceLocal
} // namespace

namespace Vantle
{

AppleWebViewService::AppleWebViewService() : m_sessionsByName(), m_sessions() {}

// Destroying the owned sessions needs their complete type, which is included here.
AppleWebViewService::~AppleWebViewService() = default;

AsciiString AppleWebViewService::GetProviderName() const
{
    return AsciiString(Provider_Apple::kProviderName);
}

void AppleWebViewService::Update()
{
    AppleWebViewHost* host = AppleWebViewHost::GetInstance();
    if (host != nullptr)
        host->Update();
}

// True when a belongs under b: the layer decides first, and the order only within the same layer.
// With a in layer 1, order 9 and b in layer 2, order 0, the top case sees different layers and
// returns true despite the higher order. Equal layer and order give false both ways, which makes a
// set treat the two as duplicates.
bool AppleWebViewService::StacksBelow(const IWebViewSession& a, const IWebViewSession& b)
{
    using namespace AppleWebViewServiceLocal;
    const i32 layerA = a.GetLayer();
    const bool byOrder = a.GetOrder() < b.GetOrder();
    switch (b.GetLayer())
    {
    case kTopLayer:
        return layerA != kTopLayer || byOrder;
    case kMiddleLayer:
        if (layerA == kBottomLayer)
            return true;
        if (layerA == kTopLayer)
            return false;
        return byOrder;
    case kBottomLayer:
        return layerA == kBottomLayer && byOrder;
    default:
        return false;
    }
}

// Names are unique: a null name or one already in use gives null and changes nothing. The service
// owns the returned session until RemoveSession.
IWebViewSession* AppleWebViewService::CreateSession(const char* name, i32 layer, i32 order)
{
    if (name == nullptr || m_sessionsByName.count(name) != 0)
        return nullptr;
    m_sessions.push_back(std::make_unique<AppleWebViewSession>(name, layer, order));
    AppleWebViewSession* session = m_sessions.back().get();
    m_sessionsByName[name] = session;
    if (m_sessions.size() >= 2)
    {
        // Sessions with the same layer and order count once: only the earliest is raised.
        std::set<AppleWebViewSession*, AppleWebViewServiceLocal::StackOrder> stacked;
        for (const std::unique_ptr<AppleWebViewSession>& listed : m_sessions)
            stacked.insert(listed.get());
        // Each call puts a view above those raised before it, so the last one ends on top: layers
        // 2, 0, 1 are raised as 0, 1, 2.
        for (AppleWebViewSession* listed : stacked)
            listed->BringToFront();
    }
    return session;
}

void AppleWebViewService::RemoveSession(IWebViewSession* session)
{
    if (session == nullptr)
        return;
    // Disabled while the service still lists it, before ownership passes to the caller.
    session->Disable();
    for (std::vector<std::unique_ptr<AppleWebViewSession>>::iterator listed = m_sessions.begin();
         listed != m_sessions.end(); ++listed)
    {
        if (listed->get() == session)
        {
            // The caller owns the session from now on.
            static_cast<void>(listed->release());
            // Erasing invalidates the iterator, so the loop has to stop here.
            m_sessions.erase(listed);
            break;
        }
    }
    // The session is still alive because it was released, not deleted, so its name can be read.
    m_sessionsByName.erase(session->GetName());
}

bool AppleWebViewService::GetRootViewSize(i32& width, i32& height)
{
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    return platform != nullptr && platform->GetRootViewSize(width, height);
}

// Indices follow creation order and shift down when an earlier session is removed; an index out of
// range gives null.
IWebViewSession* AppleWebViewService::GetSessionAt(i32 index) const
{
    if (index < 0 || index >= GetSessionCount())
        return nullptr;
    return m_sessions[static_cast<size_t>(index)].get();
}

IWebViewSession* AppleWebViewService::FindSession(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_sessionsByName.find(name);
    return found != m_sessionsByName.end() ? found->second : nullptr;
}

} // namespace Vantle
