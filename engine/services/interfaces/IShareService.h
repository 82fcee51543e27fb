#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class TextureSource;

/// "IShareService": no operation is fanned out.
class IShareServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IShareService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IShareService : public IShareServiceAggregate
{
public:
    /// Opens the share sheet with the picture and the text; the completion reports success.
    virtual void ShareImage(const SmartPtr<TextureSource>&, const char*, const char*, const char*,
                            const Delegate1<void, bool>&)
    {
    }
    /// Opens the share sheet with the text and the subject.
    virtual void ShareText(const char*, const char*, const char*, const Delegate1<void, bool>&) {}
};

} // namespace Vantle
