#pragma once
// ZT_HUD_ShootingRangeSystem: what the shooting range's HUD pages show: the
// range the player stands in, the running and best score, the elapsed time,
// the targets remaining and hit, the medal, the end-of-range result screen
// with its animated miss penalty and difficulty bonus, the range's loadout
// pages and the target board on which the last two hits appear as markers.
//
//   volume entered      -> PlayerEnteredShootingRangeHUDDisplayVolume(type)
//   range started       -> PlayerStartedShootingRange(type)
//   scoring shot        -> AddScore(score, distance), TargetRemoved()
//   bullet on a board   -> AddPointOnShootingRangeWidget(...)
//   range completed     -> PlayerCompletedShootingRange(...), SetShootingRangeResultIsOpen()
//   range page, a frame -> "ZT.HUD.ShootingRange.OnUpdate", "...Render"
//
// All state is static and published through the console names that
// AddCmdsAndVars registers ("ZT.HUD.ShootingRange."). What the system asks
// of other systems goes through ZT_HUD_ShootingRangeNeighbours.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Matrix_3x3;

enum ZT_SHOOTING_RANGE_TYPE : unsigned int
{
    ZT_SHOOTING_RANGE_RIFLE = 0,
    ZT_SHOOTING_RANGE_SMG = 1,
    ZT_SHOOTING_RANGE_PISTOL = 2,
    ZT_SHOOTING_RANGE_PRACTICE = 3,
    ZT_SHOOTING_RANGE_NOT_IN_USE = 4,
};

// One hit marker on the target board.
struct ZT_Hit_Widget_Data
{
    bool bShown = false;
    bool bSpecialHit = false;
    float fFadeInTimer = 1.0f;
    float fFadeOutTimer = 1.0f;
    float afPosition[2] = {0.0f, 0.0f};
};

class ZT_HUD_ShootingRangeNeighbours
{
public:
    virtual ~ZT_HUD_ShootingRangeNeighbours() = default;
    static ZT_HUD_ShootingRangeNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ShootingRangeNeighbours* pxNeighbours);

    // The "ShootingRange" blueprint's tuning; false without the blueprint.
    struct RangeTuning
    {
        int aiTargets[3] = {42, 30, 25};
        int iScoreIncrementFactor = 2000;
    };
    virtual bool GetRangeTuning(RangeTuning& rxTuning);
    // A statistic's total (0 without one); the best score of a range type.
    virtual int GetStatTotal(unsigned int uStat);
    virtual int GetBestScore(unsigned int uRangeType);
    // The local player's unique item in an inventory slot; false without a player actor.
    virtual bool GetPlayerItemInSlot(unsigned int uSlot, unsigned int& ruItemHash);
    virtual unsigned int GetGameMode();
    // The item's category name ("Rifle", ...; null when unknown).
    virtual char const* GetItemCategoryName(unsigned int uItemHash);
    virtual void TriggerAction(unsigned int uAction);
    virtual float GetFrameTime();
    virtual float GetGameTimeStep();
    // A stored widget's scaled world bounds (left, top, right, bottom); false when missing.
    virtual bool GetWidgetBounds(int iWidget, float afBounds[4]);
    // Moves a stored widget's top-left corner, updates it by the frame time and renders it.
    virtual void DrawWidgetAt(int iWidget, float fX, float fY);
    // Texts (null when missing): a medal's name, a "Menu" text, the selected
    // difficulty's name, an item's name.
    virtual wchar_t const* GetMedalName(unsigned int /*uMedalHash*/) { return nullptr; }
    virtual bool ShowMedalIcon(unsigned int /*uMedalHash*/, unsigned int /*uIconParameter*/) { return false; }
    virtual wchar_t const* GetMenuText(unsigned int uString);
    virtual wchar_t const* GetDifficultyName() { return nullptr; }
    // By default the item type's long name (ZT_HUD_ShootingRangeEquipmentAnswers.cpp).
    virtual wchar_t const* GetItemName(unsigned int uItemHash);
    // The range's loadout and customise pages: the front end's loadout page
    // (ZT_FrontEnd_Loadout_ShootingRange.cpp).
    virtual void BuildLoadoutList(unsigned int uRangeType);
    virtual void CloseLoadout();
    virtual void CloseMenuPage(unsigned int /*uPage*/) {}
    virtual void EnterCustomisePage();
    virtual void LeaveCustomisePage();
};

class ZT_HUD_ShootingRangeSystem
{
public:
    // Stored widgets of the in-game front end.
    static constexpr int kiBoardWidget = 485;
    static constexpr int kiSpecialMarkerWidget = 486;
    static constexpr int kiMarkerWidget = 487;
    static constexpr unsigned int kuShootingRangeGameMode = 14;

