#pragma once
// The game's lobby browser: the engine's browser (Tolva_Lobby_Browser) with
// the game's thirteen columns and sort orders, the search parameters the
// player chooses and the lobby search attributes they become (attribute 3
// the adversarial flag, 1 the game mode, 4 the preset; -1 for any), and the
// switch between the co-op and the adversarial browser. The lobby system
// makes the one instance through Tolva_Lobby_Browser::Project_CreateLobbyBrowser.
// Sorts compare the two entries' values: they never subtract values a remote
// lobby published, which can overflow and give an order that is not an order.
//
//   ZT_Lobby_Browser_SearchParameters xParams;   // any mode, any preset
//   ZT_Frontend_Lobby_Browser::SearchAttributes const xAttrs =
//       ZT_Frontend_Lobby_Browser::ComputeSearchAttributes(xParams);
//
// A found lobby's attributes are read as the game's lobby layer wrote them:
// attribute 1 the mode, 2 the map, 4 the preset or difficulty; in the 32
// settings bytes the time limit (byte 0), the respawn time (byte 3), the
// score limit (word 4), the option flags (word 12, friendly fire bit 21) and
// the difficulty's index (byte 16), which orders the difficulty column.
//
// The static half keeps the player's choice (the search parameters and the
// filter switch as it was before the filter page changed it) and registers
// the "LobbyBrowser." console names (AddCmdsAndVars). The result rows they
// show are read through ZT_Frontend_Lobby_Browser_Neighbours (installable;
// by default the engine browser's rows).
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"

struct ZT_Lobby_Browser_SearchParameters
{
    static constexpr unsigned int kuAnyGameMode = 17;

    unsigned int uGameMode = kuAnyGameMode;
    unsigned int uPresetHash = 0;
    bool bUseGameFilters = false;
    bool bAdversarial = true;

    // Mode, adversarial flag and preset of the current game; the filter
    // switch is left.
    void Fill();
    void ResetModeSpecificParameters()
    {
        uGameMode = kuAnyGameMode;
        uPresetHash = 0;
    }
    bool operator!=(ZT_Lobby_Browser_SearchParameters const& rxOther) const
    {
        return uGameMode != rxOther.uGameMode || uPresetHash != rxOther.uPresetHash || bUseGameFilters != rxOther.bUseGameFilters ||
               bAdversarial != rxOther.bAdversarial;
    }
};

// What the game's sorts read of a found lobby.
struct ZT_Lobby_Browser_Entry
{
    unsigned int uGameMode = 0;
    unsigned int uDifficultySort = 0;
    wchar_t const* wszMissionName = nullptr;
    wchar_t const* wszPresetName = nullptr;
};

// What the console names read of a result row.
struct ZT_Lobby_Browser_Result
{
    unsigned int uGameMode = 0;
    unsigned int uMapHash = 0;
    unsigned int uTimeLimitMins = 0;
    unsigned int uRespawnSecs = 0;
    unsigned int uScoreLimit = 0;
    unsigned int uOptionFlags = 0; // friendly fire: bit 21
};

class ZT_Frontend_Lobby_Browser_Neighbours
{
public:
    virtual ~ZT_Frontend_Lobby_Browser_Neighbours() = default;
    static ZT_Frontend_Lobby_Browser_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Frontend_Lobby_Browser_Neighbours* pxNeighbours);

    // Result row uRow of the engine's browser (false without the browser or the row).
    virtual bool GetResult(unsigned int uRow, ZT_Lobby_Browser_Result& rxOut) const;
    // A game-mode blueprint's icon tile and a level's loading image, shown
    // by the executing image element (false without one).
    virtual bool ShowGameModeIcon(unsigned int uBlueprint);
    virtual bool ShowLevelLoadingImage(unsigned int uLevel);
    virtual unsigned int GetGameMode() const;
    virtual void OpenPage(unsigned int uPage);
};

class ZT_Frontend_Lobby_Browser : public Tolva_Lobby_Browser
{
public:
    // The thirteen columns, sorted by "Ping_Raw" at first.
    ZT_Frontend_Lobby_Browser();
    void OnInit() override;
    void OnUpdate() override;
    void OnModeChange(MODE eOld, MODE eNew) override;
    unsigned int CalculateSearchFilters(Tolva_Lobby_SearchCriterion* pxCriteria, unsigned int uMaxCriteria) override;
    bool IsModeSupported(MODE eMode) override { return IsModeSupported(static_cast<unsigned int>(eMode)); }
    // The lobby search filters from the player's search parameters.
    static void ApplySearchParameters();

    // What the columns and the console names read of a found lobby.
    static ZT_Lobby_Browser_Result ReadResult(Tolva_Lobby_ListEntry const& rxEntry);
    static ZT_Lobby_Browser_Entry ReadEntry(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_MissionName(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_GameMode(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_GameModeShort(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Preset(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Difficulty(Tolva_Lobby_ListEntry const& rxEntry);
    int Sort_MissionNameOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_GameModeOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_PresetOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_DifficultyOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);

    static constexpr unsigned int kuModeCoop = 0;
    static constexpr unsigned int kuModeAdversarial = 1;
    static constexpr unsigned int kuColumns = 13;

    struct SearchAttributes
    {
        int iAdversarial = 1; // attribute 3
        int iGameMode = -1;   // attribute 1
        int iPreset = -1;     // attribute 4
    };
    static SearchAttributes ComputeSearchAttributes(ZT_Lobby_Browser_SearchParameters const& rxParams);
    static bool IsModeSupported(unsigned int uMode) { return uMode == kuModeCoop || uMode == kuModeAdversarial; }
    static char const* GetModeName(unsigned int uMode);
    // The column names in column order.
    static char const* GetColumnName(unsigned int uColumn);

    // Sort orders: negative, zero or positive.
    static int Sort_GameMode(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB);
    static int Sort_Difficulty(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB);
    static int Sort_MissionName(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB);
    static int Sort_Preset(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB);
    // Case-insensitive; an empty or missing name is below any other and
    // equal to another empty one.
    static int CompareNamesNoCase(wchar_t const* wszA, wchar_t const* wszB);

    // -- The player's choice ------------------------------------------------
    static constexpr unsigned int kuFriendlyFireBit = 1u << 21;
    static constexpr unsigned int kuCreateAdversarialPage = 0xF805230Eu;
    static constexpr unsigned int kuCreateCoopPage = 0x1356B721u;
    static void AddCmdsAndVars();
    static ZT_Lobby_Browser_SearchParameters const& GetSearchFilters() { return s_xSearchFilters; }
    static bool GetGameModeFilterTick() { return s_bGameModeFilterTick; }
    // The filter switch back as it was before the filter page changed it.
    static void RestoreGameModeTick() { s_xSearchFilters.bUseGameFilters = s_bGameModeFilterTick; }
    static void Test_Reset()
    {
        s_xSearchFilters = ZT_Lobby_Browser_SearchParameters();
        s_bGameModeFilterTick = false;
    }

private:
    struct Console;
    void AddGameColumns();
    ZT_Lobby_Browser_SearchParameters m_xApplied;
    static inline ZT_Lobby_Browser_SearchParameters s_xSearchFilters;
    static inline bool s_bGameModeFilterTick = false;
};
