/*
 * Runs client traps against a recorded world and checks what they show, who may defuse them and
 * what they send and accept. A test registers blueprint parameters first, then makes a trap from a
 * create stream, and drives it with Update calls, hand-built messages or defuse requests. What the
 * trap does outward lands in RecordingWorld, whose answers the test can change between calls. Game
 * time, server time and frame number are set by hand, so each step has an exact result. Other
 * systems, such as the bullet camera, the defuse system and the volume triggers, are then asked
 * about the same live traps.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

namespace zt_clienttrap_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Trap = ZT_ClientEntity_Trap;
using Bytes = std::vector<unsigned char>;

// kuMine + 1 has the same value as kuBounding, so a test should register only one of the two. The
// fixture resets the blueprints after each test, which keeps them apart between tests.
constexpr unsigned int kuTrapType = 0x818AD146u, kuMine = 0x7A900001u, kuBounding = 0x7A900002u;
constexpr unsigned int kuTrapGuid = 4901u, kuPlayerGuid = 4902u, kuSoldierGuid = 4903u;

// The world a trap sees: recorded effects and answers the test sets.
struct RecordingWorld final : ZT_ClientTrap_Neighbours
{
    std::vector<unsigned int> auEffects;
    std::vector<int> aiStopped;
    std::vector<unsigned int> auStatEvents;
    std::vector<unsigned int> auCleared;
    std::vector<unsigned int> auStartAnswers;
    unsigned int uDetonations = 0, uDefuseReports = 0;
    bool bHoldingTripmine = false, bAdversarial = false, bTeamBased = false;
    float fProbeShortBy = 0.0f;   // the probe stops this far before the trap
    std::map<unsigned int, unsigned int> xTeams;
    // Each started effect gets a handle of its own, counted up from 10, so a stop can be matched
    // to the effect it belongs to.
    int iNextHandle = 10;

    int CreateParticleEffect(unsigned int uHash, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, unsigned int) override
    {
        auEffects.push_back(uHash);
        return iNextHandle++;
    }
    void StopParticleEffect(int iHandle) override { aiStopped.push_back(iHandle); }
    void ReportDetonated(bool) override { ++uDetonations; }
    void ReportDefused() override { ++uDefuseReports; }
    void RaiseStatEvent(unsigned int uEvent) override { auStatEvents.push_back(uEvent); }
    bool IsHoldingTripmine(ZT_ClientEntity_Actor const&) const override { return bHoldingTripmine; }
    bool IsHoldingForThrow(ZT_ClientEntity_Actor const&) const override { return false; }
    bool IsSkinEffectEnabled(bool) const override { return bGlowEnabled; }
    bool bGlowEnabled = false;
    // Doubles a defuse radius for the player: a radius of 1 reaches 2 m for him and 1 m for an AI
    // soldier.
    float GetPlayerDefuseScale() const override { return 2.0f; }
    bool IsAdversarialMP() const override { return bAdversarial; }
    bool IsTeamBased() const override { return bTeamBased; }
    // An actor without an entry in xTeams is in team 2, and HasPlayerInfo says false for him.
    // Leaving an actor out of the map is how a test makes him an AI.
    unsigned int GetActorTeam(unsigned int uGuid) const override
    {
        auto const xIt = xTeams.find(uGuid);
        return xIt == xTeams.end() ? 2u : xIt->second;
    }
    bool HasPlayerInfo(unsigned int uGuid) const override { return xTeams.count(uGuid) != 0; }
    bool SweepDefuseProbe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement, int, int, Tolva_Vector_3& rxReached,
                          float& rfHalfDepth) const override
    {
        float const fLength = rxDisplacement.Magnitude();
        // The probe covers its whole way less fProbeShortBy, and never goes backwards. With a way
        // of 1.5 m and 0.5 m short, it goes 1.0 m and ends at two thirds of the displacement.
        float const fGo = std::max(0.0f, fLength - fProbeShortBy);
        // A displacement of zero length is added as it is, which avoids dividing by zero.
        rxReached = rxFrom + (fLength > 0.0f ? rxDisplacement * (fGo / fLength) : rxDisplacement);
        rfHalfDepth = 0.2f;
        return true;
    }
    // Each answer adds two entries, the actor's guid and then the defuser's, so tests compare the
    // list in pairs.
    void HandleStartResponse(ZT_ClientEntity_Actor& rxActor, unsigned int uDefuser, bool) override
    {
        auStartAnswers.push_back(rxActor.GetGuid());
        auStartAnswers.push_back(uDefuser);
    }
    void HandleEndResponse(ZT_ClientEntity_Actor&, unsigned int, bool) override {}
    void ClearInteractStateFromDefuse(ZT_ClientEntity_Actor& rxActor) override { auCleared.push_back(rxActor.GetGuid()); }
};

// By default a soldier's trap with no wire, no body and no chain. Tests that leave the owner alone
// therefore read the AI's parameters, the ones at index 1.
struct CreateData
{
    unsigned int uOwner = kuSoldierGuid;
    float fPlacementTime = 0.0f;
    Tolva_Vector_3 xWireEnd{0.0f, 0.0f, 0.0f};
    Tolva_Quat xWireOrientation;
    bool bHasWire = false, bBodyTrap = false, bChained = false;
};

CreateData Owned(unsigned int uOwner)
{
    CreateData xData;
    xData.uOwner = uOwner;
    return xData;
}

// The create data after an empty game physical object part.
Bytes Stream(CreateData const& rxData)
{
    Bytes axOut;
    auto Put = [&axOut](void const* pData, size_t uBytes) {
        auto const* pucData = static_cast<unsigned char const*>(pData);
        axOut.insert(axOut.end(), pucData, pucData + uBytes);
    };
    unsigned int const uNoPhysicalPart = 0;
    Put(&uNoPhysicalPart, 4);
    Put(&rxData.uOwner, 4);
    Put(&rxData.fPlacementTime, 4);
    Put(&rxData.xWireEnd, 12);
    Put(&rxData.xWireOrientation, 16);
    for (bool b : {rxData.bHasWire, rxData.bBodyTrap, rxData.bChained})
        axOut.push_back(b ? 1 : 0);
    return axOut;
}

// The message only points at the payload, so the Bytes must outlive it. That is why the tests keep
// each payload in a named variable and pass no temporary.
Tolva_Message Message(unsigned short usID, Bytes const& axPayload)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = kuTrapGuid;
    xMessage.pData = axPayload.empty() ? nullptr : const_cast<unsigned char*>(axPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
    return xMessage;
}

// Two guids make 8 bytes, the form of a defuse start answer. A ninth byte, added when iByte is not
// negative, carries the success flag of an end answer.
Bytes Words(unsigned int uA, unsigned int uB, int iByte = -1)
{
    Bytes axOut(iByte < 0 ? 8 : 9);
    std::memcpy(axOut.data(), &uA, 4);
    std::memcpy(axOut.data() + 4, &uB, 4);
    if (iByte >= 0)
        axOut[8] = static_cast<unsigned char>(iByte);
    return axOut;
}

class ZT_ClientTrapTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Installed before the test makes its first trap, so the effects and reports of its traps
        // reach the recorder.
        ZT_ClientTrap_Neighbours::Install(&m_xWorld);
        // Each Update then ages a trap by 0.25 s, the step that the timed tests count in.
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        // The fixture destroys every entity at the end.
        m_pxPlayer = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuPlayerGuid);
        m_pxSoldier = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuSoldierGuid);
        m_pxPlayer->SetRoleFlag(ZT_ClientEntity_Actor::kuRolePlayer, true);
        m_pxPlayer->SetLocalPlayer(true);
    }
    void TearDown() override
    {
        // m_xWorld goes away with the fixture object, so the pointer to it is withdrawn first.
        ZT_ClientTrap_Neighbours::Install(nullptr);
        // Drops the blueprints that the test added, so the next one can register the same hashes
        // with other parameters.
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // A trap of the blueprint, read from its create data and initialised.
    static void Make(Trap& rxTrap, unsigned int uBlueprint, CreateData const& rxData)
    {
        rxTrap.SetBlueprint(kuTrapType, uBlueprint);
        Bytes axStream = Stream(rxData);
        Tolva_Chunk_Memory_Stream xIn(axStream.data(), static_cast<unsigned int>(axStream.size()));
        ASSERT_TRUE(rxTrap.ReadFromClientCreateStream(xIn, 0.0f));
        rxTrap.PostCreateInitialise();
    }
    RecordingWorld m_xWorld;
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    ZT_ClientEntity_Actor* m_pxSoldier = nullptr;
};

// Player and AI presentations: the AI's variant wins for a trap the AI owns
// even when the player's is forced; a forced variant with no AI effects takes
// the player's effects; a missing duration runs until the trap goes.
TEST_F(ZT_ClientTrapTest, PresentationVariantByOwner)
{
    // Index 0 of each parameter pair is the player's and index 1 the AI's. Effects are given for
    // index 0 only, and just the first of the two has a duration, so the cases can tell a fallback
    // and a missing duration from values that were set.
    auto MakeMine = [](unsigned int uHash, bool bForced) -> Tolva_Blueprint& {
        Tolva_Blueprint& rxMine = Add(kuTrapType, uHash);
        Set(rxMine, Trap::kuParamForcePlayerVariant, bForced);
        Set(rxMine, Trap::kauParamExplosion[0], 0xE0000001u);
        Set(rxMine, Trap::kauParamExplosion[1], 0xE0000002u);
        Set(rxMine, Trap::kauParamActivationDelay[0], 1.0f);
        Set(rxMine, Trap::kauParamActivationDelay[1], 2.0f);
        Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffects[0], 0u, 2u), 0xEF000001u);
        Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffects[0], 1u, 2u), 0xEF000002u);
        Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffectDurations[0], 0u, 2u), 0.5f);
        return rxMine;
    };
    MakeMine(kuMine, false);
    Tolva_Blueprint& rxForced = MakeMine(kuMine + 1, true);
    // The three rows differ in who owns the trap and whether the blueprint forces the player's
    // variant. In the third, a soldier's trap of the forced blueprint keeps the AI's explosion and
    // its 2 s delay, yet has the player's two effects, because the AI has none.
    struct Case
    {
        unsigned int uOwner;
        unsigned int uBlueprint;
        unsigned int uExplosion;
        float fDelay;
        size_t uEffects;
    } const axCases[] = {
        {kuPlayerGuid, kuMine, 0xE0000001u, 1.0f, 2},
        {kuSoldierGuid, kuMine, 0xE0000002u, 2.0f, 0},
        {kuSoldierGuid, kuMine + 1, 0xE0000002u, 2.0f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        // Destroyed at the end of each pass, which frees the guid for the next trap.
        Trap xTrap(kuTrapGuid);
        Make(xTrap, rxCase.uBlueprint, Owned(rxCase.uOwner));
        EXPECT_EQ(xTrap.GetExplosionEffectHash(), rxCase.uExplosion) << rxCase.uOwner;
        EXPECT_EQ(xTrap.GetActivationDelay(), rxCase.fDelay);
        ASSERT_EQ(xTrap.GetActivationEffects().size(), rxCase.uEffects) << rxCase.uBlueprint;
        if (rxCase.uEffects)
        {
            EXPECT_EQ(xTrap.GetActivationEffects()[0].fDuration, 0.5f);
            // No duration was set for the second effect, and -1 stands for no time limit.
            EXPECT_EQ(xTrap.GetActivationEffects()[1].fDuration, -1.0f);
        }
    }
    // A body trap is hidden unless its blueprint shows it.
    CreateData xBodyData;
    // The owner stays the soldier, so the parameter that shows the body is the one at index 1, set
    // below before the second trap is made.
    xBodyData.bBodyTrap = true;
    Trap xBody(kuTrapGuid + 10);
    Make(xBody, kuMine + 1, xBodyData);
    EXPECT_FALSE(xBody.IsVisible());
    Set(rxForced, Trap::kauParamVisible[1], true);
    Trap xShown(kuTrapGuid + 11);
    Make(xShown, kuMine + 1, xBodyData);
    EXPECT_TRUE(xShown.IsVisible());
}

// Activation: at once with no delay; otherwise once the age passes the
// delay (the age counts from the placement on the server's clock); a timed
// effect stops when its time is up, an untimed one runs on.
TEST_F(ZT_ClientTrapTest, ActivationEffectsStartAfterTheDelayAndStopWhenTimed)
{
    Tolva_Blueprint& rxMine = Add(kuTrapType, kuMine);
    Set(rxMine, Trap::kuParamForcePlayerVariant, true);
    Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffects[0], 0u, 2u), 0xEF000001u);
    Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffects[0], 1u, 2u), 0xEF000002u);
    Set(rxMine, Tolva_ConcatenateHashID(Trap::kauParamEffectDurations[0], 0u, 2u), 0.5f);
    Trap xNow(kuTrapGuid);
    // The blueprint has no delay yet, so the trap is active as soon as it is initialised, without
    // any Update.
    Make(xNow, kuMine, Owned(kuPlayerGuid));
    EXPECT_TRUE(xNow.IsMineActive());

    Set(rxMine, Trap::kauParamActivationDelay[0], 1.0f);
    // Placed at 10.0 and created at 10.5 on the server's clock, the trap starts with an age of 0.5
    // s. Half of its 1 s delay is over before the first Update.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.5f);
    Trap xLater(kuTrapGuid + 1);
    CreateData xData = Owned(kuPlayerGuid);
    xData.fPlacementTime = 10.0f;
    // Forgets the effects of the first trap, so that the comparison below sees only those of the
    // second.
    m_xWorld.auEffects.clear();
    Make(xLater, kuMine, xData);
    EXPECT_FLOAT_EQ(xLater.GetAge(), 0.5f);
    EXPECT_FALSE(xLater.IsMineActive());
    xLater.Update();   // 0.75: not yet
    EXPECT_FALSE(xLater.IsMineActive());
    xLater.Update();   // 1.0: not past the delay
    // An age equal to the delay is not enough, so 1.0 against 1.0 still waits. Steps of 0.25 are
    // exact in a float, which makes this edge testable.
    EXPECT_FALSE(xLater.IsMineActive());
    xLater.Update();   // 1.25
    ASSERT_TRUE(xLater.IsMineActive());
    EXPECT_EQ(m_xWorld.auEffects, (std::vector<unsigned int>{0xEF000001u, 0xEF000002u}));
    int const iTimed = xLater.GetActivationEffects()[0].iHandle;
    // The effects started at age 1.25, so at 1.5 the timed one has run 0.25 of its 0.5 s. The next
    // Update, at 1.75, stops it.
    xLater.Update();
    EXPECT_TRUE(m_xWorld.aiStopped.empty());
    xLater.Update();   // the 0.5 s are up
    EXPECT_EQ(m_xWorld.aiStopped, (std::vector<int>{iTimed}));
    // Two more seconds pass. The count staying at one shows both that the untimed effect runs on
    // and that the timed one is not stopped twice.
    for (int i = 0; i < 8; ++i)
        xLater.Update();
    EXPECT_EQ(m_xWorld.aiStopped.size(), 1u);
}

// A bounding mine shows its unlaunched explosion when destroyed before it
// launched, the launch's ground effect and the plain explosion after; a
// destroy without the exploded byte shows nothing. Short updates change
// nothing.
TEST_F(ZT_ClientTrapTest, ExplosionByLaunchState)
{
    Tolva_Blueprint& rxMine = Add(kuTrapType, kuBounding);
    Set(rxMine, Trap::kauParamExplosion[1], 0xE0000002u);
    Set(rxMine, Trap::kauParamUnlaunchedExplosion[1], 0xE0000003u);
    // The launch delay is the only launch parameter set here, and it is enough for IsBounding to
    // be true.
    Set(rxMine, Trap::kuParamLaunchDelay, 0.5f);
    {
        Trap xTrap(kuTrapGuid);
        Make(xTrap, kuBounding, CreateData{});
        ASSERT_TRUE(xTrap.IsBounding());
        xTrap.MakeExplosion(0);
        EXPECT_EQ(m_xWorld.auEffects.back(), 0xE0000003u);
        // Only the two flags are set, at offsets taken from the message struct, so the test
        // follows a change in its layout.
        Bytes axUpdate(Trap::kuUpdateBytes, 0);
        axUpdate[offsetof(ZT_Message_TrapClientUpdate, ucLaunched)] = 1;
        axUpdate[offsetof(ZT_Message_TrapClientUpdate, ucChained)] = 1;
        // One byte short, but with both flags still in place. Had the trap applied it, IsLaunched
        // would be true, so the check proves that the size is tested before the flags are used.
        Bytes const axShort(axUpdate.begin(), axUpdate.end() - 1);
        Tolva_Message const xShort = Message(Trap::kusMsgClientUpdate, axShort);
        xTrap.HandleMessage(&xShort);
        EXPECT_FALSE(xTrap.IsLaunched());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("shorter than 96"));
        Tolva_Message const xUpdate = Message(Trap::kusMsgClientUpdate, axUpdate);
        xTrap.HandleMessage(&xUpdate);
        EXPECT_TRUE(xTrap.IsLaunched());
        EXPECT_TRUE(xTrap.IsChained());
        xTrap.MakeExplosion(0);
        EXPECT_EQ(m_xWorld.auEffects.back(), 0xE0000002u);
        // Both explosions were reported, the unlaunched one as well as the plain one.
        EXPECT_EQ(m_xWorld.uDetonations, 2u);
    }
}

// The bullet camera reads a trap's blueprint for its camera and impact
// sound, and its blast where it stands; an actor is none of these.
TEST_F(ZT_ClientTrapTest, TheBulletCameraSeesTheTrapsCameraSoundAndBlast)
{
    Tolva_Blueprint& rxMine = Add(kuTrapType, kuMine);
    // The values are arbitrary but all different, so a getter that reads the wrong parameter
    // returns a number that gives it away.
    Set(rxMine, Tolva_GetHashID("BulletCam"), 0xBC01u);
    Set(rxMine, 0x4347BF02u, 0x5D01u);
    Set(rxMine, Trap::kuParamInnerRadius, 2.0f);
    Set(rxMine, Trap::kuParamOuterRadius, 6.0f);
    Set(rxMine, Trap::kuParamDamage, 150.0f);
    Trap xTrap(kuTrapGuid);
    Make(xTrap, kuMine, CreateData{});
    // Moved away from the origin, so that the blast position checked below must come from the trap
    // itself and not from a default vector.
    xTrap.TeleportTo(Tolva_Vector_3(4.0f, 0.0f, -2.0f), Tolva_Matrix_3x3());
    ZT_BulletCam2_Neighbours& rxCamera = ZT_BulletCam2_Neighbours::Get();
    EXPECT_TRUE(rxCamera.IsTrapOrProjectile(kuTrapGuid));
    EXPECT_EQ(rxCamera.GetOtherEntityBulletCamHash(kuTrapGuid, -1), 0xBC01u);
    EXPECT_EQ(rxCamera.GetOtherEntityImpactSound(kuTrapGuid), 0x5D01u);
    ZT_BulletCam2_Neighbours::Explosive xBlast;
    ASSERT_TRUE(rxCamera.GetTrapOrProjectileExplosion(kuTrapGuid, xBlast));
    EXPECT_EQ(xBlast.fDamage, 150.0f);
    EXPECT_EQ(xBlast.fInnerRadius, 2.0f);
    EXPECT_EQ(xBlast.fRadius, 6.0f);
    EXPECT_EQ(xBlast.xPosition, Tolva_Vector_3(4.0f, 0.0f, -2.0f));
    EXPECT_FALSE(xBlast.bProjectile);
    // The trap was given no parent, and 999 is what the camera then gets for its guid.
    EXPECT_EQ(xBlast.uParentGuid, 999u);
    // The soldier is a live entity with a valid guid, so these checks cover the wrong kind of
    // entity, not a failed lookup. The hash getters answer 0 and the blast query returns false.
    EXPECT_FALSE(rxCamera.IsTrapOrProjectile(kuSoldierGuid));
    EXPECT_EQ(rxCamera.GetOtherEntityBulletCamHash(kuSoldierGuid, -1), 0u);
    EXPECT_EQ(rxCamera.GetOtherEntityImpactSound(kuSoldierGuid), 0u);
    EXPECT_FALSE(rxCamera.GetTrapOrProjectileExplosion(kuSoldierGuid, xBlast));
}

// Who can defuse: an actor that faces the trap, within the (player-scaled)
// radius, with nothing between, not holding a tripwire mine, and only
// while nobody defuses.
TEST_F(ZT_ClientTrapTest, CanDefuseCases)
{
    Tolva_Blueprint& rxMine = Add(kuTrapType, kuMine);
    Set(rxMine, Trap::kuParamDefuseRadius, 1.0f);
    Trap xTrap(kuTrapGuid);
    Make(xTrap, kuMine, CreateData{});
    Tolva_Matrix_3x3 xFacingPlusZ;   // forward (third column) is +z
    // A half turn about the y axis, which keeps it a proper rotation. For an actor at negative z,
    // with the trap at the origin, forward now points away from the trap.
    Tolva_Matrix_3x3 xFacingMinusZ(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    // The radius of 1 becomes 2 for the player, so 1.5 m is within reach and 2.5 m is not. The
    // last two rows bracket the probe's margin: stopping 0.25 m short still counts as reaching the
    // trap, 0.5 m short does not.
    struct Case
    {
        char const* szWhat;
        float fZ;
        bool bFacingTrap;
        bool bTripmine;
        float fShortBy;
        bool bExpected;
    } const axCases[] = {
        {"in front, facing", -1.5f, true, false, 0.0f, true},   // 1.5 m: only a player's doubled reach
        {"behind the actor", -1.5f, false, false, 0.0f, false},
        {"holding a tripwire mine", -1.5f, true, true, 0.0f, false},
        {"out of reach", -2.5f, true, false, 0.0f, false},
        {"a wall between", -1.5f, true, false, 0.5f, false},
        {"stopped within the margin", -1.5f, true, false, 0.25f, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Position, facing, held mine and probe are all set anew in each pass, so no row depends
        // on the one before.
        m_pxPlayer->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, rxCase.fZ), rxCase.bFacingTrap ? xFacingPlusZ : xFacingMinusZ);
        m_xWorld.bHoldingTripmine = rxCase.bTripmine;
        m_xWorld.fProbeShortBy = rxCase.fShortBy;
        EXPECT_EQ(xTrap.CanDefuse(m_pxPlayer), rxCase.bExpected) << rxCase.szWhat;
    }
    // The soldier is no player: his reach is the radius itself.
    m_xWorld.bHoldingTripmine = false;
    // The last row left the probe short. Restored here, it cannot be the reason for the refusals
    // below, so the soldier fails on distance alone, with 1.5 m against his reach of 1 m.
    m_xWorld.fProbeShortBy = 0.0f;
    m_pxSoldier->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, -1.5f), xFacingPlusZ);
    EXPECT_FALSE(xTrap.CanDefuse(m_pxSoldier));
    EXPECT_FALSE(xTrap.CanDefuse(nullptr));
    // The same place and facing as the first row, which passed. Only the pending request can make
    // the answer false now.
    m_pxPlayer->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, -1.5f), xFacingPlusZ);
    xTrap.RequestDefuseStart(m_pxPlayer);
    EXPECT_FALSE(xTrap.CanDefuse(m_pxPlayer));
}

// The defuse exchange: one start request until answered, the answer's
// defuser kept; completion only by the defuser; a successful end by the
// local player on an enemy's trap raises the statistic, on his own or a
// team mate's nothing; a failed end clears the defuser's interact state.
TEST_F(ZT_ClientTrapTest, DefuseRequestsAndAnswers)
{
    Add(kuTrapType, kuMine);
    // Stands at the trap's guid on the server side and logs what it receives, so the requests sent
    // by the client trap can be counted.
    auto* const pxServer = new Tolva_TestNetwork::LoggingServer(kuTrapGuid);
    (void)pxServer;
    // The statistic depends on the owner. An owner team of 2 means that he gets no entry in xTeams
    // and so counts as an AI; for the player's own trap the column is not used.
    struct Case
    {
        char const* szWhat;
        unsigned int uOwner;
        bool bAdversarial, bTeamBased;
        unsigned int uOwnerTeam;
        int iSuccess;
        bool bStat;
        bool bCleared;
    } const axCases[] = {
        {"an AI soldier's trap", kuSoldierGuid, false, false, 2, 1, true, false},
        {"his own trap", kuPlayerGuid, true, false, 0, 1, false, false},
        {"a team mate's trap", kuSoldierGuid, true, true, 1, 1, false, false},
        {"an enemy team's trap", kuSoldierGuid, true, true, 0, 1, true, false},
        {"a failed defuse", kuSoldierGuid, false, false, 2, 0, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.auStatEvents.clear();
        m_xWorld.auCleared.clear();
        m_xWorld.bAdversarial = rxCase.bAdversarial;
        m_xWorld.bTeamBased = rxCase.bTeamBased;
        // The map starts afresh with the player in team 1, so an owner entered by an earlier case
        // does not linger.
        m_xWorld.xTeams = {{kuPlayerGuid, 1u}};
        if (rxCase.uOwner != kuPlayerGuid && rxCase.uOwnerTeam != 2)
            m_xWorld.xTeams[rxCase.uOwner] = rxCase.uOwnerTeam;
        Trap xTrap(kuTrapGuid);
        Make(xTrap, kuMine, Owned(rxCase.uOwner));
        // Cleared after the trap is made, so the log holds only what the requests below send.
        Tolva_TestNetwork::g_xLog.clear();
        xTrap.RequestDefuseStart(m_pxPlayer);
        xTrap.RequestDefuseStart(m_pxPlayer);
        // Two calls, one message: while the first request is unanswered, the second sends nothing.
        // The rfind at position 0 tests whether a line begins with the prefix.
        EXPECT_EQ(std::count_if(Tolva_TestNetwork::g_xLog.begin(), Tolva_TestNetwork::g_xLog.end(),
                                [](std::string const& s) { return s.rfind("server entity 33063 ", 0) == 0; }),
                  1);
        Bytes const axStarted = Words(kuPlayerGuid, kuPlayerGuid);
        Tolva_Message const xStarted = Message(Trap::kusMsgDefuseStartResponse, axStarted);
        xTrap.HandleMessage(&xStarted);
        EXPECT_FALSE(xTrap.IsStartRequested());
        EXPECT_EQ(xTrap.GetDefusingActorGuid(), kuPlayerGuid);
        EXPECT_EQ(m_xWorld.auStartAnswers, (std::vector<unsigned int>{kuPlayerGuid, kuPlayerGuid}));
        m_xWorld.auStartAnswers.clear();
        // The start answer named the player as defuser, so the soldier's completion is ignored and
        // no request is marked.
        xTrap.RequestDefuseComplete(m_pxSoldier, true);
        EXPECT_FALSE(xTrap.IsCompleteRequested());
        xTrap.RequestDefuseComplete(m_pxPlayer, rxCase.iSuccess != 0);
        EXPECT_TRUE(xTrap.IsCompleteRequested());
        // The success flag is the ninth byte, and it decides between the statistic and the
        // clearing of the interact state.
        Bytes const axEnded = Words(kuPlayerGuid, kuPlayerGuid, rxCase.iSuccess);
        Tolva_Message const xEnded = Message(Trap::kusMsgDefuseEndResponse, axEnded);
        xTrap.HandleMessage(&xEnded);
        EXPECT_EQ(m_xWorld.auStatEvents.size(), rxCase.bStat ? 1u : 0u) << rxCase.szWhat;
        EXPECT_EQ(m_xWorld.auCleared.size(), rxCase.bCleared ? 1u : 0u) << rxCase.szWhat;
        // After a success the trap keeps its defuser; after a failure the guid goes back to
        // kuNoGuid. The pending completion ends in both cases.
        EXPECT_EQ(xTrap.GetDefusingActorGuid(), rxCase.iSuccess ? kuPlayerGuid : Trap::kuNoGuid);
        EXPECT_FALSE(xTrap.IsCompleteRequested());
    }
    // A short answer is refused and changes nothing.
    Trap xTrap(kuTrapGuid + 1);
    Make(xTrap, kuMine, CreateData{});
    // Without the success byte the answer has 8 bytes in place of 9.
    Bytes const axShortEnd = Words(kuPlayerGuid, kuPlayerGuid);
    Tolva_Message const xShort = Message(Trap::kusMsgDefuseEndResponse, axShortEnd);
    xTrap.HandleMessage(&xShort);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("defuse end answer of 8 bytes"));
}

// The local player's defuse system and pickup search see the client traps:
// the tree finds a trap by its (player-scaled) defuse box and follows new
// traps; the defuse answers read the trap and carry the requests to it.
TEST_F(ZT_ClientTrapTest, DefuseSystemAndTreeSeeTheTraps)
{
    Tolva_Blueprint& rxMine = Add(kuTrapType, kuMine);
    Set(rxMine, Trap::kuParamDefuseRadius, 1.0f);
    // Asks the tree with a cube 0.2 m wide around the point. At z 0.9 it spans 0.8 to 1.0 and
    // meets the box of a trap with reach 1; at z 1.5 it begins at 1.4 and misses it.
    auto Found = [](Tolva_Vector_3 const& xCentre) {
        std::vector<unsigned int> auGuids;
        Tolva_Vector_3 const xHalf(0.1f, 0.1f, 0.1f);
        Trap::GetTrapObjectBVH().QueryBox(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf),
                                          [&](Trap& rxTrap) { auGuids.push_back(rxTrap.GetGuid()); });
        return auGuids;
    };
    // The frame number goes up before each query that must see a changed set of traps: 2 once the
    // player's trap is made and moved, 3 once it is gone.
    Tolva_TimersTestAccess::SetFrameNumber(1);
    Trap xAI(kuTrapGuid);
    Make(xAI, kuMine, Owned(kuSoldierGuid));
    EXPECT_EQ(Found(Tolva_Vector_3(0.0f, 0.0f, 0.9f)), (std::vector<unsigned int>{kuTrapGuid}));
    EXPECT_TRUE(Found(Tolva_Vector_3(0.0f, 0.0f, 1.5f)).empty());
    {
        Trap xPlayers(kuTrapGuid + 1);
        Make(xPlayers, kuMine, Owned(kuPlayerGuid));
        xPlayers.TeleportTo(Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        Tolva_TimersTestAccess::SetFrameNumber(2);
        // A player's trap reaches twice as far.
        EXPECT_EQ(Found(Tolva_Vector_3(10.0f, 0.0f, 1.5f)), (std::vector<unsigned int>{kuTrapGuid + 1}));
    }
    Tolva_TimersTestAccess::SetFrameNumber(3);
    EXPECT_TRUE(Found(Tolva_Vector_3(10.0f, 0.0f, 1.5f)).empty());

    // From here on the defuse system's answers are tested for the player, on the soldier's trap
    // that is still alive.
    ZT_ClientActor_DefuseNeighbours xAnswers(*m_pxPlayer);
    EXPECT_TRUE(xAnswers.TrapExists(kuTrapGuid));
    EXPECT_FALSE(xAnswers.TrapExists(kuTrapGuid + 1));
    EXPECT_FALSE(xAnswers.TrapHidden(kuTrapGuid));
    EXPECT_FALSE(xAnswers.TrapRequestPending(kuTrapGuid));
    EXPECT_EQ(xAnswers.GetTrapItem(kuTrapGuid), kuMine);
    xAnswers.RequestDefuseStart(kuTrapGuid, kuPlayerGuid);
    EXPECT_TRUE(xAnswers.TrapRequestPending(kuTrapGuid));
    // The defuser is known as soon as the request is made, before any server answer.
    EXPECT_EQ(xAnswers.GetTrapDefuser(kuTrapGuid), kuPlayerGuid);
    // Another actor's request is not this player's to make.
    xAnswers.RequestDefuseComplete(kuTrapGuid, kuSoldierGuid, true);
    EXPECT_FALSE(xAI.IsCompleteRequested());
    // The chained flag alone, sent as a full update, makes the defuse system treat the trap as
    // hidden.
    Bytes axUpdate(Trap::kuUpdateBytes, 0);
    axUpdate[offsetof(ZT_Message_TrapClientUpdate, ucChained)] = 1;
    Tolva_Message const xUpdate = Message(Trap::kusMsgClientUpdate, axUpdate);
    xAI.HandleMessage(&xUpdate);
    EXPECT_TRUE(xAnswers.TrapHidden(kuTrapGuid));

    // The defuse move starts its interaction at the trap, facing from the
    // trap to the player along the ground; not for another actor or a
    // missing trap.
    struct Moves final : ZT_Actor_MoveTestsHandler_Neighbours
    {
        Moves() { Set(this); }
        ~Moves() override { Set(nullptr); }
        void StartSequence(ZT_ClientEntity_Actor&, unsigned int, MoveRecord const& rxRecord) override { axStarted.push_back(rxRecord); }
        std::vector<MoveRecord> axStarted;
    } xMoves;
    // Half a metre below the trap and 2 m in front of it. From trap to player is (0, -0.5, 2);
    // with the height dropped and the length made 1, the direction is (0, 0, 1).
    m_pxPlayer->TeleportTo(Tolva_Vector_3(0.0f, -0.5f, 2.0f), Tolva_Matrix_3x3());
    xAnswers.StartDefuseMove(kuSoldierGuid, kuTrapGuid);
    xAnswers.StartDefuseMove(kuPlayerGuid, kuTrapGuid + 7);
    EXPECT_TRUE(xMoves.axStarted.empty());
    xAnswers.StartDefuseMove(kuPlayerGuid, kuTrapGuid);
    ASSERT_EQ(1u, xMoves.axStarted.size());
    EXPECT_EQ(ZT_Actor_MoveTestsHandler::MOVE_DEFUSE_TRAP, xMoves.axStarted[0].eMove);
    EXPECT_EQ(3u, xMoves.axStarted[0].uInteractState);
    EXPECT_FLOAT_EQ(0.0f, xMoves.axStarted[0].xPosition.z);
    EXPECT_FLOAT_EQ(0.0f, xMoves.axStarted[0].xDirection.y);
    EXPECT_FLOAT_EQ(1.0f, xMoves.axStarted[0].xDirection.z);
}

// Create data cut short anywhere is refused and leaves the trap as it was.
// The blueprint's glowing skin is a skin effect made for the trap's model:
// while the settings enable it, it is triggered and stepped at each refresh;
// disabled while it still covers the model, it goes back to idle.
TEST_F(ZT_ClientTrapTest, TheGlowIsASkinEffectRunWhileEnabled)
{
    constexpr unsigned int kuGlowingMine = 0x7A900003u, kuGlow = 0x7A900004u;
    Tolva_Blueprint& rxMine = tolva_testblueprints::Add(kuTrapType, kuGlowingMine);
    // Links the mine to the glow's blueprint, whose hash comes back below as the skin effect's
    // identifier.
    tolva_testblueprints::Set(rxMine, 0xA3C6C322u, kuGlow);
    tolva_testblueprints::Set(tolva_testblueprints::Add(0xBE07CD4Eu, kuGlow), Tolva_GetHashID("Transition.Time"), 0.5f);
    Trap xTrap(kuTrapGuid);
    auto* const pxModel = new Tolva_Animation(); // the trap's render instance owns it
    // The model is in place before Make, since the glow is made for it during initialisation.
    xTrap.GetRenderInstance().SetAnimationPointer(pxModel);
    Make(xTrap, kuGlowingMine, Owned(kuSoldierGuid));
    ZT_SkinEffect* const pxGlow = xTrap.GetGlowSkinEffect();
    ASSERT_NE(pxGlow, nullptr);
    EXPECT_EQ(pxGlow->GetIdentifier(), kuGlow);
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    // A static call that refreshes the traps as a whole. The setting is still off in the recorded
    // world, so the effect stays idle.
    Trap::UpdateMaterialResponseOverrides();
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF) << "not enabled: nothing";
    m_xWorld.bGlowEnabled = true;
    Trap::UpdateMaterialResponseOverrides(); // game time 0.25 s of the 1 s transition
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
    EXPECT_FLOAT_EQ(pxGlow->GetProgress(), 0.25f);
    EXPECT_TRUE(pxModel->GetRespectMaterialOverrides());
    ASSERT_NE(pxModel->GetCustomRenderer(), nullptr) << "the covering glow draws the model";
    EXPECT_TRUE(pxModel->GetCustomRenderer()->ShouldReplaceTolvaRender(pxModel));
    // One refresh is enough to end the glow: the progress drops straight to 0 without running
    // backwards, and the model loses both its override flag and its custom renderer.
    m_xWorld.bGlowEnabled = false;
    Trap::UpdateMaterialResponseOverrides();
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_EQ(pxGlow->GetProgress(), 0.0f);
    EXPECT_FALSE(pxModel->GetRespectMaterialOverrides());
    EXPECT_EQ(pxModel->GetCustomRenderer(), nullptr) << "off: the skin renderer draws again";
}

TEST_F(ZT_ClientTrapTest, CreateDataCutShortIsRefused)
{
    Add(kuTrapType, kuMine);
    CreateData xData = Owned(kuPlayerGuid);
    xData.bHasWire = true;
    xData.xWireEnd = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    Bytes const axFull = Stream(xData);
    // The full stream has 43 bytes. The cuts leave nothing, part of the first word, a wire end
    // without its z, and everything but the last flag.
    for (size_t uLength : {size_t(0), size_t(3), size_t(20), axFull.size() - 1})
    {
        Trap xTrap(kuTrapGuid);
        xTrap.SetBlueprint(kuTrapType, kuMine);
        Bytes axCut(axFull.begin(), axFull.begin() + static_cast<std::ptrdiff_t>(uLength));
        Tolva_Chunk_Memory_Stream xIn(axCut.data(), static_cast<unsigned int>(axCut.size()));
        EXPECT_FALSE(xTrap.ReadFromClientCreateStream(xIn, 0.0f)) << uLength;
        // With 20 or 42 bytes the owner's guid was there to read, and with 42 the wire flag too.
        // Neither may be taken over, so the data is accepted as a whole or not at all.
        EXPECT_EQ(xTrap.GetOwnerGuid(), Trap::kuNoGuid);
        EXPECT_FALSE(xTrap.TriggerIsLineSegment());
    }
    Trap xTrap(kuTrapGuid);
    Bytes axWhole = axFull;
    Tolva_Chunk_Memory_Stream xIn(axWhole.data(), static_cast<unsigned int>(axWhole.size()));
    // The uncut stream is read by a trap without a blueprint, so reading the create data does not
    // depend on one.
    ASSERT_TRUE(xTrap.ReadFromClientCreateStream(xIn, 0.0f));
    Tolva_Vector_3 xEnd;
    xTrap.GetWireEndPosition(xEnd);
    EXPECT_EQ(xEnd.z, 3.0f);
    EXPECT_TRUE(xTrap.TriggerIsLineSegment());
    EXPECT_EQ(xTrap.GetOwnerGuid(), kuPlayerGuid);
}

// The volume triggers' tripwires are the wired traps' wire ends, handed
// over until the trigger's test takes one.
TEST_F(ZT_ClientTrapTest, VolumeTriggersSeeTheWiredTrapsEnds)
{
    Add(kuTrapType, kuMine);
    CreateData xWired = Owned(kuPlayerGuid);
    xWired.bHasWire = true;
    xWired.xWireEnd = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    CreateData xPlain = xWired;
    xPlain.bHasWire = false;
    // A wire end without the wire flag. Its x of 7 must not turn up in the list, which shows that
    // the flag decides and not the position.
    xPlain.xWireEnd = Tolva_Vector_3(7.0f, 8.0f, 9.0f);
    Trap xPlainTrap(kuTrapGuid + 1);
    Make(xPlainTrap, kuMine, xPlain);

    struct Seen
    {
        std::vector<float> afX;
        bool bTake = false;
    } xSeen;
    // Captures nothing, so it can be passed as a plain function pointer and gets its record
    // through the context argument. Casting the const away is allowed because xSeen itself is not
    // const.
    auto const pfnRecord = [](void const* pxSeen, Tolva_Vector_3 const& rxEnd) {
        Seen& rxSeen = *const_cast<Seen*>(static_cast<Seen const*>(pxSeen));
        rxSeen.afX.push_back(rxEnd.x);
        return rxSeen.bTake;
    };
    ZT_VolumeTrigger_Neighbours const& rxDefault = ZT_VolumeTrigger_Neighbours::Get();
    {
        Trap xWiredTrap(kuTrapGuid);
        Make(xWiredTrap, kuMine, xWired);
        // The callback declines the end, so the search goes through all wired traps and returns
        // false. Once bTake is set, the accepted end makes it return true.
        EXPECT_FALSE(rxDefault.AnyTripwireEnd(pfnRecord, &xSeen));
        EXPECT_EQ(xSeen.afX, (std::vector<float>{1.0f}));
        xSeen.bTake = true;
        EXPECT_TRUE(rxDefault.AnyTripwireEnd(pfnRecord, &xSeen));
    }
    xSeen.afX.clear();
    // The wired trap is gone with its scope while the plain one still exists, so no end is offered
    // and the callback is not called.
    EXPECT_FALSE(rxDefault.AnyTripwireEnd(pfnRecord, &xSeen));
    EXPECT_TRUE(xSeen.afX.empty());
}
}  // namespace zt_clienttrap_test
