#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt_serverentity_actor_frame_test
{
// Records what the server actor's frame asks of the unbuilt neighbours.
class FrameRecorder final : public ZT_ServerActor_FrameNeighbours
{
public:
    // Hands out m_xVelocity, by default (3, 0, 4), whose length is exactly 5. The drop test builds
    // its numbers on that: direction x is 3 / 5 = 0.6 and the speed before the cap is 5 x 0.5 =
    // 2.5.
    bool GetDropVelocity(ZT_ServerEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xVelocity;
        return true;
    }
    // Slot 2 is the fixed answer, so a dead player's single drop is expected from slot 2, and the
    // specialist weaponry checks that run with this recorder see slot 2 as the one in hand.
    bool GetOnHandSlot(ZT_ServerEntity_Actor const&, unsigned int& ruSlot) override
    {
        ruSlot = 2;
        return true;
    }
    // The call carries no slot number, so 99 marks a drop of the current item. It lies outside the
    // slots 0 to 2 and keeps the two kinds of drop apart in one list, whose order is the order of
    // the calls.
    void DropCurrentItem(ZT_ServerEntity_Actor&, Tolva_Vector_3 const& rxDirection, float fSpeed) override
    {
        m_axDrops.push_back({99, rxDirection, fSpeed});
    }
    void DropSlot(ZT_ServerEntity_Actor&, unsigned int uSlot, Tolva_Vector_3 const& rxDirection, float fSpeed) override
    {
        m_axDrops.push_back({uSlot, rxDirection, fSpeed});
    }
    // A set volume guid wins over a transient mask, and with neither the answer is kuNoGuid. The
    // start guid the actor passes in is ignored here; the test of the built search covers it.
    unsigned int FindSoundMask(ZT_ServerEntity_Actor const&, unsigned int) override
    {
        if (m_uSoundMask != ZT_ServerEntity_Actor::kuNoGuid)
            return m_uSoundMask;
        return m_bTransientMask ? ZT_ServerEntity_Actor::kuTransientSoundMask : ZT_ServerEntity_Actor::kuNoGuid;
    }
    bool HasFocusWatchers(ZT_ServerEntity_Actor const&) override { return m_bWatched; }
    // The player guid is written even when the answer is false. A caller may use it only after a
    // true return, and 1000 is then the guid that turns up in m_auSpawnRequests.
    bool IsPlayerWaitingToSpawn(ZT_ServerEntity_Actor const&, unsigned int& ruPlayerGuid) override
    {
        ruPlayerGuid = 1000;
        return m_bWaitingToSpawn;
    }
    void SendSpawnPlayerRequest(unsigned int uPlayerGuid) override { m_auSpawnRequests.push_back(uPlayerGuid); }
    // The actor's own answer once m_bOwnSettling is set.
    bool IsBodySettling(ZT_ServerEntity_Actor const& rxActor) override
    {
        return m_bOwnSettling ? ZT_ServerActor_FrameNeighbours::IsBodySettling(rxActor) : m_bSettling;
    }
    bool GetClientAnimVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xAnimation;
        return true;
    }
    // Keeps the yaw and velocity of the latest move and counts the moves. The count is what shows
    // that an actor without a handler did not move, since the kept values would merely stay those
    // of the previous move. The turn axis and the gravity flag are dropped here; DriverRecorder
    // checks gravity.
    void MoveByAngularAndLinearVelocity(ZT_ServerEntity_Actor&, float fYaw, Tolva_Vector_3 const&, Tolva_Vector_3 const& rxVelocity, bool) override
    {
        m_fMovedYaw = fYaw;
        m_xMoved = rxVelocity;
        ++m_uMoves;
    }
    // The blocker's position is filled in even when nothing blocks. The case "nothing in the way"
    // uses that: it places a blocker straight ahead, returns false, and expects the velocity
    // untouched.
    bool FindBlockingActor(ZT_ServerEntity_Actor const&, float, Tolva_Vector_3& rxOther) override
    {
        rxOther = m_xBlocker;
        return m_bBlocked;
    }
    bool GetBodyContact(ZT_ServerEntity_Actor const&, BodyContact& rxContact) override
    {
        rxContact = m_xContact;
        return true;
    }
    // Plays a floor at distance m_fGround below the actor: the probe hits when the floor is no
    // farther than the probe is long. With a probe of 0.8001, a floor at 0.8 is hit and one at
    // 0.81 is missed. The length is stored so a test can check it, or see that no probe was made.
    bool ProbeGround(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, float fLength, float& rfDistance) override
    {
        m_fProbeLength = fLength;
        rfDistance = m_fGround;
        return m_fGround <= fLength;
    }

    // One recorded drop. uSlot is a real slot number or 99 for the current item.
    struct Drop
    {
        unsigned int uSlot;
        Tolva_Vector_3 xDirection;
        float fSpeed;
    };
    Tolva_Vector_3 m_xVelocity{3.0f, 0.0f, 4.0f};
    std::vector<Drop> m_axDrops;
    std::vector<unsigned int> m_auSpawnRequests;
    unsigned int m_uSoundMask = ZT_ServerEntity_Actor::kuNoGuid;
    bool m_bTransientMask = false;
    bool m_bWatched = false;
    bool m_bWaitingToSpawn = false;
    bool m_bSettling = false;
    bool m_bOwnSettling = false;
    bool IsClientFlinching(ZT_ClientEntity_Actor const&) override { return m_bClientFlinching; }
    bool m_bClientFlinching = false;
    Tolva_Vector_3 m_xAnimation{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMoved{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xBlocker{0.0f, 0.0f, 0.0f};
    float m_fMovedYaw = 0.0f;
    unsigned int m_uMoves = 0;
    bool m_bBlocked = false;
    BodyContact m_xContact;
    // Far beyond the reach of the probe, so a test that sets nothing has no ground below its
    // actors.
    float m_fGround = 100.0f;
    float m_fProbeLength = 0.0f;

    // The return value stands for whether the actor has a brain. The facts are filled in either
    // way, so with m_bBrain false a test can offer facts that would call for a stow and still
    // expect none.
    bool GetCarriageFacts(ZT_ServerEntity_Actor const&, CarriageFacts& rxFacts) override
    {
        rxFacts = m_xCarriage;
        return m_bBrain;
    }
    void SwitchOnHandToCategory(ZT_ServerEntity_Actor&, unsigned int uCategory) override { m_uSwitchedTo = uCategory; }
    // Besides counting, stowing and unstowing update bItemOut, so a later carriage step on the
    // same facts would see the item where the last order put it. Switching category changes no
    // fact.
    void StowItem(ZT_ServerEntity_Actor&) override
    {
        ++m_uStows;
        m_xCarriage.bItemOut = false;
    }
    void UnstowItem(ZT_ServerEntity_Actor&) override
    {
        ++m_uUnstows;
        m_xCarriage.bItemOut = true;
    }
    // Counts the order and leaves the actor as it was. An actor that gave the order on every later
    // step would therefore show up as a count above 1.
    void KillWounded(ZT_ServerEntity_Actor&) override { ++m_uKilledWounded; }
    using ZT_ServerActor_FrameNeighbours::GetChestPosition;
    // Counts the question, then gives the real answer, so behaviour is unchanged while the number
    // of lookups can be checked. Overriding one signature hides the base class's other overloads
    // of the name, which is why the using declaration stands just before it.
    Tolva_Vector_3 GetChestPosition(ZT_ServerEntity_Actor const& rxActor, ZT_ClientEntity_Actor const* pxClient) override
    {
        ++m_uChestQueries;
        return ZT_ServerActor_FrameNeighbours::GetChestPosition(rxActor, pxClient);
    }
    // Wherever the actor stands, it is in the volume held by m_xMarkup; a guid of kuNoGuid there
    // means no volume. The query count tells a skipped lookup from one that found nothing.
    bool FindMarkupVolume(Tolva_Vector_3 const&, MarkupVolume& rxVolume) override
    {
        ++m_uMarkupQueries;
        rxVolume = m_xMarkup;
        return m_xMarkup.uGuid != ZT_ServerEntity_Actor::kuNoGuid;
    }
    // Score 40 and the place (7, 0, 7) are written even when the player is unseen. The awareness
    // test relies on this: on a false return the actor must keep score 0 and use its own position,
    // not the values left in the out parameters.
    bool FindVisionTarget(unsigned int, unsigned int& ruScore, Tolva_Vector_3& rxLastSeen) override
    {
        ruScore = 40;
        rxLastSeen = Tolva_Vector_3(7.0f, 0.0f, 7.0f);
        return m_bSeen;
    }
    // Knows one anchor point, 7001, and calls x below 1 inside. For another guid the return is
    // false while rbInside is still written, so an actor that ignored the return value would
    // change its flag by mistake and fail the anchor test.
    bool AnchorPointContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside) override
    {
        rbInside = rxPosition.x < 1.0f;
        return uGuid == 7001;
    }
    // The frame's remaining asks.
    bool IsClientRagdollAsleep(ZT_ClientEntity_Actor const&) override { return m_bAsleep; }
    void MoveBodyLock(unsigned int uLock, Tolva_Vector_3 const& rxAt) override { m_axLockMoves.push_back({uLock, rxAt}); }
    void RemoveBodyLock(unsigned int uLock) override { m_auLocksRemoved.push_back(uLock); }
    bool IsNavigationRunning() override { return true; }
    // Stores 1 for putting waypoint weights on and 0 for taking them off, along with the place, so
    // that the order of removal and application can be read back from one list.
    void SetBodyWaypointWeights(Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const&, bool bApply) override
    {
        m_axWeights.push_back({bApply ? 1u : 0u, rxAt});
    }
    // Reports a hit one unit below the start, with a normal that points up (negative y). The start
    // is stored as evidence that a resting pose was taken. The hit lies at a height of its own, so
    // a pose computed from the hit would differ from one computed from the start and the normal.
    bool CastEnvironmentRayDown(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxHit, Tolva_Vector_3& rxNormal) override
    {
        m_xRayFrom = rxFrom;
        rxHit = rxFrom + Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        rxNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        return m_bFloor;
    }
    bool GetClientAnimFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = kuClientFlags;
        return true;
    }
    void HandleAnimFlags(ZT_ServerEntity_Actor&, uint64_t uFlags) override { m_uHandledFlags = uFlags; }
    // Takes the flags as a 32-bit word, whereas the equipment's step gets 64 bits. Bit 38 of
    // kuClientFlags can therefore not arrive here, and the expected value is 0x21.
    void UpdateMelee(ZT_ServerEntity_Actor&, unsigned int uFlags) override
    {
        m_uMeleeFlags = uFlags;
        m_axSteps.push_back("melee");
    }
    void UpdateResuscitation(ZT_ServerEntity_Actor&) override { m_axSteps.push_back("resuscitation"); }
    bool IsCutsceneControllingCamera() override { return m_bCutscene; }
    bool GetBrainBestThreat(ZT_ServerEntity_Actor const&, unsigned int& ruGuid) override
    {
        ruGuid = m_uThreat;
        return m_uThreat != ZT_ServerEntity_Actor::kuNoGuid;
    }
    bool IsBrainAimUpdateWanted(ZT_ServerEntity_Actor const&) override { return true; }
    void UpdateBrainAim(ZT_ServerEntity_Actor&, float fStep) override { m_fAimStep = fStep; }
    bool GetClientFacts(ZT_ClientEntity_Actor const&, ClientFacts& rxFacts) override
    {
        rxFacts = m_xClient;
        return true;
    }
    bool CalculateBonePositions(ZT_ServerEntity_Actor&, int iStance) override
    {
        m_aiBoneStances.push_back(iStance);
        return true;
    }
    bool IsHealthRegenerationOn() override { return m_bRegeneration; }
    void RestoreHealth(ZT_ServerEntity_Actor&) override { m_axSteps.push_back("restore"); }
    void RegenerateHealth(ZT_ServerEntity_Actor&) override { m_axSteps.push_back("regenerate"); }
    // Shared by two lists with different meanings of uValue: the lock's number in m_axLockMoves,
    // and 1 or 0 for weights put on or taken off in m_axWeights.
    struct Placed
    {
        unsigned int uValue;
        Tolva_Vector_3 xAt;
    };
    bool m_bAsleep = false;
    bool m_bFloor = true;
    bool m_bCutscene = false;
    bool m_bRegeneration = false;
    std::vector<Placed> m_axLockMoves;
    std::vector<unsigned int> m_auLocksRemoved;
    std::vector<Placed> m_axWeights;
    Tolva_Vector_3 m_xRayFrom{0.0f, 0.0f, 0.0f};
    // Names of the steps in the order they ran. Comparing the whole list checks order, repeats and
    // absences in one go.
    std::vector<std::string> m_axSteps;
    // A low-word bit and one above it (the equipment's traversal swap bit).
    static constexpr uint64_t kuClientFlags = 0x21u | (uint64_t(1) << 38);
    uint64_t m_uHandledFlags = 0;
    unsigned int m_uMeleeFlags = 0;
    unsigned int m_uThreat = ZT_ServerEntity_Actor::kuNoGuid;
    float m_fAimStep = 0.0f;
    ClientFacts m_xClient;
    std::vector<int> m_aiBoneStances;

    MarkupVolume m_xMarkup;
    unsigned int m_uMarkupQueries = 0;
    unsigned int m_uChestQueries = 0;
    bool m_bSeen = false;
    unsigned int m_uKilledWounded = 0;
    CarriageFacts m_xCarriage;
    bool m_bBrain = true;
    unsigned int m_uSwitchedTo = 0;
    unsigned int m_uStows = 0;
    unsigned int m_uUnstows = 0;
};

// Gives AI actors a plain brain, so they navigate with its test parameters.
class BrainMaker final : public ZT_Actor_Neighbours
{
public:
    // Returns the made-up lock number 77 and notes where and as what kind the lock was asked for.
    // The body lock test then looks for 77 both in the actor and in the list of removed locks.
    unsigned int RegisterLockSpaceLock(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxAt, unsigned int, int iKind) override
    {
        m_xLockAt = rxAt;
        m_iLockKind = iKind;
        return 77;
    }
    Tolva_Vector_3 m_xLockAt{0.0f, 0.0f, 0.0f};
    // A value no test expects from a registration, so -1 means that no lock was asked for since
    // the field was last reset.
    int m_iLockKind = -1;
    bool CreatePhysicsHandler(ZT_ServerEntity_Actor&) override { return true; }
    // Creates a plain brain on the heap and hands the raw pointer over. The fixture's TearDown
    // calls ShutdownAndDestroyBrain on the server actors it still holds, which ends the brain
    // before the actor goes.
    Kovo_Brain* CreateBrain(ZT_ServerEntity_Actor&, ZT_Actor_BrainInterface& rxInterface) override { return new Kovo_Brain(&rxInterface); }
};

// The frame's steps read without a body of the actor's own: its motion is
// the cached one and no move reaches a handler unless a test makes one.
class NoOwnHandler final : public ZT_Actor_Neighbours
{
public:
    // Answering false leaves the actor without a physics handler, which is the fixture's default.
    // A test that needs one installs BrainMaker around the making of that actor.
    bool CreatePhysicsHandler(ZT_ServerEntity_Actor&) override { return false; }
};

// Owns the actors and the default hooks, and holds the rules for using them. A guid given to both
// MakeServer and MakeClient makes the two halves of one actor. The hooks are members of this
// class, so TearDown unhooks them before they are destroyed.
class ZTServerActorFrame : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base world comes first and the blueprints next, then the hooks, so that no actor can be
    // made without them. Actors are made later, inside each test, and consult whichever hooks are
    // installed at that moment.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Actor_Neighbours::Install(&m_xNoHandler);
        ZT_ServerActor_FrameNeighbours::Set(&m_xRecorder);
        // The switch is a static that outlives the test, so its old value is kept and put back in
        // TearDown.
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        // A frame lasts 0.25 s unless a test says otherwise. The countdown tests are worked out
        // from it, for example 0.4 - 0.25 = 0.15 after one step, and a quarter is exact in binary,
        // so repeated steps add no rounding of their own.
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        Tolva_TimersTestAccess::SetFrameTime(0.25f);
    }
    void TearDown() override
    {
        // The order matters. Brains end while their actors, the hooks and the world still exist;
        // then the server halves go, then the client halves. After that come the hooks, the server
        // switch, the blueprints and the timers, and the base fixture that was set up first is
        // taken down last.
        for (auto& rpxServer : m_axServers)
            rpxServer->ShutdownAndDestroyBrain();
        m_axServers.clear();
        m_axClients.clear();
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_ServerActor_FrameNeighbours::Set(nullptr);
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Makes the server half and puts it in place with the default orientation, which faces +z. The
    // physics handler hook is answered for the actor here, so a test that swaps the hook around
    // this call decides whether this one actor gets a handler. The returned reference stays good
    // when more actors are added, because the vector moves the owning pointers and not the actors.
    ZT_ServerEntity_Actor& MakeServer(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        m_axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_axServers.back()->TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return *m_axServers.back();
    }
    // The client half starts alive with health 100. Several steps behave differently without a
    // client half, so tests leave this call out on purpose to check that case.
    ZT_ClientEntity_Actor& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        m_axClients.back()->InitialiseHealth(100.0f);
        return *m_axClients.back();
    }

    FrameRecorder m_xRecorder;
    NoOwnHandler m_xNoHandler;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_axServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axClients;
    bool m_bOldServer = false;
};

