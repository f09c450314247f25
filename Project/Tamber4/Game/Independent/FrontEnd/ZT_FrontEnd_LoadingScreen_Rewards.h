#pragma once
// ZT_FrontEnd_LoadingScreen_Rewards: the rewards panel the loading screen
// shows after a match or mission: an experience counter that counts from
// the player's experience before the match up to his new total, with the
// rank that follows it (a pause at every rank gained), and two rows of
// reward cards revealed one after another and paged when a row is full.
// A static screen class driven through "Frontend.LoadingScreen.Rewards."
// console commands and variables.
//
// What the panel asks of other systems goes through ZT_FrontEnd_Rewards_Neighbours.
//
// Threads: main thread only.
#include <vector>

// One reward card.
struct ZT_Reward_Widget_Data
{
    unsigned int uReward = 0;
    unsigned int uTemplate = 0;
    unsigned short usCount = 0;
    unsigned int uAmount = 0;
    float afStart[2] = {};
    float afTarget[2] = {};
    float afCurrent[2] = {};
};
// One row of cards.
struct ZT_Reward_List_Data
{
    bool bScrollable = false;
    unsigned char ucColumns = 0;
    unsigned short usRevealed = 0;
    unsigned short usFirst = 0;
    unsigned short usLast = 0;
    float fRevealInterval = 0.0f;
    float fRevealTimer = 0.0f;
};
// A row's visible area: the card's width, the area's left and right bounds
// and its top; the card stamp's own position.
struct ZT_Reward_Row_Layout
{
    float fCardWidth = 0.0f;
    float fLeft = 0.0f;
    float fRight = 0.0f;
    float fTop = 0.0f;
    float afStampPosition[2] = {};
};


class ZT_FrontEnd_LoadingScreen_Rewards
{
public:
    static constexpr unsigned char kucMaxRank = 250;
    static constexpr int kiMinimumStep = 10;
    static constexpr int kiMaxCounter = 2000000000;
    static constexpr float kfDefaultCountSeconds = 6.0f;
    static constexpr float kfDefaultInitialDelay = 0.6f;
    static constexpr float kfDefaultRankUpDelay = 2.0f;
    static constexpr unsigned int kuTuningType = 0x062F96F4u;
    static constexpr unsigned int kuTuningName = 0xEC7241F9u;
    static constexpr unsigned int kuCountSecondsParam = 0xCA1D92C4u;
    static constexpr unsigned int kuInitialDelayParam = 0xE7D74CBFu;
    static constexpr unsigned int kuRankUpDelayParam = 0xF0397E1Cu;
    static constexpr unsigned int kauRevealIntervalParam[2] = {0x2ECF2FC7u, 0xB6C35AB9u};
    static constexpr unsigned int kuRewardType = 0x068AC49Fu;
    static constexpr unsigned int kuCountingLoopSound = 0x8C7D6446u;
    static constexpr unsigned int kuCountTickSound = 0x9623D74Fu;
    static constexpr unsigned int kuRevealSound = 0xC9C75B83u;
    static constexpr unsigned int kuAllDoneSound = 0xA996E67Fu;
    static constexpr unsigned int kuContinueRootMenu = 0x1990D335u;
    static constexpr unsigned int kuPrimaryLayoutGroup = 0xEAF2E52Cu;
    static constexpr unsigned int kuSecondaryLayoutGroup = 0xCC02BF29u;

    enum ERow : unsigned int
    {
        ROW_PRIMARY = 0,
        ROW_SECONDARY = 1,
        NUM_ROWS = 2,
    };

    using Card = ZT_Reward_Widget_Data;
    using Row = ZT_Reward_List_Data;
    using Layout = ZT_Reward_Row_Layout;

    static void AddCommands();
    static void AddVariables();
    static void RemoveCommandsAndVariables();

