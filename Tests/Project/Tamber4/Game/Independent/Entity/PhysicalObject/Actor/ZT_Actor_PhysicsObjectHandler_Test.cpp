/*
 * Drives the actor physics handler through its public calls and checks the body it owns, from
 * construction and role changes to movement, stances and collision shape. The fixture clears the
 * physics test state, sets the clock to zero and installs a fake that answers the handler's
 * questions about the rest of the game. A typical test builds a handler, changes the fake, the
 * body or the clock, makes one call and reads the result from the body. Because the fake is
 * reached through a static pointer, it has to be installed before the calls that consult it and
 * withdrawn before it dies. Two tests instead run a pair of like handlers and compare their whole
 * state bit for bit.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ZT_Actor_PhysicsObjectHandler_Test_Local
{
using Handler = ZT_Actor_PhysicsObjectHandler;
using Body = Tolva_Physics_Object;

// Entity number given to most handlers here; the first test checks that it reaches the body as its
// associated entity.
constexpr unsigned int kuGuid = 5001;

// Answers come from plain fields, so a test can change the world between two calls on the same
// handler. With the defaults nothing is in the way: no AI, no lock, no airlock.
struct FakeNeighbours : ZT_Actor_PhysicsObjectHandler_Neighbours
{
    bool HasClientHalf(unsigned int, Tolva_EntityFindCache&) const override { return true; }
    // The position is written even when the guid does not match, so the return value alone tells
    // whether it belongs to the actor asked about.
    bool GetClientActorPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const override
    {
        rxPosition = m_xOtherActor;
        return uGuid == m_uOtherActor;
    }
    bool IsVaultingAndFalling(unsigned int) const override { return false; }
    bool IsAIControlled(unsigned int) const override { return m_bAI; }
    bool IsNetworkedGame() const override { return false; }
    bool ArePlayerControlsLocked() const override { return m_bLocked; }
    unsigned int GetLocalPlayerGuid() const override { return 0; }
    // Writes the direction whether or not a block is active; m_bAirlock decides if it counts. The
    // vector points against the movement it stops: (0, 0, -1) stops movement towards +Z.
    bool GetAirlockBlock(Tolva_Vector_3& rxInto) const override
    {
        rxInto = m_xAirlock;
        return m_bAirlock;
    }

    bool m_bAI = false;
    bool m_bLocked = false;
    bool m_bAirlock = false;
    Tolva_Vector_3 m_xAirlock;
    unsigned int m_uOtherActor = 0;
    Tolva_Vector_3 m_xOtherActor;
};

// Shared ground for the tests below. The helpers write straight into the rigid body instance what
// a physics step would otherwise have reported, so no simulation has to run.
class ZTActorPhysicsObjectHandler : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The base fixture comes up first and, in TearDown, goes down last, so the console support is
    // there while the physics state is being reset.
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        // The ground check measures time on this clock, and its table of steps starts at 0.0, so a
        // time left by an earlier test would upset the hold period.
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(&m_xNeighbours);
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture and must be withdrawn before the fixture
        // is destroyed, or the next handler call would read a dead object.
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(nullptr);
        Body::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Fixture::TearDown();
    }
    // Looks for a case-sensitive part of a message in the console lines taken. Tests call
    // TakeLines beforehand to drop older output, so that a match comes from the calls being
    // checked.
    static bool Printed(const wchar_t* pwszPart)
    {
        bool bFound = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bFound = bFound || rxLine.find(pwszPart) != std::wstring::npos;
        return bFound;
    }
    // A floor report under the body (the body reports its faces).
    static void AddFloor(Body& rxBody, Tolva_Vector_3 const& rxNormal)
    {
        Tolva_Physics_RigidBodyInstance& rxInstance = *rxBody.GetInstance();
        // The flag is added to those already set, and before the report is made, so the instance
        // is marked as reporting its environment contacts when the contact arrives.
        rxInstance.SetFlags(rxInstance.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_REPORT_ENVIRONMENT_COLLISIONS);
        rxInstance.AddEnvironmentCollisionReport(7, Tolva_AVector3(rxNormal), Tolva_AVector3());
    }
    // Sets or clears the one supported bit and leaves the other flags alone, which lets a test
    // lift a body off the ground and put it back between checks.
    static void SetSupported(Body& rxBody, bool bSupported)
    {
        Tolva_Physics_RigidBodyInstance& rxInstance = *rxBody.GetInstance();
        uint32_t const uFlag = Tolva_Physics_RigidBodyInstance::uFLAG_SUPPORTED;
        rxInstance.SetFlags(bSupported ? rxInstance.GetFlags() | uFlag : rxInstance.GetFlags() & ~uFlag);
    }

    // The test framework builds a new fixture for each test, so changes to these answers do not
    // leak into the next one.
    FakeNeighbours m_xNeighbours;
};

// Follows the type from construction through two role changes on one handler. The point to keep is
// that Reset reuses the body and that an external hold outranks the type the role asks for.
TEST_F(ZTActorPhysicsObjectHandler, TypesMapToBodiesAndTheActorClassGetsProxyTwo)
{
    struct Case
    {
        int iType;
        Body::TOLVA_PHYSICS_OBJECT_TYPE eBody;
    };
    Case const kaxCases[] = {{Handler::TYPE_SERVER_ACTOR, Body::TYPE_ACTOR}, {Handler::TYPE_LOCAL_PLAYER, Body::TYPE_ACTOR},
                             {Handler::TYPE_OTHER, Body::TYPE_EXTERNALLY_CONTROLLED}};
    for (Case const& rxCase : kaxCases)
    {
        // A fresh handler per case, so no type is reached by way of an earlier one. The last
        // argument, 0x40, must arrive unchanged as the polygon flags the body ignores.
        Handler xHandler(kuGuid, rxCase.iType, 2, 0x40);
        // A null body ends the test here, because the checks below dereference it.
        ASSERT_NE(nullptr, xHandler.GetPhysicsObject());
        EXPECT_EQ(rxCase.eBody, xHandler.GetPhysicsObject()->GetType()) << rxCase.iType;
        EXPECT_EQ(unsigned(rxCase.eBody), xHandler.GetBaseType());
        EXPECT_EQ(kuGuid, xHandler.GetPhysicsObject()->GetAssociatedEntityGuid());
        EXPECT_EQ(0x40, xHandler.GetPhysicsObject()->GetFlagsOfPolysToIgnore());
        EXPECT_EQ(Handler::kuGroundSolid, xHandler.GetGroundState());
    }
    // A local player becoming remote: the same body, placed by code now.
    Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    // Kept to compare after the reset: a role change must not replace the body, since pointers and
    // references taken earlier go on being used.
    Body* const pxBody = xHandler.GetPhysicsObject();
    xHandler.Reset(Handler::TYPE_OTHER, 0x1234, 2, 0);
    EXPECT_EQ(pxBody, xHandler.GetPhysicsObject());
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, pxBody->GetType());
    EXPECT_EQ(3u, xHandler.GetBaseType());
    // A held body keeps being placed by code through a change of role; the
    // new role's type comes with the last release.
    xHandler.EnableExternalControlPhysics(Handler::EXTCTRL_ACTOR);
    // Reset does not drop the hold taken just above. If it did, the body would turn into an actor
    // body here while its requester still believed it was in control.
    xHandler.Reset(Handler::TYPE_LOCAL_PLAYER, 0x1234, 1, 0);
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, pxBody->GetType());
    xHandler.DisableExternalControlPhysics(Handler::EXTCTRL_ACTOR, false);
    // The hold began under TYPE_OTHER, whose body type is externally controlled. Ending at
    // TYPE_ACTOR shows that the release looks up the current role and does not restore a type
    // saved when the hold was taken.
    EXPECT_EQ(Body::TYPE_ACTOR, pxBody->GetType());

    // Proxy 2 needs an exact match with 0x8001. The values below include both neighbours, the low
    // bit alone, and 0xFFFF, which contains both bits of 0x8001, so a mask test would wrongly
    // accept it. The second argument differs between the two checks, so it cannot be what earns
    // the 2.
    EXPECT_EQ(2u, Handler::GetActorCollisionProxy(0x8001, false));
    for (unsigned short usClass : {0x8000, 0x8002, 0x0001, 0xFFFF})
        EXPECT_EQ(0u, Handler::GetActorCollisionProxy(usClass, true)) << usClass;
}

// Each requester owns one bit. The body is placed by code while the mask is non-zero and returns
// to its role's type when the last bit clears, so two systems can hold the same body without
// knowing of each other.
TEST_F(ZTActorPhysicsObjectHandler, ExternalControlIsAReferenceMaskOfEightRequesters)
{
    Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    Body& rxBody = *xHandler.GetPhysicsObject();
    // Releasing what was never taken changes nothing.
    xHandler.DisableExternalControlPhysics(Handler::EXTCTRL_SEQUENCE_MANAGER, false);
    EXPECT_EQ(Body::TYPE_ACTOR, rxBody.GetType());
    EXPECT_EQ(0u, xHandler.GetExtCtrlRequests());

    xHandler.EnableExternalControlPhysics(Handler::EXTCTRL_ACTOR);
    xHandler.EnableExternalControlPhysics(Handler::EXTCTRL_SEQUENCE_MANAGER);
    // Two requesters give two separate bits, 0x1 and 0x2 together. A plain counter would read 2
    // here.
    EXPECT_EQ(0x3u, xHandler.GetExtCtrlRequests());
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, rxBody.GetType());
    // One of two requesters letting go keeps control.
    xHandler.DisableExternalControlPhysics(Handler::EXTCTRL_ACTOR, false);
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, rxBody.GetType());
    EXPECT_TRUE(xHandler.IsExternallyControlled());
    // The last bit goes, so the type changes back at this call, whatever the keep-position
    // argument says.
    xHandler.DisableExternalControlPhysics(Handler::EXTCTRL_SEQUENCE_MANAGER, true);
    EXPECT_EQ(Body::TYPE_ACTOR, rxBody.GetType());
    EXPECT_FALSE(xHandler.IsExternallyControlled());

    // A requester of 8 or more would shift out of the mask: refused.
    Tolva_CommandConsole_TestSupport::TakeLines();
    // 8 is the first value outside the mask, 31 the last valid shift of a 32-bit value, and 32 and
    // above are undefined shifts in C++. The range check therefore has to come before the shift.
    for (unsigned int uRequester : {8u, 31u, 32u, 0xFFFFFFFFu})
    {
        xHandler.EnableExternalControlPhysics(uRequester);
        EXPECT_TRUE(Printed(L"requester")) << uRequester;
        EXPECT_EQ(0u, xHandler.GetExtCtrlRequests()) << uRequester;
        EXPECT_EQ(Body::TYPE_ACTOR, rxBody.GetType()) << uRequester;
    }
    // 7 is the highest requester allowed and gives 0x80. Releasing 15 must be refused too: cut
    // down to its low three bits it would become 7 and clear a hold belonging to someone else.
    xHandler.EnableExternalControlPhysics(7);
    xHandler.DisableExternalControlPhysics(15, false);
    EXPECT_EQ(0x80u, xHandler.GetExtCtrlRequests());

    // Loading a save holds the body at once; only the low 8 bits count.
    Handler xLoaded(kuGuid, Handler::TYPE_SERVER_ACTOR, 2, 0);
    // 0x108 has bit 8 set as well as bit 3; cut to eight bits it leaves 0x08, which is still a
    // hold.
    xLoaded.SetExtCtrlRequests(0x108u);
    EXPECT_EQ(0x08u, xLoaded.GetExtCtrlRequests());
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, xLoaded.GetPhysicsObject()->GetType());
    // The loaded bit behaves like one taken by Enable: its owner, requester 3, can release it, and
    // the body then gets the type of the server actor role.
    xLoaded.DisableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT, false);
    EXPECT_EQ(Body::TYPE_ACTOR, xLoaded.GetPhysicsObject()->GetType());
    Handler xBits(kuGuid, Handler::TYPE_SERVER_ACTOR, 2, 0);
    // 0x100 cut to eight bits is 0, so nothing holds the body. Deciding on the uncut value would
    // leave it externally controlled with no requester able to release it.
    xBits.SetExtCtrlRequests(0x100u);
    EXPECT_EQ(Body::TYPE_ACTOR, xBits.GetPhysicsObject()->GetType());
}

// Speed is carried on when two conditions meet: the caller does not ask to keep the position, and
// the requester is not the actor itself. The three cases break each condition in turn and then
// meet both.
TEST_F(ZTActorPhysicsObjectHandler, ReleasingKeepsThePositionOrCarriesTheVelocity)
{
    struct Case
    {
        const char* pszName;
        unsigned int uRequester;
        bool bKeepPosition;
        bool bCarried;
    };
    Case const kaxCases[] = {
        {"traversal ends at its position", Handler::EXTCTRL_SEQUENCE_MANAGER, true, false},
        {"the actor's own hold never carries", Handler::EXTCTRL_ACTOR, false, false},
        {"a sequence hands on its speed", Handler::EXTCTRL_SEQUENCE_MANAGER, false, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Handler xHandler(kuGuid, Handler::TYPE_OTHER, 2, 0);   // base type 3: no impulse split
        Body& rxBody = *xHandler.GetPhysicsObject();
        // A place away from the origin, so that a release which lost the position would show.
        rxBody.TeleportTo(Tolva_Vector_3(4.0f, -1.0f, 2.0f));
        xHandler.EnableExternalControlPhysics(rxCase.uRequester);
        // Given after the hold begins, so this is the speed the body has at the moment of release,
        // not one left over from before.
        rxBody.SetLinVelocity(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
        xHandler.DisableExternalControlPhysics(rxCase.uRequester, rxCase.bKeepPosition);
        // The position has to survive in all three cases; the choice made at the release affects
        // the velocity.
        EXPECT_FLOAT_EQ(4.0f, rxBody.GetPosition().x);
        EXPECT_FLOAT_EQ(rxCase.bCarried ? 3.0f : 0.0f, rxBody.GetLinVelocity().x);
    }
}

// The reported ground state lags behind the body's supported flag, so that short gaps in contact
// do not make a character flicker between standing and falling.
TEST_F(ZTActorPhysicsObjectHandler, AGroundChangeMustHoldForAFifthOfASecond)
{
    Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    Body& rxBody = *xHandler.GetPhysicsObject();
    // Without gravity the body counts as standing whatever the flag says, and the unsupported
    // steps would never be reported.
    rxBody.SetFeelsGravity(true);
    struct Step
    {
        float fTime;
        bool bSupported;
        unsigned int uReported;
    };
    // In the air from 0.1 s: a 0.15 s flicker is not reported, a lasting
    // fall is once it has held 0.2 s.
    Step const kaxSteps[] = {
        {0.0f, true, 1},   {0.1f, true, 1},   {0.15f, false, 1}, {0.2f, false, 1},  {0.25f, false, 1}, {0.3f, true, 1},
        {0.35f, false, 1}, {0.45f, false, 1}, {0.52f, false, 0}, {0.6f, true, 0},   {0.7f, true, 0},   {0.85f, true, 1},
    };
    for (Step const& rxStep : kaxSteps)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(rxStep.fTime);
        SetSupported(rxBody, rxStep.bSupported);
        EXPECT_EQ(rxStep.uReported, xHandler.PerformOnGroundCheck()) << rxStep.fTime;
    }
    // Falling onto another character below the body (greater Y) is ground;
    // one above is not; a body without gravity always stands.
    SetSupported(rxBody, false);
    // A bare instance is enough for the other character. Its guid links it to an actor, and the
    // height compared comes from the fake's answer for that guid.
    Tolva_Physics_RigidBodyInstance* const pxOther = Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
    ASSERT_NE(nullptr, pxOther);
    pxOther->SetAssociatedEntityGuid(77);
    // One contact serves all three cases below; each case changes the height the fake gives or the
    // body's gravity.
    rxBody.GetInstance()->AddObjectCollisionReport(pxOther, 0);
    m_xNeighbours.m_uOtherActor = 77;
    struct Other
    {
        float fY;
        bool bGravity;
        unsigned int uState;
    };
    // Up is -Y, so Y + 1 is under the body and Y - 1 above it. The third case repeats the second
    // one's height with gravity off, which isolates gravity as the reason for standing.
    Other const kaxOthers[] = {{rxBody.GetPosition().y + 1.0f, true, 1}, {rxBody.GetPosition().y - 1.0f, true, 0}, {rxBody.GetPosition().y - 1.0f, false, 1}};
    float fTime = 2.0f;
    for (Other const& rxOther : kaxOthers)
    {
        m_xNeighbours.m_xOtherActor = Tolva_Vector_3(0.0f, rxOther.fY, 0.0f);
        rxBody.SetFeelsGravity(rxOther.bGravity);
        // A full second between checks is longer than the 0.2 s hold, so each new state is
        // reported at its first check.
        fTime += 1.0f;
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        EXPECT_EQ(rxOther.uState, xHandler.PerformOnGroundCheck()) << rxOther.fY << " " << rxOther.bGravity;
    }
}

// Checks direction and length separately: the result must lie in the floor plane, and its length
// must match the wanted speed unless the player climbs a real slope fast enough.
TEST_F(ZTActorPhysicsObjectHandler, FloorsBendTheVelocityAndSlopesSpeedTheClimbingPlayer)
{
    float const k30 = 30.0f * 3.14159265f / 180.0f;
    float const k3 = 3.0f * 3.14159265f / 180.0f;
    // Floors rise towards +X: the normal leans to -X (up is -Y).
    struct Case
    {
        const char* pszName;
        Tolva_Vector_3 xNormal;
        Tolva_Vector_3 xWanted;
        bool bFloor;
        bool bFaster;
    };
    // For 30 degrees the normal is about (-0.5, -0.866, 0). A wanted (2, 0, 0) is bent towards
    // (1.5, -0.866, 0), which rises because up is -Y. The wall's normal Y of -0.6 means a surface
    // about 53 degrees from level, too steep to count as floor.
    Case const kaxCases[] = {
        {"walking up 30 degrees at 2", Tolva_Vector_3(-std::sin(k30), -std::cos(k30), 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f), true, true},
        {"walking down 30 degrees", Tolva_Vector_3(-std::sin(k30), -std::cos(k30), 0.0f), Tolva_Vector_3(-2.0f, 0.0f, 0.0f), true, false},
        {"under 5 degrees", Tolva_Vector_3(-std::sin(k3), -std::cos(k3), 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f), true, false},
        {"normal Y -0.6 is a wall", Tolva_Vector_3(-0.8f, -0.6f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f), false, false},
        {"too slow to help", Tolva_Vector_3(-std::sin(k30), -std::cos(k30), 0.0f), Tolva_Vector_3(0.05f, 0.0f, 0.0f), true, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // A new handler for each slope, so a floor reported in one case cannot take part in the
        // next.
        Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
        AddFloor(*xHandler.GetPhysicsObject(), rxCase.xNormal);
        Tolva_Vector_3 xResult;
        xHandler.AdjustVelocityToFloor(1.0f / 30.0f, rxCase.xWanted, xResult);
        float const fWanted = rxCase.xWanted.Magnitude();
        if (!rxCase.bFloor)
        {
            // A wall must leave the velocity exactly as given. The plane check further down would
            // fail for it: (2, 0, 0) against that normal gives -1.6, not 0.
            EXPECT_EQ(rxCase.xWanted, xResult);
            continue;
        }
        // Along the floor plane.
        EXPECT_NEAR(0.0f, xResult.Dot(rxCase.xNormal), 1e-4f);
        // Comparing lengths as a ratio lets one set of limits serve speeds of 2 and 0.05. No
        // wanted velocity in the table is zero, so the division is sound.
        float const fFactor = xResult.Magnitude() / fWanted;
        if (rxCase.bFaster)
        {
            EXPECT_GT(fFactor, 1.0f);
            // The boost may raise the speed to at most three times the wanted one.
            EXPECT_LE(fFactor, 3.0f);
        }
        else
            EXPECT_NEAR(1.0f, fFactor, 1e-4f);
    }
    // The countdown runs down by the step while above 0.
    Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    // No floor is reported for this handler, so the countdown has to run even when there is
    // nothing to bend the velocity to: 0.5 - 0.2 = 0.3.
    xHandler.SetCountdown(0.5f);
    Tolva_Vector_3 xResult;
    xHandler.AdjustVelocityToFloor(0.2f, Tolva_Vector_3(1.0f, 0.0f, 0.0f), xResult);
    EXPECT_FLOAT_EQ(0.3f, xHandler.GetCountdown());
}

// Covers the three movement calls and the limits on the player's velocity. The handlers and the
// placed body are reused throughout, so later expectations build on the positions and orientations
// left by earlier moves.
TEST_F(ZTActorPhysicsObjectHandler, MovementWritesTheBodyAndRefusesWhatIsNotFinite)
{
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    // A body placed by code moves by hand.
    Handler xOther(kuGuid, Handler::TYPE_OTHER, 2, 0);
    Body& rxPlaced = *xOther.GetPhysicsObject();
    rxPlaced.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The handler itself adds velocity times step: x goes from 1 to 1 + 2 * 0.5 = 2, and z from 0
    // to 4 * 0.5 = 2.
    xOther.CalculateMovementUsingOrientationAndLinVelocity(0.5f, xTurned, Tolva_Vector_3(2.0f, 0.0f, 4.0f), true);
    EXPECT_FLOAT_EQ(2.0f, rxPlaced.GetPosition().x);
    EXPECT_FLOAT_EQ(2.0f, rxPlaced.GetPosition().z);
    EXPECT_FLOAT_EQ(xTurned.w, xOther.GetOrientationPassedIntoPhysics().w);
    // The step is capped at 1 s.
    xOther.CalculateMovementUsingOrientationAndLinVelocity(5.0f, xTurned, Tolva_Vector_3(1.0f, 0.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(3.0f, rxPlaced.GetPosition().x);

    // The local player's body is handed the velocity; locked controls stop it.
    Handler xPlayer(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    Body& rxPlayer = *xPlayer.GetPhysicsObject();
    // An actor body gets its velocity set and is left for the physics to move, so the check reads
    // the velocity and not the position. The last argument is the gravity setting, which must
    // reach the body too.
    xPlayer.CalculateMovementUsingOrientationAndLinVelocity(1.0f / 30.0f, xTurned, Tolva_Vector_3(0.0f, 0.0f, 3.0f), true);
    EXPECT_FLOAT_EQ(3.0f, rxPlayer.GetLinVelocity().z);
    EXPECT_TRUE(rxPlayer.FeelsGravity());
    m_xNeighbours.m_bLocked = true;
    xPlayer.CalculateMovementUsingOrientationAndLinVelocity(1.0f / 30.0f, xTurned, Tolva_Vector_3(0.0f, 0.0f, 3.0f), false);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 0.0f), rxPlayer.GetLinVelocity());
    Tolva_Vector_3 xVelocity(1.0f, 2.0f, 3.0f);
    // The check edits the velocity in place and returns false when it had to take something away.
    // It is static and depends on the installed neighbours, not on a handler.
    EXPECT_FALSE(Handler::CheckVelocityAgainstPlayerConstraints(xVelocity));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xVelocity);
    m_xNeighbours.m_bLocked = false;
    // Filled in again because the locked check above has zeroed it.
    xVelocity = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Handler::CheckVelocityAgainstPlayerConstraints(xVelocity));
    // An airlock takes away the speed into it (+Z here); a zero-length
    // direction blocks nothing.
    struct Airlock
    {
        Tolva_Vector_3 xInto;
        Tolva_Vector_3 xWanted;
        bool bKept;
        Tolva_Vector_3 xResult;
    };
    // The direction's length must not matter. Reduced to unit length, (0, 0, -2) takes exactly 3
    // from Z and leaves 0; used as it stands, the same projection would give 3 - 12 = -9. Moving
    // away from the block and sideways speed are left alone.
    Airlock const kaxAirlocks[] = {
        {Tolva_Vector_3(0.0f, 0.0f, -2.0f), Tolva_Vector_3(1.0f, 0.0f, 3.0f), false, Tolva_Vector_3(1.0f, 0.0f, 0.0f)},
        {Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3(1.0f, 0.0f, -3.0f), true, Tolva_Vector_3(1.0f, 0.0f, -3.0f)},
        {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 3.0f), true, Tolva_Vector_3(1.0f, 0.0f, 3.0f)},
    };
    m_xNeighbours.m_bAirlock = true;
    for (Airlock const& rxAirlock : kaxAirlocks)
    {
        m_xNeighbours.m_xAirlock = rxAirlock.xInto;
        xVelocity = rxAirlock.xWanted;
        EXPECT_EQ(rxAirlock.bKept, Handler::CheckVelocityAgainstPlayerConstraints(xVelocity)) << rxAirlock.xWanted.z;
        EXPECT_EQ(rxAirlock.xResult, xVelocity) << rxAirlock.xWanted.z;
    }
    m_xNeighbours.m_bAirlock = false;

    // A turn about a zero-length axis turns nothing; a local velocity turns
    // with the body.
    xOther.ResetUsingWorldSpaceOrientation(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    rxPlaced.SetOrientation(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // An angle of 2 with no axis to turn about must give no turn. Scaling such an axis to unit
    // length would divide by zero and spoil the orientation.
    xOther.CalculateMovementUsingAngAndLinVelocity(0.1f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 2.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), true, true);
    EXPECT_FLOAT_EQ(1.0f, xOther.GetOrientationPassedIntoPhysics().w);
    float const kHalfPi = 1.57079633f;
    // The axis length of 2 must not double the angle. A quarter turn gives a quaternion Y of
    // sin(45 degrees), about 0.707, where a doubled one would give 1. The forward velocity (0, 0,
    // 1) then points along X.
    xOther.CalculateMovementUsingAngAndLinVelocity(1.0f, Tolva_Vector_3(0.0f, 2.0f, 0.0f), kHalfPi, Tolva_Vector_3(0.0f, 0.0f, 1.0f), true, true);
    // Compared without sign, because a quaternion and its negative stand for the same rotation.
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(xOther.GetOrientationPassedIntoPhysics().y), 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(rxPlaced.GetLinVelocity().x), 1e-5f);
    // A body turned by another between two moves is taken as it stands now.
    rxPlaced.SetOrientation(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // An angle of 0 leaves just the starting orientation in the result. The handler still
    // remembers the quarter turn from before, so a W of 1 proves that it starts from the body.
    xOther.CalculateMovementUsingAngAndLinVelocity(0.1f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f, Tolva_Vector_3(), true, true);
    EXPECT_FLOAT_EQ(1.0f, std::fabs(xOther.GetOrientationPassedIntoPhysics().w));
    rxPlaced.SetOrientation(Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), kHalfPi));
    xOther.CalculateMovementUsingAngAndLinVelocity(0.1f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f, Tolva_Vector_3(), true, true);
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(xOther.GetOrientationPassedIntoPhysics().y), 1e-5f);

    // Not finite: refused, the body keeps its place.
    Tolva_CommandConsole_TestSupport::TakeLines();
    Tolva_Vector_3 const xBefore = rxPlaced.GetPosition();
    // One NaN goes into each movement call by a different way: the velocity, the position and the
    // turn angle.
    float const fNaN = std::nanf("");
    xOther.CalculateMovementUsingOrientationAndLinVelocity(0.1f, xTurned, Tolva_Vector_3(fNaN, 0.0f, 0.0f), true);
    xOther.CalculateMovementUsingOrientationAndPosition(0.1f, xTurned, Tolva_Vector_3(0.0f, fNaN, 0.0f), true);
    xOther.CalculateMovementUsingAngAndLinVelocity(0.1f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), fNaN, Tolva_Vector_3(), true, false);
    EXPECT_TRUE(Printed(L"not finite refused"));
    // A NaN that got through would make the position differ from the saved one, as would a move
    // made with the remaining finite parts.
    EXPECT_EQ(xBefore, rxPlaced.GetPosition());

    // Placing by position: the body goes there without velocity.
    rxPlaced.SetLinVelocity(Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    xOther.CalculateMovementUsingOrientationAndPosition(0.1f, xTurned, Tolva_Vector_3(7.0f, -1.0f, 2.0f), false);
    EXPECT_EQ(Tolva_Vector_3(7.0f, -1.0f, 2.0f), rxPlaced.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 0.0f), rxPlaced.GetLinVelocity());
}

// Checks overlap of two equal upright shapes for both tests, including the coincident case, where
// there is no direction between the centres to scale to unit length.
TEST_F(ZTActorPhysicsObjectHandler, CylindersAndBoxesMeetWithinTheirReach)
{
    auto Upright = [](float fX, float fY, float fZ) {
        Tolva_OBB xBox;
        xBox.halfExtents = Tolva_AVector3(0.3f, 0.9f, 0.3f);
        xBox.centre = Tolva_AVector3(fX, fY, fZ);
        return xBox;
    };
    struct Case
    {
        const char* pszName;
        Tolva_OBB xB;
        bool bCylinders;
        bool bBoxes;
        float fDistance;
    };
    // Each shape has a half-width of 0.3 and a half-height of 0.9. Centres 0.5 apart overlap and
    // 0.62 apart do not; 2.0 apart in height exceeds the 1.8 that the two half-heights cover. A
    // distance of -1 marks a case whose distance is not checked.
    Case const kaxCases[] = {
        {"coincident centres", Upright(0.0f, 0.0f, 0.0f), true, true, 0.0f},
        {"side by side within reach", Upright(0.5f, 0.0f, 0.0f), true, true, 0.5f},
        {"just beyond both radii", Upright(0.62f, 0.0f, 0.0f), false, false, 0.62f},
        {"one above the other", Upright(0.0f, -2.0f, 0.0f), false, false, -1.0f},
    };
    Tolva_OBB const xA = Upright(0.0f, 0.0f, 0.0f);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // Values no result would have, so an output left unwritten does not pass for a computed
        // one.
        Tolva_Vector_3 xDirection(9.0f, 9.0f, 9.0f);
        float fDistance = -1.0f;
        float fReach = 0.0f;
        EXPECT_EQ(rxCase.bCylinders, Handler::DoesIntersectCylinderCylinder(xA, rxCase.xB, xDirection, fDistance, fReach));
        // The cylinder reach is 0.3 + 0.3 plus 0.01 and has to be written on a miss too. The box
        // test below gives 0.6 without the extra.
        EXPECT_FLOAT_EQ(0.61f, fReach);
        if (rxCase.fDistance >= 0.0f)
        {
            EXPECT_NEAR(rxCase.fDistance, fDistance, 1e-5f);
            // Coincident centres give a zero-length difference; dividing by that length would put
            // NaN into the direction.
            EXPECT_TRUE(std::isfinite(xDirection.x) && std::isfinite(xDirection.z));
        }
        fDistance = -1.0f;
        EXPECT_EQ(rxCase.bBoxes, Handler::DoesIntersectOBBOBB(xA, rxCase.xB, xDirection, fDistance, fReach));
        // Unlike the cylinder test, the box test has its outputs checked here on a hit alone, so
        // callers should not take a distance from a miss as covered.
        if (rxCase.bBoxes)
        {
            EXPECT_NEAR(rxCase.fDistance, fDistance, 1e-5f);
            EXPECT_FLOAT_EQ(0.6f, fReach);
            EXPECT_TRUE(std::isfinite(xDirection.x));
        }
    }
}

// Lying stances move like a vehicle and may rotate; upright ones may not. The group depends on
// both stance and AI control: 8 or 16 when lying, 2 or 4 when upright.
TEST_F(ZTActorPhysicsObjectHandler, StancesChooseGroupsAndTheVehicleMove)
{
    struct Case
    {
        const char* pszName;
        int iStance;
        bool bAI;
        unsigned int uGroupsBefore;
        unsigned int uGroups;
        bool bVehicle;
        unsigned int uCollidesWith;   // 0: unchanged
    };
    // 0xFFFFF757 is every group except 8, 32, 128 and 2048, and is expected for players; an AI
    // keeps the mask it had. An AI already in group 2048 stays there and loses its 4.
    Case const kaxCases[] = {
        {"player prone", ZT_ACTORSTANCE_PRONE, false, 2, 8, true, 0xFFFFF757u},
        {"AI incapacitated", ZT_ACTORSTANCE_INCAPACITATED, true, 4, 16, true, 0},
        {"player standing", ZT_ACTORSTANCE_STANDING, false, 8, 2, false, 0xFFFFF757u},
        {"AI crouching", ZT_ACTORSTANCE_CROUCHING, true, 8, 4, false, 0},
        {"AI keeps 2048", ZT_ACTORSTANCE_STANDING, true, 2048 | 4, 2048, false, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Handler xHandler(kuGuid, Handler::TYPE_SERVER_ACTOR, 2, 0);
        Body& rxBody = *xHandler.GetPhysicsObject();
        rxBody.SetCollisionGroups(rxCase.uGroupsBefore);
        // A mask that no stance sets, so an untouched value can be told from one written again.
        rxBody.SetCollisionGroupsToCollideWith(0x1u);
        m_xNeighbours.m_bAI = rxCase.bAI;
        xHandler.SetSettingsForStance(rxCase.iStance, ZT_ACTORSTANCE_STANDING);
        EXPECT_EQ(rxCase.uGroups, rxBody.GetCollisionGroups());
        EXPECT_EQ(rxCase.bVehicle, rxBody.GetActorMoveAsVehicle());
        EXPECT_EQ(rxCase.bVehicle, rxBody.GetActorUseLargeVehicleAngleStep());
        // The constraint has to follow the vehicle move: a lying body must be free to tilt with
        // the ground, while an upright one must not tip over.
        EXPECT_EQ(rxCase.bVehicle ? Body::AXIS_CONSTRAINT_NONE : Body::AXIS_CONSTRAINT_NO_ROTATION, rxBody.GetAxisConstraint());
        EXPECT_EQ(rxCase.uCollidesWith ? rxCase.uCollidesWith : 0x1u, rxBody.GetCollisionGroupsToCollideWith());
    }
}

// Every bit of the body the movement writes, and the orientation the
// handler keeps.
std::vector<uint32_t> StateBits(Handler const& rxHandler)
{
    // Both handlers are read in the same order, so the index of a mismatch names the field: 0 to 8
    // the body's orientation, 9 to 17 the instance's, 18 to 29 the four vectors, 30 the sleep
    // time, 31 to 34 the kept quaternion, 35 the flags and 36 the held orientation.
    Body const& rxBody = *rxHandler.GetPhysicsObject();
    Tolva_Physics_RigidBodyInstance const& rxInstance = *rxBody.GetInstance();
    std::vector<float> afValues;
    Tolva_Matrix_3x3 const xOrientation = rxBody.GetOrientation();
    afValues.insert(afValues.end(), xOrientation.m, xOrientation.m + 9);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            afValues.push_back(rxInstance.GetOrientation()(r, c));
    for (Tolva_AVector3 const& rxVector :
         {rxInstance.GetCentreOfMass(), rxInstance.GetPreviousCentreOfMass(), rxInstance.GetPosition(), rxInstance.GetVelocityChange()})
        afValues.insert(afValues.end(), {rxVector.x, rxVector.y, rxVector.z});
    afValues.push_back(rxInstance.GetSleepTime());
    Tolva_Quat const& rxPassed = rxHandler.GetOrientationPassedIntoPhysics();
    afValues.insert(afValues.end(), {rxPassed.x, rxPassed.y, rxPassed.z, rxPassed.w});
    std::vector<uint32_t> auBits(afValues.size());
    // Copied as raw bits because comparing floats would call 0.0 and -0.0 equal and a NaN unequal
    // to itself, and either would hide or invent a difference.
    std::memcpy(auBits.data(), afValues.data(), afValues.size() * sizeof(float));
    auBits.push_back(rxInstance.GetFlags());
    // Records just whether the body holds an orientation of its own; the values are covered by the
    // body's orientation at the front.
    auBits.push_back(rxBody.GetHeldOrientation() != nullptr);
    return auBits;
}

// The same orientation handed in again may leave the body's orientation
// unset: each case moves two like handlers the same way, then hands the
// reference's body the orientation the second move was given, as setting
// it on every move would have; both must end bit for bit alike.
TEST_F(ZTActorPhysicsObjectHandler, AnOrientationGivenAgainLeavesTheBodyAsSettingItWould)
{
    enum class Move
    {
        Velocity,
        BodyTurn,   // no turn: the body's own orientation handed back
        Position,
    };
    enum class Between
    {
        Nothing,
        BodyTurned,     // another turns the body
        HandlerReset,   // the handler's orientation is reset, not the body's
        BodyAsleep,
    };
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    Tolva_Quat const xOther = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), -1.2f);
    Tolva_Quat const xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
    // Equal to the identity when compared as floats, but different in its bits, so a handler that
    // skips the set on float equality would be caught.
    Tolva_Quat const xNegativeZero(-0.0f, 0.0f, 0.0f, 1.0f);
    // Length is about 1.71, so the handler has to scale it before use; comparing the raw input
    // with the scaled one it keeps would never match.
    Tolva_Quat const xLong(0.0f, 0.6f, 0.0f, 1.6f);
    struct Case
    {
        const char* pszName;
        int iType;
        bool bLying;   // the body turns: it holds no orientation of its own
        Move eMove;
        Tolva_Quat xFirst;
        Tolva_Quat xSecond;
        Between eBetween;
    };
    // In the cases with nothing between, the set may be left out. In the others the body, the
    // handler or the sleep state has changed since the first move, so a match with the last
    // orientation given no longer proves that the body is in that state.
    Case const kaxCases[] = {
        {"same, nothing between", Handler::TYPE_SERVER_ACTOR, false, Move::Velocity, xTurned, xTurned, Between::Nothing},
        {"same, body turned between", Handler::TYPE_SERVER_ACTOR, false, Move::Velocity, xTurned, xTurned, Between::BodyTurned},
        {"same, handler reset between", Handler::TYPE_SERVER_ACTOR, false, Move::Velocity, xTurned, xTurned, Between::HandlerReset},
        {"a negative zero", Handler::TYPE_SERVER_ACTOR, false, Move::Velocity, xIdentity, xNegativeZero, Between::Nothing},
        {"another orientation", Handler::TYPE_LOCAL_PLAYER, false, Move::Velocity, xTurned, xOther, Between::Nothing},
        {"not unit length, placed", Handler::TYPE_OTHER, false, Move::Position, xLong, xLong, Between::Nothing},
        {"placed, body turned between", Handler::TYPE_OTHER, false, Move::Position, xTurned, xTurned, Between::BodyTurned},
        {"the body's own, nothing between", Handler::TYPE_SERVER_ACTOR, false, Move::BodyTurn, xTurned, xTurned, Between::Nothing},
        {"the body's own, turned between", Handler::TYPE_SERVER_ACTOR, false, Move::BodyTurn, xTurned, xTurned, Between::BodyTurned},
        {"lying, body turned between", Handler::TYPE_SERVER_ACTOR, true, Move::Velocity, xTurned, xTurned, Between::BodyTurned},
        {"lying and placed, asleep between", Handler::TYPE_OTHER, true, Move::Velocity, xTurned, xTurned, Between::BodyAsleep},
        {"placed, asleep between", Handler::TYPE_OTHER, false, Move::Position, xTurned, xTurned, Between::BodyAsleep},
    };
    Tolva_Vector_3 const xVelocity(0.5f, 0.0f, 1.5f);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Handler xHandler(kuGuid, rxCase.iType, 2, 0);
        Handler xReference(kuGuid, rxCase.iType, 2, 0);
        for (Handler* pxHandler : {&xHandler, &xReference})
        {
            Body& rxBody = *pxHandler->GetPhysicsObject();
            rxBody.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
            // Prone lifts the rotation constraint, so the body can turn on its own; this has to be
            // in place before the first move.
            if (rxCase.bLying)
                pxHandler->SetSettingsForStance(ZT_ACTORSTANCE_PRONE, ZT_ACTORSTANCE_STANDING);
            // This kind of move ignores the orientation it is given and hands back the body's own,
            // so the starting one must be set on the body.
            if (rxCase.eMove == Move::BodyTurn)
                rxBody.SetOrientation(rxCase.xFirst);
        }
        // Moves one handler once with the given orientation; answers the
        // orientation the move handed on.
        auto const Step = [&](Handler& rxMoved, Tolva_Quat const& rxGiven) {
            switch (rxCase.eMove)
            {
            case Move::Velocity:
                rxMoved.CalculateMovementUsingOrientationAndLinVelocity(1.0f / 30.0f, rxGiven, xVelocity, true);
                return rxGiven;
            case Move::BodyTurn:
            {
                // Read before the move, because this is what the move will start from and hand on;
                // afterwards it might already have changed.
                Tolva_Quat const xOwn(rxMoved.GetPhysicsObject()->GetOrientation());
                rxMoved.CalculateMovementUsingAngAndLinVelocity(1.0f / 30.0f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f, xVelocity, true, false);
                return xOwn;
            }
            case Move::Position:
                rxMoved.CalculateMovementUsingOrientationAndPosition(1.0f / 30.0f, rxGiven, Tolva_Vector_3(1.5f, 0.0f, 2.5f), true);
                return rxGiven;
            }
            // Not reached for the three kinds above; it gives the lambda a return value on every
            // path.
            return rxGiven;
        };
        for (Handler* pxHandler : {&xHandler, &xReference})
        {
            // Both handlers make the first move and meet the same disturbance, so any later
            // difference comes from the second move.
            Step(*pxHandler, rxCase.xFirst);
            Body& rxBody = *pxHandler->GetPhysicsObject();
            if (rxCase.eBetween == Between::BodyTurned)
                rxBody.SetOrientation(xOther);
            else if (rxCase.eBetween == Between::HandlerReset)
                pxHandler->ResetUsingWorldSpaceOrientation(xOther);
            else if (rxCase.eBetween == Between::BodyAsleep)
            {
                Tolva_Physics_RigidBodyInstance& rxInstance = *rxBody.GetInstance();
                // Flag and sleep time are both part of the compared state, so a skipped set that
                // failed to affect sleep as a real one does would show up.
                rxInstance.SetFlags(rxInstance.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP);
                rxInstance.SetSleepTime(3.0f);
            }
        }
        Step(xHandler, rxCase.xSecond);
        Tolva_Quat const xGiven = Step(xReference, rxCase.xSecond);
        // The extra set follows the reference's own second move, which may have skipped it. The
        // orientation is scaled to unit length, as the handler does before passing it on.
        xReference.GetPhysicsObject()->SetOrientation(xGiven.GetNormalised());
        EXPECT_EQ(StateBits(xReference), StateBits(xHandler));
        Tolva_Quat const xUnit = xGiven.GetNormalised();
        // The handler must remember what was last handed in even when it leaves the body alone, or
        // its next comparison would use an old orientation. The comparison is by bits, so the sign
        // of a zero counts.
        EXPECT_EQ(0, std::memcmp(&xUnit, &xHandler.GetOrientationPassedIntoPhysics(), sizeof(Tolva_Quat)));
    }
}

// A move may leave the body's gravity unset where it feels gravity already:
// each case moves a handler, and a like one whose body was first given the
// gravity as every move once set it; both must end bit for bit alike, and
// gravity off always clears the body's jump.
TEST_F(ZTActorPhysicsObjectHandler, GravityGivenAgainLeavesTheBodyAsSettingItWould)
{
    enum class Move
    {
        Velocity,
        Position,
    };
    struct Case
    {
        const char* pszName;
        Move eMove;
        bool bFeltBefore;
        bool bGiven;
    };
    Case const kaxCases[] = {
        {"on, on again", Move::Velocity, true, true},     {"off, turned on", Move::Velocity, false, true},
        {"on, turned off", Move::Velocity, true, false},  {"off, off again", Move::Velocity, false, false},
        {"placed, on again", Move::Position, true, true}, {"placed, off again", Move::Position, false, false},
    };
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    // Non-zero, so that clearing it can be told from never having had one.
    Tolva_Vector_3 const xJump(0.0f, -3.0f, 0.5f);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Handler xHandler(kuGuid, Handler::TYPE_SERVER_ACTOR, 2, 0);
        Handler xReference(kuGuid, Handler::TYPE_SERVER_ACTOR, 2, 0);
        for (Handler* pxHandler : {&xHandler, &xReference})
        {
            Body& rxBody = *pxHandler->GetPhysicsObject();
            rxBody.SetFeelsGravity(rxCase.bFeltBefore);
            // Has to come after the gravity setting above, because turning gravity off clears the
            // jump.
            rxBody.SetActorJumpVelocity(xJump);
            // The reference alone gets the extra set before its move, which makes the move's own
            // set redundant and shows what leaving it out may not change.
            if (pxHandler == &xReference)
                rxBody.SetFeelsGravity(rxCase.bGiven);
            if (rxCase.eMove == Move::Velocity)
                pxHandler->CalculateMovementUsingOrientationAndLinVelocity(1.0f / 30.0f, xTurned, Tolva_Vector_3(0.5f, 0.0f, 1.5f), rxCase.bGiven);
            else
                pxHandler->CalculateMovementUsingOrientationAndPosition(1.0f / 30.0f, xTurned, Tolva_Vector_3(1.5f, 0.0f, 2.5f), rxCase.bGiven);
        }
        EXPECT_EQ(StateBits(xReference), StateBits(xHandler));
        EXPECT_EQ(rxCase.bGiven, xHandler.GetPhysicsObject()->FeelsGravity());
        // The jump velocity is not part of StateBits, so it is fetched and compared on its own.
        Tolva_Vector_3 xMoved, xSet;
        xHandler.GetPhysicsObject()->GetActorJumpVelocity(xMoved);
        xReference.GetPhysicsObject()->GetActorJumpVelocity(xSet);
        EXPECT_EQ(0, std::memcmp(&xSet, &xMoved, sizeof(Tolva_Vector_3)));
        // In the "off, off again" case gravity does not change, yet the jump set after it must go.
        // The move can therefore skip the set when gravity is already on, but not when it is
        // already off.
        EXPECT_EQ(rxCase.bGiven ? xJump : Tolva_Vector_3(0.0f, 0.0f, 0.0f), xMoved);
    }
}

// Feeding depends on the physics update, not on the clock or on the body having moved, so several
// frames between two updates do not give the interpolator the same state again under new times.
TEST_F(ZTActorPhysicsObjectHandler, TheInterpolatorIsFedOncePerPhysicsUpdate)
{
    Handler xHandler(kuGuid, Handler::TYPE_LOCAL_PLAYER, 1, 0);
    Body& rxBody = *xHandler.GetPhysicsObject();
    rxBody.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Tolva_PosAndOriInterpolator xInterpolator;
    xHandler.UpdateInterpolator(xInterpolator, true, false);
    float const fFirst = xInterpolator.GetLastReportedServerTime();   // 10 and the interpolator's lag
    // The wide tolerance allows for the lag; the exact value is kept in fFirst for the comparison
    // below.
    EXPECT_NEAR(10.0f, fFirst, 0.5f);
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xInterpolator.GetLastReportedPosition());
    // The same physics update again: nothing new.
    rxBody.TeleportTo(Tolva_Vector_3(5.0f, 2.0f, 3.0f));
    // Time and position have both changed, but no physics update has run, so the interpolator must
    // keep the report of 10 s and (1, 2, 3).
    Tolva_TimersTestAccess::SetServerAbsoluteTime(11.0f);
    xHandler.UpdateInterpolator(xInterpolator, false, false);
    EXPECT_FLOAT_EQ(fFirst, xInterpolator.GetLastReportedServerTime());
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xInterpolator.GetLastReportedPosition());
    // A reset handler feeds again.
    xHandler.Reset(Handler::TYPE_LOCAL_PLAYER, 0, 1, 0);
    xHandler.UpdateInterpolator(xInterpolator, false, false);
    EXPECT_EQ(Tolva_Vector_3(5.0f, 2.0f, 3.0f), xInterpolator.GetLastReportedPosition());

    // Taken back from the interpolator (a single player game): position,
    // orientation and velocity.
    Tolva_PosAndOriInterpolator xSingle;
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    // Stamped with the server time set above, so the target is current when the handler reads it.
    xSingle.TeleportTo(Tolva_Vector_3(6.0f, 2.0f, 3.0f), xTurned, 11.0f, nullptr);
    Handler xRemote(kuGuid + 1, Handler::TYPE_OTHER, 2, 0);
    xRemote.UpdateFromInterpolator(xSingle);
    EXPECT_EQ(Tolva_Vector_3(6.0f, 2.0f, 3.0f), xRemote.GetPhysicsObject()->GetPosition());
    // The sign is dropped because both signs of a quaternion give the same turn.
    EXPECT_NEAR(std::fabs(xTurned.y), std::fabs(xRemote.GetOrientationPassedIntoPhysics().y), 1e-5f);
}

} // namespace ZT_Actor_PhysicsObjectHandler_Test_Local

namespace ZT_Actor_PhysicsObjectHandler_Test_Local
{
// The body's shape is a loaded descriptor's box: taken on a reset and on a
// descriptor change; a hash without a blueprint keeps the shape the body
// has and makes no descriptor.
TEST_F(ZTActorPhysicsObjectHandler, TheBodyTakesALoadedDescriptorsBox)
{
    // Brought up here and not in the fixture, since the other tests need no blueprints; the two
    // shutdowns at the end match it.
    Tolva_Blueprint_System::Initialise();
    constexpr unsigned int kuStanding = 0xD1FC336Fu, kuCrouching = 0x49FB7D25u, kuUnknown = 0x12345678u;
    for (unsigned int uHash : {kuStanding, kuCrouching})
    {
        Tolva_Blueprint& rxBox = ZT_TestBlueprints::Add(ZT_Collision_Descriptor::kuBlueprintType, uHash);
        rxBox.SetHashIDs(uHash, ZT_Collision_Descriptor::kuBaseBlueprint);
        // The two boxes differ in their upper edge, -1.8 against -1.1 with up being -Y, so
        // standing and crouching get distinct shapes.
        ZT_TestBlueprints::Set(rxBox, "CollisionBoxYMin", uHash == kuStanding ? -1.8f : -1.1f);
    }
    {
        // The inner scope ends the handler's life before the descriptors are shut down, because
        // its body points at a box inside one of them.
        ZT_Actor_PhysicsObjectHandler xHandler(5515, ZT_Actor_PhysicsObjectHandler::TYPE_OTHER, 2, 0);
        Body const& rxBody = *xHandler.GetPhysicsObject();
        EXPECT_EQ(nullptr, rxBody.GetCollisionObject());
        xHandler.Reset(ZT_Actor_PhysicsObjectHandler::TYPE_LOCAL_PLAYER, kuStanding, 1, 0);
        // Addresses are compared, not sizes: the body uses the descriptor's own box, so the
        // descriptor must outlive the body's use of it.
        ASSERT_EQ(&ZT_Collision_Descriptor::GetDataByHash(kuStanding)->GetBox(), rxBody.GetCollisionObject());
        xHandler.SetCollisionDescriptor(kuCrouching);
        EXPECT_EQ(&ZT_Collision_Descriptor::GetDataByHash(kuCrouching)->GetBox(), rxBody.GetCollisionObject());
        unsigned int const uMade = ZT_Collision_Descriptor::GetCount();
        xHandler.SetCollisionDescriptor(kuUnknown);
        // The handler records the unknown hash even though the body keeps the crouching box, so
        // the recorded hash does not prove which shape is in use.
        EXPECT_EQ(kuUnknown, xHandler.GetCollisionDescriptor());
        EXPECT_EQ(&ZT_Collision_Descriptor::GetDataByHash(kuCrouching)->GetBox(), rxBody.GetCollisionObject());
        // The count was taken before the unknown hash was set; a lookup that created a descriptor
        // on demand would raise it.
        EXPECT_EQ(uMade, ZT_Collision_Descriptor::GetCount());
        // A hash of 0 has no box here, which agrees with the null shape of the newly built handler
        // above.
        EXPECT_EQ(nullptr, ZT_Actor_PhysicsObjectHandler::FindDescriptorBox(0));
    }
    // Descriptors are released while the blueprint system they were loaded from is still up, the
    // reverse of the order in which they were made.
    ZT_Collision_Descriptor::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}
} // namespace ZT_Actor_PhysicsObjectHandler_Test_Local
