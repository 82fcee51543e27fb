#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

// The base of a UI message's payload. A payload kind prints itself through its formatter or by
// overriding ToString.
class UIMessageData
{
public:
    typedef AsciiString (*Formatter)(UIMessageData const* payload);

    explicit UIMessageData(Formatter formatter = nullptr);
    virtual ~UIMessageData();

    /// The formatter's text, else "UIMessageData(" with the payload's address and ")".
    virtual AsciiString ToString() const;

protected:
    Formatter m_formatter;
};

} // namespace Vantle
