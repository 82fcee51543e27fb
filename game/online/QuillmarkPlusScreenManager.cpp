#include "game/online/QuillmarkPlusScreenManager.h"

#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

QuillmarkPlusScreenManager::QuillmarkPlusScreenManager() : m_currentState(SCREENSTATE_NONE), m_screens(), m_previousStates()
{
}

QuillmarkPlusScreenManager::~QuillmarkPlusScreenManager() = default;

void QuillmarkPlusScreenManager::InitState(ScreenState state, QuillmarkPlusScreenState* screen)
{
    std::unique_ptr<QuillmarkPlusScreenState> owned(screen);
    if (static_cast<unsigned int>(state) >= kScreenCount)
    {
        return;
    }
    if (owned != nullptr)
    {
        owned->SetScreenManager(this);
    }
    m_screens[state] = std::move(owned);
}

QuillmarkPlusScreenState* QuillmarkPlusScreenManager::GetState(ScreenState state) const
{
    // Unsigned, so that negative states are outside too.
    const unsigned int slot = static_cast<unsigned int>(state);
    return slot < kScreenCount ? m_screens[slot].get() : nullptr;
}

void QuillmarkPlusScreenManager::ChangeState(ScreenState state, bool isBack)
{
    const int old = m_currentState;
    // Stored before End and Begin run, so a change asked for from inside them starts from here.
    m_currentState = state;
    if (old == state)
    {
        return;
    }
    if (!isBack && old != SCREENSTATE_NONE)
    {
        m_previousStates.push_back(old);
    }
    QuillmarkPlusScreenState* leaving = GetState(static_cast<ScreenState>(old));
    QuillmarkPlusScreenState* entering = GetState(state);
    if (leaving != nullptr)
    {
        leaving->End(state);
    }
    if (entering != nullptr)
    {
        entering->Begin(old);
    }
}

bool QuillmarkPlusScreenManager::PopState()
{
    if (m_previousStates.empty())
    {
        return false;
    }
    const int previous = m_previousStates.back();
    m_previousStates.pop_back();
    ChangeState(static_cast<ScreenState>(previous), true);
    return true;
}

void QuillmarkPlusScreenManager::ClearPreviousStates()
{
    m_previousStates.clear();
}

void QuillmarkPlusScreenManager::Update()
{
    QuillmarkPlusScreenState* current = GetState(static_cast<ScreenState>(m_currentState));
    if (current != nullptr)
    {
        current->Update();
    }
}

} // namespace Vantle
