/*
 * Exercises physics objects through their public calls and then looks at the rigid body behind
 * them, so a check covers both what the object reports and what the body holds. The fixture clears
 * the static state of objects, bodies, the physics system and the broadphase around a test,
 * because handles, body lists and the game time scale are shared by the whole process. Tests
 * create objects by type, usually give them the fixture's box, call setters and compare. Refused
 * values are confirmed through captured console lines, which a test clears just before the call it
 * is checking.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tolva_physics_object_test
{
using Object = Tolva_Physics_Object;
using Body = Tolva_Physics_RigidBodyInstance;

// The length of one physics step in seconds. Bodies keep velocities per step while the object's
// interface speaks per second, so 90 per second is stored as 1.
constexpr float fSTEP = 1.0f / 90.0f;

// Receives the body's requests to drop pairings and counts them instead of acting on them. The
// count is how the placement test tells a teleport from a move.
struct CountingNeighbours : Body::Neighbours
{
    int iPairingRemovals = 0;
    void RemovePairingsUsingInstance(Body*) override { ++iPairingRemovals; }
};

// Compares component by component, so a failure names the axis that is off. A tolerance of 0
// demands equal values; tests use it where no rounding is expected.
void ExpectNear(const Tolva_Vector_3& rxActual, const Tolva_Vector_3& rxExpected, float fTolerance, const char* pszWhat)
{
    EXPECT_NEAR(rxActual.x, rxExpected.x, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.y, rxExpected.y, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.z, rxExpected.z, fTolerance) << pszWhat;
}

class Tolva_Physics_ObjectTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The base fixture comes first, since the console support has to be ready before code that may
    // print. The neighbours are registered after the resets, so that clearing the body's static
    // state cannot undo the registration.
    void SetUp() override
    {
        Fixture::SetUp();
        Body::Test_Reset();
        Object::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Body::SetNeighbours(&m_xNeighbours);
    }
    // Objects are reset before the bodies they refer to, and the base fixture goes last. The box
    // and the neighbours are fixture members, so they outlive these resets, and pointers to them
    // stay valid throughout.
    void TearDown() override
    {
        Object::Test_Reset();
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Fixture::TearDown();
    }

    // Looks for a fragment of text in the captured console lines. Clear the store before the call
    // being tested, or a line left by an earlier step could satisfy the search.
    static bool Printed(const wchar_t* pwszPart)
    {
        bool bFound = false;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bFound = bFound || rxLine.find(pwszPart) != std::wstring::npos;
        return bFound;
    }

    // A 2 x 2 x 2 box centred 1 above its position (y down: at -1).
    Object& CreateWithBox(Object::TOLVA_PHYSICS_OBJECT_TYPE eType)
    {
        Object& rxObject = *Object::Create(eType);
        // The object keeps the address of the shape, as GetCollisionObject later shows, so the
        // shape must live as long as the object uses it.
        rxObject.SetCollisionObject(&m_xBox, false);
        return rxObject;
    }

    CountingNeighbours m_xNeighbours;
    // Spans x -1 to 1, y -2 to 0 and z -1 to 1. The centre at y -1 differs from the object's
    // position, which lets tests tell position and centre of mass apart; the half extent of 1
    // gives the broadphase bounds expected further down.
    const Tolva_Collision_Box m_xBox{-1.0f, 1.0f, -2.0f, 0.0f, -1.0f, 1.0f};
};

// Handles are indices that start at 0 and run without gaps. The order in which freed ones return
// depends on how many blocks exist, so both the one-block and the two-block case are run.
TEST_F(Tolva_Physics_ObjectTest, HandlesComeInBlocksOfSixteenAndAFreedHandleComesBackFirst)
{
    std::vector<Object*> xObjects;
    // Seventeen is one more than a block holds, so handle 16 forces a second block.
    for (int i = 0; i < 17; ++i)
    {
        xObjects.push_back(Object::Create(Object::TYPE_DYNAMIC));
        ASSERT_NE(xObjects.back(), nullptr);
        EXPECT_EQ(xObjects.back()->GetHandle(), i);
        EXPECT_EQ(Object::GetPointer(i), xObjects.back());
    }
    // With two blocks, the newest (base 16) is asked first.
    Object::Destroy(xObjects[16]);
    // Both blocks now have a free slot, 3 in the first and 16 in the second. The Create below has
    // to return 16, although 3 is lower and was freed later.
    Object::Destroy(xObjects[3]);
    EXPECT_EQ(Object::GetPointer(3), nullptr);
    EXPECT_EQ(Object::GetPointer(-1), nullptr);
    // Two blocks cover handles 0 to 31, so 32 is the first one past the end.
    EXPECT_EQ(Object::GetPointer(32), nullptr);
    // Destroying null must be accepted and must not disturb the free slots.
    Object::Destroy(nullptr);
    EXPECT_EQ(Object::Create(Object::TYPE_DYNAMIC)->GetHandle(), 16);

    // With only the first block, the freed 3 is the next handle.
    Object::Test_Reset();
    // The bodies are cleared along with the objects, so that the second half starts from the same
    // empty state as the first.
    Body::Test_Reset();
    // Replaces the first sixteen pointers. Entry 16 still holds a pointer from before the reset,
    // and nothing below may read it.
    for (int i = 0; i < 16; ++i)
        xObjects[i] = Object::Create(Object::TYPE_STATIC);
    Object::Destroy(xObjects[3]);
    // A different type from the one destroyed, so a slot that kept its old type would be noticed.
    Object* const pxAgain = Object::Create(Object::TYPE_ACTOR);
    ASSERT_NE(pxAgain, nullptr);
    EXPECT_EQ(pxAgain->GetHandle(), 3);
    EXPECT_EQ(pxAgain->GetType(), Object::TYPE_ACTOR);
    // Handle 3 is taken again and the first block is full, so the next handle opens a new block at
    // 16.
    EXPECT_EQ(Object::Create(Object::TYPE_STATIC)->GetHandle(), 16);

    // The level reset releases every handle.
    Tolva_Physics_System::Reset();
    EXPECT_EQ(Object::GetPointer(0), nullptr);
    // Numbering starts again at 0 after the reset, rather than carrying on from 17.
    EXPECT_EQ(Object::Create(Object::TYPE_DYNAMIC)->GetHandle(), 0);
}

// One table row per valid type, followed by values outside the range. Types decide which list the
// body joins, which type flag it carries and its starting axis constraint and friction.
TEST_F(Tolva_Physics_ObjectTest, EachTypeMakesItsBodyAndOtherTypesMakeNothing)
{
    struct Case
    {
        Object::TOLVA_PHYSICS_OBJECT_TYPE eType;
        // Returns the head of the list the body should join. Actors and dynamic bodies share the
        // dynamic list and differ by flag.
        Body* (*pfnList)();
        // The expected type bits. Dynamic has none of its own and is recognised by the absence of
        // the other three, hence 0.
        uint32_t uTypeFlags;
        Object::AXIS_CONSTRAINT_ID eAxis;
        float fFriction;
    };
    const Case axCases[] = {
        {Object::TYPE_STATIC, &Body::GetStaticList, Body::uFLAG_STATIC, Object::AXIS_CONSTRAINT_NONE, 1.0f},
        {Object::TYPE_ACTOR, &Body::GetDynamicList, Body::uFLAG_ACTOR, Object::AXIS_CONSTRAINT_NO_ROTATION, 0.0f},
        {Object::TYPE_DYNAMIC, &Body::GetDynamicList, 0, Object::AXIS_CONSTRAINT_NONE, 1.0f},
        {Object::TYPE_EXTERNALLY_CONTROLLED, &Body::GetExternallyControlledList, Body::uFLAG_EXTERNALLY_CONTROLLED,
         Object::AXIS_CONSTRAINT_NONE, 1.0f},
    };
    // Narrows the comparison to the type bits, so other flags a new body may carry do not matter.
    const uint32_t uTypeMask = Body::uFLAG_STATIC | Body::uFLAG_ACTOR | Body::uFLAG_EXTERNALLY_CONTROLLED;
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(int(rxCase.eType));
        Object* const pxObject = Object::Create(rxCase.eType);
        ASSERT_NE(pxObject, nullptr);
        Body* const pxBody = pxObject->GetInstance();
        ASSERT_NE(pxBody, nullptr);
        // The instance handle kept by the object must resolve to the same body that GetInstance
        // returns.
        EXPECT_EQ(Body::GetInstance(pxObject->GetInstanceHandle()), pxBody);
        // New bodies go to the front of their list. That is why the dynamic case still passes with
        // the actor's body already in that list.
        EXPECT_EQ(rxCase.pfnList(), pxBody);
        EXPECT_EQ(pxBody->GetFlags() & uTypeMask, rxCase.uTypeFlags);
        EXPECT_FALSE(pxObject->IsIgnore());
        EXPECT_EQ(pxObject->GetAxisConstraint(), rxCase.eAxis);
        EXPECT_EQ(pxObject->GetFriction(), rxCase.fFriction);
        // A new object has no shape until SetCollisionObject is called, and its orientation is the
        // default matrix.
        EXPECT_EQ(pxObject->GetCollisionObject(), nullptr);
        EXPECT_TRUE(pxObject->GetOrientation() == Tolva_Matrix_3x3());
    }

    // A type outside 0..3 would leave a record without a body: refused.
    for (int iType : {-1, 4, 0x7FFFFFFF})
    {
        SCOPED_TRACE(iType);
        // Cleared for every value, so that the message found below belongs to this refusal and not
        // to the one before.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_EQ(Object::Create(Object::TOLVA_PHYSICS_OBJECT_TYPE(iType)), nullptr);
        EXPECT_TRUE(Printed(L"type"));
    }
    // No handle was taken by the refusals.
    EXPECT_EQ(Object::Create(Object::TYPE_DYNAMIC)->GetHandle(), 4);
}

// Follows one body through dynamic, static, dynamic and externally controlled. The body pointer
// stays the same; only its list, flags, mass and sleep state change.
TEST_F(Tolva_Physics_ObjectTest, ChangeTypeMovesTheBodyBetweenListsAndSleepStates)
{
    Object& rxActor = *Object::Create(Object::TYPE_ACTOR);
    rxActor.ChangeType(Object::TYPE_DYNAMIC);
    // The constraint an actor gets at creation is kept when it becomes dynamic, whereas the actor
    // flag is cleared. Code that wants a freely turning body has to change the constraint itself.
    EXPECT_EQ(rxActor.GetAxisConstraint(), Object::AXIS_CONSTRAINT_NO_ROTATION);
    EXPECT_EQ(rxActor.GetInstance()->GetFlags() & Body::uFLAG_ACTOR, 0u);

    Object& rxObject = *Object::Create(Object::TYPE_DYNAMIC);
    Body& rxBody = *rxObject.GetInstance();
    // Awake beforehand, so that being asleep afterwards can be put down to the change of type.
    rxObject.WakeUp();
    // Clears the changed mark, so that the check below sees what ChangeType does and not what
    // creating the objects did.
    Tolva_Physics_Broadphase_System::Test_Reset();
    rxObject.ChangeType(Object::TYPE_STATIC);
    EXPECT_TRUE(rxBody.IsStatic());
    EXPECT_TRUE(rxObject.IsAsleep());
    EXPECT_EQ(Body::GetStaticList(), &rxBody);
    // With this body gone from the dynamic list, the actor's body is at the head again.
    EXPECT_EQ(Body::GetDynamicList(), rxActor.GetInstance());
    EXPECT_TRUE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());

    // An inverse mass of 0 would leave a dynamic body immovable. Changing back to dynamic has to
    // replace it with 1.
    rxObject.SetInvMass(0.0f);
    Tolva_Physics_Broadphase_System::Test_Reset();
    rxObject.ChangeType(Object::TYPE_DYNAMIC);
    EXPECT_FALSE(rxBody.IsStatic());
    EXPECT_FALSE(rxObject.IsAsleep());
    EXPECT_EQ(rxObject.GetInvMass(false), 1.0f);
    EXPECT_EQ(Body::GetDynamicList(), &rxBody);
    EXPECT_EQ(Body::GetStaticList(), nullptr);
    // Leaving the static list counts as a change to the static objects just as joining it does.
    EXPECT_TRUE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());

    rxObject.ChangeType(Object::TYPE_EXTERNALLY_CONTROLLED);
    EXPECT_TRUE(rxBody.IsExternallyControlled());
    EXPECT_EQ(Body::GetExternallyControlledList(), &rxBody);
    // The inverse mass read with false was 1 a moment ago. Asked with true, an externally
    // controlled body answers 0, as if its mass were infinite.
    EXPECT_EQ(rxObject.GetInvMass(true), 0.0f);

    Tolva_CommandConsole_TestSupport::ClearStore();
    rxObject.ChangeType(Object::TOLVA_PHYSICS_OBJECT_TYPE(7));
    // A refused type leaves both the type and the body's flags as they were, and the message
    // carries the number given.
    EXPECT_EQ(rxObject.GetType(), Object::TYPE_EXTERNALLY_CONTROLLED);
    EXPECT_TRUE(rxBody.IsExternallyControlled());
    EXPECT_TRUE(Printed(L"type 7"));
}

// Pairs each setter with its getter, the value given and the value kept. Elasticity is held to
// 0..1; friction is cut off at 0 but may exceed 1; drag 2 becomes 1 and angular drag -1 becomes 0.
TEST_F(Tolva_Physics_ObjectTest, ValueSettersKeepTheirRanges)
{
    Object& rxObject = *Object::Create(Object::TYPE_DYNAMIC);
    struct Case
    {
        void (Object::*pfnSet)(float);
        float (Object::*pfnGet)() const;
        float fGiven;
        float fKept;
    };
    const Case axCases[] = {
        {&Object::SetElasticity, &Object::GetElasticity, 1.5f, 1.0f},
        {&Object::SetElasticity, &Object::GetElasticity, -0.5f, 0.0f},
        {&Object::SetElasticity, &Object::GetElasticity, 0.25f, 0.25f},
        {&Object::SetFriction, &Object::GetFriction, -2.0f, 0.0f},
        {&Object::SetFriction, &Object::GetFriction, 3.0f, 3.0f},
        {&Object::SetDrag, &Object::GetDrag, 0.25f, 0.25f},
        {&Object::SetDrag, &Object::GetDrag, 2.0f, 1.0f},
        {&Object::SetAngularDrag, &Object::GetAngularDrag, 0.5f, 0.5f},
        {&Object::SetAngularDrag, &Object::GetAngularDrag, -1.0f, 0.0f},
        {&Object::SetGravityScale, &Object::GetGravityScale, 2.0f, 2.0f},
    };
    for (const Case& rxCase : axCases)
    {
        (rxObject.*rxCase.pfnSet)(rxCase.fGiven);
        EXPECT_FLOAT_EQ((rxObject.*rxCase.pfnGet)(), rxCase.fKept) << rxCase.fGiven;
    }
    // Values that are not numbers keep the old value, with a console error.
    for (const Case& rxCase : axCases)
    {
        // Holds whatever the first loop stored last. For elasticity that is 0.25, which is neither
        // limit, so limiting an infinity to 1 or 0 instead of refusing it would show.
        const float fBefore = (rxObject.*rxCase.pfnGet)();
        for (float fBad : {std::nanf(""), INFINITY, -INFINITY})
        {
            Tolva_CommandConsole_TestSupport::ClearStore();
            (rxObject.*rxCase.pfnSet)(fBad);
            EXPECT_EQ((rxObject.*rxCase.pfnGet)(), fBefore);
            EXPECT_TRUE(Printed(L"not a finite number"));
        }
    }

    // Without a body the getters answer their "none" values.
    const Object xEmpty;
    EXPECT_EQ(xEmpty.GetHandleToIgnore(), -1);
    EXPECT_EQ(xEmpty.GetAssociatedEntityGuidToIgnore(), 0u);
    EXPECT_EQ(xEmpty.GetAxisConstraint(), Object::AXIS_CONSTRAINT_NONE);
}

// Runs every accessor on a dynamic and a static body, setting and then clearing, and compares the
// whole flag word each time.
TEST_F(Tolva_Physics_ObjectTest, FlagAccessorsWriteOneBitAndReportGettersExcludeStaticBodies)
{
    struct Case
    {
        void (Object::*pfnSet)(bool);
        bool (Object::*pfnGet)() const;
        // The expected position in the word chosen by bReaction. The two words number their bits
        // separately, so bit 0 occurs once in each.
        uint32_t uBit;
        bool bReaction;
        // For the report flags, a static body answers false even while its bit is set. The bit
        // itself is still written, so it would count again if the body stopped being static.
        bool bStaticReadsFalse;
    };
    const Case axCases[] = {
        {&Object::SetAllSurfacesWalkable, &Object::GetAllSurfacesWalkable, 1u << 0, false, false},
        {&Object::SetActorMoveAsVehicle, &Object::GetActorMoveAsVehicle, 1u << 8, false, false},
        {&Object::SetActorDontPushActors, &Object::GetActorDontPushActors, 1u << 9, false, false},
        {&Object::SetActorsShouldSlideOffMe, &Object::GetActorsShouldSlideOffMe, 1u << 11, false, false},
        {&Object::SetActorsDontPushMe, &Object::GetActorsDontPushMe, 1u << 12, false, false},
        {&Object::SetActorIsSuperSlidy, &Object::GetActorIsSuperSlidy, 1u << 13, false, false},
        {&Object::SetActorShouldTreatSteepSlopesAsVertical, &Object::GetActorShouldTreatSteepSlopesAsVertical,
         1u << 14, false, false},
        {&Object::SetReportObjectCollisions, &Object::ReportObjectCollisions, 1u << 15, false, true},
        {&Object::SetReportEnvironmentCollisions, &Object::ReportEnvironmentCollisions, 1u << 16, false, true},
        {&Object::SetReportObjectCollisionFX, &Object::GetReportObjectCollisionFX, 1u << 17, false, true},
        {&Object::SetReportEnvironmentCollisionFX, &Object::GetReportEnvironmentCollisionFX, 1u << 18, false, true},
        {&Object::SetIgnoreExternalControlObjects, &Object::IsIgnoreExternalControlObjects, 1u << 23, false, false},
        {&Object::SetIgnoreDynamicObjects, &Object::IsIgnoreDynamicObjects, 1u << 24, false, false},
        {&Object::SetUseOwnGravityDirection, &Object::GetUseOwnGravityDirection, 1u << 31, false, false},
        {&Object::SetShouldReactToEnvironmentCollisions, &Object::ShouldReactToEnvironmentCollisions, 1u << 0, true,
         false},
        {&Object::SetShouldReactToObjectCollisions, &Object::ShouldReactToObjectCollisions, 1u << 1, true, false},
        {&Object::SetActorSuperSlidyOnFloor, &Object::GetActorSuperSlidyOnFloor, 1u << 2, true, false},
        {&Object::SetActorUseLargeVehicleAngleStep, &Object::GetActorUseLargeVehicleAngleStep, 1u << 3, true, false},
        {&Object::SetActorVehicleOnlyUseYInvInertia, &Object::GetActorVehicleOnlyUseYInvInertia, 1u << 4, true,
         false},
    };
    Object& rxDynamic = *Object::Create(Object::TYPE_DYNAMIC);
    Object& rxStatic = *Object::Create(Object::TYPE_STATIC);
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uBit);
        for (Object* pxObject : {&rxDynamic, &rxStatic})
        {
            Body& rxBody = *pxObject->GetInstance();
            // Reads the word anew on each call, so it can be used both before and after the
            // setter.
            auto Word = [&] { return rxCase.bReaction ? rxBody.GetReactionFlags() : rxBody.GetFlags(); };
            const bool bStatic = pxObject == &rxStatic;
            // True comes first, so the false pass starts with the bit set and really has to clear
            // it.
            for (bool bValue : {true, false})
            {
                const uint32_t uBefore = Word();
                (pxObject->*rxCase.pfnSet)(bValue);
                // Comparing the full word also catches a setter that touches a neighbouring bit.
                EXPECT_EQ(Word(), bValue ? (uBefore | rxCase.uBit) : (uBefore & ~rxCase.uBit));
                EXPECT_EQ((pxObject->*rxCase.pfnGet)(), bValue && !(bStatic && rxCase.bStaticReadsFalse));
            }
        }
    }

    // Clearing gravity also stops a jump.
    rxDynamic.SetActorJumpVelocity(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // The jump set just above must be gone after this call, without anyone clearing it separately.
    rxDynamic.SetFeelsGravity(false);
    Tolva_Vector_3 xJump;
    rxDynamic.GetActorJumpVelocity(xJump);
    EXPECT_FALSE(rxDynamic.FeelsGravity());
    EXPECT_TRUE(xJump == Tolva_Vector_3());
}

// Works numbers through both conversions: between seconds and steps, and between impulse and
// velocity by way of the inverse mass.
TEST_F(Tolva_Physics_ObjectTest, VelocitiesAndImpulsesConvertBetweenSecondsAndSteps)
{
    Object& rxObject = CreateWithBox(Object::TYPE_DYNAMIC);
    Body& rxBody = *rxObject.GetInstance();
    // An inverse mass of 0.5 means a mass of 2, used by all the dynamic cases below.
    rxObject.SetInvMass(0.5f);
    // At 90 steps per second, 90 becomes 1 per step and -9 becomes -0.1, which is what the body's
    // state must hold.
    rxObject.SetVelocities(Tolva_Vector_3(90.0f, 0.0f, -9.0f), Tolva_Vector_3(0.0f, 45.0f, 0.0f));
    EXPECT_FALSE(rxObject.IsAsleep());
    ExpectNear(Tolva_Vector_3(rxBody.GetBodyState().m_xLinearVelocity), Tolva_Vector_3(1.0f, 0.0f, -0.1f), 1e-6f,
               "per step");
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular;
    rxObject.GetVelocities(xLinear, xAngular);
    ExpectNear(xLinear, Tolva_Vector_3(90.0f, 0.0f, -9.0f), 1e-4f, "linear back");
    ExpectNear(xAngular, Tolva_Vector_3(0.0f, 45.0f, 0.0f), 1e-4f, "angular back");

    // An impulse of 9 at mass 2 adds 4.5 per second.
    rxObject.ZeroMomentum();
    // Put to sleep on purpose, because the impulse that follows has to wake the body as well as
    // move it.
    rxObject.Sleep();
    rxObject.ApplyImpulse(Tolva_Vector_3(9.0f, 0.0f, 0.0f), false);
    rxObject.GetVelocities(xLinear, xAngular);
    ExpectNear(xLinear, Tolva_Vector_3(4.5f, 0.0f, 0.0f), 1e-4f, "impulse");
    EXPECT_FALSE(rxObject.IsAsleep());
    // With true the vector is added as a velocity and mass plays no part: 4.5 + 9 = 13.5. With
    // false it would have been 9.
    rxObject.ApplyImpulse(Tolva_Vector_3(9.0f, 0.0f, 0.0f), true);
    rxObject.GetVelocities(xLinear, xAngular);
    ExpectNear(xLinear, Tolva_Vector_3(13.5f, 0.0f, 0.0f), 1e-4f, "velocity change");

    // Pushing the box's side at its top turns it about z.
    rxObject.ZeroMomentum();
    // The y axis points down, so the point 1 above the centre is at y - 1. The lever (0, -1, 0)
    // crossed with the push (1, 0, 0) gives (0, 0, 1), a positive turn about z.
    const Tolva_Vector_3 xCentre = rxObject.GetCentreOfMass();
    rxObject.ApplyImpulse(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xCentre + Tolva_Vector_3(0.0f, -1.0f, 0.0f), false);
    rxObject.GetVelocities(xLinear, xAngular);
    ExpectNear(xLinear, Tolva_Vector_3(0.5f, 0.0f, 0.0f), 1e-4f, "linear part");
    // Repeats the body's own arithmetic: the angular impulse scaled to one step, passed through
    // the inverse inertia, then turned back into a rate per second. Taking the tensor from the
    // body keeps this independent of the box's actual inertia values.
    const Tolva_AVector3 xExpected =
        rxBody.GetInvInertiaTensorDiagonal().TransformByTranspose(Tolva_AVector3(0.0f, 0.0f, fSTEP)) * (1.0f / fSTEP);
    ExpectNear(xAngular, Tolva_Vector_3(xExpected), 1e-4f, "angular part");
    // Checks the sign by itself, since the value above would also match if the tensor were zero.
    EXPECT_GT(xAngular.z, 0.0f);

    rxObject.ZeroMomentum();
    // The result of 2 is 4 times the inverse mass of 0.5. The inertia tensor is not involved here,
    // unlike in the off-centre push above.
    rxObject.ApplyRotationalImpulse(Tolva_Euler_3(0.0f, 4.0f, 0.0f), false);
    rxObject.GetVelocities(xLinear, xAngular);
    ExpectNear(xAngular, Tolva_Vector_3(0.0f, 2.0f, 0.0f), 1e-4f, "rotational impulse");

    // Actors: a velocity is the per-step change; an impulse is a jump.
    Object& rxActor = *Object::Create(Object::TYPE_ACTOR);
    rxActor.SetInvMass(0.25f);
    // Asleep first, so that waking can be credited to SetLinVelocity.
    rxActor.Sleep();
    rxActor.SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 90.0f));
    ExpectNear(Tolva_Vector_3(rxActor.GetInstance()->GetVelocityChange()), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 1e-6f,
               "actor change");
    EXPECT_FALSE(rxActor.IsAsleep());
    rxActor.Sleep();
    // -8 times the inverse mass of 0.25 gives -2. The jump velocity stays per second and is not
    // converted to steps, hence the exact comparison.
    rxActor.ApplyImpulse(Tolva_Vector_3(0.0f, -8.0f, 0.0f), false);
    Tolva_Vector_3 xJump;
    rxActor.GetActorJumpVelocity(xJump);
    ExpectNear(xJump, Tolva_Vector_3(0.0f, -2.0f, 0.0f), 0.0f, "jump");
    // Storing a jump does not wake the actor, whereas setting its velocity did.
    EXPECT_TRUE(rxActor.IsAsleep());
}

// Covers both impulse overloads, the rotational one and both values of the last argument. Being
// ignored also means not waking the body.
TEST_F(Tolva_Physics_ObjectTest, StaticAndExternallyControlledBodiesTakeNoImpulse)
{
    for (Object::TOLVA_PHYSICS_OBJECT_TYPE eType : {Object::TYPE_STATIC, Object::TYPE_EXTERNALLY_CONTROLLED})
    {
        SCOPED_TRACE(int(eType));
        Object& rxObject = CreateWithBox(eType);
        rxObject.Sleep();
        // A copy, not a reference: the state is read again after the impulses and must be compared
        // with the old values.
        const Tolva_Physics_BodyState xBefore = rxObject.GetInstance()->GetBodyState();
        rxObject.ApplyImpulse(Tolva_Vector_3(5.0f, 5.0f, 5.0f), false);
        rxObject.ApplyImpulse(Tolva_Vector_3(5.0f, 5.0f, 5.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), true);
        rxObject.ApplyRotationalImpulse(Tolva_Euler_3(1.0f, 1.0f, 1.0f), false);
        const Tolva_Physics_BodyState& rxAfter = rxObject.GetInstance()->GetBodyState();
        EXPECT_TRUE(rxAfter.m_xLinearVelocity == xBefore.m_xLinearVelocity);
        EXPECT_TRUE(rxAfter.m_xAngularVelocity == xBefore.m_xAngularVelocity);
        EXPECT_TRUE(rxObject.IsAsleep());
    }
}

// Checks where an orientation is kept for each kind of body, and that matrix and quaternion
// setters agree.
TEST_F(Tolva_Physics_ObjectTest, OrientationIsTransposedForTheBodyOrHeldByTheHandle)
{
    // A quarter turn about y: local forward (z) points along world x.
    const Tolva_Matrix_3x3 xTurn(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    Object& rxDynamic = CreateWithBox(Object::TYPE_DYNAMIC);
    rxDynamic.SetPosition(Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    rxDynamic.SetOrientation(xTurn, false);
    EXPECT_TRUE(rxDynamic.GetOrientation() == xTurn);
    // The body holds the transpose. The third column of xTurn, (1, 0, 0), therefore appears as the
    // body's third row.
    const Tolva_AMatrix3x3& rxRows = rxDynamic.GetInstance()->GetOrientation();
    ExpectNear(Tolva_Vector_3(rxRows.row[2]), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f, "body z row");
    // Turned about its position, the body keeps it.
    ExpectNear(rxDynamic.GetPosition(), Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1e-6f, "position");
    // The centre lies 1 above the position, on the turning axis, so a turn about y leaves it at
    // (5, -1, 0).
    ExpectNear(rxDynamic.GetCentreOfMass(), Tolva_Vector_3(5.0f, -1.0f, 0.0f), 1e-6f, "centre of mass");

    const Tolva_Quat xQuat(xTurn);
    Object& rxOther = CreateWithBox(Object::TYPE_DYNAMIC);
    rxOther.SetOrientation(xQuat);
    // Going through a quaternion rounds, so this comparison needs a tolerance where the matrix one
    // above did not.
    EXPECT_TRUE(rxOther.GetOrientation().ApproximatelyEquals(xTurn, 1e-6f));

    // An actor's orientation stays with the handle; its body is not turned.
    Object& rxActor = CreateWithBox(Object::TYPE_ACTOR);
    rxActor.SetOrientation(xTurn, true);
    EXPECT_TRUE(rxActor.GetOrientation() == xTurn);
    // The body must still hold the default matrix. Code that needs an actor's facing has to ask
    // the object and not the body.
    EXPECT_TRUE(rxActor.GetInstance()->GetOrientation().ToMatrix3x3() == Tolva_Matrix_3x3());
    rxActor.SetOrientation(Tolva_Quat());
    EXPECT_TRUE(rxActor.GetOrientation() == Tolva_Matrix_3x3());

    // Axis constraints: one bit each, tested 2, 1, 3.
    const uint32_t uAxisBits = Object::uFLAG_AXIS_NO_ROTATION | Object::uFLAG_AXIS_UPRIGHT |
                               Object::uFLAG_AXIS_LIMITED_TILT;
    // Indexed by constraint id: 1 is upright, 2 is no rotation and 3 is limited tilt.
    const uint32_t auExpected[] = {0, Object::uFLAG_AXIS_UPRIGHT, Object::uFLAG_AXIS_NO_ROTATION,
                                   Object::uFLAG_AXIS_LIMITED_TILT};
    // Each step must drop the bit of the step before. The getter alone would not notice a leftover
    // bit of lower priority, such as 3 after 1, so the masked flags are compared too. Ending on 0
    // shows that all bits can be cleared.
    for (int i : {3, 1, 2, 0})
    {
        rxOther.SetAxisConstraint(Object::AXIS_CONSTRAINT_ID(i));
        EXPECT_EQ(rxOther.GetAxisConstraint(), i);
        EXPECT_EQ(rxOther.GetInstance()->GetFlags() & uAxisBits, auExpected[i]);
    }
}

// Holds the results of two calls at once. If a getter handed out a reference to shared storage,
// the first result would change when the second call ran.
TEST_F(Tolva_Physics_ObjectTest, GettersHandOutValuesThatLaterCallsDoNotOverwrite)
{
    Object& rxFirst = CreateWithBox(Object::TYPE_DYNAMIC);
    Object& rxSecond = CreateWithBox(Object::TYPE_DYNAMIC);
    Body& rxFirstBody = *rxFirst.GetInstance();
    Body& rxSecondBody = *rxSecond.GetInstance();
    // The linear impulse is the move from the previous centre to the current one, divided by the
    // step. A move of 1 in one step reads as 90 per second, and the 2 below as 180.
    Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxFirstBody, Tolva_AVector3(1.0f, 0.0f, 0.0f),
                                                                Tolva_AVector3(0.0f, 0.0f, 0.0f));
    Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxSecondBody, Tolva_AVector3(0.0f, 2.0f, 0.0f),
                                                                Tolva_AVector3(0.0f, 0.0f, 0.0f));

    // Binding a returned value to a const reference keeps it alive to the end of the scope, so
    // both results can be compared safely after the second call.
    const Tolva_Vector_3& rxFirstImpulse = rxFirst.GetLinImpulse();
    const Tolva_Vector_3& rxSecondImpulse = rxSecond.GetLinImpulse();
    ExpectNear(rxFirstImpulse, Tolva_Vector_3(90.0f, 0.0f, 0.0f), 1e-3f, "first");
    ExpectNear(rxSecondImpulse, Tolva_Vector_3(0.0f, 180.0f, 0.0f), 1e-3f, "second");

    rxSecond.SetPosition(Tolva_Vector_3(7.0f, 0.0f, 0.0f));
    const Tolva_Vector_3& rxFirstPosition = rxFirst.GetPosition();
    const Tolva_Vector_3& rxSecondPosition = rxSecond.GetPosition();
    EXPECT_FALSE(rxFirstPosition == rxSecondPosition);
    ExpectNear(rxSecondPosition, Tolva_Vector_3(7.0f, 0.0f, 0.0f), 0.0f, "second position");

    // In game time: half speed doubles the velocity of the same move.
    Tolva_Physics_System::SetGameTimeScale(0.5f);
    // 90 divided by the time scale of 0.5 gives 180.
    ExpectNear(rxFirst.GetLinImpulse(), Tolva_Vector_3(180.0f, 0.0f, 0.0f), 1e-3f, "half speed");
    // A scale of 0 must not be divided by. The velocity then falls back to the unscaled 90.
    Tolva_Physics_System::SetGameTimeScale(0.0f);
    ExpectNear(rxFirst.GetLinImpulse(), Tolva_Vector_3(90.0f, 0.0f, 0.0f), 1e-3f, "paused");
}

// The combined getter has to follow the same arithmetic as the separate ones. Results are compared
// for equality, so a change to one of them has to be made in both places.
TEST_F(Tolva_Physics_ObjectTest, PoseAndLinImpulseInOneCallAreTheThreeGettersToTheBit)
{
    // Each case takes a different road through the getters: a body turned
    // with its rendering position worked out from its centre, an actor with
    // its orientation held by the handle and its velocity over the actor
    // step, an externally controlled body at half game speed.
    const Tolva_Matrix_3x3 xTurn(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    struct Case
    {
        Object::TOLVA_PHYSICS_OBJECT_TYPE eType;
        bool bRenderingPositionValid;
        float fGameTimeScale;
    };
    const Case axCases[] = {
        {Object::TYPE_DYNAMIC, false, 1.0f},
        {Object::TYPE_DYNAMIC, true, 0.0f},
        {Object::TYPE_ACTOR, false, 1.0f},
        {Object::TYPE_EXTERNALLY_CONTROLLED, true, 0.5f},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(int(rxCase.eType));
        Object& rxObject = CreateWithBox(rxCase.eType);
        rxObject.SetPosition(Tolva_Vector_3(5.0f, -3.0f, 2.0f));
        rxObject.SetOrientation(xTurn, false);
        Body& rxBody = *rxObject.GetInstance();
        // The centre has moved by (0.25, 0.125, 0.5), which is different and non-zero on every
        // axis, so swapped or missing components show up.
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxBody, Tolva_AVector3(5.25f, -4.0f, 2.5f),
                                                                    Tolva_AVector3(5.0f, -4.125f, 2.0f));
        // Without a valid rendering position, the position has to be derived from the centre of
        // mass and the orientation.
        if (!rxCase.bRenderingPositionValid)
            rxBody.InvalidateRenderingPosition();
        Tolva_Physics_System::SetGameTimeScale(rxCase.fGameTimeScale);

        // Starting values that none of the cases produces, so an output that is never written
        // fails the comparison.
        Tolva_Vector_3 xPosition(-1.0f, -1.0f, -1.0f);
        Tolva_Matrix_3x3 xOrientation(2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f);
        Tolva_Vector_3 xVelocity(-1.0f, -1.0f, -1.0f);
        // Runs before the separate getters, so it cannot lean on anything they may have worked
        // out.
        rxObject.GetPoseAndLinImpulse(xPosition, xOrientation, xVelocity);
        EXPECT_TRUE(xPosition == rxObject.GetPosition());
        EXPECT_TRUE(xOrientation == rxObject.GetOrientation());
        EXPECT_TRUE(xVelocity == rxObject.GetLinImpulse());
        // Equality with the getter would also hold if both were wrong, so the orientation is
        // compared with the matrix that was set.
        EXPECT_TRUE(xOrientation.ApproximatelyEquals(xTurn, 1e-6f));
    }
}

// Sends bad vectors through the calls that accept one, on a dynamic body and on an actor, because
// the two store velocities, impulses and orientations in different places.
TEST_F(Tolva_Physics_ObjectTest, ValuesThatAreNotNumbersNeverReachTheBody)
{
    const float fNaN = std::nanf("");
    // One bad component per vector, on a different axis each time, so a check that looks at a
    // single axis would let one of them through.
    const Tolva_Vector_3 axBad[] = {{fNaN, 0.0f, 0.0f}, {0.0f, INFINITY, 0.0f}, {0.0f, 0.0f, -INFINITY}};
    Object& rxObject = CreateWithBox(Object::TYPE_DYNAMIC);
    Object& rxActor = CreateWithBox(Object::TYPE_ACTOR);
    rxObject.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    using Operation = void (*)(Object&, const Tolva_Vector_3&);
    // A new setter that takes a vector belongs in this table. Where a call takes two vectors, one
    // is good, so the bad one has to be caught by itself. The index in the failure trace is the
    // position in this list.
    const Operation apfnOperations[] = {
        [](Object& o, const Tolva_Vector_3& v) { o.SetPosition(v); },
        [](Object& o, const Tolva_Vector_3& v) { o.TeleportTo(v); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetLinVelocity(v); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetAngVelocity(v); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetVelocities(Tolva_Vector_3(), v); },
        [](Object& o, const Tolva_Vector_3& v) { o.ApplyImpulse(v, false); },
        [](Object& o, const Tolva_Vector_3& v) { o.ApplyImpulse(Tolva_Vector_3(1.0f, 0.0f, 0.0f), v, false); },
        [](Object& o, const Tolva_Vector_3& v) { o.ApplyRotationalImpulse(Tolva_Euler_3(v.x, v.y, v.z), true); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetActorJumpVelocity(v); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetOwnGravityDirection(Tolva_AVector3(v)); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetOrientation(Tolva_Matrix_3x3::FromRows(v, v, v), false); },
        [](Object& o, const Tolva_Vector_3& v) { o.SetOrientation(Tolva_Quat(v.x, v.y, v.z, 1.0f)); },
    };
    // The objects are not rebuilt between operations. Once a bad value gets in it stays, so the
    // first failing trace points to the cause and later ones may just be echoes.
    for (Object* pxObject : {&rxObject, &rxActor})
    {
        for (size_t i = 0; i < std::size(apfnOperations); ++i)
        {
            for (const Tolva_Vector_3& rxBad : axBad)
            {
                SCOPED_TRACE(i);
                Tolva_CommandConsole_TestSupport::ClearStore();
                apfnOperations[i](*pxObject, rxBad);
                const Body& rxBody = *pxObject->GetInstance();
                const Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
                // A NaN or infinite component makes the squared length non-finite as well, so one
                // test per vector covers all three components.
                bool bFinite = std::isfinite(rxBody.GetVelocityChange().MagnitudeSqd()) &&
                               std::isfinite(rxBody.GetActorJumpVelocity().MagnitudeSqd()) &&
                               std::isfinite(rxBody.GetOwnGravityDirection().MagnitudeSqd()) &&
                               std::isfinite(rxBody.GetPosition().MagnitudeSqd());
                for (const Tolva_AVector3& rxValue : {rxState.m_xCentreOfMass, rxState.m_xPreviousCentreOfMass,
                                                      rxState.m_xLinearVelocity, rxState.m_xAngularVelocity,
                                                      rxState.m_xOrientation.row[0], rxState.m_xOrientation.row[1],
                                                      rxState.m_xOrientation.row[2]})
                    bFinite = bFinite && std::isfinite(rxValue.MagnitudeSqd());
                // An actor's orientation is held by the object, so checking the body's rows alone
                // would miss it.
                const Tolva_Matrix_3x3 xHeld = pxObject->GetOrientation();
                for (float f : xHeld.m)
                    bFinite = bFinite && std::isfinite(f);
                EXPECT_TRUE(bFinite);
                EXPECT_TRUE(Printed(L"not a finite number"));
            }
        }
    }
    // Exact: the refused positions and teleports must not have moved the object at all.
    ExpectNear(rxObject.GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f), 0.0f, "kept");
}

// Setting the same shape or flags again must leave existing work in place, while a real change
// must take effect at once.
TEST_F(Tolva_Physics_ObjectTest, ShapeProxyAndPolyFlagsDoWorkOnlyWhenTheyChange)
{
    Object& rxObject = *Object::Create(Object::TYPE_DYNAMIC);
    Body& rxBody = *rxObject.GetInstance();
    rxObject.SetCollisionObject(&m_xBox, false);
    // Kept to compare by address. If setting the same box again built a new definition, the
    // pointer would differ.
    const Tolva_Physics_RigidBodyDefinition* const pxDefinition = rxBody.GetDefinition();
    ASSERT_NE(pxDefinition, nullptr);
    EXPECT_EQ(rxObject.GetCollisionObject(), &m_xBox);
    rxObject.SetCollisionObject(&m_xBox, false);
    EXPECT_EQ(rxBody.GetDefinition(), pxDefinition);
    const Tolva_Collision_Box xLarger(-2.0f, 2.0f, -2.0f, 2.0f, -2.0f, 2.0f);
    rxObject.SetCollisionObject(&xLarger, false);
    // The larger box spans -2 to 2, so the half extent is 2.
    EXPECT_FLOAT_EQ(rxBody.GetHalfExtents().x, 2.0f);
    rxObject.SetCollisionObject(&xLarger, true);
    EXPECT_FLOAT_EQ(rxBody.GetHalfExtents().x, 2.0f);

    // Taken by value, since changing the proxy recomputes the body's tensor.
    const Tolva_AVector3 xBoxInertia = rxBody.GetInvInertiaTensorBodyDiagonal();
    rxObject.SetCollisionProxy(COLLISION_PROXY_SPHERE);
    EXPECT_EQ(rxObject.GetCollisionProxy(), COLLISION_PROXY_SPHERE);
    // The sphere proxy changes the inertia although the collision shape is still the same box.
    EXPECT_NE(rxBody.GetInvInertiaTensorBodyDiagonal().x, xBoxInertia.x);

    // The flags are the body's cache's; a new value empties the cache, the
    // same value again leaves it as it is.
    Tolva_Physics_EnvironmentCache& rxCache = rxBody.GetEnvironmentCache();
    EXPECT_EQ(rxObject.GetFlagsOfPolysToIgnore(), Tolva_Physics_EnvironmentCache::kuDefaultFlagsToIgnore);
    // Puts one face in the cache as a marker. Whether it is still there shows if the setter
    // emptied the cache.
    rxCache.AddFaceToCache(7, 0.0f);
    rxObject.SetFlagsOfPolysToIgnore(0x30);
    EXPECT_EQ(rxCache.GetFirstFace(), nullptr);
    // Filled again, because the change of flags above has just emptied it.
    rxCache.AddFaceToCache(7, 0.0f);
    rxObject.SetFlagsOfPolysToIgnore(0x30);
    EXPECT_NE(rxCache.GetFirstFace(), nullptr);
    EXPECT_EQ(rxObject.GetFlagsOfPolysToIgnore(), 0x30);
    EXPECT_EQ(rxCache.GetFlagsToIgnore(), 0x30);

    // Supplies the starting flags for an object created afterwards, in place of the cache's
    // default.
    Object::SetDefaultFlagsOfPolysToIgnoreCallback([]() -> unsigned short { return 0x8; });
    EXPECT_EQ(Object::Create(Object::TYPE_STATIC)->GetFlagsOfPolysToIgnore(), 0x8);
}

// Tells a move from a teleport by three signs: the previous centre of mass, the broadphase box and
// the number of pairing removals.
TEST_F(Tolva_Physics_ObjectTest, PlacementFollowsTheBodyType)
{
    // Externally controlled bodies move (the swept box spans the move);
    // others are teleported there.
    Object& rxExternal = CreateWithBox(Object::TYPE_EXTERNALLY_CONTROLLED);
    Object& rxDynamic = CreateWithBox(Object::TYPE_DYNAMIC);
    rxExternal.Sleep();
    // Setting up the objects may already have removed pairings, so later counts are compared with
    // this value and not with 0.
    const int iRemovals = m_xNeighbours.iPairingRemovals;
    rxExternal.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(rxExternal.IsAsleep());
    EXPECT_EQ(m_xNeighbours.iPairingRemovals, iRemovals);
    // The previous centre stays at 0 while the body goes to 10. The bounds below therefore run
    // from 0 - 1 to 10 + 1.
    EXPECT_FLOAT_EQ(rxExternal.GetInstance()->GetPreviousCentreOfMass().x, 0.0f);
    EXPECT_LE(rxExternal.GetBroadphaseAABB().minX, -1.0f);
    EXPECT_GE(rxExternal.GetBroadphaseAABB().maxX, 11.0f);

    rxDynamic.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    // One teleport removes the pairings exactly once; the externally controlled move above removed
    // none.
    EXPECT_EQ(m_xNeighbours.iPairingRemovals, iRemovals + 1);
    // A teleport moves the previous centre too, so no velocity is read from the jump and the box
    // begins at 10 - 1 = 9.
    EXPECT_FLOAT_EQ(rxDynamic.GetInstance()->GetPreviousCentreOfMass().x, 10.0f);
    EXPECT_FLOAT_EQ(rxDynamic.GetBroadphaseAABB().minX, 9.0f);

    // A jump of 257 units or more leaves no swept box.
    rxExternal.SetPosition(Tolva_Vector_3(300.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rxExternal.GetInstance()->GetPreviousCentreOfMass().x, 300.0f);
}
} // namespace tolva_physics_object_test
