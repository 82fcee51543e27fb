#pragma once

#include <list>
#include <memory>

/// A short-lived thing on screen that the popup manager runs: it is updated and drawn while it
/// waits, opened when it reaches the front of the queue, and deleted once it closes itself.
class Popup
{
public:
    virtual ~Popup() = default;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    /// Called once when the popup reaches the front; the popup sets `m_isOpen`.
    virtual void Open() = 0;

    bool m_isOpen = false;
    /// Set by the popup itself when it is finished.
    bool m_isClosed = false;
};

/// The game-wide queue of popups, opened one at a time; the game updates and draws it every
/// frame.
class PopupManager
{
public:
    static PopupManager& GetInstance();

    /// Appends a popup at the back of the queue; the manager owns it from then on.
    void Add(std::unique_ptr<Popup> popup);
    /// Updates every popup front to back, deletes the closed ones, then opens the front one.
    void Update(float dt);
    void Draw();
    size_t GetCount() const { return m_popups.size(); }
    void Clear() { m_popups.clear(); }

private:
    std::list<std::unique_ptr<Popup>> m_popups;
};