// Answers the client's animation and item flags, or no animation.
class ClientFlags final : public ZT_ClientActor_AnimFlagNeighbours
{
public:
    // Writes the flags even when it reports no animation, which is the state it starts in.
    bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFlags;
        return m_bAnimation;
    }
    uint64_t GetItemAnimFlags(ZT_ClientEntity_Actor const&) override { return m_uItemFlags; }
    uint64_t m_uFlags = 0;
    uint64_t m_uItemFlags = 0;
    bool m_bAnimation = false;
};

// The default client flags for the server's step are the client's
// animation flags of the last frame with its equipment's item flags.
TEST_F(ZTServerActorFrame, TheClientAnimFlagsAreTheClientsLastFrameWithItsItemFlags)
{
    // A plain neighbour object and not the fixture's recorder, because the subject here is the
    // default answer itself.
    ZT_ServerActor_FrameNeighbours xDefaults;
    ZT_ClientEntity_Actor& rxClient = MakeClient(7301);
    uint64_t uFlags = 5;
    EXPECT_FALSE(xDefaults.GetClientAnimFlags(rxClient, uFlags)) << "no animation";
    ClientFlags xFlags;
    xFlags.m_bAnimation = true;
    // One bit sits in the low word and one just above it, and the item flag 0x10 is added by the
    // equipment. Together they make 0x100000000 + 0x8000000 + 0x10 = 0x108000010; a mask cut to 32
    // bits would come back as 0x8000010.
    xFlags.m_uFlags = 0x8000000u | 0x100000000ull;   // the release bit, and one past the word
    xFlags.m_uItemFlags = 0x10u;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    EXPECT_TRUE(xDefaults.GetClientAnimFlags(rxClient, uFlags));
    EXPECT_EQ(0x108000010ull, uFlags) << "the whole 64-bit mask";
    // The hook is a static pointer to a local object, so it must be cleared before the local ends.
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);
}

// Follows one death through time and then varies who died: an AI in motion, an AI at rest, a
// player, and an actor without a client half. Each part clears the drop list first, so the counts
// stand on their own.
TEST_F(ZTServerActorFrame, DeadActorsDropTheirWeaponsOnce)
{
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    MakeClient(5001);
    rxAI.SetHealth(0.0f);
    rxAI.SetTimeOfDeath(10.0f);
    // The first number scales the body's speed and the second caps the result: 5 x 0.5 = 2.5
    // becomes 2.
    rxAI.SetWeaponDropSpeeds(0.5f, 2.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.7f);
    rxAI.UpdateWeaponDrops();
    EXPECT_TRUE(m_xRecorder.m_axDrops.empty());
    // Past 0.7 s: the current item and slots 0-2 along the body's motion,
    // at min(2, 5 x 0.5); never again for this death.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.75f);
    rxAI.UpdateWeaponDrops();
    // A later update, 2 s after the death, must add nothing. The list is checked only after it, so
    // four entries show that the drop is done once per death and not once per update past the
    // delay.
    Tolva_TimersTestAccess::SetLocalScaledTime(12.0f);
    rxAI.UpdateWeaponDrops();
    ASSERT_EQ(4u, m_xRecorder.m_axDrops.size());
    unsigned int const kauSlots[] = {99, 0, 1, 2};
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(kauSlots[u], m_xRecorder.m_axDrops[u].uSlot);
        EXPECT_NEAR(0.6f, m_xRecorder.m_axDrops[u].xDirection.x, 1e-5f);
        EXPECT_FLOAT_EQ(2.0f, m_xRecorder.m_axDrops[u].fSpeed);
    }
    EXPECT_TRUE(rxAI.HaveWeaponsDropped());

    // A body at rest drops straight down rather than along no direction.
    m_xRecorder.m_axDrops.clear();
    m_xRecorder.m_xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // Clears the mark so the same body can drop once more. The clock still stands at 12, past the
    // delay, and so the next update drops at once.
    rxAI.SetWeaponsDropped(false);
    rxAI.UpdateWeaponDrops();
    ASSERT_EQ(4u, m_xRecorder.m_axDrops.size());
    EXPECT_FLOAT_EQ(1.0f, m_xRecorder.m_axDrops[0].xDirection.y);
    // A direction taken from a zero velocity would need a division by zero, and the result would
    // spread into the speed. The drop must fall back to straight down, which is y = +1.
    EXPECT_FALSE(std::isnan(m_xRecorder.m_axDrops[0].fSpeed));

    // A player drops only the on-hand weapon, down, at 1.
    m_xRecorder.m_axDrops.clear();
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002);
    MakeClient(5002);
    // The player died at the same time as the AI and the clock is past the delay, so the single
    // drop comes from the role and not from the timing. The slot is the 2 that GetOnHandSlot
    // reports.
    rxPlayer.MakePlayer(1000);
    rxPlayer.SetHealth(0.0f);
    rxPlayer.SetTimeOfDeath(10.0f);
    rxPlayer.UpdateWeaponDrops();
    ASSERT_EQ(1u, m_xRecorder.m_axDrops.size());
    EXPECT_EQ(2u, m_xRecorder.m_axDrops[0].uSlot);
    EXPECT_FLOAT_EQ(1.0f, m_xRecorder.m_axDrops[0].xDirection.y);
    EXPECT_FLOAT_EQ(1.0f, m_xRecorder.m_axDrops[0].fSpeed);

    // Without its client half a dead actor drops nothing.
    m_xRecorder.m_axDrops.clear();
    ZT_ServerEntity_Actor& rxAlone = MakeServer(5003);
    rxAlone.SetHealth(0.0f);
    rxAlone.UpdateWeaponDrops();
    EXPECT_TRUE(m_xRecorder.m_axDrops.empty());
}

// A dead body read from a save made after its drop drops nothing again in
// its first updates; one saved before its drop still drops, once.
TEST_F(ZTServerActorFrame, ADeadBodyRestoredAfterItsDropDropsNothingAgain)
{
    Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);
    // Writes an actor to a memory stream and copies out the bytes up to the write position. The
    // copy is needed because the stream and its buffer end with the lambda.
    auto const Save = [](ZT_ServerEntity_Actor const& rxActor) {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        rxActor.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    ZT_ServerEntity_Actor& rxDead = MakeServer(5011);
    MakeClient(5011);
    rxDead.SetHealth(0.0f);
    rxDead.SetTimeOfDeath(10.0f);
    // The two records are taken from the same body on either side of its drop, so they share the
    // death time of 10 and differ in whether the weapons are already gone.
    std::vector<unsigned char> const aucBeforeTheDrop = Save(rxDead);
    rxDead.UpdateWeaponDrops();
    ASSERT_EQ(4u, m_xRecorder.m_axDrops.size());
    std::vector<unsigned char> const aucAfterTheDrop = Save(rxDead);

    struct Case
    {
        char const* szName;
        std::vector<unsigned char> const& raucRecord;
        size_t uDrops;
    };
    unsigned int uGuid = 5012;
    // Each record is read into a fresh server actor under a new guid, with a client half of the
    // same guid, since a body without one drops nothing and would pass the first case for the
    // wrong reason.
    for (Case const& rxCase : {Case{"saved after the drop", aucAfterTheDrop, 0}, Case{"saved before it", aucBeforeTheDrop, 4}})
    {
        SCOPED_TRACE(rxCase.szName);
        m_xRecorder.m_axDrops.clear();
        ZT_ServerEntity_Actor& rxRestored = MakeServer(uGuid);
        MakeClient(uGuid++);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.raucRecord.data()), static_cast<unsigned int>(rxCase.raucRecord.size()));
        ASSERT_TRUE(rxRestored.ReadFromChunkStream(xIn));
        ASSERT_LE(rxRestored.GetHealth(), 0.0f);
        // Three updates in a row: a restored body that had not dropped yet must give 4 drops in
        // total, not 12, and one that had dropped must give none. In both cases the mark is set
        // afterwards.
        for (int i = 0; i < 3; ++i)
            rxRestored.UpdateWeaponDrops();
        EXPECT_EQ(rxCase.uDrops, m_xRecorder.m_axDrops.size());
        EXPECT_TRUE(rxRestored.HaveWeaponsDropped());
    }
}

TEST_F(ZTServerActorFrame, CurrentWaypointByRole)
{
    // Waypoints 0, 1, 2 at x = 0, 2, 4, radius 0.2, floors facing up.
    bool const bOwnNavigation = Tolva_AI_Navigation_System::GetThis() == nullptr;
    // The navigation system may already be running. The test starts it only if it is not, and at
    // the end shuts down only what it started.
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(3, 1, 2.0f, 0.2f);
    BrainMaker xBrains;
    ZT_Actor_Neighbours::Install(&xBrains);
    constexpr unsigned int kuNone = 0xFFFF;
    struct Case
    {
        char const* szName;
        bool bPlayer;
        bool bBrain;
        Tolva_Vector_3 xAt;
        unsigned int uCurrent;
        unsigned int uExpected;
    };
    // A player's waypoint is the one it stands in, or none at all: at x = 1.1 it loses waypoint 0.
    // An AI with a brain holds on to its current one while near it. At 1.1 it is 0.9 past the edge
    // at 0.2 and keeps 0; at 1.5 it is 1.3 past and changes to 1. With y = 0.3 it is below the
    // floor, so even at 1.1 it changes. Without a brain, or without a current waypoint to start
    // from, an AI outside the waypoints keeps what it had.
    Case const kaxCases[] = {
        {"player inside a waypoint", true, false, {2.0f, 0.0f, 0.0f}, kuNone, 1},
        {"player outside every waypoint", true, false, {1.1f, 0.0f, 0.0f}, 0, kuNone},
        {"AI inside a waypoint", false, true, {4.1f, 0.0f, 0.0f}, 0, 2},
        {"AI within 1 unit, in front", false, true, {1.1f, 0.0f, 0.0f}, 0, 0},
        {"AI more than 1 unit away", false, true, {1.5f, 0.0f, 0.0f}, 0, 1},
        {"AI within 1 unit, behind the floor", false, true, {1.1f, 0.3f, 0.0f}, 0, 1},
        {"AI without a brain outside", false, false, {1.5f, 0.0f, 0.0f}, 0, 0},
        {"AI without a current waypoint", false, true, {1.5f, 0.0f, 0.0f}, kuNone, kuNone},
    };
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxActor = MakeServer(uGuid++, rxCase.xAt);
        if (rxCase.bPlayer)
            rxActor.MakePlayer(1000);
        if (rxCase.bBrain)
        {
            rxActor.CreateAndInitialiseBrain();
            ASSERT_NE(nullptr, rxActor.GetBrain()) << rxCase.szName;
        }
        // Set after the role and the brain, immediately before the step under test, so the
        // starting waypoint is the one named in the case.
        rxActor.SetCurrentWaypoint(rxCase.uCurrent);
        rxActor.UpdateCurrentWaypoint();
        EXPECT_EQ(rxCase.uExpected, rxActor.GetCurrentWaypoint()) << rxCase.szName;
    }
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(ZTServerActorFrame, AnchorPointAndSoundMaskVolume)
{
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    // The anchor point answers inside for x below 1; one that is gone, or
    // none, leaves the flag as it was.
    rxActor.AddAnchorPoint(7001);
    rxActor.UpdateAnchorPoint();
    EXPECT_TRUE(rxActor.IsInsideAnchorPoint());
    // The recorder does not know 7002 and returns false, so the flag keeps the true it had
    // although the actor now stands at x = 5. Going back to 7001 at the same place turns it false.
    rxActor.AddAnchorPoint(7002);
    rxActor.TeleportTo(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    rxActor.UpdateAnchorPoint();
    EXPECT_TRUE(rxActor.IsInsideAnchorPoint());
    rxActor.AddAnchorPoint(7001);
    rxActor.UpdateAnchorPoint();
    EXPECT_FALSE(rxActor.IsInsideAnchorPoint());

    // The expected values are written as numbers on purpose. The recorder answers with the
    // constants kuTransientSoundMask and kuNoGuid, so 503 and 999 pin what those constants store
    // in the actor. The first case has both a volume and a transient mask, and the volume wins.
    struct Case
    {
        unsigned int uVolume;
        bool bTransient;
        unsigned int uExpected;
    };
    Case const kaxCases[] = {
        {7001, true, 7001},
        {ZT_ServerEntity_Actor::kuNoGuid, true, 503},
        {ZT_ServerEntity_Actor::kuNoGuid, false, 999},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_uSoundMask = rxCase.uVolume;
        m_xRecorder.m_bTransientMask = rxCase.bTransient;
        rxActor.UpdateCurrentSoundMaskVolume();
        EXPECT_EQ(rxCase.uExpected, rxActor.GetSoundMaskVolumeGuid());
    }
}

// Both actors are updated while the recorder says a player is waiting to spawn. The player actor
// adds no request of its own, so the two entries come from the AI and are spaced by its one-second
// limit.
TEST_F(ZTServerActorFrame, PlayerTurnedAIRequestsARespawnAtMostOnceASecond)
{
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002);
    rxPlayer.MakePlayer(1000);
    m_xRecorder.m_bWaitingToSpawn = true;
    // 0.25 s frames: a request on the first and, the second over, the sixth.
    for (unsigned int u = 0; u < 6; ++u)
    {
        rxAI.Update();
        rxPlayer.Update();
    }
    EXPECT_EQ((std::vector<unsigned int>{1000, 1000}), m_xRecorder.m_auSpawnRequests);
    // An AI whose client half stands, live, in the world asks nothing.
    m_xRecorder.m_auSpawnRequests.clear();
    // Here the client half exists, is active and has health 100. That alone silences the request,
    // since the recorder still says the player is waiting.
    ZT_ServerEntity_Actor& rxPresent = MakeServer(5003);
    MakeClient(5003).SetEntityActive(true);
    rxPresent.Update();
    EXPECT_TRUE(m_xRecorder.m_auSpawnRequests.empty());
}

TEST_F(ZTServerActorFrame, SettledDeadBodiesStopUpdating)
{
    struct Case
    {
        char const* szName;
        bool bDeadBody;
        bool bSettling;
        bool bGrabbed;
        bool bWatched;
        bool bExpectUpdating;
    };
    // The first row is a dead body with no reason to stay awake, and it leaves the update list.
    // The next three rows add a single reason each, settling, being grabbed or being watched, and
    // each one is enough to keep it updating. The last row is a live actor with none of those
    // reasons.
    Case const kaxCases[] = {
        {"dead body at rest", true, false, false, false, false},
        {"still settling", true, true, false, false, true},
        {"grabbed by a carrier", true, false, true, false, true},
        {"watched by the player's focus", true, false, false, true, true},
        {"alive", false, false, false, false, true},
    };
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxActor = MakeServer(uGuid++);
        rxActor.StartUpdating();
        if (rxCase.bDeadBody)
        {
            rxActor.SetFlags(rxActor.GetFlags() | ZT_ServerEntity_Actor::kuFlagDeadBody);
            rxActor.SetHealth(0.0f);
        }
        // The actor's own mark and the recorder's answer are set to the same value, so the row
        // does not depend on which of the two the update consults.
        rxActor.SetStillSettling(rxCase.bSettling);
        m_xRecorder.m_bSettling = rxCase.bSettling;
        rxActor.SetGrabbed(rxCase.bGrabbed);
        m_xRecorder.m_bWatched = rxCase.bWatched;
        rxActor.Update();
        EXPECT_EQ(rxCase.bExpectUpdating, rxActor.IsOnUpdateableList()) << rxCase.szName;
    }
    // Settling ends without a client half, or once the body comes to rest.
    ZT_ServerEntity_Actor& rxBody = MakeServer(5020);
    // The recorder still claims that the body is settling, yet without a client half the threaded
    // update ends it. The next actor has a client half and follows the recorder: it goes on
    // settling until the answer turns false.
    rxBody.SetStillSettling(true);
    m_xRecorder.m_bSettling = true;
    rxBody.ThreadedUpdate();
    EXPECT_FALSE(rxBody.IsStillSettling());
    MakeClient(5021);
    ZT_ServerEntity_Actor& rxHeld = MakeServer(5021);
    rxHeld.SetStillSettling(true);
    rxHeld.ThreadedUpdate();
    EXPECT_TRUE(rxHeld.IsStillSettling());
    m_xRecorder.m_bSettling = false;
    rxHeld.ThreadedUpdate();
    EXPECT_FALSE(rxHeld.IsStillSettling());
}

// What the client half says of its body, looked at on the main thread.
class BodyFacts final : public ZT_Actor_Neighbours
{
public:
    // At most one guid is a ragdoll at a time. The starting value kuNoGuid matches no actor made
    // in these tests.
    bool IsClientRagdoll(unsigned int uGuid) const override { return uGuid == m_uRagdoll; }
    unsigned int m_uRagdoll = ZT_ServerEntity_Actor::kuNoGuid;
};

