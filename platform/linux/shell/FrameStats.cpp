/*
 * Collects CPU times per frame and turns them into a text summary. The caller takes readings of
 * the thread clock, passes their differences to AddFrame, and calls Summarise at the end of the
 * run. AddFrame stores the times and counts the frame under its state; Summarise copies the stored
 * frames into one list per figure and has Describe reduce each list to a line.
 */
#include "platform/linux/shell/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace
{
namespace FrameStatsLocal
{
const double kNanosecondsPerMillisecond = 1e6;
const double kHighPercentile = 0.95;

/// "mean 1.234, median 1.200, p95 1.500, max 2.000 ms" of the values.
std::string Describe(std::vector<u64> values)
{
    // The median, percentile and maximum below are read by position, so they need sorted values;
    // the list is a copy, and the caller's order stays.
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (u64 value : values)
    {
        sum += static_cast<double>(value);
    }
    const size_t count = values.size();
    // 30 values give 28.5, cut to index 28. An empty list would wrap count - 1, so Summarise
    // returns early when no frame is kept.
    const size_t high = std::min(count - 1, static_cast<size_t>(kHighPercentile * static_cast<double>(count)));
    char text[128];
    std::snprintf(text, sizeof(text), "mean %.3f, median %.3f, p95 %.3f, max %.3f ms",
                  sum / static_cast<double>(count) / kNanosecondsPerMillisecond,
                  static_cast<double>(values[count / 2]) / kNanosecondsPerMillisecond,
                  static_cast<double>(values[high]) / kNanosecondsPerMillisecond,
                  static_cast<double>(values.back()) / kNanosecondsPerMillisecond);
    return text;
}
} // namespace FrameStatsLocal
} // namespace

namespace Vantle
{

u64 FrameStats::ThreadCpuNanoseconds()
{
    timespec now{};
    // Counts only the time this thread runs, not its sleep, so two readings can be subtracted only
    // when taken on the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<u64>(now.tv_sec) * 1000000000ull + static_cast<u64>(now.tv_nsec);
}

void FrameStats::AddFrame(u64 frame, u64 updateNanoseconds, u64 drawNanoseconds, u64 presentNanoseconds,
                          std::string const& state)
{
    // Leaving before anything is stored keeps the frame list, the last frame number and the state
    // counts in step.
    if (frame < m_firstFrame)
    {
        return;
    }
    m_lastFrame = frame;
    m_frames.push_back(Frame{updateNanoseconds, drawNanoseconds, presentNanoseconds});
    ++m_states[state.empty() ? "-" : state];
}

std::string FrameStats::Summarise() const
{
    using FrameStatsLocal::Describe;
    if (m_frames.empty())
    {
        return "frame stats: no frame from frame " + std::to_string(m_firstFrame) + " on\n";
    }
    std::vector<u64> update;
    std::vector<u64> draw;
    std::vector<u64> both;
    std::vector<u64> present;
    for (const Frame& frame : m_frames)
    {
        update.push_back(frame.m_update);
        draw.push_back(frame.m_draw);
        // Summed frame by frame, because the median or percentile of the sums is not the sum of
        // the two medians or percentiles.
        both.push_back(frame.m_update + frame.m_draw);
        present.push_back(frame.m_present);
    }
    // Worked back from the last frame, which assumes consecutive numbers: 401 frames ending at 500
    // start at 100.
    const u64 first = m_lastFrame + 1 - m_frames.size();
    return "frame stats: frames " + std::to_string(first) + "-" + std::to_string(m_lastFrame) + " (" +
           std::to_string(m_frames.size()) + "), main-thread CPU per frame\n" +
           "  update:                   " + Describe(update) + "\n" +
           "  draw submission:          " + Describe(draw) + "\n" +
           "  update + draw submission: " + Describe(both) + "\n" +
           "  present (driver finish and read-back, not counted above): " + Describe(present) + "\n" +
           DescribeStates();
}

std::string FrameStats::DescribeStates() const
{
    std::string text = "  states:";
    char const* separator = " ";
    for (auto const& [state, frames] : m_states)
    {
        text += separator + state + " " + std::to_string(frames);
        separator = ", ";
    }
    return text + "\n";
}

} // namespace Vantle
