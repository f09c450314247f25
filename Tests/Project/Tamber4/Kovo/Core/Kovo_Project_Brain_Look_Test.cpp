#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace kovo_project_brain_look_test
{
using Brain = Kovo_Project_Brain;
// The owner answers with this guid and the tests publish the actor's records under it. The two
// must agree, or the brain would find no record of itself.
constexpr unsigned int kuOwner = 62;
constexpr float kfDegree = 3.14159265f / 180.0f;

// A level unit vector for a compass heading: 0 is +z and 90 is +x, so Heading(-90) is (-1, 0, 0)
// up to rounding.
Tolva_Vector_3 Heading(float fDegrees)
{
    return Tolva_Vector_3(std::sin(fDegrees * kfDegree), 0.0f, std::cos(fDegrees * kfDegree));
}

// Records what the brain tells its owner and answers its position and
// animation velocity.
class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    // The count separates a dropped request from one that hands over the same matrix again, which
    // the stored matrix alone could not show.
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) override
    {
        m_xOrientation = rxOrientation;
        ++m_iOrientations;
    }
    // The orientation is not recorded, so look and aim checks after a teleport rest on what the
    // brain took from the matrix itself.
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool) override { m_xTeleport = rxPosition; }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override { m_xVelocity = rxLinear; }
    // The vector is written even when the answer is false, so the returned flag is what says
    // whether there is an animation velocity.
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const override
    {
        rxOut = m_xAnimation;
        return m_bAnimation;
    }
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    int m_iOrientations = 0;
    Tolva_Vector_3 m_xTeleport;
    Tolva_Vector_3 m_xVelocity;
    Tolva_Vector_3 m_xAnimation;
    bool m_bAnimation = false;
};

TEST(Kovo_Project_BrainLook, EyePointByAimingAndActiveViewpoints)
{
    ZT_ProxyEntityData xRecord;
    xRecord.Reset();
    xRecord.m_xPrimaryMarkerPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // Each viewpoint gets its own z, 10 plus its index, so the z of the result names the viewpoint
    // chosen: 12 means index 2.
    for (unsigned int u = 0; u < ZT_ProxyEntityData::kuNumViewpoints; ++u)
        xRecord.m_axViewpoints[u].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f + static_cast<float>(u));
    Tolva_Vector_3 const xOwner(5.0f, 5.0f, 5.0f);
    struct Case
    {
        char const* szName;
        bool bRecord, bAiming;
        // The loop below reads kuNumViewpoints entries from this array, so it must hold at least
        // that many.
        bool abActive[3];
        Tolva_Vector_3 xEye;
    };
    Case const axCases[] = {
        {"no record: the owner", false, true, {true, true, true}, xOwner},
        {"aiming: the marker", true, true, {true, true, true}, Tolva_Vector_3(1.0f, 0.0f, 0.0f)},
        {"the eyes", true, false, {true, true, true}, Tolva_Vector_3(0.0f, 0.0f, 10.0f)},
        {"eyes off: the first other active", true, false, {false, false, true}, Tolva_Vector_3(0.0f, 0.0f, 12.0f)},
        {"none active: the eyes viewpoint", true, false, {false, false, false}, Tolva_Vector_3(0.0f, 0.0f, 10.0f)},
    };
    for (Case const& rxCase : axCases)
    {
        // One record serves all the cases, so every active flag is written again each time and
        // nothing carries over from the case before.
        for (unsigned int u = 0; u < ZT_ProxyEntityData::kuNumViewpoints; ++u)
            xRecord.m_axViewpoints[u].m_bActive = rxCase.abActive[u];
        Tolva_Vector_3 const xEye = Brain::ChooseEyePoint(rxCase.bRecord ? &xRecord : nullptr, rxCase.bAiming, xOwner);
        EXPECT_EQ(xEye.x, rxCase.xEye.x) << rxCase.szName;
        EXPECT_EQ(xEye.y, rxCase.xEye.y) << rxCase.szName;
        EXPECT_EQ(xEye.z, rxCase.xEye.z) << rxCase.szName;
    }

    // Without a record the look position is seen from the owner's position;
    // the position itself gives no direction and changes nothing.
    Owner xOwnerInterface;
    xOwnerInterface.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    Brain xBrain{&xOwnerInterface};
    // From (2, 0, 2) to (6, 0, 2) is (4, 0, 0), which is normalised to an x of 1. The context
    // given with the request is kept along with the direction.
    xBrain.SetLookPosition(Tolva_Vector_3(6.0f, 0.0f, 2.0f), {true, 3});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f);
    EXPECT_EQ(xBrain.GetLookContext(), 3u);
    // The target equals the owner's own position, so the difference is zero. Even a forced request
    // with a new context then leaves both the direction and context 3 in place.
    xBrain.SetLookPosition(Tolva_Vector_3(2.0f, 0.0f, 2.0f), {true, 4});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f);
    EXPECT_EQ(xBrain.GetLookContext(), 3u);
}

// The look starts from the aim marker while aiming (states 1 to 3), but not
// while the binoculars bit (the second flag word's bit 2) is set.
TEST(Kovo_Project_BrainLook, AimingLooksFromTheAimMarkerUnlessThroughBinoculars)
{
    struct Case
    {
        unsigned int uState, uFlags2;
        bool bAiming;
    };
    // Each edge of the state range has a case on both sides. 0xFB has every low bit set except bit
    // 2, so {2, 0xFB} shows that the other low flags do not stop aiming, while 4 alone does at
    // state 3.
    Case const axCases[] = {{0, 0, false}, {1, 0, true}, {3, 0, true}, {4, 0, false}, {3, 4, false}, {2, 0xFB, true}, {0, 4, false}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Brain::IsAimingForLook(rxCase.uState, rxCase.uFlags2), rxCase.bAiming) << rxCase.uState << " " << rxCase.uFlags2;
}

