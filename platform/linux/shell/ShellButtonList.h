#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// The tappable components of what is on screen, for programs that play the game by watching it
/// (--list-buttons). The text has one item a line:
///
///     frame 1234 waiting
///     screen main
///     button 780 572 1020 656 main.weaponsButton
///
/// "frame N" names the frame about to be played (counted from 1, as --frames counts), followed
/// by "waiting" when a streamed script waits for its next line before that frame. Each screen
/// the UI updates follows, in drawing order, and each component that takes taps or drags (push
/// and toggle buttons, text inputs, swiped page views) that is shown and takes input, with its
/// bounds (left, top, right, bottom) in the 1280 x 720 workspace of scripts and its path of ids
/// from its screen.
namespace ShellButtonList
{

/// The list for the coming frame.
std::string Describe(u64 frame, bool waiting);

} // namespace ShellButtonList
} // namespace Vantle
