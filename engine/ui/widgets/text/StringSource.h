#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"

#include <string>

namespace Vantle
{

/// A counted source of a computed text (a score, a price, a counter) that a text component shows
/// in place of its own "text".
class StringSource : public virtual ReferenceCounter
{
public:
    ~StringSource() override = default;
    /// The text to show, UTF-8.
    virtual std::string GetText() const = 0;
};

typedef SmartPtr<StringSource> StringSourcePtr;

/// A new source that keeps a copy of the text.
StringSourcePtr MakeStringSource(std::string const& text);
StringSourcePtr MakeStringSource(char const* text);

} // namespace Vantle
