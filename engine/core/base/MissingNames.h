#pragma once

#include "core/base/SourceLocation.h"
#include <string>
#include <vector>

namespace Vantle
{
/// Names the game looks up in its bundle (a sound cue, a particle effect, an entity template, a
/// sprite animation, a screen trigger or widget, a string-table key) and does not find. Such a
/// lookup makes its step silently do nothing, so each lookup function reports its misses here:
/// every (kind, name, where) is kept once and written once to the debug log as "missing KIND
/// "NAME" asked at WHERE", which the game's `--verbose` run shows and tests read. Lookups that
/// only probe for an optional name do not report. Any thread.
namespace MissingNames
{
/// The kinds of lookup that report.
extern char const* const kSoundCue;
extern char const* const kEmitter;
extern char const* const kTemplate;
extern char const* const kTrigger;
extern char const* const kWidget;
extern char const* const kString;
/// An animation a sprite is asked to play that its sprite template does not have.
extern char const* const kAnimation;
/// A UI draw layer a component is drawn in that the UI project does not define: nothing of it
/// would be drawn.
extern char const* const kDrawLayer;
/// A command of a screen's script that names no callback registered on its screen or globally:
/// the command does nothing and stops the script.
extern char const* const kCallback;

/// One name that was asked for and not found.
struct Record
{
    std::string m_kind;
    std::string m_name;
    /// The source line that asked ("game/states/GameSession.cpp:396"), and for screen lookups the
    /// component the search started from.
    std::string m_where;

    /// "missing KIND "NAME" asked at WHERE".
    std::string Describe() const;
};

/// The source line as "area/folder/File.cpp:LINE" (the path from its top source folder on).
std::string Where(Vantle::SourceLocation const& location = Vantle::SourceLocation::Current());

/// Records the miss the first time it is seen and writes its line to the debug log.
void Report(char const* kind, std::string const& name, std::string const& where);

/// Every miss reported since the start or the last `Clear`, in the order first seen.
std::vector<Record> Reported();

/// Forgets every miss (a test's fresh start).
void Clear();
} // namespace MissingNames
} // namespace Vantle
