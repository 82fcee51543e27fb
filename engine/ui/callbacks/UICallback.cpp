#include "ui/callbacks/UICallback.h"

#include "ui/callbacks/IUserInterfaceHost.h"

#include "core/base/MissingNames.h"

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
    Component* found = host != nullptr ? host->FindComponent(caller, path) : nullptr;
    if (found == nullptr && host != nullptr)
    {
        // A command's target comes from screen data, which names a widget that exists: one that
        // finds nothing leaves the command undone without a word.
        MissingNames::Report(MissingNames::kWidget, path._GetPtr() != nullptr ? path._GetPtr() : "", "a screen's command");
    }
    return found;
}

} // namespace Vantle
