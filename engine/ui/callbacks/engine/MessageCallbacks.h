#pragma once

#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/callbacks/UICallbackGeneric.h"

namespace Vantle
{

/// SendMessage(messageType, messageContent=""): posts a UI message from the calling component.
class UICallback_SendMessage : public UICallbackGeneric
{
public:
    UICallback_SendMessage();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// SetDisplayLanguageViaDatasource(datasource, datasourcePath): the display language from a
/// data source field, "@(^).ietf" when the path is empty.
class UICallback_SetDisplayLanguageViaDatasource
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, AsciiString const&)>
{
public:
    UICallback_SetDisplayLanguageViaDatasource();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, Component* datasource, AsciiString const& datasourcePath);
};

} // namespace Vantle
