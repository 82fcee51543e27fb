/*
 * Two callbacks that carry script input out of the UI tree: one posts a UIMessage through the user
 * interface host, the other reads a language code from a component's data source and applies it.
 * Posting turns the first parameter into a message type, checks its range, and wraps the optional
 * second one as the message's data. Unusable input ends either callback early with Continue. Abort
 * comes from one place, a host that returns false for the posted message.
 */
#include "ui/callbacks/engine/MessageCallbacks.h"

#include "definitions/datasources/DataSourcePath.h"
#include "definitions/datasources/IDataSourceReference.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/engine/SoundCallbacks.h"
#include "ui/components/Component.h"
#include "uimath/UIMessage.h"
#include "uimath/UIMessageData.h"

#include <json/json.h>

namespace Vantle
{

static char const* const kSendMessageHelp =
    "@Function: SendMessage(string messageType, string messageContent=\"\")@Description:  Send a message to the UIManager, "
    "which then broadcasts to all listeners.\n\n@Param 1: messageType : The type of message.@Param 2: messageContent : The "
    "message content.";
static char const* const kSetDisplayLanguageViaDatasourceHelp =
    "@Function: SetDisplayLanguageViaDatasource(Component* datasource, AsciiString datasourcePath)@Description:  Retrieves "
    "a DataSource from the supplied component and sets the game's display language based off of the "
    "'datasourcePath'\n\n@Param 1: datasource    : The component to request the data source from.@Param 2: "
    "datasourcePath: (Optional) the datasource path to pull the ietf code from, defaults to \"@(^).ietf\"";
/// The accepted message types: Draw (1) to Command (9).
static i32 const kFirstSendableMessage = 1;
// Inclusive, like the first: Call lets 1 and 9 through and drops 0 and 10. A new sendable type
// past the end needs this bound raised.
static i32 const kLastSendableMessage = 9;
static char const* const kDefaultLanguageSource = "^";
static char const* const kDefaultLanguageField = "ietf";

namespace MessageCallbacksLocal
{

/// The text a "SendMessage" carries; it lives while the message is posted.
class TextMessageData : public UIMessageData
{
public:
    explicit TextMessageData(AsciiString const& text) : m_text(text) {}
    // Returns a copy, so a listener can keep the text after the message data is gone.
    AsciiString ToString() const override { return m_text; }

private:
    AsciiString m_text;
};

} // namespace MessageCallbacksLocal

UICallback_SendMessage::UICallback_SendMessage()
    : UICallbackGeneric(AsciiString("SendMessage"),
                        UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_STRING), AsciiString(UICallback::PARAM_TYPE_STRING)),
                        AsciiString(kSendMessageHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SendMessage::Call(Component* caller, std::vector<Parameter> const& parameters)
{
    // CheckParameters alone is not enough: the type is read from the first element, so an empty
    // list has to be turned away too.
    if (!CheckParameters(parameters) || parameters.empty())
        return UIMessageResponse::Continue;
    UIMessageType::UIMessageType const type = UIMessageType::Deserialize(parameters[0].GetValue()._GetPtr());
    // A type outside the range is dropped without posting, and the script is not stopped.
    if (type < kFirstSendableMessage || type > kLastSendableMessage)
        return UIMessageResponse::Continue;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return UIMessageResponse::Continue;
    // An omitted content becomes an empty text, so listeners find a data object in either case.
    MessageCallbacksLocal::TextMessageData content(parameters.size() >= 2 ? parameters[1].GetValue() : AsciiString());
    UIMessage message;
    message.m_type = type;
    // Without a calling component the message goes out without a sender.
    message.m_senderId = caller != nullptr ? caller->GetHash() : 0;
    message.m_sender = caller;
    // Points at a local that dies when this function returns, so nobody may hold on to the
    // message's data after PostUIMessage.
    message.m_data = &content;
    // The host's answer decides the response, which lets the receiving side stop the script.
    return host->PostUIMessage(message) ? UIMessageResponse::Continue : UIMessageResponse::Abort;
}

UICallback_SetDisplayLanguageViaDatasource::UICallback_SetDisplayLanguageViaDatasource()
    : UICallbackDelegate(AsciiString("SetDisplayLanguageViaDatasource"), Target(&UICallback_SetDisplayLanguageViaDatasource::Run),
                         AsciiString(kSetDisplayLanguageViaDatasourceHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetDisplayLanguageViaDatasource::Run(Component*, Component* datasource,
                                                                                     AsciiString const& datasourcePath)
{
    // The path is a plain string and not an OptionalParam, so empty text is what selects the
    // default: source "^" with the single field "ietf", the same as "@(^).ietf" in the help text.
    QuoinUI::DataSourcePath path = datasourcePath.IsEmpty()
                                       ? QuoinUI::DataSourcePath(AsciiString(kDefaultLanguageSource),
                                                                 std::vector<AsciiString>{AsciiString(kDefaultLanguageField)})
                                       : Deserialize<QuoinUI::DataSourcePath>(datasourcePath._GetPtr());
    // A path is refused only when both its parts are empty; a source name without fields, or
    // fields without a source name, goes on to the lookup.
    if (datasource == nullptr || (path.GetSourceName().IsEmpty() && path.GetFragments().empty()))
        return UIMessageResponse::Continue;
    QuoinUI::IDataSourceReference* source = datasource->GetDataSource(path.GetSourceName());
    if (source == nullptr)
        return UIMessageResponse::Continue;
    // Held by reference, so it is read at once and not kept beyond this call.
    Json::Value const& value = path.Resolve(source->GetData());
    // The type is tested first because asCString is valid only on a string value. A number, an
    // object or a null leaves the display language as it was.
    if (value.isString())
        UICallback_SetDisplayLanguageIETF::SetDisplayLanguage(AsciiString(value.asCString()));
    return UIMessageResponse::Continue;
}

} // namespace Vantle