TEST(Kovo_Project_BrainLook, LookOverrideTakesRequestsAsGivenFromTheNextFrame)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxRecord, nullptr);
    // The record must carry the owner's guid and be published before the frame update, since that
    // is when the brain picks up the override flag.
    pxRecord->m_uGuid = kuOwner;
    pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagLookOverride;
    rxTable.Publish(*pxRecord);
    Owner xOwner;
    Brain xBrain{&xOwner};
    xBrain.Initialise();
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    xBrain.HandleMessage(&xActivate);
    // The first request is forced and takes context 1000. The second is unforced with context 1,
    // so under ranking it loses and z stays 1 rather than becoming 3.
    xBrain.SetLookDirection(Heading(0.0f), {true, 1000});
    xBrain.SetLookDirection(Tolva_Vector_3(0.0f, 0.0f, 3.0f), {false, 1});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f) << "ranked until a frame reads the flag";
    // The same pair of requests is repeated after one frame. With the flag now read, the weaker
    // second request wins and keeps its length of 3.
    xBrain.DoPerFrameUpdate(0.1f);
    xBrain.SetLookDirection(Heading(0.0f), {true, 1000});
    xBrain.SetLookDirection(Tolva_Vector_3(0.0f, 0.0f, 3.0f), {false, 1});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 3.0f) << "unranked and unnormalised";
    xBrain.SetLookDirection(Tolva_Vector_3(), {false, 1});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 3.0f) << "a zero request still changes nothing";
    xBrain.Shutdown();
    rxTable.Reset();
    // The queue is static and outlives the brain, so anything this test queued is dropped here and
    // cannot be counted by a later test.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

// An overridden look is kept at the length it was asked with; the record
// holds it as a direction, so the saved brain reads back.
TEST(Kovo_Project_BrainLook, AnOverriddenLookOfAnyLengthIsSavedAsADirection)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxRecord, nullptr);
    pxRecord->m_uGuid = kuOwner;
    pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagLookOverride;
    rxTable.Publish(*pxRecord);
    Owner xOwner;
    Brain xBrain{&xOwner};
    xBrain.Initialise();
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    xBrain.HandleMessage(&xActivate);
    // This frame has to come before the request. Until the flag is read, looks are ranked and
    // normalised, and the length of 3 asserted below would not be there to save.
    xBrain.DoPerFrameUpdate(0.1f);
    xBrain.SetLookDirection(Tolva_Vector_3(0.0f, 0.0f, 3.0f), {false, 1});
    ASSERT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 3.0f);
    std::vector<unsigned char> const xSaved = Tolva_FuzzRecordBytes(xBrain);
    // The look's three floats begin 25 bytes before the record's end.
    ASSERT_GE(xSaved.size(), 25u);
    // The look takes 12 of those last 25 bytes and 13 follow it. A field added to or removed from
    // the tail of the record moves the offset used here.
    float afLook[3];
    // The bytes are copied out because a byte buffer gives no promise of float alignment. The size
    // check above keeps the source pointer inside the buffer.
    std::memcpy(afLook, xSaved.data() + xSaved.size() - 25, sizeof afLook);
    EXPECT_EQ(afLook[0], 0.0f);
    EXPECT_EQ(afLook[1], 0.0f);
    // The saved z is 1 where the live look still reads 3, so the normalising happens on the way
    // into the record.
    EXPECT_EQ(afLook[2], 1.0f);
    // A second brain reads the bytes back, so nothing left in the first one can hide a value that
    // was not saved.
    Brain xRead{&xOwner};
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xSaved.data()), static_cast<unsigned int>(xSaved.size()));
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    // No bytes left over means the reader takes exactly as much as the writer put out. A field
    // handled on one side alone would show up here or in the read's result.
    EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    xBrain.Shutdown();
    rxTable.Reset();
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

