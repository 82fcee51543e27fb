/*
 * Registers the test template classes and defines the test entities' id counter.
 */
#include "EntityTestSupport.h"

VANTLE_PROPERTY_CLASS_REGISTER(TestEntityProperties, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(TestBossProperties, TestEntityProperties)

int EntityTestSupport::TestEntity::s_nextId = 0;
