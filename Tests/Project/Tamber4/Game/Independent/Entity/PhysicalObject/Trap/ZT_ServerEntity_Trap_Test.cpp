/*
 * Checks the server's traps (mines, tripwires, body traps) from placement through triggering,
 * defusing, explosion, network streams and save records. A test registers a blueprint, places
 * traps from a placement payload, enlists soldiers, then calls Update by hand, one call standing
 * for 0.25 s. The traps ask their questions of a World double, which answers from settable members
 * and records the blasts it is handed. Replies to clients are caught by a ClientEnd listening on
 * the trap's guid. The blueprint must be registered before placing, because the payload names it
 * by hash, and the installed doubles are global, so they have to be taken out again.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_servertrap_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Trap = ZT_ServerEntity_Trap;
using Kind = ZT_Trap_Neighbours::Kind;
using Bytes = std::vector<unsigned char>;

// The hash that Blueprint registers by default and that Place writes into its payload. The two
// must agree, or the placement finds no blueprint and makes no trap.
constexpr unsigned int kuMine = 0xC0DE7001u;
constexpr unsigned int kuOwner = 9560; // no actor: the trap keeps the default side
// The side Enlist gives by default. The trigger tests rely on it differing from the side a trap
// placed by kuOwner ends up with.
constexpr unsigned int kuEnemy = 0xE4E4E4E4u;
// A power of two, so sums of frames are exact in floating point: two frames make exactly 0.5 and
// four exactly 1.0. The expected frame numbers below rest on that; a step such as 0.1 could reach
// a delay one frame late.
constexpr float kfDt = 0.25f;

// A soldier the trigger test meets: moving at a set velocity, a player or not.
class Soldier final : public ZT_ServerEntity_Actor
{
public:
    // The physical object is named here beside the actor because it is a virtual base, which the
    // most derived class has to construct itself.
    explicit Soldier(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    // Returns the velocity set by the test, not the body's, so a soldier can count as moving while
    // it stays at the spot it was put.
    Tolva_Vector_3 GetVelocity() const override { return m_xVelocity; }
    bool IsPlayer() const override { return m_bPlayer; }
    Tolva_Vector_3 m_xVelocity;
    bool m_bPlayer = false;
};

// The world as the traps see it: the actors' tree is the list of soldiers,
// rays are blocked at the heights asked, blasts are counted.
class World final : public ZT_Trap_Neighbours
{
public:
    // The box asked for is ignored and each listed soldier is reported, even one far outside.
    // Whether a soldier is in range is therefore decided by the trap's own checks, which is what
    // the distance cases exercise. Kinds other than actors find nothing.
    void Query(Kind eKind, Tolva_Bounding_Box const&, ZT_EntityBVH_TrapTest_Callback& rxCallback) const override
    {
        if (eKind == Kind::kActors)
            for (Soldier* pxSoldier : m_apxInside)
                rxCallback(*pxSoldier);
    }
    // Goes by the same list as Query, so taking a soldier off the list makes it both unfound and
    // no longer live.
    bool IsLive(Kind eKind, unsigned int uGuid) const override
    {
        return eKind == Kind::kActors &&
               std::any_of(m_apxInside.begin(), m_apxInside.end(), [&](Soldier const* px) { return px->GetGuid() == uGuid; });
    }
    unsigned int CastRay(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const&, float, unsigned int, bool) const override
    {
        // Soldiers stand at y = 0: the low ray starts at -0.1, the high at -1.
        bool const bLow = xStart.y > -0.5f;
        // A blocked ray answers with 0, which must differ from kuNoGuid, the answer for a ray that
        // met nothing. The start height alone tells the two rays apart, so the split at -0.5 has
        // to stay between -0.1 and -1.
        return (bLow ? m_bBlockLow : m_bBlockHigh) ? 0u : Trap::kuNoGuid;
    }
    // One answer for all objects: with the flag set, whatever the trap asks about counts as a
    // vehicle.
    bool IsVehicle(ZT_ServerEntity_PhysicalObject const&) const override { return m_bVehicles; }
    unsigned int GetDifficultyHash() const override { return m_uDifficulty; }
    float GetPlayerTriggerRadiusScale() const override { return m_fTriggerScale; }
    float GetPlayerDefuseScale() const override { return 1.0f; }
    bool IsBulletCamHolding() const override { return m_bHolding; }
    float GetBulletCamSectionDuration() const override { return m_fSection; }
    // The distance is written even when there is no ground, so a caller has to go by the return
    // value: with the default of -1 it gets false and a distance of -1. A distance of exactly 0
    // counts as ground.
    bool FindGroundBelow(Tolva_Vector_3 const&, float, unsigned int, float& rfDistance) const override
    {
        rfDistance = m_fGround;
        return m_fGround >= 0.0f;
    }
    bool m_bHolding = false;
    float m_fSection = 0.0f;
    float m_fGround = -1.0f; // below 0: no ground
    void CompleteExplosion(Trap const& rxTrap, unsigned int uAttacker, unsigned int uTicket) override
    {
        m_axCompleted.push_back({rxTrap.GetGuid(), uAttacker, uTicket});
    }
    // One explosion handed over for completion, kept as plain guids so that it can be compared
    // after the trap has changed.
    struct Completed
    {
        unsigned int uTrap, uAttacker, uTicket;
    };
    std::vector<Completed> m_axCompleted;
    // The overload chosen tells which shape of damage the trap built. Attack ID and attacker are
    // recorded here but not for cylindrical blasts, so those two members say nothing after a
    // bounding mine's explosion.
    void DeliverBlast(Trap const&, ZT_EntityDamage_RequestRadial const& rxBlast, bool) override
    {
        ++m_iRadial;
        m_uLastAttackID = rxBlast.m_uAttackID;
        m_fLastDamage = rxBlast.m_fDamage;
        m_uLastAttacker = rxBlast.m_uInstigatorGuid;
    }
    void DeliverBlast(Trap const&, ZT_EntityDamage_RequestCylindrical const& rxBlast, bool) override
    {
        ++m_iCylindrical;
        m_fLastDamage = rxBlast.m_fDamage;
        m_fLastHeight = rxBlast.m_fHalfHeight;
    }
    // Borrowed pointers; the fixture owns the soldiers. A test that runs several cases must
    // replace the list for each, or the previous case's soldier would still be seen.
    std::vector<Soldier*> m_apxInside;
    // These switches keep their values from case to case within a test, so a table-driven test
    // sets the ones it uses on each pass. GoogleTest builds a new fixture for each test, which
    // brings the defaults back.
    bool m_bBlockLow = false;
    bool m_bBlockHigh = false;
    bool m_bVehicles = false;
    unsigned int m_uDifficulty = ZT_Difficulty::kuMedium;
    float m_fTriggerScale = 1.0f;
    int m_iRadial = 0;
    unsigned int m_uLastAttackID = 0;
    int m_iCylindrical = 0;
    float m_fLastDamage = 0.0f;
    float m_fLastHeight = 0.0f;
    unsigned int m_uLastAttacker = 0;
};

// The victim requests the game object passes on to the damage system.
class Victims final : public ZT_PhysicalObject_Neighbours
{
public:
    // Counts instead of applying, so a trap hit here loses no health and the count alone shows
    // whether the request was passed on.
    void ReceiveAndApplyVictimRequest(Tolva_Message const&) override { ++m_iApplied; }
    int m_iApplied = 0;
};

// The client halves' end of what a trap sends to its guid.
class ClientEnd final : public Tolva_Entity_Client
{
public:
    // Built with the same guid as the trap, since that is the address the trap's messages to its
    // client half go to.
    explicit ClientEnd(unsigned int uGuid) : Tolva_Entity_Client(2, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
        // The payload is copied, so what is recorded does not depend on how long the message's
        // buffer lives. A message without data gives an empty range, whatever size it states.
        m_axReceived.push_back({pxMessage->usMsgID, Bytes(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        return true;
    }
    // The last message of that identifier (empty payload when none).
    Bytes Last(unsigned short usID) const
    {
        // Searches from the newest backwards, as a trap may send the same identifier more than
        // once. An empty result can mean no such message or one without payload, which is why the
        // tests check the size before reading bytes.
        for (auto it = m_axReceived.rbegin(); it != m_axReceived.rend(); ++it)
            if (it->first == usID)
                return it->second;
        return {};
    }
    std::vector<std::pair<unsigned short, Bytes>> m_axReceived;
};

// The trap parameters a test may vary. As constructed they describe a plain mine: triggered by
// proximity within 1.0, armed at once, no entries ignored, not thrown up and not running out by
// itself.
struct Tuning
{
    bool bProximity = true;
    float fTriggerRadius = 1.0f;
    float fArming = 0.0f;
    // Below 0 the trap has no lifetime and waits indefinitely; a value such as 1.0 makes it
    // explode after that many seconds, even without a trigger.
    float fLifetime = -1.0f;
    // How many entries into the trigger area are absorbed before one sets the trap off. It works
    // together with fRearm, the time that has to pass between entries.
    unsigned int uIgnore = 0;
    float fRearm = 0.0f;
    float fLaunchSpeed = 0.0f;
    // Counted from the triggering, while fFuseAfterLaunch counts from the throw. With 0.5 and 1.0
    // the explosion comes 1.5 s after the triggering.
    float fLaunchDelay = 0.0f;
    float fFuseAfterLaunch = 0.0f;
};

// Holds the doubles and owns all entities a test makes through its helpers. Traps, soldiers and
// clients stay allocated until TearDown even after they are destroyed in the game's sense, so a
// test can still ask a removed trap IsDestroyed.
class ZT_ServerEntityTrapTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The base's server and physics are up by now. The world goes in before any trap exists,
        // so no trap can ask a question of other neighbours.
        ZT_Trap_Neighbours::Install(&m_xWorld);
        // Sets the time step that each Update counts. Nothing advances it during a test, so time
        // passes for a trap only as its Update is called.
        Tolva_TimersTestAccess::SetGameTime(kfDt);
    }
    void TearDown() override
    {
        // The entities go first, while the world, the blueprints, the server and the physics they
        // were built on are still there. Moving the base's TearDown up would take the server and
        // physics away from under them.
        m_axClients.clear();
        m_axTraps.clear();
        m_axSoldiers.clear();
        // The installed pointer leads to a member of this fixture, which dies with the test. Left
        // in place, it would dangle for whatever runs next.
        ZT_Trap_Neighbours::Install(nullptr);
        // Blueprints are global and the tests all register the same hash, so they must not carry
        // over into the next test.
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    static Tolva_Blueprint& Blueprint(Tuning const& x, unsigned int uHash = kuMine)
    {
        // The reference is handed back so that a test can set further parameters on the same
        // blueprint, as the defuse kit cases do.
        Tolva_Blueprint& rxBP = Add(Trap::kuItemBlueprintTypeHash, uHash);
        Set(rxBP, Trap::kuParamProximityTrigger, x.bProximity);
        Set(rxBP, Trap::kuParamTriggerRadius, x.fTriggerRadius);
        Set(rxBP, Trap::kuParamArmingDelay, x.fArming);
        Set(rxBP, Trap::kuParamLifetime, x.fLifetime);
        Set(rxBP, Trap::kuParamIgnoreCount, static_cast<int>(x.uIgnore));
        Set(rxBP, Trap::kuParamRearmDelay, x.fRearm);
        Set(rxBP, Trap::kuParamLaunchSpeed, x.fLaunchSpeed);
        Set(rxBP, Trap::kuParamLaunchDelay, x.fLaunchDelay);
        Set(rxBP, Trap::kuParamFuseAfterLaunch, x.fFuseAfterLaunch);
        // Damage and cylinder height are fixed for all tests. The blast tests expect exactly these
        // numbers, 80 and 3, to arrive at the world, so a change here has to be made there too.
        Set(rxBP, Trap::kuParamDamage, 80.0f);
        Set(rxBP, Trap::kuParamCylinderHeight, 3.0f);
        return rxBP;
    }
    // Places a trap the way a client's request does, from a payload. Blueprint must have been
    // called first, since the payload names kuMine. The default partner 999 means no partner. A
    // wire is not recognised by its length: the stub in the tripwire test ends where it starts and
    // still has one.
    Trap& Place(Tolva_Vector_3 const& xAt = Tolva_Vector_3(), Tolva_Vector_3 const& xWireEnd = Tolva_Vector_3(),
                Tolva_Quat const& xWireOrientation = Tolva_Quat(), bool bChained = false, unsigned int uPartner = 999,
                unsigned int uOwner = kuOwner)
    {
        ZT_Message_CreateTrap xPlacement;
        xPlacement.xPosition = xAt;
        xPlacement.uBlueprintHash = kuMine;
        xPlacement.xWireEndPosition = xWireEnd;
        xPlacement.xWireEndOrientation = xWireOrientation;
        xPlacement.bChained = bChained;
        xPlacement.uChainedPartnerGuid = uPartner;
        Trap* pxTrap = Trap::Create(&xPlacement, uOwner, false);
        EXPECT_NE(pxTrap, nullptr);
        // The fixture takes ownership here, so the reference returned is good until TearDown and
        // the caller must not delete the trap.
        m_axTraps.emplace_back(pxTrap);
        return *pxTrap;
    }
    // Gives a soldier what the trap checks look at: a body with a box, a place, a velocity, a side
    // and health. The guid must not be in use by another soldier of the same test, because
    // enlisted soldiers live on until TearDown.
    Soldier& Enlist(unsigned int uGuid, Tolva_Vector_3 const& xAt, Tolva_Vector_3 const& xVelocity, unsigned int uSide = kuEnemy)
    {
        m_axSoldiers.emplace_back(new Soldier(uGuid));
        Soldier& rxSoldier = *m_axSoldiers.back();
        // A body is made only when the soldier has none yet, so one that its construction may have
        // provided is kept.
        if (!rxSoldier.GetPhysicsObject())
            rxSoldier.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
        // All soldiers share this one box, so it must not be changed for a single soldier. It
        // reaches 0.3 to each side, which matters where a distance is measured to the box and not
        // to the centre.
        rxSoldier.GetPhysicsObject()->SetCollisionObject(&m_xBody, true);
        // Entity and body are both moved, so that a check reading either of them finds the soldier
        // at the same spot.
        rxSoldier.TeleportTo(xAt, Tolva_Matrix_3x3(), false);
        rxSoldier.GetPhysicsObject()->TeleportTo(xAt);
        rxSoldier.m_xVelocity = xVelocity;
        rxSoldier.SetAllegiance(uSide);
        rxSoldier.SetHealth(100.0f);
        rxSoldier.SetEntityActive(true);
        return rxSoldier;
    }
    ClientEnd& Listen(unsigned int uGuid)
    {
        m_axClients.emplace_back(new ClientEnd(uGuid));
        return *m_axClients.back();
    }
    // Frames until the trap is triggered (-1: not within iFrames).
    static int FramesUntilTriggered(Trap& rxTrap, int iFrames)
    {
        // Counts from 1, so the result is the number of the update that set the trap off. With
        // iFrames 1 the answer is 1 or -1, which is how tests require the very first frame to
        // trigger.
        for (int i = 1; i <= iFrames; ++i)
        {
            rxTrap.Update();
            if (rxTrap.GetTriggeringGuid() != Trap::kuNoGuid)
                return i;
        }
        return -1;
    }
    // Hands a defuse message straight to the trap as if it had come over the network. The payload
    // names one actor and uSender says who sent it; the two may differ on purpose. The result
    // tells whether the trap took the message as its own, and it is true for refused requests as
    // well, so tests have to look at the trap's state.
    static bool Deliver(Trap& rxTrap, unsigned short usID, ZT_Message_DefuseTrap const& rxPayload, unsigned int uSender,
                        short sFromMachine = 3, unsigned int uBytes = ZT_Message_DefuseTrap::kuBytes)
    {
        unsigned char aucBytes[ZT_Message_DefuseTrap::kuBytes];
        rxPayload.Write(aucBytes);
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = rxTrap.GetGuid();
        xMessage.uEntityGuid = uSender;
        xMessage.pData = aucBytes;
        // The stated size may differ from the bytes written. The buffer always holds a whole
        // payload, so a test can claim 11 bytes and have just the size be wrong.
        xMessage.uDataSize = uBytes;
        xMessage.sFromMachine = sFromMachine;
        bool const bHandled = rxTrap.HandleMessage(&xMessage);
        // Pumps the network before returning, so that replies have reached the ClientEnd when the
        // caller looks for them.
        Tolva_Network::Update();
        return bHandled;
    }
    static unsigned int Word(Bytes const& axPayload, unsigned int uAt)
    {
        unsigned int u = 0;
        // Too short a payload reads as 0. The bytes are copied because a field inside a byte
        // buffer need not be aligned for an unsigned int.
        if (axPayload.size() >= uAt + 4)
            std::memcpy(&u, axPayload.data() + uAt, 4);
        return u;
    }
    // The world and the shared box are declared before the containers, so they are destroyed after
    // them and outlast the entities that point to them.
    World m_xWorld;
    Tolva_Collision_Box m_xBody{-0.3f, 0.3f, -0.9f, 0.9f, -0.3f, 0.3f};
    std::vector<std::unique_ptr<Trap>> m_axTraps;
    std::vector<std::unique_ptr<Soldier>> m_axSoldiers;
    std::vector<std::unique_ptr<ClientEnd>> m_axClients;
};

// Who sets a mine off, frame by frame at 0.25 s: only moving soldiers of
// another side inside the radius (a player's scaled) with a clear ray at
// one of the two heights, once the trap is armed.
TEST_F(ZT_ServerEntityTrapTest, TriggeringByMovers)
{
    struct Case
    {
        char const* szName;
        bool bProximity;
        float fArming;
        // Distance along x from a trap at the origin to the soldier's centre; the plain trigger
        // radius is 1.0.
        float fDistance;
        float fSpeed;
        bool bSameSide;
        bool bPlayer;
        float fPlayerScale;
        bool bBlockLow, bBlockHigh;
        int iFrame; // -1: never within 8 frames
        bool bVehicle = false;
    };
    // The first row triggers and the others mostly change one thing in it. At 1.5 a player with
    // scale 2 is inside 1.0 x 2, while an AI soldier is still measured against 1.0. Arming for 1 s
    // uses up four frames of 0.25 s, so the fifth triggers. A vehicle is measured by its box: at
    // 0.5 the near side is 0.2 away and triggers although both rays are blocked, at 2.5 it is 2.2
    // away and does not.
    Case const axCases[] = {
        {"moving enemy inside: the first test", true, 0.0f, 0.5f, 2.0f, false, false, 1.0f, false, false, 1},
        {"proximity switch off: never", false, 0.0f, 0.5f, 2.0f, false, false, 1.0f, false, false, -1},
        {"standing still: never", true, 0.0f, 0.5f, 0.0f, false, false, 1.0f, false, false, -1},
        {"same side: never", true, 0.0f, 0.5f, 2.0f, true, false, 1.0f, false, false, -1},
        {"outside the radius", true, 0.0f, 1.5f, 2.0f, false, false, 1.0f, false, false, -1},
        {"a player at radius x 2", true, 0.0f, 1.5f, 2.0f, false, true, 2.0f, false, false, 1},
        {"an AI soldier at the plain radius only", true, 0.0f, 1.5f, 2.0f, false, false, 2.0f, false, false, -1},
        {"low ray blocked, high clear", true, 0.0f, 0.5f, 2.0f, false, false, 1.0f, true, false, 1},
        {"both rays blocked", true, 0.0f, 0.5f, 2.0f, false, false, 1.0f, true, true, -1},
        {"arming 1 s: the fifth frame", true, 1.0f, 0.5f, 2.0f, false, false, 1.0f, false, false, 5},
        {"a vehicle by its box, rays blocked", true, 0.0f, 0.5f, 2.0f, false, false, 1.0f, true, true, 1, true},
        {"a vehicle whose box stays clear", true, 0.0f, 2.5f, 2.0f, false, false, 1.0f, false, false, -1, true},
    };
    // Counts up because the soldiers of earlier cases still exist, so a repeated guid would name
    // two of them.
    unsigned int uGuid = 9561;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // Each case registers the same hash with other values, so the previous case's blueprint
        // has to go first.
        Tolva_Blueprint_System::Reset();
        Tuning xTuning;
        xTuning.bProximity = c.bProximity;
        xTuning.fArming = c.fArming;
        Blueprint(xTuning);
        // Placed before the soldier is enlisted, because the same-side case takes the soldier's
        // side from the trap.
        Trap& rxTrap = Place();
        Soldier& rxSoldier = Enlist(uGuid++, Tolva_Vector_3(c.fDistance, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, c.fSpeed),
                                    c.bSameSide ? rxTrap.GetAllegianceID() : kuEnemy);
        rxSoldier.m_bPlayer = c.bPlayer;
        m_xWorld.m_apxInside = {&rxSoldier};
        m_xWorld.m_fTriggerScale = c.fPlayerScale;
        m_xWorld.m_bBlockLow = c.bBlockLow;
        m_xWorld.m_bBlockHigh = c.bBlockHigh;
        m_xWorld.m_bVehicles = c.bVehicle;
        // Eight frames are 2 s, twice the longest arming delay in the table, so a -1 cannot merely
        // mean that the trap was not armed yet.
        EXPECT_EQ(FramesUntilTriggered(rxTrap, 8), c.iFrame);
        if (c.iFrame > 0)
        {
            EXPECT_EQ(rxTrap.GetTriggeringGuid(), rxSoldier.GetGuid());
        }
    }
}

// With ignore count 2 and a 0.5 s re-arm: the first two entries are
// absorbed, each needing the soldier to leave and the delay to pass before
// the next; the third triggers.
TEST_F(ZT_ServerEntityTrapTest, IgnoreCountAbsorbsEntriesUntilTheSoldierLeavesAndComesBack)
{
    Tuning xTuning;
    xTuning.uIgnore = 2;
    xTuning.fRearm = 0.5f;
    Blueprint(xTuning);
    Trap& rxTrap = Place();
    Soldier& rxSoldier = Enlist(9570, Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // Puts the soldier in or out of the trap's sight and then runs frames. The soldier itself does
    // not move; entering and leaving are played by the world's list alone.
    auto Frames = [&](bool bInside, int iFrames) {
        m_xWorld.m_apxInside.clear();
        if (bInside)
            m_xWorld.m_apxInside.push_back(&rxSoldier);
        for (int i = 0; i < iFrames; ++i)
            rxTrap.Update();
    };
    Frames(true, 1);
    EXPECT_EQ(rxTrap.GetIgnoreCount(), 1u) << "the first entry absorbed";
    // Six frames are 1.5 s, three times the re-arm delay. The count staying at 1 shows that the
    // delay passing is not enough while the soldier has not left.
    Frames(true, 6);
    EXPECT_EQ(rxTrap.GetIgnoreCount(), 1u) << "staying inside is no new entry";
    EXPECT_EQ(rxTrap.GetTriggeringGuid(), Trap::kuNoGuid);
    // Three frames outside are 0.75 s, more than the 0.5 s re-arm delay, so both conditions for a
    // new entry are met when the soldier comes back.
    Frames(false, 3);
    Frames(true, 1);
    EXPECT_EQ(rxTrap.GetIgnoreCount(), 0u) << "the second entry absorbed";
    EXPECT_EQ(rxTrap.GetTriggeringGuid(), Trap::kuNoGuid);
    Frames(false, 3);
    Frames(true, 1);
    EXPECT_EQ(rxTrap.GetTriggeringGuid(), rxSoldier.GetGuid()) << "the third triggers";
}

// A bounding mine (launch delay 0.5, fuse after launch 1.0) is thrown up
// 0.5 s after its triggering and explodes 1.0 s later with cylindrical
// damage; a defuse started before the throw un-triggers it.
TEST_F(ZT_ServerEntityTrapTest, BoundingMineLaunchesThenExplodesAndADefuseBeforeTheThrowUntriggersIt)
{
    Tuning xTuning;
    xTuning.fLaunchSpeed = 6.0f;
    xTuning.fLaunchDelay = 0.5f;
    xTuning.fFuseAfterLaunch = 1.0f;
    Blueprint(xTuning);
    Soldier& rxSoldier = Enlist(9571, Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_xWorld.m_apxInside = {&rxSoldier};
    Trap& rxMine = Place();
    ASSERT_EQ(FramesUntilTriggered(rxMine, 1), 1);
    int iLaunched = -1, iExploded = -1;
    // The triggering was frame 1, so counting goes on from 2 and i stays the frame number. The
    // throw is due 0.5 / 0.25 = 2 frames later, at 3, and the explosion 1.0 / 0.25 = 4 frames
    // after that, at 7. The limit of 12 keeps a mine that never explodes from looping for good.
    for (int i = 2; i <= 12 && iExploded < 0; ++i)
    {
        rxMine.Update();
        if (rxMine.IsLaunched() && iLaunched < 0)
            iLaunched = i;
        if (rxMine.IsExploded())
            iExploded = i;
    }
    EXPECT_EQ(iLaunched, 3) << "0.5 s after the triggering";
    EXPECT_EQ(iExploded, 7) << "1.0 s after the throw";
    // A thrown mine uses the cylindrical overload and must not also send a radial blast. The
    // blueprint's 3.0 arrives unchanged as the blast's half height.
    EXPECT_EQ(m_xWorld.m_iCylindrical, 1);
    EXPECT_EQ(m_xWorld.m_iRadial, 0);
    EXPECT_EQ(m_xWorld.m_fLastHeight, 3.0f);
    EXPECT_TRUE(rxMine.IsDestroyed());

    // The same soldier is still listed as inside and is about 0.54 from this mine, so it both
    // triggers it and is near enough to defuse it.
    Trap& rxSecond = Place(Tolva_Vector_3(0.0f, 0.0f, 0.2f));
    ASSERT_EQ(FramesUntilTriggered(rxSecond, 1), 1);
    Deliver(rxSecond, Trap::kusMsgDefuseStart, {rxSoldier.GetGuid(), 7, false}, rxSoldier.GetGuid());
    EXPECT_EQ(rxSecond.GetTriggeringGuid(), Trap::kuNoGuid);
    EXPECT_EQ(rxSecond.GetDefusingActorGuid(), rxSoldier.GetGuid());
    // Twelve frames are 3 s, twice the 1.5 s from triggering to explosion. The soldier stays
    // listed and moving throughout, so this also shows that the mine does not go off while it is
    // being defused.
    for (int i = 0; i < 12; ++i)
        rxSecond.Update();
    EXPECT_FALSE(rxSecond.IsLaunched());
    EXPECT_FALSE(rxSecond.IsExploded());
}

// The defuse exchange: one defuser at a time, only for the sender's own
// actor; the trap goes on 0x812B only from the actor whose defuse ended in
// success, or from this machine's AI soldiers.
// A mine thrown ignoring a soldier leaves the soldier's body out by its
// rigid-body instance handle: the two do not collide, another soldier's body
// still does. A bare body made first numbers the instances apart from the
// objects.
TEST_F(ZT_ServerEntityTrapTest, AThrownMineDoesNotCollideWithTheBodyItIgnores)
{
    Blueprint(Tuning{});
    // Without this extra body, object handle and instance handle could happen to be equal, and a
    // trap that ignored the wrong one of the two would still pass. The assertion below makes sure
    // that they differ.
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    Soldier& rxIgnored = Enlist(9581, Tolva_Vector_3(), Tolva_Vector_3());
    Soldier& rxOther = Enlist(9582, Tolva_Vector_3(), Tolva_Vector_3());
    Tolva_Physics_Object const& rxIgnoredBody = *rxIgnored.GetPhysicsObject();
    ASSERT_NE(rxIgnoredBody.GetHandle(), rxIgnoredBody.GetInstanceHandle());
    Trap& rxMine = Place();
    // The soldier to ignore is given by guid; the mine has to turn it into the instance handle of
    // that soldier's body, which is what the next checks compare.
    rxMine.Launch(Tolva_Vector_3(0.0f, -1.0f, 0.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, -6.0f, 0.0f), 9581);
    Tolva_Physics_Object const* const pxBody = rxMine.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    EXPECT_EQ(pxBody->GetHandleToIgnore(), rxIgnoredBody.GetInstanceHandle());
    // A flying mine meets only its own groups: the soldiers are put in them,
    // so that the ignore alone decides.
    for (Soldier* pxSoldier : {&rxIgnored, &rxOther})
        pxSoldier->GetPhysicsObject()->SetCollisionGroups(pxBody->GetCollisionGroupsToCollideWith());
    // Both soldiers stand at the same place in the same groups, so the two answers can differ only
    // through the handle being ignored.
    EXPECT_FALSE(tolva_test::WouldCollide(*pxBody->GetInstance(), *rxIgnoredBody.GetInstance()));
    EXPECT_TRUE(tolva_test::WouldCollide(*pxBody->GetInstance(), *rxOther.GetPhysicsObject()->GetInstance()));
}

// Runs one trap through a series of requests in which each step starts from the state the step
// before left, so the rows cannot be reordered. Afterwards a second trap covers removal by AI
// soldiers and a message of the wrong size.
TEST_F(ZT_ServerEntityTrapTest, DefuseRequestsAreCheckedAgainstTheirSenders)
{
    Tuning xTuning;
    // With proximity off and the soldiers standing still, nothing but the messages can change the
    // trap.
    xTuning.bProximity = false;
    Blueprint(xTuning);
    Trap& rxTrap = Place();
    ClientEnd& rxClient = Listen(rxTrap.GetGuid());
    Soldier& rxFirst = Enlist(9572, Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3());
    Soldier& rxSecond = Enlist(9573, Tolva_Vector_3(0.0f, 0.0f, 0.5f), Tolva_Vector_3());
    Soldier& rxFar = Enlist(9574, Tolva_Vector_3(9.0f, 0.0f, 0.0f), Tolva_Vector_3());
    rxFirst.m_bPlayer = rxSecond.m_bPlayer = rxFar.m_bPlayer = true;
    // A request and the state expected after it. uNamed is the actor in the payload and uSender
    // the one the message comes from; uDefuserAfter is 999 when nobody is defusing.
    struct Step
    {
        char const* szName;
        unsigned short usID;
        unsigned int uNamed;
        unsigned int uSender;
        bool bSuccess;
        unsigned int uDefuserAfter;
        bool bDestroyed;
    };
    unsigned int const uA = rxFirst.GetGuid(), uB = rxSecond.GetGuid(), uFar = rxFar.GetGuid();
    // A successful end clears the defuser (999 again) but does not remove the trap. The trap
    // remembers who succeeded, and that is what the last three rows test: B is refused, B sending
    // A's name is refused, and A itself removes it.
    Step const axSteps[] = {
        {"out of reach: nobody", Trap::kusMsgDefuseStart, uFar, uFar, false, 999, false},
        {"naming another's actor: refused", Trap::kusMsgDefuseStart, uA, uB, false, 999, false},
        {"the first defuser", Trap::kusMsgDefuseStart, uA, uA, false, uA, false},
        {"a second one while it defuses", Trap::kusMsgDefuseStart, uB, uB, false, uA, false},
        {"removal before any defuse ended", Trap::kusMsgDestroyAfterDefuse, uA, uA, false, uA, false},
        {"an end from someone else", Trap::kusMsgDefuseEnd, uB, uB, true, uA, false},
        {"the defuser's successful end", Trap::kusMsgDefuseEnd, uA, uA, true, 999, false},
        {"removal by another actor", Trap::kusMsgDestroyAfterDefuse, uB, uB, false, 999, false},
        {"removal naming the defuser from elsewhere", Trap::kusMsgDestroyAfterDefuse, uA, uB, false, 999, false},
        {"removal by the defuser", Trap::kusMsgDestroyAfterDefuse, uA, uA, false, 999, true},
    };
    for (Step const& s : axSteps)
    {
        SCOPED_TRACE(s.szName);
        // Forgets earlier replies, so a step that sends none cannot pass on the reply of a former
        // one.
        rxClient.m_axReceived.clear();
        EXPECT_TRUE(Deliver(rxTrap, s.usID, {s.uNamed, 42, s.bSuccess}, s.uSender));
        EXPECT_EQ(rxTrap.GetDefusingActorGuid(), s.uDefuserAfter);
        EXPECT_EQ(rxTrap.IsDestroyed(), s.bDestroyed);
        // A start is answered even when refused, and the answer names whoever holds the trap now.
        // The second player thus reads A's guid and knows it was turned down; the one out of reach
        // reads 999. The second word comes back as sent, here 42.
        if (s.usID == Trap::kusMsgDefuseStart)
        {
            Bytes const axResponse = rxClient.Last(Trap::kusMsgDefuseStartResponse);
            ASSERT_EQ(axResponse.size(), ZT_Message_DefuseTrap::kuBytes);
            EXPECT_EQ(Word(axResponse, 0), s.uDefuserAfter) << "answered with the defuser";
            EXPECT_EQ(Word(axResponse, 4), 42u);
        }
        // The end's reply is laid out differently from the start's: the actor stands in both
        // words, and the byte at offset 8 carries the success flag.
        if (s.usID == Trap::kusMsgDefuseEnd && s.uSender == uA)
        {
            Bytes const axResponse = rxClient.Last(Trap::kusMsgDefuseEndResponse);
            ASSERT_EQ(axResponse.size(), ZT_Message_DefuseTrap::kuBytes);
            EXPECT_EQ(Word(axResponse, 0), uA);
            EXPECT_EQ(Word(axResponse, 4), uA);
            EXPECT_EQ(axResponse[8], 1u);
        }
    }

    // This machine's AI soldier may remove a trap it defused; a player or a
    // message from another machine may not.
    Trap& rxOther = Place(Tolva_Vector_3(0.0f, 0.0f, 3.0f));
    Soldier& rxAI = Enlist(9575, Tolva_Vector_3(0.0f, 0.0f, 3.5f), Tolva_Vector_3());
    // Same actor and message as the accepted removal further down; only the machine it comes from
    // differs.
    Deliver(rxOther, Trap::kusMsgDestroyAfterDefuse, {rxAI.GetGuid(), 0, false}, rxAI.GetGuid(), 3);
    EXPECT_FALSE(rxOther.IsDestroyed()) << "from another machine";
    Deliver(rxOther, Trap::kusMsgDestroyAfterDefuse, {uB, 0, false}, uB, Tolva_Message::kiThisMachine);
    EXPECT_FALSE(rxOther.IsDestroyed()) << "a player";
    Tolva_CommandConsole_TestSupport::ClearStore();
    // States 11 bytes for a payload of another length. The size is checked first, so the request
    // is refused with a console line and nobody becomes the defuser, although the soldier is near
    // enough.
    Deliver(rxOther, Trap::kusMsgDefuseStart, {rxAI.GetGuid(), 0, false}, rxAI.GetGuid(), 3, 11);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("defuse message of 11 bytes refused"));
    EXPECT_EQ(rxOther.GetDefusingActorGuid(), Trap::kuNoGuid);
    // No defuse was ever begun on this trap, so for an AI soldier of this machine the removal
    // message is sufficient by itself.
    Deliver(rxOther, Trap::kusMsgDestroyAfterDefuse, {rxAI.GetGuid(), 0, false}, rxAI.GetGuid(), Tolva_Message::kiThisMachine);
    EXPECT_TRUE(rxOther.IsDestroyed());
}

// What the soldiers' explosive reaction knows of a trap: it lies at rest
// where it was placed, is claimed once, and goes on the reaction's removal
// (the soldier's guid alone, from this machine).
TEST_F(ZT_ServerEntityTrapTest, TheExplosiveReactionSeesAndRemovesTraps)
{
    Tuning xTuning;
    xTuning.bProximity = false;
    Blueprint(xTuning);
    Trap& rxTrap = Place(Tolva_Vector_3(2.0f, 0.0f, 1.0f));
    Soldier& rxSoldier = Enlist(9583, Tolva_Vector_3(2.5f, 0.0f, 1.0f), Tolva_Vector_3());
    ZT_Explosive_Neighbours& rxReaction = ZT_Explosive_Neighbours::Get();
    ZT_Explosive_Neighbours::Charge xCharge;
    ASSERT_TRUE(rxReaction.IsTrap(rxTrap.GetGuid()));
    EXPECT_FALSE(rxReaction.IsTrap(rxSoldier.GetGuid()));
    ASSERT_TRUE(rxReaction.GetCharge(rxTrap.GetGuid(), false, xCharge));
    EXPECT_EQ(xCharge.xPosition, Tolva_Vector_3(2.0f, 0.0f, 1.0f));
    EXPECT_TRUE(xCharge.bAsleep);
    EXPECT_FALSE(xCharge.bClaimed);
    // The claim is kept with the trap, not in the xCharge read before, so the charge has to be
    // fetched again to see it.
    rxReaction.Claim(rxTrap.GetGuid(), false);
    ASSERT_TRUE(rxReaction.GetCharge(rxTrap.GetGuid(), false, xCharge));
    EXPECT_TRUE(xCharge.bClaimed);
    // This only sends a message; the trap goes when the network is pumped. The soldier is no
    // player and the message is from this machine, which is the removal accepted without a defuse
    // before it.
    rxReaction.SendTrapDefused(rxTrap.GetGuid(), rxSoldier.GetGuid());
    Tolva_Network::Update();
    EXPECT_TRUE(rxTrap.IsDestroyed());
    // The object is still allocated here, owned by the fixture, so being destroyed is what takes
    // it out of the lookup.
    EXPECT_FALSE(rxReaction.IsTrap(rxTrap.GetGuid()));
}

// The area damage keeps a trap's time of probable death on the trap (so a
// blast's second pass spares it), and reads -1 for a guid that is no object.
TEST_F(ZT_ServerEntityTrapTest, AreaDamageKeepsTheTrapsTimeOfProbableDeath)
{
    Blueprint(Tuning());
    Trap& rxTrap = Place();
    ZT_EntityDamage_AreaNeighbours xArea;
    // A trap that has had no time set also reads -1, the same as a guid without an object, so
    // callers cannot tell the two apart by this value.
    EXPECT_FLOAT_EQ(xArea.GetTimeProbablyKilled(rxTrap.GetGuid()), -1.0f);
    xArea.SetTimeProbablyKilled(rxTrap.GetGuid(), 3.5f);
    EXPECT_FLOAT_EQ(rxTrap.GetTimeProbablyKilled(), 3.5f);
    EXPECT_FLOAT_EQ(xArea.GetTimeProbablyKilled(rxTrap.GetGuid()), 3.5f);
    EXPECT_FLOAT_EQ(xArea.GetTimeProbablyKilled(rxTrap.GetGuid() + 1000), -1.0f);
}

// A booby trap set on a body is a body trap of that kind at the body,
// owned by the searcher and linked to the body; a kind no item names makes
// none.
TEST_F(ZT_ServerEntityTrapTest, ABoobyTrapIsABodyTrapLinkedToTheBody)
{
    // The booby trap takes its kind from the same blueprints as placed traps, so kuMine has to be
    // registered here too.
    Blueprint({});
    Soldier& rxBody = Enlist(9584, Tolva_Vector_3(4.0f, 0.0f, 4.0f), Tolva_Vector_3());
    unsigned int const uTrap = ZT_Actor_Neighbours::Get().CreateBoobyTrap(rxBody, kuMine, kuOwner);
    Trap* const pxTrap = Trap::Find(uTrap);
    ASSERT_NE(pxTrap, nullptr);
    // This trap was not made through Place, so the fixture has to be given ownership by hand.
    m_axTraps.emplace_back(pxTrap);
    EXPECT_TRUE(pxTrap->IsBodyTrap());
    EXPECT_FALSE(pxTrap->HasWire());
    EXPECT_EQ(pxTrap->GetOwnerGuid(), kuOwner);
    EXPECT_EQ(pxTrap->GetParentGuid(), rxBody.GetGuid());
    EXPECT_EQ(ZT_Actor_Neighbours::Get().CreateBoobyTrap(rxBody, 0xBADu, kuOwner), Trap::kuNoGuid);

    // A hit on the body sets the trap off with the hit's shot ticket.
    EXPECT_TRUE(ZT_Actor_Neighbours::Get().ExplodeBoobyTrap(uTrap, 77u));
    EXPECT_TRUE(pxTrap->IsExploded());
    // The explosion happens inside the call, without an Update. The ticket 77 reaches the blast as
    // its attack ID, which ties the blast to the shot that caused it.
    EXPECT_EQ(m_xWorld.m_iRadial, 1);
    EXPECT_EQ(m_xWorld.m_uLastAttackID, 77u);
    EXPECT_FALSE(ZT_Actor_Neighbours::Get().ExplodeBoobyTrap(uTrap + 1000, 78u));
}

// The tripwire's box runs along the wire, lifted 0.3 m; a wire of no length
// takes the trap's own orientation. A defuse of one end of a chain clears
// its partner's chained flag on the clients.
TEST_F(ZT_ServerEntityTrapTest, TripwireBoxAndChain)
{
    Tuning xTuning;
    xTuning.fTriggerRadius = 0.25f;
    Blueprint(xTuning);
    // A quarter turn about z (sine and cosine of 45 degrees), clearly different from no rotation.
    Tolva_Quat const xTurned(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    Trap& rxWire = Place(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 4.0f), xTurned);
    ASSERT_TRUE(rxWire.HasWire());
    Tolva_OBB xBox;
    rxWire.GetTriggerOBB(xBox);
    // The wire runs from z 0 to z 4, so half its length is 2, and the trigger radius of 0.25 is
    // added at the ends: 2.25. Across the wire the radius stands alone.
    EXPECT_NEAR(xBox.halfExtents.z, 2.25f, 1e-5f);
    EXPECT_NEAR(xBox.halfExtents.x, 0.25f, 1e-5f);
    EXPECT_NEAR(xBox.centre.x, 1.0f, 1e-5f);
    // Up is negative y in this world, so a box lifted by 0.3 has its centre at -0.3. Along z it
    // sits in the middle of the wire, at 2.
    EXPECT_NEAR(xBox.centre.y, -0.3f, 1e-5f);
    EXPECT_NEAR(xBox.centre.z, 2.0f, 1e-5f);
    EXPECT_NEAR(xBox.axes[2].z, 1.0f, 1e-5f);

    Trap& rxStub = Place(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Vector_3(3.0f, 0.0f, 0.0f), xTurned, true, rxWire.GetGuid());
    ASSERT_TRUE(rxStub.HasWire());
    rxStub.GetTriggerOBB(xBox);
    // Start and end coincide, so there is no direction to make unit length; dividing by the zero
    // length would give axes that are not finite. The box falls back on the trap's own axes, and
    // its half length is 0 / 2 + 0.25.
    Tolva_Vector_3 const xOwnAxis = rxStub.GetOrientation().GetColumn(0);
    EXPECT_TRUE(std::isfinite(xBox.axes[0].x) && std::isfinite(xBox.axes[2].z));
    EXPECT_NEAR(xBox.axes[0].x, xOwnAxis.x, 1e-5f);
    EXPECT_NEAR(xBox.axes[0].y, xOwnAxis.y, 1e-5f);
    EXPECT_NEAR(xBox.halfExtents.z, 0.25f, 1e-5f);

    // The wire was placed unchained and only the stub names a partner, so the flag is set by hand.
    // Otherwise there would be nothing for the defuse to clear.
    rxWire.SetIsChainedTrap(true);
    ClientEnd& rxPartnerClient = Listen(rxWire.GetGuid());
    Soldier& rxDefuser = Enlist(9576, Tolva_Vector_3(3.2f, 0.0f, 0.0f), Tolva_Vector_3());
    Deliver(rxStub, Trap::kusMsgDefuseStart, {rxDefuser.GetGuid(), 0, false}, rxDefuser.GetGuid());
    ASSERT_EQ(rxStub.GetDefusingActorGuid(), rxDefuser.GetGuid());
    // The success flag has to be true and the sender has to be the current defuser, hence the
    // start and its check before it. The change is then looked for on the partner, not on the trap
    // defused.
    Deliver(rxStub, Trap::kusMsgDefuseEnd, {rxDefuser.GetGuid(), 0, true}, rxDefuser.GetGuid());
    EXPECT_FALSE(rxWire.IsChained());
    Bytes const axUpdate = rxPartnerClient.Last(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    ASSERT_EQ(axUpdate.size(), sizeof(ZT_Message_TrapClientUpdate));
    EXPECT_EQ(axUpdate[93], 0u) << "the chained byte";
}

// A mine whose proximity switch is off still explodes when its lifetime
// runs out (a radial blast); "Rock" never damages a trap, other damage is
// passed on.
TEST_F(ZT_ServerEntityTrapTest, LifetimeBlastAndRockDamage)
{
    Tuning xTuning;
    xTuning.bProximity = false;
    xTuning.fLifetime = 1.0f;
    Blueprint(xTuning);
    Trap& rxMine = Place();
    int iFrame = 0;
    // Four frames of 0.25 s use up the lifetime of 1.0 s. The limit of 10 ends the loop if the
    // mine never explodes.
    while (!rxMine.IsExploded() && iFrame < 10)
    {
        ++iFrame;
        rxMine.Update();
    }
    EXPECT_EQ(iFrame, 4);
    EXPECT_EQ(m_xWorld.m_iRadial, 1);
    EXPECT_EQ(m_xWorld.m_fLastDamage, 80.0f);
    EXPECT_TRUE(rxMine.IsDestroyed());

    Victims xVictims;
    // Installed after the first mine's explosion, so the count begins with the two hits below.
    ZT_PhysicalObject_Neighbours::Install(&xVictims);
    Trap& rxOther = Place(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    for (unsigned int uType : {Trap::kuRockDamageType, 0xD00Du})
    {
        ZT_EntityDamage_RequestVictim xHit;
        xHit.m_uDamageTypeHash = uType;
        xHit.m_uVictimGuid = rxOther.GetGuid();
        xHit.m_fDamage = 50.0f;
        ZT_Message_EntityDamage_RequestVictim xMessage;
        xMessage.SetDamage(xHit);
        Tolva_Message xEngine;
        xEngine.usMsgID = xMessage.GetMessageID();
        xEngine.pData = const_cast<void*>(xMessage.GetData());
        xEngine.uDataSize = xMessage.GetDataSize();
        // The rock hit is handled as well, that is, accepted and dropped. Only the count tells it
        // apart from the hit that is passed on.
        EXPECT_TRUE(rxOther.HandleMessage(&xEngine));
    }
    EXPECT_EQ(xVictims.m_iApplied, 1) << "only the non-rock hit";
    // xVictims is local to this test, so the global pointer has to be cleared before it goes out
    // of scope.
    ZT_PhysicalObject_Neighbours::Install(nullptr);
}

// The round end's clean-up (the server's answer to 0x8053) takes every
// trap still standing away, with its client half.
TEST_F(ZT_ServerEntityTrapTest, TheRoundEndCleansUpEveryTrap)
{
    Blueprint(Tuning());
    Trap& rxFirst = Place();
    Trap& rxSecond = Place(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    ASSERT_FALSE(rxFirst.IsDestroyed());
    // Called directly on an object of its own, without installing it, so it is the class's own
    // behaviour that is tested. The traps are gone when the call returns; no network update is
    // needed.
    ZT_Server_Neighbours xDefault;
    xDefault.CleanUpForRoundEnd();
    EXPECT_TRUE(rxFirst.IsDestroyed());
    EXPECT_TRUE(rxSecond.IsDestroyed());
}

// A player's traps go with the player (the player info's clean-up, by
// default through the server traps); another player's and an AI's stay.
TEST_F(ZT_ServerEntityTrapTest, APlayersCleanUpTakesOnlyTheTrapsItPlaced)
{
    Blueprint(Tuning());
    // Guids of the player infos, distinct from the actors' guids. The traps below are placed under
    // the actors' guids, so the clean-up works only if a trap can be led from its actor to the
    // player info.
    constexpr unsigned int kuInfoA = 9590, kuInfoB = 9591;
    Soldier& rxA = Enlist(9592, Tolva_Vector_3(50.0f, 0.0f, 0.0f), Tolva_Vector_3());
    Soldier& rxB = Enlist(9593, Tolva_Vector_3(60.0f, 0.0f, 0.0f), Tolva_Vector_3());
    Soldier& rxAI = Enlist(9594, Tolva_Vector_3(70.0f, 0.0f, 0.0f), Tolva_Vector_3());
    // Links the actor to its player info. It comes before the placing, as the traps' owners are
    // looked up through it; the AI soldier gets no such link.
    rxA.NamePlayer(kuInfoA);
    rxB.NamePlayer(kuInfoB);
    rxA.m_bPlayer = rxB.m_bPlayer = true;
    Tolva_Vector_3 const xAt;
    Trap& rxOfA1 = Place(xAt, xAt, Tolva_Quat(), false, 999, rxA.GetGuid());
    Trap& rxOfA2 = Place(Tolva_Vector_3(0.0f, 0.0f, 5.0f), xAt, Tolva_Quat(), false, 999, rxA.GetGuid());
    Trap& rxOfB = Place(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xAt, Tolva_Quat(), false, 999, rxB.GetGuid());
    Trap& rxOfAI = Place(Tolva_Vector_3(0.0f, 0.0f, 15.0f), xAt, Tolva_Quat(), false, 999, rxAI.GetGuid());
    ASSERT_EQ(rxOfA1.GetOwnerPlayerInfoGuid(), kuInfoA);
    EXPECT_EQ(rxOfAI.GetOwnerPlayerInfoGuid(), Trap::kuNoGuid);

    ZT_PlayerInfo_Neighbours xDefault;
    xDefault.DestroyOwnedTraps(kuInfoA);
    EXPECT_TRUE(rxOfA1.IsDestroyed());
    EXPECT_TRUE(rxOfA2.IsDestroyed());
    EXPECT_FALSE(rxOfB.IsDestroyed());
    EXPECT_FALSE(rxOfAI.IsDestroyed());
    // No player (999) owns the AI's trap.
    xDefault.DestroyOwnedTraps(Trap::kuNoGuid);
    EXPECT_FALSE(rxOfAI.IsDestroyed());
}

// A trap whose health the damage takes to 0 explodes at its next update,
// credited to the attacker (the instigator, else the source), not its owner.
TEST_F(ZT_ServerEntityTrapTest, ShotToPiecesItExplodesForItsDestroyer)
{
    Tuning xTuning;
    xTuning.bProximity = false;
    Blueprint(xTuning);
    struct Case
    {
        unsigned int uSource, uInstigator, uCredited;
    };
    // An instigator of 999 means none, so the source 9585 is credited; when 9586 is given it takes
    // precedence over the source. Neither guid belongs to an enlisted soldier, so the credit does
    // not depend on the attacker still being there.
    for (Case const& c : {Case{9585, 999, 9585}, Case{9585, 9586, 9586}})
    {
        Trap& rxTrap = Place();
        // One update with full health first, to show that it is the lost health and not the update
        // itself that makes the trap explode.
        rxTrap.Update();
        ASSERT_FALSE(rxTrap.IsExploded());
        ZT_EntityDamage_ApplyToEntity xHit;
        xHit.m_uSourceGuid = c.uSource;
        xHit.m_uInstigatorGuid = c.uInstigator;
        // The health is brought to 0 by hand, in place of the damage system, before the trap is
        // told of the hit. The attacker is noted at once, but the explosion waits for the next
        // Update.
        rxTrap.SetHealth(0.0f);
        rxTrap.OnApplyDamage(xHit);
        EXPECT_EQ(rxTrap.GetDestroyerGuid(), c.uCredited);
        rxTrap.Update();
        EXPECT_TRUE(rxTrap.IsExploded());
        EXPECT_EQ(m_xWorld.m_uLastAttacker, c.uCredited);
    }
}

// A player's explosion under a ticket of its own (not one a shot brought)
// goes to the player's bullet node handler with that ticket; an AI's or a
// shot's does not.
TEST_F(ZT_ServerEntityTrapTest, APlayersOwnExplosionIsCompletedForItsBulletCamera)
{
    Tuning xTuning;
    xTuning.bProximity = false;
    Blueprint(xTuning);
    constexpr unsigned int kuPlayer = 9587, kuAI = 9588;
    // This object is what makes kuPlayer a player; kuAI has no player info. It has to live for the
    // whole loop.
    ZT_ServerEntity_PlayerInfo xInfo(kuPlayer, false);
    struct Case
    {
        char const* szName;
        // A shot ticket of 0 means that no shot was involved, so the trap has to draw a ticket of
        // its own for the blast.
        unsigned int uDestroyer, uShotTicket;
        bool bCompleted;
    };
    Case const axCases[] = {
        {"a player's, no shot", kuPlayer, 0, true},
        {"a player's shot", kuPlayer, 0x51u, false},
        {"an AI's", kuAI, 0, false},
    };
    for (Case const& c : axCases)
    {
        m_xWorld.m_axCompleted.clear();
        Trap& rxTrap = Place();
        rxTrap.Update();
        ZT_EntityDamage_ApplyToEntity xHit;
        xHit.m_uSourceGuid = c.uDestroyer;
        xHit.m_uAttackID = c.uShotTicket;
        rxTrap.SetHealth(0.0f);
        rxTrap.OnApplyDamage(xHit);
        rxTrap.Update();
        ASSERT_TRUE(rxTrap.IsExploded()) << c.szName;
        // Stops the test on a wrong count, so the entry read below is sure to exist.
        ASSERT_EQ(m_xWorld.m_axCompleted.size(), c.bCompleted ? 1u : 0u) << c.szName;
        if (!c.bCompleted)
            continue;
        EXPECT_EQ(m_xWorld.m_axCompleted[0].uTrap, rxTrap.GetGuid()) << c.szName;
        EXPECT_EQ(m_xWorld.m_axCompleted[0].uAttacker, kuPlayer) << c.szName;
        EXPECT_NE(m_xWorld.m_axCompleted[0].uTicket, 0u) << c.szName;
        EXPECT_EQ(m_xWorld.m_axCompleted[0].uTicket, m_xWorld.m_uLastAttackID) << "the blast's own ticket";
    }
}

// Held for the bullet camera's replay, an exploded mine is not removed: it
// goes down to the ground below and is thrown up to be back in place as the
// camera's section ends (v = d / t + g t / 2). Without its client half, the
// ground or a section of any length it stays where it was.
TEST_F(ZT_ServerEntityTrapTest, AHeldMineRisesBackFromTheGroundForTheReplay)
{
    Tuning xTuning;
    xTuning.bProximity = false;
    Blueprint(xTuning);
    // The first row meets all conditions for the rise; each of the others takes away exactly one
    // of them: the client half, the ground or the section's length.
    struct Case
    {
        char const* szName;
        bool bClient;
        float fGround, fSection;
        bool bRises;
    } const axCases[] = {
        {"rises", true, 0.5f, 0.5f, true},
        {"no client half", false, 0.5f, 0.5f, false},
        {"no ground", true, -1.0f, 0.5f, false},
        {"a section of no length", true, 0.5f, 0.0f, false},
    };
    m_xWorld.m_bHolding = true;
    // The camera shows the blast alone: the buffer holds the trap's removal.
    ZT_MessageBuffer::SetBulletCamReader([] {
        ZT_MessageBuffer::BulletCamView xView;
        xView.bActive = true;
        xView.uPathNodes = 1;
        return xView;
    });
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        m_xWorld.m_fGround = c.fGround;
        m_xWorld.m_fSection = c.fSection;
        // Up is negative y, so the mine hangs 0.5 above y = 0, and a ground 0.5 below it lies at y
        // = 0.
        Trap& rxTrap = Place(Tolva_Vector_3(0.0f, -0.5f, 0.0f));
        std::unique_ptr<ZT_ClientEntity_Trap> pxClient;
        // Shares the trap's guid, by which the server trap can find it. It has to exist before the
        // explosion and is gone at the end of each case, so the next one starts without it.
        if (c.bClient)
            pxClient = std::make_unique<ZT_ClientEntity_Trap>(rxTrap.GetGuid());
        ASSERT_NE(nullptr, rxTrap.GetPhysicsObject());
        rxTrap.Update();
        rxTrap.SetHealth(0.0f);
        ZT_EntityDamage_ApplyToEntity xHit;
        xHit.m_uSourceGuid = kuEnemy;
        rxTrap.OnApplyDamage(xHit);
        rxTrap.Update();
        ASSERT_TRUE(rxTrap.IsExploded());
        EXPECT_FALSE(rxTrap.IsDestroyed()) << "the replay removes it";
        Tolva_Physics_Object* const pxBody = rxTrap.GetPhysicsObject();
        Tolva_Vector_3 const xAt = pxBody->GetPosition();
        Tolva_Vector_3 const xVelocity = pxBody->GetLinVelocity();
        if (c.bRises)
        {
            // Both halves are moved to the ground, the client's as well as the server's body, so
            // that what is shown starts from the same place.
            EXPECT_NEAR(0.0f, xAt.y, 1e-5f);
            EXPECT_NEAR(0.0f, pxClient->GetCurrentPosition().y, 1e-5f);
            // 0.5 / 0.5 + 10 x 0.5 / 2 = 3.5 upwards, so -3.5 in y. After the section's 0.5 s the
            // mine has moved by -3.5 x 0.5 + 0.5 x 10 x 0.25 = -0.5, which is exactly the height
            // it was placed at.
            EXPECT_NEAR(-(0.5f / 0.5f + 0.5f * 10.0f * 0.5f), xVelocity.y, 1e-4f);
        }
        else
        {
            EXPECT_NEAR(-0.5f, xAt.y, 1e-5f);
        }
    }
    // The reader and the message buffer are global. They are reset here so that later tests
    // neither see an active camera nor get messages this one left held.
    ZT_MessageBuffer::SetBulletCamReader(nullptr);
    ZT_MessageBuffer::Test_Reset();
}

// The defuse kit is the blueprint's kit of the difficulty, else its default.
TEST_F(ZT_ServerEntityTrapTest, DefuseKitPerDifficulty)
{
    struct Case
    {
        unsigned int uDifficulty;
        unsigned int uKit;
    };
    // Each kit has its own value, so a kit read from the wrong parameter shows. The last two rows
    // have no parameter of their own, a known difficulty and an unknown number, and both fall back
    // to the default kit.
    Case const axCases[] = {{ZT_Difficulty::kuEasy, 0xE1u},       {ZT_Difficulty::kuMedium, 0xE2u}, {ZT_Difficulty::kuHard, 0xE3u},
                            {ZT_Difficulty::kuAuthentic, 0xE4u},  {ZT_Difficulty::kuAuthenticPlus, 0xDFu},
                            {0x12345678u, 0xDFu}};
    for (Case const& c : axCases)
    {
        Tolva_Blueprint_System::Reset();
        Tolva_Blueprint& rxBP = Blueprint({});
        Set(rxBP, Trap::kuParamKitEasy, 0xE1u);
        Set(rxBP, Trap::kuParamKitMedium, 0xE2u);
        Set(rxBP, Trap::kuParamKitHard, 0xE3u);
        Set(rxBP, Trap::kuParamKitAuthentic, 0xE4u);
        Set(rxBP, Trap::kuParamKitDefault, 0xDFu);
        m_xWorld.m_uDifficulty = c.uDifficulty;
        EXPECT_EQ(Place().GetDefuseKitHash(), c.uKit) << std::hex << c.uDifficulty;
    }
}

// The placement payload: exactly 68 bytes of finite numbers and rotations
// of some length (made unit); anything else is refused with a console line.
TEST_F(ZT_ServerEntityTrapTest, PlacementPayloadIsChecked)
{
    ZT_Message_CreateTrap xGood;
    xGood.xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // Of length 2 on purpose: the reading side has to scale it to 1, so w comes back as 1.0.
    xGood.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 2.0f);
    xGood.uBlueprintHash = kuMine;
    xGood.xWireEndPosition = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
    xGood.xWireEndOrientation = Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f);
    xGood.bChained = true;
    xGood.uChainedPartnerGuid = 77;
    unsigned char aucBytes[ZT_Message_CreateTrap::kuBytes];
    xGood.Write(aucBytes);
    ZT_Message_CreateTrap xRead;
    ASSERT_TRUE(ZT_Message_CreateTrap::Read(aucBytes, sizeof aucBytes, 5, xRead));
    EXPECT_EQ(xRead.xOrientation.w, 1.0f) << "made unit";
    EXPECT_EQ(xRead.xWireEndPosition, xGood.xWireEndPosition);
    EXPECT_TRUE(xRead.bChained);
    EXPECT_EQ(xRead.uChainedPartnerGuid, 77u);
    struct Bad
    {
        char const* szName;
        unsigned int uOffset; // a float written there (68: none)
        float fValue;
        unsigned int uSize;
    };
    // The first two rows leave the bytes alone and are wrong in size only. Offset 24 is the
    // placement rotation's w, its one component that is not 0, so writing 0 leaves a rotation
    // without length. 3e38 is itself a finite float, but its square is beyond the float range, so
    // checking the components alone would not catch it.
    Bad const axBad[] = {{"short", 68, 0.0f, 67}, {"long", 68, 0.0f, 69}, {"NaN position", 4, NAN, 68},
                         {"infinite wire end", 36, INFINITY, 68}, {"zero rotation", 24, 0.0f, 68},
                         {"a rotation too large to square", 56, 3e38f, 68}};
    for (Bad const& b : axBad)
    {
        SCOPED_TRACE(b.szName);
        // Larger than the payload and zeroed, so that the case claiming 69 bytes still reads
        // inside the array.
        unsigned char aucBad[80] = {};
        std::memcpy(aucBad, aucBytes, sizeof aucBytes);
        if (b.uOffset < 68)
            std::memcpy(aucBad + b.uOffset, &b.fValue, 4);
        // The marker 0xAA shows that a refused payload writes nothing to the caller's struct, not
        // even the fields before the bad one.
        ZT_Message_CreateTrap xUntouched;
        xUntouched.uBlueprintHash = 0xAAu;
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(ZT_Message_CreateTrap::Read(aucBad, b.uSize, 5, xUntouched));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Trap placement from 5 refused"));
        EXPECT_EQ(xUntouched.uBlueprintHash, 0xAAu);
    }
    Tolva_Message xMessage;
    xMessage.pData = aucBytes;
    xMessage.uDataSize = sizeof aucBytes;
    // The payload is the good one and no blueprint was registered in this test, so the missing
    // blueprint alone prevents the trap.
    EXPECT_EQ(Trap::Create(&xMessage, false), nullptr) << "no blueprint";
    EXPECT_EQ(Trap::Create(static_cast<Tolva_Message const*>(nullptr), false), nullptr);
}

// The create stream as the client half reads it: the game object's data,
// then owner, placement time, wire end, has wire, body trap, chained;
// the client half reads it back.
TEST_F(ZT_ServerEntityTrapTest, CreateStreamAndClientUpdateLayout)
{
    Blueprint({});
    // Set before placing, because the trap takes its placement time from it; 12.5 is read back
    // from the stream below.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.5f);
    Tolva_Quat const xTurned(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    Trap& rxWire = Place(Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 2.0f), xTurned, true, 4040);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxWire.WriteToClientCreateStream(xOut);
    // The write position is the number of bytes written, so the reader sees just those and not the
    // rest of the 2048-byte buffer.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    // The flags start as the opposite of what is expected, so one that is never written by its
    // read fails the checks below.
    unsigned int uGameBytes = 0, uOwner = 0;
    float fPlaced = 0.0f;
    Tolva_Vector_3 xEnd;
    Tolva_Quat xEndOrientation;
    bool bWire = false, bBody = true, bChained = false;
    // The game object's part is preceded by its own length in bytes, which lets a reader step over
    // it without knowing its layout.
    ASSERT_TRUE(xReader.Read(uGameBytes) && xReader.Skip(uGameBytes));
    ASSERT_TRUE(xReader.Read(uOwner) && xReader.Read(fPlaced) && xReader.Read(xEnd) && xReader.Read(xEndOrientation) &&
                xReader.ReadBool(bWire) && xReader.ReadBool(bBody) && xReader.ReadBool(bChained));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << "nothing after the chained flag";
    EXPECT_EQ(uOwner, kuOwner);
    EXPECT_EQ(fPlaced, 12.5f);
    EXPECT_EQ(xEnd, Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    EXPECT_NEAR(xEndOrientation.z, 0.70710678f, 1e-6f);
    EXPECT_TRUE(bWire);
    EXPECT_FALSE(bBody);
    EXPECT_TRUE(bChained);
    // The client half reads the same stream.
    {
        ZT_ClientEntity_Trap xClient(4041u);
        // A second stream over the same bytes, since the first has already been read to its end.
        Tolva_Chunk_Memory_Stream xClientIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xClientIn, 12.5f));
        Tolva_Vector_3 xClientEnd;
        xClient.GetWireEndPosition(xClientEnd);
        EXPECT_EQ(xClient.GetOwnerGuid(), kuOwner);
        EXPECT_EQ(xClientEnd, Tolva_Vector_3(0.0f, 0.0f, 2.0f));
        EXPECT_TRUE(xClient.TriggerIsLineSegment());
        EXPECT_TRUE(xClient.IsChained());
        EXPECT_FALSE(xClient.IsBodyTrap());
    }

    ZT_Message_TrapClientUpdate xUpdate;
    xUpdate.FillMine(&rxWire);
    EXPECT_EQ(xUpdate.ucChained, 1u);
    EXPECT_EQ(xUpdate.ucLaunched, 0u);
    EXPECT_FALSE(ZT_Message_TrapClientUpdate::RegisterFields(169, Trap::kusClassID));
}

// The save record: version 10 reads back to the same bytes; older versions
// read their own layouts and leave later fields as constructed; a record cut
// short or newer is refused and changes nothing.
TEST_F(ZT_ServerEntityTrapTest, SaveRecordVersions)
{
    Tuning xTuning;
    xTuning.fLaunchSpeed = 4.0f;
    xTuning.fLaunchDelay = 0.5f;
    xTuning.fFuseAfterLaunch = 1.0f;
    Tolva_Blueprint& rxBP = Blueprint(xTuning);
    Set(rxBP, Trap::kuParamKitDefault, 0xDFu);
    // Stands halfway along the wire, which runs from z 0 to z 3 at x 2, so the first update
    // triggers the trap. The record then holds a triggering guid that a freshly constructed trap
    // would not have.
    Soldier& rxSoldier = Enlist(9577, Tolva_Vector_3(2.0f, 0.0f, 1.5f), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_xWorld.m_apxInside = {&rxSoldier};
    Trap& rxTrap = Place(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 3.0f), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f), true, 88);
    rxTrap.Update();
    ASSERT_NE(rxTrap.GetTriggeringGuid(), Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    rxTrap.WriteToChunkStream(xOut);
    unsigned int const uTotal = xOut.GetPosition();
    // A record is the 4-byte version, the game object's data and then these 167 bytes, so the
    // trap's own fields are found by counting back from the end. A change to the version 10 layout
    // has to change this number.
    constexpr unsigned int kuTail = 167; // the trap's own fields of version 10

    // Built by its constructor and not from a blueprint, so what it holds after the read comes
    // from the record.
    Trap xCopy(Trap::kusClassID, 9578, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uTotal);
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), uTotal);
    EXPECT_EQ(xCopy.GetTriggeringGuid(), rxSoldier.GetGuid());
    EXPECT_EQ(xCopy.GetChainedPartnerGuid(), 88u);
    EXPECT_EQ(xCopy.GetDefuseKitHash(), 0xDFu);
    EXPECT_TRUE(xCopy.HasWire() && xCopy.IsChained());
    Tolva_Chunk_Memory_Stream xAgain(4096u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xAgain.GetPosition(), uTotal);
    // The trap's own fields come back byte for byte (the game object's part
    // depends on the body, which the copy has not made yet).
    EXPECT_EQ(std::memcmp(xAgain.GetBuffer() + uTotal - kuTail, xOut.GetBuffer() + uTotal - kuTail, kuTail), 0);
    // A checkpoint's trap makes its body as it resumes, once.
    ASSERT_EQ(xCopy.GetPhysicsObject(), nullptr);
    xCopy.ResumeAfterCheckpointLoad();
    Tolva_Physics_Object const* const pxBody = xCopy.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    xCopy.ResumeAfterCheckpointLoad();
    EXPECT_EQ(xCopy.GetPhysicsObject(), pxBody);

    Bytes const axBase(xOut.GetBuffer() + 4, xOut.GetBuffer() + uTotal - kuTail);
    Bytes const axTail(xOut.GetBuffer() + uTotal - kuTail, xOut.GetBuffer() + uTotal);
    // Makes a record of an older version: the version number, the game object's bytes as saved,
    // the given own fields, then a 4-byte marker. A reader that takes too much would run into the
    // marker without failing, so the tests check that exactly 4 bytes are left over.
    auto Record = [&](unsigned int uVersion, Bytes const& axOwn) {
        Bytes ax(4);
        std::memcpy(ax.data(), &uVersion, 4);
        ax.insert(ax.end(), axBase.begin(), axBase.end());
        ax.insert(ax.end(), axOwn.begin(), axOwn.end());
        unsigned int const uSentinel = 0x5E5E5E5Eu;
        ax.insert(ax.end(), reinterpret_cast<unsigned char const*>(&uSentinel), reinterpret_cast<unsigned char const*>(&uSentinel) + 4);
        return ax;
    };
    // Version 5: everything up to the allegiance (152 of the 167 bytes).
    Bytes const axV5 = Record(5, Bytes(axTail.begin(), axTail.begin() + 152));
    Trap xFive(Trap::kusClassID, 9579, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xFiveIn(axV5.data(), static_cast<unsigned int>(axV5.size()));
    ASSERT_TRUE(xFive.ReadFromChunkStream(xFiveIn));
    EXPECT_EQ(xFiveIn.GetPosition() + 4, axV5.size()) << "stops after the allegiance";
    EXPECT_TRUE(xFive.HasWire());
    // The saved trap had kit 0xDF and partner 88. Version 5 ends before both, so the constructed
    // values must still be there.
    EXPECT_EQ(xFive.GetDefuseKitHash(), 0u);
    EXPECT_EQ(xFive.GetChainedPartnerGuid(), Trap::kuNoGuid);
    // Version 4: owner, 4 skipped, damage type, 24 skipped, flags, radii,
    // damage, age, arming, both guids, 4 skipped.
    Bytes axOld(axTail.begin(), axTail.begin() + 4);
    axOld.insert(axOld.end(), 4, 0);
    axOld.insert(axOld.end(), axTail.begin() + 4, axTail.begin() + 8);
    axOld.insert(axOld.end(), 24, 0);
    axOld.insert(axOld.end(), axTail.begin() + 8, axTail.begin() + 39);
    axOld.insert(axOld.end(), 4, 0);
    Bytes const axV4 = Record(4, axOld);
    Trap xFour(Trap::kusClassID, 9580, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xFourIn(axV4.data(), static_cast<unsigned int>(axV4.size()));
    ASSERT_TRUE(xFour.ReadFromChunkStream(xFourIn));
    EXPECT_EQ(xFourIn.GetPosition() + 4, axV4.size());
    EXPECT_EQ(xFour.GetTriggeringGuid(), rxSoldier.GetGuid());
    EXPECT_EQ(xFour.GetFuseRemaining(), 0.0f) << "a later field as constructed";
    EXPECT_FALSE(xFour.HasWire());

    // The first cut loses just the last byte of the trap's fields, the second ends inside the
    // version number itself.
    for (unsigned int uCut : {uTotal - 1, 2u})
    {
        Trap xCut(Trap::kusClassID, 9581, Trap::kuNoGuid);
        Tolva_Chunk_Memory_Stream xCutIn(xOut.GetBuffer(), uCut);
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut short"));
        // At the longer cut nearly the whole record could be read, yet the guid and the wire are
        // as constructed. The fields must therefore be taken over only once the whole record has
        // been read.
        EXPECT_EQ(xCut.GetTriggeringGuid(), Trap::kuNoGuid);
        EXPECT_FALSE(xCut.HasWire());
    }
    // A stored orientation that is not finite (the matrix 112 bytes into
    // the trap's fields) is refused like a record cut short.
    Bytes axNaN(xOut.GetBuffer(), xOut.GetBuffer() + uTotal);
    float const fNaN = NAN;
    std::memcpy(axNaN.data() + uTotal - kuTail + 112, &fNaN, 4);
    Trap xNaN(Trap::kusClassID, 9583, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xNaNIn(axNaN.data(), uTotal);
    EXPECT_FALSE(xNaN.ReadFromChunkStream(xNaNIn));
    EXPECT_FALSE(xNaN.HasWire());
    Bytes axNewer(xOut.GetBuffer(), xOut.GetBuffer() + uTotal);
    // The lowest byte of the version comes first in memory on a little-endian machine, so this
    // turns 10 into 11, one more than the newest version known.
    axNewer[0] = 11;
    Trap xNewer(Trap::kusClassID, 9582, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xNewerIn(axNewer.data(), uTotal);
    EXPECT_FALSE(xNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_FALSE(xNewer.HasWire());
}
} // namespace zt_servertrap_test
