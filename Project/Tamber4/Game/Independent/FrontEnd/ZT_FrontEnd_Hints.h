#pragma once
// ZT_FrontEnd_LoadingScreen: the loading page's rotating hints (a title and
// a text) and the loading image of the mission being loaded. Hints come from
// "hint" blueprints of three kinds (general, mission, game mode); the
// mission's own comes first, a general one second, random ones after, a new
// one every 10 s, and the last 20 shown are held back, also on later
// loading screens, until every list has run dry.
//
// The loading page drives it through its console names:
//   "Frontend.LoadingScreen.OnInit" / "OnUpdate" / "OnDeInit",
//   "Frontend.LoadingScreen.PopulateHintText" / "PopulateHintTitleText" /
//   "HintHasTitle" / "PopulateBackgroundImage".
//
// What it asks of the game (the hint sets of the settings, the mission and
// the game mode, the frame time, the loading image) goes through
// ZT_FrontEnd_LoadingScreen_Neighbours; texts and blueprints are the built
// systems'.
//
// Threads: main thread only.

#include <vector>

enum ZT_HINT_TYPE : int
{
    ZT_HINT_TYPE_GENERAL = 0,
    ZT_HINT_TYPE_MISSION = 1,
    ZT_HINT_TYPE_GAME_MODE = 2,
    ZT_HINT_TYPE_NONE = 3,
    ZT_HINT_TYPE_COUNT = 3,
};

class ZT_FrontEnd_LoadingScreen_Neighbours
{
public:
    virtual ~ZT_FrontEnd_LoadingScreen_Neighbours() = default;
    static ZT_FrontEnd_LoadingScreen_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_LoadingScreen_Neighbours* pxNeighbours);

    // The general hint set the current game settings name (0: none yet).
    virtual unsigned int GetGeneralHintSet() const { return 0; }
    virtual unsigned int GetBaseMission() const;
    // The current game mode's hint blueprint (0 for a mode above 16).
    virtual unsigned int GetGameModeHintSet() const;
    // A single-player survival game (ZT_Settings::IsSoloSurvival).
    virtual bool IsSoloSurvival() const;
    virtual float GetFrameTime() const;
    // The base mission's loading image index (negative: none).
    virtual int GetLoadingImageIndex() const;
    // Shows that texture on the image being populated.
    virtual void SetLoadingImage(int iIndex);
    // A step of the engine's shared random generator.
    virtual unsigned int NextRandom();
};

// One candidate hint: a random sort key (0 to 1000), the title's and the
// text's identifiers and text pages (0: none) and its kind.
struct ZT_FrontEnd_LoadingScreen_Hint
{
    int iSortKey = 0;
    unsigned int uTitleId = 0;
    unsigned int uTitlePage = 0;
    unsigned int uTextId = 0;
    unsigned int uTextPage = 0;
    ZT_HINT_TYPE eType = ZT_HINT_TYPE_NONE;
};

class ZT_FrontEnd_LoadingScreen
{
public:
    typedef ZT_FrontEnd_LoadingScreen_Hint Hint;
    static constexpr unsigned int kuHintBlueprintType = 0x54A17710u;
    static constexpr unsigned int kuSoloSurvivalHints = 0x605D015Fu;
    static constexpr unsigned int kuRecentCapacity = 20;
    static constexpr float kfHintSeconds = 10.0f;

    static void AddCmdsAndVars();
    // What OnDeInit does: empty lists, nothing shown, a full timer.
    static void Reset();
    // The first of the three text pages that holds the text, else 0.
    static unsigned int GetTextPage(unsigned int uText);

    // Builds the lists and selects the first hint.
    static void BuildLists();
    static void SelectHint();
    static void Update(float fFrameTime);

    static Hint const& GetSelectedHint() { return s_xSelectedHint; }
    static unsigned int GetNumHints(ZT_HINT_TYPE eType) { return static_cast<unsigned int>(s_axHints[eType].size()); }
    static unsigned int GetNumRecentlyShown() { return s_uRecentCount; }
    // Newest first; index below GetNumRecentlyShown.
    static Hint const& GetRecentlyShown(unsigned int uIndex);
    static int GetNumHintsShown() { return s_iNumHintsShownOnCurrentLoadingScreen; }
    static float GetTimer() { return s_fHintDisplayTimer; }
    static void Test_Reset();

private:
    struct Console;
    static void BuildListsWithoutSelecting();
    static void BuildHintsList(unsigned int uBlueprint, ZT_HINT_TYPE eType);
    static bool WasRecentlyShown(unsigned int uText);
    static void PushRecentlyShown(Hint const& rxHint);
    static void RestoreAvailability();
    static int ChooseList();

    static inline std::vector<Hint> s_axHints[ZT_HINT_TYPE_COUNT];
    static inline Hint s_axRecentlyShownHints[kuRecentCapacity] = {};
    static inline unsigned int s_uRecentFront = 0; // slot of the newest
    static inline unsigned int s_uRecentCount = 0;
    static inline Hint s_xSelectedHint = {};
    static inline float s_fHintDisplayTimer = kfHintSeconds;
    static inline int s_iNumHintsShownOnCurrentLoadingScreen = 0;
};
