#pragma once

class GameSave;
class Scoring;

/// The parts of the game its states and screens read and change directly: the game fills the
/// record with references to what it owns and hands it down to whatever it makes, so nothing
/// below has to ask the game for them. The game outlives every holder of the record.
class GameParts
{
public:
    GameParts(GameSave& save, Scoring& scoring) : m_save(save), m_scoring(scoring) {}

    /// The save file's data and its loading and writing.
    GameSave& GetGameSave() const { return m_save; }
    /// The score record of the current attack.
    Scoring& GetScoring() const { return m_scoring; }

private:
    GameSave& m_save;
    Scoring& m_scoring;
};
