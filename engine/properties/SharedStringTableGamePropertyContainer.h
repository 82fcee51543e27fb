#pragma once

#include "definitions/IDStringTable.h"
#include "properties/GamePropertyContainer.h"

/// The table in which every container interns its saveXml path and creation type; case is kept.
class GamePropertyContainer::SharedStringTableGamePropertyContainer : public Vantle::QuoinUI::Internal::IDStringTable
{
public:
    /// Made on first use, destroyed at exit.
    static SharedStringTableGamePropertyContainer& GetInstance();

private:
    SharedStringTableGamePropertyContainer() : IDStringTable(true) {}
};
