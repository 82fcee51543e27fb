#pragma once

namespace Vantle
{
namespace Network
{
namespace HttpRequestType
{
/// The HTTP method of a request. Any value outside the list is sent as GET.
enum HttpRequestType : int
{
    HTTPREQUESTTYPE_DEFAULT = 0,
    HTTPREQUESTTYPE_POST = 1,
    HTTPREQUESTTYPE_PUT = 2,
    HTTPREQUESTTYPE_DELETE = 3,
    HTTPREQUESTTYPE_GET = 4,
    HTTPREQUESTTYPE_HEAD = 5,
};
} // namespace HttpRequestType
} // namespace Network
} // namespace Vantle
