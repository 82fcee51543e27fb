#pragma once

namespace Vantle
{

/// One news item of a news service.
class INews
{
public:
    virtual ~INews() = default;

    virtual const char* GetText() const = 0;
    /// The item's kind, as the news service numbers them.
    virtual int GetKind() const = 0;
    virtual bool IsHidden() const = 0;
    virtual void MarkRead() = 0;
    virtual bool IsRead() const = 0;
};

} // namespace Vantle
