/*
 * Collects a thumb choice and a text and sends them with the account's e-mail and the
 * application's identifier to a cloud function. The thumb handlers store the sentiment, while the
 * text listener decides whether the OK button can be used. Submitting starts the call and the
 * loading display; OnFeedbackResult ends that display and, on success, records the submission and
 * closes the dashboard. The close button leaves without sending, and both ways out report the
 * sentiment with a different reason.
 */
#include "game/online/FeedbackScreen.h"

#include "services/online/FireCppCloudFunctionsService.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/window/ComponentButton.h"

namespace
{
namespace FeedbackLocal
{
const char kThumbUpPressed[] = "popup_feedback.popup.thumbs.button_thumb_up.triggers.pressed";
const char kThumbDownPressed[] = "popup_feedback.popup.thumbs.button_thumb_down.triggers.pressed";
const char kOkPressed[] = "popup_feedback.popup.buttons.button_ok.triggers.pressed";
const char kClosePressed[] = "popup_feedback.popup.button_close.triggers.pressed";
const char kOkButton[] = "popup_feedback.popup.buttons.button_ok";
const char kFeedbackField[] = "popup_feedback.popup.feedback.feedback";
const char kEnabled[] = "triggers.feedback_enabled";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
const char kUpOn[] = "popup_feedback.popup.thumbs.button_thumb_up.triggers.set_enable_thumb_up";
const char kUpOff[] = "popup_feedback.popup.thumbs.button_thumb_up.triggers.set_disable_thumb_up";
const char kDownOn[] = "popup_feedback.popup.thumbs.button_thumb_down.triggers.set_enable_thumb_down";
const char kDownOff[] = "popup_feedback.popup.thumbs.button_thumb_down.triggers.set_disable_thumb_down";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
const char kFunction[] = "saveFeedback";
const char kFeedback[] = "feedback";
const char kSentiment[] = "sentiment";
const char kApplication[] = "application";
const char kApplicationSetting[] = "applicationID";
const char kColour[] = "colour";
/// Opaque mid grey while the button cannot be used, white when it can.
const char kGrey[] = "0xFF808080";
const char kWhite[] = "0xFFFFFFFF";
const char kSent[] = "feedback_sent";
const char kClosed[] = "popup_closed";
} // namespace FeedbackLocal
} // namespace

namespace Vantle
{

// The OK button is looked up once and kept. The dynamic_cast yields null when the component is
// missing or is not a button, which SetOkButton allows for.
FeedbackScreen::FeedbackScreen(QuillmarkPlusDashboardService* service)
    : QuillmarkPlusScreenState(service), m_sentiment(kSentimentNone),
      m_okButton(dynamic_cast<ComponentButton*>(Find(FeedbackLocal::kOkButton)))
{
    using namespace FeedbackLocal;
    BindPressed(kThumbUpPressed, &FeedbackScreen::ThumbsUpButtonPressedHandler);
    BindPressed(kThumbDownPressed, &FeedbackScreen::ThumbsDownButtonPressedHandler);
    BindPressed(kOkPressed, &FeedbackScreen::FeedbackSubmitButtonPressedHandler);
    BindPressed(kClosePressed, &FeedbackScreen::FeedbackCloseButtonPressedHandler);
    if (ComponentTextInput* field = FindTextInput(kFeedbackField))
    {
        field->GetTextSetListeners().Add(
            ComponentTextInput::TextSetListeners::DelegateType(this, &FeedbackScreen::FeedbackInputCallbackHandler));
    }
    // Starts the button off as unusable; from here on the text listener changes it.
    SetOkButton(false);
}

// Input and colour change together here, so the button's look matches whether it reacts. Switching
// one of them elsewhere would break that.
void FeedbackScreen::SetOkButton(bool usable)
{
    if (m_okButton == nullptr)
    {
        return;
    }
    m_okButton->SetIsInputEnabled(usable);
    SetProperty(m_okButton, FeedbackLocal::kColour, usable ? FeedbackLocal::kWhite : FeedbackLocal::kGrey);
}

void FeedbackScreen::Begin(int)
{
    // Forgets the choice from an earlier showing, so closing without touching a thumb reports
    // kSentimentNone.
    m_sentiment = kSentimentNone;
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(FeedbackLocal::kEnabled);
        Fire(FeedbackLocal::kDisableBack);
    }
    // Outside the test above, so the showing is reported even when the dashboard's screen is not
    // loaded.
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->FeedbackScreenShown();
    }
}

// The two thumbs act as one choice: whichever is pressed is lit and the other switched off, and
// the last press decides the value that is sent.
void FeedbackScreen::ThumbsUpButtonPressedHandler(ComponentTrigger*, Component*)
{
    m_sentiment = kSentimentUp;
    Fire(FeedbackLocal::kUpOn);
    Fire(FeedbackLocal::kDownOff);
}

void FeedbackScreen::ThumbsDownButtonPressedHandler(ComponentTrigger*, Component*)
{
    m_sentiment = kSentimentDown;
    Fire(FeedbackLocal::kUpOff);
    Fire(FeedbackLocal::kDownOn);
}

// Tests for emptiness alone: "" switches the button off, while "a" or a single space switches it
// on.
void FeedbackScreen::FeedbackInputCallbackHandler(ComponentTextInput*, const std::string& text, std::string&)
{
    SetOkButton(!text.empty());
}

// Neither the text nor the thumb is checked here. An empty text is held back by the disabled OK
// button, and a missing choice goes out as -1, so the receiver has to accept -1, 0 and 1.
void FeedbackScreen::FeedbackSubmitButtonPressedHandler(ComponentTrigger*, Component*)
{
    using namespace FeedbackLocal;
    Provider_QuillmarkPlus* provider = GetProvider();
    // The request starts out with the e-mail, and the other fields are added to the same object.
    // Without a provider the e-mail and the application are empty strings.
    Json::Value request = MakeEmailRequest(provider != nullptr ? provider->GetEmail() : std::string());
    request[kFeedback] = GetText(Find(kFeedbackField));
    request[kSentiment] = m_sentiment;
    request[kApplication] = provider != nullptr ? provider->GetSetting(kApplicationSetting) : std::string();
    FireCppCloudFunctionsService* functions = provider != nullptr ? provider->GetCloudFunctionsService() : nullptr;
    if (functions != nullptr)
    {
        functions->CallFunction(kFunction, request,
                                FireCppCloudFunctionsService::ResultDelegate(this, &FeedbackScreen::OnFeedbackResult));
    }
    Fire(kLoadingOn);
}

// The loading display is taken away before the error test, so it ends on failure too. After an
// error the screen stays open with its text and sentiment untouched, and the user can submit
// again.
void FeedbackScreen::OnFeedbackResult(int, const char* error, const Json::Value&)
{
    Fire(FeedbackLocal::kLoadingOff);
    if (error != nullptr)
    {
        return;
    }
    if (Provider_QuillmarkPlus* provider = GetProvider())
    {
        provider->SetFeedbackSubmitted();
    }
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->FeedbackClosed(m_sentiment, FeedbackLocal::kSent);
    }
    // Comes last, once the submission is recorded and the event has read the sentiment.
    m_service->Dismiss();
}

// Leaves the provider's submitted mark alone, since nothing was sent. The sentiment is still
// reported, and is -1 if no thumb was pressed.
void FeedbackScreen::FeedbackCloseButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->FeedbackClosed(m_sentiment, FeedbackLocal::kClosed);
    }
    m_service->Dismiss();
}

} // namespace Vantle
