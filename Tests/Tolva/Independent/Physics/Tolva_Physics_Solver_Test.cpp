#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_CPU.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_physics_solver_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Solver = Tolva_Physics_Solver;
using Data = Tolva_Physics_Solver_Data;
using tolva_test::ExpectNear;

using Tolva_Physics_SolverTestScene::Block;

// A point body (no inverse inertia) of unit inverse mass, or fixed.
Tolva_Physics_Solver_Body* AddPointBody(Data* pxData, Tolva_Physics_BodyState& rxState, float fInvMass = 1.0f,
                                        float fRestitution = 0.5f, float fFriction = 1.0f)
{
    Tolva_Physics_Solver_Body* pxBody = pxData->AddBody();
    if (pxBody)
        pxBody->Initialise(&rxState, fInvMass, fRestitution, fFriction);
    return pxBody;
}

const Tolva_AVector3 xUP(0.0f, -1.0f, 0.0f);   // gravity pulls along +y

struct BiasCase
{
    float fClosingSpeed;
    float fDepth;
    float fBias;
    float fBounce;
};

TEST(Tolva_Physics_SolverContacts, BiasIsFourTenthsOfTheDepthUnlessTheBounceIsFaster)
{
    const BiasCase axCases[] = {
        {1.0f, 0.5f, 0.0f, 0.5f},    // bounce 0.5 beats bias 0.2
        {1.0f, 2.0f, 0.8f, 0.5f},    // bias 0.8 beats bounce 0.5
        {1.0f, 0.0f, 0.0f, 0.5f},    // no depth, no bias
        {-1.0f, 0.5f, 0.2f, 0.0f},   // separating: no bounce
        {0.0f, -1.0f, 0.0f, 0.0f},   // apart: no bias
    };
    for (const BiasCase& rxCase : axCases)
    {
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xLinearVelocity = -xUP * rxCase.fClosingSpeed;
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState);
        Tolva_Physics_Solver_SingleBodyContact* pxContact = xBlock->AddSingleBodyContact();
        ASSERT_TRUE(pxContact);
        Solver::AddContact(*pxContact, pxBody, Tolva_AVector3(), xUP, rxCase.fDepth);
        EXPECT_FLOAT_EQ(pxContact->m_fPenetrationBias, rxCase.fBias) << rxCase.fDepth;
        EXPECT_FLOAT_EQ(pxContact->m_fBounceVelocity, rxCase.fBounce) << rxCase.fDepth;
        EXPECT_EQ(pxContact->m_ucFlags & Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED, 0);
        EXPECT_FLOAT_EQ(pxContact->m_fNormalEffectiveMass, 1.0f);

        // The pair form: restitutions multiply (0.5 x 0.5 against a fixed body of 0.5).
        Block xPairBlock;
        Tolva_Physics_BodyState xGround;
        Tolva_Physics_Solver_Body* pxA = AddPointBody(xPairBlock.Get(), xState);
        Tolva_Physics_Solver_Body* pxB = AddPointBody(xPairBlock.Get(), xGround, 0.0f);
        Tolva_Physics_Solver_PairingContact* pxPair =
            xPairBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, rxCase.fDepth);
        ASSERT_TRUE(pxPair);
        const float fPairBounce = rxCase.fBounce * 0.5f;
        EXPECT_FLOAT_EQ(pxPair->m_fBounceVelocity, fPairBounce);
        EXPECT_FLOAT_EQ(pxPair->m_fPenetrationBias, fPairBounce > 0.4f * rxCase.fDepth || rxCase.fDepth <= 0.0f
                                                        ? 0.0f
                                                        : 0.4f * rxCase.fDepth);
    }
}

TEST(Tolva_Physics_SolverContacts, APairContactsAngularRowsAndMassesAreTheTensorRowProductsBitForBit)
{
    // Each row is IA^-1 (rA x d) worked out as the tensor's row dot products
    // (x, y, z summed in that order), with the fourth lane zero, and each
    // effective mass 1 / (mA + mB + d . (rowA x rA + rowB x rB)), zero for a
    // zero sum. The tensors are not symmetric, so that a column taken for a
    // row shows.
    struct Case
    {
        Tolva_AVector3 xRA, xRB, xNormal;
        float fInvMassA, fInvMassB;
        bool bFixedB;
    };
    const Case axCases[] = {
        {{0.5f, -0.25f, 0.125f}, {-0.3f, 0.7f, 0.2f}, {0.0f, -1.0f, 0.0f}, 1.0f, 0.5f, false},
        {{1e-3f, 2.0f, -3.0f}, {4.0f, -5.0f, 6.0f}, {0.6f, 0.0f, 0.8f}, 0.25f, 0.0f, true},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, true},
    };
    const Tolva_AMatrix3x3 xTensorA(Tolva_AVector3(0.9f, 0.1f, -0.3f), Tolva_AVector3(0.7f, 1.3f, 0.2f),
                                    Tolva_AVector3(-0.4f, 0.6f, 1.1f));
    const Tolva_AMatrix3x3 xTensorB(Tolva_AVector3(2.0f, -0.5f, 0.25f), Tolva_AVector3(0.125f, 1.5f, -0.75f),
                                    Tolva_AVector3(0.3f, 0.2f, 0.8f));
    const auto Bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fInvMassA);
        Block xBlock;
        Tolva_Physics_BodyState xStateA, xStateB;
        Tolva_Physics_Solver_Body* pxA = AddPointBody(xBlock.Get(), xStateA, rxCase.fInvMassA);
        Tolva_Physics_Solver_Body* pxB = AddPointBody(xBlock.Get(), xStateB, rxCase.fInvMassB);
        ASSERT_TRUE(pxA && pxB);
        pxA->m_xWorldInvInertiaTensor = xTensorA;
        pxB->m_xWorldInvInertiaTensor = rxCase.bFixedB ? Tolva_AMatrix3x3(Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3())
                                                       : xTensorB;
        pxA->m_xLinearVelocity = Tolva_AVector3(0.3f, 0.1f, -0.2f);
        pxA->m_xAngularVelocity = Tolva_AVector3(0.05f, -0.1f, 0.2f);
        Tolva_Physics_Solver_PairingContact xContact;
        Data::SetUpPairingContact(xContact, pxA, rxCase.xRA, pxB, rxCase.xRB, rxCase.xNormal, 0.05f);

        const Tolva_AVector3* apxDirections[3] = {&xContact.m_xNormal, &xContact.m_xT1, &xContact.m_xT2};
        const Tolva_AVector3* apxRowsA[3] = {&xContact.m_xAngularA_N, &xContact.m_xAngularA_T1, &xContact.m_xAngularA_T2};
        const Tolva_AVector3* apxRowsB[3] = {&xContact.m_xAngularB_N, &xContact.m_xAngularB_T1, &xContact.m_xAngularB_T2};
        const float afMasses[3] = {xContact.m_fNormalEffectiveMass, xContact.m_fT1EffectiveMass,
                                   xContact.m_fT2EffectiveMass};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const Tolva_AVector3& rxDirection = *apxDirections[i];
            const Tolva_AVector3 xRowA = pxA->m_xWorldInvInertiaTensor.TransformByTranspose(rxCase.xRA.Cross(rxDirection));
            const Tolva_AVector3 xRowB = pxB->m_xWorldInvInertiaTensor.TransformByTranspose(rxCase.xRB.Cross(rxDirection));
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_EQ(Bits((*apxRowsA[i])[k]), Bits(xRowA[k]));
                EXPECT_EQ(Bits((*apxRowsB[i])[k]), Bits(xRowB[k]));
            }
            EXPECT_EQ(Bits(apxRowsA[i]->w), 0u);
            EXPECT_EQ(Bits(apxRowsB[i]->w), 0u);
            const float fK = (rxCase.fInvMassA + rxCase.fInvMassB) +
                             rxDirection.Dot(xRowA.Cross(rxCase.xRA) + xRowB.Cross(rxCase.xRB));
            EXPECT_EQ(Bits(afMasses[i]), Bits(fK != 0.0f ? 1.0f / fK : 0.0f));
        }
    }
}

TEST(Tolva_Physics_SolverContacts, DeepContactsAreSeparatedByThePositionPassAndShallowOnesByVelocity)
{
    // Closing at 1 unit per step with restitution 0.5 against the floor.
    for (const float fDepth : {0.5f, 2.0f, 0.01f})
    {
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xLinearVelocity = -xUP;
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState);
        Solver::AddContact(*xBlock->AddSingleBodyContact(), pxBody, Tolva_AVector3(), xUP, fDepth);
        Solver::Reference_SolveAllContacts(xBlock.Get());

        const float fUp = xState.m_xLinearVelocity.Dot(xUP);
        const float fMoved = xState.m_xCentreOfMass.Dot(xUP);
        if (fDepth == 2.0f)
        {
            EXPECT_NEAR(fUp, 0.5f, 1e-5f);      // the velocity solve only bounces
            EXPECT_NEAR(fMoved, 0.8f, 1e-5f);   // 0.4 of the depth in one step
        }
        else if (fDepth == 0.5f)
        {
            EXPECT_NEAR(fUp, 0.5f, 1e-5f);   // bias cancelled by the bounce
            EXPECT_EQ(fMoved, 0.0f);
        }
        else
        {
            EXPECT_NEAR(fUp, 0.5f, 1e-5f);   // bounce beats the small bias too
            EXPECT_EQ(fMoved, 0.0f);
        }
    }

    // A resting contact below the threshold: the bias pushes out by velocity.
    Block xBlock;
    Tolva_Physics_BodyState xState;
    Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState, 1.0f, 0.0f);
    Solver::AddContact(*xBlock->AddSingleBodyContact(), pxBody, Tolva_AVector3(), xUP, 0.04f);
    Solver::Reference_SolveAllContacts(xBlock.Get());
    EXPECT_NEAR(xState.m_xLinearVelocity.Dot(xUP), 0.016f, 1e-6f);
    EXPECT_EQ(xState.m_xCentreOfMass, Tolva_AVector3());
}