TEST(Kovo_Project_BrainLook, OrientationTeleportAndVelocityForms)
{
    Owner xOwner;
    Brain xBrain{&xOwner};
    // The orientation faces the aim, upright.
    xBrain.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), true);
    EXPECT_FLOAT_EQ(xOwner.m_xTeleport.x, 3.0f);
    // The matrix's column 2 is the forward axis, here (1, 0, 0). A teleport sets both look and aim
    // from it.
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(xBrain.GetBrainAimDirection().x, 1.0f);
    Tolva_Matrix_3x3 xOrientation;
    xBrain.GetOrientation(xOrientation);
    EXPECT_FLOAT_EQ(xOrientation.GetColumn(2).x, 1.0f);
    EXPECT_NEAR(xOrientation.GetColumn(0).y, 0.0f, 1e-6f) << "right stays level";

    // Context 2 flattens the forward axis; straight up has none and is dropped.
    Tolva_Vector_3 const xTilted = Tolva_Vector_3(0.0f, -1.0f, 1.0f).GetNormalised();
    xBrain.SetOrientation(Tolva_Matrix_3x3::FromColumns({1, 0, 0}, Tolva_Vector_3(0.0f, 1.0f, 1.0f).GetNormalised(), xTilted), {true, 2});
    // A count of exactly 1 also shows that the teleport above did not go through the owner's
    // SetOrientation.
    ASSERT_EQ(xOwner.m_iOrientations, 1);
    EXPECT_NEAR(xOwner.m_xOrientation.GetColumn(2).y, 0.0f, 1e-6f);
    // xTilted is about (0, -0.707, 0.707). Dropping y leaves a z of 0.707, so reading 1 shows that
    // the flattened axis is normalised again.
    EXPECT_FLOAT_EQ(xOwner.m_xOrientation.GetColumn(2).z, 1.0f);
    xBrain.SetOrientation(Tolva_Matrix_3x3::FromColumns({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), {true, 2});
    // The forward here is (0, -1, 0), which is straight up because heights run along -y. Flattened
    // it has no length, so the owner is not called and the count stays at 1.
    EXPECT_EQ(xOwner.m_iOrientations, 1);
    xBrain.SetOrientation(Tolva_Matrix_3x3::FromColumns({1, 0, 0}, {0, 1, 0}, xTilted), {true, 3});
    EXPECT_FLOAT_EQ(xOwner.m_xOrientation.GetColumn(2).y, xTilted.y) << "other contexts pass unchanged";

    // A facing request: the look takes it when it wins; forced, the aim too.
    xBrain.SetOrientation(Heading(90.0f) * 3.0f, {false, 1000});
    // The heading was scaled by 3, yet the look must read a unit x. The request is unforced, so
    // the aim keeps the +x it had from the teleport.
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(xBrain.GetBrainAimDirection().x, 1.0f);
    xBrain.SetOrientation(Heading(0.0f), {false, 1001});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f) << "nothing beats context 1000";
    // Being forced, this request gets past context 1000 despite its own rank of 1, and it turns
    // the aim to +z as well as the look.
    xBrain.SetOrientation(Heading(0.0f), {true, 1});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f);
    EXPECT_FLOAT_EQ(xBrain.GetBrainAimDirection().z, 1.0f);
    xBrain.SetOrientation(Tolva_Vector_3(), {true, 1});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f) << "a zero facing changes nothing";

    // Velocity: its own context; forced moves at once, else only the desired
    // direction; zero changes nothing.
    struct Step
    {
        Tolva_Vector_3 xVelocity;
        Kovo_Brain::SetParams xParams;
        unsigned int uContext;
        float fDesiredX, fCurrentX;
    };
    // The steps run in order on one brain, so each starts from what the previous one left. The
    // first moves the desired direction alone, because it is not forced. The forced zero in the
    // third does not even raise the context to 5. The last is forced, so it beats 3 with a rank of
    // 1 and sets both directions to -1, normalised from -2.
    Step const axSteps[] = {
        {Tolva_Vector_3(4.0f, 0.0f, 0.0f), {false, 3}, 3, 1.0f, 0.0f},
        {Tolva_Vector_3(0.0f, 0.0f, 1.0f), {false, 1}, 3, 1.0f, 0.0f},  // 1 loses to 3
        {Tolva_Vector_3(), {true, 5}, 3, 1.0f, 0.0f},
        {Tolva_Vector_3(-2.0f, 0.0f, 0.0f), {true, 1}, 1, -1.0f, -1.0f},
    };
    for (Step const& rxStep : axSteps)
    {
        xBrain.SetVelocity(rxStep.xVelocity, rxStep.xParams);
        EXPECT_EQ(xBrain.GetVelocityContextPriority(), rxStep.uContext);
        EXPECT_FLOAT_EQ(xBrain.GetDesiredMovementDirection().x, rxStep.fDesiredX);
        EXPECT_FLOAT_EQ(xBrain.GetCurrentMovementDirection().x, rxStep.fCurrentX);
    }
    // The 3 was left by the last matrix request above. Neither the facing requests nor the
    // velocity steps, which ended at context 1, have altered it.
    EXPECT_EQ(xBrain.GetPosAndOriContext(), 3u) << "the velocity rank is apart from the orientation's";
    // The velocity goes to the owner with its full length of 7, unlike the directions above, which
    // are normalised.
    xBrain.ForceVelocity(Tolva_Vector_3(0.0f, 0.0f, 7.0f));
    EXPECT_FLOAT_EQ(xOwner.m_xVelocity.z, 7.0f);

    // The animation velocity turned by the brain's orientation (aim at +z).
    Tolva_Vector_3 xVelocity(1.0f, 1.0f, 1.0f);
    // The output starts at (1, 1, 1), so a zero result proves that the call wrote it rather than
    // leaving it alone.
    xBrain.GetVelocity(xVelocity);
    EXPECT_FLOAT_EQ(xVelocity.MagnitudeSqd(), 0.0f) << "none without an animation velocity";
    // The aim is turned back to +x so that the rotation shows: an animation velocity of 2 along
    // the actor's own forward, (0, 0, 2), must come out as (2, 0, 0).
    xBrain.TeleportTo({}, Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), true);
    xOwner.m_bAnimation = true;
    xOwner.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    xBrain.GetVelocity(xVelocity);
    EXPECT_FLOAT_EQ(xVelocity.x, 2.0f);
    EXPECT_NEAR(xVelocity.z, 0.0f, 1e-6f);
}

