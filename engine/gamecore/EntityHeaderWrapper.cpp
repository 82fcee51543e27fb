/*
 * Gives each wrapper its header on the first `Get` and keeps clones from writing to the shared
 * placeholder.
 */
#include "gamecore/EntityHeaderWrapper.h"

#include "gamecore/EntityHeader.h"

namespace Vantle
{
namespace GameCore
{

EntityHeader* EntityHeaderWrapperUtil::GetPlaceholderHeaderInstance()
{
    // Never freed: entities destroyed during static destruction may still reach it.
    static EntityHeader* s_placeholder = new EntityHeader();
    return s_placeholder;
}

EntityHeaderWrapper::~EntityHeaderWrapper()
{
    if (m_header != nullptr)
        EntityHeader::Destroy(m_header);
}

EntityHeader& EntityHeaderWrapper::Get()
{
    if (m_header == nullptr)
        m_header = EntityHeader::Create();
    return *m_header;
}

void EntityHeaderWrapper::CloneFrom(EntityHeaderWrapper& other)
{
    EntityHeader& own = Get();
    EntityHeader& source = other.Get();
    // `Create` returns the placeholder, so a wrapper filled by `Get` stops here; copying would
    // change the state every entity sees and mark the header as cloned from itself.
    if (&own == EntityHeaderWrapperUtil::GetPlaceholderHeaderInstance())
        return;
    own.CloneFrom(source);
}

} // namespace GameCore
} // namespace Vantle