// The position pass only pushes: when a deep contact has moved a body past
// what a shallower contact on the same body asks, the shallower one's
// accumulated correction stays at 0 instead of pulling the body back. Both
// ways a body meets two such contacts: on one pair, and in two pairs.
TEST(Tolva_Physics_SolverContacts, ThePositionPassNeverPullsABodyBackWhenAnotherContactMovedItFurther)
{
    for (const bool bTwoPairs : {false, true})
    {
        SCOPED_TRACE(bTwoPairs ? "a body in two pairs" : "two contacts on one pair");
        Block xBlock;
        Tolva_Physics_BodyState xState, xGround, xWall;
        Tolva_Physics_Solver_Body* pxA = AddPointBody(xBlock.Get(), xState, 1.0f, 0.0f);
        Tolva_Physics_Solver_Body* pxB = AddPointBody(xBlock.Get(), xGround, 0.0f, 0.0f);
        Tolva_Physics_Solver_Body* pxC = bTwoPairs ? AddPointBody(xBlock.Get(), xWall, 0.0f, 0.0f) : pxB;
        // Depths 2 and 0.1: biases 0.8 and 0.04, both for the position pass.
        ASSERT_TRUE(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, 2.0f));
        ASSERT_TRUE(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxC, Tolva_AVector3(), xUP, 0.1f));
        Solver::Reference_SolveAllContacts(xBlock.Get());
        const Tolva_Physics_Solver_PairingContact* pxPairs = xBlock->GetPairingContacts();
        EXPECT_NEAR(pxPairs[0].m_fAccumulatedCorrectionImpulse, 0.8f, 1e-5f);
        EXPECT_GE(pxPairs[1].m_fAccumulatedCorrectionImpulse, 0.0f);
        // Moved out by the deeper contact's 0.4 of its depth, not back to
        // the shallower one's.
        EXPECT_NEAR(xState.m_xCentreOfMass.Dot(xUP), 0.8f, 1e-5f);
        EXPECT_EQ(xGround.m_xCentreOfMass, Tolva_AVector3());
        EXPECT_EQ(xWall.m_xCentreOfMass, Tolva_AVector3());
    }
}

TEST(Tolva_Physics_SolverContacts, ClampedContactsFeedAtMostAHundredthAndAreNeverMoved)
{
    Block xBlock;
    Tolva_Physics_BodyState xState;
    Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState, 1.0f, 0.0f, 4.0f);
    Tolva_Physics_Solver_SingleBodyContact* pxContact = xBlock->AddSingleBodyContact();
    Solver::AddContact(*pxContact, pxBody, Tolva_AVector3(), xUP, 1.0f);
    pxContact->m_ucFlags |= Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED;
    Solver::Reference_SolveAllContacts(xBlock.Get());
    EXPECT_NEAR(xState.m_xLinearVelocity.Dot(xUP), 0.01f, 1e-6f);
    EXPECT_EQ(xState.m_xCentreOfMass, Tolva_AVector3());
}

struct FrictionCase
{
    Tolva_AVector3 xNormal;
    Tolva_AVector3 xVelocity;
    Tolva_AVector3 xT1;
    Tolva_AVector3 xT2;
};

TEST(Tolva_Physics_SolverContacts, FrictionDirectionsFollowTheSlideOrAFixedAxis)
{
    const FrictionCase axCases[] = {
        {{0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {0, 3, 0}, {-1, 0, 0}, {0, 0, -1}},   // along the normal only
        {{0, 1, 0}, {0, 0, 2}, {0, 0, 1}, {-1, 0, 0}},    // sliding along z
        {{1, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    };
    for (const FrictionCase& rxCase : axCases)
    {
        Tolva_AVector3 xT1, xT2;
        Solver::CalculateFrictionDirections(rxCase.xNormal, rxCase.xVelocity, 0.0f, xT1, xT2);
        ExpectNear(xT1, rxCase.xT1);
        ExpectNear(xT2, rxCase.xT2);

        // The same through a contact's set-up (the contact sees -velocity
        // of the fixed side as the body's own).
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xLinearVelocity = rxCase.xVelocity;
        Tolva_Physics_Solver_SingleBodyContact* pxContact = nullptr;
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState);
        pxContact = xBlock->AddSingleBodyContact();
        Solver::AddContact(*pxContact, pxBody, Tolva_AVector3(), rxCase.xNormal, 0.0f);
        ExpectNear(pxContact->m_xT1, rxCase.xT1);
        ExpectNear(pxContact->m_xT2, rxCase.xT2);
    }
    // A pair contact ignores tangential speeds up to a millionth.
    Tolva_AVector3 xT1, xT2;
    Solver::CalculateFrictionDirections({0, 1, 0}, {0, 0, 0.000001f}, 0.000001f, xT1, xT2);
    ExpectNear(xT1, {-1, 0, 0});
}

TEST(Tolva_Physics_SolverContacts, FrictionWaitsForTheNormalImpulseAndIsBoundedByIt)
{
    // Separating while sliding: no normal impulse, so the slide is kept.
    {
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xLinearVelocity = Tolva_AVector3(3, 0, 0) + xUP;
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState);
        Solver::AddContact(*xBlock->AddSingleBodyContact(), pxBody, Tolva_AVector3(), xUP, 0.0f);
        Solver::Reference_SolveAllContacts(xBlock.Get());
        ExpectNear(xState.m_xLinearVelocity, Tolva_AVector3(3, 0, 0) + xUP);
    }
    // Landing while sliding: friction takes at most friction x the normal
    // impulse (1 with no bounce) off the slide.
    {
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xLinearVelocity = Tolva_AVector3(3, 0, 0) - xUP;
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState, 1.0f, 0.0f, 0.5f);
        Solver::AddContact(*xBlock->AddSingleBodyContact(), pxBody, Tolva_AVector3(), xUP, 0.0f);
        Solver::Reference_SolveAllContacts(xBlock.Get());
        ExpectNear(xState.m_xLinearVelocity, Tolva_AVector3(2.5f, 0, 0));
    }
}

TEST(Tolva_Physics_SolverContacts, AFixedBodyTakesNoImpulseAndNoWriteBack)
{
    Block xBlock;
    Tolva_Physics_BodyState xMoving, xFixed;
    xMoving.m_xLinearVelocity = -xUP;
    xFixed.m_xLinearVelocity = Tolva_AVector3(0, 0, 7);   // as stored: not the solver's to change
    xFixed.m_xWorldInvInertiaTensor = Tolva_AMatrix3x3();
    Tolva_Physics_Solver_Body* pxA = AddPointBody(xBlock.Get(), xMoving, 1.0f, 0.0f);
    Tolva_Physics_Solver_Body* pxB = AddPointBody(xBlock.Get(), xFixed, 0.0f, 0.0f);
    ASSERT_TRUE(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(1, 0, 0), xUP, 0.0f));
    Solver::Reference_SolveAllContacts(xBlock.Get());
    ExpectNear(pxB->m_xAngularVelocity, Tolva_AVector3());
    EXPECT_EQ(xFixed.m_xLinearVelocity, Tolva_AVector3(0, 0, 7));
    EXPECT_EQ(xFixed.m_xCentreOfMass, Tolva_AVector3());
    EXPECT_EQ(xMoving.m_xLinearVelocity.y, 0.0f);
}

struct PairCase
{
    unsigned int uA, uB;
    Tolva_AVector3 xRA, xRB, xNormal;
};

struct SingleCase
{
    unsigned int uBody;
    Tolva_AVector3 xR, xNormal;
    float fDepth;
    bool bClamped;
};

