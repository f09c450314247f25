// The layer sequences' default answers about the world: the owner's guid
// property the container state command reads, the local player's
// physics-object motion the interpolation starts from, the interact state
// an object interaction puts the actor in, and the actor fields the other
// records fill.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace zt_animlayer_sequenceneighbours_test
{
constexpr unsigned int kuOwner = 6420;
constexpr unsigned int kuGuidProperty = 0x5000u;
constexpr unsigned int kuPlainGuidProperty = 0x5001u;
constexpr unsigned int kuNumberProperty = 0x5002u;

// An owner answering a guid with user data, a plain guid and a number.
class Owner final : public Tolva_Entity_Server
{
public:
    explicit Owner(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HasClientEntities() const override { return false; }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& rxArgument) const override
    {
        switch (uNameHash)
        {
        case kuGuidProperty: rxOut = Tolva_Any_Type(Tolva_GuidAndUserData{6421u, 3}); return true;
        case kuPlainGuidProperty: rxOut = Tolva_Any_Type(Tolva_Guid_Wrapper{6422u}); return true;
        case kuNumberProperty: rxOut = Tolva_Any_Type(6423); return true;
        default: return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, rxArgument);
        }
    }
};

class ZT_AnimLayer_SequenceNeighboursTest : public Tolva_EntityTestFixture::LocalServer
{
};

TEST_F(ZT_AnimLayer_SequenceNeighboursTest, TheOwnersGuidPropertyIsAGuidWithUserData)
{
    ZT_AnimLayer_SequenceNeighbours const xDefaults;
    unsigned int uValue = 77;
    EXPECT_FALSE(xDefaults.GetGuidProperty(kuOwner, kuGuidProperty, uValue)) << "no owner";
    auto const pxOwner = std::make_unique<Owner>(kuOwner);
    struct Case
    {
        unsigned int uProperty;
        bool bFound;
    } const axCases[] = {
        {kuGuidProperty, true},
        {kuPlainGuidProperty, false},
        {kuNumberProperty, false},
        {0x5003u, false},
    };
    for (Case const& rxCase : axCases)
    {
        uValue = 77;
        EXPECT_EQ(rxCase.bFound, xDefaults.GetGuidProperty(kuOwner, rxCase.uProperty, uValue)) << std::hex << rxCase.uProperty;
        EXPECT_EQ(rxCase.bFound ? 6421u : 77u, uValue) << std::hex << rxCase.uProperty;
    }
}

// The object-interaction record puts the client actor in its interaction's
// interact state once the sequence really starts (not in its early pass); a
// body search's kind waits for the server's answer, as the actor keeps no
// interaction partner.
TEST_F(ZT_AnimLayer_SequenceNeighboursTest, AnObjectInteractionPutsTheActorInItsInteractState)
{
    constexpr unsigned int kuActor = 6440;
    ZT_AnimLayer_SequenceData_ObjectInteract xInteract;
    xInteract.m_iInteractionKind = 10;
    xInteract.SetEarlyProperties(kuActor, false);   // no actor: nothing
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, kuActor);
    struct Case
    {
        int iKind;
        bool bEarly;
        unsigned int uState;   // the actor's afterwards (7 before)
    };
    for (Case const& c : {Case{10, false, 10}, Case{3, false, 3}, Case{11, false, 11}, Case{10, true, 7}, Case{2, false, 7}})
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.iKind << " early " << c.bEarly);
        xActor.SetInteractState(7);
        xInteract.m_iInteractionKind = c.iKind;
        xInteract.SetEarlyProperties(kuActor, c.bEarly);
        EXPECT_EQ(c.uState, xActor.GetInteractState());
    }
    xActor.PreDestructionShutdown();
}