TEST(Kovo_Project_BrainLook, AimLimitFlinchAndDressingAngle)
{
    // The eyes' forward (column 2) pitched up (the world's up is -y).
    auto const Eyes = [](float fPitchDegrees) {
        // Only the forward column turns with the pitch. A positive pitch gives a negative y, which
        // is upward, so Eyes(-60) looks down.
        float const fPitch = fPitchDegrees * kfDegree;
        return Tolva_Matrix_3x3::FromColumns({1, 0, 0}, {0, 1, 0}, Tolva_Vector_3(0.0f, -std::sin(fPitch), std::cos(fPitch)));
    };
    struct Aim
    {
        float fPitch, fLookHeading;
        bool bHit;
    };
    // 0.656059 is the cosine of 49 degrees: 50 is steep enough, 48 not.
    Aim const axAims[] = {{60.0f, 0.0f, true}, {50.0f, 11.0f, true}, {50.0f, 13.0f, false}, {48.0f, 0.0f, false}, {-60.0f, 0.0f, false},
                          {90.0f, 0.0f, false}};
    // The 60 and -60 rows show that the limit holds for looking up and not for looking down. At 90
    // the forward has practically no horizontal part left to compare with the look, and the answer
    // is no.
    for (Aim const& rxAim : axAims)
        EXPECT_EQ(Brain::HaveHitMaxAimingAngle(Eyes(rxAim.fPitch), Heading(rxAim.fLookHeading)), rxAim.bHit)
            << rxAim.fPitch << " " << rxAim.fLookHeading;
    // 0.9781476 is the cosine of 12 degrees. That is why, at a pitch of 50, a look 11 degrees off
    // counts as a hit and one 13 degrees off does not.
    EXPECT_FLOAT_EQ(Brain::GetAcceptableAimOffset(), 0.9781476f);

    EXPECT_NEAR(Brain::SignedHorizontalAngle(Heading(0.0f), Heading(90.0f)), 90.0f * kfDegree, 1e-5f);
    // The plain difference is -340 degrees. Brought into the half-turn range it is +20, the short
    // way round through 180. The sign is positive when turning from +z toward +x.
    EXPECT_NEAR(Brain::SignedHorizontalAngle(Heading(170.0f), Heading(-170.0f)), 20.0f * kfDegree, 1e-5f) << "wrapped";
    EXPECT_NEAR(Brain::SignedHorizontalAngle(Heading(10.0f), Heading(-20.0f)), -30.0f * kfDegree, 1e-5f);

    struct Flinch
    {
        char const* szName;
        float fDistance;
        bool bBlocked, bMoving, bStopping;
        bool bFlinches;
    };
    // The first two rows bracket the 4 m limit. The others stand at 1 m, well inside it, so only
    // the fact each one sets can be what refuses the flinch.
    Flinch const axFlinches[] = {
        {"near", 3.9f, false, false, false, true},    {"past 4 m", 4.1f, false, false, false, false},
        {"blocked", 1.0f, true, false, false, false}, {"moving off state 1", 1.0f, false, true, false, false},
        {"stopping", 1.0f, false, false, true, false},
    };
    for (Flinch const& rxCase : axFlinches)
    {
        Brain::FlinchFacts xFacts;
        xFacts.bBlocked = rxCase.bBlocked;
        xFacts.bMovingOffState1 = rxCase.bMoving;
        xFacts.bPlaysStopSequence = rxCase.bStopping;
        // The facing is +z and the direction passed in is -x, so the signed angle from one to the
        // other is -90 degrees.
        xFacts.xFacing = Heading(0.0f);
        float fAngle = 0.0f;
        EXPECT_EQ(Brain::ShouldFlinch(xFacts, Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f), Heading(-90.0f), fAngle), rxCase.bFlinches)
            << rxCase.szName;
        // The angle is checked just where a flinch happens. Nothing here fixes its value for a
        // refusal.
        if (rxCase.bFlinches)
        {
            EXPECT_NEAR(fAngle, -90.0f * kfDegree, 1e-5f);
        }
    }

    // The dressing angle goes to the client half as 0x813E with its 4 bytes;
    // a non-finite one as 0.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Owner xOwner;
    Brain xBrain{&xOwner};
    float const afAngles[] = {0.5f, NAN};
    for (float const fAngle : afAngles)
        EXPECT_TRUE(xBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle));
    // This is an assertion that ends the test because the loop below peeks at both entries. The
    // count is exact since the queue was emptied before the brain was made.
    ASSERT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u);
    float const afSent[] = {0.5f, 0.0f};
    for (unsigned int u = 0; u < 2; ++u)
    {
        Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const* const pxRecord = Kovo_Brain_StorageSystem::PeekQueuedMessage(u);
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_EQ(pxRecord->m_uMessageID, Brain::kuMessageDressingAngle);
        EXPECT_EQ(pxRecord->m_uFirstGuid, kuOwner);
        // Starting from -1, a value that neither angle produces, keeps an unfilled result from
        // passing as the 0 sent for NaN.
        float fSent = -1.0f;
        std::memcpy(&fSent, pxRecord->m_pData, sizeof(float));
        EXPECT_EQ(fSent, afSent[u]);
    }
    // The kept angle is 0 as well, so the non-finite value is replaced in the brain and not merely
    // in the message.
    EXPECT_EQ(xBrain.GetDressingAngle(), 0.0f);
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();

    // A sequence is remembered; its stop sends the dressing angle (0: no
    // actor to face from) before the framework's stop record (162).
    xBrain.SetAndSendAIBehaviourDressingAngleToClient(0.7f);
    // Emptying the queue leaves only what play and stop send in the list checked below. The angle
    // itself stays at 0.7, so the 0 read at the end must come from the stop.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    xBrain.PlayAnimSequence(0x1234u, 0);
    EXPECT_EQ(xBrain.GetLastAnimSequence(), 0x1234u);
    xBrain.StopAnimSequence();
    std::vector<unsigned int> auSent;
    // The identifiers are gathered in queue order, because the point is the sequence: the dressing
    // angle has to sit ahead of the last 162.
    for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumQueuedMessages(); ++u)
        auSent.push_back(Kovo_Brain_StorageSystem::PeekQueuedMessage(u)->m_uMessageID);
    EXPECT_EQ(auSent, (std::vector<unsigned int>{162u, Brain::kuMessageDressingAngle, 162u}));
    EXPECT_EQ(xBrain.GetDressingAngle(), 0.0f);
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

// Neighbours giving weapon reach, aiming facts and squad positions.
class Combat : public Kovo_Project_BrainNeighbours
{
public:
    bool IsAIActor(unsigned int uGuid) const override { return uGuid == 500; }
    bool GetWeaponReach(unsigned int, int iSlot, Kovo_Project_Brain_WeaponReach& rxReach) const override
    {
        // Each question about reach is noted with its slot, so a test can tell which slot was
        // asked for and whether range was asked about at all. The method is const, hence the
        // mutable list.
        m_aiSlots.push_back(iSlot);
        rxReach = m_xReach;
        return m_bReach;
    }
    bool GetAimedAtFacts(unsigned int, unsigned int, Kovo_Project_Brain_AimedAtFacts& rxFacts) const override
    {
        rxFacts = m_xAimed;
        return true;
    }
    // Guid 70 plays a turret manned by 12. Any other guid is its own user, which lets 71 act as an
    // ordinary attacker.
    unsigned int GetTurretUser(unsigned int uGuid) const override { return uGuid == 70 ? 12 : uGuid; }
    bool GetTurret(unsigned int uGuid, TurretFacts& rxFacts) const override
    {
        rxFacts = m_xTurret;
        // Turret 90 is the one that can exist, and only while the flag is set. The facts are
        // filled in either way, so a caller must go by the result.
        return uGuid == 90 && m_bTurret;
    }
    TurretFacts m_xTurret;
    bool m_bTurret = false;
    bool GetTrackedPlayerSighting(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        // The z of 40 matches no other position in these tests, so a result of 40 can only have
        // come from this fallback.
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 40.0f);
        return m_bTracked;
    }
    Kovo_Project_Brain_WeaponReach m_xReach;
    bool m_bReach = false;
    bool m_bTracked = false;
    Kovo_Project_Brain_AimedAtFacts m_xAimed;
    mutable std::vector<int> m_aiSlots;
};

