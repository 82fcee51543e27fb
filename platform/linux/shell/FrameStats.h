#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Vantle
{

/// Main-thread CPU time of each frame, split into the game's update, its draw submission and the
/// present, and summed up at the end of a run (--frame-stats). The present is where the GL driver
/// finishes the frame (and where a software driver does most of its work): it is told apart and
/// left out of the game's figures.
class FrameStats
{
public:
    /// Frames before this one (counted from 1) are not kept: start-up and loading are not play.
    explicit FrameStats(u64 firstFrame = 1) : m_firstFrame(firstFrame) {}

    /// The CPU time the calling thread has used, in nanoseconds.
    static u64 ThreadCpuNanoseconds();

    /// Keeps one frame's times, in nanoseconds of the main thread's CPU, and the name of the state
    /// the game played it in.
    void AddFrame(u64 frame, u64 updateNanoseconds, u64 drawNanoseconds, u64 presentNanoseconds,
                  std::string const& state = std::string());
    size_t GetFrameCount() const { return m_frames.size(); }
    /// A few lines: the frames kept and, for the update, the draw submission, both together and the
    /// present, the mean, median, 95th percentile and largest time in milliseconds; then the
    /// states the kept frames were played in, with how many frames each ("  states: game 4500").
    std::string Summarise() const;

private:
    /// The "  states:" line of the summary.
    std::string DescribeStates() const;

    struct Frame
    {
        u64 m_update;
        u64 m_draw;
        u64 m_present;
    };

    u64 m_firstFrame;
    u64 m_lastFrame = 0;
    std::vector<Frame> m_frames;
    /// Kept frames by the state they were played in.
    std::map<std::string, u64> m_states;
};

} // namespace Vantle