    // A level ends, the player leaves it by hand or the next map comes after a win.
    static void InitaliseEndGameRankAndXP();
    static void Initialise();
    static void Shutdown();
    static void OnInit();
    static void OnUpdate(float fFrameTime, float fFrameRate);
    static void OnContinue();
    // The counter's step this frame: increment / frame rate, at least 10 (a
    // frame rate of 0 or less counts as the minimum step).
    static int GetCountStep(int iIncrement, float fFrameRate);
    static void UpdateXP(float fFrameRate);
    // Lays the row's cards out over its pages (at least one column).
    static void InitRewardWidgetData(ERow eRow, Layout const& rxLayout);
    // Card i's target x.
    static float GetCardTargetX(unsigned int uCard, unsigned int uCards, unsigned int uColumns, Layout const& rxLayout);
    static void AddCard(ERow eRow, Card const& rxCard) { s_axCards[eRow < NUM_ROWS ? eRow : 0].push_back(rxCard); }

    static std::vector<Card> const& GetCards(ERow eRow) { return s_axCards[eRow < NUM_ROWS ? eRow : 0]; }
    static Row const& GetRow(ERow eRow) { return s_axRows[eRow < NUM_ROWS ? eRow : 0]; }

    // The screen's progress: experience counted so far towards the total, the
    // current rank's bounds, this frame's count step and the bar's parametric.
    static int GetTotalXP() { return s_iTotalXP; }
    static int GetXPCounter() { return s_iXPCounter; }
    static int GetXPForNextLevel() { return s_iXPForNextLevel; }
    static int GetXPForPrevLevel() { return s_iXPForPrevLevel; }
    static int GetXPIncrement() { return s_iXPIncrement; }
    static unsigned char GetCurrentRank() { return s_ucCurrentRank; }
    static float GetDisplayXPParametric() { return s_fDisplayXPParametric; }
    static bool HasRankedUp() { return s_bRankedUp; }
    static bool HasPlayerEarnedXP() { return s_bPlayerEarnedXP; }
    // The rank-up has been shown ("OnRankUp"): the count may go on.
    static void MarkRankUpRead()
    {
        if (s_bRankedUp)
            s_bRankUpRead = true;
    }
    // Counting now: no initial or rank-up delay running, the total not reached.
    static bool IsXPIncreasing() { return s_fInitialDelayTimer <= 0.0f && s_fRankUpDelayTimer <= 0.0f && s_iXPCounter < s_iTotalXP; }
    // The player asked to go on once the load is done (or the load's own
    // screen needs no answer).
    static bool ShouldContinueAfterLoading() { return s_bContinueAfterLoading; }
    static void SetContinueAfterLoading(bool bContinue) { s_bContinueAfterLoading = bContinue; }

    static void Test_Reset();
    static void Test_SetXPIncrement(int iIncrement) { s_iXPIncrement = iIncrement; }
    static void Test_SetRankUpDelay(float fSeconds) { s_fRankUpDelay = fSeconds; }
    static void Test_SetRankUpDelayTimer(float fSeconds) { s_fRankUpDelayTimer = fSeconds; }

private:
    static inline int s_iTotalXP = 0;
    static inline int s_iXPCounter = 0;
    static inline int s_iXPForNextLevel = 0;
    static inline int s_iXPForPrevLevel = 0;
    static inline int s_iXPIncrement = 0;
    static inline unsigned char s_ucCurrentRank = 0;
    static inline float s_fDisplayXPParametric = 0.0f;
    static inline bool s_bRankedUp = false;
    static inline bool s_bRankUpRead = false;
    static inline bool s_bPlayerEarnedXP = false;
    static inline bool s_bContinueAfterLoading = false;
    static inline float s_fInitialDelayTimer = 0.0f;
    static inline float s_fRankUpDelay = 0.0f;
    static inline float s_fRankUpDelayTimer = 0.0f;
    static inline int s_iXPSoundHandle = -1;
    static inline int s_iRewardEndHandle = -1;

    static void UpdateRank();
    static void AddRewardCard(unsigned int uReward, unsigned int uType, int iValue, int iCount);
    static void RevealRow(ERow eRow, float fFrameTime);

    static inline std::vector<Card> s_axCards[NUM_ROWS];
    static inline Row s_axRows[NUM_ROWS];
};
