#pragma once

#include "renderer/DisplayManager.h"

#include <string>
#include <vector>

namespace VantleTestSupport
{

/// A display manager that records its frame calls into a shared log. While it exists it is the
/// display manager's instance.
class RecordingDisplay : public Vantle::DisplayManager
{
public:
    explicit RecordingDisplay(std::vector<std::string>& log) : m_log(log) {}

    void Init(void*, const char*, bool) override {}
    void BeginFrame() override { m_log.push_back("begin"); }
    void EndFrame() override { m_log.push_back("end"); }
    void SwapBuffers() override { m_log.push_back("swap"); }
    void SetDrawColour(Colour colour) override { m_drawColour = colour; }
    void SetDepthBuffer(bool) override {}
    void SetDepthBufferWrite(bool) override {}
    void SetClearColour(Colour colour) override { m_clearColour = colour; }

private:
    std::vector<std::string>& m_log;
};

} // namespace VantleTestSupport
