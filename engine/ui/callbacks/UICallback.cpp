#include "ui/callbacks/UICallback.h"

#include "ui/callbacks/IUserInterfaceHost.h"

namespace Vantle
{

char const* const UICallback::PARAM_TYPE_COMPONENT = "Component";
char const* const UICallback::PARAM_TYPE_SCREEN = "Screen";
char const* const UICallback::PARAM_TYPE_ANIMATION = "Animation";
char const* const UICallback::PARAM_TYPE_BOOL = "Bool";
char const* const UICallback::PARAM_TYPE_STRING = "String";
char const* const UICallback::PARAM_TYPE_NUMBER = "Number";

Component* UICallback::GetComponent(Component* caller, AsciiString const& path)
{
    if (caller == nullptr || path.IsEmpty())
        return nullptr;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    return host != nullptr ? host->FindComponent(caller, path) : nullptr;
}

} // namespace Vantle
