/*
 * Keeps one screen size and one display size class in file-level variables that the static methods
 * write and read. Until the first SetSize a reader gets 1280 by 720, and the reference GetSize
 * returns shows every later change.
 */
#include "GameScreen.h"

namespace
{
namespace GameScreenLocal
{
// The window size the game opens with, until the display says otherwise.
const float kStartWidth = 1280.0f;
const float kStartHeight = 720.0f;

_Vector2<float> s_size(kStartWidth, kStartHeight);
int s_deviceDisplaySize = 0;
} // namespace GameScreenLocal
} // namespace

void GameScreen::SetSize(float width, float height)
{
    GameScreenLocal::s_size = _Vector2<float>(width, height);
}

void GameScreen::SetDeviceDisplaySize(int size)
{
    GameScreenLocal::s_deviceDisplaySize = size;
}

_Vector2<float> const& GameScreen::GetSize()
{
    return GameScreenLocal::s_size;
}

int GameScreen::GetDeviceDisplaySize()
{
    return GameScreenLocal::s_deviceDisplaySize;
}

float GameScreen::GetAspect()
{
    _Vector2<float> const& size = GameScreenLocal::s_size;
    // A negative or NaN height also fails the test and gives 1.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}
