#pragma once

#include "ui/callbacks/UICallback.h"

namespace Vantle
{

/// "StopGameSound" (cue name): stops every instance of the cue with that name at once. A name that matches no cue does nothing.
class UICallback_StopGameSound : public UICallback
{
public:
    AsciiString GetName() const override { return AsciiString("StopGameSound"); }
    /// Exactly one parameter.
    u32 NumParams() const override { return 0x10001u; }
    AsciiString const* ParamTypes(int& count) const override;
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

} // namespace Vantle
