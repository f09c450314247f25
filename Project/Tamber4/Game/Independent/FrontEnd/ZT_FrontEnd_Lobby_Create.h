#pragma once
// ZT_FrontEnd_Lobby_Create: the page on which the host chooses game mode,
// map and preset before creating a lobby. Its three commands keep the
// multiplayer page's selections (adversarial modes) or the co-op page's in
// step with the visible game modes and the chosen mode's levels, and start
// and end the server-settings pages' state.
//
//   "Frontend.Create.OnInit" / "Frontend.Create.OnUpdate" / "Frontend.Create.OnDeInit"
//
// What the page reaches (the current game mode, the modes' level filters,
// the selections' variables, the co-op continue save) goes through
// ZT_FrontEnd_Lobby_Create_Neighbours (installable; the built systems by
// default).
//
// Threads: main thread only.
#include <vector>

class ZT_FrontEnd_Lobby_Create_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Lobby_Create_Neighbours() = default;
    static ZT_FrontEnd_Lobby_Create_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Lobby_Create_Neighbours* pxNeighbours);

    virtual unsigned int GetGameMode() const;
    virtual void SetGameMode(unsigned int uMode);
    virtual std::vector<unsigned int> GetVisibleGameModes() const;
    // The mode's active level filter, in order (empty without one).
    virtual std::vector<unsigned int> GetLevels(unsigned int uMode) const;
    virtual unsigned int GetLevelVisibleName(unsigned int uLevel) const;
    // A console variable's upper bound.
    virtual void SetVariableMaximum(wchar_t const* wszName, int iMaximum);
    // The co-op level filter's grouping (0 standard).
    virtual void SetCoopGrouping(unsigned int uGrouping);
    virtual bool RefreshCanContinueCampaign();
    // The lobby page's co-op continue refresh.
    virtual void UpdatePostToggleCoopContinue(unsigned int uMission, unsigned int uDifficulty);
    // The difficulty row of the server-settings working copy.
    virtual int GetWorkingCopyDifficultyIndex() const;
};

class ZT_FrontEnd_Lobby_Create
{
public:
    static constexpr unsigned int kuCoopCampaignMode = 16;

    static void AddCmdsAndVars();
    static void OnInit();
    static void OnUpdate();
    static void OnDeInit();

private:
    struct Console;
    // The selections of one path: the multiplayer page's or the co-op page's.
    struct Selections
    {
        int* piGameModeIndex;
        bool* pbGameModeChanged;
        int* piMapIndex;
        wchar_t const* wszGameModeVariable;
        wchar_t const* wszMapVariable;
    };
    static Selections PathSelections(bool bAdversarial);
    static void UpdateAdversarial(std::vector<unsigned int> const& rxModes);
    static void UpdateCoop(std::vector<unsigned int> const& rxModes);
    // max(0, value), then at most the maximum; the variable's bound follows.
    static void ClampToCount(int& riValue, wchar_t const* wszVariable, unsigned int uCount);
};
