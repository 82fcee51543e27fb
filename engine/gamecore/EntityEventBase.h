#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace GameCore
{

/// A named event of an entity; the base keeps the event's text.
class EntityEventBase
{
public:
    EntityEventBase() {}
    virtual ~EntityEventBase() {}

    virtual void SetText(AsciiString const& text) { m_text = text; }
    /// Left empty by the engine's own events.
    virtual AsciiString GetQuery() const { return AsciiString(); }

    AsciiString const& GetText() const { return m_text; }

private:
    AsciiString m_text;
};

} // namespace GameCore
} // namespace Vantle
