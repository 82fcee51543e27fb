#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyContainer.h"

/// A plain code structure whose members are linked to the properties of one child container.
class GamePropertyStruct
{
public:
    GamePropertyStruct() {}
    GamePropertyStruct(GamePropertyStruct const&) = delete;
    GamePropertyStruct& operator=(GamePropertyStruct const&) = delete;
    virtual ~GamePropertyStruct() {}

    /// Takes the parent's child container of that id (or a free container without a parent)
    /// and declares the structure's properties in it.
    void Create(GamePropertyContainer* parent, Vantle::AsciiString const& id);
    GamePropertyContainer* GetContainer() const { return m_container.Get(); }

protected:
    /// Declares the properties in the container and links the members.
    virtual void SetupProperties(GamePropertyContainer* container) = 0;

private:
    _GamePropertyPtr<GamePropertyContainer> m_container;
};
