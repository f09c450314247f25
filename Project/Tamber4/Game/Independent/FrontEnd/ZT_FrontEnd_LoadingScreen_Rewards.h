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

class Tolva_Blueprint;

// One reward card: what it shows (template 0, 1 or 2; its count, amount,
// texts and icon) and where it is on its way from the stamp to its place.
struct ZT_Reward_Widget_Data
{
    bool bArrived = false;
    unsigned short usCount = 0;
    unsigned int uTemplate = 0;
    unsigned int uAmount = 0;
    float fAnimationTime = 0.0f;
    float fMovementTime = 0.0f;
    unsigned int uSheet = 0;
    unsigned int uText = 0;
    unsigned int uName = 0;
    unsigned int uIcon = 0;
    unsigned int uReward = 0;
    float afStart[2] = {};
    float afTarget[2] = {};
    float afCurrent[2] = {};
};
// One row of cards: its pages, how far it is revealed and its timings.
struct ZT_Reward_List_Data
{
    bool bScrollable = false;
    bool bPaused = false;
    bool bArmed = false;
    bool bScrolling = false;
    bool bStarted = false;
    unsigned char ucColumns = 0;
    unsigned short usRevealed = 0;
    unsigned short usFirst = 0;
    unsigned short usLast = 0;
    float fInset = 0.0f;
    float fPageWidth = 0.0f;
    float fAnimationParametric = 0.0f;
    float fAnimationDuration = 0.0f;
    float fRevealInterval = 0.0f;
    float fRevealTimer = 0.0f;
    float fMovementDuration = 0.0f;
    float fSnapDistance = 0.0f;
    float fAfterTurnPause = 0.0f;
    float fAfterTurnTimer = 0.0f;
    float fBeforeTurnWait = 0.0f;
    float fBeforeTurnTimer = 0.0f;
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
    static constexpr unsigned int kuMaxCardsInRow = 65535;
    static constexpr float kfDefaultCountSeconds = 6.0f;
    static constexpr float kfDefaultInitialDelay = 0.6f;
    static constexpr float kfDefaultRankUpDelay = 2.0f;
    static constexpr unsigned int kuTuningType = 0x062F96F4u;
    static constexpr unsigned int kuTuningName = 0xEC7241F9u;
    static constexpr unsigned int kuCountSecondsParam = 0xCA1D92C4u;
    static constexpr unsigned int kuInitialDelayParam = 0xE7D74CBFu;
    static constexpr unsigned int kuRankUpDelayParam = 0xF0397E1Cu;
    static constexpr unsigned int kauRevealIntervalParam[2] = {0x2ECF2FC7u, 0xB6C35AB9u};
    static constexpr unsigned int kauAnimationDurationParam[2] = {0x73E45F4Bu, 0xEA759299u};
    static constexpr unsigned int kauMovementDurationParam[2] = {0x98F2C9C2u, 0x20E6F4B4u};
    static constexpr unsigned int kuSnapDistanceParam = 0x929C2ED8u;
    static constexpr unsigned int kuAfterTurnPauseParam = 0x777ED44Eu;
    static constexpr unsigned int kuBeforeTurnWaitParam = 0x214302E9u;
    static constexpr unsigned int kuRewardType = 0x068AC49Fu;
    static constexpr unsigned int kuCountingLoopSound = 0x8C7D6446u;
    static constexpr unsigned int kuCountTickSound = 0x9623D74Fu;
    static constexpr unsigned int kuRevealSound = 0xC9C75B83u;
    static constexpr unsigned int kuAllDoneSound = 0xA996E67Fu;
    static constexpr unsigned int kuContinueRootMenu = 0x1990D335u;
    static constexpr unsigned int kuPrimaryLayoutGroup = 0xEAF2E52Cu;
    static constexpr unsigned int kuSecondaryLayoutGroup = 0xCC02BF29u;
    static constexpr unsigned int kauTemplateGroups[3] = {0xEAF2E52Cu, 0x30964BE1u, 0xCC02BF29u};
    // Each template's image, first text, name and amount elements (template 2 has no amount).
    static constexpr unsigned int kauTemplateElements[3][4] = {{0x0374CD2Bu, 0x037A1FECu, 0x03770B3Du, 0x83D7BB77u},
                                                               {0xDA8760D6u, 0xDA8CB397u, 0xDA899EE8u, 0xA2D281A2u},
                                                               {0x2C182C8Eu, 0x2C1D7F4Fu, 0x2C1A6AA0u, 0u}};
    static constexpr unsigned int kuCountElement = 0x47E86B92u;
    static constexpr unsigned int kuRewardNameParam = 0x00337A8Bu;      // "Name"
    static constexpr unsigned int kuRewardTextParam = 0x64D99A3Au;
    static constexpr unsigned int kuRewardSheetParam = 0xC43A493Cu;
    static constexpr unsigned int kuDefaultRewardSheet = 0x9372777Fu;
    static constexpr unsigned int kuRewardSmallIconParam = 0x9F48F600u; // "SmallIcon"
    static constexpr unsigned int kuRewardCountedIconParam = 0x49D5CA2Fu;
    static constexpr unsigned int kuRewardItemParam = 0xF2389A1Cu;
    static constexpr unsigned int kuItemIconTileParam = 0xB04B4CBCu;
    static constexpr unsigned int kuRankTextSheet = 0x9372777Fu;
    static constexpr unsigned int kuMenuTextSheet = 0x0033155Fu; // "Menu"
    static constexpr unsigned int kuXPProgressText = 0xA5752DFFu;
    static constexpr unsigned int kuXPCounterText = 0x1203F9B8u;

