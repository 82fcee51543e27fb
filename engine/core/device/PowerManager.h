#pragma once

/// Placeholder for power management; its per-frame update does nothing.
class PowerManager
{
public:
    /// The one instance, made on first use.
    static PowerManager* GetInstance();
    void Update();
};