    static void PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_TYPE eType);
    static void PlayerExitedShootingRangeHUDDisplayVolume();
    static void PlayerStartedShootingRange(ZT_SHOOTING_RANGE_TYPE eType);
    static void PlayerCompletedShootingRange(int iHeadShots, int iOrganShots, int iShotsMissed, int iScore);
    static void AddScore(int iScore, float fDistance);
    static void TargetRemoved();
    static void SetShootingRangeResultIsOpen();
    // The player info's loadout-screen request: the range's loadout page is
    // open for that range type (a type above 4 names no range: refused).
    static bool OpenLoadoutScreen(unsigned int uRangeType);
    static void AddPointOnShootingRangeWidget(Tolva_Vector_3 const& rxBulletPos, Tolva_Vector_3 const& rxTargetPos,
                                              Tolva_Matrix_3x3 const& rxTargetOrientation, bool bSpecialHit);
    static void TriggerItemSwapTrigger(unsigned int uItemHash);
    // The range's HUD display hidden while its result screen waits (the
    // continue button shows it again).
    static void HideRangeHUDDisplay() { s_bIsRangeHUDDisplayActive = false; }
    static void ResetActiveShootingRangeData();
    static void Shutdown();

    static void UpdateScore();
    static void UpdateTimer();
    static void RenderInternal(ZT_Hit_Widget_Data const& rxMarker);
    static void Convert3DBulletPosTo2DRelativePos(Tolva_Vector_3 const& rxBulletPos, Tolva_Vector_3 const& rxTargetPos,
                                                  Tolva_Matrix_3x3 const& rxTargetOrientation, float afOut[2]);
    // Centre (x, y) of the board; size (w, h) of the board; half the marker's size.
    static void TargetWidgetPosition(float afOut[2]);
    static void TargetWidgetExtents(float afOut[2]);
    static void HitWidgetHalfExtents(float afOut[2]);

    static void AddCmdsAndVars();

    // Read-only views.
    static ZT_SHOOTING_RANGE_TYPE GetRangeType() { return s_eShootingRangeType; }
    static bool IsShootingRangeActive() { return s_bIsShootingRangeActive; }
    static bool IsRangeHUDDisplayActive() { return s_bIsRangeHUDDisplayActive; }
    static float GetTimer() { return s_fTimer; }
    static float GetCurrentScore() { return s_fCurrentScore; }
    static float GetScoreCounter() { return s_fScoreCounter; }
    static int GetBestScore() { return s_iBestScore; }
    static int GetLastScore() { return s_iLastScore; }
    static unsigned int GetTargetsRemaining() { return s_ucTargetsRemaining; }
    static unsigned int GetBestMedalIndex() { return s_ucBestMedalIndex; }
    static bool IsNewMedalEarned() { return s_bNewMedalEarned; }
    static bool PlayerHasBestScore() { return s_bPlayerHasBestScore; }
    static bool IsResultScreenOpen() { return s_bResultScreenIsOpen; }
    static bool IsLoadoutScreenOpen() { return s_bLoadoutScreenIsOpen; }
    static ZT_SHOOTING_RANGE_TYPE GetLoadoutRangeType() { return s_eShootingRangeLoadoutType; }
    static unsigned int GetWeaponUsed() { return s_uWeaponUsed; }
    static ZT_Hit_Widget_Data const& GetCurrentHit() { return s_xCurrentHitWidgetData; }
    static ZT_Hit_Widget_Data const& GetPreviousHit() { return s_xPreviousHitWidgetData; }
    // Written by the scoring layer at the end of a range.
    static void SetMissPenalty(float fPenalty) { s_fMissPenalty = fPenalty; }
    static void SetDifficultyBonus(float fBonus) { s_fDifficultyBonus = fBonus; }
    // Every static back to its start-up value (tests).
    static void Test_Reset();

private:
    friend struct ZT_HUD_ShootingRangeCommands;
    static void ReadBestScore();
    static void ResetMarkers();

    static inline ZT_SHOOTING_RANGE_TYPE s_eShootingRangeType = ZT_SHOOTING_RANGE_NOT_IN_USE;
    static inline ZT_SHOOTING_RANGE_TYPE s_eShootingRangeLoadoutType = ZT_SHOOTING_RANGE_NOT_IN_USE;
    static inline float s_fTimer = -1.0f;
    static inline bool s_bIsRangeHUDDisplayActive = false;
    static inline bool s_bIsShootingRangeActive = false;
    static inline bool s_bPlayerHasBestScore = false;
    static inline bool s_bNewMedalEarned = false;
    static inline bool s_bMissPenaltyUpdateStarted = false;
    static inline bool s_bMissPenaltyUpdateCompleted = false;
    static inline bool s_bDifficultyBonusUpdateStarted = false;
    static inline bool s_bDifficultyBonusUpdateCompleted = false;
    static inline bool s_bResultScreenIsOpen = false;
    static inline bool s_bLoadoutScreenIsOpen = false;
    static inline unsigned char s_ucTargetsRemaining = 0;
    static inline unsigned char s_ucTargetsHit = 0;
    static inline unsigned char s_ucBestMedalIndex = 0;
    static inline int s_iLastScore = 0;
    static inline int s_iBestScore = 0;
    static inline int s_iScoreIncrementFactor = 0;
    static inline int s_iNumOrganShots = 0;
    static inline int s_iNumShotsMissed = 0;
    static inline int s_iNumHeadShots = 0;
    static inline unsigned int s_uShootingRangeMedalHash = 0;
    static inline unsigned int s_uWeaponUsed = 0;
    static inline float s_fLastShotDistance = 0.0f;
    static inline float s_fCurrentScore = 0.0f;
    static inline float s_fScoreCounter = 0.0f;
    static inline float s_fMissPenalty = 0.0f;
    static inline float s_fDifficultyBonus = 0.0f;
    static inline float s_fHitWidgetFadeInAnimatorTimer = 0.0f;
    static inline float s_fHitWidgetFadeOutAnimatorTimer = 0.0f;
    static inline ZT_Hit_Widget_Data s_xCurrentHitWidgetData;
    static inline ZT_Hit_Widget_Data s_xPreviousHitWidgetData;
};
