/*
 * Runs a queue of popups in which every entry is updated and drawn, but only the front one gets
 * opened.
 */
#include "PopupManager.h"

PopupManager& PopupManager::GetInstance()
{
    static PopupManager s_instance;
    return s_instance;
}

void PopupManager::Add(std::unique_ptr<Popup> popup)
{
    if (popup)
    {
        m_popups.push_back(std::move(popup));
    }
}

void PopupManager::Update(float dt)
{
    for (auto it = m_popups.begin(); it != m_popups.end();)
    {
        (*it)->Update(dt);
        if ((*it)->m_isClosed)
        {
            it = m_popups.erase(it);
            continue;
        }
        ++it;
    }
    // Runs after the erasing, so when the front popup closes, its successor opens in the same
    // pass.
    if (!m_popups.empty() && !m_popups.front()->m_isOpen && !m_popups.front()->m_isClosed)
    {
        m_popups.front()->Open();
    }
}

void PopupManager::Draw()
{
    for (std::unique_ptr<Popup> const& popup : m_popups)
    {
        popup->Draw();
    }
}