class Kovo_Project_BrainCombatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Knowledge_Vision::Reset();
        // The installed pointer refers to a member of this fixture. TearDown must put nullptr back
        // before the fixture dies, or later lookups would reach a destroyed object.
        Kovo_Project_BrainNeighbours::Install(&m_xCombat);
    }
    void TearDown() override
    {
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
    }
    // This brain's sighting of a target at a position.
    void Sight(unsigned int uTarget, Tolva_Vector_3 const& rxAt)
    {
        ZT_Knowledge_Vision::RegisterTarget(uTarget);
        // The result of Find is used without a check, which relies on RegisterTarget having just
        // entered the target.
        ZT_Knowledge_Vision::SightingKnowledge* const pxSighting = ZT_Knowledge_Vision::Find(uTarget)->AllocateSightingKnowledge(kuOwner);
        // In a helper, a failed assertion returns from the helper alone and the calling test goes
        // on without the sighting.
        ASSERT_NE(pxSighting, nullptr);
        pxSighting->xPosition = rxAt;
    }
    Combat m_xCombat;
    // The owner must be declared before the brain: members are built in this order, and the brain
    // is given the owner's address. They are destroyed in reverse, so the owner also outlives the
    // brain.
    Owner m_xOwner;
    Brain m_xBrain{&m_xOwner};
};

TEST_F(Kovo_Project_BrainCombatTest, RangeBySlotFiringAndThePausesBetweenBursts)
{
    EXPECT_FALSE(m_xBrain.TargetIsInRange(999, 7));
    EXPECT_TRUE(m_xBrain.TargetIsInRange(12, 7)) << "no range limit";
    EXPECT_TRUE(m_xBrain.TargetIsInRange(500, 7)) << "an AI actor";
    m_xCombat.m_bReach = true;
    m_xCombat.m_xReach = {true, 20.0f};
    // With a ranged weapon and a limit of 20 m, a target that has no sighting counts as out of
    // range, not as unlimited.
    EXPECT_FALSE(m_xBrain.TargetIsInRange(12, 3)) << "no sighting to measure";
    // Measured from the owner at the origin, 19.9 and 20.1 lie on either side of the 20 m reach.
    Sight(12, Tolva_Vector_3(0.0f, 0.0f, 19.9f));
    Sight(13, Tolva_Vector_3(0.0f, 0.0f, 20.1f));
    EXPECT_TRUE(m_xBrain.TargetIsInRange(12, 3));
    EXPECT_FALSE(m_xBrain.TargetIsInRange(13, 3));
    EXPECT_EQ(m_xCombat.m_aiSlots.back(), 3);
    // Target 13 is still 20.1 m away and the reach still 20. Clearing the ranged flag alone lets
    // it pass.
    m_xCombat.m_xReach.bRanged = false;
    EXPECT_TRUE(m_xBrain.TargetIsInRange(13, 3)) << "not a ranged type";

    // Firing needs a reason to know the target, then range and a firing
    // line (no knowledge system: no line-of-sight agent).
    m_xCombat.m_aiSlots.clear();
    EXPECT_FALSE(m_xBrain.CanFireAtTarget(12));
    // An empty list shows that knowledge of the target is tested first. With the order changed,
    // slot 7 would already have been recorded.
    EXPECT_TRUE(m_xCombat.m_aiSlots.empty()) << "unknown: range never asked";
    m_xBrain.SetKnownLKPState(12, 2);
    EXPECT_FALSE(m_xBrain.CanFireAtTarget(12));
    // The weapon is still marked as not ranged, so range does not refuse. The false above comes
    // from the firing line, after one range question for slot 7.
    EXPECT_EQ(m_xCombat.m_aiSlots, std::vector<int>{7});

    float fMin = 0.0f;
    float fMax = 0.0f;
    m_xBrain.GetBurstFireMinAndMaxPause(fMin, fMax, 50.0f);
    EXPECT_FLOAT_EQ(fMin, 1.0f) << "no pause graph: the blueprint's pauses";
    EXPECT_FLOAT_EQ(fMax, 2.0f);
}

