#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

#include <string>

namespace Vantle
{

class ComponentButton;

/// The feedback screen: a thumbs-up or thumbs-down choice and a text, sent to the account
/// project's "saveFeedback" function. Its OK button stays grey and deaf while the text is empty.
class FeedbackScreen : public QuillmarkPlusScreenState
{
public:
    /// The sentiments; none until a thumb is chosen.
    static const int kSentimentNone = -1;
    static const int kSentimentUp = 0;
    static const int kSentimentDown = 1;

    explicit FeedbackScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override {}

    void ThumbsUpButtonPressedHandler(ComponentTrigger*, Component*);
    void ThumbsDownButtonPressedHandler(ComponentTrigger*, Component*);
    void FeedbackSubmitButtonPressedHandler(ComponentTrigger*, Component*);
    void FeedbackCloseButtonPressedHandler(ComponentTrigger*, Component*);
    /// Leaves the text as it is; switches the OK button on exactly while there is text.
    void FeedbackInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result);
    void OnFeedbackResult(int code, const char* error, const Json::Value& result);

    int GetSentiment() const { return m_sentiment; }

private:
    void SetOkButton(bool usable);

    int m_sentiment;
    /// Owned by the dashboard's screen, or null.
    ComponentButton* m_okButton;
};

} // namespace Vantle
