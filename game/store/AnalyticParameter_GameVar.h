#pragma once

#include "services/analytics/IAnalyticParameter.h"

/// The game variables a "GameVar" parameter reports, by their configuration names.
enum GameVarKind
{
    GAMEVAR_NONE = -1,
    GAMEVAR_WEAPON_ROTATION = 0,
    GAMEVAR_TOTAL_GAMES_PLAYED,
    GAMEVAR_CASH_BALANCE,
    GAMEVAR_PRISM_BALANCE,
    GAMEVAR_ELAPSED_TIME,
    GAMEVAR_CURRENT_SCREEN,
    GAMEVAR_CASH_COLLECTED,
    GAMEVAR_LAST_WAVE,
    GAMEVAR_IAP_STATUS,
    GAMEVAR_PROGRESS_KEY,
    GAMEVAR_PRESTIGE_NUMBER_CAPPED,
    GAMEVAR_PRESTIGE_NUMBER,
    GAMEVAR_NEXT_PRESTIGE_NUMBER,
    GAMEVAR_CONTINENT_NUMBER,
    GAMEVAR_CITY_NUMBER,
    GAMEVAR_CITY_VALUE,
    GAMEVAR_LAST_FAILED_LEVEL,
    GAMEVAR_CONTINENT_RESTARTS,
    GAMEVAR_CAPITAL_DAMAGE_LEFT,
    GAMEVAR_RECONSTRUCT_COST,
    GAMEVAR_FRIEND_COUNT,
    GAMEVAR_MUSIC_STATUS,
    GAMEVAR_SFX_STATUS,
    GAMEVAR_VO_STATUS,
    GAMEVAR_HEADPHONE_STATUS,
    GAMEVAR_DEVICE_VOLUME,
    GAMEVAR_COUNT,
};

/// A value of the game's state at the moment it is asked for: attributes "key" and "value"
/// (the variable's name, matched exactly).
class AnalyticParameter_GameVar : public Vantle::IAnalyticParameter
{
public:
    AnalyticParameter_GameVar() : m_variable(GAMEVAR_NONE) {}

    void Init(TiXmlElement const* element) override;
    Vantle::IAnalyticParameter* Copy() const override;
    /// Takes the other's variable when it has the same key.
    void Merge(Vantle::IAnalyticParameter const* other) override;
    bool IsValid() const override;
    Vantle::AsciiString GetValue(Vantle::Event const& event) const override;

    /// 1 minus the capital's score progress while there is a current capital, else 0.
    float GetCapitalDamageRemaining() const;
    /// The price of the store's reconstruction; 0 without it.
    int GetReconstructCost() const;
    GameVarKind GetVariable() const { return m_variable; }

private:
    GameVarKind m_variable;
};

class AnalyticParameterCreator_GameVar : public Vantle::IAnalyticParameterCreator
{
public:
    char const* GetName() const override { return "GameVar"; }
    Vantle::IAnalyticParameter* Create() const override { return new AnalyticParameter_GameVar(); }
};