TEST_F(Kovo_Project_BrainCombatTest, BeingAimedAtAlongTheCameraLine)
{
    Brain::AimedAtFacts xBase;
    xBase.bTargetClient = xBase.bOwnEquipment = xBase.bSightsOrScope = true;
    xBase.xCamera = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xBase.xCameraForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    // The base facts let a brain on the camera's line be aimed at. Each case then changes what it
    // is about, so a refusal can be traced to that change.
    xBase.fEquipmentRange = 100.0f;
    struct Case
    {
        char const* szName;
        float fSide, fAhead;
        bool bBinoculars, bImpact;
        float fRange;
        bool bAimed;
    };
    // The brain's position is lowered by 1 m onto the camera's height.
    Case const axCases[] = {
        {"on the line", 0.0f, 30.0f, false, false, 100.0f, true},
        {"2.9 m off", 2.9f, 30.0f, false, false, 100.0f, true},
        {"3.1 m off", 3.1f, 30.0f, false, false, 100.0f, false},
        {"binoculars", 0.0f, 30.0f, true, false, 100.0f, false},
        {"past the weapon's range", 0.0f, 30.0f, false, false, 29.0f, false},
        {"behind the camera", 0.0f, -30.0f, false, false, 100.0f, false},
        {"toward an impact to the side", 20.0f, 30.0f, false, true, 100.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        Brain::AimedAtFacts xFacts = xBase;
        xFacts.xOwnPosition = Tolva_Vector_3(rxCase.fSide, -2.0f, rxCase.fAhead);
        xFacts.bBinoculars = rxCase.bBinoculars;
        xFacts.bImpact = rxCase.bImpact;
        // The impact lies at twice the brain's offset, so the line from camera to impact passes
        // straight through the brain. In the last case that is (40, -1, 60) for a brain 20 m to
        // the side. At 3.1 m off the impact line would also pass through, yet the answer is no, so
        // the point is ignored unless bImpact is set.
        xFacts.xImpact = Tolva_Vector_3(rxCase.fSide * 2.0f, -1.0f, rxCase.fAhead * 2.0f);
        xFacts.fEquipmentRange = rxCase.fRange;
        EXPECT_EQ(Brain::IsAimedAt(xFacts), rxCase.bAimed) << rxCase.szName;
    }
    m_xCombat.m_xAimed = xBase;
    m_xCombat.m_xAimed.xOwnPosition = Tolva_Vector_3(0.0f, -2.0f, 10.0f);
    EXPECT_TRUE(m_xBrain.IsBeingAimedAtByThreat(12));
    // The neighbours would give the same facts for 999 and report success, so the refusal is the
    // brain's own check for no threat.
    EXPECT_FALSE(m_xBrain.IsBeingAimedAtByThreat(999)) << "no threat";
}

TEST_F(Kovo_Project_BrainCombatTest, BestThreatPositionFallbacksAndDamage)
{
    EXPECT_FLOAT_EQ(m_xBrain.GetBestThreatPosition(true).MagnitudeSqd(), 0.0f) << "nothing known";
    m_xCombat.m_bTracked = true;
    EXPECT_FLOAT_EQ(m_xBrain.GetBestThreatPosition(false).z, 40.0f) << "the tracked player's sighting, last";

    // The look toward a target: the forward without a reason to know it;
    // this brain's sighting within 15 m; else the best-threat position.
    Tolva_Vector_3 xLook;
    // The call returns false and still writes the forward axis, so a caller that ignores the
    // result gets a usable direction.
    EXPECT_FALSE(m_xBrain.GetAppropriateLookDirectionForTarget(12, xLook));
    EXPECT_FLOAT_EQ(xLook.z, 1.0f);
    m_xBrain.SetKnownLKPState(12, 2);
    Sight(12, Tolva_Vector_3(14.9f, 0.0f, 0.0f));
    ASSERT_TRUE(m_xBrain.GetAppropriateLookDirectionForTarget(12, xLook));
    EXPECT_FLOAT_EQ(xLook.x, 1.0f);
    // The stored sighting is moved in place from 14.9 m to 15.1 m, just past the limit. The look
    // then swings from +x to the fallback at +z.
    ZT_Knowledge_Vision::Find(12)->GetSighting(kuOwner)->xPosition = Tolva_Vector_3(15.1f, 0.0f, 0.0f);
    ASSERT_TRUE(m_xBrain.GetAppropriateLookDirectionForTarget(12, xLook));
    EXPECT_FLOAT_EQ(xLook.z, 1.0f) << "toward the tracked player at (0, 0, 40)";
    // This drops the sighting made above, so the one found after the damage must have been created
    // by RegisterDamage.
    ZT_Knowledge_Vision::Reset();

    // Damage through a turret is its user's: the user's knowledge becomes
    // this brain's sighting at its position.
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxUser = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxUser, nullptr);
    pxUser->m_uGuid = 12;
    pxUser->m_xPosition = Tolva_Vector_3(4.0f, 0.0f, 4.0f);
    rxTable.Publish(*pxUser);
    ZT_Knowledge_Vision::RegisterTarget(12);
    // The attacker given is turret 70, which the neighbours resolve to its user, 12. The sighting
    // takes its position from the published record of 12, not from the turret.
    m_xBrain.RegisterDamage(70);
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = ZT_Knowledge_Vision::Find(12)->GetSighting(kuOwner);
    ASSERT_NE(pxSighting, nullptr);
    EXPECT_FLOAT_EQ(pxSighting->xPosition.x, 4.0f);
    m_xBrain.RegisterDamage(71);   // no record: nothing

    // The full form: a damage detection in the attacker's last-known-position
    // record, triangulated only for a single hit, due after the hit
    // propagation time (1.25 s without settings).
    EXPECT_FALSE(m_xBrain.RegisterDamage(70, 1)) << "no knowledge system";
    m_xBrain.CreateKnowledgeSystem();
    ASSERT_NE(m_xBrain.GetKnowledgeSystem(), nullptr);
    // The knowledge system exists now, so this refusal is down to attacker 71, who has neither a
    // record nor vision knowledge.
    EXPECT_FALSE(m_xBrain.RegisterDamage(71, 1)) << "no records";
    for (unsigned int const uHits : {1u, 2u})
    {
        ZT_Knowledge_RelocationData& rxLKP = ZT_Knowledge_Vision::Find(12)->GetRelocationData();
        // The buffer is emptied on each pass, so the size of 1 counts the detection from this call
        // and not one left by the pass before.
        rxLKP.m_axBuffered.clear();
        ASSERT_TRUE(m_xBrain.RegisterDamage(70, uHits));
        ASSERT_EQ(rxLKP.m_axBuffered.size(), 1u) << uHits;
        EXPECT_EQ(rxLKP.m_axBuffered[0].uNPCGuid, kuOwner);
        EXPECT_FLOAT_EQ(rxLKP.m_axBuffered[0].fDetectionIncrement, 0.5f);
        EXPECT_FLOAT_EQ(rxLKP.m_axBuffered[0].xPosition.x, 4.0f);
        EXPECT_EQ(rxLKP.m_axBuffered[0].fTriangulationIncrement, 0.0f) << "no triangulation graph, or several hits";
        EXPECT_FLOAT_EQ(rxLKP.m_fEarliestBufferedTime, Tolva_Timers::GetLocalScaledTime() + 1.25f);
    }
    rxTable.Reset();
}