// Solves the contacts twice from the same start, once as the solver orders
// them and once one contact after another in the array's order (forwards on
// even iterations, backwards on odd ones; pair contacts, then single-body
// ones): every body's velocities and every contact's impulses must match to
// the bit. Body uBodies - 1 is fixed.
void ExpectSolvedAsInArrayOrder(const std::vector<PairCase>& rxPairs, unsigned int uBodies,
                                const std::vector<SingleCase>& rxSingles = {})
{
    Block axBlocks[2];
    std::vector<Tolva_Physics_BodyState> axStates[2];
    std::vector<Tolva_Physics_Solver_Body*> apxBodies[2];
    for (unsigned int s = 0; s < 2; ++s)
    {
        axStates[s].resize(uBodies);
        for (unsigned int b = 0; b < uBodies; ++b)
        {
            Tolva_Physics_BodyState& rxState = axStates[s][b];
            const float f = float(b % 7);
            rxState.m_xLinearVelocity = Tolva_AVector3(0.3f * f - 1.0f, 0.7f - 0.2f * f, 0.1f * float(b % 5));
            rxState.m_xAngularVelocity = Tolva_AVector3(0.05f * f, -0.1f, 0.02f * float(b % 3));
            rxState.m_xWorldInvInertiaTensor = {Tolva_AVector3(0.5f, 0.1f, 0), Tolva_AVector3(0.1f, 0.8f, 0),
                                                Tolva_AVector3(0, 0, 0.6f)};
            apxBodies[s].push_back(
                AddPointBody(axBlocks[s].Get(), rxState, b + 1 == uBodies ? 0.0f : 1.0f / float(b % 9 + 1), 0.1f, 0.6f));
        }
        for (const PairCase& rxPair : rxPairs)
            ASSERT_TRUE(axBlocks[s]->AddPairingContact(apxBodies[s][rxPair.uA], rxPair.xRA, apxBodies[s][rxPair.uB],
                                                       rxPair.xRB, rxPair.xNormal, 0.01f));
        for (const SingleCase& rxSingle : rxSingles)
        {
            Tolva_Physics_Solver_SingleBodyContact* pxContact = axBlocks[s]->AddSingleBodyContact();
            ASSERT_NE(pxContact, nullptr);
            Solver::AddContact(*pxContact, apxBodies[s][rxSingle.uBody], rxSingle.xR, rxSingle.xNormal,
                               rxSingle.fDepth);
            if (rxSingle.bClamped)
                pxContact->m_ucFlags |= Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED;
        }
    }

    Solver::Reference_SolveAllContacts(axBlocks[0].Get());
    Data* pxData = axBlocks[1].Get();
    Tolva_Physics_Solver_PairingContact* pxPairs = pxData->GetPairingContacts();
    const uint32_t uPairs = pxData->GetNumPairingContacts();
    for (uint32_t i = 0; i < uPairs; ++i)
        Tolva_Physics_Solver_PairingContact::PrepareSolve(pxPairs[i]);
    Tolva_Physics_Solver_SingleBodyContact* pxSingles = pxData->GetSingleBodyContacts();
    const uint32_t uSingles = pxData->GetNumSingleBodyContacts();
    for (unsigned int uIteration = 0; uIteration < Solver::uITERATIONS; ++uIteration)
    {
        for (uint32_t k = 0; k < uPairs; ++k)
            Tolva_Physics_Solver_PairingContact::Solve_LowPenetration(pxPairs[uIteration % 2 ? uPairs - 1 - k : k]);
        for (uint32_t k = 0; k < uSingles; ++k)
        {
            Tolva_Physics_Solver_SingleBodyContact& rxSingle = pxSingles[uIteration % 2 ? uSingles - 1 - k : k];
            if (rxSingle.m_ucFlags & Tolva_Physics_Solver_SingleBodyContact::ucFLAG_CLAMPED)
                Tolva_Physics_Solver_SingleBodyContact::Solve_Clamped(rxSingle);
            else
                Tolva_Physics_Solver_SingleBodyContact::Solve_LowPenetration(rxSingle);
        }
    }

    for (unsigned int b = 0; b < uBodies; ++b)
    {
        const Tolva_Physics_Solver_Body& rxSolved = *apxBodies[0][b];
        const Tolva_Physics_Solver_Body& rxInOrder = *apxBodies[1][b];
        EXPECT_EQ(std::memcmp(&rxSolved.m_xLinearVelocity, &rxInOrder.m_xLinearVelocity, 3 * sizeof(float)), 0) << b;
        EXPECT_EQ(std::memcmp(&rxSolved.m_xAngularVelocity, &rxInOrder.m_xAngularVelocity, 3 * sizeof(float)), 0) << b;
    }
    const Tolva_Physics_Solver_PairingContact* pxSolved = axBlocks[0]->GetPairingContacts();
    for (uint32_t i = 0; i < uPairs; ++i)
    {
        EXPECT_EQ(std::memcmp(&pxSolved[i].m_fAccumulatedNormalImpulse, &pxPairs[i].m_fAccumulatedNormalImpulse, 4), 0) << i;
        EXPECT_EQ(std::memcmp(&pxSolved[i].m_fAccumulatedT1Impulse, &pxPairs[i].m_fAccumulatedT1Impulse, 4), 0) << i;
        EXPECT_EQ(std::memcmp(&pxSolved[i].m_fAccumulatedT2Impulse, &pxPairs[i].m_fAccumulatedT2Impulse, 4), 0) << i;
    }
    const Tolva_Physics_Solver_SingleBodyContact* pxSolvedSingles = axBlocks[0]->GetSingleBodyContacts();
    for (uint32_t i = 0; i < uSingles; ++i)
    {
        const Tolva_Physics_Solver_SingleBodyContact& rxSolved = pxSolvedSingles[i];
        const Tolva_Physics_Solver_SingleBodyContact& rxInOrder = pxSingles[i];
        EXPECT_EQ(std::memcmp(&rxSolved.m_fAccumulatedNormalImpulse, &rxInOrder.m_fAccumulatedNormalImpulse, 4), 0) << i;
        EXPECT_EQ(std::memcmp(&rxSolved.m_fAccumulatedT1Impulse, &rxInOrder.m_fAccumulatedT1Impulse, 4), 0) << i;
        EXPECT_EQ(std::memcmp(&rxSolved.m_fAccumulatedT2Impulse, &rxInOrder.m_fAccumulatedT2Impulse, 4), 0) << i;
    }
    EXPECT_NE(apxBodies[0][0]->m_xLinearVelocity, axStates[1][0].m_xLinearVelocity);   // the contacts did act
}

TEST(Tolva_Physics_SolverContacts, PairContactsEndAsIfSolvedInArrayOrder)
{
    // Pairings that share bodies out of turn, turning bodies, one fixed: the
    // solve takes the pair contacts in its own order, and every body must
    // end as the array order leaves it, to the bit.
    ExpectSolvedAsInArrayOrder(
        {
            {0, 1, {0.5f, 0.2f, 0}, {-0.5f, 0.1f, 0}, {1, 0, 0}},    {0, 1, {0.5f, -0.3f, 0.2f}, {-0.5f, -0.2f, 0.1f}, {1, 0, 0}},
            {2, 3, {0, 0.5f, 0.1f}, {0.2f, -0.5f, 0}, {0, 1, 0}},    {0, 2, {0.1f, 0, 0.5f}, {0, 0.3f, -0.5f}, {0, 0, 1}},
            {4, 5, {0.3f, 0.5f, 0}, {0, -0.5f, 0.2f}, {0, 1, 0}},    {1, 3, {0.4f, 0.1f, 0.3f}, {-0.4f, 0, 0.1f}, {0.6f, 0.8f, 0}},
            {2, 3, {-0.2f, 0.5f, 0.3f}, {0.1f, -0.5f, 0}, {0, 1, 0}}, {5, 6, {0, 0, 0.5f}, {0.2f, 0.1f, -0.5f}, {0, 0, 1}},
            {0, 6, {0.2f, 0.4f, 0}, {0, -0.4f, 0.3f}, {0, 0.8f, 0.6f}}, {3, 4, {0.5f, 0, 0.2f}, {-0.5f, 0.3f, 0}, {1, 0, 0}},
        },
        7);
}

TEST(Tolva_Physics_SolverContacts, AHeapOfPairContactsEndsAsIfSolvedInArrayOrder)
{
    // Enough contacts that the solve takes a step's contacts side by side:
    // steps of every width (so some groups are left part empty), bodies
    // pressed together and drawn apart, friction held at its bound and not,
    // a fixed body among them.
    constexpr unsigned int uBODIES = 41;
    std::vector<PairCase> axPairs;
    uint32_t uSeed = 12345u;
    const auto Next = [&uSeed]() {
        uSeed = uSeed * 1664525u + 1013904223u;
        return float(uSeed >> 8) / float(1u << 24);
    };
    for (unsigned int i = 0; i < 300; ++i)
    {
        // Early contacts share few bodies (wide steps), later ones crowd a
        // few (narrow steps).
        const unsigned int uSpread = i < 150 ? uBODIES : 6;
        const unsigned int uA = static_cast<unsigned int>(Next() * float(uSpread)) % uSpread;
        unsigned int uB = static_cast<unsigned int>(Next() * float(uSpread)) % uSpread;
        if (uB == uA)
            uB = (uA + 1) % uSpread;
        if (i % 37 == 0)
            uB = uBODIES - 1;
        Tolva_AVector3 xNormal(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f);
        xNormal = xNormal.GetNormalised();
        axPairs.push_back({uA, uB, Tolva_AVector3(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f),
                           Tolva_AVector3(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f), xNormal});
    }
    // Eight lanes to a group where the host has 256-bit operations, and the
    // four every host has.
    for (const bool bFour : {false, true})
    {
        SCOPED_TRACE(bFour ? "four lanes" : "the host's lanes");
        Solver::Test_HoldLanesToFour(bFour);
        EXPECT_FALSE(bFour && Solver::UsesWideLanes());
        ExpectSolvedAsInArrayOrder(axPairs, uBODIES);
    }
    Solver::Test_Reset();
}

TEST(Tolva_Physics_SolverContacts, SingleBodyContactsEndAsIfSolvedInArrayOrder)
{
    // Bodies with one to a dozen contacts against the ground (so the solve's
    // steps of them run from wide to a single contact), deep and shallow,
    // clamped and not, ahead of a few pair contacts between them.
    constexpr unsigned int uBODIES = 30;
    uint32_t uSeed = 777u;
    const auto Next = [&uSeed]() {
        uSeed = uSeed * 1664525u + 1013904223u;
        return float(uSeed >> 8) / float(1u << 24);
    };
    std::vector<PairCase> axPairs;
    for (unsigned int i = 0; i < 24; ++i)
    {
        const unsigned int uA = i % (uBODIES - 1);
        const unsigned int uB = (i * 7 + 3) % (uBODIES - 1);
        axPairs.push_back({uA, uB == uA ? uBODIES - 1 : uB, Tolva_AVector3(Next() - 0.5f, Next() - 0.5f, 0.2f),
                           Tolva_AVector3(0.1f, Next() - 0.5f, -0.3f), Tolva_AVector3(0.6f, 0.8f, 0.0f)});
    }
    std::vector<SingleCase> axSingles;
    for (unsigned int i = 0; i < 200; ++i)
    {
        const unsigned int uBody = i < 120 ? i % uBODIES : static_cast<unsigned int>(Next() * 6.0f) % 6;
        Tolva_AVector3 xNormal(Next() - 0.5f, -1.0f, Next() - 0.5f);
        axSingles.push_back({uBody, Tolva_AVector3(Next() - 0.5f, 0.5f, Next() - 0.5f), xNormal.GetNormalised(),
                             0.12f * Next(), i % 5 == 0});
    }
    for (const bool bFour : {false, true})
    {
        SCOPED_TRACE(bFour ? "four lanes" : "the host's lanes");
        Solver::Test_HoldLanesToFour(bFour);
        ExpectSolvedAsInArrayOrder(axPairs, uBODIES, axSingles);
    }
    Solver::Test_Reset();
}

