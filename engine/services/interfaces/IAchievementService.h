#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;

/// Where a change of a user's achievement data came from; the achievement providers give the
/// values.
enum ChangeSource : i32;

/// One achievement definition of a service.
class IAchievement
{
public:
    virtual ~IAchievement() = default;
    /// The game's id of the achievement, or null.
    virtual const char* GetId() const = 0;
    /// The display name, or null.
    virtual const char* GetName() const { return nullptr; }
    /// The provider's identifier of the achievement, or null.
    virtual const char* GetProviderId() const { return nullptr; }
    /// The count that completes the achievement.
    virtual i32 GetRange() const { return 0; }
    virtual bool IsVisible() const { return true; }
};

/// The operations of "IAchievementService" that the aggregate hands on.
class IAchievementServiceAggregate : public IService
{
public:
    /// (achievement id).
    typedef Delegate1<void, const char*> UnlockedDelegate;
    typedef Delegate0<void> ChangedDelegate;
    /// (user, source of the change).
    typedef Delegate2<void, IUser*, ChangeSource> UserDataChangeDelegate;

    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IAchievementService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    /// Keeps the callback that NotifyUnlocked calls.
    virtual void SetUnlockedCallback(const UnlockedDelegate& callback) { m_unlockedCallback = callback; }
    /// Brings every service to the highest progress that a master service reports.
    virtual void Sync(IUser*) {}
    virtual void IncreaseProgress(IUser*, const char*, i32) {}
    virtual void SetProgress(IUser*, const char*, i32) {}
    virtual void Unlock(IUser*, const char*, bool) {}
    virtual void AddAchievementsChangedCallback(const ChangedDelegate&) {}
    virtual void AddAchievementsUserDataChangeCallback(const UserDataChangeDelegate&) {}
    virtual void RemoveAchievementsChangedCallback(const ChangedDelegate&) {}
    virtual void RemoveAchievementsUserDataChangeCallback(const UserDataChangeDelegate&) {}

protected:
    /// Empty until set.
    UnlockedDelegate m_unlockedCallback;
};

/// One provider's achievements.
class IAchievementService : public IAchievementServiceAggregate
{
public:
    /// True when the service is a master source of achievement progress.
    virtual bool IsMaster() const { return false; }
    virtual i32 GetAchievementCount() const { return 0; }
    /// The user's progress on the achievement into progress; false when it has none.
    virtual bool GetProgress(IUser*, const char*, i32&) const { return false; }
    /// The definition at the index, or null.
    virtual const IAchievement* GetAchievement(i32) const { return nullptr; }
    /// The definition with that id, or null.
    virtual const IAchievement* FindAchievement(const char*) const { return nullptr; }
    /// From 0 to 1.
    virtual float GetProgressFraction(IUser*, const char*) const { return 0.0f; }
    /// Calls the unlocked callback with the id.
    virtual void NotifyUnlocked(const char* id) { m_unlockedCallback(id); }
};

} // namespace Vantle
