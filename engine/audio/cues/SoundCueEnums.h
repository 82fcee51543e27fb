#pragma once

#include "properties/EnumDefinition.h"

/// What kind of sound a cue or a category carries; a music category drives the music volume.
VANTLE_PROPERTY_ENUM(AudioType, AUDIO_TYPE_EFFECT = 0, AUDIO_TYPE_AMBIENCE = 1, AUDIO_TYPE_MUSIC = 2)

/// What a play does when every instance of its cue is busy.
VANTLE_PROPERTY_ENUM(ThrottleType, THROTTLE_NONE = 0, THROTTLE_DONT_PLAY = 1, THROTTLE_REPLACE = 2, THROTTLE_TOTAL = 3)
