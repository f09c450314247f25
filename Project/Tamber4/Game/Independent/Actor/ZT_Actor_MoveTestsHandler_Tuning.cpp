// The move-tests handler's tuning, read from its two tuning blueprints.
// Each value is looked up by the hash of its parameter name; a missing
// parameter gives its default, a missing blueprint leaves the values as
// they are. Angles are read in degrees.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <algorithm>
#include <cmath>

namespace ZT_Actor_MoveTestsHandler_Tuning_Local
{
namespace
{
constexpr unsigned int kuType = 0x43563E73u;
constexpr unsigned int kuBlueprintA = 0x090A20D2u;
constexpr unsigned int kuBlueprintB = 0xCB825BC4u;
constexpr unsigned int kuHooksDetectBox = 0x7EE437FBu;
constexpr float kfDegrees = 3.14159265f / 180.0f;

// Set at the end of a completed Initialise, so later unforced calls return early; Test_Reset
// clears it.
bool s_bRead = false;

float Read(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, float fDefault)
{
    return rxBlueprint.GetParameterAsFloat(uHash, fDefault);
}

// The default is given in degrees but the result is a cosine, ready to compare with a dot product.
// A wider angle gives a smaller number: 0 degrees gives 1, 84 about 0.105, 90 about 0 and 180
// gives -1.
float ReadCosine(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, float fDefaultDegrees)
{
    return std::cos(Read(rxBlueprint, uHash, fDefaultDegrees) * kfDegrees);
}

// Three parameters in a row (x, y, z), each defaulting to the value held.
void ReadVector(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, Tolva_Vector_3& rxValue)
{
    // The caller passes the hash of x, and y and z are looked up at the next two values:
    // 0x59B3DB3B is followed by 0x59B3DB3C and 0x59B3DB3D. The vector must hold its defaults
    // before the call.
    rxValue.x = Read(rxBlueprint, uHash, rxValue.x);
    rxValue.y = Read(rxBlueprint, uHash + 1, rxValue.y);
    rxValue.z = Read(rxBlueprint, uHash + 2, rxValue.z);
}

// Most values here fall back to a fixed number, so a forced second read with a parameter gone
// returns to that number and not to the value read before. The few that pass their own field as
// the default keep what they hold.
void ReadBlueprintA(Tolva_Blueprint const& rxA, ZT_Actor_MoveTestsHandler::Tuning& rx)
{
    rx.fObjectDetectionBoxesGap = Read(rxA, 0x0832DE77u, 0.0f);
    rx.fObjectDetectionBoxesWidth = Read(rxA, 0xC7DA1927u, 0.0f);
    rx.fObjectDetectionBoxesDepth = Read(rxA, 0xC6CCB624u, 0.0f);
    rx.fLookAheadDistance = Read(rxA, 0x0A76A653u, 0.0f);
    rx.fClimbHeight = Read(rxA, 0x2F215C99u, 3.0f);
    rx.fMinClimbHeight = Read(rxA, 0xD3E06668u, 1.5f);
    rx.fMantleVaultHeight = Read(rxA, 0xDCB95A46u, 1.0f);
    rx.fLedgeHangMinSpace = Read(rxA, 0x6358FD8Bu, 2.0f);
    rx.fMantleMinHeight = Read(rxA, 0x7D5B7620u, 0.3f);
    rx.fMinVaultThickness = Read(rxA, 0xF2D41E7Au, 0.0f);
    rx.fMaxVaultThickness = Read(rxA, 0x8635EF0Cu, 0.0f);
    rx.fMaxAtWindowThickness = Read(rxA, 0xC12D28FDu, 0.0f);
    rx.fAtWindowRightOffset = Read(rxA, 0x30E87953u, 0.0f);
    rx.fWindowMaxHeight = Read(rxA, 0x5508F43Eu, 0.0f);
    rx.fAllowanceFromMetric = Read(rxA, 0x7BCD6395u, 0.1f);
    rx.fAllowanceForCover = Read(rxA, 0x28BB568Du, 0.15f);
    rx.fCoverDetectionDistanceFront = Read(rxA, 0x0A1461D0u, 0.0f);
    rx.fMaxDistDetectionContextMoves = Read(rxA, 0x0F8C5693u, 3.0f);
    rx.fCoverMinimumHeight = Read(rxA, 0xB37DC800u, 0.0f);
    rx.fCoverCornerStopToleranceCosAngle = ReadCosine(rxA, 0xF5950BC6u, 84.0f);
    rx.bCoverCornerStopRequireWalkInput = rxA.GetParameterAsBool(0x2E6406BCu, false);
    rx.fDistanceInCover = Read(rxA, 0x6415DD27u, 0.56f);
    rx.fDistanceToEmerge = Read(rxA, 0xE8BDB16Du, 1.75f);
    rx.fDistanceToEmergeSide = Read(rxA, 0xCE99C0E9u, 1.0f);
    rx.fDistanceToEmergeSideMaxOvershoot = Read(rxA, 0xB673A5DAu, 0.2f);
    // With no parameters set, the open side's limit is a cosine of about 0 and the blind side's is
    // 1, the strictest a cosine can be.
    rx.fEmergeMinCosAngle_OpenSide = ReadCosine(rxA, 0x08E6FCBCu, 90.0f);
    rx.fEmergeMinCosAngle_BlindSide = ReadCosine(rxA, 0xBFC46F71u, 0.0f);
    rx.fEmergeMinCosAngle_OpenSide_LowCover = ReadCosine(rxA, 0xE4136D06u, 90.0f);
    rx.fEmergeMinCosAngle_BlindSide_LowCover = ReadCosine(rxA, 0x022335F1u, 0.0f);
    rx.fEmergeFromSideLateralOffset = Read(rxA, 0xE822AB1Eu, 0.8f);
    rx.fEmergeFromSideFrontalOffset = Read(rxA, 0xED81A39Fu, 0.482f);
    // Set before each read because ReadVector defaults to the value held. Without it, a second
    // read with a component missing would keep the earlier blueprint value instead of one unit to
    // the side.
    rx.xEmergedLeftOffset = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    ReadVector(rxA, 0x59B3DB3Bu, rx.xEmergedLeftOffset);
    rx.xEmergedRightOffset = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    ReadVector(rxA, 0x2109417Au, rx.xEmergedRightOffset);
    rx.fStandingHeight = Read(rxA, 0xB126C47Fu, 0.0f);
    rx.fCrouchHeight = Read(rxA, 0x81833C4Du, 0.0f);
    rx.fProneHeightCheck = Read(rxA, 0x80B9BB2Bu, 0.0f);
    rx.fProneElbowOffset = Read(rxA, 0x4ACCEFCAu, 0.0f);
    rx.fProneAnkleOffset = Read(rxA, 0xE1C24536u, 0.0f);
    rx.fMeleeCoverPosWallOffset = Read(rxA, 0x971E7215u, rx.fMeleeCoverPosWallOffset);
    rx.fDiveToProneCheckDistance = Read(rxA, 0xFE9D1BB6u, 0.0f);
    rx.fCosineSlopeAngleLimit = ReadCosine(rxA, 0x857488BBu, 0.0f);
    rx.fTurretMaxDistance = Read(rxA, 0xB63C5BC6u, 0.0f);
    rx.fCosineTurretBehindAngle = ReadCosine(rxA, 0xE856E5C3u, 0.0f);
    rx.fCosineHookFacingAngle = ReadCosine(rxA, 0x5940381Du, 0.0f);
    rx.fCosineHookApproachingAngle = ReadCosine(rxA, 0x22506575u, 0.0f);
    rx.fWithinHookExtentsTolerance = Read(rxA, 0x28C98FA3u, rx.fWithinHookExtentsTolerance);
    // Read as degrees, its default the value held read as degrees too.
    rx.fCosineLedgeHookFacingAngle = ReadCosine(rxA, 0x4CE61E46u, rx.fCosineLedgeHookFacingAngle);
}

// The melee search's members of blueprint A; the distance to the emerge
// side it strikes from never exceeds the cover's own.
void ReadMeleeTuning(Tolva_Blueprint const& rxA, float fDistanceToEmergeSide, ZT_Actor_MoveTestsHandler::MeleeTuning& rx)
{
    // The cover's distance serves as both default and upper limit: with 1.0 for the cover, a
    // parameter of 1.4 gives 1.0, one of 0.6 stays 0.6, and a missing one gives 1.0.
    rx.fDistanceToMeleeEmergeSide = std::min(Read(rxA, 0x309B321Eu, fDistanceToEmergeSide), fDistanceToEmergeSide);
    rx.fMeleeMaxDistance = Read(rxA, 0x0BAB415Bu, rx.fMeleeMaxDistance);
    rx.fMeleeProneMaxDistance = Read(rxA, 0x3F804056u, rx.fMeleeProneMaxDistance);
    rx.fMeleeCoverDistance = Read(rxA, 0xC8A671A8u, rx.fMeleeCoverDistance);
    rx.fMeleeOverCoverDistance = Read(rxA, 0x55C5EEFDu, rx.fMeleeOverCoverDistance);
    rx.fMeleeLedgeDistance = Read(rxA, 0x9FE54D76u, rx.fMeleeLedgeDistance);
    // Both facing angles default to 0 degrees, which makes the stored cosine 1.
    rx.fCosineMeleeFacingAngle = ReadCosine(rxA, 0x958FDEEEu, 0.0f);
    rx.fCosineMeleeLedgeFacingAngle = ReadCosine(rxA, 0xAD63C418u, 0.0f);
    rx.fMeleeSafeAllowanceWidth = Read(rxA, 0x962F5018u, rx.fMeleeSafeAllowanceWidth);
    rx.fMeleeSafeAllowanceDepth = Read(rxA, 0x9521ED15u, rx.fMeleeSafeAllowanceDepth);
    rx.fMeleeSafeAllowanceHeight = Read(rxA, 0x15EBB915u, 0.5f);
}

// Unlike most of blueprint A, each value here defaults to the one already held, so a parameter
// that is missing changes nothing, on a forced read as well.
void ReadBlueprintB(Tolva_Blueprint const& rxB, ZT_Actor_MoveTestsHandler::Tuning& rx)
{
    ReadVector(rxB, 0xADFE2AD3u, rx.xLedgePositionOffset);
    ReadVector(rxB, 0x500F604Eu, rx.xVaultSlowTargetOffset);
    ReadVector(rxB, 0x560F9369u, rx.xVaultFastTargetOffset);
    ReadVector(rxB, 0x9802EF8Du, rx.xMantleSlowStartOffset);
    ReadVector(rxB, 0x9E0322A8u, rx.xMantleFastStartOffset);
    // Each of these arrays holds one hash per ladder type, in the same order as the tuning's
    // ladder arrays. A further ladder type needs a third entry in all six, since the loop runs to
    // kiNumLadderTypes.
    static constexpr unsigned int kauTargetOffsets[2] = {0xE20CD5BAu, 0x0FFBADBAu};
    static constexpr unsigned int kauBottom[2] = {0xF70D3BD2u, 0x64A613D2u};
    static constexpr unsigned int kauTopEnter[2] = {0x83D76834u, 0x13C39034u};
    static constexpr unsigned int kauTopExit[2] = {0x5409AEF8u, 0x81F886F8u};
    static constexpr unsigned int kauStep[2] = {0xE3A844AFu, 0x4AC31CAFu};
    static constexpr unsigned int kauStepDown[2] = {0xEDD7BCFBu, 0xDB6FE4FBu};
    for (int i = 0; i < ZT_Actor_MoveTestsHandler::kiNumLadderTypes; ++i)
    {
        // The hash names the x component only, so each ladder type takes three parameters in a row
        // here, while the distances below take one each.
        ReadVector(rxB, kauTargetOffsets[i], rx.axLadderTargetOffsets[i]);
        rx.afLadderBottomDistances[i] = Read(rxB, kauBottom[i], rx.afLadderBottomDistances[i]);
        rx.afLadderTopEnterDistances[i] = Read(rxB, kauTopEnter[i], rx.afLadderTopEnterDistances[i]);
        rx.afLadderTopExitDistances[i] = Read(rxB, kauTopExit[i], rx.afLadderTopExitDistances[i]);
        rx.afLadderSingleStepDistances[i] = Read(rxB, kauStep[i], rx.afLadderSingleStepDistances[i]);
        rx.afMaxStepDownDistances[i] = Read(rxB, kauStepDown[i], rx.afMaxStepDownDistances[i]);
    }
    rx.fLedgeToLadderTransitionHorizontalDistance = Read(rxB, 0x6B00CB20u, rx.fLedgeToLadderTransitionHorizontalDistance);
    rx.fLedgeToLadderTransitionVerticalDistance = Read(rxB, 0x38833572u, rx.fLedgeToLadderTransitionVerticalDistance);
    rx.fMaxLedgeDropHeight = Read(rxB, 0x3BF16035u, rx.fMaxLedgeDropHeight);
    rx.fMinVaultLedgeGrabHeight_Slow = Read(rxB, 0x370C7621u, rx.fMinVaultLedgeGrabHeight_Slow);
    rx.fMinVaultLedgeGrabHeight_Fast = Read(rxB, 0x3706647Cu, rx.fMinVaultLedgeGrabHeight_Fast);
    rx.fMinTimeBeforeGrab = Read(rxB, 0x64636EE0u, rx.fMinTimeBeforeGrab);
    rx.fLeapStartDistanceFromEdge = Read(rxB, 0xC26551B8u, rx.fLeapStartDistanceFromEdge);
    rx.fMinLedgeGrabHeight = Read(rxB, 0xF2843140u, rx.fMinLedgeGrabHeight);
}

// The interaction members of the two blueprints, and the rescue offsets from
// the blueprints blueprint A names (default 0).
void ReadInteractionTuning(Tolva_Blueprint const* pxA, Tolva_Blueprint const* pxB, ZT_Actor_MoveTestsHandler::InteractionTuning& rx)
{
    // Either blueprint may be null; its values then stay as they were. The pickup offsets further
    // down are still worked out, from the hashes held before.
    if (pxA)
    {
        Tolva_Blueprint const& rxA = *pxA;
        rx.fAIClimbHeight = Read(rxA, 0x9B58218Eu, 2.0f);
        rx.fThrowingBodyImpulseStrength = Read(rxA, 0x730022EEu, 2.5f);
        // A missing name gives hash 0. These two must be read before the loop below, which copies
        // them into its list when the list is built.
        rx.uIncapacitatedPickupLeftBlueprint = rxA.GetParameterAsHash(0x8318E217u, 0);
        rx.uIncapacitatedPickupRightBlueprint = rxA.GetParameterAsHash(0xE059C20Cu, 0);
        rx.fResuscitateDistanceHorizontal = Read(rxA, 0x44B8CF94u, rx.fResuscitateDistanceHorizontal);
        rx.fResuscitateDistanceVertical = Read(rxA, 0xFD99C6E6u, rx.fResuscitateDistanceVertical);
        // The default of 180 degrees gives a cosine of -1, the lowest there is.
        rx.fResuscitateCosineOfThresholdAngle = ReadCosine(rxA, 0xD92058CDu, 180.0f);
        rx.fResuscitateLOSTestYOffset_Owner = Read(rxA, 0x2E0FC718u, rx.fResuscitateLOSTestYOffset_Owner);
        rx.fResuscitateLOSTestYOffset_Buddy = Read(rxA, 0x2D57872Bu, rx.fResuscitateLOSTestYOffset_Buddy);
    }
    if (pxB)
    {
        rx.fDistanceToWallForLegsUp = Read(*pxB, 0x1C9B6FBEu, rx.fDistanceToWallForLegsUp);
        rx.fDanglingTestHeightOffset = Read(*pxB, 0x5FE313C3u, rx.fDanglingTestHeightOffset);
    }
    // Ties one side's blueprint hash to the fields it fills, so left and right go through the same
    // code. The pointers lead into rx, so writing through them changes the caller's tuning.
    struct Side
    {
        unsigned int uBlueprint;
        Tolva_Vector_3* pxOffset;
        float* pfRotation;
    };
    for (Side const& rxSide : {Side{rx.uIncapacitatedPickupLeftBlueprint, &rx.xIncapacitatedPickupLeftOffset, &rx.fIncapacitatedPickupLeftOffsetRotation},
                               Side{rx.uIncapacitatedPickupRightBlueprint, &rx.xIncapacitatedPickupRightOffset, &rx.fIncapacitatedPickupRightOffsetRotation}})
    {
        Tolva_Blueprint const* const pxSide = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, rxSide.uBlueprint);
        *rxSide.pxOffset = Tolva_Vector_3();
        *rxSide.pfRotation = 0.0f;
        // The offset and rotation are cleared before this test, so a side whose blueprint isn't
        // found ends up with zeros and not with values from an earlier read.
        if (!pxSide)
            continue;
        ReadVector(*pxSide, ZT_Actor_MoveTestsHandler::kuOffsetParam, *rxSide.pxOffset);
        *rxSide.pfRotation = Read(*pxSide, ZT_Actor_MoveTestsHandler::kuOffsetRotationParam, 0.0f);
    }
}
}  // namespace
}  // namespace ZT_Actor_MoveTestsHandler_Tuning_Local

