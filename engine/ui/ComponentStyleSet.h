#pragma once

#include "core/text/AsciiString.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <memory>
#include <utility>
#include <vector>

namespace Vantle
{

class ComponentInstantiationDefinition;

namespace QuoinUI
{

/// A file of named styles that overrides the project's default styles of the same names.
class ComponentStyleSet
{
public:
    typedef Internal::IDString<Internal::IDStringTableDefault> StyleId;
    typedef std::vector<std::pair<StyleId, std::unique_ptr<ComponentInstantiationDefinition>>> StyleList;

    explicit ComponentStyleSet(AsciiString const& path);
    ~ComponentStyleSet();
    ComponentStyleSet(ComponentStyleSet const&) = delete;
    ComponentStyleSet& operator=(ComponentStyleSet const&) = delete;

    AsciiString const& GetPath() const { return m_path; }
    /// The entry of the id (ignoring case), or null.
    ComponentInstantiationDefinition* Find(AsciiString const& id) const;
    /// Takes the definition; false (and the definition kept by the caller) when the id is taken.
    bool Add(AsciiString const& id, std::unique_ptr<ComponentInstantiationDefinition>& definition);
    /// In file order.
    StyleList const& GetStyles() const { return m_styles; }

private:
    AsciiString m_path;
    StyleList m_styles;
};

} // namespace QuoinUI
} // namespace Vantle