// The records' early properties land in the client actor's own fields: the
// drop's low-drop flag, the transition's value, the side step (cleared when
// the aim move finishes), the melee with its safe byte, and the carry's
// flags (bits 29, 30, 31 and 12 of the interaction flags, the others kept),
// word and pair.
TEST_F(ZT_AnimLayer_SequenceNeighboursTest, TheRecordsFillTheClientActorsFields)
{
    constexpr unsigned int kuActor = 6450;
    ZT_AnimLayer_SequenceData_ContextSequence_Drop xDrop;
    xDrop.m_bDrop = false;
    xDrop.SetEarlyProperties(kuActor, false);   // no actor: nothing
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, kuActor);
    ZT_ClientEntity_Actor::PropertyMembers const& rxMembers = xActor.GetPropertyMembers();
    ZT_ClientEntity_Actor::SequenceFields const& rxFields = xActor.GetSequenceFields();
    xDrop.SetEarlyProperties(kuActor, true);
    EXPECT_TRUE(rxMembers.bLowDrop) << "the early pass sets nothing";
    xDrop.SetEarlyProperties(kuActor, false);
    EXPECT_FALSE(rxMembers.bLowDrop);

    ZT_AnimLayer_SequenceData_MovementTransition xTransition;
    xTransition.m_fTransitionValue = 0.75f;
    xTransition.SetEarlyProperties(kuActor, false);
    EXPECT_FLOAT_EQ(0.75f, rxFields.fTransitionValue);

    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove xAimMove(2, 999);
    xAimMove.SetInterpolationParams(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 3, -1.0f);
    xAimMove.SetEarlyProperties(kuActor, false);
    EXPECT_EQ(2u, xActor.GetAimMoveType());
    EXPECT_EQ(3u, rxFields.uSideStepType);
    EXPECT_FLOAT_EQ(-1.0f, rxFields.fSideStepSide);
    xAimMove.Finish(kuActor);
    EXPECT_EQ(0u, rxFields.uSideStepType);
    EXPECT_FLOAT_EQ(0.0f, rxFields.fSideStepSide);

    ZT_AnimLayer_SequenceData_Melee xMelee;
    xMelee.SetMeleeParams(3, 8, true);
    xMelee.SetEarlyProperties(kuActor, false);
    EXPECT_EQ(3u, rxMembers.uMeleeVariant);
    EXPECT_EQ(8u, rxMembers.uMeleeType);
    EXPECT_TRUE(rxMembers.bSafeMelee);

    ZT_AnimLayer_SequenceData_CarryBody xCarry;
    bool const abFlags[8] = {true, false, true, true, true, false, false, true};
    std::copy(std::begin(abFlags), std::end(abFlags), xCarry.m_abFlags);
    xCarry.m_iCarryValue = 5;
    xCarry.m_uBodyGuid = 777;
    xActor.SetInteractionFlags((1u << 30) | (1u << 5));
    xCarry.SetEarlyProperties(kuActor, false);
    EXPECT_EQ((1u << 29) | (1u << 31) | (1u << 12) | (1u << 5), xActor.GetInteractionFlags());
    EXPECT_EQ(0x01000001u, rxFields.uCarryWord);
    EXPECT_EQ(5, rxFields.iCarryValue);
    EXPECT_EQ(777u, xActor.GetCarriedBodyGuid());
    xActor.PreDestructionShutdown();
}

class ZT_AnimLayer_SequenceNeighboursPhysics : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

TEST_F(ZT_AnimLayer_SequenceNeighboursPhysics, LocalPlayersMotionIsItsBodysStepOverTheFrame)
{
    constexpr unsigned int kuActor = 6430;
    ZT_AnimLayer_SequenceNeighbours const xDefaults;
    Tolva_Vector_3 xPosition(9.0f, 9.0f, 9.0f);
    Tolva_Vector_3 xVelocity(9.0f, 9.0f, 9.0f);
    Tolva_Quat xOrientation;
    EXPECT_FALSE(xDefaults.IsLocalPlayerActor(kuActor)) << "no actor";
    EXPECT_FALSE(xDefaults.GetPhysicsObjectMotion(kuActor, 0.5f, xPosition, xOrientation, xVelocity)) << "no actor";
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, kuActor);
    EXPECT_FALSE(xDefaults.IsLocalPlayerActor(kuActor));
    xActor.SetLocalPlayer(true);
    EXPECT_TRUE(xDefaults.IsLocalPlayerActor(kuActor));
    EXPECT_FALSE(xDefaults.GetPhysicsObjectMotion(kuActor, 0.5f, xPosition, xOrientation, xVelocity)) << "no body";

    // An externally controlled body moved 1 along x and 2 along z this step.
    ASSERT_TRUE(xActor.CreatePhysicsObject(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED));
    Tolva_Physics_Object& rxBody = *xActor.GetOwnPhysicsObject();
    ASSERT_EQ(rxBody.GetType(), Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    rxBody.SetPosition(Tolva_Vector_3(3.0f, -1.0f, 4.0f));
    Tolva_Vector_3 const xCentre(rxBody.GetInstance()->GetCentreOfMass());
    ASSERT_TRUE(rxBody.SetStepHistory(xCentre - Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Matrix_3x3()));
    struct Case
    {
        float fTimeStep;
        float fScale;   // the step's change over the velocity
    } const axCases[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.0001f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(xDefaults.GetPhysicsObjectMotion(kuActor, rxCase.fTimeStep, xPosition, xOrientation, xVelocity)) << rxCase.fTimeStep;
        EXPECT_FLOAT_EQ(xVelocity.x * rxCase.fScale, 1.0f) << rxCase.fTimeStep;
        EXPECT_FLOAT_EQ(xVelocity.y, 0.0f) << rxCase.fTimeStep;
        EXPECT_FLOAT_EQ(xVelocity.z * rxCase.fScale, 2.0f) << rxCase.fTimeStep;
        EXPECT_FLOAT_EQ(xPosition.x, 3.0f);
        EXPECT_FLOAT_EQ(xPosition.z, 4.0f);
    }

    // Any other body answers its linear impulse, whatever the frame time.
    rxBody.ChangeType(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_TRUE(xDefaults.GetPhysicsObjectMotion(kuActor, 0.5f, xPosition, xOrientation, xVelocity));
    Tolva_Vector_3 const xImpulse = rxBody.GetLinImpulse();
    EXPECT_FLOAT_EQ(xVelocity.x, xImpulse.x);
    EXPECT_FLOAT_EQ(xVelocity.y, xImpulse.y);
    EXPECT_FLOAT_EQ(xVelocity.z, xImpulse.z);
    xActor.PreDestructionShutdown();
}
} // namespace zt_animlayer_sequenceneighbours_test
