#pragma once

#include "ui/input/InputDeviceController.h"

namespace Vantle
{

/// Stands for game controllers where they are not supported: no controllers, no events.
class NullControllerDevice : public InputDeviceController
{
public:
    static constexpr unsigned kDeviceType = 0;

    void Init() override {}
    void Update(float) override {}
    unsigned GetDeviceType() const override { return kDeviceType; }
    unsigned AttachedControllerCount() const override { return 0; }
    unsigned GetControllerLimit() const override { return 0; }
    unsigned GetAppleControllerProfileType(unsigned) const override { return kProfileNone; }
    std::string GetControllerName(unsigned) const override { return std::string(); }
    bool IsControllerAttached(unsigned) const override { return false; }
};

} // namespace Vantle