TEST(Tolva_Physics_SolverContacts, IntegrateMovesTurnsAndOrthonormalisesTheAxes)
{
    Tolva_Physics_BodyState xState;
    xState.m_xOrientation = Tolva_AMatrix3x3(Tolva_AVector3(2, 0, 0), Tolva_AVector3(0, 3, 0), Tolva_AVector3(0, 1, 1));
    xState.Integrate(Tolva_AVector3(1, 2, 3), Tolva_AVector3());
    ExpectNear(xState.m_xCentreOfMass, Tolva_AVector3(1, 2, 3));
    ExpectNear(xState.m_xOrientation.row[1], Tolva_AVector3(0, 1, 0));
    ExpectNear(xState.m_xOrientation.row[2], Tolva_AVector3(0, 0, 1));
    ExpectNear(xState.m_xOrientation.row[0], Tolva_AVector3(1, 0, 0));

    // A small turn about z: the axes stay unit and square.
    xState.Integrate(Tolva_AVector3(), Tolva_AVector3(0, 0, 0.1f));
    const Tolva_AMatrix3x3& rxAxes = xState.m_xOrientation;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rxAxes.row[i].Magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(rxAxes.row[0].Dot(rxAxes.row[1]), 0.0f, 1e-6f);
    EXPECT_NEAR(rxAxes.row[1].Dot(rxAxes.row[2]), 0.0f, 1e-6f);
    EXPECT_NEAR(rxAxes.row[1].x, -0.1f / std::sqrt(1.01f), 1e-6f);
}

// --- The block ---

TEST(Tolva_Physics_SolverBlock, HasSpaceIsThreeQuartersOfTheBlockAndAppendsStopAtItsEnd)
{
    Block xBlock;
    Tolva_Physics_BodyState xState;
    // 682 bodies are 98208 bytes, 683 are 98352.
    for (int i = 0; i < 682; ++i)
        ASSERT_TRUE(AddPointBody(xBlock.Get(), xState));
    EXPECT_TRUE(Solver::HasSpace(xBlock.Get()));
    AddPointBody(xBlock.Get(), xState);
    EXPECT_FALSE(Solver::HasSpace(xBlock.Get()));
    EXPECT_EQ(xBlock->CalculateBytesUsed(), 683u * 144u);

    // Appends keep going into the last quarter, then refuse at the end.
    Tolva_Physics_Solver_Body* pxBody = xBlock->GetBodies();
    uint32_t uPairs = 0;
    while (xBlock->AddPairingContact(pxBody, Tolva_AVector3(), pxBody + 1, Tolva_AVector3(), xUP, 0.0f))
        ++uPairs;
    EXPECT_EQ(uPairs, (Data::uBUFFER_SIZE - Data::uHEADER_SIZE - 683u * 144u) / 240u);
    EXPECT_LE(Data::uHEADER_SIZE + xBlock->CalculateBytesUsed(), Data::uBUFFER_SIZE);
    EXPECT_EQ(xBlock->AddSingleBodyContact(), nullptr);
    EXPECT_EQ(xBlock->GetNextConeTwistConstraint(), nullptr);
    EXPECT_EQ(xBlock->GetNextSingleBodyConstraint(), nullptr);
    const uint32_t uBefore = xBlock->GetNumConeTwistConstraints();
    xBlock->AcceptConeTwistConstraint();
    EXPECT_EQ(xBlock->GetNumConeTwistConstraints(), uBefore);

    // A run appended at once stops where the one-by-one appends stopped,
    // with the same records; a run naming no body takes none.
    Block xRun;
    for (int i = 0; i < 683; ++i)
        AddPointBody(xRun.Get(), xState);
    std::vector<Tolva_Physics_Solver_PairingContact> axRun(uPairs + 5);
    for (size_t i = 0; i < axRun.size(); ++i)
        Data::SetUpPairingContact(axRun[i], xRun->GetBodies(), Tolva_AVector3(0.01f * float(i), 0, 0),
                                  xRun->GetBodies() + 1, Tolva_AVector3(), xUP, 0.0f);
    Tolva_Physics_Solver_PairingContact xNoBody = axRun[0];
    xNoBody.m_pxBodyB = nullptr;
    EXPECT_EQ(xRun->AppendPairingContacts(&xNoBody, 1), 0u);
    EXPECT_EQ(xRun->AppendPairingContacts(axRun.data(), 3), 3u);
    EXPECT_EQ(xRun->AppendPairingContacts(axRun.data() + 3, uint32_t(axRun.size() - 3)), uPairs - 3);
    EXPECT_EQ(xRun->CalculateBytesUsed(), xBlock->CalculateBytesUsed());
    EXPECT_EQ(xRun->AppendPairingContacts(axRun.data(), 1), 0u);
    EXPECT_EQ(xRun->GetPairingContacts()[uPairs - 1].m_xRA.x, axRun[uPairs - 1].m_xRA.x);

    // Single-body rows count at 240 bytes, like pair contacts.
    Block xRows;
    AddPointBody(xRows.Get(), xState);
    ASSERT_TRUE(xRows->GetNextSingleBodyConstraint());
    xRows->AcceptSingleBodyConstraint();
    EXPECT_EQ(xRows->CalculateBytesUsed(), 144u + 240u);
}

TEST(Tolva_Physics_SolverBlock, ArraysFillInOrderAndAnEarlierArrayIsClosedOnceALaterOneHasEntries)
{
    Block xBlock;
    Tolva_Physics_BodyState axStates[2];
    Tolva_Physics_Solver_Body* pxA = AddPointBody(xBlock.Get(), axStates[0]);
    Tolva_Physics_Solver_Body* pxB = AddPointBody(xBlock.Get(), axStates[1]);
    Tolva_Physics_Solver_PairingContact* pxPair =
        xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, 0.0f);
    ASSERT_TRUE(pxPair);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(pxPair), reinterpret_cast<unsigned char*>(xBlock.Get()) + 64 + 2 * 144);
    EXPECT_EQ(xBlock->AddBody(), nullptr);
    Tolva_Physics_Solver_SingleBodyContact* pxSingle = xBlock->AddSingleBodyContact();
    ASSERT_TRUE(pxSingle);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(pxSingle), reinterpret_cast<unsigned char*>(pxPair) + 240);
    Solver::AddContact(*pxSingle, pxA, Tolva_AVector3(), xUP, 0.0f);
    Tolva_Physics_Solver_ConeTwistConstraint* pxRow = xBlock->GetNextConeTwistConstraint();
    ASSERT_TRUE(pxRow);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(pxRow), reinterpret_cast<unsigned char*>(pxSingle) + 160);
    xBlock->AcceptConeTwistConstraint();
    EXPECT_EQ(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, 0.0f), nullptr);
    EXPECT_EQ(xBlock->AddSingleBodyContact(), nullptr);
    Tolva_Physics_Solver_SingleBodyConstraint* pxSingleRow = xBlock->GetNextSingleBodyConstraint();
    EXPECT_EQ(reinterpret_cast<unsigned char*>(pxSingleRow), reinterpret_cast<unsigned char*>(pxRow) + 304);
    xBlock->AcceptSingleBodyConstraint();
    EXPECT_EQ(xBlock->GetNextConeTwistConstraint(), nullptr);
    xBlock->WriteHeader();
    EXPECT_EQ(xBlock->GetBytesUsed(), 2u * 144u + 240u + 160u + 304u + 240u);
    EXPECT_EQ(xBlock->GetFirstBody(), pxA);
}

// --- Joint rows ---

TEST(Tolva_Physics_SolverBlock, BodiesAreFoundByTheirSourceThroughGrowthClearsAndOtherBlocks)
{
    // More bodies than the index's first capacity, added body by body with
    // lookups in between (the index catches up), then found in reverse.
    std::vector<Tolva_Physics_BodyState> axStates(600);
    Block xBlock;
    for (size_t i = 0; i < axStates.size(); ++i)
    {
        ASSERT_EQ(xBlock->FindSolverBodyBySource(&axStates[i]), nullptr);
        ASSERT_EQ(AddPointBody(xBlock.Get(), axStates[i]), xBlock->GetBodies() + i);
        ASSERT_EQ(xBlock->FindSolverBodyBySource(&axStates[i]), xBlock->GetBodies() + i);
    }
    for (size_t i = axStates.size(); i-- > 0;)
        EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[i]), xBlock->GetBodies() + i);
    EXPECT_EQ(xBlock->FindSolverBodyBySource(nullptr), nullptr);

    // The same source twice: the first body in body order.
    AddPointBody(xBlock.Get(), axStates[5]);
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[5]), xBlock->GetBodies() + 5);

    // Cleared and filled again, as many bodies with other sources: the index
    // of the block before the clear answers nothing.
    std::vector<Tolva_Physics_BodyState> axMore(601);
    xBlock->Clear();
    for (Tolva_Physics_BodyState& rxState : axMore)
        AddPointBody(xBlock.Get(), rxState);
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axMore[0]), xBlock->GetBodies());
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axMore[600]), xBlock->GetBodies() + 600);
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[0]), nullptr);

    // Another block on the same thread, then this one cleared and filled in
    // the other order: no index of before is trusted. Both hold more bodies
    // than are searched without an index.
    const size_t uSome = Tolva_Physics_Solver_BodyIndex::uSEARCHED_BODIES + 8;
    Block xOther;
    for (size_t i = uSome; i-- > 0;)
        AddPointBody(xOther.Get(), axStates[i]);
    EXPECT_EQ(xOther->FindSolverBodyBySource(&axStates[0]), xOther->GetBodies() + (uSome - 1));
    EXPECT_EQ(xOther->FindSolverBodyBySource(&axStates[uSome]), nullptr);
    xBlock->Clear();
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[0]), nullptr);
    for (size_t i = 0; i < uSome; ++i)
        AddPointBody(xBlock.Get(), axStates[(i + 1) % uSome]);   // 1, 2, ..., 0
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[0]), xBlock->GetBodies() + (uSome - 1));
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[1]), xBlock->GetBodies());
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[uSome]), nullptr);
    EXPECT_EQ(xOther->FindSolverBodyBySource(&axStates[1]), xOther->GetBodies() + (uSome - 2));

    // A body whose source is rewritten after it was indexed is not found
    // under the old source.
    xBlock->GetBodies()[0].m_pxSource = &axStates[uSome + 1];
    EXPECT_EQ(xBlock->FindSolverBodyBySource(&axStates[1]), nullptr);

    // A block that was never cleared (a fresh header) is searched as it is.
    Block xFresh;
    std::memset(xFresh.xMemory.get(), 0, Data::uHEADER_SIZE);
    AddPointBody(xFresh.Get(), axStates[7]);
    EXPECT_EQ(xFresh->GetLookupStamp(), 0u);
    EXPECT_EQ(xFresh->FindSolverBodyBySource(&axStates[7]), xFresh->GetBodies());
}

