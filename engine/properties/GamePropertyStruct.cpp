/*
 * Binds a code structure to one property container, obtained first so that the derived class can
 * declare into it.
 */
#include "properties/GamePropertyStruct.h"

void GamePropertyStruct::Create(GamePropertyContainer* parent, Vantle::AsciiString const& id)
{
    if (parent != nullptr)
    {
        m_container = parent->AddContainer(id);
    }
    else
    {
        m_container = GamePropertyContainer::NewContainer(id);
    }
    // Without a container, SetupProperties is not called.
    if (m_container)
    {
        SetupProperties(m_container.Get());
    }
}