// A dead body settles while its client half is a ragdoll awake (its resting
// pose taken again), flinches, is held by a melee attacker or is dead and
// still moving; a client half at rest, or still alive, ends the settling.
// The threaded update before the main thread's first look keeps settling.
TEST_F(ZTServerActorFrame, SettlingFollowsTheClientHalfsBody)
{
    BodyFacts xFacts;
    ZT_Actor_Neighbours::Install(&xFacts);
    // Switches the recorder from its scripted answer to the built rule, which is what the rows
    // below exercise.
    m_xRecorder.m_bOwnSettling = true;
    m_xRecorder.m_bFloor = true;
    struct Case
    {
        char const* szName;
        bool bRagdoll;
        bool bAsleep;
        bool bFlinching;
        unsigned int uMeleeAttacker;
        float fClientHealth;
        bool bExpectSettling;
    };
    constexpr unsigned int kuNone = ZT_ServerEntity_Actor::kuNoGuid;
    // Each row gives one reason to go on settling, or none. Sleep ends it for a ragdoll even
    // though the client is dead. A dead client half that does not move ends it too, and so does
    // one with health 100, since a live client has no falling body to wait for.
    Case const kaxCases[] = {
        {"ragdoll awake", true, false, false, kuNone, 0.0f, true},   {"ragdoll asleep", true, true, false, kuNone, 0.0f, false},
        {"flinching", false, false, true, kuNone, 0.0f, true},       {"held by a melee attacker", false, false, false, 42, 0.0f, true},
        {"dead and still", false, false, false, kuNone, 0.0f, false}, {"client half alive", false, false, false, kuNone, 100.0f, false},
    };
    unsigned int uGuid = 5030;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_Actor& rxActor = MakeServer(uGuid);
        ZT_ClientEntity_Actor& rxClient = MakeClient(uGuid);
        rxClient.InitialiseHealth(rxCase.fClientHealth);
        rxClient.SetMeleeAttacker(rxCase.uMeleeAttacker);
        xFacts.m_uRagdoll = rxCase.bRagdoll ? uGuid : kuNone;
        m_xRecorder.m_bClientFlinching = rxCase.bFlinching;
        m_xRecorder.m_bAsleep = rxCase.bAsleep;
        // A marker no actor here stands at. The ray callback overwrites it when a resting pose is
        // taken, so a changed x shows that the pose was taken. That is expected for both ragdoll
        // rows, awake or asleep, and for no other.
        m_xRecorder.m_xRayFrom = Tolva_Vector_3(-9.0f, -9.0f, -9.0f);
        rxActor.SetHealth(0.0f);
        rxActor.SetStillSettling(true);
        // The threaded step cannot look at the client's body itself; it works from what the
        // main-thread Update last saw. Before the first Update there is nothing to go on, so
        // settling must continue. Then Update looks, and the next threaded step acts on it.
        // Swapping these calls would test something else.
        rxActor.ThreadedUpdate();
        EXPECT_TRUE(rxActor.IsStillSettling());
        rxActor.Update();
        rxActor.ThreadedUpdate();
        EXPECT_EQ(rxCase.bExpectSettling, rxActor.IsStillSettling());
        EXPECT_EQ(rxCase.bRagdoll, m_xRecorder.m_xRayFrom.x != -9.0f);
        ++uGuid;
    }
}

// A dead body whose ragdoll took its body over gives its server body up; a
// record saved after that leaves the restored actor, made with a body as a
// level's is, without one before its first update, and a
// record saved while it still held one keeps it.
TEST_F(ZTServerActorFrame, ADeadBodyRestoredAfterGivingItsBodyUpHoldsNone)
{
    auto const Save = [](ZT_ServerEntity_Actor const& rxActor) {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        rxActor.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    // Creates an actor body, ties it to the actor's guid and gives it to the actor. The assertion
    // inside leaves only the lambda when it fails, not the whole test.
    auto const GiveBody = [](ZT_ServerEntity_Actor& rxActor) {
        Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR);
        ASSERT_NE(nullptr, pxBody);
        pxBody->SetAssociatedEntityGuid(rxActor.GetGuid());
        rxActor.SetPhysicsObject(pxBody);
    };
    ZT_ServerEntity_Actor& rxDead = MakeServer(5501);
    MakeClient(5501);
    GiveBody(rxDead);
    rxDead.SetHealth(0.0f);
    // Saved while the body is still held. The second record is made after the update that gives it
    // up, so the two differ in whether a body is held.
    std::vector<unsigned char> const aucHoldingIt = Save(rxDead);
    BodyFacts xFacts;
    xFacts.m_uRagdoll = 5501;
    ZT_Actor_Neighbours::Install(&xFacts);
    // With the client half reported as a ragdoll, this update makes the server half let go of its
    // body. The usual hook is put back straight afterwards, before the restored actors are made.
    rxDead.Update();
    ZT_Actor_Neighbours::Install(&m_xNoHandler);
    ASSERT_EQ(nullptr, rxDead.GetPhysicsObject());
    std::vector<unsigned char> const aucGivenUp = Save(rxDead);

    struct Case
    {
        char const* szName;
        std::vector<unsigned char> const& raucRecord;
        bool bBody;
    };
    unsigned int uGuid = 5601;
    for (Case const& rxCase : {Case{"saved after giving it up", aucGivenUp, false}, Case{"saved holding it", aucHoldingIt, true}})
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_Actor& rxRestored = MakeServer(uGuid++);
        // The restored actor starts with a body in both cases. A missing body after the read can
        // then only come from the record, and a present one shows that reading does not strip it
        // needlessly.
        GiveBody(rxRestored);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.raucRecord.data()), static_cast<unsigned int>(rxCase.raucRecord.size()));
        ASSERT_TRUE(rxRestored.ReadFromChunkStream(xIn));
        EXPECT_EQ(rxCase.bBody, rxRestored.GetPhysicsObject() != nullptr);
    }
}

// Frames last 0.25 s. From 0.4 the first step leaves 0.15 and the second would give -0.1, which
// must become exactly 0; a negative rest would make the exact comparison fail. The second
// countdown goes from 0.3 to 0.05 and then to 0 in the same way.
TEST_F(ZTServerActorFrame, InvulnerabilityCountsDownToZero)
{
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    rxActor.SetInvulnerabilityTime(0.4f);
    rxActor.ThreadedUpdate();
    EXPECT_NEAR(0.15f, rxActor.GetInvulnerabilityTime(), 1e-6f);
    EXPECT_TRUE(rxActor.IsInvulnerable());
    rxActor.ThreadedUpdate();
    EXPECT_EQ(0.0f, rxActor.GetInvulnerabilityTime());
    EXPECT_FALSE(rxActor.IsInvulnerable());
    // The second countdown runs beside it.
    rxActor.SetSecondInvulnerabilityTime(0.3f);
    rxActor.ThreadedUpdate();
    EXPECT_NEAR(0.05f, rxActor.GetSecondInvulnerabilityTime(), 1e-6f);
    rxActor.ThreadedUpdate();
    EXPECT_EQ(0.0f, rxActor.GetSecondInvulnerabilityTime());
}
TEST_F(ZTServerActorFrame, TurnTowardTheAimIsCappedAtFourPi)
{
    float const kfPi = 3.1415927f;
    Tolva_Matrix_3x3 const xFacingZ;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAim;
        float fStep;
        float fExpected;
    };
    // The yaw speed is the angle to the aim divided by the step, limited to 4 pi. A half turn in
    // 1/30 s would need 30 pi and is capped; a quarter turn in one second needs pi / 2 and is not.
    // Turning toward +x counts as positive. A zero step must give the cap and not a division by
    // zero.
    Case const kaxCases[] = {
        {"about-turn at 30 fps", {0.0f, 0.0f, -1.0f}, 1.0f / 30.0f, 4.0f * kfPi},
        {"quarter turn over a second", {1.0f, 0.0f, 0.0f}, 1.0f, 0.5f * kfPi},
        {"quarter turn the other way", {-1.0f, 0.0f, 0.0f}, 1.0f, -0.5f * kfPi},
        {"already facing", {0.0f, 0.0f, 1.0f}, 1.0f / 30.0f, 0.0f},
        {"zero step", {1.0f, 0.0f, 1.0f}, 0.0f, 4.0f * kfPi},
    };
    for (Case const& rxCase : kaxCases)
        EXPECT_NEAR(rxCase.fExpected, ZT_ServerEntity_Actor::GetTurnYawSpeed(xFacingZ, rxCase.xAim, rxCase.fStep), 1e-4f)
            << rxCase.szName;

    // A moving AI with its handler turns toward its aim through the move and
    // forgets the yaw speed afterwards; without a handler nothing moves.
    BrainMaker xHandlers;
    // The handler is granted while this one actor is made and the old hook returns at once, so the
    // later actor 5002 gets none. The assertion after it makes sure the moves below are really
    // possible.
    ZT_Actor_Neighbours::Install(&xHandlers);
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    MakeClient(5001);
    ZT_Actor_Neighbours::Install(&m_xNoHandler);
    ASSERT_TRUE(rxAI.HasPhysicsHandler());
    Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
    rxAI.SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    rxAI.SetMovementSpeed(1);
    m_xRecorder.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 1.5f);
    rxAI.UpdateMovement();
    EXPECT_EQ(1u, m_xRecorder.m_uMoves);
    EXPECT_NEAR(4.0f * kfPi, m_xRecorder.m_fMovedYaw, 1e-4f);
    // The yaw speed belongs to the one move. If it stayed set, a later frame would go on turning
    // without having asked for it.
    EXPECT_EQ(0.0f, rxAI.GetYawSpeed());
    // The animation's forward walk is along the body's facing: turned to
    // face +x, the body walks along +x.
    Tolva_Matrix_3x3 xFacingX;
    // The animation's velocity is given in the body's own frame: (0, 0, 1.5) is forward. Facing +x
    // it must reach the handler as (1.5, 0, 0). The aim is turned along with the body so that no
    // yaw is mixed in.
    Tolva_Maths::OrientationFromDirection(xFacingX, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    rxAI.SetOrientation(xFacingX);
    rxAI.SetAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    rxAI.UpdateMovement();
    EXPECT_NEAR(1.5f, m_xRecorder.m_xMoved.x, 1e-5f);
    EXPECT_NEAR(0.0f, m_xRecorder.m_xMoved.y, 1e-5f);
    EXPECT_NEAR(0.0f, m_xRecorder.m_xMoved.z, 1e-5f);
    EXPECT_NEAR(0.0f, m_xRecorder.m_fMovedYaw, 1e-4f);
    rxAI.SetOrientation(xFacingZ);
    ZT_ServerEntity_Actor& rxNoHandler = MakeServer(5002);
    MakeClient(5002);
    rxNoHandler.UpdateMovement();
    // The count is still the 2 from the AI's moves, so the actor without a handler added none.
    EXPECT_EQ(2u, m_xRecorder.m_uMoves);
}

TEST_F(ZTServerActorFrame, CrowdAndBodyguardSpeeds)
{
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        char const* szName;
        bool bBlocked;
        Tolva_Vector_3 xBlocker;
        float fExpected;
    };
    // A blocker counts when it lies ahead along the velocity: at z = +0.5 the speed drops from 1
    // to 0.8, at z = -0.5 it stays. The last row has a blocker ahead but a false answer, and the
    // position alone must not slow the actor.
    Case const kaxCases[] = {
        {"blocked by a back ahead", true, {0.0f, 0.0f, 0.5f}, 0.8f},
        {"walking away from it", true, {0.0f, 0.0f, -0.5f}, 1.0f},
        {"nothing in the way", false, {0.0f, 0.0f, 0.5f}, 1.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_bBlocked = rxCase.bBlocked;
        m_xRecorder.m_xBlocker = rxCase.xBlocker;
        Tolva_Vector_3 xVelocity(0.0f, 0.0f, 1.0f);
        rxAI.AdjustMovementVelocityForCollisions(xVelocity);
        EXPECT_FLOAT_EQ(rxCase.fExpected, xVelocity.z) << rxCase.szName;
    }

    // The bodyguard multiplier creeps by 0.001 a step within 0.6 and 1.4
    // and back to 1 once neither request is made.
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 1.0f);
    // The first request speeds the actor up and the second slows it down. 500 steps of 0.001 would
    // reach 1.5, so the expected 1.4 shows the upper limit. The velocity is reset for every step
    // of this loop, because the multiplier is applied to it each time and would otherwise
    // compound.
    rxAI.SetBodyguardRequests(true, false);
    for (unsigned int u = 0; u < 500; ++u)
        rxAI.AdjustMovementVelocityForBodyguards(xVelocity = Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(1.4f, rxAI.GetBodyguardSpeedMultiplier(), 1e-5f);
    EXPECT_NEAR(1.4f, xVelocity.z, 1e-5f);
    rxAI.SetBodyguardRequests(false, false);
    // With no request the multiplier moves back toward 1 by a single step, from 1.4 to 1.399, and
    // does not jump there. The slowing loop then has 1000 steps where 799 would do, which shows
    // the lower limit of 0.6.
    rxAI.AdjustMovementVelocityForBodyguards(xVelocity);
    EXPECT_NEAR(1.399f, rxAI.GetBodyguardSpeedMultiplier(), 1e-5f);
    rxAI.SetBodyguardRequests(false, true);
    for (unsigned int u = 0; u < 1000; ++u)
        rxAI.AdjustMovementVelocityForBodyguards(xVelocity);
    EXPECT_NEAR(0.6f, rxAI.GetBodyguardSpeedMultiplier(), 1e-5f);
}

TEST_F(ZTServerActorFrame, FacingTestAndMovementDirection)
{
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    EXPECT_FALSE(rxActor.IsFacingDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.5f));   // no client half
    MakeClient(5001);   // faces +Z
    struct Case
    {
        Tolva_Vector_3 xDirection;
        float fCosine;
        bool bExpected;
    };
    // The direction is flattened and normalised before it is compared with the client half's
    // facing. (1, 0, 1) has a cosine of about 0.707, so it fails 0.8 and passes 0.7. A vertical
    // direction has nothing left after flattening and must fail even at -1, a limit that any real
    // heading would meet.
    Case const kaxCases[] = {
        {{0.0f, 5.0f, 2.0f}, 0.9f, true},    // only the horizontal part counts
        {{1.0f, 0.0f, 1.0f}, 0.8f, false},   // 45 degrees off
        {{1.0f, 0.0f, 1.0f}, 0.7f, true},
        {{0.0f, 1.0f, 0.0f}, -1.0f, false},  // straight down: no heading
    };
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxCase.bExpected, rxActor.IsFacingDirection(rxCase.xDirection, rxCase.fCosine));

    // A zero direction cannot be normalised and ends up as +z. The forced direction is normalised
    // as well, (3, 0, 4) to (0.6, 0, 0.8), and leaves a mark that it was forced.
    rxActor.SetMovementDirection(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetMovementDirection().z);
    rxActor.ForceMovementDirection(Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    EXPECT_FLOAT_EQ(0.6f, rxActor.GetMovementDirection().x);
    EXPECT_TRUE(rxActor.IsMovementDirectionForced());
}

TEST_F(ZTServerActorFrame, AIFallsOnlyWithNoGroundWithinReach)
{
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    m_xRecorder.m_xContact = {};   // out of contact with the floor
    struct Case
    {
        float fGround;
        bool bPending;
    };
    // The probe is a little longer than 0.8, so a floor at exactly 0.8 still counts as within
    // reach and 0.81 does not. Missing the floor makes the fall pending and no more; the falling
    // state itself needs further steps, as the next part shows.
    Case const kaxCases[] = {{0.79f, false}, {0.8f, false}, {0.81f, true}, {100.0f, true}};
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxAI = MakeServer(uGuid++);
        m_xRecorder.m_fGround = rxCase.fGround;
        rxAI.UpdateAIFalling();
        EXPECT_FLOAT_EQ(0.8001f, m_xRecorder.m_fProbeLength);
        EXPECT_EQ(rxCase.bPending, rxAI.IsFallPending()) << rxCase.fGround;
        EXPECT_FALSE(rxAI.IsFalling());
    }

    // Pending, a prone AI falls once more than 0.2 s pass without touching
    // down, and crouches; touching down lands it.
    m_xRecorder.m_fGround = 100.0f;
    ZT_ServerEntity_Actor& rxAI = MakeServer(5020);
    // The stance is forced to prone so that the change to crouching, 0, can be seen when the fall
    // starts.
    rxAI.SetStance(1, false, true);
    ASSERT_EQ(1, rxAI.GetCurrentStance());
    rxAI.UpdateAIFalling();
    ASSERT_TRUE(rxAI.IsFallPending());
    rxAI.UpdateAIFalling();   // 0.1 s
    rxAI.UpdateAIFalling();   // 0.2 s
    EXPECT_FALSE(rxAI.IsFalling());
    rxAI.UpdateAIFalling();   // 0.3 s
    EXPECT_TRUE(rxAI.IsFalling());
    EXPECT_FALSE(rxAI.IsFallPending());
    // The traversal state goes to 11 as the fall begins and to 12 on landing, the same two values
    // the next test names kiFalling and kiImpact.
    EXPECT_EQ(11, rxAI.GetTraversalState());
    EXPECT_EQ(0, rxAI.GetCurrentStance());
    m_xRecorder.m_xContact.bTouchedDown = true;
    rxAI.UpdateAIFalling();
    EXPECT_FALSE(rxAI.IsFalling());
    EXPECT_EQ(12, rxAI.GetTraversalState());

    // A pending fall that touches down in time never falls; players never.
    ZT_ServerEntity_Actor& rxCaught = MakeServer(5021);
    m_xRecorder.m_xContact = {};
    rxCaught.UpdateAIFalling();
    m_xRecorder.m_xContact.bTouchedDown = true;
    // The touch-down arrives after the fall became pending but before the 0.2 s are over. It must
    // clear the pending mark and leave the actor not falling.
    rxCaught.UpdateAIFalling();
    EXPECT_FALSE(rxCaught.IsFallPending());
    EXPECT_FALSE(rxCaught.IsFalling());
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5022);
    rxPlayer.MakePlayer(1000);
    m_xRecorder.m_xContact = {};
    rxPlayer.UpdateAIFalling();
    EXPECT_FALSE(rxPlayer.IsFallPending());
}

