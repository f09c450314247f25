#pragma once
// Scenes for the island solver's tests: dynamic boxes, a flat floor that
// stands in for contact generation (its corners below the floor become one
// contact cluster), a plain gravity motion, and worlds of box stacks or a
// box pyramid on a static floor box stepped by the physics system, hashed at
// the end.
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <new>
#include <memory>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <vector>

namespace Tolva_Physics_SolverTestScene
{
// A box body (dynamic unless told), awake, at rest at the centre.
inline Tolva_Physics_RigidBodyInstance* MakeBox(const Tolva_Vector_3& rxCentre, const Tolva_Vector_3& rxHalf,
                                                bool bStatic = false)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    const int iHandle = bStatic ? Body::CreateStaticInstance() : Body::CreateDynamicInstance();
    Body* const pxBody = Body::GetInstance(iHandle);
    pxBody->SetCollisionProxy(COLLISION_PROXY_BOX);
    pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
        {-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z}));
    pxBody->InitialiseFromDefinition();
    Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(*pxBody, Tolva_AVector3(rxCentre),
                                                                Tolva_AVector3(rxCentre));
    pxBody->InvalidateRenderingPosition();
    pxBody->SetCollisionTestAABB(false);
    pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_ASLEEP);
    return pxBody;
}

// Contact generation against the plane y = fFloor (up is -y): every corner
// of a box at or below the plane, offered uRepeats times (each a hair
// apart), into the body's clusters.
struct FloorContacts : Tolva_Physics_Solver::Neighbours
{
    float fFloor = 0.0f;
    unsigned int uRepeats = 1;
    unsigned int uTests = 0;
    void TestForNewContacts(Tolva_Physics_RigidBodyInstance& rxBody) override
    {
        ++uTests;
        const Tolva_AVector3 xHalf = rxBody.GetHalfExtents();
        const Tolva_AMatrix3x3& rxAxes = rxBody.GetOrientation();
        const Tolva_AVector3& rxCentre = rxBody.GetCentreOfMass();
        const Tolva_AVector3 xUp(0.0f, -1.0f, 0.0f);
        for (unsigned int r = 0; r < uRepeats; ++r)
            for (int iCorner = 0; iCorner < 8; ++iCorner)
            {
                const Tolva_AVector3 xCorner = rxCentre + rxAxes.row[0] * ((iCorner & 1) ? xHalf.x : -xHalf.x) +
                                               rxAxes.row[1] * ((iCorner & 2) ? xHalf.y : -xHalf.y) +
                                               rxAxes.row[2] * ((iCorner & 4) ? xHalf.z : -xHalf.z);
                const float fDepth = xCorner.y - fFloor;
                if (fDepth < -0.001f)
                    continue;
                const Tolva_AVector3 xPoint = xCorner + Tolva_AVector3(0.01f * float(r), 0.0f, 0.0f);
                rxBody.GetContactClusterList().AddContactPosition(rxCentre, xPoint, xUp, fDepth);
            }
    }
};

// Gravity and the solver's velocities, integrated as the body motion would.
struct GravityMotion : Tolva_Physics_System::Neighbours
{
    void MoveBase(Tolva_Physics_RigidBodyInstance& rxBody) override
    {
        Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
        rxState.m_xPreviousCentreOfMass = rxState.m_xCentreOfMass;
        rxState.m_xLinearVelocity += Tolva_Physics_System::GetForceEffectDueToGravity();
        rxState.Integrate(rxState.m_xLinearVelocity, rxState.m_xAngularVelocity);
        rxBody.CalculateWorldInvInertiaTensor();
        rxBody.InvalidateRenderingPosition();
        rxBody.SetCollisionTestAABB(false);
    }
};

// One scratch block of its own, as a thread's buffer would be.
struct Block
{
    struct Free
    {
        void operator()(unsigned char* puc) const { ::operator delete(puc, std::align_val_t(16)); }
    };
    std::unique_ptr<unsigned char, Free> xMemory{
        static_cast<unsigned char*>(::operator new(Tolva_Physics_Solver_Data::uBUFFER_SIZE, std::align_val_t(16)))};
    Tolva_Physics_Solver_Data* operator->() const { return Get(); }
    Tolva_Physics_Solver_Data* Get() const { return reinterpret_cast<Tolva_Physics_Solver_Data*>(xMemory.get()); }
    Block()
    {
        std::memset(xMemory.get(), 0xCD, Tolva_Physics_Solver_Data::uBUFFER_SIZE);
        Get()->Clear();
    }
};