TEST_F(Kovo_Project_BrainCombatTest, TurretToMountAndItsIdleAim)
{
    m_xBrain.RequestDismountTurret();
    EXPECT_FALSE(m_xBrain.ShouldDismountTurret()) << "no turret to leave";
    // Which turrets the behaviour keeps (this actor is kuOwner).
    struct Case
    {
        char const* szName;
        bool bExists;
        unsigned int uUser, uMountedBy;
        bool bUse;
        unsigned int uKept;
    };
    // The turret is kept when it exists and is unmanned, or when this actor is its user or the one
    // it is mounted by. In the third row the user is 5, so uMountedBy alone is enough to keep it.
    Case const axCases[] = {
        {"unmanned", true, 999, 999, true, 90},
        {"manned by this actor", true, kuOwner, 999, true, 90},
        {"mounted by this actor", true, 5, kuOwner, true, 90},
        {"manned by another", true, 5, 999, false, 999},
        {"gone", false, 999, 999, false, 999},
    };
    for (Case const& rxCase : axCases)
    {
        // A new brain for each case keeps a turret remembered or forgotten in one row from
        // affecting the next.
        Brain xBrain{&m_xOwner};
        xBrain.SetTurretToMountGuid(90, true);
        m_xCombat.m_bTurret = rxCase.bExists;
        m_xCombat.m_xTurret.uUser = rxCase.uUser;
        m_xCombat.m_xTurret.uMountedBy = rxCase.uMountedBy;
        xBrain.UpdateShouldUseTurretBehaviour();
        EXPECT_EQ(xBrain.UseTurretBehaviour(), rxCase.bUse) << rxCase.szName;
        EXPECT_EQ(xBrain.GetTurretToMountGuid(), rxCase.uKept) << rxCase.szName;
        // The second update starts from the outcome of the first, guid 90 or 999, and must settle
        // on the same answer.
        xBrain.UpdateShouldUseTurretBehaviour();
        EXPECT_EQ(xBrain.UseTurretBehaviour(), rxCase.bUse) << rxCase.szName << ": a forgotten turret clears the flag next";
    }

    m_xCombat.m_bTurret = true;
    m_xCombat.m_xTurret.xPosition = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    m_xCombat.m_xTurret.xForward = Heading(90.0f);
    m_xBrain.SetTurretToMountGuid(90, true);
    EXPECT_FLOAT_EQ(m_xBrain.GetTurretToMountPosition().x, 10.0f);
    // The turret stands at x = 10 and faces +x, so 1.5 m behind it is 10 - 1.5 = 8.5.
    EXPECT_FLOAT_EQ(m_xBrain.GetTurretToMountApproachPosition().x, 8.5f) << "1.5 m behind";
    // The idle aim: 25 m out, 1.2 m lower, within half the traverse (at most 45 degrees).
    for (float const fTraverse : {20.0f, 180.0f})
    {
        m_xCombat.m_xTurret.fTraverse = fTraverse * kfDegree;
        // Eight calls are checked against bounds rather than one against a fixed point, so the
        // test does not depend on which direction inside the arc is picked.
        for (unsigned int u = 0; u < 8; ++u)
        {
            Tolva_Vector_3 const xAim = m_xBrain.GetTurretIdleAimPosition();
            EXPECT_FLOAT_EQ(xAim.y, 1.2f);
            // Taking off the turret's position and dividing by 25 leaves a unit vector. Its x is
            // then the cosine of the angle from the turret's forward, +x.
            Tolva_Vector_3 const xOut = Tolva_Vector_3(xAim.x - 10.0f, 0.0f, xAim.z) * (1.0f / 25.0f);
            EXPECT_NEAR(xOut.Magnitude(), 1.0f, 1e-5f);
            // A traverse of 20 degrees allows 10 either side, while 180 would allow 90 and is held
            // to 45. Rounding can push x slightly above 1, where acos gives NaN, so it is capped
            // first.
            EXPECT_LE(std::acos(std::fmin(1.0f, xOut.x)) / kfDegree, std::fmin(0.5f * fTraverse, 45.0f) + 1e-3f) << fTraverse;
        }
    }
    m_xBrain.RequestDismountTurret();
    EXPECT_TRUE(m_xBrain.ShouldDismountTurret());
    // The request also forgets the turret. The position then reads as zero, and the idle aim falls
    // back to 25 m along the brain's look.
    EXPECT_EQ(m_xBrain.GetTurretToMountGuid(), 999u);
    EXPECT_FALSE(m_xBrain.IsMountingTurret());
    EXPECT_FLOAT_EQ(m_xBrain.GetTurretToMountPosition().MagnitudeSqd(), 0.0f);
    EXPECT_FLOAT_EQ(m_xBrain.GetTurretIdleAimPosition().z, 25.0f) << "along the look from the brain";
    m_xBrain.SetTurretToMountGuid(91, false);
    EXPECT_FALSE(m_xBrain.ShouldDismountTurret()) << "a new turret clears the requests";
}

// A wall across the throw at z = s_fZ, rising s_fTop metres (heights are -y).
struct Wall
{
    // The wall is held in statics because the hook is a plain function pointer and can carry no
    // object with it.
    static inline float s_fZ = 0.0f;
    static inline float s_fTop = 0.0f;
    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        // A top of 0 or less means there is no wall. A ray with no z component never crosses the
        // plane, and leaving here also avoids dividing by zero.
        if (s_fTop <= 0.0f || pxQuery->direction.z == 0.0f)
            return true;
        // The distance along the ray to the wall's plane: from z = 10 with a direction z of 0.5, a
        // wall at 15 is met after 10.
        float const fT = (s_fZ - pxQuery->origin.z) / pxQuery->direction.z;
        // A hit must lie ahead of the start, within the reach and below the top. Otherwise the
        // answer is left as it came, and the true returned in every case says nothing about a hit.
        if (fT > 0.0f && fT < pxQuery->fReach && -(pxQuery->origin.y + pxQuery->direction.y * fT) < s_fTop)
            pxAnswer->fHitDistance = fT;
        return true;
    }
};

