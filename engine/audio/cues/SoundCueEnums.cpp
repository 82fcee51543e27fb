/*
 * Registers the enums that cues and categories use as property types.
 */
#include "audio/cues/SoundCueEnums.h"

#include "properties/GamePropertyEnum.h"

VANTLE_REGISTER_PROPERTY_ENUM(AudioType)
VANTLE_REGISTER_PROPERTY_ENUM(ThrottleType)
