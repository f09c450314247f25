#pragma once
// ZT_Levels: the level lists of each game mode. Placeholder until the level
// lists are built from the level blueprints: a mode has an active filter
// (an ordered list of level hashes) only when one was given to it with
// SetActiveLevelsFilter; otherwise it has none, and the profile's progress
// queries answer none.
//
//   ZT_Levels_Filter xMain({0x1111, 0x2222});
//   ZT_Levels::SetActiveLevelsFilter(GAMEMODE_CAMPAIGN, &xMain);   // not owned
//
// The start-up's common initialisation builds the lists (nothing yet), and
// the level-play states make the running level's grouping the mode's active
// filter when playing starts (nothing yet). The running level's intro and
// outro movies and its language override come from its blueprint: none until
// the blueprints are read (tests give them with Test_SetCurrentLevelMovies).
//
// Threads: Initialise on the common-initialisation thread before the front
// end starts; the rest main thread.
#include <initializer_list>
#include <vector>

class ZT_Levels_Filter
{
public:
    ZT_Levels_Filter() = default;
    ZT_Levels_Filter(std::initializer_list<unsigned int> xLevels) : m_xLevels(xLevels) {}

    unsigned int GetNumLevels() const { return static_cast<unsigned int>(m_xLevels.size()); }
    // 0 past the end.
    unsigned int GetLevel(unsigned int uIndex) const { return uIndex < m_xLevels.size() ? m_xLevels[uIndex] : 0; }
    // The level's position in the list, -1 when it is not in it.
    int Find(unsigned int uLevel) const
    {
        for (unsigned int u = 0; u < m_xLevels.size(); ++u)
            if (m_xLevels[u] == uLevel)
                return static_cast<int>(u);
        return -1;
    }

private:
    std::vector<unsigned int> m_xLevels;
};

class ZT_Levels
{
public:
    static constexpr unsigned int kuNumGameModes = 17;

    static void Initialise() {}
    static void Shutdown() {}
    static void SetActiveFilterFromCurrentLevel() {}

    // Null when the mode has no active filter (and for a mode of 17 or more).
    static ZT_Levels_Filter const* GetActiveLevelsFilter(unsigned int uMode)
    {
        return uMode < kuNumGameModes ? s_apxActiveFilters[uMode] : nullptr;
    }
    // The filter is the caller's and must outlive its use; null takes it away.
    static void SetActiveLevelsFilter(unsigned int uMode, ZT_Levels_Filter const* pxFilter)
    {
        if (uMode < kuNumGameModes)
            s_apxActiveFilters[uMode] = pxFilter;
    }
    // The running level's movies (empty: none) and whether it plays them in
    // the original language whatever the game's language is.
    static char const* GetCurrentLevelIntroFMV() { return s_pszIntroFMV; }
    static char const* GetCurrentLevelOutroFMV() { return s_pszOutroFMV; }
    static bool DoesCurrentLevelOverrideLanguage() { return s_bOverridesLanguage; }
    static void Test_SetCurrentLevelMovies(char const* szIntro, char const* szOutro, bool bOverridesLanguage)
    {
        s_pszIntroFMV = szIntro ? szIntro : "";
        s_pszOutroFMV = szOutro ? szOutro : "";
        s_bOverridesLanguage = bOverridesLanguage;
    }
    static void Test_Reset()
    {
        Test_SetCurrentLevelMovies(nullptr, nullptr, false);
        for (ZT_Levels_Filter const*& rpxFilter : s_apxActiveFilters)
            rpxFilter = nullptr;
    }

private:
    static inline ZT_Levels_Filter const* s_apxActiveFilters[kuNumGameModes] = {};
    static inline char const* s_pszIntroFMV = "";
    static inline char const* s_pszOutroFMV = "";
    static inline bool s_bOverridesLanguage = false;
};
