#include "EntityGameLinks.h"

namespace
{
namespace EntityGameLinksLocal
{
Vantle::VertBatchBase* s_vertBatch = nullptr;

EntityGameLinks::StateNameQuery& StateQuery()
{
    static EntityGameLinks::StateNameQuery s_query;
    return s_query;
}
} // namespace EntityGameLinksLocal
} // namespace

namespace EntityGameLinks
{

void SetVertBatch(Vantle::VertBatchBase* batch)
{
    EntityGameLinksLocal::s_vertBatch = batch;
}

Vantle::VertBatchBase* GetVertBatch()
{
    return EntityGameLinksLocal::s_vertBatch;
}

void SetCurrentStateNameQuery(StateNameQuery const& query)
{
    EntityGameLinksLocal::StateQuery() = query;
}

Vantle::AsciiString GetCurrentStateName()
{
    return EntityGameLinksLocal::StateQuery()();
}

} // namespace EntityGameLinks