    enum ERow : unsigned int
    {
        ROW_PRIMARY = 0,
        ROW_SECONDARY = 1,
        NUM_ROWS = 2,
    };

    // The row's index; the primary row for a value out of range.
    static constexpr unsigned int RowIndex(ERow eRow) { return eRow < NUM_ROWS ? static_cast<unsigned int>(eRow) : 0u; }

    using Card = ZT_Reward_Widget_Data;
    using Row = ZT_Reward_List_Data;
    using Layout = ZT_Reward_Row_Layout;

    static void AddCommands();
    static void AddVariables();
    static void RemoveCommandsAndVariables();
    // The drawing, countdown, rank, progress and page-turn commands and the
    // rows' animation variables (ZT_FrontEnd_LoadingScreen_RewardsTexts.cpp).
    static void AddTextCommands();
    static void AddAnimationVariables();
    static void RemoveTextCommands();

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
    static void AddCard(ERow eRow, Card const& rxCard) { s_axCards[RowIndex(eRow)].push_back(rxCard); }
    // One frame of a row's reveal: its cards move, the next one shows once
    // the reveal interval has passed, a full page waits and then turns.
    static void UpdateRewardData(ERow eRow, float fFrameTime);
    // Moves the card towards its target along the smooth curve; within the
    // snap distance it has arrived.
    static void UpdateRewardWidgetPosition(Card& rxCard, Row const& rxRow);
    // A page turn (left shows later cards); false when the row cannot turn.
    static bool ScrollReward(ERow eRow, bool bLeft);
    // Draws the row's visible cards (ZT_FrontEnd_Rewards_Neighbours::DrawCard).
    static void RenderInternal(ERow eRow, float fFrameTime);
    static void Render(float fFrameTime);
    static bool IsRowRevealed(ERow eRow) { return GetRow(eRow).usRevealed >= GetCards(eRow).size(); }
    // The page-turn arrows: the row is revealed and there are later (left)
    // or earlier (right) cards.
    static bool IsLeftVisible(ERow eRow) { return IsRowRevealed(eRow) && GetRow(eRow).usLast < GetCards(eRow).size(); }
    static bool IsRightVisible(ERow eRow) { return IsRowRevealed(eRow) && GetRow(eRow).usFirst != 0; }
    // The progress text's value: the counter, or the rank's start during the rank-up pause.
    static int GetXPProgressValue() { return s_fRankUpDelayTimer > 0.0f ? s_iXPForPrevLevel : s_iXPCounter; }
    static unsigned char GetNextRank() { return s_ucCurrentRank >= kucMaxRank ? kucMaxRank : static_cast<unsigned char>(s_ucCurrentRank + 1); }

    static std::vector<Card> const& GetCards(ERow eRow) { return s_axCards[RowIndex(eRow)]; }
    static Row const& GetRow(ERow eRow) { return s_axRows[RowIndex(eRow)]; }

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
    static Row& Test_EditRow(ERow eRow) { return s_axRows[RowIndex(eRow)]; }
    static std::vector<Card>& Test_EditCards(ERow eRow) { return s_axCards[RowIndex(eRow)]; }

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
    static void ReadRowTimings(ERow eRow, Tolva_Blueprint const& rxTuning);
    static void AdvanceCards(ERow eRow, float fFrameTime);
    static void RevealNextCard(ERow eRow, float fFrameTime);
    static void WaitAtPageEnd(ERow eRow, float fFrameTime);

    static inline std::vector<Card> s_axCards[NUM_ROWS];
    static inline Row s_axRows[NUM_ROWS];
};