// On the ground, an AI that is neither falling nor about to stays as it is
// without a probe; one set falling by its traversal falls there, and one
// falling lands with the height it fell.
TEST_F(ZTServerActorFrame, AIOnTheGroundFallsOrLandsOnlyAsItsStateSays)
{
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    constexpr int kiFalling = 11;
    constexpr int kiImpact = 12;
    struct Case
    {
        bool bSupported;
        bool bFloorContact;
        bool bWasFalling;
        int iTraversal;
        bool bFalling;
        int iTraversalAfter;
        float fHeight;
    };
    // The rows differ in the kind of contact, in whether the actor was already falling and in its
    // traversal state. Either contact, support or floor, is enough to land a falling actor. A
    // traversal state of 11 starts a fall even on the ground, while an actor with neither reason
    // keeps its state.
    Case const kaxCases[] = {
        {true, false, false, 0, false, 0, 0.0f},                // standing: nothing
        {false, true, false, 0, false, 0, 0.0f},                // on the floor alone: nothing
        {true, true, false, kiFalling, true, kiFalling, 0.0f},  // the traversal falls
        {false, true, true, kiFalling, false, kiImpact, 2.0f},  // falling: lands on the floor
        {true, false, true, 0, false, kiImpact, 2.0f},          // and where it is supported
    };
    unsigned int uGuid = 5030;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxAI = MakeServer(uGuid++);
        if (rxCase.bWasFalling)
        {
            // The fall has to begin before the move: it starts at y = 0, and being put at y = 2,
            // lower down, makes a fall of 2 units. The traversal state is set afterwards so that
            // the row's value is the one the step sees.
            rxAI.BeginFalling();
            rxAI.TeleportTo(Tolva_Vector_3(0.0f, 2.0f, 0.0f), Tolva_Matrix_3x3(), false);
        }
        rxAI.SetTraversalState(rxCase.iTraversal);
        m_xRecorder.m_xContact = {};
        m_xRecorder.m_xContact.bSupported = rxCase.bSupported;
        m_xRecorder.m_xContact.bFloorContact = rxCase.bFloorContact;
        m_xRecorder.m_xContact.bTouchedDown = true;   // either contact touches down
        // Set to 0 so that the unchanged value proves no ground probe was made. On the ground
        // there is nothing to look for.
        m_xRecorder.m_fProbeLength = 0.0f;
        rxAI.UpdateAIFalling();
        SCOPED_TRACE(uGuid);
        EXPECT_EQ(0.0f, m_xRecorder.m_fProbeLength);
        EXPECT_EQ(rxCase.bFalling, rxAI.IsFalling());
        EXPECT_FALSE(rxAI.IsFallPending());
        EXPECT_EQ(rxCase.iTraversalAfter, rxAI.GetTraversalState());
        EXPECT_FLOAT_EQ(rxCase.fHeight, rxAI.GetFallHeight());
    }
}

// The player whose shot last hurt a faller.
class FallAttacker final : public ZT_StatTracker_Neighbours
{
public:
    static constexpr unsigned int kuDamager = 7001;
    static constexpr unsigned int kuPlayerInfo = 7100;
    // Gives the player info for the one known damager and default facts for everybody else, so a
    // score credited to kuPlayerInfo must have come through kuDamager.
    AttackerFacts GetAttacker(unsigned int uGuid) const override
    {
        AttackerFacts xFacts;
        if (uGuid == kuDamager)
            xFacts.m_uPlayerInfo = kuPlayerInfo;
        return xFacts;
    }
};

