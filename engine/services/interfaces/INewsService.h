#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class INews;
class IUser;

/// "INewsService": the news the game shows and counts as unread.
class INewsServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("INewsService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class INewsService : public INewsServiceAggregate
{
public:
    /// (error text or null, user).
    virtual void SetNewsSyncedCallback(const Delegate2<void, const char*, IUser*>&) {}
    /// Fetches the user's news; the synced callback reports the end.
    virtual void SyncNews(IUser*) {}
    virtual i32 GetNewsCount(IUser*) { return 0; }
    virtual INews* GetNews(IUser*, i32) { return nullptr; }
};

} // namespace Vantle