// Counts what reaches the solver's blocks: every island solved by the real
// solver, the bodies moved by their own motion.
struct CountingSolve : Tolva_Physics_System::Neighbours
{
    std::atomic<uint32_t> uPairContacts{0};
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        Tolva_Physics_Solver::SolveIsland(pxIsland);
        if (Tolva_Physics_Solver_Data* pxData = Tolva_Physics_Solver::GetLastSolvedBlock())
            uPairContacts.fetch_add(pxData->GetNumPairingContacts(), std::memory_order_relaxed);
    }
};

// An empty physics world on a pool made for uHardwareThreads (1: no pool),
// and its end.
inline void StartWorld(unsigned int uHardwareThreads)
{
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    // The scenes stand on a static floor box; an environment mesh an earlier
    // test left would add contacts (and fill the island arena on the first run).
    Tolva_Physics_Environment::Shutdown();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_System::Initialise();
}

inline void StopWorld(unsigned int uHardwareThreads)
{
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    if (uHardwareThreads > 1)
    {
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

inline void HashBytes(uint64_t& ruHash, const void* pData, size_t uSize)
{
    const unsigned char* puc = static_cast<const unsigned char*>(pData);
    for (size_t i = 0; i < uSize; ++i)
        ruHash = (ruHash ^ puc[i]) * 1099511628211ull;
}

inline void HashVector(uint64_t& ruHash, const Tolva_AVector3& rxVector)
{
    const float af[3] = {rxVector.x, rxVector.y, rxVector.z};
    HashBytes(ruHash, af, sizeof(af));
}

struct Result
{
    uint64_t uHash = 14695981039346656037ull;
    uint32_t uPairContacts = 0;
    // The farthest any box ended from its start, in height and along the
    // floor (a NaN centre counts as infinitely far).
    float fHeightDrift = 0.0f;
    float fFloorDrift = 0.0f;
    // Every box within fTolerance of its start both ways.
    bool Stands(float fTolerance) const { return fHeightDrift <= fTolerance && fFloorDrift <= fTolerance; }
    unsigned int uPreparedHits = 0;   // pair tests taken from the workers' prepass
    unsigned int uPreparedRecordHits = 0;   // and their solver records
    unsigned int uPrepasses = 0;              // prepasses run, and those
    unsigned int uPrepassesCompletedEarly = 0; // completed before a rewind
};

// Steps the boxes xBuild makes (it returns them, and may add static bodies)
// uSteps fixed steps on a pool made for uHardwareThreads, with the real
// motion, contacts and solver, and hashes every box's state at the end.
// A pile stands when every box ends near where it started, in height and
// along the floor: one that slumps, slides apart or falls straight down
// moves its boxes by far more than settling does.
template <class BUILD>
inline Result RunScene(unsigned int uHardwareThreads, unsigned int uSteps, BUILD&& xBuild)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    StartWorld(uHardwareThreads);
    CountingSolve xStep;
    Tolva_Physics_System::SetNeighbours(&xStep);

    const std::vector<Body*> xBoxes = xBuild();
    std::vector<Tolva_AVector3> xStarts;
    for (Body* pxBox : xBoxes)
        xStarts.push_back(pxBox->GetCentreOfMass());
    for (unsigned int uStep = 0; uStep < uSteps; ++uStep)
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }

    Result xResult;
    for (size_t i = 0; i < xBoxes.size(); ++i)
    {
        const Tolva_Physics_BodyState& rxState = xBoxes[i]->GetBodyState();
        HashVector(xResult.uHash, rxState.m_xCentreOfMass);
        for (const Tolva_AVector3& rxRow : rxState.m_xOrientation.row)
            HashVector(xResult.uHash, rxRow);
        HashVector(xResult.uHash, rxState.m_xLinearVelocity);
        HashVector(xResult.uHash, rxState.m_xAngularVelocity);
        // Up is -y: height is y, the floor x and z.
        const Tolva_AVector3 xMoved = rxState.m_xCentreOfMass - xStarts[i];
        const float fHeight = std::fabs(xMoved.y);
        const float fAlong = std::sqrt(xMoved.x * xMoved.x + xMoved.z * xMoved.z);
        xResult.fHeightDrift = fHeight <= xResult.fHeightDrift ? xResult.fHeightDrift : fHeight;
        xResult.fFloorDrift = fAlong <= xResult.fFloorDrift ? xResult.fFloorDrift : fAlong;
        if (std::isnan(fHeight) || std::isnan(fAlong))
            xResult.fHeightDrift = xResult.fFloorDrift = INFINITY;
    }
    xResult.uPairContacts = xStep.uPairContacts.load();
    xResult.uPreparedHits = Tolva_Physics_Pairing::Test_GetPreparedHits();
    xResult.uPreparedRecordHits = Tolva_Physics_Pairing::Test_GetPreparedRecordHits();
    xResult.uPrepasses = Tolva_Physics_Pairing::Test_GetPrepasses();
    xResult.uPrepassesCompletedEarly = Tolva_Physics_Pairing::Test_GetPrepassesCompletedEarly();

    StopWorld(uHardwareThreads);
    return xResult;
}

