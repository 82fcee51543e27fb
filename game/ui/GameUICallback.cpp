/*
 * Checks parameter counts for the game's UI callbacks and tracks the callbacks one binding has put
 * into the UI manager. Add records a callback once the manager accepts it, and Withdraw, also run
 * by the destructor, removes what was recorded.
 */
#include "GameUICallback.h"

#include "ui/UserInterfaceManager.h"

GameUICallback::GameUICallback(char const* name, u32 minParams, u32 maxParams)
    : m_name(name), m_minParams(minParams), m_maxParams(maxParams)
{
}

bool GameUICallback::HasParamCount(std::vector<Parameter> const& parameters) const
{
    return parameters.size() >= m_minParams && parameters.size() <= m_maxParams;
}

Vantle::AsciiString const* GameUICallback::ParamTypes(int& count) const
{
    count = 0;
    return nullptr;
}

BoundUICallbacks::~BoundUICallbacks()
{
    Withdraw();
}

void BoundUICallbacks::Withdraw()
{
    // Without a manager the recorded pointers are just forgotten, not deleted here, since the
    // manager owned them.
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
        for (Vantle::UICallback* callback : m_added)
        {
            ui->RemoveUICallback(callback);
        }
    }
    m_added.clear();
}

void BoundUICallbacks::Add(Vantle::UserInterfaceManager& ui, std::unique_ptr<Vantle::UICallback> callback)
{
    // Ownership is released only on acceptance; otherwise the unique_ptr still holds the callback
    // and frees it on return.
    if (ui.AddUICallback(callback.get()))
    {
        m_added.push_back(callback.release());
    }
}
