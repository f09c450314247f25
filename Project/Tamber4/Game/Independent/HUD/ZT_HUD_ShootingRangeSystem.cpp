/*
 * Holds the state of a shooting-range session in static members and shows it to the menus through
 * console commands. Game events write the state: entering the range's volume picks the range, its
 * medal and its best score, a start clears the session, hits add score and markers, and completion
 * stores the shot counts. The OnUpdate command then moves the displayed score towards the real one
 * and advances the clock and the marker fades, while Render draws the last two hits. Statistics,
 * blueprints, widgets and timers are reached through a replaceable neighbours object. Entering
 * must come before the result screen opens, because a new medal is found by comparing with the
 * total read on entry.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

#include <cmath>
#include <cstring>

namespace ZT_HUD_ShootingRangeSystem_Local
{
namespace
{
// Not owned: the pointer is only stored and never deleted here, so an object that is set must
// outlive its use. Null selects the default object in Get.
ZT_HUD_ShootingRangeNeighbours* g_pxNeighbours = nullptr;

constexpr unsigned int kuRangeBlueprintType = Tolva_GetHashID("ShootingRange");
constexpr unsigned int kuRangeBlueprint = 0xCE654F18u;
// Indexed by range type, so the order must stay rifle (0), SMG (1), pistol (2).
constexpr unsigned int kauTargetsParameter[3] = {Tolva_GetHashID("RifleRangeTargets"), Tolva_GetHashID("SMGRangeTargets"),
                                                 Tolva_GetHashID("PistolRangeTargets")};
constexpr unsigned int kuScoreIncrementParameter = Tolva_GetHashID("ScoreIncrementFactor");
constexpr unsigned int kuMenuPage = Tolva_GetHashID("Menu");
// Attribute key that GetBestScore pairs with a range type to get the best score of that one range.
constexpr unsigned int kuRangeTypeAttribute = 130;
// Base value to which the medal index is added: index 2 gives 0x49D5CA31. Index 0 means no medal
// and is never added.
constexpr unsigned int kuMedalIconParameter = 0x49D5CA2Fu;
constexpr unsigned int kuResultScoreFormat = Tolva_GetHashID("ShootingRange_ResultScore");
constexpr unsigned int kuResultBestScoreFormat = Tolva_GetHashID("ShootingRange_ResultBestScore");
constexpr unsigned int kuLoadoutClosedAction = 0xE786EC27u;
constexpr unsigned int kuLoadoutMenuPage = 0xDB9D9F4Cu;
// Size of the target board in world units. A hit's offset is divided by these to become a fraction
// of the board widget's size.
constexpr float kfBoardWidth = 0.67f;
constexpr float kfBoardHeight = 1.94f;
// Height difference between the target's position and the point from which vertical hit offsets
// are measured.
constexpr float kfBoardCentreHeight = 1.54f;

// Returns 0 for a type that has no medal, such as practice; the caller takes that as "keep the
// present hash".
unsigned int MedalStatOf(unsigned int uType)
{
    switch (uType)
    {
    case ZT_SHOOTING_RANGE_RIFLE: return uZT_STAT_SHOOTING_RANGE_RIFLE_RANGE_MEDAL;
    case ZT_SHOOTING_RANGE_SMG: return uZT_STAT_SHOOTING_RANGE_SMG_RANGE_MEDAL;
    case ZT_SHOOTING_RANGE_PISTOL: return uZT_STAT_SHOOTING_RANGE_PISTOL_RANGE_MEDAL;
    default: return 0;
    }
}

// Counts held in a byte: negative as 0, past 255 as 255.
unsigned char ClampCount(int iCount) { return static_cast<unsigned char>(iCount < 0 ? 0 : (iCount > 255 ? 255 : iCount)); }

// Reads a statistic that may be absent or of another type. A missing value or a type other than
// int and float counts as 0, and a float loses its fraction, so 2.9 gives 2.
int ValueAsInt(Tolva_Value const* pxValue)
{
    if (!pxValue)
        return 0;
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        return pxValue->GetInt();
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        return static_cast<int>(pxValue->GetFloat());
    return 0;
}

void PrintFlag(bool bSet) { Tolva_CommandConsole::PrintRaw(bSet ? L"1" : L"0"); }
} // namespace
} // namespace ZT_HUD_ShootingRangeSystem_Local

// ---- default neighbours ----------------------------------------------------

ZT_HUD_ShootingRangeNeighbours& ZT_HUD_ShootingRangeNeighbours::Get()
{
    // Built on the first call and used whenever no other object has been set. Callers fetch the
    // object through Get each time, so a change made by Set takes effect at once.
    static ZT_HUD_ShootingRangeNeighbours s_xDefault;
    return ZT_HUD_ShootingRangeSystem_Local::g_pxNeighbours ? *ZT_HUD_ShootingRangeSystem_Local::g_pxNeighbours : s_xDefault;
}

void ZT_HUD_ShootingRangeNeighbours::Set(ZT_HUD_ShootingRangeNeighbours* pxNeighbours)
{
    ZT_HUD_ShootingRangeSystem_Local::g_pxNeighbours = pxNeighbours;
}

// False means that the range blueprint was not found, and rxTuning is then left untouched.
bool ZT_HUD_ShootingRangeNeighbours::GetRangeTuning(RangeTuning& rxTuning)
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    Tolva_Blueprint const* const pxRange = Tolva_Blueprint_System::GetBlueprintByHashID(kuRangeBlueprintType, kuRangeBlueprint);
    if (!pxRange)
        return false;
    // A freshly built tuning supplies the fallback for each parameter that the blueprint lacks,
    // whatever rxTuning held before.
    RangeTuning const xDefaults;
    for (unsigned int u = 0; u < 3; ++u)
        rxTuning.aiTargets[u] = pxRange->GetParameterAsInt(kauTargetsParameter[u], xDefaults.aiTargets[u]);
    rxTuning.iScoreIncrementFactor = pxRange->GetParameterAsInt(kuScoreIncrementParameter, xDefaults.iScoreIncrementFactor);
    return true;
}

// A statistic without a value reads as 0, so callers cannot tell it from a real zero.
int ZT_HUD_ShootingRangeNeighbours::GetStatTotal(unsigned int uStat)
{
    return ZT_HUD_ShootingRangeSystem_Local::ValueAsInt(Shared_StatTracker::GetTotalStatistic(uStat));
}

int ZT_HUD_ShootingRangeNeighbours::GetBestScore(unsigned int uRangeType)
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    // The range type goes along as an attribute, which keeps the best scores of the ranges apart
    // under one statistic.
    Shared_StatTracker_EventAttributeData const xBag(kuRangeTypeAttribute, static_cast<int>(uRangeType));
    return ValueAsInt(Shared_StatTracker::GetTotalStatistic(uZT_STAT_SHOOTING_RANGE_BEST_SCORE, xBag));
}

unsigned int ZT_HUD_ShootingRangeNeighbours::GetGameMode() { return ZT_Settings::GetGameMode(); }

// Null for an unknown item; TriggerItemSwapTrigger then fires nothing.
char const* ZT_HUD_ShootingRangeNeighbours::GetItemCategoryName(unsigned int uItemHash)
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
    return pxType ? ZT_GetItemCategoryName(pxType->GetCategory()) : nullptr;
}

void ZT_HUD_ShootingRangeNeighbours::TriggerAction(unsigned int uAction) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uAction); }
// Two clocks are kept apart: frame time drives the score count-up and the widgets' own update,
// game time drives the session clock and the marker fades.
float ZT_HUD_ShootingRangeNeighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
float ZT_HUD_ShootingRangeNeighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }

// Fills the array as x0, y0, x1, y1, the order the extent and centre helpers rely on. On failure
// the array is not written, so a caller that ignores the result must clear it first.
bool ZT_HUD_ShootingRangeNeighbours::GetWidgetBounds(int iWidget, float afBounds[4])
{
    Tolva_GUIMenu_Root const* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(iWidget);
    if (!pxWidget)
        return false;
    Tolva_Bounding_Rectangle const xBounds = pxWidget->GetScaledWorldBounds();
    afBounds[0] = xBounds.x0;
    afBounds[1] = xBounds.y0;
    afBounds[2] = xBounds.x1;
    afBounds[3] = xBounds.y1;
    return true;
}

// One widget can stand for both the previous and the current hit in the same frame, so it is
// placed anew for each draw.
void ZT_HUD_ShootingRangeNeighbours::DrawWidgetAt(int iWidget, float fX, float fY)
{
    Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(iWidget);
    if (!pxWidget)
        return;
    pxWidget->Reposition(Tolva_Vector_2(fX, fY));
    // The update runs between placing and drawing. By then RenderInternal has already stored this
    // marker's fade timers, so the widget is updated with those of the right marker.
    pxWidget->Update(GetFrameTime());
    pxWidget->Render(0);
}

// Null when the menu page has no valid text for the hash; PrintFormat then prints nothing.
wchar_t const* ZT_HUD_ShootingRangeNeighbours::GetMenuText(unsigned int uString)
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    return Tolva_HashedLocalisedText::IsValidString(kuMenuPage, uString) ? Tolva_HashedLocalisedText::GetString(kuMenuPage, uString)
                                                                         : nullptr;
}

// ---- the system --------------------------------------------------------------

void ZT_HUD_ShootingRangeSystem::ReadBestScore()
{
    // Uses the current range type, so that must be set before this is called.
    s_iBestScore = ZT_HUD_ShootingRangeNeighbours::Get().GetBestScore(s_eShootingRangeType);
}

// Selects the range and takes the starting figures for it. The medal total read here is what
// SetShootingRangeResultIsOpen compares with later. A running session's score and timer are not
// touched.
void ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_TYPE eType)
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    s_bIsRangeHUDDisplayActive = true;
    s_eShootingRangeType = eType;
    // Only rifle, SMG and pistol ranges have a medal statistic; for other types the hash of the
    // last such range stays.
    if (unsigned int const uMedal = MedalStatOf(eType))
        s_uShootingRangeMedalHash = uMedal;
    // Must follow the choice of the hash above, since the total belongs to that statistic. The
    // byte holds at most 255.
    s_ucBestMedalIndex = ClampCount(ZT_HUD_ShootingRangeNeighbours::Get().GetStatTotal(s_uShootingRangeMedalHash));
    ReadBestScore();
}

// Clears the range type and the display flag only. The active flag, score and markers stay until a
// reset.
void ZT_HUD_ShootingRangeSystem::PlayerExitedShootingRangeHUDDisplayVolume()
{
    s_eShootingRangeType = ZT_SHOOTING_RANGE_NOT_IN_USE;
    s_bIsRangeHUDDisplayActive = false;
}

// Puts both markers back to their defaults, but carries the current marker's fade-out timer
// across. Test_Reset clears that one as well.
void ZT_HUD_ShootingRangeSystem::ResetMarkers()
{
    s_xPreviousHitWidgetData = ZT_Hit_Widget_Data();
    float const fCurrentFadeOut = s_xCurrentHitWidgetData.fFadeOutTimer;
    s_xCurrentHitWidgetData = ZT_Hit_Widget_Data();
    s_xCurrentHitWidgetData.fFadeOutTimer = fCurrentFadeOut;
}

// Clears what belongs to one session. The range type, the display and screen flags, the best
// score, the medal index and hash and the score increment factor are kept, so the HUD can go on
// showing the range after a session ends.
void ZT_HUD_ShootingRangeSystem::ResetActiveShootingRangeData()
{
    s_bIsShootingRangeActive = false;
    s_bNewMedalEarned = false;
    s_bPlayerHasBestScore = false;
    s_bMissPenaltyUpdateStarted = s_bMissPenaltyUpdateCompleted = false;
    s_bDifficultyBonusUpdateStarted = s_bDifficultyBonusUpdateCompleted = false;
    s_ucTargetsRemaining = s_ucTargetsHit = 0;
    s_iLastScore = s_iNumOrganShots = s_iNumShotsMissed = s_iNumHeadShots = 0;
    s_uWeaponUsed = 0;
    // A start sets this to 0; PopulateTimeElapsed shows any value that is not above zero as 00:00.
    s_fTimer = -1.0f;
    s_fLastShotDistance = s_fCurrentScore = s_fScoreCounter = s_fMissPenalty = s_fDifficultyBonus = 0.0f;
    s_fHitWidgetFadeInAnimatorTimer = s_fHitWidgetFadeOutAnimatorTimer = 0.0f;
    ResetMarkers();
}

// Begins a session with score, clock, markers and end-screen steps cleared. The new-medal and
// new-best flags and the shot counts are not touched here; ResetActiveShootingRangeData clears
// those.
void ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_TYPE eType)
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    s_bIsShootingRangeActive = true;
    s_bMissPenaltyUpdateStarted = s_bMissPenaltyUpdateCompleted = false;
    s_bDifficultyBonusUpdateStarted = s_bDifficultyBonusUpdateCompleted = false;
    s_bResultScreenIsOpen = false;
    s_ucTargetsHit = 0;
    s_iLastScore = 0;
    s_eShootingRangeType = eType;
    ZT_HUD_ShootingRangeNeighbours::RangeTuning xTuning;
    // Only the first three types have a target count, so the test guards the array and any other
    // type gets 0. A tuned count of 300 is held as 255. Without the tuning the old count stays.
    if (ZT_HUD_ShootingRangeNeighbours::Get().GetRangeTuning(xTuning))
        s_ucTargetsRemaining = eType < 3 ? ClampCount(xTuning.aiTargets[eType]) : 0;
    s_fTimer = 0.0f;
    s_fLastShotDistance = s_fCurrentScore = s_fScoreCounter = s_fMissPenalty = s_fDifficultyBonus = 0.0f;
    s_fHitWidgetFadeInAnimatorTimer = s_fHitWidgetFadeOutAnimatorTimer = 0.0f;
    ResetMarkers();
}

// Needs the range type still set, because the weapon is looked up by it. Clearing the active flag
// also stops Render from drawing the hit markers.
void ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(int iHeadShots, int iOrganShots, int iShotsMissed, int iScore)
{
    s_bIsShootingRangeActive = false;
    // Strictly greater: with a best of 500, a score of 500 changes nothing, while 501 becomes the
    // best and raises the flag.
    if (iScore > s_iBestScore)
    {
        s_bPlayerHasBestScore = true;
        s_iBestScore = iScore;
    }
    unsigned int uItem = 0;
    // The range type doubles as the inventory slot number, so the weapon recorded is the one in
    // the slot for this range. If the player cannot be found, the earlier weapon stays.
    if (s_eShootingRangeType < 3 && ZT_HUD_ShootingRangeNeighbours::Get().GetPlayerItemInSlot(s_eShootingRangeType, uItem))
        s_uWeaponUsed = uItem;
    s_iNumHeadShots = iHeadShots;
    s_iNumOrganShots = iOrganShots;
    s_iNumShotsMissed = iShotsMissed;
}

// Zero and negative scores are ignored, so the last-shot readouts keep showing the last hit that
// scored.
void ZT_HUD_ShootingRangeSystem::AddScore(int iScore, float fDistance)
{
    if (iScore <= 0)
        return;
    s_fLastShotDistance = fDistance;
    s_iLastScore = iScore;
    // Only the target value moves here; UpdateScore lets the displayed counter catch up over the
    // next frames.
    s_fCurrentScore += static_cast<float>(iScore);
}

void ZT_HUD_ShootingRangeSystem::TargetRemoved()
{
    // The count is an unsigned byte, and taking one from 0 would wrap it to 255.
    if (s_ucTargetsRemaining > 0)
        --s_ucTargetsRemaining;
}

// Opens the results and checks for a new medal. The statistic must already include this session:
// with 1 read on entry and 2 now, the index becomes 2 and the flag is raised. An equal or lower
// total changes nothing.
void ZT_HUD_ShootingRangeSystem::SetShootingRangeResultIsOpen()
{
    s_bResultScreenIsOpen = true;
    int const iTotal = ZT_HUD_ShootingRangeNeighbours::Get().GetStatTotal(s_uShootingRangeMedalHash);
    if (iTotal > static_cast<int>(s_ucBestMedalIndex))
    {
        s_ucBestMedalIndex = ZT_HUD_ShootingRangeSystem_Local::ClampCount(iTotal);
        s_bNewMedalEarned = true;
    }
}

void ZT_HUD_ShootingRangeSystem::TargetWidgetPosition(float afOut[2])
{
    // Cleared because a missing widget leaves the bounds unwritten; the centre is then (0, 0).
    float afBounds[4] = {};
    ZT_HUD_ShootingRangeNeighbours::Get().GetWidgetBounds(kiBoardWidget, afBounds);
    // Midpoint of opposite edges: bounds of 100, 200, 300, 600 give the centre (200, 400).
    afOut[0] = (afBounds[0] + afBounds[2]) * 0.5f;
    afOut[1] = (afBounds[1] + afBounds[3]) * 0.5f;
}

// Full width and height of the board widget on screen; the same bounds of 100, 200, 300, 600 give
// 200 by 400. A missing widget gives 0 by 0.
void ZT_HUD_ShootingRangeSystem::TargetWidgetExtents(float afOut[2])
{
    float afBounds[4] = {};
    ZT_HUD_ShootingRangeNeighbours::Get().GetWidgetBounds(kiBoardWidget, afBounds);
    afOut[0] = afBounds[2] - afBounds[0];
    afOut[1] = afBounds[3] - afBounds[1];
}

// Measured on the ordinary marker, and applied to special hits too.
void ZT_HUD_ShootingRangeSystem::HitWidgetHalfExtents(float afOut[2])
{
    float afBounds[4] = {};
    ZT_HUD_ShootingRangeNeighbours::Get().GetWidgetBounds(kiMarkerWidget, afBounds);
    afOut[0] = (afBounds[2] - afBounds[0]) * 0.5f;
    afOut[1] = (afBounds[3] - afBounds[1]) * 0.5f;
}

// Turns a hit in the world into a screen position for the marker. The offset from the board's
// reference point is projected on two of the target's axes, scaled from board size to widget size
// and added to the widget's centre. The result is not clamped, so a hit beyond the board's edge
// lands outside the widget.
void ZT_HUD_ShootingRangeSystem::Convert3DBulletPosTo2DRelativePos(Tolva_Vector_3 const& rxBulletPos, Tolva_Vector_3 const& rxTargetPos,
                                                                   Tolva_Matrix_3x3 const& rxM, float afOut[2])
{
    using namespace ZT_HUD_ShootingRangeSystem_Local;
    float const fDX = rxBulletPos.x - rxTargetPos.x;
    // Zero when the bullet's y is 1.54 less than the target's y, which makes that height the
    // vertical centre of the widget.
    float const fDY = rxBulletPos.y - rxTargetPos.y + kfBoardCentreHeight;
    float const fDZ = rxBulletPos.z - rxTargetPos.z;
    // Dot products of the offset with two axes of the orientation. The part along the third axis,
    // elements 2, 5 and 8, is dropped, so depth does not shift the marker.
    float const fU = rxM[0] * fDX + rxM[3] * fDY + rxM[6] * fDZ;
    float const fV = rxM[1] * fDX + rxM[4] * fDY + rxM[7] * fDZ;
    float afCentre[2], afSize[2], afHalf[2];
    TargetWidgetPosition(afCentre);
    TargetWidgetExtents(afSize);
    HitWidgetHalfExtents(afHalf);
    // With the widget's centre at 200, its width 200 and a half marker of 8, an offset of 0.335 is
    // half the board: 200 + 0.5 * 200 - 8 = 292. Taking off the half size puts the middle of the
    // marker, rather than its corner, on the hit at 300.
    afOut[0] = afCentre[0] + (fU / kfBoardWidth) * afSize[0] - afHalf[0];
    afOut[1] = afCentre[1] + (fV / kfBoardHeight) * afSize[1] - afHalf[1];
}

// Keeps a history of two hits. The newest fades in while the one before it fades out, and anything
// older is overwritten.
void ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget(Tolva_Vector_3 const& rxBulletPos, Tolva_Vector_3 const& rxTargetPos,
                                                               Tolva_Matrix_3x3 const& rxTargetOrientation, bool bSpecialHit)
{
    // On the first hit there is nothing to hand over, and the previous marker stays as it was.
    if (s_xCurrentHitWidgetData.bShown)
    {
        s_xPreviousHitWidgetData = s_xCurrentHitWidgetData;
        // The older marker counts as fully faded in, even if the next hit came early, and starts
        // its fade-out from 0.
        s_xPreviousHitWidgetData.fFadeInTimer = 1.0f;
        s_xPreviousHitWidgetData.fFadeOutTimer = 0.0f;
    }
    s_xCurrentHitWidgetData.bSpecialHit = bSpecialHit;
    s_xCurrentHitWidgetData.fFadeInTimer = 0.0f;
    s_xCurrentHitWidgetData.fFadeOutTimer = 0.0f;
    // The position is worked out once, from the widget's bounds at the moment of the hit. It does
    // not follow if the widget moves later.
    Convert3DBulletPosTo2DRelativePos(rxBulletPos, rxTargetPos, rxTargetOrientation, s_xCurrentHitWidgetData.afPosition);
    s_xCurrentHitWidgetData.bShown = true;
}

// Fires the trigger action that belongs to the category of the chosen weapon. Outside the
// shooting-range game mode, or for an item with no category, nothing happens.
void ZT_HUD_ShootingRangeSystem::TriggerItemSwapTrigger(unsigned int uItemHash)
{
    ZT_HUD_ShootingRangeNeighbours& rxN = ZT_HUD_ShootingRangeNeighbours::Get();
    if (rxN.GetGameMode() != kuShootingRangeGameMode)
        return;
    char const* const szCategory = rxN.GetItemCategoryName(uItemHash);
    if (!szCategory)
        return;
    // The names are compared exactly, including case, with what GetItemCategoryName returns, so a
    // renamed category must be changed here too. Categories not listed fire nothing.
    static constexpr struct
    {
        char const* szCategory;
        unsigned int uAction;
    } s_axTriggers[] = {{"Rifle", 0xE7A07E12u}, {"SMG", 0x5205C717u}, {"Pistol", 0x090B9B6Du}, {"Shotgun", 0xB52D30D0u}};
    for (auto const& rxTrigger : s_axTriggers)
        if (std::strcmp(szCategory, rxTrigger.szCategory) == 0)
        {
            rxN.TriggerAction(rxTrigger.uAction);
            return;
        }
}

// Ends the session and takes the range off the HUD. The best score, the medal index and the
// result-screen flag outlive it.
void ZT_HUD_ShootingRangeSystem::Shutdown()
{
    ResetActiveShootingRangeData();
    s_eShootingRangeType = ZT_SHOOTING_RANGE_NOT_IN_USE;
    s_bIsRangeHUDDisplayActive = false;
}

// Moves the displayed score towards the real one by the frame time multiplied by the increment
// factor. With a factor of 100 and a frame of 0.02 the step is 2, so a counter at 5 goes to 7.
// With a factor of 0 it stands still, so OnInit has to load the factor first.
void ZT_HUD_ShootingRangeSystem::UpdateScore()
{
    float const fDifference = s_fCurrentScore - s_fScoreCounter;
    // Counts as arrived within 0.01. The end-screen steps are marked complete only here, so
    // completion shows one update after the counter reaches its goal. A penalty or bonus of 0
    // completes on the next update if the counter is already level.
    if (std::fabs(fDifference) < 0.01f)
    {
        // Both steps share one counter. If the bonus is started while the penalty is still
        // counting, the two complete together once the counter has settled.
        if (s_bMissPenaltyUpdateStarted)
            s_bMissPenaltyUpdateCompleted = true;
        if (s_bDifficultyBonusUpdateStarted)
            s_bDifficultyBonusUpdateCompleted = true;
        return;
    }
    float const fStep = ZT_HUD_ShootingRangeNeighbours::Get().GetFrameTime() * static_cast<float>(s_iScoreIncrementFactor);
    // The step is cut off at the goal. Otherwise the counter could pass it and swing back and
    // forth without settling.
    if (fDifference > 0.0f)
        s_fScoreCounter = s_fScoreCounter + fStep >= s_fCurrentScore ? s_fCurrentScore : s_fScoreCounter + fStep;
    else
        s_fScoreCounter = s_fScoreCounter - fStep <= s_fCurrentScore ? s_fCurrentScore : s_fScoreCounter - fStep;
}

// Advances the session clock and the two fades that are in use: the previous marker only fades out
// and the current one only fades in.
void ZT_HUD_ShootingRangeSystem::UpdateTimer()
{
    float const fStep = ZT_HUD_ShootingRangeNeighbours::Get().GetGameTimeStep();
    s_fTimer += fStep;
    // A fade stops after the first step that reaches 1, so its last value can lie slightly above:
    // 0.99 plus 0.02 ends at 1.01.
    if (s_xPreviousHitWidgetData.fFadeOutTimer < 1.0f)
        s_xPreviousHitWidgetData.fFadeOutTimer += fStep;
    if (s_xCurrentHitWidgetData.fFadeInTimer < 1.0f)
        s_xCurrentHitWidgetData.fFadeInTimer += fStep;
}

// Draws one marker, or nothing if it was never set or its widget is missing.
void ZT_HUD_ShootingRangeSystem::RenderInternal(ZT_Hit_Widget_Data const& rxMarker)
{
    if (!rxMarker.bShown)
        return;
    ZT_HUD_ShootingRangeNeighbours& rxN = ZT_HUD_ShootingRangeNeighbours::Get();
    int const iWidget = rxMarker.bSpecialHit ? kiSpecialMarkerWidget : kiMarkerWidget;
    float afBounds[4];
    // The bounds themselves are not used; the call only tells whether the widget exists, before
    // the shared timers are changed.
    if (!rxN.GetWidgetBounds(iWidget, afBounds))
        return;
    // Both markers share this one pair of console variables, so the timers must be copied
    // immediately before the marker's own draw.
    s_fHitWidgetFadeInAnimatorTimer = rxMarker.fFadeInTimer;
    s_fHitWidgetFadeOutAnimatorTimer = rxMarker.fFadeOutTimer;
    rxN.DrawWidgetAt(iWidget, rxMarker.afPosition[0], rxMarker.afPosition[1]);
}

void ZT_HUD_ShootingRangeSystem::Test_Reset()
{
    ResetActiveShootingRangeData();
    // Repeated because ResetMarkers keeps the current marker's fade-out timer.
    s_xCurrentHitWidgetData = ZT_Hit_Widget_Data();
    s_eShootingRangeType = s_eShootingRangeLoadoutType = ZT_SHOOTING_RANGE_NOT_IN_USE;
    s_bIsRangeHUDDisplayActive = s_bResultScreenIsOpen = s_bLoadoutScreenIsOpen = false;
    s_ucBestMedalIndex = 0;
    s_iBestScore = 0;
    // The count-up stands still after this until OnInit reads the factor again.
    s_iScoreIncrementFactor = 0;
    s_uShootingRangeMedalHash = 0;
}

// ---- console names -------------------------------------------------------------

struct ZT_HUD_ShootingRangeCommands
{
    using S = ZT_HUD_ShootingRangeSystem;

    // Lets the neighbours return null for a text they do not have; the readout is then simply
    // empty.
    static void PrintText(wchar_t const* wszText)
    {
        if (wszText)
            Tolva_CommandConsole::PrintRaw(wszText);
    }
    // Returns bHelp itself, so a command can print its help and choose its branch in one test. A
    // null help text prints nothing but still counts as a help request.
    static bool Help(bool bHelp, wchar_t const* wszHelp)
    {
        if (bHelp && wszHelp)
            Tolva_CommandConsole::PrintRaw(wszHelp);
        return bHelp;
    }

    static bool OnInit(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_HUD_ShootingRangeNeighbours::RangeTuning xTuning;
        // Without the tuning the factor from before stays in use.
        if (ZT_HUD_ShootingRangeNeighbours::Get().GetRangeTuning(xTuning))
            S::s_iScoreIncrementFactor = xTuning.iScoreIncrementFactor;
        return true;
    }
    // Runs without testing the active flag: the end screen's penalty and bonus are counted after
    // PlayerCompletedShootingRange has cleared it.
    static bool OnUpdate(bool bHelp)
    {
        if (!bHelp)
        {
            S::UpdateScore();
            S::UpdateTimer();
        }
        return true;
    }
    static bool OnDeinit(bool bHelp)
    {
        if (!bHelp)
            S::Shutdown();
        return true;
    }
    static bool Render(bool bHelp)
    {
        if (!bHelp && S::s_bIsShootingRangeActive)
        {
            // Older hit first, so that the newest is drawn over it where they overlap.
            S::RenderInternal(S::s_xPreviousHitWidgetData);
            S::RenderInternal(S::s_xCurrentHitWidgetData);
        }
        return true;
    }
    // Relies on OpenLoadoutScreen having stored the range type before the page comes up.
    static bool OnInitLoadoutPage(bool bHelp)
    {
        if (!bHelp)
            ZT_HUD_ShootingRangeNeighbours::Get().BuildLoadoutList(S::s_eShootingRangeLoadoutType);
        return true;
    }
    // Undoes OpenLoadoutScreen. The loadout is closed first, while the range type is still set,
    // then the state is cleared, the closing action fired and the menu page closed.
    static bool OnDeinitLoadoutPage(bool bHelp)
    {
        using namespace ZT_HUD_ShootingRangeSystem_Local;
        if (bHelp)
            return true;
        ZT_HUD_ShootingRangeNeighbours& rxN = ZT_HUD_ShootingRangeNeighbours::Get();
        rxN.CloseLoadout();
        S::s_eShootingRangeLoadoutType = ZT_SHOOTING_RANGE_NOT_IN_USE;
        rxN.TriggerAction(kuLoadoutClosedAction);
        S::s_bLoadoutScreenIsOpen = false;
        rxN.CloseMenuPage(kuLoadoutMenuPage);
        return true;
    }
    static bool OnInitLoadoutCustomisePage(bool bHelp)
    {
        if (!bHelp)
            ZT_HUD_ShootingRangeNeighbours::Get().EnterCustomisePage();
        return true;
    }
    static bool OnDeinitLoadoutCustomisePage(bool bHelp)
    {
        if (!bHelp)
            ZT_HUD_ShootingRangeNeighbours::Get().LeaveCustomisePage();
        return true;
    }

    // The console takes plain function pointers that cannot carry data. Making the flag's address
    // a template argument gives each flag its own Run function and its own help text.
    template <bool const* pbFlag>
    struct Flag
    {
        // Null until Register fills it in; help asked for before that prints nothing.
        static inline wchar_t const* s_wszHelp = nullptr;
        static bool Run(bool bHelp)
        {
            if (!Help(bHelp, s_wszHelp))
                ZT_HUD_ShootingRangeSystem_Local::PrintFlag(*pbFlag);
            return true;
        }
    };

    static bool PrintInt(bool bHelp, wchar_t const* wszHelp, int iValue)
    {
        if (!Help(bHelp, wszHelp))
            Tolva_CommandConsole::Printf(L"%d", iValue);
        return true;
    }
    static bool PrintUnsigned(bool bHelp, wchar_t const* wszHelp, unsigned int uValue)
    {
        if (!Help(bHelp, wszHelp))
            Tolva_CommandConsole::Printf(L"%u", uValue);
        return true;
    }
    // Rounded up, so the readout reaches the final figure slightly before the counter does: 99.1
    // on its way to 100 already shows 100.
    static int DisplayedScore() { return static_cast<int>(std::ceil(S::s_fScoreCounter)); }

    static bool VisibilityShootingRangeIsActive(bool b) { return Flag<&S::s_bIsShootingRangeActive>::Run(b); }
    static bool PopulateScore(bool b) { return PrintInt(b, L"Prints the score counter", DisplayedScore()); }
    static bool PopulateTimeElapsed(bool bHelp)
    {
        if (Help(bHelp, L"Prints the Time in range"))
            return true;
        // Before the first start the timer reads -1: shown as 00:00.
        unsigned int const uSeconds = S::s_fTimer > 0.0f ? static_cast<unsigned int>(S::s_fTimer) : 0u;
        // Minutes wrap after an hour, because there is no field for hours: 3725 seconds are 62
        // minutes and 5 seconds, shown as 02:05.
        Tolva_CommandConsole::Printf(L"%02u:%02u", (uSeconds / 60u) % 60u, uSeconds % 60u);
        return true;
    }
    static bool PopulateTargetsRemaining(bool b) { return PrintUnsigned(b, L"Prints the Targets remaining", S::s_ucTargetsRemaining); }
    static bool PopulateCurrentShootingRangeType(bool b)
    {
        // The numbers in this text follow the values of ZT_SHOOTING_RANGE_TYPE and must change
        // with them.
        return PrintInt(b, L"Prints the shooting range type, 0 = Rifle, 1 = SMG, 2 = Pistol, 3 = Practice, and 4 = Not In Use",
                        static_cast<int>(S::s_eShootingRangeType));
    }
    static bool PopulateLastScore(bool b) { return PrintInt(b, L"Prints the last shot score", S::s_iLastScore); }
    static bool PopulateLastShotDistance(bool bHelp)
    {
        if (!Help(bHelp, L"Prints the last shot distance"))
            Tolva_CommandConsole::Printf(L"%0.2f", static_cast<double>(S::s_fLastShotDistance));
        return true;
    }
    static bool PopulateCurrentTargetsHit(bool b) { return PrintUnsigned(b, L"Prints the Targets hit", S::s_ucTargetsHit); }
    static bool VisibilityIsInVolume(bool b) { return Flag<&S::s_bIsRangeHUDDisplayActive>::Run(b); }
    // Tells whether any best score is on record for the range. Whether the last session set a new
    // one is answered by VisibilityNewBestScore.
    static bool VisibilityPlayerHasBestScore(bool bHelp)
    {
        if (!Help(bHelp, L"Prints 1 if the player has achieved a best score in the current range"))
            ZT_HUD_ShootingRangeSystem_Local::PrintFlag(S::s_iBestScore > 0);
        return true;
    }
    static bool VisibilityLoadoutScreenIsOpen(bool b) { return Flag<&S::s_bLoadoutScreenIsOpen>::Run(b); }
    static bool PopulateBestScore(bool b) { return PrintInt(b, L"Prints the best score in the current range", S::s_iBestScore); }
    static bool PopulateMedalIndex(bool b) { return PrintUnsigned(b, L"Prints the medal index current range", S::s_ucBestMedalIndex); }
    static bool PopulateMedalName(bool bHelp)
    {
        // Index 0 means that no medal has been won, so neither a name nor an icon is given.
        if (!Help(bHelp, L"Prints the medal icon current range") && S::s_ucBestMedalIndex != 0)
            PrintText(ZT_HUD_ShootingRangeNeighbours::Get().GetMedalName(S::s_uShootingRangeMedalHash));
        return true;
    }
    static bool PopulateMedalIcon(bool bHelp)
    {
        if (!Help(bHelp, L"Prints the medal icon current range") && S::s_ucBestMedalIndex != 0)
            ZT_HUD_ShootingRangeNeighbours::Get().ShowMedalIcon(
                S::s_uShootingRangeMedalHash, ZT_HUD_ShootingRangeSystem_Local::kuMedalIconParameter + S::s_ucBestMedalIndex);
        return true;
    }
    // Moves the goal of the count, and UpdateScore then walks the counter there. With a score of
    // 500 and a stored value of -50 the goal becomes 450 and the counter runs down.
    static bool TriggerMissPenaltyUpdate(bool bHelp)
    {
        if (!Help(bHelp, L"Call this command when the miss penalty animator has finished"))
        {
            S::s_bMissPenaltyUpdateStarted = true;
            // Added as stored, so only a negative value lowers the score. Each call adds it again,
            // so it must be triggered once per session.
            S::s_fCurrentScore += S::s_fMissPenalty;
        }
        return true;
    }
    static bool MissPenaltyCompleted(bool b) { return Flag<&S::s_bMissPenaltyUpdateCompleted>::Run(b); }
    // Works like the miss penalty, on top of the score that step has left. Triggered after
    // MissPenaltyCompleted prints 1, the two are counted one after the other.
    static bool TriggerDifficultyBonusUpdate(bool bHelp)
    {
        if (!Help(bHelp, L"Call this command when the difficulty animator has finished"))
        {
            S::s_bDifficultyBonusUpdateStarted = true;
            S::s_fCurrentScore += S::s_fDifficultyBonus;
        }
        return true;
    }
    static bool DifficultyBonusCompleted(bool b) { return Flag<&S::s_bDifficultyBonusUpdateCompleted>::Run(b); }
    static bool VisibilityNewMedalEarned(bool b) { return Flag<&S::s_bNewMedalEarned>::Run(b); }
    static bool VisibilityNewBestScore(bool b) { return Flag<&S::s_bPlayerHasBestScore>::Run(b); }
    static bool VisibilityIsResultScreenOpen(bool b) { return Flag<&S::s_bResultScreenIsOpen>::Run(b); }
    // Prints a number inside a localised sentence. Without the text nothing is printed, not even
    // the number.
    static bool PrintFormat(unsigned int uFormat, int iValue)
    {
        wchar_t const* const wszFormat = ZT_HUD_ShootingRangeNeighbours::Get().GetMenuText(uFormat);
        if (!wszFormat)
            return true;
        wchar_t awcLine[128];
        // The format is localised data and not a literal, so it goes through the checked formatter
        // into a bounded buffer. PrintRaw then prints the result without reading it as a format
        // again.
        ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "i", iValue);
        Tolva_CommandConsole::PrintRaw(awcLine);
        return true;
    }
    static bool PopulateResultScreenScore(bool bHelp)
    {
        if (Help(bHelp, L"Populates score string for result screen"))
            return true;
        return PrintFormat(ZT_HUD_ShootingRangeSystem_Local::kuResultScoreFormat, DisplayedScore());
    }
    static bool PopulateResultScreenBestScore(bool bHelp)
    {
        if (Help(bHelp, L"Populates best score string for result screen"))
            return true;
        return PrintFormat(ZT_HUD_ShootingRangeSystem_Local::kuResultBestScoreFormat, S::s_iBestScore);
    }
    static bool PopulateDifficultyName(bool bHelp)
    {
        if (!Help(bHelp, L"Populates Current Difficulty Name"))
            PrintText(ZT_HUD_ShootingRangeNeighbours::Get().GetDifficultyName());
        return true;
    }
    static bool PopulateNumShotsMissed(bool b) { return PrintInt(b, L"Populates number of Shots Missed", S::s_iNumShotsMissed); }
    static bool PopulateNumOrganShots(bool b) { return PrintInt(b, L"Populates number of Organ Shots", S::s_iNumOrganShots); }
    static bool PopulateNumHeadShots(bool b) { return PrintInt(b, L"Populates number of Head Shots", S::s_iNumHeadShots); }
    // Prints nothing until a weapon has been recorded, since hash 0 has no name.
    static bool PopulateWeaponName(bool bHelp)
    {
        if (!Help(bHelp, L"Populates Weapon Used"))
            PrintText(ZT_HUD_ShootingRangeNeighbours::Get().GetItemName(S::s_uWeaponUsed));
        return true;
    }
    // Leaves the results and returns to the range's HUD, ready for another session.
    static bool EndGameScreenContinuePressed(bool bHelp)
    {
        if (Help(bHelp, L"Call this command when the continue button is pressed in the result screen"))
            return true;
        // Replaces the best score noted at completion with the one from the statistics. The range
        // type it reads by is not changed by the reset below.
        S::ReadBestScore();
        S::ResetActiveShootingRangeData();
        S::s_bResultScreenIsOpen = false;
        // Brings back the HUD overlay, one of those closed when the results were opened.
        ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
        // Set directly, so the range's HUD shows again without the player having to enter the
        // volume anew.
        S::s_bIsRangeHUDDisplayActive = true;
        return true;
    }

    // Help texts for the flag commands are assigned first, because their shared Run function takes
    // no text of its own.
    static void Register()
    {
        Flag<&S::s_bIsShootingRangeActive>::s_wszHelp = L"prints 1 If we are in an active range";
        Flag<&S::s_bIsRangeHUDDisplayActive>::s_wszHelp = L"Prints 1 if the player is in the Shooting range HUD volume";
        Flag<&S::s_bLoadoutScreenIsOpen>::s_wszHelp = L"Prints 1 if the loadout screen is open";
        Flag<&S::s_bMissPenaltyUpdateCompleted>::s_wszHelp = L"This functions prints 1 when the miss penalty update finishes";
        Flag<&S::s_bDifficultyBonusUpdateCompleted>::s_wszHelp = L"This functions prints 1 when the difficulty bonus update finishes";
        Flag<&S::s_bNewMedalEarned>::s_wszHelp = L"Populates 1 if we have earned a new medal";
        Flag<&S::s_bPlayerHasBestScore>::s_wszHelp = L"Populates 1 if we have earned a new best score";
        Flag<&S::s_bResultScreenIsOpen>::s_wszHelp = L"Populates 1 if the result screen is open";

        // Every entry has the same signature, a single help flag, so one loop can register them
        // all. A new command needs only a line here.
        static constexpr struct
        {
            wchar_t const* wszName;
            bool (*pfnRun)(bool);
        } s_axCommands[] = {
            {L"ZT.HUD.ShootingRange.OnInit", &OnInit},
            {L"ZT.HUD.ShootingRange.OnUpdate", &OnUpdate},
            {L"ZT.HUD.ShootingRange.OnDeinit", &OnDeinit},
            {L"ZT.HUD.ShootingRange.Render", &Render},
            {L"ZT.HUD.ShootingRange.OnInitLoadoutPage", &OnInitLoadoutPage},
            {L"ZT.HUD.ShootingRange.OnDeinitLoadoutPage", &OnDeinitLoadoutPage},
            {L"ZT.HUD.ShootingRange.OnInitLoadoutCustomisePage", &OnInitLoadoutCustomisePage},
            {L"ZT.HUD.ShootingRange.OnDeinitLoadoutCustomisePage", &OnDeinitLoadoutCustomisePage},
            {L"ZT.HUD.ShootingRange.VisibilityShootingRangeIsActive", &VisibilityShootingRangeIsActive},
            {L"ZT.HUD.ShootingRange.PopulateScore", &PopulateScore},
            {L"ZT.HUD.ShootingRange.PopulateTimeElapsed", &PopulateTimeElapsed},
            {L"ZT.HUD.ShootingRange.PopulateTargetsRemaining", &PopulateTargetsRemaining},
            {L"ZT.HUD.ShootingRange.PopulateCurrentShootingRangeType", &PopulateCurrentShootingRangeType},
            {L"ZT.HUD.ShootingRange.PopulateLastScore", &PopulateLastScore},
            {L"ZT.HUD.ShootingRange.PopulateLastShotDistance", &PopulateLastShotDistance},
            {L"ZT.HUD.ShootingRange.PopulateCurrentTargetsHit", &PopulateCurrentTargetsHit},
            {L"ZT.HUD.ShootingRange.HUDVolume.VisibilityIsInVolume", &VisibilityIsInVolume},
            {L"ZT.HUD.ShootingRange.HUDVolume.VisibilityPlayerHasBestScore", &VisibilityPlayerHasBestScore},
            {L"ZT.HUD.ShootingRange.HUDVolume.VisibilityLoadoutScreenIsOpen", &VisibilityLoadoutScreenIsOpen},
            {L"ZT.HUD.ShootingRange.HUDVolume.PopulateBestScore", &PopulateBestScore},
            {L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalIndex", &PopulateMedalIndex},
            {L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalName", &PopulateMedalName},
            {L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalIcon", &PopulateMedalIcon},
            {L"ZT.HUD.ShootingRange.EndScreen.TriggerMissPenaltyUpdate", &TriggerMissPenaltyUpdate},
            {L"ZT.HUD.ShootingRange.EndScreen.MissPenaltyCompleted", &MissPenaltyCompleted},
            {L"ZT.HUD.ShootingRange.EndScreen.TriggerDifficultyBonusUpdate", &TriggerDifficultyBonusUpdate},
            {L"ZT.HUD.ShootingRange.EndScreen.DifficultyBonusCompleted", &DifficultyBonusCompleted},
            {L"ZT.HUD.ShootingRange.EndScreen.VisibilityNewMedalEarned", &VisibilityNewMedalEarned},
            {L"ZT.HUD.ShootingRange.EndScreen.VisibilityNewNewBestScore", &VisibilityNewBestScore},
            {L"ZT.HUD.ShootingRange.EndScreen.VisibilityIsResultScreenOpen", &VisibilityIsResultScreenOpen},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateResultScreenScore", &PopulateResultScreenScore},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateResultScreenBestScore", &PopulateResultScreenBestScore},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateDifficultyName", &PopulateDifficultyName},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateNumShotsMissed", &PopulateNumShotsMissed},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateNumOrganShots", &PopulateNumOrganShots},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateNumHeadShots", &PopulateNumHeadShots},
            {L"ZT.HUD.ShootingRange.EndScreen.PopulateWeaponName", &PopulateWeaponName},
            {L"ZT.HUD.ShootingRange.EndScreen.EndGameScreenCountinuePressed", &EndGameScreenContinuePressed},
        };
        for (auto const& rxCommand : s_axCommands)
            Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnRun);
        // Registered by address, so the values RenderInternal writes before each draw can be read
        // under these names.
        Tolva_CommandConsole::AddVar(L"ZT.HUD.ShootingRange.HitWidgetFadeInAnimaterTimer", &S::s_fHitWidgetFadeInAnimatorTimer, 0.0f, 1.0f);
        Tolva_CommandConsole::AddVar(L"ZT.HUD.ShootingRange.HitWidgetFadeOutAnimaterTimer", &S::s_fHitWidgetFadeOutAnimatorTimer, 0.0f, 1.0f);
    }
};

// Must run before a menu page uses any of the names above.
void ZT_HUD_ShootingRangeSystem::AddCmdsAndVars() { ZT_HUD_ShootingRangeCommands::Register(); }
