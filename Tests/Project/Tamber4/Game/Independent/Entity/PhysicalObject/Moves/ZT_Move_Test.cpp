/*
 * Exercises the move classes of the actor movement system with GoogleTest, from pure static
 * helpers up to whole moves started by a message. Moves are built on a movement system that has no
 * actor; their blueprints are added by the tests themselves, and a start message points at a plain
 * record or a raw byte block. Data goes from that record and the blueprints into the move's
 * animation and interpolation parts, which the tests then read back. The later tests write moves
 * to byte vectors and read them into other moves, including records that are cut short, of an
 * older layout or of a foreign version.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace zt_move_test
{
using Bytes = std::vector<unsigned char>;

// Serialises a record into a fresh stream and copies out just the bytes up to the stream's
// position, so unused buffer space never enters the byte comparisons made on the result.
template <class T>
Bytes Written(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Runs a record's reader over exactly the bytes given and returns the reader's own verdict. The
// vector's size is the stream's limit, so handing in a shortened vector is how a cut record is
// simulated.
template <class T>
bool ReadInto(T& rxRecord, Bytes const& axBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    return rxRecord.ReadFromChunkStream(xIn);
}

// Appends four bytes in the machine's own byte order. Hand-built records below use it for version
// words and for fields that older layouts carried.
void PutU32(Bytes& raxBytes, unsigned int uValue)
{
    unsigned char auc[4];
    std::memcpy(auc, &uValue, 4);
    raxBytes.insert(raxBytes.end(), auc, auc + 4);
}

// ---------------------------------------------------------------- hash choosers

TEST(ZTMove, LadderHashChoosersTreatEveryTypeButTiltedAsCylinder)
{
    // One row holds the choosers' two arguments and both expected results, so the get-on and
    // get-off choosers are checked against the same inputs.
    struct Case
    {
        bool bFirst;
        int iType;
        unsigned int uGetOn;
        unsigned int uGetOff;
    };
    // Type 1 has its own pair of hashes in each half of the table, while types 0 and 2 share one.
    // The row with type 2 is there to show that a further value falls back to the cylinder's
    // hashes.
    Case const axCases[] = {
        {true, 0, 0xF90429EEu, 0x1A337AACu},  {true, 1, 0x9BBFE66Eu, 0xA7DB5C70u},  {true, 2, 0xF90429EEu, 0x1A337AACu},
        {false, 0, 0x2CD7BEF2u, 0xEDFCCD74u}, {false, 1, 0x1CB4D3EAu, 0x0C5E86A8u}, {false, 2, 0x2CD7BEF2u, 0xEDFCCD74u},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_LADDER_TYPE const eType = static_cast<ZT_LADDER_TYPE>(rxCase.iType);
        EXPECT_EQ(rxCase.uGetOn, ZT_Move_Ladder_GetOn::GetMoveParamHash(rxCase.bFirst, eType)) << rxCase.bFirst << rxCase.iType;
        EXPECT_EQ(rxCase.uGetOff, ZT_Move_Ladder_GetOff::GetMoveParamHash(rxCase.bFirst, eType)) << rxCase.bFirst << rxCase.iType;
    }
    // The animation chooser gets the type 2 as well, so the fallback is checked for clips and not
    // just for move parameters.
    EXPECT_EQ(0x7EFF4861u, ZT_Move_Ladder_GetOn::GetAnimParamHash(true, static_cast<ZT_LADDER_TYPE>(2)));
    EXPECT_EQ(0xD4D7CD63u, ZT_Move_Ladder_GetOn::GetAnimParamHash(false, ZT_LADDER_TILTED));
    // The second argument wins over the first.
    EXPECT_EQ(0xFE9BE083u, ZT_Move_Ladder_GetOff::GetAnimParamHash(true, true, ZT_LADDER_TILTED));
    // With the second argument false the first one decides, so this pair differs in the first
    // argument alone and must give two different hashes.
    EXPECT_EQ(0x95A3DA00u, ZT_Move_Ladder_GetOff::GetAnimParamHash(true, false, ZT_LADDER_CYLINDER));
    EXPECT_EQ(0x60E16145u, ZT_Move_Ladder_GetOff::GetAnimParamHash(false, false, ZT_LADDER_CYLINDER));
    EXPECT_EQ(0xE72E51ADu, ZT_Move_Ladder_Climb::GetAnimParamHash(true, ZT_LADDER_TILTED));
    EXPECT_EQ(0x60E27F16u, ZT_Move_Ladder_Climb::GetAnimParamHash(false, ZT_LADDER_CYLINDER));
}

// Where both arguments are true, the expected hash is the one belonging to the second. Swapping
// the order of the tests inside a chooser would change just those rows, which is why they're
// listed beside the plain ones.
TEST(ZTMove, TraversalHashChoosersPreferTheirSecondArgument)
{
    EXPECT_EQ(0x9644E1ADu, ZT_Move_ClimbUp::GetMoveParamHash(true, true));
    EXPECT_EQ(0x9B764E01u, ZT_Move_ClimbUp::GetMoveParamHash(true, false));
    EXPECT_EQ(0x451AEDB1u, ZT_Move_ClimbUp::GetMoveParamHash(false, false));
    EXPECT_EQ(0x317411CBu, ZT_Move_MantleOn::GetMoveParamHash(false, true));
    EXPECT_EQ(0x0FD1C153u, ZT_Move_MantleOn::GetMoveParamHash(false, false));
    EXPECT_EQ(0xA9745578u, ZT_Move_DropDown::GetMoveParamHash(true, true));
    EXPECT_EQ(0x72C821CBu, ZT_Move_DropDown::GetMoveParamHash(false, false));
    // This chooser takes three arguments. The three rows don't cover all eight combinations, so a
    // change to one of the others would go unnoticed here.
    EXPECT_EQ(0xD825BEE1u, ZT_Move_DropDown::GetAnimParamHash(true, true, true));
    EXPECT_EQ(0x1029EDD6u, ZT_Move_DropDown::GetAnimParamHash(false, true, false));
    EXPECT_EQ(0xFBF6109Eu, ZT_Move_DropDown::GetAnimParamHash(false, false, true));
    EXPECT_EQ(0u, ZT_Move_Impact::GetAnimParamHash(3.0f, true));
}

// ---------------------------------------------------------------- speeds and input

TEST(ZTMove, AnimationSpeedBandsCompareHorizontalSpeeds)
{
    // Pairs a full three-dimensional velocity with the band expected from its x and z parts.
    struct Case
    {
        Tolva_Vector_3 xVelocity;
        unsigned int uSpeed;
    };
    // The lower bounds belong to the faster band: 1.25 already walks, 2.0 runs and 6.0 sprints.
    // The row with y = 40 stays idle because its horizontal speed is just 1. The last row has the
    // length sqrt(3.6 * 3.6 + 4.8 * 4.8) = 6, so x and z must be combined rather than tested one
    // at a time.
    Case const axCases[] = {
        {{1.2499f, 0.0f, 0.0f}, ZT_MOVEMENTSPEED_IDLE}, {{1.25f, 0.0f, 0.0f}, ZT_MOVEMENTSPEED_WALK},
        {{0.0f, 0.0f, 2.0f}, ZT_MOVEMENTSPEED_RUN},     {{0.0f, 0.0f, 6.0f}, ZT_MOVEMENTSPEED_SPRINT},
        {{0.0f, 40.0f, 1.0f}, ZT_MOVEMENTSPEED_IDLE},   {{3.6f, 0.0f, 4.8f}, ZT_MOVEMENTSPEED_SPRINT},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uSpeed, ZT_Move::MovementSpeedForHorizontalVelocity(rxCase.xVelocity)) << rxCase.xVelocity.x << " " << rxCase.xVelocity.z;
}

// Gives each test a movement system with no actor behind it. Constructing a move on the system
// also registers it there under its ID, so the tests create moves with new and don't delete them.
class ZTMoveSystem : public ZT_TestBlueprints::Fixture
{
protected:
    // Both pointers are null, so a behaviour that would need an actor's input takes its path
    // without one.
    ZT_Actor_Movement_System m_xSystem{nullptr, nullptr};
};

// The vertical speed must neither count towards the threshold nor leak into the direction handed
// back.
TEST_F(ZTMoveSystem, ForcedMovementInputIgnoresTheVerticalPart)
{
    ZT_Move_Leap* const pxMove = new ZT_Move_Leap(m_xSystem);
    Tolva_Vector_3 xDirection(1.0f, 1.0f, 1.0f);
    // Speed 9 and the non-zero direction are markers: the zeros expected below can only come from
    // the call writing both outputs.
    unsigned int uSpeed = 9;
    // The horizontal speed is about 0.007 while the vertical one is 3. A length taken over all
    // three axes would yield a direction here instead of zero, and the call still returns true.
    m_xSystem.SetCurrentMoveVelocity(Tolva_Vector_3(0.005f, 3.0f, 0.005f));
    EXPECT_TRUE(pxMove->GetForcedMovementInput(xDirection, uSpeed));
    EXPECT_EQ(0.0f, xDirection.Dot(xDirection));
    EXPECT_EQ(0u, uSpeed);
    // The horizontal part (3, 4) has the length 5, giving 3 / 5 = 0.6 and 4 / 5 = 0.8. If -7 were
    // included in the length, both results would be smaller.
    m_xSystem.SetCurrentMoveVelocity(Tolva_Vector_3(3.0f, -7.0f, 4.0f));
    EXPECT_TRUE(pxMove->GetForcedMovementInput(xDirection, uSpeed));
    EXPECT_NEAR(0.6f, xDirection.x, 1e-6f);
    EXPECT_EQ(0.0f, xDirection.y);
    EXPECT_NEAR(0.8f, xDirection.z, 1e-6f);
    EXPECT_EQ(pxMove->GetForcedMovementSpeed(), uSpeed);
}

// ---------------------------------------------------------------- blueprints

TEST_F(ZTMoveSystem, EnumeratedAnimationTakesTheIndexModuloTheVariants)
{
    // Walks through three states of the same blueprint: absent, holding the plain parameter alone,
    // then holding numbered variants. The order matters because each state adds to the one before
    // it.
    ZT_Move_UseCrate* const pxMove = new ZT_Move_UseCrate(m_xSystem);
    unsigned int const uParameter = Tolva_GetHashID("Animation");
    // The marker tells a written output apart from one left alone: the missing blueprint sets it
    // to 0, while the plain parameter leaves it as it is.
    unsigned int uOut = 0xABCDu;
    // Without the move blueprint: 0 and false.
    EXPECT_FALSE(pxMove->SetAnimHashIDFromBlueprintEnumeration(uParameter, 7, uOut));
    EXPECT_EQ(0u, uOut);

    // The move finds its blueprint by the pair of the move blueprint type and its own move ID, so
    // the entry has to be added under exactly these two.
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_UseCrate::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, uParameter, 0x1111u);
    // Without variants: the plain parameter, the out argument untouched.
    uOut = 0xABCDu;
    EXPECT_TRUE(pxMove->SetAnimHashIDFromBlueprintEnumeration(uParameter, 7, uOut));
    EXPECT_EQ(0xABCDu, uOut);
    EXPECT_EQ(0x1111u, pxMove->GetMoveAnimation()->GetClipHash());

    char const* const aszDigits[] = {"00", "01", "02"};
    // Variants are named by a two-digit suffix from 00 upwards and get the clips 0x2000, 0x2001
    // and 0x2002.
    for (unsigned int u = 0; u < 3; ++u)
        ZT_TestBlueprints::Set(rxBlueprint, Tolva_ConcatenateHashID(uParameter, aszDigits[u]), 0x2000u + u);
    // Index 7 with three variants picks 7 % 3 = 1, hence the suffix 01 and the clip 0x2001.
    EXPECT_TRUE(pxMove->SetAnimHashIDFromBlueprintEnumeration(uParameter, 7, uOut));
    // The output is the hash of the chosen parameter's name, not the clip found under it. This
    // also shows that concatenating onto a hash equals hashing the joined string.
    EXPECT_EQ(Tolva_GetHashID("Animation01"), uOut);
    EXPECT_EQ(0x2001u, pxMove->GetMoveAnimation()->GetClipHash());
    // A parameter the blueprint lacks.
    EXPECT_FALSE(pxMove->SetAnimHashIDFromBlueprint(Tolva_GetHashID("Missing")));
}

// The parameters blueprint supplies offsets that are applied to the start position, relative to
// the start direction flattened onto the horizontal plane.
TEST_F(ZTMoveSystem, BlueprintPlacementMovesAlongAndAcrossTheHorizontalDirection)
{
    ZT_Move_Leap* const pxMove = new ZT_Move_Leap(m_xSystem);
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // The start record names its parameters blueprint by this hash. The second refusal below
    // happens because nothing is registered under it yet.
    xStart.m_uParametersBlueprintHash = 0x5150u;
    EXPECT_FALSE(pxMove->SetMoveParamsFromBlueprint(nullptr));
    EXPECT_FALSE(pxMove->SetMoveParamsFromBlueprint(&xStart));   // no parameters blueprint yet

    // With these values the move goes a - c = 1 - 0.5 = 0.5 along the direction, b = 2 across it,
    // and e = 0.25 off the y coordinate.
    Tolva_Blueprint& rxParameters = ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x5150u);
    ZT_TestBlueprints::Set(rxParameters, 0x175B182Au, 1.0f);   // a
    ZT_TestBlueprints::Set(rxParameters, 0xE0AE400Fu, 2.0f);   // b
    ZT_TestBlueprints::Set(rxParameters, 0xE33B7BC6u, 0.5f);   // c
    ZT_TestBlueprints::Set(rxParameters, 0xE7C735C8u, 0.25f);  // e

    // A vertical start direction has no horizontal part: only e moves the target.
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(pxMove->SetMoveParamsFromBlueprint(&xStart));
    Tolva_Vector_3 xTarget = pxMove->GetOwnPositionInterpolation()->GetTarget();
    EXPECT_FLOAT_EQ(1.0f, xTarget.x);
    // The height is 2 - 0.25 = 1.75: y grows downwards, so subtracting e raises the target.
    EXPECT_FLOAT_EQ(1.75f, xTarget.y);
    EXPECT_FLOAT_EQ(3.0f, xTarget.z);
    EXPECT_EQ(2u, pxMove->GetOwnPositionInterpolation()->GetLocalSpaceMode());
    EXPECT_EQ(2u, pxMove->GetOwnOrientationInterpolation()->GetLocalSpaceMode());

    // Along: (a - c) of the normalised direction; across: b, horizontal and
    // at right angles to it.
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 5.0f, 2.0f);
    // The direction (0, 5, 2) flattens to (0, 0, 2) and normalises to (0, 0, 1). Normalising
    // before flattening would shorten the step along z.
    ASSERT_TRUE(pxMove->SetMoveParamsFromBlueprint(&xStart));
    xTarget = pxMove->GetOwnPositionInterpolation()->GetTarget();
    // Takes away the start position, the height and the step along z, which leaves the sideways
    // part alone. Its length must be 2 and it must lie on the x axis; the checks accept either
    // side.
    Tolva_Vector_3 const xAcross = xTarget - xStart.m_xPosition - Tolva_Vector_3(0.0f, -0.25f, 0.5f);
    EXPECT_NEAR(2.0f, std::sqrt(xAcross.Dot(xAcross)), 1e-5f);
    EXPECT_NEAR(0.0f, xAcross.y, 1e-6f);
    EXPECT_NEAR(0.0f, xAcross.z, 1e-5f);
}

// ---------------------------------------------------------------- members

TEST_F(ZTMoveSystem, EveryMemberRegistersUnderItsOwnIdWithItsName)
{
    // The count returned is one above the size of the table, so the walk over the table below
    // doesn't reach every move that was created.
    EXPECT_EQ(ZT_Move_Members::kuNumMembers + 1, ZT_Move_Members::CreateEveryMember(m_xSystem));
    EXPECT_EQ(50u, m_xSystem.GetNumMoves());
    // Inserting an ID that is already in the set returns false in the pair's second member, which
    // is how a duplicate in the table is caught.
    std::set<unsigned int> xIDs;
    for (unsigned int u = 0; u < ZT_Move_Members::kuNumMembers; ++u)
    {
        ZT_Move_MemberInfo const& rxInfo = ZT_Move_Members::GetTable()[u];
        EXPECT_TRUE(xIDs.insert(rxInfo.uMoveID).second) << rxInfo.szName;
        Tolva_Move const* const pxMove = m_xSystem.GetMove(rxInfo.uMoveID);
        // This has to stop the test rather than just record a failure, because the next lines
        // dereference the move.
        ASSERT_NE(nullptr, pxMove) << rxInfo.szName;
        EXPECT_STREQ(rxInfo.szName, pxMove->GetName());
        EXPECT_EQ(rxInfo.uKind, static_cast<ZT_Move const*>(pxMove)->GetMoveKind()) << rxInfo.szName;
    }
    EXPECT_STREQ("ZT_Move_Vault", m_xSystem.GetMove(ZT_Move_Vault::kuMoveID)->GetName());
    EXPECT_STREQ("ZT_GenericMove_With_Pos_And_Ori", m_xSystem.GetMove(ZT_Move_MoveWithTargetPosAndOri::kuMoveID)->GetName());
    EXPECT_STREQ("ZT_Move_Vehicle", m_xSystem.GetMove(ZT_Move_Vehicle::kuMoveID)->GetName());
    EXPECT_EQ(27u, static_cast<ZT_Move const*>(m_xSystem.GetMove(ZT_Move_Ladder_GetOn::kuMoveID))->GetMoveKind());
    // The resuscitation chain: start, loop, end.
    Tolva_Move const* const pxStart = m_xSystem.GetMove(ZT_Move_ResuscitationStart::kuMoveID);
    // The start accepts the end as well as the loop as its next move, so the chain may skip the
    // loop.
    EXPECT_TRUE(pxStart->IsNextMove(ZT_Move_ResuscitationLoop::kuMoveID));
    EXPECT_TRUE(pxStart->IsNextMove(ZT_Move_ResuscitationEnd::kuMoveID));
    EXPECT_TRUE(m_xSystem.GetMove(ZT_Move_ResuscitationLoop::kuMoveID)->IsNextMove(ZT_Move_ResuscitationEnd::kuMoveID));
    // Constructed defaults.
    ZT_Move const* const pxGeneric = static_cast<ZT_Move const*>(m_xSystem.GetMove(ZT_Move_ClimbUp::kuMoveID));
    EXPECT_EQ(0x1001u, pxGeneric->GetMoveFlags());
    EXPECT_NE(0u, pxGeneric->GetFlags() & ZT_Move::kuTypeNoGravity);
    ZT_Move const* const pxEmerge = static_cast<ZT_Move const*>(m_xSystem.GetMove(ZT_MoveCover_EmergeParam::kuMoveID));
    EXPECT_EQ(0x1810u, pxEmerge->GetMoveFlags());
    EXPECT_EQ(4u, pxEmerge->GetAimDirectionUsage());
    // The value is pi / 3 in radians, a limit of 60 degrees.
    EXPECT_FLOAT_EQ(1.0471976f, static_cast<ZT_Move const*>(m_xSystem.GetMove(ZT_Move_Leap::kuMoveID))->GetAimLimitAngle());
}

TEST_F(ZTMoveSystem, FallAndImpactNeverStart)
{
    // The system owns its moves.
    EXPECT_FALSE((new ZT_Move_Fall(m_xSystem))->Start(nullptr));
    EXPECT_FALSE((new ZT_Move_Impact(m_xSystem))->Start(nullptr));
}

// Each step below supplies one more thing that the start needs, so a refusal can be put down to
// the one thing still absent. The same move is started again and again, which means a refused
// start must leave it startable.
TEST_F(ZTMoveSystem, GenericStartNeedsStartDataAndItsAnimation)
{
    ZT_Move_Leap* const pxMove = new ZT_Move_Leap(m_xSystem);
    EXPECT_FALSE(pxMove->Start(nullptr));
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_Leap::kuMoveID;
    // This hash selects the entry of the move's blueprint that holds the clip. The entry "Jump"
    // added below has to match it.
    xStart.m_uAnimationParameterHash = Tolva_GetHashID("Jump");
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = &xStart;
    // A start record shorter than its 60 bytes is refused.
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes - 1;
    EXPECT_FALSE(pxMove->Start(&xMessage));
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    EXPECT_FALSE(pxMove->Start(&xMessage));   // no move blueprint
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_Leap::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, "Jump", 0x7777u);
    // The animation can now be found, so this refusal comes from the parameters hash alone: naming
    // a blueprint that doesn't exist is an error, while a hash of 0 asks for none.
    xStart.m_uParametersBlueprintHash = 0x5150u;
    EXPECT_FALSE(pxMove->Start(&xMessage));   // the parameters blueprint is missing
    xStart.m_uParametersBlueprintHash = 0;
    // These flags are set by hand as if left over from an earlier run. The start that follows must
    // remove them, or the move would begin already ending.
    pxMove->AddMoveFlags(ZT_Move::kuFlagEndPointReached | ZT_Move::kuFlagEnding | ZT_Move::kuFlagFinishRequested |
                         ZT_Move::kuFlagLadderStarted | ZT_Move::kuFlagPostLoadPending);
    EXPECT_TRUE(pxMove->Start(&xMessage));
    // Bits 1, 2, 3, 14 and 15 cleared; the solver bit set.
    EXPECT_EQ(ZT_Move::kuFlagConstructed | ZT_Move::kuFlagMayEndEarly | ZT_Move::kuFlagSolverOff, pxMove->GetMoveFlags());
    EXPECT_EQ(0x7777u, pxMove->GetMoveAnimation()->GetClipHash());
}

// The table crosses the permission to end early with the two reasons for doing so. Neither the
// permission nor a request is enough alone.
TEST_F(ZTMoveSystem, EndingEarlyNeedsTheEarlyEndFlagAndARequestOrTheEndPoint)
{
    struct Case
    {
        uint16_t uFlags;
        bool bFinished;
    };
    Case const axCases[] = {
        {ZT_Move::kuFlagMayEndEarly | ZT_Move::kuFlagFinishRequested, true},
        {ZT_Move::kuFlagFinishRequested, false},
        // The end point alone asks the input, and there is no actor.
        {ZT_Move::kuFlagMayEndEarly | ZT_Move::kuFlagEndPointReached, false},
        {ZT_Move::kuFlagMayEndEarly, false},
    };
    // One move serves all the cases. The finishing case comes first, so a finished state that
    // stuck would make the later cases fail.
    ZT_Move_Leap* const pxMove = new ZT_Move_Leap(m_xSystem);
    pxMove->SetAnimHash(0x1234u);   // a part that has not finished
    pxMove->InitialiseAnimation(pxMove->GetMoveAnimation());
    for (Case const& rxCase : axCases)
    {
        // Replaces the whole flag word instead of adding to it, so no case inherits the flags of
        // the one before.
        pxMove->SetMoveFlags(rxCase.uFlags);
        pxMove->UpdateStates(0.0f);
        EXPECT_EQ(rxCase.bFinished, pxMove->HasFinished()) << rxCase.uFlags;
    }
    pxMove->Reset();
}

// The three calls without a result to check must simply return when no move is current.
TEST_F(ZTMoveSystem, MovementSystemOperationsWithoutAMoveDoNothing)
{
    EXPECT_FALSE(m_xSystem.ShouldResetBlendedMovementTimer());
    Tolva_Vector_3 xDirection;
    unsigned int uSpeed = 0;
    EXPECT_FALSE(m_xSystem.GetForcedMovementInput(xDirection, uSpeed));
    m_xSystem.RequestMoveFinish();
    m_xSystem.OnTeleportByStaticMessage();
    m_xSystem.HandleAnimFlags(0xF);
    EXPECT_FALSE(m_xSystem.IsControlledByAnyPlayer(5));
    // The setting is global to the program, so it's saved here and put back once both systems
    // exist; otherwise later tests would run under the wrong side.
    bool const bWasServer = ZT_Settings::s_bIsServer;
    ZT_Settings::s_bIsServer = false;
    // Each system is constructed under a different setting and checked after the setting is
    // restored, so bit 0x02 has to be fixed at construction.
    ZT_Actor_Movement_System const xClient(nullptr, nullptr);
    ZT_Settings::s_bIsServer = true;
    ZT_Actor_Movement_System const xServer(nullptr, nullptr);
    ZT_Settings::s_bIsServer = bWasServer;
    EXPECT_EQ(0u, xClient.GetFlags() & 0x02u);
    EXPECT_EQ(0x02u, xServer.GetFlags() & 0x02u);
}

// ---------------------------------------------------------------- member behaviours

Bytes PlacementData(Tolva_Vector_3 const& xTarget, bool bOrientationOnly, float fDuration)
{
    // The block is laid out by byte offset: move ID at 0, target at 8, orientation at 24,
    // animation at 80, duration at 104 and the orientation-only byte at 108. Starting from zeros
    // at full size gives the bytes not set here a defined value.
    Bytes axData(ZT_Msg_MoveWithTargetPosAndOri::kuBytes, 0);
    unsigned int const uID = ZT_Move_MoveWithTargetPosAndOri::kuMoveID;
    std::memcpy(axData.data(), &uID, 4);
    std::memcpy(axData.data() + 8, &xTarget, 12);
    // The upper four bits hold a 3, so a reader that forgets to mask the byte would get 0x32
    // instead of 2.
    axData[20] = 0x32;   // kind 2 in the low 4 bits
    float const afIdentity[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // Nine floats take 36 bytes, from offset 24 up to 60, where the orientation's kind byte
    // follows directly.
    std::memcpy(axData.data() + 24, afIdentity, 36);
    axData[60] = 0x11;   // kind 1
    axData[64] = 1;
    unsigned int const uAnimation = 0x6060u;
    std::memcpy(axData.data() + 80, &uAnimation, 4);
    axData[84] = 1;
    std::memcpy(axData.data() + 104, &fDuration, 4);
    axData[108] = bOrientationOnly ? 1 : 0;
    return axData;
}

// Covers both forms of the move: one that blends position and orientation, and one that just
// turns.
TEST_F(ZTMoveSystem, PlacementMoveReadsItsWholeDataBlockOrRefusesIt)
{
    ZT_Move_MoveWithTargetPosAndOri* const pxMove = new ZT_Move_MoveWithTargetPosAndOri(m_xSystem);
    Bytes axData = PlacementData(Tolva_Vector_3(4.0f, 5.0f, 6.0f), false, 1.5f);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = axData.data();
    // A block one byte short is refused even though the buffer behind it is complete: the size in
    // the message decides, not the memory.
    xMessage.uDataSize = ZT_Msg_MoveWithTargetPosAndOri::kuBytes - 1;
    EXPECT_FALSE(pxMove->Start(&xMessage));
    EXPECT_FALSE(pxMove->Start(nullptr));
    xMessage.uDataSize = ZT_Msg_MoveWithTargetPosAndOri::kuBytes;
    ASSERT_TRUE(pxMove->Start(&xMessage));
    Tolva_MoveData_PositionInterpolation const* const pxBlend = pxMove->GetOwnPositionInterpolation();
    ASSERT_NE(nullptr, pxBlend);
    EXPECT_EQ(4.0f, pxBlend->GetTarget().x);
    EXPECT_EQ(6.0f, pxBlend->GetTarget().z);
    // The kinds packed into the bytes at 20 and 60 come out as the modes 2 and 1 of the position
    // and orientation parts.
    EXPECT_EQ(2u, pxBlend->GetLocalSpaceMode());
    EXPECT_FLOAT_EQ(1.5f, pxBlend->GetDuration());
    EXPECT_EQ(1u, pxMove->GetOwnOrientationInterpolation()->GetLocalSpaceMode());
    EXPECT_EQ(0x6060u, pxMove->GetMoveAnimation()->GetClipHash());
    EXPECT_EQ(ZT_Msg_MoveWithTargetPosAndOri::kuLoopedFlags, pxMove->GetMoveAnimation()->GetControllerFlags());
    EXPECT_EQ(2u, pxMove->GetPositionControl());
    EXPECT_TRUE(pxMove->ShouldEndMoveEarly(nullptr));
    pxMove->Reset();

    // The second constructor argument replaces the class's usual ID, so a second instance can live
    // in the same system. The data block still carries the usual ID, and the start accepts it.
    ZT_Move_MoveWithTargetPosAndOri* const pxTurn = new ZT_Move_MoveWithTargetPosAndOri(m_xSystem, 0x7070u);
    axData = PlacementData(Tolva_Vector_3(4.0f, 5.0f, 6.0f), true, 0.5f);
    // The pointer must be set again, because assigning the new vector gives axData another buffer
    // and the old address no longer holds the block. The size stays valid, since both blocks are
    // equally long.
    xMessage.pData = axData.data();
    ASSERT_TRUE(pxTurn->Start(&xMessage));
    EXPECT_EQ(pxTurn, m_xSystem.GetMove(0x7070u));
    // Orientation only: no position blend, the actor moves itself.
    EXPECT_EQ(nullptr, pxTurn->GetPositionInterpolation());
    EXPECT_EQ(1u, pxTurn->GetPositionControl());
    pxTurn->Reset();
}

// The climb uses the start record's directions as packed data: the first one's z is the step, and
// the second describes the ladder.
TEST_F(ZTMoveSystem, LadderClimbStepsOneRungAndOnATiltedLadderAlongIt)
{
    ZT_Move_Ladder_Climb* const pxMove = new ZT_Move_Ladder_Climb(m_xSystem);
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_Ladder_Climb::kuMoveID;
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);   // up one step
    // The y part marks the ladder as tilted, which has to agree with the hash that the blueprint
    // entry below is stored under. The z part has the length 2 to show that the facing needn't be
    // a unit vector.
    xStart.m_xSecondDirection = Tolva_Vector_3(0.0f, 0.3f, 2.0f);   // tilted, facing +z
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = &xStart;
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    EXPECT_FALSE(pxMove->Start(&xMessage));   // no animation for the step
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_Ladder_Climb::kuMoveID);
    // Just the clip for going up a tilted ladder is provided, so a wrong choice of direction or
    // type would find no animation and fail the start.
    ZT_TestBlueprints::Set(rxBlueprint, ZT_Move_Ladder_Climb::GetAnimParamHash(true, ZT_LADDER_TILTED), 0x1212u);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    EXPECT_EQ(0x1212u, pxMove->GetMoveAnimation()->GetClipHash());
    EXPECT_FLOAT_EQ(1.0f, pxMove->GetStep());
    Tolva_Vector_3 const& rxTarget = pxMove->GetOwnPositionInterpolation()->GetTarget();
    // Up is -y; going up moves against the ladder's facing.
    EXPECT_FLOAT_EQ(-0.75f, rxTarget.y);
    EXPECT_FLOAT_EQ(-0.065f, rxTarget.z);
    EXPECT_EQ(0.0f, rxTarget.x);
    pxMove->Reset();
}

// This override of the placement differs from the generic one in two ways: it ignores c, and it
// adds e to y instead of subtracting it.
TEST_F(ZTMoveSystem, LadderGetOffPlacesAlongTheDirectionAndLowersByTheHeight)
{
    ZT_Move_Ladder_GetOff* const pxMove = new ZT_Move_Ladder_GetOff(m_xSystem);
    Tolva_Blueprint& rxParameters = ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x5151u);
    ZT_TestBlueprints::Set(rxParameters, 0x175B182Au, 1.0f);    // a
    // If c counted as it does in the generic placement, the target's z would be 3 + (1 - 7) = -3
    // rather than 4.
    ZT_TestBlueprints::Set(rxParameters, 0xE33B7BC6u, 7.0f);    // c, not used off a ladder
    ZT_TestBlueprints::Set(rxParameters, 0xE7C735C8u, 0.5f);    // e
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // The direction has the length 4 and is normalised first, so the target moves by a = 1 to z =
    // 4. Used as it stands, it would end at z = 7.
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 4.0f);
    xStart.m_uParametersBlueprintHash = 0x5151u;
    ASSERT_TRUE(pxMove->SetMoveParamsFromBlueprint(&xStart));
    Tolva_Vector_3 const& rxTarget = pxMove->GetOwnPositionInterpolation()->GetTarget();
    EXPECT_FLOAT_EQ(1.0f, rxTarget.x);
    EXPECT_FLOAT_EQ(2.5f, rxTarget.y);
    EXPECT_FLOAT_EQ(4.0f, rxTarget.z);
    EXPECT_EQ(1u, pxMove->GetOwnPositionInterpolation()->GetLocalSpaceMode());
    EXPECT_EQ(1u, pxMove->GetOwnOrientationInterpolation()->GetLocalSpaceMode());
}

// Two moves cooperate here: the death move plays its own clip and passes a second one to the idle
// move that is registered in the same system.
TEST_F(ZTMoveSystem, DeathInAVehicleReadsItsBlockAndHandsTheIdleItsAnimation)
{
    ZT_Move_VehicleDeathIdle* const pxIdle = new ZT_Move_VehicleDeathIdle(m_xSystem);
    ZT_Move_VehicleDeath* const pxDeath = new ZT_Move_VehicleDeath(m_xSystem);
    ZT_Move_VehicleDeathSpecial* const pxSpecial = new ZT_Move_VehicleDeathSpecial(m_xSystem);
    Bytes axBlock(ZT_Move_VehicleDeath::kuDataBytes, 0);
    unsigned int const auWords[2] = {0xD1Eu, 0x1D1Eu};
    // The word at offset 60 is the clip of the death itself and the one at 64 that of the idle.
    std::memcpy(axBlock.data() + 60, auWords, 8);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = axBlock.data();
    // One byte short of each block: refused.
    xMessage.uDataSize = ZT_Move_VehicleDeath::kuDataBytes - 1;
    EXPECT_FALSE(pxDeath->Start(&xMessage));
    xMessage.uDataSize = ZT_Move_VehicleDeathSpecial::kuDataBytes - 1;
    EXPECT_FALSE(pxSpecial->Start(&xMessage));
    xMessage.uDataSize = ZT_Move_VehicleDeathSpecial::kuDataBytes;
    ASSERT_TRUE(pxSpecial->Start(&xMessage));
    EXPECT_EQ(0xD1Eu, pxSpecial->GetMoveAnimation()->GetClipHash());
    xMessage.uDataSize = ZT_Move_VehicleDeath::kuDataBytes;
    ASSERT_TRUE(pxDeath->Start(&xMessage));
    EXPECT_EQ(0xD1Eu, pxDeath->GetMoveAnimation()->GetClipHash());
    // The idle has its clip as soon as the death has started, before the idle itself is started.
    EXPECT_EQ(0x1D1Eu, pxIdle->GetIdleAnimation());
    // Unlike the other starts that succeed in this file, this one needs no message, because the
    // clip was handed over beforehand.
    ASSERT_TRUE(pxIdle->Start(nullptr));
    EXPECT_EQ(0x1D1Eu, pxIdle->GetMoveAnimation()->GetClipHash());
    EXPECT_TRUE(pxIdle->GetMoveAnimation()->IsLooped());
    m_xSystem.Reset();
    pxDeath->Reset();
    pxSpecial->Reset();
}

// ---------------------------------------------------------------- records

TEST_F(ZTMoveSystem, EveryMemberRecordRoundTripsAndRefusesCutsAndOtherVersions)
{
    // Two systems are needed because source and copy share a move ID, and a record must be read
    // into a move that didn't write it.
    ZT_Move_Members::CreateEveryMember(m_xSystem);
    ZT_Actor_Movement_System xOther(nullptr, nullptr);
    ZT_Move_Members::CreateEveryMember(xOther);
    for (unsigned int u = 0; u < ZT_Move_Members::kuNumMembers; ++u)
    {
        ZT_Move_MemberInfo const& rxInfo = ZT_Move_Members::GetTable()[u];
        auto* const pxMove = static_cast<ZT_Move*>(m_xSystem.GetMove(rxInfo.uMoveID));
        auto* const pxCopy = static_cast<ZT_Move*>(xOther.GetMove(rxInfo.uMoveID));
        // The aim and the clip are given distinct values before writing, so that a record which
        // lost them couldn't pass.
        pxMove->SetAimDirectionUsage(3);
        pxMove->SetTargetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        pxMove->SetAnimHash(0x4444u);
        // A restored layer animation part has its bit 0 set, and a looped
        // one no tween-in.
        pxMove->SetTweenData(0.0f, 0.1f, true);
        pxMove->InitialiseAnimation(pxMove->GetMoveAnimation());
        Bytes const axRecord = Written(*pxMove);
        ASSERT_TRUE(ReadInto(*pxCopy, axRecord)) << rxInfo.szName;
        // A restored move waits for its post-load initialisation.
        EXPECT_TRUE(pxCopy->HasMoveFlag(ZT_Move::kuFlagPostLoadPending)) << rxInfo.szName;
        // The flag is set by the restore and isn't part of the source's state, so it's taken away
        // before the two records are compared.
        pxCopy->ClearMoveFlags(ZT_Move::kuFlagPostLoadPending);
        // Comparing the second writing byte for byte covers every field in the record without
        // naming them, so a new field is checked as soon as it's written.
        EXPECT_EQ(axRecord, Written(*pxCopy)) << rxInfo.szName;
        ASSERT_NE(nullptr, pxCopy->GetMoveAnimation()) << rxInfo.szName;
        EXPECT_EQ(0x4444u, pxCopy->GetMoveAnimation()->GetClipHash()) << rxInfo.szName;
        EXPECT_FALSE(ReadInto(*pxCopy, Bytes(axRecord.begin(), axRecord.end() - 1))) << rxInfo.szName;
        // The first word is a version: the member's, the generic record's or the base's.
        Bytes axOther = axRecord;
        // Changes one byte of the version word and leaves the rest valid, so the refusal can't be
        // blamed on the length or the contents.
        axOther[0] = 0x77;
        EXPECT_FALSE(ReadInto(*pxCopy, axOther)) << rxInfo.szName;
        pxMove->Reset();
        pxCopy->Reset();
    }
}

// Builds records of the earlier layouts by hand as version word, base record and old fields. The
// value 0xDEAD stands in the fields that the readers must consume and drop.
TEST_F(ZTMoveSystem, OlderMemberRecordsKeepTheirFieldsAndDropTheRest)
{
    ZT_Move_SearchCorpse* const pxSearch = new ZT_Move_SearchCorpse(m_xSystem);
    ZT_Move_Dismount* const pxDismount = new ZT_Move_Dismount(m_xSystem);
    ZT_Move_Mount* const pxMount = new ZT_Move_Mount(m_xSystem);
    ZT_Move_Leap* const pxLeap = new ZT_Move_Leap(m_xSystem);
    // A generic record without its version word is a base record.
    Bytes const axGeneric = Written(*pxLeap);
    // Skipping the first four bytes leaves the part that all the hand-built records below have in
    // common.
    Bytes const axBase(axGeneric.begin() + 4, axGeneric.end());

    Bytes axSearch;   // version 1: a u32 before the bool
    PutU32(axSearch, 1);
    axSearch.insert(axSearch.end(), axBase.begin(), axBase.end());
    PutU32(axSearch, 0xDEADu);
    axSearch.push_back(1);
    ASSERT_TRUE(ReadInto(*pxSearch, axSearch));
    EXPECT_TRUE(pxSearch->GetRecord().GetBool(0));

    Bytes axDismount;   // version 1: a u32 before the turret guid
    PutU32(axDismount, 1);
    axDismount.insert(axDismount.end(), axBase.begin(), axBase.end());
    PutU32(axDismount, 0xDEADu);
    PutU32(axDismount, 5501u);
    ASSERT_TRUE(ReadInto(*pxDismount, axDismount));
    // If the dropped word weren't consumed first, the field would come back as 0xDEAD instead of
    // 5501.
    EXPECT_EQ(5501u, pxDismount->GetRecord().GetU32(0));

    Bytes axMount;   // version 1: a u32 after the turret guid
    // Here the dropped word follows the field, the reverse of the dismount's layout, so the two
    // readers can't share one order.
    PutU32(axMount, 1);
    axMount.insert(axMount.end(), axBase.begin(), axBase.end());
    PutU32(axMount, 5502u);
    PutU32(axMount, 0xDEADu);
    ASSERT_TRUE(ReadInto(*pxMount, axMount));
    EXPECT_EQ(5502u, pxMount->GetRecord().GetU32(0));
    // Cut inside the old layout: refused, the field kept.
    EXPECT_FALSE(ReadInto(*pxMount, Bytes(axMount.begin(), axMount.end() - 2)));
    // The cut falls into the dropped word, so the guid could be read in full, yet the record is
    // refused. Reading has to reach the end of the old layout even for data it throws away.
    EXPECT_EQ(5502u, pxMount->GetRecord().GetU32(0));

    Bytes axGenericOld;   // generic version 1: one byte after the base record
    PutU32(axGenericOld, 1);
    axGenericOld.insert(axGenericOld.end(), axBase.begin(), axBase.end());
    EXPECT_FALSE(ReadInto(*pxLeap, axGenericOld));
    // The trailing byte must be present, but its value isn't checked: without it the same record
    // has just been refused.
    axGenericOld.push_back(0x5A);
    EXPECT_TRUE(ReadInto(*pxLeap, axGenericOld));
    m_xSystem.Reset();
}

// Covers the animation part alone, outside any move, so its record's own version check is tested
// apart from those of the moves.
TEST_F(ZTMoveSystem, AnimationPartRecordKeepsItsFlagsAndRefusesOtherVersions)
{
    ZT_MoveData_Animation xPart(nullptr, 0x9876u);
    xPart.SetTweenTimes(0.3f, 0.2f);
    // Adds the cycling bit to the flags already there. The cast is needed because the bitwise or
    // yields an int.
    xPart.SetFlags(static_cast<uint8_t>(xPart.GetFlags() | Tolva_MoveData_Animation::kuFlagCycling));
    Bytes const axRecord = Written(xPart);
    ZT_MoveData_Animation xCopy(nullptr, 0);
    ASSERT_TRUE(ReadInto(xCopy, axRecord));
    EXPECT_EQ(0x9876u, xCopy.GetClipHash());
    EXPECT_EQ(axRecord, Written(xCopy));
    Bytes axOther = axRecord;
    axOther[0] = 2;
    // A fresh part with a known clip shows that a refused version leaves the old value in place.
    ZT_MoveData_Animation xUntouched(nullptr, 0x55u);
    EXPECT_FALSE(ReadInto(xUntouched, axOther));
    EXPECT_EQ(0x55u, xUntouched.GetClipHash());
    EXPECT_FALSE(ReadInto(xUntouched, Bytes(axRecord.begin(), axRecord.end() - 1)));
}
} // namespace zt_move_test