TEST(Tolva_Physics_SolverBlock, EachBlockLooksUpItsOwnBodiesOnItsOwnThread)
{
    // Threads packing blocks at once, each with the same sources in its own
    // order; their indexes are their own.
    std::vector<Tolva_Physics_BodyState> axStates(200);
    std::vector<std::thread> axThreads;
    std::atomic<int> iWrong{0};
    for (int t = 0; t < 4; ++t)
        axThreads.emplace_back([&, t] {
            Block xBlock;
            for (int iRound = 0; iRound < 20; ++iRound)
            {
                xBlock->Clear();
                for (size_t i = 0; i < axStates.size(); ++i)
                    AddPointBody(xBlock.Get(), axStates[(i * 7u + size_t(t + iRound)) % axStates.size()]);
                for (size_t i = 0; i < axStates.size(); ++i)
                {
                    const Tolva_Physics_Solver_Body* pxBody =
                        xBlock->FindSolverBodyBySource(&axStates[(i * 7u + size_t(t + iRound)) % axStates.size()]);
                    if (pxBody != xBlock->GetBodies() + i)
                        iWrong.fetch_add(1);
                }
            }
        });
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    EXPECT_EQ(iWrong.load(), 0);
}

TEST(Tolva_Physics_SolverRows, APointRowDrawsTwoBodiesTogetherAndASingularOneDoesNothing)
{
    Block xBlock;
    Tolva_Physics_BodyState axStates[2];
    Tolva_Physics_Solver_Body* pxA = AddPointBody(xBlock.Get(), axStates[0]);
    Tolva_Physics_Solver_Body* pxB = AddPointBody(xBlock.Get(), axStates[1]);
    Tolva_Physics_Solver_ConeTwistConstraint& rxRow = *xBlock->GetNextConeTwistConstraint();
    rxRow = Tolva_Physics_Solver_ConeTwistConstraint{};
    rxRow.m_pxBodyA = pxA;
    rxRow.m_pxBodyB = pxB;
    rxRow.m_xLinearError = Tolva_AVector3(1, 0, 0);
    rxRow.CalculateJacobians();
    // K = 2 E: lambda = 0.5 (0.9 x error).
    ExpectNear(rxRow.m_xInvPointMass.row[0], Tolva_AVector3(0.5f, 0, 0));
    Tolva_Physics_Solver_ConeTwistConstraint::Solve(rxRow);
    ExpectNear(pxA->m_xLinearVelocity, Tolva_AVector3(0.45f, 0, 0));
    ExpectNear(pxB->m_xLinearVelocity, Tolva_AVector3(-0.45f, 0, 0));

    // Both fixed: no mass, an all-zero inverse, nothing applied.
    pxA->m_fInvMass = pxB->m_fInvMass = 0.0f;
    pxA->m_xLinearVelocity = pxB->m_xLinearVelocity = Tolva_AVector3();
    rxRow.CalculateJacobians();
    ExpectNear(rxRow.m_xInvPointMass.row[0], Tolva_AVector3());
    Tolva_Physics_Solver_ConeTwistConstraint::Solve(rxRow);
    EXPECT_EQ(pxA->m_xLinearVelocity, Tolva_AVector3());
}

TEST(Tolva_Physics_SolverRows, OnlyATwoSidedTwistRowPulls)
{
    for (const uint8_t ucTwoSided : {uint8_t(0), Tolva_Physics_Solver_SingleBodyConstraint::ucFLAG_TWIST_TWO_SIDED})
    {
        Block xBlock;
        Tolva_Physics_BodyState xState;
        xState.m_xWorldInvInertiaTensor = Tolva_AMatrix3x3();
        Tolva_Physics_Solver_Body* pxBody = AddPointBody(xBlock.Get(), xState);
        Tolva_Physics_Solver_SingleBodyConstraint& rxRow = *xBlock->GetNextSingleBodyConstraint();
        rxRow = Tolva_Physics_Solver_SingleBodyConstraint{};
        rxRow.m_pxBody = pxBody;
        rxRow.m_ucFlags = Tolva_Physics_Solver_SingleBodyConstraint::ucFLAG_TWIST_ACTIVE |
                          Tolva_Physics_Solver_SingleBodyConstraint::ucFLAG_SWING_1_ACTIVE | ucTwoSided;
        rxRow.m_axAxes[SOLVER_AXIS_SWING_1] = Tolva_AVector3(1, 0, 0);
        rxRow.m_axAxes[SOLVER_AXIS_TWIST] = Tolva_AVector3(0, 0, 1);
        // Both errors ask for a pull (negative impulse).
        rxRow.m_axAngularRows[SOLVER_AXIS_SWING_1] = {-1.0f, 0.0f, 1.0f};
        rxRow.m_axAngularRows[SOLVER_AXIS_TWIST] = {-1.0f, 0.0f, 1.0f};
        rxRow.CalculateJacobians();
        Tolva_Physics_Solver_SingleBodyConstraint::Solve(rxRow);
        EXPECT_EQ(pxBody->m_xAngularVelocity.x, 0.0f);
        EXPECT_NEAR(pxBody->m_xAngularVelocity.z, ucTwoSided ? -0.1f : 0.0f, 1e-6f);
    }
}

// --- Per-thread blocks ---

TEST(Tolva_Physics_SolverBuffers, AThreadKeepsItsBlockAndThreadsPastTheLastShareTheSpare)
{
    // Without a pool: one worker-less block for the waiting thread.
    Tolva_Physics_Solver_CPU::Initialise();
    EXPECT_EQ(Tolva_Physics_Solver_CPU::GetNumberOfBuffers(),
              2u * Tolva_Task_System::GetNumberOfWorkerThreads() + 1u);
    Data* const pxMine = Solver::Platform_GetSolverBuffer();
    ASSERT_NE(pxMine, nullptr);
    EXPECT_EQ(Solver::Platform_GetSolverBuffer(), pxMine);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pxMine) % 16u, 0u);

    std::vector<Data*> xOthers(Tolva_Physics_Solver_CPU::GetNumberOfBuffers() + 2, nullptr);
    for (Data*& rpxOther : xOthers)
        std::thread([&rpxOther] { rpxOther = Solver::Platform_GetSolverBuffer(); }).join();
    // Every block handed out once; the threads past the last get none.
    uint32_t uHanded = 1;
    for (Data* pxOther : xOthers)
        if (pxOther != nullptr)
        {
            EXPECT_NE(pxOther, pxMine);
            ++uHanded;
        }
    EXPECT_EQ(uHanded, Tolva_Physics_Solver_CPU::GetNumberOfBuffers());
    EXPECT_EQ(xOthers.back(), nullptr);
    Data* const pxSpare = Tolva_Physics_Solver_CPU::LockSpareBuffer();
    ASSERT_NE(pxSpare, nullptr);
    for (Data* pxOther : xOthers)
        EXPECT_NE(pxOther, pxSpare);
    Tolva_Physics_Solver_CPU::UnlockSpareBuffer();

    // A new set of blocks hands out indexes afresh.
    Tolva_Physics_Solver_CPU::Shutdown();
    EXPECT_EQ(Solver::Platform_GetSolverBuffer(), nullptr);
    Tolva_Physics_Solver_CPU::Initialise();
    Data* pxAgain = nullptr;
    std::thread([&pxAgain] { pxAgain = Solver::Platform_GetSolverBuffer(); }).join();
    EXPECT_NE(pxAgain, nullptr);
    Tolva_Physics_Solver_CPU::Shutdown();
}

// --- Islands ---

class Tolva_Physics_SolverIslandTest : public tolva_test::PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        Tolva_Physics_Island::Test_Reset();
        Solver::Initialise();
        Solver::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        Solver::SetNeighbours(nullptr);
        Solver::Shutdown();
        Tolva_Physics_Island::Test_Reset();
        PhysicsWorldTest::TearDown();
    }
    Tolva_Physics_SolverTestScene::FloorContacts m_xNeighbours;
};