// Reads both blueprints into the shared tuning that the handler's other methods use. It works on
// copies of the main and melee tuning and stores them at the end, while the interaction tuning is
// written in place. Starting from copies is what keeps the old values when a blueprint is missing.
void ZT_Actor_MoveTestsHandler::Initialise(bool bForce)
{
    using namespace ZT_Actor_MoveTestsHandler_Tuning_Local;
    // With no blueprints of this type loaded it returns without setting s_bRead, even when forced,
    // so a later call can still do the read. Once one exists, the read counts as done even if A or
    // B is not found.
    if (Tolva_Blueprint_System::GetNumBlueprintsInType(kuType) == 0 || (s_bRead && !bForce))
        return;
    Tuning xTuning = s_xTuning;
    MeleeTuning xMelee = s_xMeleeTuning;
    if (Tolva_Blueprint const* const pxA = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, kuBlueprintA))
    {
        ReadBlueprintA(*pxA, xTuning);
        // Must follow ReadBlueprintA: it takes the emerge side distance just read as the limit for
        // the melee one. Swapped, the limit would come from the previous values.
        ReadMeleeTuning(*pxA, xTuning.fDistanceToEmergeSide, xMelee);
    }
    ZT_Actor_MoveTestsHandler_Probes::Box xHooks;
    // The corners are copied whatever the result, so bHooksDetectBox has to be checked before they
    // are used.
    xTuning.bHooksDetectBox = ZT_Actor_MoveTestsHandler_EngineProbes::BoxFromBlueprint(kuHooksDetectBox, xHooks);
    xTuning.xHooksDetectMin = xHooks.xMin;
    xTuning.xHooksDetectMax = xHooks.xMax;
    Tolva_Blueprint const* const pxB = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, kuBlueprintB);
    if (pxB)
    {
        ReadBlueprintB(*pxB, xTuning);
        xMelee.fCornerCoverRangeMultiplier = Read(*pxB, 0x868EF905u, xMelee.fCornerCoverRangeMultiplier);
    }
    // Blueprint A is looked up again because pxA exists only inside the if above. Either pointer
    // may be null here.
    ReadInteractionTuning(Tolva_Blueprint_System::GetBlueprintByHashID(kuType, kuBlueprintA), pxB, s_xInteractionTuning);
    s_xTuning = xTuning;
    s_xMeleeTuning = xMelee;
    s_bRead = true;
}

// Puts all three tunings back to their built-in defaults. Clearing s_bRead matters as much:
// without it, the next unforced Initialise would return early and leave those defaults in use.
void ZT_Actor_MoveTestsHandler::Test_Reset()
{
    s_xTuning = Tuning();
    s_xMeleeTuning = MeleeTuning();
    s_xInteractionTuning = InteractionTuning();
    ZT_Actor_MoveTestsHandler_Tuning_Local::s_bRead = false;
}
