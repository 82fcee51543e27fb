/*
 * Answers version questions from the first service that has something to say, and syncs the
 * services again when the first one loses its answer. m_lastVersionUpdate links one Sync to the
 * next; GetVersionUpdate and GetStoreUrl neither read nor change it.
 */
#include "services/aggregates/VersionServiceAggregate.h"

namespace Vantle
{

// Starting at 0 and not at 4 lets the very first Sync set off a round when the first service has
// no answer yet.
VersionServiceAggregate::VersionServiceAggregate() : m_lastVersionUpdate(VERSIONUPDATE_NONE) {}

void VersionServiceAggregate::Sync()
{
    // The aggregate is the one of its interface, so its first service is the first one the
    // manager registered under "IVersionService".
    IVersionServiceAggregate* first =
        m_services.empty() ? nullptr : static_cast<IVersionServiceAggregate*>(m_services.front());
    if (first == nullptr)
    {
        return;
    }
    // Acts on the change only: a first service that stays at 4 sets off one round of syncs, and
    // another follows only after a Sync has recorded some other value.
    if (first->GetVersionUpdate() == VERSIONUPDATE_NO_ANSWER && m_lastVersionUpdate != VERSIONUPDATE_NO_ANSWER)
    {
        ForEachEnabled([](IVersionServiceAggregate& service) { service.Sync(); });
    }
    // The syncs may change the list, so first is used again only if it is still there. Its state
    // is read afresh because the sync may have brought an answer.
    if (IsListed(first))
    {
        m_lastVersionUpdate = first->GetVersionUpdate();
    }
}

i32 VersionServiceAggregate::GetVersionUpdate()
{
    i32 answer = VERSIONUPDATE_NONE;
    FirstTrue(
        [&answer](IVersionServiceAggregate& service)
        {
            const i32 update = service.GetVersionUpdate();
            // Only 4 moves the search on; 0 is an answer like any other, so services reporting 4,
            // 0 and 2 give 0.
            if (update == VERSIONUPDATE_NO_ANSWER)
            {
                return false;
            }
            answer = update;
            return true;
        });
    return answer;
}

const char* VersionServiceAggregate::GetStoreUrl()
{
    const char* url = nullptr;
    FirstTrue(
        [&url](IVersionServiceAggregate& service)
        {
            url = service.GetStoreUrl();
            // Only null moves the search on; an empty string would count as a URL.
            return url != nullptr;
        });
    return url;
}

} // namespace Vantle