// uColumns x uColumns stacks of uHeight unit boxes on a static floor box
// (its top at y = 0), each stack its own island.
inline Result RunStacks(unsigned int uHardwareThreads, unsigned int uSteps, unsigned int uColumns = 4,
                        unsigned int uHeight = 5)
{
    return RunScene(uHardwareThreads, uSteps, [&] {
        MakeBox({0.0f, 0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}, true);
        std::vector<Tolva_Physics_RigidBodyInstance*> xBoxes;
        for (unsigned int cx = 0; cx < uColumns; ++cx)
            for (unsigned int cz = 0; cz < uColumns; ++cz)
                for (unsigned int k = 0; k < uHeight; ++k)
                {
                    // A touch of overlap and a small offset per level.
                    const float fX = 3.0f * float(cx) + 0.02f * float(k % 2);
                    xBoxes.push_back(MakeBox({fX, -0.495f - 0.995f * float(k), 3.0f * float(cz)}, {0.5f, 0.5f, 0.5f}));
                }
        return xBoxes;
    });
}

// A square pyramid of unit boxes, iLayers high (iLayers x iLayers at the
// bottom), faces touching, on a static floor box: one island.
// uPadBytes > 0 takes heap blocks of varying sizes (about that size) before
// each box and holds them to the end of the run, so the same scene runs on
// another heap layout. With bHitByFastBox, a box falls onto its top at 0.6 a
// step, fast enough for the swept test (and for being rewound), from
// fFastBoxGap above it (a gap that is no whole number of steps ends a step
// sunk into the top).
inline Result RunPyramid(unsigned int uHardwareThreads, unsigned int uSteps, int iLayers, size_t uPadBytes = 0,
                         bool bHitByFastBox = false, float fFastBoxGap = 0.2f)
{
    std::vector<std::unique_ptr<unsigned char[]>> xPads;
    return RunScene(uHardwareThreads, uSteps, [&] {
        if (uPadBytes)
            xPads.push_back(std::make_unique<unsigned char[]>(uPadBytes));
        MakeBox({0.0f, 0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}, true);
        std::vector<Tolva_Physics_RigidBodyInstance*> xBoxes;
        for (int iLayer = 0; iLayer < iLayers; ++iLayer)
        {
            const int iSide = iLayers - iLayer;
            const float fOrigin = -0.5f * float(iSide - 1);
            for (int i = 0; i < iSide; ++i)
                for (int j = 0; j < iSide; ++j)
                {
                    if (uPadBytes)
                        xPads.push_back(std::make_unique<unsigned char[]>(uPadBytes * (1 + xBoxes.size() % 3)));
                    xBoxes.push_back(MakeBox({fOrigin + float(i), -0.5f - float(iLayer), fOrigin + float(j)},
                                             {0.5f, 0.5f, 0.5f}));
                }
        }
        if (bHitByFastBox)
        {
            Tolva_Physics_RigidBodyInstance* const pxFast =
                MakeBox({0.1f, -0.5f - float(iLayers) - 1.0f - fFastBoxGap, 0.1f}, {0.5f, 0.5f, 0.5f});
            pxFast->SetLinearVelocityOfBody(Tolva_AVector3(0.0f, 0.6f, 0.0f));
            xBoxes.push_back(pxFast);
        }
        return xBoxes;
    });
}
} // namespace Tolva_Physics_SolverTestScene
