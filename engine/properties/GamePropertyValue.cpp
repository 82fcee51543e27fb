/*
 * Defines the GamePropertyValue type record, then the builder registration that takes its address;
 * statics in one file initialise in that order.
 */
#include "properties/GamePropertyValue.h"

#include "properties/GamePropertyBuilder.h"

GamePropertyTypeInfo GamePropertyValue::TypeInfo("GamePropertyValue", &GameProperty::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyValue, true> registerGamePropertyValue(&GamePropertyValue::TypeInfo);
