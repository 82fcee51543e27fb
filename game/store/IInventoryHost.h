#pragma once

/// What the store asks of the game object above it: the top bar's counters, the save file, the
/// sound cues and the player's first-time analytics. The game installs one at start-up; without
/// one these steps are skipped.
class IInventoryHost
{
public:
    virtual ~IInventoryHost() = default;

    /// Brings the top bar's cash and prism counters towards the balances.
    virtual void UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation) = 0;
    /// Shows the player which currency is missing.
    virtual void TopBarGank(bool cash, bool premium) = 0;
    /// Shows prisms just earned flying to the top bar's prism counter; a host without a top bar
    /// shows nothing.
    virtual void SendPremiumTravellers(unsigned long long) {}
    /// Writes the save file, the wallet's element with it.
    /// False when it could not be written; the old file then stays whole.
    virtual bool SaveGame() = 0;
    virtual void PlayCue(char const* name) = 0;
    /// First-time analytics of the player data, by their number.
    virtual bool IsAnalyticSent(int type) const = 0;
    virtual void SetAnalyticSent(int type) = 0;
};