TEST_F(ZTServerActorFrame, FallDamageByTheLastClassExceeded)
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    // The blueprint tree is built before anything reads it: a parent, then one child per fall
    // class, then the linkage, and last the load into the client actor's static tables. Loading
    // earlier would find no classes.
    unsigned int const kuPlayer = 0xC53E9AE1u;
    Add(kuPlayer, 0x996C0DCCu);
    // Classes 0-4: thresholds 1-5 units, damage 10-50 % of the maximum health.
    for (int iClass = 0; iClass < 5; ++iClass)
    {
        unsigned int const uName = 0x60u + static_cast<unsigned int>(iClass);
        Tolva_Blueprint& rxBlueprint = Add(kuPlayer, uName);
        rxBlueprint.SetHashIDs(uName, 0x996C0DCCu);
        Set(rxBlueprint, 0x7E73E57Eu, iClass);
        Set(rxBlueprint, 0xB893D8A7u, static_cast<float>(iClass + 1));
        Set(rxBlueprint, 0x946F60B3u, 10.0f * static_cast<float>(iClass + 1));
    }
    Tolva_Blueprint_System::EstablishAllLinkage(kuPlayer);
    ZT_ClientEntity_Actor::IntialiseFallTypesData();
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    rxAI.SetMaxHealth(200.0f);
    struct Case
    {
        float fHeight;
        float fExpected;
    };
    // The damage comes from the last class whose threshold is exceeded, as a share of the maximum
    // health of 200. A fall of 1.0 only equals the first threshold and costs nothing; 1.5 exceeds
    // class 0 and costs 10 % = 20; 3.5 reaches class 2 and costs 30 % = 60; 40 ends in the last
    // class at 50 % = 100.
    Case const kaxCases[] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.5f, 20.0f}, {3.5f, 60.0f}, {40.0f, 100.0f}};
    for (Case const& rxCase : kaxCases)
        EXPECT_FLOAT_EQ(rxCase.fExpected, rxAI.GetFallDamage(rxCase.fHeight)) << rxCase.fHeight;
    // A guard on the set-up: each class must have received a threshold above 0, otherwise the
    // falls below would be measured against an incomplete table.
    for (unsigned int c = 0; c < ZT_ClientEntity_Actor::kuNumFallClasses; ++c)
        ASSERT_GT(ZT_ClientEntity_Actor::GetFallThreshold(0, c), 0.0f);

    // A landing that hurts scores a fall-to-death attack for the last
    // damager; one that hurts nothing scores nothing.
    FallAttacker xAttacker;
    ZT_StatTracker_Neighbours::Set(&xAttacker);
    ZT_StatTracker::Test_Reset();
    m_xRecorder.m_xContact = {};
    m_xRecorder.m_xContact.bTouchedDown = true;
    unsigned int uGuid = 5002;
    // Two falls with the same damager: 0.5 units is below the first threshold, 3.5 units hurts.
    // One score node afterwards means that a painless landing leaves no score.
    for (float fHeight : {0.5f, 3.5f})
    {
        ZT_ServerEntity_Actor& rxFaller = MakeServer(uGuid++);
        rxFaller.SetMaxHealth(200.0f);
        rxFaller.SetItemDamager(FallAttacker::kuDamager, 0);
        rxFaller.BeginFalling();
        rxFaller.TeleportTo(Tolva_Vector_3(0.0f, fHeight, 0.0f), Tolva_Matrix_3x3(), false);
        rxFaller.UpdateAIFalling();
        ASSERT_FALSE(rxFaller.IsFalling());
        EXPECT_FLOAT_EQ(fHeight, rxFaller.GetFallHeight());
    }
    ASSERT_EQ(1u, ZT_StatTracker::GetNumScoreNodes());
    // The damaging fall's request carries the actor's newest shot ticket.
    ZT_StatTracker::ScoreNode const* const pxNode = ZT_StatTracker::FindScoreNode(ZT_MessageBuffer::GetCurrentShotTicket());
    ASSERT_NE(nullptr, pxNode);
    // The attack type is packed in a bit field of the node's flags, so it has to be masked and
    // shifted down before it can be compared.
    EXPECT_EQ(static_cast<unsigned int>(ZT_ATTACK_TYPE_FALL_TO_DEATH), (pxNode->m_usFlags & ZT_AttackFlags::kuAttackTypeMask) >> ZT_AttackFlags::kuAttackTypeShift);
    EXPECT_EQ(FallAttacker::kuPlayerInfo, pxNode->m_uPlayerInfo);
    ZT_StatTracker::Test_Reset();
    ZT_StatTracker_Neighbours::Set(nullptr);

    // The class tables go back to empty for the tests that follow.
    Tolva_Blueprint_System::Shutdown();
    // The fall tables are static and survive this test. Loading them again from an empty blueprint
    // system empties them, so the rest of the run does not inherit these thresholds.
    Tolva_Blueprint_System::Initialise();
    ZT_ClientEntity_Actor::IntialiseFallTypesData();
}
TEST_F(ZTServerActorFrame, WeaponCarriageByAlertState)
{
    // Held categories are a bit mask while the one in hand is a plain number: the pistol is
    // category 1 and bit 1 << 1, the rifle category 2 and the SMG category 3.
    constexpr unsigned int kuRifle = 1u << 2, kuSMG = 1u << 3, kuPistol = 1u << 1;
    enum Action
    {
        kNone,
        kStow,
        kUnstow,
        kSwitchRifle,
        kSwitchSMG
    };
    struct Case
    {
        char const* szName;
        int iAlert;
        unsigned int uHeld;
        unsigned int uOnHand;
        bool bOut;
        unsigned int uLocks;
        bool bKeepOut;
        bool bSquad;
        bool bAtCoverNode;
        Action eExpected;
    };
    // On alert 4 the AI switches to a rifle, else to an SMG, unless it is in hand or an unstow
    // lock is held; with neither it stows, except at a cover node. On alert 2 it takes a stowed
    // weapon out when told to keep it out or when it has nothing suitable. On alert 0 it stows a
    // weapon that is out when it has nothing suitable, or in the row with the keep-out switch and
    // a squad.
    Case const kaxCases[] = {
        {"alerted draws the rifle first", 4, kuRifle | kuSMG, 1, true, 0, false, false, false, kSwitchRifle},
        {"alerted, an SMG only", 4, kuSMG | kuPistol, 1, true, 0, false, false, false, kSwitchSMG},
        {"alerted, the rifle in hand", 4, kuRifle, 2, true, 0, false, false, false, kNone},
        {"alerted, unstow locked", 4, kuRifle, 1, true, 1, false, false, false, kNone},
        {"alerted, nothing suitable: stows", 4, kuPistol, 1, true, 0, false, false, false, kStow},
        {"alerted, nothing suitable, at a cover node", 4, kuPistol, 1, true, 0, false, false, true, kNone},
        {"suspicious, keeping it out: unstows", 2, kuRifle, 2, false, 0, true, false, false, kUnstow},
        {"suspicious with a rifle: nothing", 2, kuRifle, 2, false, 0, false, false, false, kNone},
        {"suspicious, nothing suitable: unstows", 2, kuPistol, 1, false, 0, false, false, false, kUnstow},
        {"patrol, nothing suitable: stows", 0, kuPistol, 1, true, 0, false, false, false, kStow},
        {"patrol, keep-out switch, squad without the bit: stows", 0, kuRifle, 2, true, 0, true, true, false, kStow},
        {"patrol with a rifle: nothing", 0, kuRifle, 2, true, 0, false, true, false, kNone},
        {"patrol, stowed already", 0, kuPistol, 1, false, 0, false, false, false, kNone},
    };
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxAI = MakeServer(uGuid++);
        rxAI.SetKeepWeaponOut(rxCase.bKeepOut);
        // Set for every row so that unstowing can be seen to cancel it; the check after the step
        // applies to the unstow rows only.
        rxAI.SetStowRequested(true);
        FrameRecorder::CarriageFacts& rxFacts = m_xRecorder.m_xCarriage;
        rxFacts = {};
        rxFacts.iAlertState = rxCase.iAlert;
        rxFacts.uHeldCategories = rxCase.uHeld;
        rxFacts.uOnHandCategory = rxCase.uOnHand;
        rxFacts.bItemOut = rxCase.bOut;
        rxFacts.uUnstowLocks = rxCase.uLocks;
        rxFacts.bHasSquad = rxCase.bSquad;
        rxFacts.bAtCoverNode = rxCase.bAtCoverNode;
        m_xRecorder.m_uSwitchedTo = m_xRecorder.m_uStows = m_xRecorder.m_uUnstows = 0;
        rxAI.UpdateWeaponCarriage();
        Action eDone = kNone;
        // Turns the counters into one action. Stowing is looked at first, then unstowing, then the
        // category switched to, so a step that did more than one would be reported by the first in
        // this order.
        if (m_xRecorder.m_uStows)
            eDone = kStow;
        else if (m_xRecorder.m_uUnstows)
            eDone = kUnstow;
        else if (m_xRecorder.m_uSwitchedTo == 2)
            eDone = kSwitchRifle;
        else if (m_xRecorder.m_uSwitchedTo == 3)
            eDone = kSwitchSMG;
        EXPECT_EQ(rxCase.eExpected, eDone) << rxCase.szName;
        if (rxCase.eExpected == kUnstow)
        {
            EXPECT_FALSE(rxAI.IsStowRequested()) << rxCase.szName;
        }
    }
    // Players and AI without a brain carry as they are told.
    m_xRecorder.m_xCarriage.iAlertState = 0;
    // These facts are those of the row that stows on patrol: pistol only and the item out. The
    // count staying at 0 is therefore due to the player's role, and after it to the missing brain.
    m_xRecorder.m_xCarriage.uHeldCategories = kuPistol;
    m_xRecorder.m_xCarriage.bItemOut = true;
    m_xRecorder.m_uStows = 0;
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5030);
    rxPlayer.MakePlayer(1000);
    rxPlayer.UpdateWeaponCarriage();
    m_xRecorder.m_bBrain = false;
    MakeServer(5031).UpdateWeaponCarriage();
    EXPECT_EQ(0u, m_xRecorder.m_uStows);
}
TEST_F(ZTServerActorFrame, DownedPlayerBleedsOutUnlessRevived)
{
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5001);
    rxPlayer.MakePlayer(1000);
    rxPlayer.SetStance(3, false, true);
    ASSERT_EQ(3, rxPlayer.GetCurrentStance());
    // With frames of 0.25 s the clock goes from 0.4 to 0.15 and then below 0, where the player is
    // killed and the clock is held at 0. The first update must take nothing off because a reviver
    // is set.
    rxPlayer.SetIncapacitationTimeLeft(0.4f);
    rxPlayer.SetReviverGuid(5002);   // being revived: the clock stands
    rxPlayer.UpdateBleedOut();
    EXPECT_FLOAT_EQ(0.4f, rxPlayer.GetIncapacitationTimeLeft());
    rxPlayer.SetReviverGuid(ZT_ServerEntity_Actor::kuNoGuid);
    rxPlayer.UpdateBleedOut();   // 0.15 left
    EXPECT_EQ(0u, m_xRecorder.m_uKilledWounded);
    rxPlayer.UpdateBleedOut();   // below 0: killed, once
    // The recorder's kill changes nothing about the actor, so this extra update would kill again
    // if the step did not know that it was done.
    rxPlayer.UpdateBleedOut();
    EXPECT_EQ(1u, m_xRecorder.m_uKilledWounded);
    EXPECT_EQ(0.0f, rxPlayer.GetIncapacitationTimeLeft());
}
TEST_F(ZTServerActorFrame, MarkupVolumeAndAwareness)
{
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    // Standing still outside any known volume asks nothing.
    m_xRecorder.m_xMarkup = {6001, true, true, 0.25f};
    rxAI.UpdateCurrentMarkupVolume();
    EXPECT_EQ(0u, m_xRecorder.m_uMarkupQueries);
    EXPECT_EQ(ZT_ServerEntity_Actor::kuNoGuid, rxAI.GetMarkupVolumeGuid());
    // Moving, it takes the volume's flags, and its factor with flag B.
    rxAI.SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxAI.SetMovementSpeed(1);
    struct Case
    {
        ZT_ServerActor_FrameNeighbours::MarkupVolume xVolume;
        float fExpectedFactor;
    };
    // The visibility factor is taken over only together with flag B: 0.25 with it, 1 without it. A
    // factor that is not a number is replaced by 1 even with flag B set, and the other fields are
    // still taken.
    Case const kaxCases[] = {
        {{6001, true, true, 0.25f}, 0.25f},
        {{6002, true, false, 0.25f}, 1.0f},
        {{6003, false, true, std::nanf("")}, 1.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_xMarkup = rxCase.xVolume;
        rxAI.UpdateCurrentMarkupVolume();
        EXPECT_EQ(rxCase.xVolume.uGuid, rxAI.GetMarkupVolumeGuid());
        EXPECT_EQ(rxCase.xVolume.bFlagA, rxAI.GetMarkupFlagA());
        EXPECT_EQ(rxCase.xVolume.bFlagB, rxAI.GetMarkupFlagB());
        EXPECT_FLOAT_EQ(rxCase.fExpectedFactor, rxAI.GetMarkupVisibilityFactor());
    }

    // AI have no vision score; a player unseen is "last seen" where it is.
    rxAI.UpdateAIAwarenessInformation();
    // The recorder would report 40, so the score of 0 shows that the AI's role alone keeps it from
    // having one.
    EXPECT_EQ(0u, rxAI.GetPlayerVisionScore());
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002, Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    rxPlayer.MakePlayer(1000);
    rxPlayer.UpdateAIAwarenessInformation();
    EXPECT_EQ(0u, rxPlayer.GetPlayerVisionScore());
    // Unseen, the player's last seen place is its own position, with z = 4. The recorder has
    // written z = 7 into the out parameter regardless, and that value may be used only once it
    // reports the player as seen.
    EXPECT_FLOAT_EQ(4.0f, rxPlayer.GetPlayerLastSeenPosition().z);
    m_xRecorder.m_bSeen = true;
    rxPlayer.UpdateAIAwarenessInformation();
    EXPECT_EQ(40u, rxPlayer.GetPlayerVisionScore());
    EXPECT_FLOAT_EQ(7.0f, rxPlayer.GetPlayerLastSeenPosition().z);
}

TEST_F(ZTServerActorFrame, MarkupVolumeAsksForTheChestOnlyWhereItIsUsed)
{
    // The chest is asked for where the movement speed counts the vision
    // restrictions at it or a volume is looked up there; an actor standing
    // still outside every volume with no speed asks for nothing, and every
    // case leaves the same fields as a pass that asked for the chest first.
    struct Case
    {
        char const* szName;
        bool bInVolume;
        bool bMoving;
        int iSpeed;
        unsigned int uChestQueries;
        unsigned int uMarkupQueries;
    };
    // Three things decide the lookups. A movement speed alone needs the chest but no volume;
    // moving, or being in a volume already, needs both. The last row matters because an actor that
    // stopped inside a volume must go on asking, or it would never notice that the volume changed.
    Case const kaxCases[] = {
        {"still, no speed", false, false, 0, 0, 0},
        {"still, walking speed", false, false, 1, 1, 0},
        {"moving, no speed", false, true, 0, 1, 1},
        {"still in a volume, no speed", true, false, 0, 1, 1},
    };
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        ZT_ServerEntity_Actor& rxAI = MakeServer(uGuid++, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
        m_xRecorder.m_xMarkup = {6001, true, true, 0.25f};
        // An actor enters a volume only while it moves, so it gets a velocity for this one step.
        // The velocity and speed of the row are set afterwards.
        if (rxCase.bInVolume)
        {
            rxAI.SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
            rxAI.UpdateCurrentMarkupVolume();
            ASSERT_EQ(6001u, rxAI.GetMarkupVolumeGuid()) << rxCase.szName;
        }
        rxAI.SetLinVelocity(rxCase.bMoving ? Tolva_Vector_3(0.0f, 0.0f, 1.0f) : Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        rxAI.SetMovementSpeed(rxCase.iSpeed);
        // The volume on offer changes from 6001 to 6002 and the counters restart, so the final
        // guid tells a new lookup from a value left over.
        m_xRecorder.m_xMarkup = {6002, false, true, 0.5f};
        m_xRecorder.m_uChestQueries = m_xRecorder.m_uMarkupQueries = 0;
        rxAI.UpdateCurrentMarkupVolume();
        EXPECT_EQ(rxCase.uChestQueries, m_xRecorder.m_uChestQueries) << rxCase.szName;
        EXPECT_EQ(rxCase.uMarkupQueries, m_xRecorder.m_uMarkupQueries) << rxCase.szName;
        bool const bLookedUp = rxCase.uMarkupQueries != 0;
        EXPECT_EQ(bLookedUp ? 6002u : ZT_ServerEntity_Actor::kuNoGuid, rxAI.GetMarkupVolumeGuid()) << rxCase.szName;
        EXPECT_FALSE(rxAI.GetMarkupFlagA()) << rxCase.szName;
        EXPECT_EQ(bLookedUp, rxAI.GetMarkupFlagB()) << rxCase.szName;
        EXPECT_FLOAT_EQ(bLookedUp ? 0.5f : 1.0f, rxAI.GetMarkupVisibilityFactor()) << rxCase.szName;
    }
}

TEST_F(ZTServerActorFrame, BuiltSoundMaskAnswersAsTheFullSearchWithOrWithoutMasks)
{
    // The built answer skips the search while no masker or transient mask
    // is held: each case gives what the search over both lists gives.
    using Masker = ZT_ServerEntity_SoundMasker;
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
    Tolva_Vector_3 const xElsewhere(40.0f, 0.0f, 2.0f);
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001, xAt);
    // The reference answer, written out in full: first a masker around the position, which counts
    // if it has any of the bits of kuMaskEverything, then the transient masks, then none. The
    // built version may take a shortcut but has to agree with this.
    auto const FullSearch = [](Tolva_Vector_3 const& rxPosition, unsigned int uStart) {
        Masker const* const pxMasker = Masker::GetVolumeThatContainsPosition(rxPosition, uStart);
        if (pxMasker && (pxMasker->GetMaskFlags() & Masker::kuMaskEverything))
            return pxMasker->GetGuid();
        return Masker::IsPositionInTransientMask(rxPosition) ? ZT_ServerEntity_Actor::kuTransientSoundMask : ZT_ServerEntity_Actor::kuNoGuid;
    };
    struct Case
    {
        char const* szName;
        bool bMaskerHere;
        unsigned int uMaskerFlags;
        bool bTransient;
        Tolva_Vector_3 xTransientAt;
        unsigned int uStart;
        unsigned int uExpected;
    };
    // The rows cover no mask at all, each kind alone, and both together. A masker of some sounds
    // must not hide a transient mask at the same place, and the start value, whether left over
    // from a transient mask or naming the masker itself, must not decide the answer. The mask
    // elsewhere is 39 units away.
    Case const kaxCases[] = {
        {"nothing held", false, 0, false, xAt, ZT_ServerEntity_Actor::kuNoGuid, ZT_ServerEntity_Actor::kuNoGuid},
        {"nothing held, was in a transient mask", false, 0, false, xAt, ZT_ServerEntity_Actor::kuTransientSoundMask,
         ZT_ServerEntity_Actor::kuNoGuid},
        {"transient mask here", false, 0, true, xAt, ZT_ServerEntity_Actor::kuNoGuid, ZT_ServerEntity_Actor::kuTransientSoundMask},
        {"transient mask elsewhere", false, 0, true, xElsewhere, ZT_ServerEntity_Actor::kuNoGuid, ZT_ServerEntity_Actor::kuNoGuid},
        {"masker of every sound here", true, Masker::kuMaskEverything, false, xAt, ZT_ServerEntity_Actor::kuNoGuid, 7101},
        {"masker of some sounds here", true, 1u << 2, false, xAt, 7101, ZT_ServerEntity_Actor::kuNoGuid},
        {"masker of some sounds, transient mask here", true, 1u << 2, true, xAt, ZT_ServerEntity_Actor::kuNoGuid,
         ZT_ServerEntity_Actor::kuTransientSoundMask},
    };
    ZT_ServerActor_FrameNeighbours xBuilt;
    for (Case const& rxCase : kaxCases)
    {
        Masker::ClearTransientMasks();
        // Declared inside the loop so that the masker is destroyed at the end of its row. Together
        // with the clearing of the transient list just before, each row starts with no mask held.
        std::unique_ptr<Masker> pxMasker;
        if (rxCase.bMaskerHere)
        {
            pxMasker = std::make_unique<Masker>(Masker::kusClassID, 7101);
            pxMasker->SetEntityActive(true);
            pxMasker->SetMaskFlags(rxCase.uMaskerFlags);
            pxMasker->SetPosition(xAt);
            pxMasker->SetRadius(3.0f);
        }
        if (rxCase.bTransient)
            Masker::AddTransientMask(rxCase.xTransientAt, 5.0f, 2.0f);
        unsigned int const uFound = xBuilt.FindSoundMask(rxActor, rxCase.uStart);
        EXPECT_EQ(rxCase.uExpected, uFound) << rxCase.szName;
        // The answer is compared twice: with the value written in the row and with the full
        // search. The first catches both going wrong in the same way, the second catches a
        // shortcut that departs from the search.
        EXPECT_EQ(FullSearch(xAt, rxCase.uStart), uFound) << rxCase.szName;
    }
    Masker::ClearTransientMasks();
}

// What the actor sends to server entities (itself included).
std::vector<unsigned short> g_ausSent;
// Stands in for the project's delivery to server entities. It notes the message's id and returns
// true without acting on it, so an actor does not react to its own message; a test that needs the
// effect, such as becoming inactive, applies it by hand.
bool RecordSent(Tolva_Message const* pxMessage)
{
    g_ausSent.push_back(pxMessage->usMsgID);
    return true;
}

// Adds a message recorder to the frame fixture. The delivery hook goes in after the base set-up
// and comes out before the base TearDown, so messages sent while the actors are being taken down
// are not recorded.
class ZTServerActorFrameMessages : public ZTServerActorFrame
{
protected:
    void SetUp() override
    {
        ZTServerActorFrame::SetUp();
        g_ausSent.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordSent;
    }
    void TearDown() override
    {
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        ZTServerActorFrame::TearDown();
    }
};

TEST_F(ZTServerActorFrameMessages, ControlReturnAndCutsceneStepAside)
{
    // A player's actor under AI control whose return is pending asks for it
    // once.
    ZT_ServerEntity_Actor& rxHeld = MakeServer(5001);
    // Both bits are needed for the request. The first update sends it and clears the pending bit,
    // which is why the second update sends nothing.
    rxHeld.SetFlags(rxHeld.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayerUnderAI | ZT_ServerEntity_Actor::kuFlagControlReturnPending);
    rxHeld.Update();
    rxHeld.Update();
    EXPECT_EQ((std::vector<unsigned short>{ZT_ServerEntity_Actor::kusMsgConvertAIToPlayer}), g_ausSent);
    EXPECT_FALSE(rxHeld.GetFlags() & ZT_ServerEntity_Actor::kuFlagControlReturnPending);

    struct Case
    {
        char const* szName;
        bool bPlayer;
        bool bActive;
        unsigned int uCutsceneState;
        unsigned int uVehicle;
        bool bExpectDeactivate;
    };
    unsigned int const kuStays = ZT_ServerEntity_Actor::kuFlagStaysThroughCutscenes;
    unsigned int const kuMarked = ZT_ServerEntity_Actor::kuFlagDeactivatedForCutscene;
    // Only an active AI on foot with neither cutscene bit set steps aside. Every other row changes
    // one condition, or sets both bits, and must keep its bits and send nothing.
    Case const kaxCases[] = {
        {"active AI", false, true, 0, ZT_ServerEntity_Actor::kuNoGuid, true},
        {"inactive AI", false, false, 0, ZT_ServerEntity_Actor::kuNoGuid, false},
        {"AI whose blueprint keeps it in play", false, true, kuStays, ZT_ServerEntity_Actor::kuNoGuid, false},
        {"AI still marked from an earlier cutscene", false, true, kuMarked, ZT_ServerEntity_Actor::kuNoGuid, false},
        {"AI with both bits", false, true, kuStays | kuMarked, ZT_ServerEntity_Actor::kuNoGuid, false},
        {"AI in a vehicle", false, true, 0, 6001, false},
        {"player", true, true, 0, ZT_ServerEntity_Actor::kuNoGuid, false},
    };
    m_xRecorder.m_bCutscene = true;
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        g_ausSent.clear();
        ZT_ServerEntity_Actor& rxActor = MakeServer(uGuid++);
        if (rxCase.bPlayer)
            rxActor.MakePlayer(1000);
        g_ausSent.clear();   // what MakePlayer sends its player
        rxActor.SetEntityActive(rxCase.bActive);
        // The two cutscene bits are replaced by the row's value and the other flags are kept.
        // Those others are noted next, so the test can show that the step touches the cutscene
        // bits alone.
        rxActor.SetFlags((rxActor.GetFlags() & ~ZT_ServerEntity_Actor::kuFlagsCutsceneState) | rxCase.uCutsceneState);
        rxActor.SetVehicleGuid(rxCase.uVehicle);
        unsigned int const uOtherFlags = rxActor.GetFlags() & ~ZT_ServerEntity_Actor::kuFlagsCutsceneState;
        rxActor.UpdateCutsceneDeactivation();
        unsigned int const uExpectedState = rxCase.bExpectDeactivate ? kuMarked : rxCase.uCutsceneState;
        EXPECT_EQ(uExpectedState, rxActor.GetFlags() & ZT_ServerEntity_Actor::kuFlagsCutsceneState) << rxCase.szName;
        EXPECT_EQ(uOtherFlags, rxActor.GetFlags() & ~ZT_ServerEntity_Actor::kuFlagsCutsceneState) << rxCase.szName;
        EXPECT_EQ(rxCase.bExpectDeactivate ? 1u : 0u, g_ausSent.size()) << rxCase.szName;
    }

    // Marked for destruction: destroyed, and no other step runs.
    ZT_ServerEntity_Actor& rxDoomed = MakeServer(5020);
    // The update must destroy the actor and leave before the melee and other recorded steps, so
    // the list of steps stays empty.
    rxDoomed.SetMarkedForDestruction();
    m_xRecorder.m_axSteps.clear();
    rxDoomed.Update();
    EXPECT_TRUE(rxDoomed.IsDestroyed());
    EXPECT_TRUE(m_xRecorder.m_axSteps.empty());
}

// A cutscene's finish brings back, by the activate message to itself, each
// actor a cutscene deactivated and only those, through the cutscene layer's
// default answers; an actor gone since the count is not asked about.
TEST_F(ZTServerActorFrameMessages, ACutscenesFinishBringsBackTheActorsItDeactivated)
{
    m_xRecorder.m_bCutscene = true;
    ZT_ServerEntity_Actor& rxSteppedAside = MakeServer(5030);
    rxSteppedAside.SetEntityActive(true);
    rxSteppedAside.UpdateCutsceneDeactivation();
    ASSERT_TRUE(rxSteppedAside.IsDeactivatedForCutscene());
    rxSteppedAside.SetEntityActive(false);   // the deactivate message, delivered
    ZT_ServerEntity_Actor& rxOff = MakeServer(5031);   // inactive for another reason
    rxOff.SetEntityActive(false);
    ZT_ServerEntity_Actor& rxOn = MakeServer(5032);
    rxOn.SetEntityActive(true);

    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    // The count is taken before the indices are used. The cutscene layer addresses actors by
    // index, so the expectations below rest on the guid order 5030, 5031, 5032.
    ASSERT_EQ(3u, rxGame.GetNumServerActors());   // guid order: 5030, 5031, 5032
    // An actor's state is its first flag word, its cutscene state in bits 20
    // and 21.
    EXPECT_FALSE(rxGame.IsServerActorActive(0));
    EXPECT_EQ(rxSteppedAside.GetFlags(), rxGame.GetServerActorState(0));
    // The mark of a cutscene's deactivation is the upper of the two bits, bit 21, and so the
    // shifted value is 2. The actor that is inactive for another reason shows 0, and that
    // difference is what decides who is brought back.
    EXPECT_EQ(2u, (rxGame.GetServerActorState(0) >> 20) & 3u);
    EXPECT_FALSE(rxGame.IsServerActorActive(1));
    EXPECT_EQ(0u, (rxGame.GetServerActorState(1) >> 20) & 3u);
    EXPECT_TRUE(rxGame.IsServerActorActive(2));
    EXPECT_TRUE(rxGame.IsServerActorActive(3));   // past the count: nothing to bring back
    EXPECT_EQ(0u, rxGame.GetServerActorState(3));

    // A camera cutscene: its data holds cameras, and once finished it holds
    // the camera no longer.
    g_ausSent.clear();
    ZT_Cutscene xScene{Tolva_String("scene")};
    // A camera among the scene's actors makes it a scene that controls the camera. The assertion
    // makes sure of this, since the finish under test is that of a camera cutscene.
    xScene.m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA));
    ASSERT_TRUE(xScene.ControlsCamera());
    unsigned int const uFlagsBefore = rxSteppedAside.GetFlags();
    // Three actors exist and one message goes out: the finish wakes the marked one, clears its
    // mark and leaves the other inactive one alone. With the mark gone, a second finish finds
    // nobody.
    xScene.Finish();
    EXPECT_EQ((std::vector<unsigned short>{ZT_ServerEntity_Actor::kusMsgActivate}), g_ausSent);
    EXPECT_FALSE(rxSteppedAside.IsDeactivatedForCutscene());
    EXPECT_EQ(uFlagsBefore & ~ZT_ServerEntity_Actor::kuFlagDeactivatedForCutscene, rxSteppedAside.GetFlags())
        << "only the mark is cleared";
    EXPECT_FALSE(rxOff.IsDeactivatedForCutscene());

    // Finished again: nobody is marked any more, nothing is sent.
    g_ausSent.clear();
    xScene.Finish();
    EXPECT_TRUE(g_ausSent.empty());

    // Counted, then gone: its index answers as nobody's.
    rxOn.SetEntityActive(false);
    ASSERT_EQ(3u, rxGame.GetNumServerActors());
    m_axServers.back()->ShutdownAndDestroyBrain();
    // The actor is destroyed here while the count of 3 still stands. Asking about index 2 must now
    // give active and state 0, and sending to it or setting its state must do nothing. The
    // reference rxOn must not be used after this.
    m_axServers.pop_back();
    EXPECT_TRUE(rxGame.IsServerActorActive(2));
    EXPECT_EQ(0u, rxGame.GetServerActorState(2));
    rxGame.SendServerActorActivate(2);
    rxGame.SetServerActorState(2, 2u << 20);
    EXPECT_TRUE(g_ausSent.empty());
}