TEST_F(Tolva_Physics_SolverIslandTest, SleepingOrContactlessIslandsAreLeftAlone)
{
    Body* pxBody = Tolva_Physics_SolverTestScene::MakeBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f});
    pxBody->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0, 0.25f, 0);
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxIsland && pxIsland->AddBody(pxBody));

    // Asleep with no pairing: not solved, so no contacts are made.
    m_xNeighbours.fFloor = 0.1f;
    pxBody->SetFlags(pxBody->GetFlags() | Body::uFLAG_ASLEEP);
    Solver::SolveIsland(pxIsland);
    EXPECT_EQ(m_xNeighbours.uTests, 0u);
    EXPECT_EQ(pxBody->GetBodyState().m_xLinearVelocity, Tolva_AVector3(0, 0.25f, 0));

    // Awake, far above the floor: tested, but nothing to solve or write.
    pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_ASLEEP);
    m_xNeighbours.fFloor = 10.0f;
    Solver::SolveIsland(pxIsland);
    EXPECT_EQ(m_xNeighbours.uTests, 1u);
    EXPECT_EQ(pxBody->GetBodyState().m_xLinearVelocity, Tolva_AVector3(0, 0.25f, 0));

    // On the floor: the body lands, and a woken island wakes its sleepers.
    Body* pxSleeper = Tolva_Physics_SolverTestScene::MakeBox({5, -3, 0}, {0.5f, 0.5f, 0.5f});
    pxSleeper->SetFlags(pxSleeper->GetFlags() | Body::uFLAG_ASLEEP);
    ASSERT_TRUE(pxIsland->AddBody(pxSleeper));
    pxIsland->SetWoken(true);
    m_xNeighbours.fFloor = 0.0f;
    Solver::SolveIsland(pxIsland);
    EXPECT_FALSE(pxSleeper->IsAsleep());
    EXPECT_NEAR(pxBody->GetBodyState().m_xLinearVelocity.y, -0.125f, 1e-5f);   // bounced at 0.5
    Data* pxData = Solver::Platform_GetSolverBuffer();
    EXPECT_EQ(pxData->GetNumBodies(), 2u);
    EXPECT_EQ(pxData->GetNumSingleBodyContacts(), 4u);
    EXPECT_EQ(pxData->GetAngularPositionCoefficient(), 0.3f);
    EXPECT_FALSE(pxData->IsRagdollOnly());
}

TEST_F(Tolva_Physics_SolverIslandTest, AThreadPastTheLastBlockSolvesInTheSpare)
{
    Body* pxBody = Tolva_Physics_SolverTestScene::MakeBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxIsland->AddBody(pxBody));
    m_xNeighbours.fFloor = 0.0f;
    // Every block taken by threads of their own; the last thread has none.
    for (uint32_t i = 0; i < Tolva_Physics_Solver_CPU::GetNumberOfBuffers(); ++i)
        std::thread([] { EXPECT_NE(Solver::Platform_GetSolverBuffer(), nullptr); }).join();
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        pxBody->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0, 0.25f, 0);
        std::thread(
            [pxIsland]
            {
                EXPECT_EQ(Solver::Platform_GetSolverBuffer(), nullptr);
                Solver::SolveIsland(pxIsland);
            })
            .join();
        EXPECT_NEAR(pxBody->GetBodyState().m_xLinearVelocity.y, -0.125f, 1e-5f);
    }
    // The spare was let go.
    ASSERT_NE(Tolva_Physics_Solver_CPU::LockSpareBuffer(), nullptr);
    Tolva_Physics_Solver_CPU::UnlockSpareBuffer();
}

TEST_F(Tolva_Physics_SolverIslandTest, TheSetUpStopsAtThreeQuartersAndNeverPassesTheBlock)
{
    // Enough awake bodies on the floor that their contacts fill the block.
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(pxIsland->AddBody(Tolva_Physics_SolverTestScene::MakeBox({float(i) * 2.0f, -0.5f, 0}, {0.5f, 0.5f, 0.5f})));
    m_xNeighbours.fFloor = 0.0f;
    m_xNeighbours.uRepeats = 8;   // 32 points per body
    Solver::SolveIsland(pxIsland);
    Data* pxData = Solver::Platform_GetSolverBuffer();
    EXPECT_EQ(pxData->GetNumBodies(), 200u);
    EXPECT_FALSE(Solver::HasSpace(pxData));
    EXPECT_LE(pxData->GetBytesUsed(), 98304u + 160u);
    // The walk ended at the body that crossed the line.
    EXPECT_LT(m_xNeighbours.uTests, 200u);
}

TEST_F(Tolva_Physics_SolverIslandTest, AnIslandLargerThanABlockIsSolvedWholeInALargerBlockKeptForTheNextStep)
{
    // 200 resting bodies with 32 floor points each: some 1 MB of records.
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(pxIsland->AddBody(Tolva_Physics_SolverTestScene::MakeBox({float(i) * 2.0f, -0.5f, 0}, {0.5f, 0.5f, 0.5f})));
    m_xNeighbours.fFloor = 0.0f;
    m_xNeighbours.uRepeats = 8;
    // The first solve sizes from contacts it has not found yet and stops at
    // three quarters of the standard block; each later one sizes from the
    // contacts the one before found, until all of them are known.
    Solver::SolveIsland(pxIsland);
    ASSERT_EQ(Solver::GetLastSolvedBlock(), Solver::Platform_GetSolverBuffer());
    for (int iStep = 0; iStep < 5; ++iStep)
        Solver::SolveIsland(pxIsland);
    Data* const pxLarge = Solver::GetLastSolvedBlock();
    ASSERT_NE(pxLarge, nullptr);
    EXPECT_NE(pxLarge, Solver::Platform_GetSolverBuffer());
    EXPECT_EQ(pxLarge->GetNumBodies(), 200u);
    EXPECT_EQ(pxLarge->GetNumSingleBodyContacts(), 200u * 32u);
    EXPECT_EQ(pxLarge->GetBytesUsed(), 200u * 144u + 200u * 32u * 160u);
    // Outside its solve the larger block counts as a standard one again.
    EXPECT_EQ(Solver::GetBlockSize(pxLarge), Data::uBUFFER_SIZE);
    // The same island again: the same memory, nothing allocated.
    Solver::SolveIsland(pxIsland);
    EXPECT_EQ(Solver::GetLastSolvedBlock(), pxLarge);
    EXPECT_EQ(pxLarge->GetNumSingleBodyContacts(), 200u * 32u);
    // Every body rests on the floor.
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        EXPECT_NEAR(pxNode->m_pxBody->GetBodyState().m_xLinearVelocity.y, 0.0f, 1e-3f);
}

// A thread that waits for tasks during a solve's set-up helps with other
// queued work, which may be another island's solve. Here the first contact
// test of a solve runs that other solve on the same thread, as such a helper
// would.
struct NestingNeighbours : Tolva_Physics_SolverTestScene::FloorContacts
{
    Tolva_Physics_Island* pxNested = nullptr;   // solved inside the next test
    void TestForNewContacts(Body& rxBody) override
    {
        if (Tolva_Physics_Island* pxIsland = std::exchange(pxNested, nullptr))
            Solver::SolveIsland(pxIsland);
        FloorContacts::TestForNewContacts(rxBody);
    }
};

struct NestingCase
{
    const char* pcName;
    int iOuterBodies;
    int iInnerBodies;
};

TEST_F(Tolva_Physics_SolverIslandTest, ASolveRunInsideAnotherOnItsThreadLeavesBothAsIfSolvedApart)
{
    // Small in small (one standard block for both without care), and small
    // in an island larger than a block (whose size the inner solve must not
    // take away).
    const NestingCase axCases[] = {{"small in small", 6, 4}, {"small in large", 200, 4}};
    for (const NestingCase& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pcName);
        NestingNeighbours xNeighbours;
        xNeighbours.uRepeats = rxCase.iOuterBodies > 100 ? 8u : 1u;
        Solver::SetNeighbours(&xNeighbours);
        Tolva_Physics_Island* apxIslands[2] = {Tolva_Physics_Island::Create(), Tolva_Physics_Island::Create()};
        std::vector<Body*> xBodies;
        for (int iIsland = 0; iIsland < 2; ++iIsland)
            for (int i = 0; i < (iIsland == 0 ? rxCase.iOuterBodies : rxCase.iInnerBodies); ++i)
            {
                Body* pxBody = Tolva_Physics_SolverTestScene::MakeBox(
                    {float(i) * 2.0f, -0.5f, float(iIsland) * 10.0f}, {0.5f, 0.5f, 0.5f});
                ASSERT_TRUE(apxIslands[iIsland]->AddBody(pxBody));
                xBodies.push_back(pxBody);
            }
        // Steps apart until the outer island's size is known from its
        // contacts; then every body falls onto the floor, spinning.
        for (int iStep = 0; iStep < 6; ++iStep)
            for (Tolva_Physics_Island* pxIsland : apxIslands)
                Solver::SolveIsland(pxIsland);
        for (size_t i = 0; i < xBodies.size(); ++i)
        {
            xBodies[i]->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0.1f * float(i % 3), 0.5f, 0.0f);
            xBodies[i]->GetBodyState().m_xAngularVelocity = Tolva_AVector3(0.0f, 0.0f, 0.2f * float(i % 5));
        }
        std::vector<Tolva_Physics_BodyState> xBefore;
        for (Body* pxBody : xBodies)
            xBefore.push_back(pxBody->GetBodyState());

        // Apart: the inner island, then the outer one.
        Solver::SolveIsland(apxIslands[1]);
        Solver::SolveIsland(apxIslands[0]);
        const Data* pxApart = Solver::GetLastSolvedBlock();
        ASSERT_NE(pxApart, nullptr);
        const uint32_t uApartContacts = pxApart->GetNumSingleBodyContacts();
        std::vector<Tolva_Physics_BodyState> xApart;
        for (Body* pxBody : xBodies)
            xApart.push_back(pxBody->GetBodyState());

        // Again from the same states, the inner island solved inside the
        // outer one's set-up.
        for (size_t i = 0; i < xBodies.size(); ++i)
            xBodies[i]->GetBodyState() = xBefore[i];
        xNeighbours.pxNested = apxIslands[1];
        Solver::SolveIsland(apxIslands[0]);
        EXPECT_EQ(xNeighbours.pxNested, nullptr);
        const Data* pxNested = Solver::GetLastSolvedBlock();
        ASSERT_EQ(pxNested, pxApart);   // the outer solve's block is the last
        EXPECT_EQ(pxNested->GetNumBodies(), uint32_t(rxCase.iOuterBodies));
        EXPECT_EQ(pxNested->GetNumSingleBodyContacts(), uApartContacts);
        for (size_t i = 0; i < xBodies.size(); ++i)
        {
            const Tolva_Physics_BodyState& rxState = xBodies[i]->GetBodyState();
            EXPECT_EQ(std::memcmp(&rxState.m_xLinearVelocity, &xApart[i].m_xLinearVelocity, sizeof(Tolva_AVector3)), 0)
                << "body " << i;
            EXPECT_EQ(std::memcmp(&rxState.m_xAngularVelocity, &xApart[i].m_xAngularVelocity, sizeof(Tolva_AVector3)), 0)
                << "body " << i;
            EXPECT_EQ(std::memcmp(&rxState.m_xCentreOfMass, &xApart[i].m_xCentreOfMass, sizeof(Tolva_AVector3)), 0)
                << "body " << i;
        }
        Solver::SetNeighbours(&m_xNeighbours);
        Tolva_Physics_Island::Test_Reset();
    }
}

