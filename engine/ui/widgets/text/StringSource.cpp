#include "ui/widgets/text/StringSource.h"

namespace Vantle
{

namespace
{

/// The source MakeStringSource makes: a copy of one fixed text.
class FixedStringSource : public StringSource
{
public:
    explicit FixedStringSource(std::string const& text) : m_text(text) {}
    std::string GetText() const override { return m_text; }

private:
    std::string m_text;
};

} // namespace

StringSourcePtr MakeStringSource(std::string const& text)
{
    return StringSourcePtr(new FixedStringSource(text));
}

StringSourcePtr MakeStringSource(char const* text)
{
    return MakeStringSource(std::string(text != nullptr ? text : ""));
}

} // namespace Vantle
