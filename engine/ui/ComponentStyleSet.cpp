/*
 * Holds styles in a list searched linearly by id, so insertion order is kept and lookups ignore
 * case.
 */
#include "ui/ComponentStyleSet.h"

#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{
namespace QuoinUI
{

ComponentStyleSet::ComponentStyleSet(AsciiString const& path) : m_path(path) {}

ComponentStyleSet::~ComponentStyleSet() = default;

ComponentInstantiationDefinition* ComponentStyleSet::Find(AsciiString const& id) const
{
    for (auto const& entry : m_styles)
    {
        if (entry.first.GetValue().EqualsI(id))
            return entry.second.get();
    }
    return nullptr;
}

bool ComponentStyleSet::Add(AsciiString const& id, std::unique_ptr<ComponentInstantiationDefinition>& definition)
{
    // Checked before the move, so a refused definition stays with the caller. With "Button"
    // stored, adding "button" returns false.
    if (Find(id) != nullptr)
        return false;
    m_styles.emplace_back(StyleId(id), std::move(definition));
    return true;
}

} // namespace QuoinUI
} // namespace Vantle
