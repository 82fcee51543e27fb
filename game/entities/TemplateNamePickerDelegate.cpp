/*
 * Builds the delegates that fill a choice list with the template ids of an entity builder. Each
 * factory function makes a picker from a builder name or a builder pointer and binds it into a
 * delegate. When the delegate is called, GetChildName finds the builder if it only has a name,
 * then appends the ids.
 */
#include "TemplateNamePickerDelegate.h"

#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"
#include "properties/GamePropertyContainer.h"

namespace
{
namespace TemplateNamePickerDelegateLocal
{
typedef TemplateNamePickerDelegate::PickerDelegate PickerDelegate;

PickerDelegate Bind(TemplateNamePickerDelegate const& picker)
{
    PickerDelegate bound;
    // The picker passed in is a temporary of the factory functions, so the delegate needs its own
    // copy; a reference would dangle once they return.
    bound.EmplaceCallee<PickerDelegate::CopyMemberCallee<TemplateNamePickerDelegate>>(
        picker, &TemplateNamePickerDelegate::GetChildName);
    return bound;
}
} // namespace TemplateNamePickerDelegateLocal
} // namespace

TemplateNamePickerDelegate::TemplateNamePickerDelegate(Vantle::AsciiString const& builderName, IEntityBuilder* builder,
                                                       bool includeEmpty)
    : m_builderName(builderName), m_builder(builder), m_includeEmpty(includeEmpty)
{
}

void TemplateNamePickerDelegate::GetChildName(std::vector<Vantle::AsciiString>& names, GameProperty*)
{
    // A builder that is found is kept for later calls. A failed lookup leaves the pointer null and
    // is tried again next time, so a picker can be made before its builder exists.
    if (m_builder == nullptr)
    {
        EntityManager* manager = EntityManager::GetInstance();
        m_builder = manager != nullptr ? manager->GetBuilder(m_builderName) : nullptr;
    }
    if (m_builder == nullptr)
    {
        return;
    }
    if (m_includeEmpty)
    {
        names.push_back(Vantle::AsciiString());
    }
    int const count = m_builder->GetPropertyTemplateCount();
    for (int index = 0; index < count; ++index)
    {
        GamePropertyContainer* candidate = m_builder->GetPropertyTemplate(index);
        // Empty slots are skipped, and the empty choice shifts the rest by one, so a position in
        // the list is not a template index.
        if (candidate != nullptr)
        {
            names.push_back(candidate->GetID());
        }
    }
}

bool TemplateNamePickerDelegate::operator==(TemplateNamePickerDelegate const& other) const
{
    return m_builder == other.m_builder && m_includeEmpty == other.m_includeEmpty && m_builderName == other.m_builderName;
}

TemplateNamePickerDelegate::PickerDelegate MakeTemplateNamePickerDelegate(Vantle::AsciiString const& builderName,
                                                                          bool includeEmpty)
{
    return TemplateNamePickerDelegateLocal::Bind(TemplateNamePickerDelegate(builderName, nullptr, includeEmpty));
}

TemplateNamePickerDelegate::PickerDelegate MakeTemplateNamePickerDelegate(IEntityBuilder* builder, bool includeEmpty)
{
    // Without this check the picker would have neither a builder nor a given name, and would go
    // searching the manager.
    if (builder == nullptr)
    {
        return TemplateNamePickerDelegate::PickerDelegate();
    }
    return TemplateNamePickerDelegateLocal::Bind(TemplateNamePickerDelegate(Vantle::AsciiString(), builder, includeEmpty));
}
