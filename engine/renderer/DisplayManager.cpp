#include "renderer/DisplayManager.h"

namespace
{
namespace DisplayManagerLocal
{
const int kDefaultViewportWidth = 640;
const int kDefaultViewportHeight = 480;
} // namespace DisplayManagerLocal
} // namespace

namespace Vantle
{

DisplayManager* DisplayManager::s_instance = nullptr;

DisplayManager::DisplayManager()
    : m_clearColour(Colour::Black),
      m_viewport(0, 0, DisplayManagerLocal::kDefaultViewportWidth, DisplayManagerLocal::kDefaultViewportHeight),
      m_nativeWidth(0), m_nativeHeight(0)
{
    s_instance = this;
}

DisplayManager::~DisplayManager()
{
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

DisplayManager* DisplayManager::GetInstance()
{
    return s_instance;
}

void DisplayManager::SetNativeResolution(int width, int height)
{
    m_nativeWidth = width;
    m_nativeHeight = height;
}

void DisplayManager::SetWindowSize(int top, int bottom, int left, int right)
{
    m_viewport = VantleRectangleT<int>(left, top, right, bottom);
}

} // namespace Vantle