TEST_F(ZTServerActorFrame, UpdateStepsByRole)
{
    // AI: movement sounds only while running; the client's animation flags
    // reach the equipment and the melee step.
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    MakeClient(5001);
    // (Out of any AI's range the movement sounds' quiet time runs out at
    // once: the timer goes to 5 s.)
    rxAI.Update();
    EXPECT_EQ((std::vector<std::string>{"melee"}), m_xRecorder.m_axSteps);
    EXPECT_EQ(FrameRecorder::kuClientFlags, m_xRecorder.m_uHandledFlags) << "the equipment gets every bit";
    EXPECT_EQ(0x21u, m_xRecorder.m_uMeleeFlags);
    // The AI stands still, so its movement sound timer does not run. At speed 2 the same update
    // takes it to 5.
    EXPECT_FLOAT_EQ(0.0f, rxAI.GetMovementSoundTimer());
    m_xRecorder.m_axSteps.clear();
    rxAI.SetMovementSpeed(2);
    rxAI.Update();
    EXPECT_EQ((std::vector<std::string>{"melee"}), m_xRecorder.m_axSteps);
    EXPECT_FLOAT_EQ(5.0f, rxAI.GetMovementSoundTimer());

    // A player: sounds always, melee without flags, the resuscitation.
    m_xRecorder.m_axSteps.clear();
    m_xRecorder.m_uHandledFlags = 0;
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002);
    MakeClient(5002);
    rxPlayer.MakePlayer(1000);
    rxPlayer.Update();
    EXPECT_EQ((std::vector<std::string>{"melee", "resuscitation"}), m_xRecorder.m_axSteps);
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetMovementSoundTimer());
    // The handled flags were reset to 0 just before. They stay 0 because the client's flags are
    // passed on for an AI and not for a player, whose melee step also gets 0.
    EXPECT_EQ(0u, m_xRecorder.m_uHandledFlags);
    EXPECT_EQ(0u, m_xRecorder.m_uMeleeFlags);

    // Health is restored while up, regenerated only when the difficulty
    // has it; a downed player has neither.
    struct Case
    {
        char const* szName;
        bool bRegeneration;
        int iStance;
        std::vector<std::string> axExpected;
    };
    // Stance 2 is up and stance 3 is downed. Restoring comes before regenerating, and regeneration
    // depends on the difficulty's answer. In the downed row regeneration is switched on and still
    // neither step may run.
    Case const kaxCases[] = {
        {"up, no regeneration", false, 2, {"restore"}},
        {"up, regeneration", true, 2, {"restore", "regenerate"}},
        {"incapacitated", true, 3, {}},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_axSteps.clear();
        m_xRecorder.m_bRegeneration = rxCase.bRegeneration;
        rxPlayer.SetStance(rxCase.iStance, false, true);
        rxPlayer.ThreadedUpdate();
        EXPECT_EQ(rxCase.axExpected, m_xRecorder.m_axSteps) << rxCase.szName;
    }
}

TEST_F(ZTServerActorFrame, DeadAIBodyLockFollowsTheSleepingRagdoll)
{
    BrainMaker xNeighbours;
    ZT_Actor_Neighbours::Install(&xNeighbours);
    ZT_ServerEntity_Actor& rxBody = MakeServer(5001, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    MakeClient(5001);
    rxBody.RequestBodyLockRefresh();
    // Awake: nothing yet.
    rxBody.UpdateBodyLock(ZT_ClientEntity_Actor::FindActor(5001));
    EXPECT_EQ(-1, xNeighbours.m_iLockKind);
    EXPECT_TRUE(rxBody.IsBodyLockRefreshPending());
    // Asleep: a body lock (kind 2) is registered at the chest and the
    // weights go to the resting pose, 0.2 above the position plus 0.2 up
    // the floor's normal.
    m_xRecorder.m_bAsleep = true;
    rxBody.UpdateBodyLock(ZT_ClientEntity_Actor::FindActor(5001));
    EXPECT_EQ(2, xNeighbours.m_iLockKind);
    EXPECT_EQ(77u, rxBody.GetLockSpaceLock());
    EXPECT_FALSE(rxBody.IsBodyLockRefreshPending());
    ASSERT_EQ(1u, m_xRecorder.m_axWeights.size());
    EXPECT_EQ(1u, m_xRecorder.m_axWeights[0].uValue);
    // The ray starts 0.2 above the body, at y = -0.2, and the floor's normal adds another 0.2
    // upward, giving -0.4. The hit itself, which the recorder puts at y = 0.8, does not enter into
    // it.
    EXPECT_NEAR(-0.4f, m_xRecorder.m_axWeights[0].xAt.y, 1e-5f);
    EXPECT_NEAR(1.0f, m_xRecorder.m_axWeights[0].xAt.x, 1e-5f);
    EXPECT_NEAR(-0.2f, m_xRecorder.m_xRayFrom.y, 1e-5f);
    // Picked up: the lock goes; set down asleep, the lock moves and the
    // old weights come off before the new ones.
    rxBody.SetCarrierGuid(5002);
    rxBody.UpdateBodyLock(ZT_ClientEntity_Actor::FindActor(5001));
    EXPECT_EQ((std::vector<unsigned int>{77}), m_xRecorder.m_auLocksRemoved);
    // 0 means that no lock is held. It has to be cleared with the removal, or setting the body
    // down would act on a lock that no longer exists.
    EXPECT_EQ(0u, rxBody.GetLockSpaceLock());
    rxBody.SetCarrierGuid(ZT_ServerEntity_Actor::kuNoGuid);
    // Reset so that the 2 expected below can only come from a new registration after the body was
    // set down.
    xNeighbours.m_iLockKind = -1;
    rxBody.UpdateBodyLock(ZT_ClientEntity_Actor::FindActor(5001));
    EXPECT_EQ(2, xNeighbours.m_iLockKind);
    // The three entries are: weights put on at the first rest, taken off again, and put on at the
    // new rest. Without the removal the old place would keep weights for a body that is no longer
    // there.
    ASSERT_EQ(3u, m_xRecorder.m_axWeights.size());
    EXPECT_EQ(0u, m_xRecorder.m_axWeights[1].uValue);
    EXPECT_EQ(1u, m_xRecorder.m_axWeights[2].uValue);
    // Without a floor below the body rests where it is.
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    m_xRecorder.m_bFloor = false;
    rxBody.GetBestRagdolledPosAndOri(xAt, xOrientation);
    EXPECT_FLOAT_EQ(0.0f, xAt.y);
    EXPECT_FLOAT_EQ(2.0f, xAt.z);
}

TEST_F(ZTServerActorFrame, ThreadedCopiesFromTheClientHalfAndTheTargetedPlayer)
{
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    MakeClient(5001);
    m_xRecorder.m_xClient.uVehicleGuid = 6001;
    m_xRecorder.m_xClient.bSequencePositionsActor = true;
    // Set beforehand so that the copy from the client half can be seen to clear it, while the
    // facts mark the actor as placed by its sequence.
    rxAI.SetSequencePlayingMarked(true);
    rxAI.ThreadedUpdate();
    EXPECT_EQ(6001u, rxAI.GetVehicleGuid());
    EXPECT_FALSE(rxAI.HasNoVehicle());
    EXPECT_TRUE(rxAI.IsSequencePositioned());
    EXPECT_FALSE(rxAI.IsSequencePlayingMarked());
    // Mounting: the vehicle guid is not copied.
    m_xRecorder.m_xClient.uVehicleGuid = ZT_ServerEntity_Actor::kuNoGuid;
    m_xRecorder.m_xClient.bMountingOrDismounting = true;
    rxAI.ThreadedUpdate();
    EXPECT_EQ(6001u, rxAI.GetVehicleGuid());

    // A crouching player captures its luminance bones once, when its client
    // half settled in the same stance.
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002);
    MakeClient(5002);
    rxPlayer.MakePlayer(1000);
    rxPlayer.SetStance(0, false, true);
    m_xRecorder.m_xClient = {};
    m_xRecorder.m_xClient.iStance = 0;
    // The stances already match, yet the client half is still between two of them, so nothing may
    // be captured. Once it has settled, the first update captures and the second does not repeat
    // it: one entry for stance 0.
    m_xRecorder.m_xClient.bBetweenStances = true;
    rxPlayer.ThreadedUpdate();
    EXPECT_FALSE(rxPlayer.AreLuminanceBonesCaptured());
    m_xRecorder.m_xClient.bBetweenStances = false;
    rxPlayer.ThreadedUpdate();
    rxPlayer.ThreadedUpdate();
    EXPECT_TRUE(rxPlayer.AreLuminanceBonesCaptured());
    EXPECT_EQ((std::vector<int>{0}), m_xRecorder.m_aiBoneStances);

    // An AI whose brain's best threat is the player marks the player info;
    // its brain's aim is stepped with the frame's game time.
    BrainMaker xBrains;
    ZT_Actor_Neighbours::Install(&xBrains);
    // Player info 1000 belongs to the player that was made with that number. The AI's threat is
    // given as the player actor's guid, 5002, so the step has to find its way from the actor to
    // this info.
    ZT_ServerEntity_PlayerInfo xInfo(1000, false);
    rxAI.CreateAndInitialiseBrain();
    ASSERT_NE(nullptr, rxAI.GetBrain());
    m_xRecorder.m_uThreat = 5002;
    rxAI.ThreadedUpdate();
    EXPECT_TRUE(xInfo.IsTargetedByAI());
    EXPECT_FLOAT_EQ(0.25f, m_xRecorder.m_fAimStep);
}

TEST_F(ZTServerActorFrame, LoudestOwnSoundOfAPlayer)
{
    Kovo_System::Initialise();
    Kovo_Sound_Registry* const pxRegistry = Kovo_System::GetSoundRegistry();
    ASSERT_NE(nullptr, pxRegistry);
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5001);
    rxPlayer.MakePlayer(1000);
    // Another's sound, a kind AI do not take, then two equally loud kinds:
    // the later one wins.
    pxRegistry->RegisterSound(5002, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 1, 50.0f);
    pxRegistry->RegisterSound(5001, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 3, 40.0f);
    pxRegistry->RegisterSound(5001, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 2, 10.0f);
    pxRegistry->RegisterSound(5001, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0x10014, 10.0f);
    pxRegistry->RegisterSound(5001, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 1, 5.0f);
    rxPlayer.UpdateLoudestSound();
    EXPECT_EQ(0x10014u, rxPlayer.GetLoudestSoundKind());
    // AI keep none.
    ZT_ServerEntity_Actor& rxAI = MakeServer(5002);
    // This AI has guid 5002, the owner of the loudest sound in the registry. It still keeps 0, so
    // the role decides and not a lack of sounds.
    rxAI.UpdateLoudestSound();
    EXPECT_EQ(0u, rxAI.GetLoudestSoundKind());
    Kovo_System::Shutdown();
}

// Drives the movement modes: the client's drivers and the handler's moves.
class DriverRecorder final : public ZT_ServerActor_FrameNeighbours
{
public:
    bool GetMovementDrivers(ZT_ClientEntity_Actor const&, MovementDrivers& rxOut) override
    {
        rxOut = m_xDrivers;
        return true;
    }
    bool GetClientAnimVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xAnimVelocity;
        return true;
    }
    // Offers a turn of 1 about the y axis beside the animation's walk. A test can replace it with
    // a value that is not finite.
    bool GetClientAnimAngularVelocity(ZT_ClientEntity_Actor const&, float& rfYaw, Tolva_Vector_3& rxAxis) override
    {
        rfYaw = m_fAnimYaw;
        rxAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        return true;
    }
    void MoveByAngularAndLinearVelocity(ZT_ServerEntity_Actor&, float fYaw, Tolva_Vector_3 const&, Tolva_Vector_3 const& rxVelocity, bool bGravity) override
    {
        Record("angular", rxVelocity, bGravity);
        m_fYaw = fYaw;
    }
    void MoveByOrientationAndLinearVelocity(ZT_ServerEntity_Actor&, Tolva_Quat const&, Tolva_Vector_3 const& rxVelocity, bool bGravity) override
    {
        Record("orientation+velocity", rxVelocity, bGravity);
    }
    // The recorded value is a position in this mode and a velocity in the other two, so m_xValue
    // has to be read together with m_szMode.
    void MoveByOrientationAndPosition(ZT_ServerEntity_Actor&, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxPosition, bool bGravity) override
    {
        Record("orientation+position", rxPosition, bGravity);
        m_xOrientation = rxOrientation;
    }
    void UpdateRigTurning(ZT_ServerEntity_Actor const&, ZT_ClientEntity_Actor&) override { ++m_uRigTurns; }
    void AbortClientSequence(ZT_ClientEntity_Actor&) override { ++m_uAborts; }
    // Gives a ladder whose rails run from y = 0 up to y = -4. The attractor number 42 is what the
    // server half must have taken over once it has climbed.
    bool GetLadderFacts(ZT_ClientEntity_Actor const&, LadderFacts& rxOut) override
    {
        rxOut.uAttractor = 42;
        rxOut.axRails[0] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxOut.axRails[1] = Tolva_Vector_3(0.0f, -4.0f, 0.0f);
        return true;
    }
    // Keeps the latest move only. An empty mode name, after a test has cleared it, means that no
    // move was made.
    void Record(char const* szMode, Tolva_Vector_3 const& rxValue, bool bGravity)
    {
        m_szMode = szMode;
        m_xValue = rxValue;
        m_bGravity = bGravity;
    }
    MovementDrivers m_xDrivers;
    Tolva_Vector_3 m_xAnimVelocity{0.0f, 0.0f, 2.0f};
    float m_fAnimYaw = 1.0f;
    std::string m_szMode;
    Tolva_Vector_3 m_xValue{0.0f, 0.0f, 0.0f};
    bool m_bGravity = false;
    float m_fYaw = 0.0f;
    Tolva_Quat m_xOrientation;
    unsigned int m_uRigTurns = 0;
    unsigned int m_uAborts = 0;
};

