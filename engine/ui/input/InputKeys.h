/*
 * Fixes the numeric key ids that devices send and mapping names resolve to; numbered controls own
 * a run of ids, of which only the first is named.
 */
#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Key ids of the input layer's one number space, as the mapping file names them.
namespace InputKeys
{
// First of eight button ids, 126 to 133, so the axes start at 134.
const u32 kMouseButton1 = 126;
const u32 kMouseAxisX = 134;
const u32 kMouseAxisY = 135;
const u32 kMouseAxisZ = 136;
// The touch runs hold 16 ids apiece: 137 to 152, 153 to 168 and 169 to 184.
const u32 kTouch1 = 137;
const u32 kTouchAxisX1 = 153;
const u32 kTouchAxisY1 = 169;
const u32 kGamepadDPadUp = 219;
const u32 kGamepadDPadDown = 220;
const u32 kGamepadDPadLeft = 221;
const u32 kGamepadDPadRight = 222;
const u32 kGamepadA = 223;
const u32 kGamepadB = 224;
const u32 kGamepadX = 225;
const u32 kGamepadY = 226;
const u32 kGamepadLeftShoulder = 227;
const u32 kGamepadRightShoulder = 228;
const u32 kGamepadPause = 229;
const u32 kGamepadStart = 230;
const u32 kGamepadSelect = 231;
const u32 kGamepadLeftStickPress = 232;
const u32 kGamepadRightStickPress = 233;
const u32 kGamepadLeftStickX = 234;
const u32 kGamepadLeftStickY = 235;
const u32 kGamepadRightStickX = 236;
const u32 kGamepadRightStickY = 237;
const u32 kGamepadLeftTrigger = 238;
const u32 kGamepadRightTrigger = 239;
const u32 kPointer = 240;
} // namespace InputKeys

} // namespace Vantle
