// The move-tests handler's traversal decisions that need no search: the
// attractor ranking, the vault choice, the ladder entry and the ladder
// movement's rung steps and height control. World heights are y down: a
// point above the actor has a smaller y.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"

#include <algorithm>
#include <cmath>

ZT_Actor_MoveTestsHandler::Tuning ZT_Actor_MoveTestsHandler::s_xTuning;

namespace ZT_Actor_MoveTestsHandler_Traversal_Local
{
// The nearest whole number, halves away from zero, kept to a range a rung
// index can hold.
inline long RoundRungs(float fValue)
{
    // Neither std::clamp nor std::lround gives a usable number for NaN, so it is turned into rung
    // 0 here, as are the infinities.
    if (!std::isfinite(fValue))
        return 0;
    return std::lround(std::clamp(fValue, -1.0e6f, 1.0e6f));
}
}  // namespace ZT_Actor_MoveTestsHandler_Traversal_Local

bool ZT_Actor_MoveTestsHandler::IsWithinClimbReach(float fVerticalDistance)
{
    // The sign is dropped, so the reach is the same upwards and downwards. With a climb height of
    // 3 and an allowance of 0.1, -3.05 passes and 3.2 does not.
    return std::fabs(fVerticalDistance) <= s_xTuning.fClimbHeight + s_xTuning.fAllowanceFromMetric;
}

// Distance decides only between two of a kind; otherwise the preferred kind wins however far away
// it is. With bPreferNonLadder, a non-ladder at 2.0 replaces a ladder at 0.5. Equal distances keep
// the current best, so the first one met wins.
bool ZT_Actor_MoveTestsHandler::ReplacesBestAttractor(bool bNewIsLadder, float fNewDistance, bool bBestIsLadder,
                                                      float fBestDistance, bool bPreferNonLadder)
{
    if (bNewIsLadder == bBestIsLadder)
        return fNewDistance < fBestDistance;
    if (bPreferNonLadder)
        return bBestIsLadder && !bNewIsLadder;
    return !bBestIsLadder && bNewIsLadder;
}

ZT_Actor_MoveTestsHandler::ZT_ACTOR_MOVE ZT_Actor_MoveTestsHandler::ChooseVaultMove(VaultChoiceInput const& rxInput)
{
    float const fHeight = rxInput.fHeight;
    // The band reaches twice as far below the vault height as above it: a height of 1.0 and an
    // allowance of 0.1 accept 0.8 to 1.1. Written as a negated test, it also turns away NaN.
    if (!(fHeight >= s_xTuning.fMantleVaultHeight - 2.0f * s_xTuning.fAllowanceFromMetric && fHeight <= s_xTuning.fMantleVaultHeight + s_xTuning.fAllowanceFromMetric))
        return MOVE_NONE;
    // Without a far side the drop counts as 0, so the result can't be a ledge or a fall; it is a
    // long vault or none.
    float const fDrop = rxInput.bHasFarSide ? rxInput.fDrop : 0.0f;
    bool const bSlow = rxInput.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE || rxInput.uMovementSpeed == ZT_MOVEMENTSPEED_WALK;
    bool const bOntoLedge = rxInput.bHasFarSide && rxInput.bFarSideIsLedge &&
                            fDrop >= (bSlow ? s_xTuning.fMinVaultLedgeGrabHeight_Slow : s_xTuning.fMinVaultLedgeGrabHeight_Fast);
    // Comes before the damage test, so a damage volume doesn't stop a vault that ends on a ledge.
    // A ledge with too small a drop goes on to the choices below.
    if (bOntoLedge)
        return MOVE_VAULT_TO_LEDGE;
    if (rxInput.bDamageVolume)
        return MOVE_NONE;
    bool const bLong = !rxInput.bHasFarSide || rxInput.fFarSideDistanceSquared >= 0.75f * 0.75f;
    if (fDrop > s_xTuning.fMantleVaultHeight + 0.3f)
        return bLong ? MOVE_VAULT_TO_FALL_LONG : MOVE_VAULT_TO_FALL;
    return bLong ? MOVE_VAULT_LONG : MOVE_VAULT;
}