TEST_F(ZTServerActorFrame, MovementModeByTheClientsDrivers)
{
    DriverRecorder xDrivers;
    ZT_ServerActor_FrameNeighbours::Set(&xDrivers);
    BrainMaker xHandlers;
    ZT_Actor_Neighbours::Install(&xHandlers);
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    ZT_Actor_Neighbours::Install(&m_xNoHandler);
    ZT_ClientEntity_Actor& rxClient = MakeClient(5001);
    ASSERT_TRUE(rxAI.HasPhysicsHandler());
    // The sources have values that cannot be confused: the position is (1, 2, 3), the drivers'
    // velocity is along x and the animation's velocity is along z. The recorded value therefore
    // shows which source was used.
    Tolva_Vector_3 const xMovePosition(1.0f, 2.0f, 3.0f);
    Tolva_Vector_3 const xMoveVelocity(0.5f, 0.0f, 0.0f);
    struct Case
    {
        char const* szName;
        bool bMove;
        unsigned int uMoveFlags;
        bool bSequence;
        int iPositioning;
        unsigned int uRotationSwitch;
        bool bNoGravity;
        char const* szMode;
        bool bGravity;
        Tolva_Vector_3 xValue;
    };
    // Read across the rows, 0x1000 takes the move's velocity, 0x2000 places the actor directly,
    // 0x0100 uses the move's own rotation, 0x0002 turns gravity off, and with neither position bit
    // the animation's velocity is used. 0x3000 is no known kind and moves nothing. A sequence has
    // the same three choices as 0, 1 and 2. In the last row the sequence would set a position, but
    // the move comes first.
    Case const kaxCases[] = {
        {"nothing drives: no-move mode", false, 0, false, 0, 0, false, "angular", true, {0.0f, 0.0f, 2.0f}},
        {"move, position from velocity", true, 0x1000, false, 0, 0, false, "angular", true, {0.5f, 0.0f, 0.0f}},
        {"move, set directly, no gravity", true, 0x2002, false, 0, 0, false, "orientation+position", false, {1.0f, 2.0f, 3.0f}},
        {"move, not used, own rotation", true, 0x0100, false, 0, 0, false, "orientation+velocity", true, {0.0f, 0.0f, 2.0f}},
        {"move, unknown kind moves nothing", true, 0x3000, false, 0, 0, false, "", false, {0.0f, 0.0f, 0.0f}},
        {"sequence, set directly", false, 0, true, 2, 1, false, "orientation+position", true, {1.0f, 2.0f, 3.0f}},
        {"sequence, from velocity, no gravity", false, 0, true, 1, 1, true, "orientation+velocity", false, {0.5f, 0.0f, 0.0f}},
        {"sequence, not used, anim rotation", false, 0, true, 0, 0, false, "angular", true, {0.0f, 0.0f, 2.0f}},
        {"a move wins over the sequence", true, 0x0000, true, 2, 1, false, "angular", true, {0.0f, 0.0f, 2.0f}},
    };
    for (Case const& rxCase : kaxCases)
    {
        xDrivers.m_szMode.clear();
        xDrivers.m_xValue = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        xDrivers.m_bGravity = false;
        ZT_ServerActor_FrameNeighbours::MovementDrivers& rx = xDrivers.m_xDrivers;
        rx = {};
        rx.bMove = rxCase.bMove;
        rx.uMoveFlags = rxCase.uMoveFlags;
        // The move and the sequence get the same figures, so the rows differ by which of them is
        // switched on and how, and not by the data.
        rx.xMovePosition = rx.xSequencePosition = xMovePosition;
        rx.xMoveVelocity = rx.xSequenceVelocity = xMoveVelocity;
        rx.bSequenceManager = rx.bSequencePositions = rxCase.bSequence;
        rx.iPositioning = rxCase.iPositioning;
        rx.uRotationSwitch = rxCase.uRotationSwitch;
        rx.bNoGravity = rxCase.bNoGravity;
        rxAI.UpdateMovement();
        EXPECT_EQ(std::string(rxCase.szMode), xDrivers.m_szMode) << rxCase.szName;
        EXPECT_EQ(rxCase.bGravity, xDrivers.m_bGravity) << rxCase.szName;
        EXPECT_NEAR(rxCase.xValue.x, xDrivers.m_xValue.x, 1e-5f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xValue.y, xDrivers.m_xValue.y, 1e-5f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xValue.z, xDrivers.m_xValue.z, 1e-5f) << rxCase.szName;
        EXPECT_EQ(0.0f, rxAI.GetYawSpeed()) << rxCase.szName;
    }
    // Turned to face +x, the animation's own walk (+z) and the move's
    // velocity, both the body's, go along +x.
    Tolva_Matrix_3x3 xFacingX;
    Tolva_Maths::OrientationFromDirection(xFacingX, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    rxAI.SetOrientation(xFacingX);
    for (unsigned int uFlags : {0x0000u, 0x1000u})
    {
        xDrivers.m_xDrivers = {};
        // With flags 0 no move is on and the animation's 2.0 is used; with 0x1000 the move's 0.5
        // is. Both point along the body's +z and must come out along +x.
        xDrivers.m_xDrivers.bMove = uFlags != 0;
        xDrivers.m_xDrivers.uMoveFlags = uFlags;
        xDrivers.m_xDrivers.xMoveVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.5f);
        rxAI.UpdateMovement();
        EXPECT_NEAR(uFlags ? 0.5f : 2.0f, xDrivers.m_xValue.x, 1e-5f) << uFlags;
        EXPECT_NEAR(0.0f, xDrivers.m_xValue.z, 1e-5f) << uFlags;
    }
    rxAI.SetOrientation(Tolva_Matrix_3x3());
    // A remote actor's rig turns; each update above turned it.
    EXPECT_EQ(0u, xDrivers.m_uRigTurns);
    xDrivers.m_xDrivers.bBodyRig = true;
    rxAI.UpdateMovement();
    EXPECT_EQ(1u, xDrivers.m_uRigTurns);

    // On a ladder the sequence's climb runs along the rails.
    xDrivers.m_xDrivers = {};
    xDrivers.m_xDrivers.bSequenceManager = xDrivers.m_xDrivers.bSequencePositions = true;
    xDrivers.m_xDrivers.uRotationSwitch = 1;
    // State 14 is one of the ladder's states. It is set on the client half, and the server half's
    // step picks up the attractor from there.
    rxClient.SetTraversalState(14);
    rxAI.UpdateMovement();
    EXPECT_EQ(42u, rxAI.GetLadderAttractor());
    EXPECT_EQ(std::string("orientation+velocity"), xDrivers.m_szMode);

    // An AI's sequence the client wants aborted: nothing moves on the
    // worker; the abort happens in the main-thread update, once.
    xDrivers.m_szMode.clear();
    xDrivers.m_xDrivers.bAbortRequested = true;
    // The movement step may run on a worker, so it only notes the wish to abort and moves nothing.
    // The sequence is ended by the main thread's Update, and the second Update shows that the note
    // is cleared once it has been acted on.
    rxAI.UpdateMovement();
    EXPECT_TRUE(xDrivers.m_szMode.empty());
    EXPECT_TRUE(rxAI.IsSequenceAbortQueued());
    EXPECT_EQ(0u, xDrivers.m_uAborts);
    rxAI.Update();
    rxAI.Update();
    EXPECT_EQ(1u, xDrivers.m_uAborts);
    EXPECT_FALSE(rxAI.IsSequenceAbortQueued());
}

// A driver whose velocity, position or orientation is not finite moves
// nothing; an animation turn that is not finite is no turn.
TEST_F(ZTServerActorFrame, NonFiniteDriversMoveNothing)
{
    DriverRecorder xDrivers;
    ZT_ServerActor_FrameNeighbours::Set(&xDrivers);
    BrainMaker xHandlers;
    ZT_Actor_Neighbours::Install(&xHandlers);
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    ZT_Actor_Neighbours::Install(&m_xNoHandler);
    MakeClient(5001);
    ASSERT_TRUE(rxAI.HasPhysicsHandler());
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    float const kfInf = std::numeric_limits<float>::infinity();
    Tolva_Vector_3 const xBad(kfNaN, 0.0f, 0.0f);
    Tolva_Quat const xBadTurn(kfNaN, 0.0f, 0.0f, 1.0f);
    using Drivers = ZT_ServerActor_FrameNeighbours::MovementDrivers;
    struct Case
    {
        char const* szName;
        // Each row spoils one input through this function, which starts from cleared drivers.
        // Lambdas without a capture convert to the plain pointer, and the two bad values are
        // passed in because such lambdas cannot capture them.
        void (*pfnSpoil)(Drivers&, Tolva_Vector_3 const&, Tolva_Quat const&);
        Tolva_Vector_3 xAnimVelocity;
    } const kaxCases[] = {
        {"animation velocity, no move", [](Drivers&, Tolva_Vector_3 const&, Tolva_Quat const&) {}, {0.0f, kfInf, 0.0f}},
        {"animation velocity, a move not placing",
         [](Drivers& rx, Tolva_Vector_3 const&, Tolva_Quat const&) { rx.bMove = true; }, {kfNaN, 0.0f, 0.0f}},
        {"move velocity",
         [](Drivers& rx, Tolva_Vector_3 const& rxBad, Tolva_Quat const&) {
             rx.bMove = true;
             rx.uMoveFlags = 0x1000;
             rx.xMoveVelocity = rxBad;
         }, {0.0f, 0.0f, 2.0f}},
        {"move position",
         [](Drivers& rx, Tolva_Vector_3 const& rxBad, Tolva_Quat const&) {
             rx.bMove = true;
             rx.uMoveFlags = 0x2000;
             rx.xMovePosition = rxBad;
         }, {0.0f, 0.0f, 2.0f}},
        {"move orientation, its own rotation",
         [](Drivers& rx, Tolva_Vector_3 const&, Tolva_Quat const& rxTurn) {
             rx.bMove = true;
             rx.uMoveFlags = 0x2100;
             rx.xMoveOrientation = rxTurn;
         }, {0.0f, 0.0f, 2.0f}},
        {"move orientation, not placing",
         [](Drivers& rx, Tolva_Vector_3 const&, Tolva_Quat const& rxTurn) {
             rx.bMove = true;
             rx.uMoveFlags = 0x0100;
             rx.xMoveOrientation = rxTurn;
         }, {0.0f, 0.0f, 2.0f}},
        {"sequence velocity",
         [](Drivers& rx, Tolva_Vector_3 const& rxBad, Tolva_Quat const&) {
             rx.bSequenceManager = rx.bSequencePositions = true;
             rx.iPositioning = 1;
             rx.xSequenceVelocity = rxBad;
         }, {0.0f, 0.0f, 2.0f}},
        {"sequence orientation",
         [](Drivers& rx, Tolva_Vector_3 const&, Tolva_Quat const& rxTurn) {
             rx.bSequenceManager = rx.bSequencePositions = true;
             rx.iPositioning = 1;
             rx.uRotationSwitch = 1;
             rx.xSequenceVelocity = Tolva_Vector_3(0.5f, 0.0f, 0.0f);
             rx.xSequenceOrientation = rxTurn;
         }, {0.0f, 0.0f, 2.0f}},
        {"sequence position",
         [](Drivers& rx, Tolva_Vector_3 const& rxBad, Tolva_Quat const&) {
             rx.bSequenceManager = rx.bSequencePositions = true;
             rx.iPositioning = 2;
             rx.uRotationSwitch = 1;
             rx.xSequencePosition = rxBad;
         }, {0.0f, 0.0f, 2.0f}},
    };
    for (Case const& rxCase : kaxCases)
    {
        xDrivers.m_szMode.clear();
        xDrivers.m_xDrivers = {};
        // Applied after the drivers are cleared, so nothing bad carries over from the row before.
        // The animation velocity comes from the row too: it is the bad input in the first two rows
        // and finite in the others, where it must not be used as a substitute.
        rxCase.pfnSpoil(xDrivers.m_xDrivers, xBad, xBadTurn);
        xDrivers.m_xAnimVelocity = rxCase.xAnimVelocity;
        rxAI.UpdateMovement();
        EXPECT_TRUE(xDrivers.m_szMode.empty()) << rxCase.szName << ": " << xDrivers.m_szMode;
    }
    // The animation's turn not finite: the walk goes on, unturned.
    xDrivers.m_xDrivers = {};
    xDrivers.m_xAnimVelocity = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    xDrivers.m_fAnimYaw = kfNaN;
    xDrivers.m_xDrivers.bMove = true;
    rxAI.UpdateMovement();
    EXPECT_EQ(std::string("angular"), xDrivers.m_szMode);
    // A bad turn is treated as a turn of 0 and the walk goes on with its 2.0. That differs from a
    // bad velocity, position or orientation, which cancels the move.
    EXPECT_EQ(0.0f, xDrivers.m_fYaw);
    EXPECT_NEAR(2.0f, xDrivers.m_xValue.z, 1e-5f);
}

