#pragma once

#include "ui/callbacks/UICallback.h"

namespace Vantle
{

/// "PlayGameSound" (cue name): plays the cue with that name through the game's sound properties; the instance is not kept. A name that matches no cue does nothing.
class UICallback_PlayGameSound : public UICallback
{
public:
    AsciiString GetName() const override { return AsciiString("PlayGameSound"); }
    /// Exactly one parameter.
    u32 NumParams() const override { return 0x10001u; }
    AsciiString const* ParamTypes(int& count) const override;
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

} // namespace Vantle