// Tells whether a falling body has stopped getting lower, by comparing its height at samples at
// least 0.25 seconds apart. From y 10.00, a next sample of 10.03 gives true and 10.40 gives false;
// a rising body counts as stalled too. Calls between samples return false.
bool ZT_Actor_MoveTestsHandler::FallingBackstop::Update(float fNow, float fBodyY)
{
    static constexpr float kfSampleInterval = 0.25f;
    static constexpr float kfMinDrop = 0.05f;
    // A negative sample time marks a backstop not yet started: the first call only stores a height
    // to compare with.
    if (fNextSampleTime < 0.0f)
    {
        fHeight = fBodyY;
        fNextSampleTime = fNow + kfSampleInterval;
        return false;
    }
    if (fNow < fNextSampleTime)
        return false;
    fNextSampleTime = fNow + kfSampleInterval;
    bool const bStalled = fBodyY - fHeight < kfMinDrop;   // y down: falling raises y
    fHeight = fBodyY;
    return bStalled;
}

// Turns the ladder's ends into a rung count and the rung nearest the actor, counted from 0 at the
// bottom. With ends at y 5 and 1, bottom distance 0.5, top distance 1 and step 0.5, the first rung
// is at 4.5 and the span is 5 steps, so 6 rungs. An actor at y 3.2 is 2.6 steps up and starts on
// rung 3. On false, rxEntry is left untouched.
bool ZT_Actor_MoveTestsHandler::SetupLadderEntry(Tolva_Attractor_Compiled const* pxAttractor, Tolva_Vector_3 const& rxPosition,
                                                 LadderEntryData& rxEntry)
{
    using namespace ZT_Actor_MoveTestsHandler_Traversal_Local;
    if (!pxAttractor)
        return false;
    int const eType = ZT_Actor_Enums::GetLadderTypeFromEnvHook(pxAttractor->GetTypeHash());
    float const fBottom = s_xTuning.afLadderBottomDistances[eType];
    float const fTop = s_xTuning.afLadderTopExitDistances[eType];
    float const fStep = s_xTuning.afLadderSingleStepDistances[eType];
    // A step of 0 or less would divide by 0 or count rungs backwards.
    if (!(fStep > 0.0f))
        return false;
    Tolva_Vector_3 const xStart = pxAttractor->GetStart();
    Tolva_Vector_3 const xEnd = pxAttractor->GetEnd();
    float const fFirstRung = std::max(xStart.y, xEnd.y) - fBottom;   // the bottom end moved up
    float const fSpan = (fFirstRung - (fTop + std::min(xStart.y, xEnd.y))) / fStep;
    long const lSpan = RoundRungs(fSpan);
    // A ladder shorter than its bottom and top distances still has one rung,
    // and the starting rung is one of its rungs.
    long const lCount = std::max(lSpan + 1, 1L);
    // An actor below the first rung would give a negative count, so it is held at rung 0.
    long const lAt = RoundRungs(std::max(fFirstRung - rxPosition.y, 0.0f) / fStep);
    long const lStart = std::clamp(std::min(lAt, lSpan), 0L, lCount - 1);
    rxEntry.iRungCount = static_cast<int>(lCount);
    rxEntry.iStartingRung = static_cast<int>(lStart);
    rxEntry.xEntryPosition = rxPosition;
    // Only a tilted ladder moves the entry to the rung's own height, 3.0 in the example above;
    // other types keep the actor's y.
    if (eType == ZT_LADDER_TILTED)
        rxEntry.xEntryPosition.y = fFirstRung - static_cast<float>(lStart) * fStep;
    // Onto the ladder's line, seen from above.
    float const fAxisX = xEnd.x - xStart.x;
    float const fAxisZ = xEnd.z - xStart.z;
    float const fAxisSquared = fAxisX * fAxisX + fAxisZ * fAxisZ;
    // An upright ladder has no length seen from above, so the division is skipped and x and z stay
    // the actor's.
    if (fAxisSquared > 1e-6f)
    {
        float const fAlong = std::clamp(((rxPosition.x - xStart.x) * fAxisX + (rxPosition.z - xStart.z) * fAxisZ) / fAxisSquared, 0.0f, 1.0f);
        rxEntry.xEntryPosition.x = xStart.x + fAxisX * fAlong;
        rxEntry.xEntryPosition.z = xStart.z + fAxisZ * fAlong;
    }
    rxEntry.eLadderType = eType;
    return true;
}

