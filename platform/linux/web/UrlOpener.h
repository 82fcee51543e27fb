#pragma once

#include "core/base/Types.h"
#include "core/base/CriticalSection.h"

#include <deque>
#include <string>
#include <vector>

namespace Vantle
{

/// Opens links with the desktop's opener program, started directly with
/// the link as its one argument (never through a shell). Without a desktop
/// session (no DISPLAY or WAYLAND_DISPLAY) or without the opener on PATH the
/// link is recorded instead, for tests to read, and one line says so; an
/// opener that ends with a failure (no browser found) is said in one line too. The
/// opener's own output goes nowhere: a browser's chatter never reaches the
/// game's terminal. Links that were not opened, at once or once the opener
/// failed, wait for the game to tell the player. Main thread only, but for
/// the failures an opener's reaper adds.
class UrlOpener
{
public:
    static constexpr char const* kOpenerProgram = "xdg-open";

    static UrlOpener& GetInstance();

    /// Opens or records the link. Null, empty links and links that would
    /// read as an option of the opener (a leading '-') are ignored.
    void Open(char const* url);

    /// Takes the oldest link that was not opened; false when there is none.
    bool TakeFailedUrl(std::string& url);

    /// Test control: links recorded instead of opened, oldest first.
    std::vector<std::string> const& GetRecordedUrls() const { return m_recordedUrls; }
    void ClearRecordedUrls() { m_recordedUrls.clear(); }
    /// Test control: how many opener processes have been started.
    u32 GetLaunchCount() const { return m_launchCount; }

private:
    UrlOpener();
    bool Launch(std::string const& opener, char const* url);
    void AddFailedUrl(std::string const& url);

    std::vector<std::string> m_recordedUrls;
    /// Guards m_failedUrls, which the reaper threads add to.
    CriticalSection m_failedSection;
    std::deque<std::string> m_failedUrls;
    u32 m_launchCount;
};

} // namespace Vantle