// Fake ragdolls (addresses only) answer nothing the solver asks of them
// unless a test says otherwise.
struct FakeRagdollNeighbours : Tolva_Physics_SolverTestScene::FloorContacts
{
    bool IsRagdollAsleep(Tolva_Physics_Ragdoll*) override { return true; }
    unsigned int GetNumNearbyBodies(Tolva_Physics_Ragdoll*) override { return 0; }
    Body* GetNearbyBody(Tolva_Physics_Ragdoll*, unsigned int) override { return nullptr; }
    unsigned int GetNumCollisionObjects(Tolva_Physics_Ragdoll*) override { return 0; }
    Tolva_Physics_Ragdoll_CollisionObject* GetCollisionObject(Tolva_Physics_Ragdoll*, unsigned int) override
    {
        return nullptr;
    }
    Tolva_Physics_BodyState* GetCollisionObjectState(Tolva_Physics_Ragdoll_CollisionObject*) override { return nullptr; }
    float GetCollisionObjectInvMass(Tolva_Physics_Ragdoll_CollisionObject*) override { return 0.0f; }
    Tolva_Physics_ContactCluster* GetCollisionObjectClusters(Tolva_Physics_Ragdoll_CollisionObject*) override
    {
        return nullptr;
    }
    void FindRagdollContacts(Tolva_Physics_Island*, Tolva_Physics_Solver_Data*) override {}
    unsigned int GetNumJoints(Tolva_Physics_Ragdoll*) override { return 0; }
    void SetupRagdollConeTwist(Tolva_Physics_Ragdoll*, Tolva_Physics_Solver_ConeTwistConstraint&, unsigned int,
                               Tolva_Physics_Solver_Body*) override
    {
    }
    unsigned int GetNumRagdollConstraints(Tolva_Physics_Ragdoll*) override { return 0; }
};

// Ragdolls through the neighbours: one too big for the block and two small.
struct RagdollNeighbours : FakeRagdollNeighbours
{
    std::vector<Tolva_Physics_BodyState> xStates = std::vector<Tolva_Physics_BodyState>(1000);
    std::vector<unsigned int> xSizes;   // per ragdoll (fake addresses 16, 32, ...)
    unsigned int Index(Tolva_Physics_Ragdoll* pxRagdoll) { return unsigned(reinterpret_cast<uintptr_t>(pxRagdoll) / 16 - 1); }
    bool IsRagdollAsleep(Tolva_Physics_Ragdoll*) override { return false; }
    unsigned int GetNumCollisionObjects(Tolva_Physics_Ragdoll* pxRagdoll) override { return xSizes[Index(pxRagdoll)]; }
    Tolva_Physics_Ragdoll_CollisionObject* GetCollisionObject(Tolva_Physics_Ragdoll* pxRagdoll, unsigned int i) override
    {
        unsigned int uFirst = 0;
        for (unsigned int r = 0; r < Index(pxRagdoll); ++r)
            uFirst += xSizes[r];
        return reinterpret_cast<Tolva_Physics_Ragdoll_CollisionObject*>(&xStates[uFirst + i]);
    }
    Tolva_Physics_BodyState* GetCollisionObjectState(Tolva_Physics_Ragdoll_CollisionObject* pxObject) override
    {
        return reinterpret_cast<Tolva_Physics_BodyState*>(pxObject);
    }
    float GetCollisionObjectInvMass(Tolva_Physics_Ragdoll_CollisionObject*) override { return 1.0f; }
    unsigned int GetNumJoints(Tolva_Physics_Ragdoll*) override { return 2; }
    void GetJointObjects(Tolva_Physics_Ragdoll*, unsigned int j, int32_t& riFirst, int32_t& riSecond) override
    {
        riFirst = 0;
        riSecond = j == 0 ? 1 : 5000;   // the second names an object the ragdoll lacks
    }
    std::vector<Tolva_Physics_Solver_Body*> xJointFirstBodies;
    void SetupRagdollConeTwist(Tolva_Physics_Ragdoll*, Tolva_Physics_Solver_ConeTwistConstraint& rxRow, unsigned int,
                               Tolva_Physics_Solver_Body* pxFirst) override
    {
        rxRow = Tolva_Physics_Solver_ConeTwistConstraint{};
        rxRow.m_pxBodyA = pxFirst;
        rxRow.m_pxBodyB = pxFirst + 1;
        xJointFirstBodies.push_back(pxFirst);
    }
};

TEST_F(Tolva_Physics_SolverIslandTest, ARagdollEntersWholeOrNotAtAll)
{
    RagdollNeighbours xRagdolls;
    xRagdolls.xSizes = {4, 680, 3};
    Solver::SetNeighbours(&xRagdolls);
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    for (uintptr_t r = 1; r <= 3; ++r)
        Tolva_Physics_Island::AddNodeSorted(reinterpret_cast<Tolva_Physics_Ragdoll*>(r * 16), uint32_t(r),
                                            pxIsland->GetRagdolls());
    Solver::SolveIsland(pxIsland);
    // The 680-object ragdoll would cross three quarters of the standard
    // block: the island is packed into a larger one, every ragdoll whole and
    // in island order.
    Data* pxData = Solver::GetLastSolvedBlock();
    ASSERT_NE(pxData, Solver::Platform_GetSolverBuffer());
    EXPECT_EQ(pxData->GetNumBodies(), 687u);
    EXPECT_EQ(pxData->GetBodies()[684].m_pxSource, &xRagdolls.xStates[684]);
    ASSERT_EQ(xRagdolls.xJointFirstBodies.size(), 3u);   // one joint each
    EXPECT_EQ(xRagdolls.xJointFirstBodies[0], pxData->GetBodies());
    EXPECT_EQ(xRagdolls.xJointFirstBodies[1], pxData->GetBodies() + 4);
    EXPECT_EQ(xRagdolls.xJointFirstBodies[2], pxData->GetBodies() + 684);
    EXPECT_EQ(pxData->GetNumConeTwistConstraints(), 3u);
    EXPECT_EQ(pxData->GetBodies()[0].m_fFriction, 4.0f);
    EXPECT_EQ(pxData->GetBodies()[0].m_fRestitution, 0.0f);

    // By itself the big one still fits a block of its own.
    xRagdolls.xJointFirstBodies.clear();
    Solver::SolveRagdoll(reinterpret_cast<Tolva_Physics_Ragdoll*>(uintptr_t(32)));
    pxData = Solver::Platform_GetSolverBuffer();
    EXPECT_EQ(Solver::GetLastSolvedBlock(), pxData);
    EXPECT_EQ(pxData->GetNumBodies(), 680u);
    EXPECT_TRUE(pxData->IsRagdollOnly());
    // One that would cross three quarters enters not at all.
    xRagdolls.xSizes[1] = 700;
    xRagdolls.xJointFirstBodies.clear();
    Solver::SolveRagdoll(reinterpret_cast<Tolva_Physics_Ragdoll*>(uintptr_t(32)));
    EXPECT_EQ(pxData->GetNumBodies(), 0u);
    EXPECT_TRUE(xRagdolls.xJointFirstBodies.empty());
    Solver::SetNeighbours(&m_xNeighbours);
}

// A ragdoll whose nearby bodies are given.
struct NearbyNeighbours : FakeRagdollNeighbours
{
    std::vector<Body*> xNearby;
    bool IsRagdollAsleep(Tolva_Physics_Ragdoll*) override { return false; }
    unsigned int GetNumNearbyBodies(Tolva_Physics_Ragdoll*) override { return unsigned(xNearby.size()); }
    Body* GetNearbyBody(Tolva_Physics_Ragdoll*, unsigned int i) override { return xNearby[i]; }
};

TEST_F(Tolva_Physics_SolverIslandTest, AnotherIslandsBodyTakesPartFixedAndIsNeverWritten)
{
    NearbyNeighbours xNeighbours;
    Solver::SetNeighbours(&xNeighbours);
    Body* pxOwn = Tolva_Physics_SolverTestScene::MakeBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Body* pxOther = Tolva_Physics_SolverTestScene::MakeBox({0, -1.5f, 0}, {0.5f, 0.5f, 0.5f});
    pxOther->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0, 0.5f, 0);
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    Tolva_Physics_Island* pxOtherIsland = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxIsland->AddBody(pxOwn) && pxOtherIsland->AddBody(pxOther));
    Tolva_Physics_Island::AddNodeSorted(reinterpret_cast<Tolva_Physics_Ragdoll*>(uintptr_t(16)), 1u,
                                        pxIsland->GetRagdolls());
    xNeighbours.xNearby = {pxOwn, pxOther};
    Solver::SolveIsland(pxIsland);
    Data* pxData = Solver::Platform_GetSolverBuffer();
    ASSERT_EQ(pxData->GetNumBodies(), 2u);
    EXPECT_EQ(pxData->GetBodies()[0].m_fInvMass, pxOwn->GetInvMass());   // found, not added again
    const Tolva_Physics_Solver_Body& rxOther = pxData->GetBodies()[1];
    EXPECT_EQ(rxOther.m_pxSource, &pxOther->GetBodyState());
    EXPECT_EQ(rxOther.m_fInvMass, 0.0f);
    EXPECT_EQ(rxOther.m_xWorldInvInertiaTensor.row[0], Tolva_AVector3());
    // The own body lands on the floor; the other keeps its state.
    EXPECT_GT(pxData->GetNumSingleBodyContacts(), 0u);
    EXPECT_EQ(pxOther->GetBodyState().m_xLinearVelocity, Tolva_AVector3(0, 0.5f, 0));
    Solver::SetNeighbours(&m_xNeighbours);
}