ZT_Actor_MoveTestsHandler::LadderEntryData ZT_Actor_MoveTestsHandler::LadderEntryOrDefault(unsigned int uAttractorId,
                                                                                           Tolva_Vector_3 const& rxPosition)
{
    int const iIndex = Tolva_Attractor_System::GetIndexFromID(uAttractorId);
    Tolva_Attractor_Compiled const* const pxLadder = iIndex >= 0 ? Tolva_Attractor_System::GetAttractor(iIndex) : nullptr;
    LadderEntryData xEntry;
    if (SetupLadderEntry(pxLadder, rxPosition, xEntry))
        return xEntry;
    xEntry = LadderEntryData();
    xEntry.xEntryPosition = rxPosition;
    xEntry.eLadderType = pxLadder ? ZT_Actor_Enums::GetLadderTypeFromEnvHook(pxLadder->GetTypeHash()) : 0;
    return xEntry;
}

// Measures the exit distances along the ladder's own slope, not straight up. For an upright ladder
// from y 5 to 1 with distances 0.5 and 1, the bottom exit is at 4.5 and the top one at 2. An
// unknown type uses entry 0; a ladder with no length returns false and leaves rxExit alone.
bool ZT_Actor_MoveTestsHandler::LadderExitPoint(Tolva_Attractor_Compiled const* pxLadder, int eLadderType, bool bTop, Tolva_Vector_3& rxExit)
{
    if (!pxLadder)
        return false;
    int const eType = eLadderType >= 0 && eLadderType < kiNumLadderTypes ? eLadderType : 0;
    Tolva_Vector_3 const xStart = pxLadder->GetStart();
    Tolva_Vector_3 const xEnd = pxLadder->GetEnd();
    Tolva_Vector_3 const xLower = xStart.y >= xEnd.y ? xStart : xEnd;   // y down
    Tolva_Vector_3 const xUpper = xStart.y >= xEnd.y ? xEnd : xStart;
    Tolva_Vector_3 xAxis = xUpper - xLower;
    float const fLength = xAxis.Magnitude();
    if (!(fLength > 1e-6f))
        return false;
    xAxis = xAxis * (1.0f / fLength);
    rxExit = bTop ? xUpper - xAxis * s_xTuning.afLadderTopExitDistances[eType] : xLower + xAxis * s_xTuning.afLadderBottomDistances[eType];
    return true;
}

// Steps past either end stay on the end rung: with 6 rungs, up from 5 gives 5. A count of 0 or
// less is treated as one rung.
int ZT_Actor_MoveTestsHandler::StepLadderRung(int iRung, int iRungCount, bool bUp)
{
    int const iLast = std::max(iRungCount, 1) - 1;
    int const iNext = bUp ? iRung + 1 : iRung - 1;
    return std::clamp(iNext, 0, iLast);
}

// Adds at most 1 to the vertical value in either direction. With fDt 0.02, an error of 0.01 adds
// 0.5, which closes it in this step, and an error of 0.5 adds 1.
float ZT_Actor_MoveTestsHandler::TiltedLadderVerticalCorrection(float fVertical, float fError, float fDt)
{
    if (!(fDt > 0.0f) || std::fabs(fError) < 1e-6f)
        return fVertical;
    if (std::fabs(fError) <= fDt)
        return fVertical + fError / fDt;
    return fVertical + (fError > 0.0f ? 1.0f : -1.0f);
}

// Replaces the vertical value instead of adding to it, once this step would reach or pass the
// target or is heading away from it. With fVertical 1 and fDt 0.02, an error of 0.01 gives 0.5, an
// error of 0.1 leaves 1, and an error of -0.1 gives -5, with no upper limit.
float ZT_Actor_MoveTestsHandler::CylinderLadderVerticalCorrection(float fVertical, float fError, float fDt)
{
    // Paused: e / dt has no meaning, and v stays as it is.
    if (fVertical == 0.0f || !(fDt > 0.0f))
        return fVertical;
    bool const bOpposes = (fError > 0.0f) != (fVertical > 0.0f) && fError != 0.0f;
    if (std::fabs(fError) <= std::fabs(fVertical) * fDt || bOpposes)
        return fError / fDt;
    return fVertical;
}
