#pragma once
// ZT_Multiplayer_WaveComplete: the score list shown when a survival wave is
// complete: one line per non-zero wave bonus (template 3), the wave total
// (template 2) and two statistics (templates 0 and 1), built from the local
// player's survival scores and served to a list box by the three
// "ZT.Multiplayer.WaveComplete." commands. The game mode clears it when a
// wave starts ending; it is rebuilt whenever the local total score changes
// while the wave is complete.
//
// Threads: main thread only.
// One line: its name (a "Menu" text), list-box template and value.
struct ZT_WaveComplete_Entry
{
    unsigned int uName = 0;
    int iTemplate = 0;
    int iValue = 0;
};

class ZT_Multiplayer_WaveComplete
{
public:
    static constexpr unsigned int kuMaxEntries = 32;
    using Entry = ZT_WaveComplete_Entry;

    static void AddCommands();
    static void RemoveCommands();
    static void Update();
    static void Clear();
    static void UpdateScoreList();
    static void AddScoreListEntry(int iTemplate, int iValue, unsigned int uName);

    static unsigned int GetNumEntries() { return s_uNumEntries; }
    static Entry const* GetEntry(unsigned int uIndex) { return uIndex < s_uNumEntries ? &s_xSurvivalStatsEntries[uIndex] : nullptr; }
    static unsigned int GetClearCount() { return s_uClears; }
    static void Test_Reset();

private:
    static inline Entry s_xSurvivalStatsEntries[kuMaxEntries] = {};
    static inline unsigned int s_uNumEntries = 0;
    static inline unsigned int s_uTotalScore = 0;
    static inline unsigned int s_uClears = 0;
};
