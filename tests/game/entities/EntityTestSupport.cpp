#include "EntityTestSupport.h"

int EntityTestSupport::TestEntity::s_nextId = 0;
