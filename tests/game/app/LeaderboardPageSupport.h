#pragma once

#include "game/world/Leaderboard.h"
#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterUserService.h"
#include "services/interfaces/ILeaderboard.h"
#include "services/interfaces/IUser.h"
#include "services/interfaces/IUserService.h"

#include <utility>
#include <vector>

/// A capital board's page as the game-services platform answers it, for a started game whose
/// platform is not linked: the player signed in, and rows made by hand.
namespace LeaderboardPageSupport
{
/// Another player on a board, known by a display name.
class BoardUser : public Vantle::IUser
{
public:
    explicit BoardUser(char const* name) : m_name(name) {}
    char const* GetDisplayName() const override { return m_name; }
    bool GetStatusFlag() const override { return false; }
    char const* GetIdentifier(int) const override { return m_name; }

private:
    char const* m_name;
};

/// One row of a board's page, as the game-services platform answers it.
class BoardRow : public Vantle::ILeaderboardEntry
{
public:
    BoardRow(Vantle::IUser* user, i64 score, i64 rank) : m_user(user), m_score(score), m_rank(rank) {}
    i64 GetScore() const override { return m_score; }
    i64 GetRank() const override { return m_rank; }
    Vantle::IUser* GetUser() const override { return m_user; }
    bool IsUser(Vantle::IUser const* user) const override { return user != nullptr && user == m_user; }

private:
    Vantle::IUser* m_user;
    i64 m_score;
    i64 m_rank;
};

/// The page of a capital's board around the player.
class BoardPage : public Vantle::ILeaderboardPage
{
public:
    explicit BoardPage(std::vector<BoardRow> rows) : m_rows(std::move(rows)) {}
    char const* GetLeaderboardId() const override { return ""; }
    char const* GetProviderId() const override { return ""; }
    i32 GetPageNumber() const override { return 1; }
    i32 GetIncludeFriendsWithNoScore() const override { return 1; }
    i32 GetFriendsOnly() const override { return 0; }
    i32 GetTimeSpan() const override { return 0; }
    i32 GetEntryCount() const override { return static_cast<i32>(m_rows.size()); }
    Vantle::ILeaderboardEntry* GetEntry(i32 index) const override
    {
        return index >= 0 && index < GetEntryCount() ? const_cast<BoardRow*>(&m_rows[static_cast<size_t>(index)]) : nullptr;
    }
    PageDelegate const& GetListener() const override { return m_listener; }

private:
    std::vector<BoardRow> m_rows;
    PageDelegate m_listener;
};

/// Signs the local player in to the game services the boards are read from; the player's user.
inline Vantle::IUser* SignIn()
{
    auto* users = dynamic_cast<Vantle::GameCenterUserService*>(
        Vantle::ServiceManager::GetInstance()->GetService<Vantle::IUserService>(Leaderboard::kPageProvider));
    if (users == nullptr)
    {
        return nullptr;
    }
    users->SetLocalUser("G:1000000001", "Player");
    return Vantle::ServiceManager::GetDefaultUser(Leaderboard::kPageProvider);
}
} // namespace LeaderboardPageSupport
