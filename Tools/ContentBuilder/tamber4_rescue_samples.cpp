/*
 * Writes the move-tests blueprints into the sample level, and later loads that level to confirm
 * that they read back. Write fills a temporary blueprint type with blueprint A and the two pick-up
 * sides, puts it into the chunk stream and destroys it. Check loads the level file and compares it
 * with the default-constructed tuning structs that Write took its numbers from. Two tables of
 * parameter hash, member pointer and kind drive both directions, so a new row is written and
 * checked alike. Write's chunk has to be in the level file before Check runs.
 */
#include "Tools/ContentBuilder/tamber4_rescue_samples.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tamber4_RescueSamples
{
namespace
{
using Handler = ZT_Actor_MoveTestsHandler;
using Tuning = Handler::Tuning;

// How blueprint A holds a member: the value itself, or the angle in degrees
// of a member held as its cosine.
enum class RescueSampleKind
{
    Value,
    // The member holds a cosine and the blueprint degrees: a member of 0.5 is stored as 60 and
    // turned back into 0.5 for the comparison.
    Cosine
};

// Ties a parameter to a Tuning member through a member pointer, so one loop can serve the whole
// table.
struct RescueSampleParam
{
    unsigned int uHash;
    float Tuning::*pfMember;
    RescueSampleKind eKind;
};

// Short names keep the table rows on one line; the write and check loops also test against kC.
constexpr RescueSampleKind kV = RescueSampleKind::Value;
constexpr RescueSampleKind kC = RescueSampleKind::Cosine;

// Every member blueprint A gives, by its parameter.
constexpr RescueSampleParam kaxRescueSampleParams[] = {
    {0x0832DE77u, &Tuning::fObjectDetectionBoxesGap, kV},
    {0xC7DA1927u, &Tuning::fObjectDetectionBoxesWidth, kV},
    {0xC6CCB624u, &Tuning::fObjectDetectionBoxesDepth, kV},
    {0x0A76A653u, &Tuning::fLookAheadDistance, kV},
    {0x2F215C99u, &Tuning::fClimbHeight, kV},
    {0xD3E06668u, &Tuning::fMinClimbHeight, kV},
    {0xDCB95A46u, &Tuning::fMantleVaultHeight, kV},
    {0x6358FD8Bu, &Tuning::fLedgeHangMinSpace, kV},
    {0x7D5B7620u, &Tuning::fMantleMinHeight, kV},
    {0xF2D41E7Au, &Tuning::fMinVaultThickness, kV},
    {0x8635EF0Cu, &Tuning::fMaxVaultThickness, kV},
    {0xC12D28FDu, &Tuning::fMaxAtWindowThickness, kV},
    {0x30E87953u, &Tuning::fAtWindowRightOffset, kV},
    {0x5508F43Eu, &Tuning::fWindowMaxHeight, kV},
    {0x7BCD6395u, &Tuning::fAllowanceFromMetric, kV},
    {0x28BB568Du, &Tuning::fAllowanceForCover, kV},
    {0x0A1461D0u, &Tuning::fCoverDetectionDistanceFront, kV},
    {0x0F8C5693u, &Tuning::fMaxDistDetectionContextMoves, kV},
    {0xB37DC800u, &Tuning::fCoverMinimumHeight, kV},
    {0xF5950BC6u, &Tuning::fCoverCornerStopToleranceCosAngle, kC},
    {0x6415DD27u, &Tuning::fDistanceInCover, kV},
    {0xE8BDB16Du, &Tuning::fDistanceToEmerge, kV},
    {0xCE99C0E9u, &Tuning::fDistanceToEmergeSide, kV},
    {0xB673A5DAu, &Tuning::fDistanceToEmergeSideMaxOvershoot, kV},
    {0x08E6FCBCu, &Tuning::fEmergeMinCosAngle_OpenSide, kC},
    {0xBFC46F71u, &Tuning::fEmergeMinCosAngle_BlindSide, kC},
    {0xE4136D06u, &Tuning::fEmergeMinCosAngle_OpenSide_LowCover, kC},
    {0x022335F1u, &Tuning::fEmergeMinCosAngle_BlindSide_LowCover, kC},
    {0xE822AB1Eu, &Tuning::fEmergeFromSideLateralOffset, kV},
    {0xED81A39Fu, &Tuning::fEmergeFromSideFrontalOffset, kV},
    {0xB126C47Fu, &Tuning::fStandingHeight, kV},
    {0x81833C4Du, &Tuning::fCrouchHeight, kV},
    {0x80B9BB2Bu, &Tuning::fProneHeightCheck, kV},
    {0x4ACCEFCAu, &Tuning::fProneElbowOffset, kV},
    {0xE1C24536u, &Tuning::fProneAnkleOffset, kV},
    {0x971E7215u, &Tuning::fMeleeCoverPosWallOffset, kV},
    {0xFE9D1BB6u, &Tuning::fDiveToProneCheckDistance, kV},
    {0x857488BBu, &Tuning::fCosineSlopeAngleLimit, kC},
    {0xB63C5BC6u, &Tuning::fTurretMaxDistance, kV},
    {0xE856E5C3u, &Tuning::fCosineTurretBehindAngle, kC},
    {0x5940381Du, &Tuning::fCosineHookFacingAngle, kC},
    {0x22506575u, &Tuning::fCosineHookApproachingAngle, kC},
    {0x28C98FA3u, &Tuning::fWithinHookExtentsTolerance, kV},
    {0x4CE61E46u, &Tuning::fCosineLedgeHookFacingAngle, kC},
};

// A separate type because a member pointer is bound to its class. The field names match
// RescueSampleParam's, which lets the same templates walk both tables.
struct RescueSampleMeleeParam
{
    unsigned int uHash;
    float Handler::MeleeTuning::*pfMember;
    RescueSampleKind eKind;
};

// Every melee member blueprint A gives, by its parameter.
constexpr RescueSampleMeleeParam kaxRescueSampleMeleeParams[] = {
    {0x0BAB415Bu, &Handler::MeleeTuning::fMeleeMaxDistance, kV},
    {0x3F804056u, &Handler::MeleeTuning::fMeleeProneMaxDistance, kV},
    {0xC8A671A8u, &Handler::MeleeTuning::fMeleeCoverDistance, kV},
    {0x55C5EEFDu, &Handler::MeleeTuning::fMeleeOverCoverDistance, kV},
    {0x9FE54D76u, &Handler::MeleeTuning::fMeleeLedgeDistance, kV},
    {0x309B321Eu, &Handler::MeleeTuning::fDistanceToMeleeEmergeSide, kV},
    {0x958FDEEEu, &Handler::MeleeTuning::fCosineMeleeFacingAngle, kC},
    {0xAD63C418u, &Handler::MeleeTuning::fCosineMeleeLedgeFacingAngle, kC},
    {0x962F5018u, &Handler::MeleeTuning::fMeleeSafeAllowanceWidth, kV},
    {0x9521ED15u, &Handler::MeleeTuning::fMeleeSafeAllowanceDepth, kV},
    {0x15EBB915u, &Handler::MeleeTuning::fMeleeSafeAllowanceHeight, kV},
};

// The first of three consecutive hashes, for x, y and z: 0x59B3DB3B, 0x59B3DB3C and 0x59B3DB3D.
// The right offset below is laid out the same way.
constexpr unsigned int kuRescueSampleEmergedLeft = 0x59B3DB3Bu;
constexpr unsigned int kuRescueSampleEmergedRight = 0x2109417Au;
constexpr unsigned int kuRescueSampleResuscitateAngle = 0xD92058CDu;
// This parameter and the next hold the name hash of a side's blueprint, not a number to measure
// with.
constexpr unsigned int kuRescueSamplePickupLeftParam = 0x8318E217u;
constexpr unsigned int kuRescueSamplePickupRightParam = 0xE059C20Cu;

// The argument's deduced type reaches SetValue unchanged, so a float parameter needs a float
// argument: 90.0f, not 90.
template <class T>
void RescueSampleSet(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}

// The cosine must lie in -1 to 1, as acos gives not a number outside it. The result is 0 to 180
// degrees, so an angle's sign is not kept.
float RescueSampleDegrees(float fCosine)
{
    return std::acos(fCosine) * (180.0f / 3.14159265f);
}

// Spreads a vector over uHash, uHash + 1 and uHash + 2; the two hashes after the given one must
// stay free of other parameters.
void RescueSampleSetVector(Tolva_Blueprint& rxBlueprint, unsigned int uHash, Tolva_Vector_3 const& rxValue)
{
    RescueSampleSet(rxBlueprint, uHash, rxValue.x);
    RescueSampleSet(rxBlueprint, uHash + 1, rxValue.y);
    RescueSampleSet(rxBlueprint, uHash + 2, rxValue.z);
}

// Inserts the blueprint while it is still empty; the caller fills it through the returned
// reference. The name hash is both its ID and its key in the type's map.
Tolva_Blueprint& RescueSampleAdd(Tolva_BlueprintType& rxType, unsigned int uName)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, 0);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// Writes each listed member at its starting value (an angle in degrees).
template <class Params, class Start>
void RescueSampleWriteEach(Tolva_Blueprint& rxA, Params const& raxParams, Start const& rxStart)
{
    for (auto const& rxParam : raxParams)
    {
        float const fHeld = rxStart.*rxParam.pfMember;
        RescueSampleSet(rxA, rxParam.uHash, rxParam.eKind == kC ? RescueSampleDegrees(fHeld) : fHeld);
    }
}

// Whether each listed member reads back at its starting value.
template <class Params, class Start>
bool RescueSampleCheckEach(Tolva_Blueprint const& rxA, Params const& raxParams, Start const& rxStart)
{
    bool bOk = true;
    for (auto const& rxParam : raxParams)
    {
        float const fHeld = rxStart.*rxParam.pfMember;
        // A missing parameter becomes not a number, which passes through the cosine and fails the
        // comparison below.
        float const fRead = rxA.GetParameterAsFloat(rxParam.uHash, std::nanf(""));
        // Angles are compared as cosines, so the tolerance applies to the member's own unit and
        // absorbs the rounding of the trip through degrees.
        float const fAsHeld = rxParam.eKind == kC ? std::cos(fRead * (3.14159265f / 180.0f)) : fRead;
        bOk = bOk && std::fabs(fAsHeld - fHeld) <= 1e-5f;
    }
    return bOk;
}

void RescueSampleWriteA(Tolva_Blueprint& rxA)
{
    // The values come from the struct's own defaults, so changing a default there changes the
    // written sample and the expected result together.
    Tuning const xStart;
    RescueSampleWriteEach(rxA, kaxRescueSampleParams, xStart);
    RescueSampleWriteEach(rxA, kaxRescueSampleMeleeParams, Handler::MeleeTuning());
    RescueSampleSetVector(rxA, kuRescueSampleEmergedLeft, xStart.xEmergedLeftOffset);
    RescueSampleSetVector(rxA, kuRescueSampleEmergedRight, xStart.xEmergedRightOffset);
    RescueSampleSet(rxA, kuRescueSampleResuscitateAngle,
                    RescueSampleDegrees(Handler::InteractionTuning().fResuscitateCosineOfThresholdAngle));
    // These hashes are the keys RescueSampleWriteSide files the sides under, which is how
    // blueprint A leads to them.
    RescueSampleSet(rxA, kuRescueSamplePickupLeftParam, Tolva_GetHashID(kszPickupLeft));
    RescueSampleSet(rxA, kuRescueSamplePickupRightParam, Tolva_GetHashID(kszPickupRight));
}

// A side's stand place in the downed soldier's frame (x his right), turned
// to face his chest.
void RescueSampleWriteSide(Tolva_BlueprintType& rxType, char const* szName, float fSide, float fRotation)
{
    Tolva_Blueprint& rxSide = RescueSampleAdd(rxType, Tolva_GetHashID(szName));
    RescueSampleSetVector(rxSide, Handler::kuOffsetParam, Tolva_Vector_3(fSide, 0.0f, 0.0f));
    RescueSampleSet(rxSide, Handler::kuOffsetRotationParam, fRotation);
}

bool RescueSampleNear(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, float fWanted)
{
    // An absent parameter reads as not a number and fails.
    float const fRead = rxBlueprint.GetParameterAsFloat(uHash, std::nanf(""));
    return std::fabs(fRead - fWanted) <= 1e-5f;
}

// Blueprint A read back as the handler reads it gives every starting value.
bool RescueSampleCheckA(Tolva_Blueprint const& rxA)
{
    Tuning const xStart;
    bool bOk = RescueSampleCheckEach(rxA, kaxRescueSampleParams, xStart) &&
               RescueSampleCheckEach(rxA, kaxRescueSampleMeleeParams, Handler::MeleeTuning());
    // Component i is read at hash + i and compared with the float i places after x, so the vector
    // must keep x, y and z adjacent and in that order.
    for (int i = 0; i < 3; ++i)
        bOk = bOk && RescueSampleNear(rxA, kuRescueSampleEmergedLeft + i, (&xStart.xEmergedLeftOffset.x)[i]) &&
              RescueSampleNear(rxA, kuRescueSampleEmergedRight + i, (&xStart.xEmergedRightOffset.x)[i]);
    return bOk && rxA.GetParameterAsHash(kuRescueSamplePickupLeftParam, 0) == Tolva_GetHashID(kszPickupLeft) &&
           rxA.GetParameterAsHash(kuRescueSamplePickupRightParam, 0) == Tolva_GetHashID(kszPickupRight);
}

// A side that was not loaded gives a null pointer and fails before it is dereferenced.
bool RescueSampleCheckSide(char const* szName, float fSide, float fRotation)
{
    Tolva_Blueprint const* const pxSide = Tolva_Blueprint_System::GetBlueprintByHashID(kuMoveTestsType, Tolva_GetHashID(szName));
    return pxSide && RescueSampleNear(*pxSide, Handler::kuOffsetParam, fSide) && RescueSampleNear(*pxSide, Handler::kuOffsetParam + 1, 0.0f) &&
           RescueSampleNear(*pxSide, Handler::kuOffsetParam + 2, 0.0f) && RescueSampleNear(*pxSide, Handler::kuOffsetRotationParam, fRotation);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuMoveTestsType);
    // The buckets are allocated before the first insertion; three blueprints follow.
    pxType->GetBlueprints().AllocateBuckets(4);
    RescueSampleWriteA(RescueSampleAdd(*pxType, kuBlueprintA));
    // The sides mirror each other in both offset and turn. Check repeats these numbers, so change
    // them in both places.
    RescueSampleWriteSide(*pxType, kszPickupLeft, -kfPickupSide, 90.0f);
    RescueSampleWriteSide(*pxType, kszPickupRight, kfPickupSide, -90.0f);
    // Create is given only the type's hash, so the type must be filled and still registered here;
    // destroying it comes last.
    Tolva_Chunk_Blueprints::Create(out, kuMoveTestsType);
    Tolva_Blueprint_System::DestroyType(kuMoveTestsType);
}

int Check()
{
    // Drops handlers left from earlier work, so a caller that needs its own must register them
    // again after Check.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Blueprint_System::Initialise();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_Blueprint const* const pxA = Tolva_Blueprint_System::GetBlueprintByHashID(kuMoveTestsType, kuBlueprintA);
    // The order matters: the pointer is tested before blueprint A is read through it. The result
    // is settled here, before Shutdown, and nothing reads the blueprints afterwards.
    bool const bOk = bLoaded && pxA && RescueSampleCheckA(*pxA) && RescueSampleCheckSide(kszPickupLeft, -kfPickupSide, 90.0f) &&
                     RescueSampleCheckSide(kszPickupRight, kfPickupSide, -90.0f);
    Tolva_CommandConsole::Printf("content check: move-tests tuning and pick-up sides %s", bOk ? "read back" : "DO NOT read back");
    // There is no early return above, so the clean-up also runs after a failed load or comparison.
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_RescueSamples
