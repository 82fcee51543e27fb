#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

#include <vector>

class GameProperty;
class IEntityBuilder;

/// The choice-list callback of a plain string property that lists a builder's template names.
/// The builder is given, or named and looked up in the game's entity manager when first needed.
class TemplateNamePickerDelegate
{
public:
    typedef Vantle::Delegate<void(std::vector<Vantle::AsciiString>&, GameProperty*)> PickerDelegate;

    TemplateNamePickerDelegate(Vantle::AsciiString const& builderName, IEntityBuilder* builder, bool includeEmpty);

    /// Appends the empty choice (when asked for) and every template id in template order;
    /// nothing while the builder cannot be found. The property is not used.
    void GetChildName(std::vector<Vantle::AsciiString>& names, GameProperty* property);

    bool operator==(TemplateNamePickerDelegate const& other) const;

private:
    Vantle::AsciiString m_builderName;
    /// Not owning: the entity manager owns its builders. Null until found.
    IEntityBuilder* m_builder;
    bool m_includeEmpty;
};

/// A choice-list delegate over the templates of the builder registered under that name.
TemplateNamePickerDelegate::PickerDelegate MakeTemplateNamePickerDelegate(Vantle::AsciiString const& builderName,
                                                                          bool includeEmpty);
/// A choice-list delegate over that builder's templates; empty when the builder is null.
TemplateNamePickerDelegate::PickerDelegate MakeTemplateNamePickerDelegate(IEntityBuilder* builder, bool includeEmpty);
