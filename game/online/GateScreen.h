#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

/// The landing screen's place while the sign-in gate is active: no way on without an account,
/// only the support, privacy and terms links.
class GateScreen : public QuillmarkPlusScreenState
{
public:
    explicit GateScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override {}

    void SupportButtonPressedHandler(ComponentTrigger*, Component*);
    void PrivacyButtonPressedHandler(ComponentTrigger*, Component*);
    void TermsButtonPressedHandler(ComponentTrigger*, Component*);
};

} // namespace Vantle