// Answers a root attachment the test sets.
class RootAttachment final : public ZT_ServerActor_FrameNeighbours
{
public:
    // Claims a root attachment whatever the client half's state is, so the check for finite
    // figures has to be made by the actor that uses it.
    bool GetClientRootAttachment(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) override
    {
        rxPosition = m_xPosition;
        rxOrientation = m_xOrientation;
        return true;
    }
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

// An attached actor takes its place from its client half's root attachment;
// one whose position or orientation is not finite leaves it where it was.
TEST_F(ZTServerActorFrame, AnAttachedActorTakesOnlyAFiniteRootAttachment)
{
    RootAttachment xRoot;
    ZT_ServerActor_FrameNeighbours::Set(&xRoot);
    ZT_ServerEntity_Actor& rxRider = MakeServer(5101);
    MakeClient(5101);
    ASSERT_TRUE(rxRider.LinkToParent(5102, 0u, false));
    // A quarter turn, recognisable by the 1 at (1, 0), which a default orientation would not have
    // there. That single element shows below whether the old orientation is still in place.
    Tolva_Matrix_3x3 const xTurned(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    xRoot.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xRoot.m_xOrientation = xTurned;
    rxRider.UpdateMovement();
    ASSERT_NEAR(0.0f, (rxRider.GetPosition() - xRoot.m_xPosition).Magnitude(), 1e-5f);
    ASSERT_NEAR(1.0f, rxRider.GetOrientation()(1, 0), 1e-5f);

    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    Tolva_Matrix_3x3 xBadTurn = xTurned;
    xBadTurn(0, 0) = kfNaN;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    } const kaxCases[] = {
        {"position", Tolva_Vector_3(kfNaN, 5.0f, 6.0f), xTurned},
        {"orientation", Tolva_Vector_3(4.0f, 5.0f, 6.0f), xBadTurn},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        xRoot.m_xPosition = rxCase.xPosition;
        xRoot.m_xOrientation = rxCase.xOrientation;
        rxRider.UpdateMovement();
        EXPECT_NEAR(0.0f, (rxRider.GetPosition() - Tolva_Vector_3(1.0f, 2.0f, 3.0f)).Magnitude(), 1e-5f);
        EXPECT_TRUE(Tolva_IsFinite(rxRider.GetOrientation()));
        EXPECT_NEAR(1.0f, rxRider.GetOrientation()(1, 0), 1e-5f);
    }
    // The hook points to a local object, so it goes back to the fixture's recorder before the test
    // returns.
    ZT_ServerActor_FrameNeighbours::Set(&m_xRecorder);
}

TEST_F(ZTServerActorFrame, LadderClimbVelocity)
{
    // Rails from y = 0 (bottom) to y = -4 (top): the axis points up (-Y).
    Tolva_Vector_3 const xBottom(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xTop(0.0f, -4.0f, 0.0f);
    // The step decides how a correction is scaled. An offset no larger than the step is divided by
    // it, so 0.05 gives 0.5; a larger offset gives a speed of 1. The two meet at an offset equal
    // to the step.
    float const kfStep = 0.1f;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAnimation;
        Tolva_Vector_3 xBody;
        int iType;
        int iRung;
        bool bGoingDown;
        Tolva_Vector_3 xExpected;
    };
    Case const kaxCases[] = {
        // Other ladders: the climb along the axis with the animation's speed.
        {"climbing up", {0.0f, -1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0, false, {0.0f, -1.0f, 0.0f}},
        {"climbing down", {0.0f, 2.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0, false, {0.0f, 2.0f, 0.0f}},
        {"sideways animation: still", {1.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0, false, {0.0f, 0.0f, 0.0f}},
        // Off the line by 0.05 (within the step): the offset over the step.
        {"drifted off the rails", {0.0f, 0.0f, 0.0f}, {0.05f, -2.0f, 0.0f}, 0, 0, false, {-0.5f, 0.0f, 0.0f}},
        // Far off: the unit direction back.
        {"far off the rails", {0.0f, 0.0f, 0.0f}, {3.0f, -2.0f, 0.0f}, 0, 0, false, {-1.0f, 0.0f, 0.0f}},
        // Stepped, rung 2 of 5, steps of 0.5: the range is -1.5 to -1.0;
        // inside it nothing changes.
        {"stepped, inside the rung's range", {0.0f, 0.0f, 0.0f}, {0.0f, -1.2f, 0.0f}, 1, 2, false, {0.0f, 0.0f, 0.0f}},
        // Below the range by 0.05 (within the step): up by 0.05 / 0.1.
        {"stepped, a little low", {0.0f, 0.0f, 0.0f}, {0.0f, -0.95f, 0.0f}, 1, 2, false, {0.0f, -0.5f, 0.0f}},
        // Far below: the sign only.
        {"stepped, far low", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1, 2, false, {0.0f, -1.0f, 0.0f}},
        // Going down the range is -1.0 to -0.5: -0.7 is inside.
        {"stepped, going down", {0.0f, 0.0f, 0.0f}, {0.0f, -0.7f, 0.0f}, 1, 2, true, {0.0f, 0.0f, 0.0f}},
    };
    for (Case const& rxCase : kaxCases)
    {
        // The cases vary the animation, the body, the ladder type, the rung and the direction. The
        // rails, the rung spacing of 0.5 and the count of 5 rungs stay fixed, so the ranges named
        // in the rows follow from the rung number: rung 2 starts 2 x 0.5 = 1.0 up the rails.
        Tolva_Vector_3 const xVelocity = ZT_ServerEntity_Actor::GetLadderVelocity(rxCase.xAnimation, rxCase.xBody, kfStep, rxCase.iType, xBottom, xTop,
                                                                                 0.0f, 0.5f, 0.0f, 0.0f, rxCase.iRung, 5, rxCase.bGoingDown);
        EXPECT_NEAR(rxCase.xExpected.x, xVelocity.x, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.y, xVelocity.y, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.z, xVelocity.z, 1e-4f) << rxCase.szName;
    }
    // Rails at one height: no ladder to climb.
    Tolva_Vector_3 const xNone =
        ZT_ServerEntity_Actor::GetLadderVelocity(Tolva_Vector_3(0.0f, -1.0f, 0.0f), xBottom, kfStep, 0, xBottom, xBottom, 0.0f, 0.5f, 0.0f, 0.0f, 0, 5, false);
    // Rails of no length give no direction to climb in. The result must be exactly zero although
    // the animation does climb, and not the product of a division by zero.
    EXPECT_EQ(0.0f, xNone.MagnitudeSqd());
}

// The rays of the stand-nearby test and the handler's orientation resets.
class RayRecorder final : public ZT_ServerActor_FrameNeighbours
{
public:
    // Tells the two rays of the test apart by the environment flag: the floor ray answers with a
    // hit at y = 0.3, moved sideways by m_fFloorShift, and the sight ray answers only whether it
    // is blocked.
    bool CastRay(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, bool bEnvironmentOnly, Tolva_Vector_3& rxHit) override
    {
        if (bEnvironmentOnly)
        {
            m_xFloorFrom = rxFrom;
            m_xFloorTo = rxTo;
            rxHit = Tolva_Vector_3(rxFrom.x + m_fFloorShift, 0.3f, rxFrom.z);
            return m_bFloor;
        }
        m_xSightFrom = rxFrom;
        return m_bSightBlocked;
    }
    void ResetHandlerOrientation(ZT_ServerEntity_Actor&, Tolva_Quat const&) override { ++m_uHandlerResets; }
    void ResetBrainMovement(ZT_ServerEntity_Actor&) override { ++m_uBrainResets; }
    void RestoreNormalCollisionGroup(ZT_ServerEntity_Actor&) override { ++m_uGroupRestores; }
    bool m_bFloor = true;
    float m_fFloorShift = 0.0f;
    bool m_bSightBlocked = false;
    Tolva_Vector_3 m_xFloorFrom{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xFloorTo{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xSightFrom{0.0f, 0.0f, 0.0f};
    unsigned int m_uHandlerResets = 0;
    unsigned int m_uBrainResets = 0;
    unsigned int m_uGroupRestores = 0;
};

TEST_F(ZTServerActorFrame, StandNearbyPositionOnTheFloorInWaypointSpaceAndInSight)
{
    bool const bOwnNavigation = Tolva_AI_Navigation_System::GetThis() == nullptr;
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Initialise();
    // Waypoints at x = 0, 2, 4 on the floor y = 0.
    Tolva_TestWaypointGrid::Build(3, 1, 2.0f, 0.2f);
    RayRecorder xRays;
    ZT_ServerActor_FrameNeighbours::Set(&xRays);
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    struct Case
    {
        char const* szName;
        bool bFloor;
        float fFloorShift;
        bool bSightBlocked;
        bool bExpected;
    };
    // One row passes and each of the others fails a single condition. The shift of 1 puts the
    // floor hit at x = 3, halfway between the waypoints at 2 and 4, whose radius is 0.2, so it
    // lies in neither.
    Case const kaxCases[] = {
        {"free, on a waypoint", true, 0.0f, false, true},
        {"no floor below", false, 0.0f, false, false},
        {"floor outside waypoint space", true, 1.0f, false, false},
        {"sight blocked", true, 0.0f, true, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        xRays.m_bFloor = rxCase.bFloor;
        xRays.m_fFloorShift = rxCase.fFloorShift;
        xRays.m_bSightBlocked = rxCase.bSightBlocked;
        Tolva_Vector_3 xAt(9.0f, 9.0f, 9.0f);
        // The offset's height is dropped: only (2, 0) from the chest counts.
        EXPECT_EQ(rxCase.bExpected, rxActor.ResolveStandNearbyPosition(Tolva_Vector_3(2.0f, 5.0f, 0.0f), xAt)) << rxCase.szName;
        if (rxCase.bExpected)
        {
            // The position returned is at the height of the waypoints' floor, y = 0, although the
            // floor ray reported 0.3. The starting value of 9 makes sure that the answer was
            // really written.
            EXPECT_NEAR(2.0f, xAt.x, 1e-5f) << rxCase.szName;
            EXPECT_NEAR(0.0f, xAt.y, 1e-5f) << rxCase.szName;
        }
    }
    Tolva_Vector_3 xChest;
    rxActor.GetChestPosition(xChest);
    // From 0.6 above the chest, 1.2 down; sight from 0.3 above the feet.
    EXPECT_NEAR(xChest.y - 0.6f, xRays.m_xFloorFrom.y, 1e-5f);
    EXPECT_NEAR(1.2f, xRays.m_xFloorTo.y - xRays.m_xFloorFrom.y, 1e-5f);
    EXPECT_NEAR(-0.3f, xRays.m_xSightFrom.y, 1e-5f);
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(ZTServerActorFrame, TeleportsResetTheHandlerAndReviveTheIncapacitated)
{
    RayRecorder xResets;
    BrainMaker xHandlers;
    ZT_Actor_Neighbours::Install(&xHandlers);
    // The actor is made and first put in place before xResets is installed, so the teleport inside
    // MakeServer is not among the resets counted below.
    ZT_ServerEntity_Actor& rxAI = MakeServer(5001);
    ZT_ServerActor_FrameNeighbours::Set(&xResets);
    ASSERT_TRUE(rxAI.HasPhysicsHandler());
    rxAI.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    rxAI.SetOrientation(Tolva_Matrix_3x3());
    // One reset for the teleport and one for setting the orientation. The brain count stays 0
    // until the actor has a brain, and from then on a teleport resets the brain's movement as
    // well.
    EXPECT_EQ(2u, xResets.m_uHandlerResets);
    EXPECT_EQ(0u, xResets.m_uBrainResets);
    rxAI.CreateAndInitialiseBrain();
    ASSERT_NE(nullptr, rxAI.GetBrain());
    rxAI.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    EXPECT_EQ(1u, xResets.m_uBrainResets);

    // A downed player teleported by static message stands up crouching.
    ZT_ServerEntity_Actor& rxPlayer = MakeServer(5002);
    rxPlayer.MakePlayer(1000);
    rxPlayer.SetStance(3, false, true);
    ASSERT_EQ(3, rxPlayer.GetCurrentStance());
    // The revive time is taken from the server's absolute clock, so it is given a value that can
    // be recognised.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.5f);
    rxPlayer.TeleportByStaticMessage(Tolva_Vector_3(4.0f, 0.0f, 0.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(0, rxPlayer.GetCurrentStance());
    EXPECT_FLOAT_EQ(12.5f, rxPlayer.GetLastReviveTime());
    EXPECT_EQ(1u, xResets.m_uGroupRestores);
    EXPECT_FLOAT_EQ(4.0f, rxPlayer.GetPosition().x);
    // Standing up already: only the teleport.
    rxPlayer.TeleportByStaticMessage(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(1u, xResets.m_uGroupRestores);
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetPosition().x);
}

TEST_F(ZTServerActorFrame, SmallQueries)
{
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    // Traversal states: 13 to 17 are the ladder's.
    struct TraversalCase
    {
        int iState;
        bool bInTraversal;
        bool bOnLadder;
    };
    // The values sit on both sides of the ladder's limits: 12 and 18 are traversals but not on a
    // ladder, 13 and 17 are the first and last that are. State 0 means no traversal at all.
    for (TraversalCase const& rxCase : {TraversalCase{0, false, false}, TraversalCase{12, true, false}, TraversalCase{13, true, true},
                                        TraversalCase{17, true, true}, TraversalCase{18, true, false}})
    {
        rxActor.SetTraversalState(rxCase.iState);
        EXPECT_EQ(rxCase.bInTraversal, rxActor.IsInTraversal()) << rxCase.iState;
        EXPECT_EQ(rxCase.bOnLadder, rxActor.IsOnLadder()) << rxCase.iState;
        EXPECT_TRUE(rxActor.IsInTraversalType(rxCase.iState));
    }
    // Specialist weaponry by enemy type and the slot in hand (slot 2 here).
    struct WeaponCase
    {
        unsigned char ucType;
        bool bExpected;
    };
    for (WeaponCase const& rxCase : {WeaponCase{5, false}, WeaponCase{4, false}, WeaponCase{0, false}})
    {
        rxActor.SetEnemyType(rxCase.ucType);
        EXPECT_EQ(rxCase.bExpected, rxActor.IsUsingSpecialistWeaponry()) << int(rxCase.ucType);
    }
    // Needed because the fixture's recorder reports slot 2 without exception. With the slot free
    // to choose, type 5 counts as specialist with slot 1 in hand, and type 4 with slot 0 but not
    // with slot 1.
    struct SlotRecorder final : ZT_ServerActor_FrameNeighbours
    {
        bool GetOnHandSlot(ZT_ServerEntity_Actor const&, unsigned int& ruSlot) override
        {
            ruSlot = uSlot;
            return true;
        }
        unsigned int uSlot = 1;
    } xSlots;
    ZT_ServerActor_FrameNeighbours::Set(&xSlots);
    rxActor.SetEnemyType(5);
    EXPECT_TRUE(rxActor.IsUsingSpecialistWeaponry());
    rxActor.SetEnemyType(4);
    EXPECT_FALSE(rxActor.IsUsingSpecialistWeaponry());
    xSlots.uSlot = 0;
    EXPECT_TRUE(rxActor.IsUsingSpecialistWeaponry());
    ZT_ServerActor_FrameNeighbours::Set(&m_xRecorder);

    // Vehicle seat, anchor point, squad, the fixed answers.
    rxActor.SetVehicleSeat(2, 5);
    EXPECT_TRUE(rxActor.IsPassengerTypeInVehicle(2, 5));
    EXPECT_FALSE(rxActor.IsPassengerTypeInVehicle(2, 4));
    rxActor.AddAnchorPoint(7001);
    // Removing an anchor point other than the one held changes nothing; only the matching guid
    // clears it.
    rxActor.RemoveAnchorPoint(7002);
    EXPECT_EQ(7001u, rxActor.GetAnchorPointGuid());
    rxActor.RemoveAnchorPoint(7001);
    EXPECT_EQ(ZT_ServerEntity_Actor::kuNoGuid, rxActor.GetAnchorPointGuid());
    rxActor.SetSquadGuid(8001);
    EXPECT_EQ(8001u, rxActor.GetSquadGuid());
    EXPECT_FLOAT_EQ(0.6632251f, rxActor.GetCurrentPitchAngleLimit());
    EXPECT_FLOAT_EQ(3.0f, rxActor.GetAngularVelocityMovement());
    EXPECT_FLOAT_EQ(1.5f, rxActor.GetAngularVelocityMovementNewResolve());
    EXPECT_FLOAT_EQ(0.5f, rxActor.GetAngularVelocityMovementResolvingCollision());
    // Equipment updates while alive; a dead body that is not a ragdoll stops.
    EXPECT_TRUE(rxActor.ShouldUpdateEquipment());
    rxActor.SetHealth(0.0f);
    EXPECT_FALSE(rxActor.ShouldUpdateEquipment());
    // Focus watchers turn a stopped body's updates back on.
    rxActor.StopUpdating();
    // No watchers is no reason to start a stopped actor again. Only a count above 0 puts it back
    // on the update list.
    rxActor.OnFocusWatchersChange(0);
    EXPECT_FALSE(rxActor.IsOnUpdateableList());
    rxActor.OnFocusWatchersChange(1);
    EXPECT_TRUE(rxActor.IsOnUpdateableList());

    // The blueprint's surface type when set.
    unsigned int const uSurface = rxActor.GetSurfaceTypeHash();
    // The surface type was read once before this, without a blueprint value. The closing
    // comparison with that earlier answer makes sure that the expected 0x1234 comes from the
    // blueprint and was not the default all along.
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(rxActor.GetBlueprintTypeHash(), 5001);
    tolva_testblueprints::Set(rxBlueprint, ZT_ServerEntity_Actor::kuParamSurfaceType, 0x1234u);
    rxActor.SetBlueprint(rxActor.GetBlueprintTypeHash(), 5001);
    EXPECT_EQ(0x1234u, rxActor.GetSurfaceTypeHash());
    EXPECT_NE(0x1234u, uSurface);
}

TEST_F(ZTServerActorFrame, LastDamageRecordAndDeadBodiesInAdversarialPlay)
{
    ZT_ServerEntity_Actor& rxActor = MakeServer(5001);
    EXPECT_EQ(nullptr, rxActor.GetLastDamageMessage());
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_fDamage = 12.0f;
    rxActor.SetLastDamageMessage(xRequest);
    ZT_EntityDamage_RequestVictim const* const pxFirst = rxActor.GetLastDamageMessage();
    ASSERT_NE(nullptr, pxFirst);
    xRequest.m_fDamage = 30.0f;
    // The record is copied into storage the actor reuses: the pointer stays the same and its
    // contents change from 12 to 30. Whoever keeps the pointer sees the latest damage and not the
    // one it asked about.
    rxActor.SetLastDamageMessage(xRequest);
    EXPECT_EQ(pxFirst, rxActor.GetLastDamageMessage());
    EXPECT_FLOAT_EQ(30.0f, rxActor.GetLastDamageMessage()->m_fDamage);

    // Only a dead actor in adversarial play asks whether its body is kept.
    struct Keeper final : ZT_ServerActor_FrameNeighbours
    {
        bool ShouldKeepDeadBody(ZT_ServerEntity_Actor const&) override
        {
            ++uAsked;
            return false;
        }
        unsigned int uAsked = 0;
    } xKeeper;
    ZT_ServerActor_FrameNeighbours::Set(&xKeeper);
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    rxActor.SetHealth(0.0f);
    // The actor is dead in both calls and only the game mode differs. In the old mode the question
    // is not asked; in mode 4 it is asked once per create message.
    rxActor.MakeCreateMessage(0, false);
    EXPECT_EQ(0u, xKeeper.uAsked);
    ZT_Settings::SetGameMode(4);
    rxActor.MakeCreateMessage(0, false);
    EXPECT_EQ(1u, xKeeper.uAsked);
    ZT_Settings::SetGameMode(uOldMode);
    ZT_ServerActor_FrameNeighbours::Set(&m_xRecorder);
}
// The published pose takes the frame's position, velocity and orientation
// only when all fifteen figures are finite: any one of them an infinity of
// either sign or not a number keeps the pose published before; the largest,
// the smallest, a denormal and a negative zero are published as they are.
TEST_F(ZTServerActorFrame, APoseIsPublishedOnlyWhenEveryFigureIsFinite)
{
    ZT_ServerEntity_Actor& rxServer = MakeServer(5300);
    using Figures = std::array<float, 15>;   // position, velocity, orientation
    // Puts the fifteen figures into the actor, publishes, and returns the published ones as bit
    // patterns: 0 to 2 are the position, 3 to 5 the velocity, 6 to 14 the orientation. Bits are
    // compared because floats would hide two things: NaN does not equal itself, and -0 equals 0.
    auto const Publish = [&](Figures const& rxFigures) {
        Tolva_Matrix_3x3 xOrientation;
        std::memcpy(xOrientation.m, &rxFigures[6], sizeof(xOrientation.m));
        rxServer.TeleportTo(Tolva_Vector_3(rxFigures[0], rxFigures[1], rxFigures[2]), xOrientation, false);
        rxServer.SetLinVelocity(Tolva_Vector_3(rxFigures[3], rxFigures[4], rxFigures[5]));
        rxServer.PublishPose();
        ZT_ServerEntity_Actor::PoseSnapshot const& rxPose = rxServer.GetPublishedPose();
        Figures afPublished = {rxPose.xPosition.x, rxPose.xPosition.y, rxPose.xPosition.z,
                               rxPose.xVelocity.x, rxPose.xVelocity.y, rxPose.xVelocity.z};
        std::memcpy(&afPublished[6], rxPose.xOrientation.m, sizeof(rxPose.xOrientation.m));
        std::array<uint32_t, 15> auBits;
        std::memcpy(auBits.data(), afPublished.data(), sizeof(auBits));
        return auBits;
    };
    Figures const afGood = {1.0f, -2.0f, 3.0f, 0.5f, 0.0f, -0.25f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f};
    std::array<uint32_t, 15> auGood;
    std::memcpy(auGood.data(), afGood.data(), sizeof(auGood));
    float const kfInf = std::numeric_limits<float>::infinity();
    for (size_t u = 0; u < afGood.size(); ++u)
    {
        for (float const fBad : {kfInf, -kfInf, std::numeric_limits<float>::quiet_NaN()})
        {
            // The good pose is published again before each bad one, so the pose that must survive
            // is known, and a figure that slipped through in an earlier round cannot affect the
            // next.
            ASSERT_EQ(auGood, Publish(afGood));
            Figures afBad = afGood;
            afBad[u] = fBad;
            EXPECT_EQ(auGood, Publish(afBad)) << "figure " << u << " " << fBad;
        }
        // All of these are finite and must go out unchanged. The largest values matter most: their
        // squares overflow, so a check made through a length or a sum of squares would wrongly
        // refuse them, and each figure has to be tested by itself.
        for (float const fEdge : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(), -0.0f})
        {
            Figures afEdge = afGood;
            afEdge[u] = fEdge;
            std::array<uint32_t, 15> auEdge;
            std::memcpy(auEdge.data(), afEdge.data(), sizeof(auEdge));
            EXPECT_EQ(auEdge, Publish(afEdge)) << "figure " << u << " " << fEdge;
        }
    }
}
} // namespace zt_serverentity_actor_frame_test