TEST_F(Kovo_Project_BrainCombatTest, TheThrowArcAndItsFriends)
{
    // Only the environment hook is replaced, and the whole set is put back after the loop. The
    // loop uses EXPECT and not ASSERT, so a failing case cannot skip the restore.
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &Wall::Test;
    // From the origin to 20 m ahead over a 50 m apex at z = 10.
    struct Case
    {
        char const* szName;
        float fZ, fTop;
        bool bSafe;
    };
    // Take the fall as a straight line from 50 m up at z = 10 to the ground at z = 20. It is 25 m
    // up at z = 15 and 5 m up at z = 19. A 30 m wall blocks both, but being stopped 1 m short is
    // accepted and 5 m short is not. A 3 m wall at z = 19 passes underneath.
    Case const axCases[] = {
        {"open ground", 0.0f, 0.0f, true},
        {"a wall over the rise", 5.0f, 100.0f, false},
        {"the fall blocked 5 m short", 15.0f, 30.0f, false},
        {"the fall blocked 1 m short, the target under it", 19.0f, 30.0f, true},
        {"a low wall the fall clears", 19.0f, 3.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        Wall::s_fZ = rxCase.fZ;
        Wall::s_fTop = rxCase.fTop;
        EXPECT_EQ(Brain::IsThrowArcSafe(Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 20.0f), Brain::kfDefaultApexHeight), rxCase.bSafe)
            << rxCase.szName;
    }
    Tolva_LOS::s_xPopulations = xSaved;
    // The start is offset 0.5 m to the right, 0.5 m forward and 0.5 m down. Down is +y, so -1.5
    // becomes -1.0.
    Tolva_Vector_3 const xStart = Brain::GetThrowStart(Tolva_Vector_3(0.0f, -1.5f, 0.0f), Tolva_Matrix_3x3());
    EXPECT_FLOAT_EQ(xStart.x, 0.5f);
    EXPECT_FLOAT_EQ(xStart.y, -1.0f) << "0.5 m below the chest";
    EXPECT_FLOAT_EQ(xStart.z, 0.5f);

    // Friends of the thrower's allegiance near the target, the living only.
    Tolva_Vector_3 const xTarget(0.0f, 0.0f, 20.0f);
    EXPECT_FALSE(m_xBrain.IsThrowSafe(xTarget)) << "no record of the thrower";
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    struct Other
    {
        float fDistance;
        unsigned int uAllegiance;
        bool bDead, bSafe;
    };
    // The first row is the one that stops the throw: a living friend 11.9 m from the target. Every
    // other row changes one fact, the distance, the allegiance or the death flag, and each change
    // alone allows it.
    Other const axOthers[] = {{11.9f, 7, false, false}, {12.1f, 7, false, true}, {11.9f, 8, false, true}, {11.9f, 7, true, true}};
    for (Other const& rxOther : axOthers)
    {
        rxTable.Reset();
        ZT_ProxyEntityData* const pxOwn = rxTable.AllocateProxyEntityData();
        ZT_ProxyEntityData* const pxFriend = rxTable.AllocateProxyEntityData();
        ASSERT_TRUE(pxOwn && pxFriend);
        // The thrower's own record is needed in every case. Without it the throw is refused
        // whatever stands near the target, as checked above.
        pxOwn->m_uGuid = kuOwner;
        pxOwn->m_uAllegiance = 7;
        rxTable.Publish(*pxOwn);
        pxFriend->m_uGuid = 80;
        pxFriend->m_uAllegiance = rxOther.uAllegiance;
        pxFriend->m_uFlags = rxOther.bDead ? ZT_ProxyEntityData::kuFlagDead : 0u;
        pxFriend->m_xPosition = xTarget + Tolva_Vector_3(rxOther.fDistance, 0.0f, 0.0f);
        rxTable.Publish(*pxFriend);
        EXPECT_EQ(m_xBrain.IsThrowSafe(xTarget), rxOther.bSafe) << rxOther.fDistance << " " << rxOther.uAllegiance;
    }
    rxTable.Reset();
}

// The level's objective markers near the target: one that is on within
// 12 m makes the throw unsafe, one switched off or further away does not.
TEST_F(Kovo_Project_BrainCombatTest, AnActiveObjectiveMarkerNearTheTargetStopsTheThrow)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxOwn = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxOwn, nullptr);
    pxOwn->m_uGuid = kuOwner;
    pxOwn->m_uAllegiance = 7;
    rxTable.Publish(*pxOwn);
    Tolva_Vector_3 const xTarget(0.0f, 0.0f, 20.0f);
    // This baseline must hold first. It shows that the thrower's record and the ground allow the
    // throw, so a later refusal is due to the marker.
    ASSERT_TRUE(m_xBrain.IsThrowSafe(xTarget)) << "open ground, no marker";
    struct Case
    {
        float fDistance;
        bool bActive, bSafe;
    };
    // The row at exactly 12 m still refuses, so the limit is inclusive. A marker that is off does
    // not count even right on the target.
    Case const axCases[] = {{11.9f, true, false}, {12.0f, true, false}, {12.1f, true, true}, {11.9f, false, true}, {0.0f, false, true}};
    for (Case const& rxCase : axCases)
    {
        // The marker lives for one pass of the loop and is gone before the next, so each case sees
        // a single marker. The check after the loop relies on this too.
        Tolva_ServerEntity_ObjectiveMarker xMarker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, 801u);
        xMarker.SetPosition(xTarget + Tolva_Vector_3(0.0f, 0.0f, -rxCase.fDistance));
        xMarker.SetEntityActive(rxCase.bActive);
        ASSERT_EQ(xMarker.IsEntityActive(), rxCase.bActive);
        EXPECT_EQ(m_xBrain.IsThrowSafe(xTarget), rxCase.bSafe) << rxCase.fDistance << (rxCase.bActive ? " on" : " off");
        // Combat does not override this question, so the base class answers it even with Combat
        // installed. The limit is passed squared, as 12 m squared, and the result must be the
        // opposite of the throw's.
        EXPECT_EQ(Kovo_Project_BrainNeighbours::Get().IsObjectiveMarkerNear(xTarget, Brain::kfGrenadeSafetySq), !rxCase.bSafe);
    }
    EXPECT_TRUE(m_xBrain.IsThrowSafe(xTarget)) << "the markers are gone";
    rxTable.Reset();
}

} // namespace kovo_project_brain_look_test