TEST_F(Tolva_Physics_SolverIslandTest, ABodyOfTheIslandLeftOffItsListStillTakesPartAndMoves)
{
    // The island had no node for the second body when it joined (the heap
    // refused one): the body names the island but is not on its list. Its
    // pairing must still bring it in as one of the island's moving bodies.
    Body* pxListed = Tolva_Physics_SolverTestScene::MakeBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Body* pxUnlisted = Tolva_Physics_SolverTestScene::MakeBox({0, -1.4f, 0}, {0.5f, 0.5f, 0.5f});
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxIsland && pxIsland->AddBody(pxListed));
    pxIsland->JoinWithoutNode(pxUnlisted);
    ASSERT_EQ(pxUnlisted->GetIsland(), pxIsland);
    Tolva_Physics_Pairing* pxPairing = Tolva_Physics_Pairing::GetOrCreatePairing(pxListed, pxUnlisted, false);
    ASSERT_NE(pxPairing, nullptr);
    ASSERT_TRUE(pxIsland->AddPairing(pxPairing, pxPairing->GetOrderKey()));
    m_xNeighbours.fFloor = 10.0f;
    Solver::SolveIsland(pxIsland);
    Data* pxData = Solver::Platform_GetSolverBuffer();
    ASSERT_EQ(pxData->GetNumBodies(), 2u);
    EXPECT_EQ(pxData->GetBodies()[1].m_pxSource, &pxUnlisted->GetBodyState());
    EXPECT_EQ(pxData->GetBodies()[1].m_fInvMass, pxUnlisted->GetInvMass());
    EXPECT_GT(pxData->GetNumPairingContacts(), 0u);
}

TEST_F(Tolva_Physics_SolverIslandTest, APairContactNeedsBothBodiesInTheBlock)
{
    Block xBlock;
    Body* pxA = Tolva_Physics_SolverTestScene::MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Body* pxB = Tolva_Physics_SolverTestScene::MakeBox({0, -1, 0}, {0.5f, 0.5f, 0.5f});
    Body* pxStranger = Tolva_Physics_SolverTestScene::MakeBox({5, 0, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(xBlock->FindSolverBody(pxA, true));
    ASSERT_TRUE(xBlock->FindSolverBody(pxB, true));
    EXPECT_EQ(xBlock->FindSolverBody(pxA, true), xBlock->GetBodies());
    EXPECT_FALSE(xBlock->AddPairingContact(pxStranger, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, 0.1f));
    EXPECT_FALSE(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxStranger, Tolva_AVector3(), xUP, 0.1f));
    EXPECT_EQ(xBlock->GetNumPairingContacts(), 0u);
    EXPECT_TRUE(xBlock->AddPairingContact(pxA, Tolva_AVector3(), pxB, Tolva_AVector3(), xUP, 0.1f));
    EXPECT_EQ(xBlock->GetPairingContacts()[0].m_pxBodyB, xBlock->GetBodies() + 1);
}

// --- The whole step ---

TEST(Tolva_Physics_SolverThreads, StackedBoxesEndBitIdenticalOnOneAndManyWorkers)
{
    const Tolva_Physics_SolverTestScene::Result xAlone = Tolva_Physics_SolverTestScene::RunStacks(1, 120);
    const Tolva_Physics_SolverTestScene::Result xShared = Tolva_Physics_SolverTestScene::RunStacks(5, 120);
    EXPECT_EQ(xAlone.uHash, xShared.uHash);
    EXPECT_GT(xAlone.uPairContacts, 0u);
    // The stacks stand: every box within 5 cm of its start (the boxes start
    // a hair into each other and the tops settle a few centimetres out).
    EXPECT_TRUE(xAlone.Stands(0.05f)) << "height " << xAlone.fHeightDrift << ", along the floor " << xAlone.fFloorDrift;
}

// A pyramid is one island; the six-layer one's pair contacts alone pass
// the standard block, the fifteen-layer one's pass it many times over. Both
// stand: every box ends within 3 cm of where it started, in height and along
// the floor (they settle by under a centimetre and 2 cm). A pile that leans,
// slumps or falls straight down moves its upper boxes by far more.
TEST(Tolva_Physics_SolverThreads, PyramidsLargerThanABlockStandAndEndBitIdenticalOnOneAndManyWorkers)
{
    for (int iLayers : {6, 15})
    {
        const Tolva_Physics_SolverTestScene::Result xAlone = Tolva_Physics_SolverTestScene::RunPyramid(1, 90, iLayers);
        const Tolva_Physics_SolverTestScene::Result xShared = Tolva_Physics_SolverTestScene::RunPyramid(5, 90, iLayers);
        EXPECT_TRUE(xAlone.Stands(0.03f))
            << iLayers << " layers: height " << xAlone.fHeightDrift << ", along the floor " << xAlone.fFloorDrift;
        EXPECT_EQ(xAlone.uHash, xShared.uHash) << iLayers;
        EXPECT_GT(xAlone.uPairContacts, 0u) << iLayers;
    }
}

// The 1,240-box pyramid is one island far larger than a block, and its
// islands overflow the island arena on a process's first run: the result
// is the same on any worker count and on every run, first or later.
TEST(Tolva_Physics_SolverThreads, ThePyramidEndsBitIdenticalOnOneAndManyWorkersAndOnEveryRun)
{
    Tolva_Physics_Island::Test_Reset();
    const Tolva_Physics_SolverTestScene::Result xFirst = Tolva_Physics_SolverTestScene::RunPyramid(1, 12, 15);
    const Tolva_Physics_SolverTestScene::Result xAgain = Tolva_Physics_SolverTestScene::RunPyramid(1, 12, 15);
    const Tolva_Physics_SolverTestScene::Result xShared = Tolva_Physics_SolverTestScene::RunPyramid(5, 12, 15);
    EXPECT_EQ(xFirst.uHash, xAgain.uHash);
    EXPECT_EQ(xFirst.uHash, xShared.uHash);
}

// Nothing the step orders or reads follows where the heap put things: the
// pyramid built between blocks of other sizes ends in the same states.
TEST(Tolva_Physics_SolverThreads, ThePyramidEndsBitIdenticalOnAnyHeapLayout)
{
    const Tolva_Physics_SolverTestScene::Result xPlain = Tolva_Physics_SolverTestScene::RunPyramid(1, 60, 6);
    for (size_t uPad : {size_t(24), size_t(100), size_t(4000)})
    {
        EXPECT_EQ(Tolva_Physics_SolverTestScene::RunPyramid(1, 60, 6, uPad).uHash, xPlain.uHash) << uPad;
        EXPECT_EQ(Tolva_Physics_SolverTestScene::RunPyramid(4, 60, 6, uPad).uHash, xPlain.uHash) << uPad;
    }
}

// A large island's pair tests, and the solver records of their contacts,
// are worked out on the workers while its pairings update; a body a swept
// pair rewinds (the fast box) or that an earlier pairing moved is tested
// again, so the island ends the same as on one thread, which prepares
// nothing. Only the fast box's rewinds make a prepass complete its tests
// before the island's last Updates; one that ends its step sunk into the
// top is tested where the rewind left it, not where it was prepared.
TEST(Tolva_Physics_SolverThreads, PairTestsPreparedOnTheWorkersLeaveTheIslandBitIdentical)
{
    const struct
    {
        bool bFastBox;
        float fGap;
    } axCases[] = {{false, 0.2f}, {true, 0.2f}, {true, 0.1f}};
    for (const auto& rxCase : axCases)
    {
        const bool bFastBox = rxCase.bFastBox;
        const Tolva_Physics_SolverTestScene::Result xAlone =
            Tolva_Physics_SolverTestScene::RunPyramid(1, 30, 7, 0, bFastBox, rxCase.fGap);
        const Tolva_Physics_SolverTestScene::Result xShared =
            Tolva_Physics_SolverTestScene::RunPyramid(5, 30, 7, 0, bFastBox, rxCase.fGap);
        EXPECT_EQ(xAlone.uHash, xShared.uHash) << bFastBox;
        EXPECT_GT(xShared.uPairContacts, 0u) << bFastBox;
        EXPECT_EQ(xAlone.uPreparedHits, 0u) << bFastBox;
        EXPECT_GT(xShared.uPreparedHits, 0u) << bFastBox;
        // Whether a batch also brings its contacts' solver records depends on
        // when a worker claimed it (before the island's bodies were in, it
        // brings none), so only the single thread's count is fixed.
        EXPECT_EQ(xAlone.uPreparedRecordHits, 0u) << bFastBox;
        EXPECT_GT(xShared.uPrepasses, 0u) << bFastBox;
        if (bFastBox)
            EXPECT_GT(xShared.uPrepassesCompletedEarly, 0u);
        else
            EXPECT_EQ(xShared.uPrepassesCompletedEarly, 0u);
    }
}
} // namespace tolva_physics_solver_test
