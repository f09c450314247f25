#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_physics_broadphase_system_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Broadphase = Tolva_Physics_Broadphase_System;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;

enum class Kind
{
    STATIC,
    DYNAMIC,
    EXTERNAL
};

constexpr uint32_t uACTORS_CANNOT_PUSH = 0x1000;
constexpr uint32_t uIGNORES_DYNAMIC = 0x1000000;

struct RecordingNeighbours : Broadphase::Neighbours
{
    std::vector<std::pair<int, int>> xPairs;   // handles as reported
    std::map<const Tolva_Physics_Ragdoll*, Tolva_Bounding_Box> xRagdollBoxes;
    std::vector<std::pair<const Tolva_Physics_Ragdoll*, int>> xRagdollBodies;
    std::vector<std::pair<const Tolva_Physics_Ragdoll*, const Tolva_Physics_Ragdoll*>> xRagdollPairs;

    void GetOrCreatePairing(Body* pxA, Body* pxB, bool) override { xPairs.emplace_back(pxA->GetHandle(), pxB->GetHandle()); }
    Tolva_Bounding_Box GetRagdollBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll) override
    {
        return xRagdollBoxes[pxRagdoll];
    }
    void ReportRagdollAndBody(Tolva_Physics_Ragdoll* pxRagdoll, Body* pxBody) override
    {
        xRagdollBodies.emplace_back(pxRagdoll, pxBody->GetHandle());
    }
    void ReportRagdollAndRagdoll(Tolva_Physics_Ragdoll* pxA, Tolva_Physics_Ragdoll* pxB) override
    {
        xRagdollPairs.emplace_back(pxA, pxB);
    }
};

// Stand-ins for ragdolls: only their addresses are used.
char g_acFakeRagdolls[4];
Tolva_Physics_Ragdoll* FakeRagdoll(int i)
{
    return reinterpret_cast<Tolva_Physics_Ragdoll*>(&g_acFakeRagdolls[i]);
}

Tolva_Bounding_Box Cube(float fX, float fY, float fZ, float fHalf)
{
    return {fX - fHalf, fX + fHalf, fY - fHalf, fY + fHalf, fZ - fHalf, fZ + fHalf};
}

bool ExtentAccepted(const Tolva_Bounding_Box& rxBox)
{
    const Tolva_Vector_3 xSize = rxBox.GetSize();
    return xSize.x <= 257.0f && xSize.y <= 257.0f && xSize.z <= 257.0f;
}

class Tolva_Physics_BroadphaseTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        Body::Test_Reset();
        Broadphase::Test_Reset();
        Broadphase::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        Body::Test_Reset();
        Broadphase::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

    // A body whose broad-phase box is the given box (turned by the
    // orientation when one is given), with extra flags.
    Body& CreateBody(Kind eKind, const Tolva_Bounding_Box& rxBox, uint32_t uExtraFlags = 0,
                     const Tolva_AMatrix3x3* pxOrientation = nullptr)
    {
        const int iHandle = eKind == Kind::STATIC    ? Body::CreateStaticInstance()
                            : eKind == Kind::DYNAMIC ? Body::CreateDynamicInstance()
                                                     : Body::CreateExternallyControlledInstance();
        Body& rxBody = *Body::GetInstance(iHandle);
        const Tolva_Vector_3 xHalf = rxBox.GetHalfExtents();
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
            {-xHalf.x, xHalf.x, -xHalf.y, xHalf.y, -xHalf.z, xHalf.z}));
        rxBody.InitialiseFromDefinition();
        if (pxOrientation)
            Access::SetOrientation(rxBody, *pxOrientation);
        const Tolva_AVector3 xCentre(rxBox.GetCentre());
        Access::SetCentresOfMass(rxBody, xCentre, xCentre);
        rxBody.SetCollisionTestAABB(false);
        rxBody.SetFlags(rxBody.GetFlags() | uExtraFlags);
        return rxBody;
    }

    RecordingNeighbours m_xNeighbours;
};

TEST_F(Tolva_Physics_BroadphaseTest, CellsTruncateTowardZeroAndRefuseCoordinatesWithoutACell)
{
    struct Case
    {
        float fCoordinate;
        bool bHasCell;
        int32_t iCell;
    };
    const Case axCases[] = {
        {-7.9f, true, 0},        {7.9f, true, 0},         {8.0f, true, 1},           {-8.0f, true, -1},
        {-15.9f, true, -1},      {-16.0f, true, -2},      {8589934592.0f, true, 1073741824}, {-8589934592.0f, true, -1073741824},
        {17179869184.0f, false, 0},     {-1e20f, false, 0},      {INFINITY, false, 0},      {std::nanf(""), false, 0},
    };
    for (const Case& rxCase : axCases)
    {
        int32_t iCell = 0;
        EXPECT_EQ(Broadphase::GetCell(rxCase.fCoordinate, iCell), rxCase.bHasCell) << rxCase.fCoordinate;
        if (rxCase.bHasCell)
        {
            EXPECT_EQ(iCell, rxCase.iCell) << rxCase.fCoordinate;
        }
    }
    // Keys wrap around in 32 bits for far cells.
    EXPECT_EQ(Broadphase::GetCellKey(1, 2, 3), 7u + 1006u + 74541u);
    EXPECT_EQ(Broadphase::GetCellKey(-1, 0, 0), 0xFFFFFFF9u);
    EXPECT_EQ(Broadphase::GetCellKey(INT_MAX, INT_MIN, 2125000000),
              7u * 0x7FFFFFFFu + 503u * 0x80000000u + 24847u * 2125000000u);
}

TEST_F(Tolva_Physics_BroadphaseTest, PairsAreReportedForSharedCellsAndListsLowerHandleFirst)
{
    const float fNaN = std::nanf("");
    // 3 x 3 x 2 cells and 2 x 2 x 4 cells, far from the small boxes at -50.
    const Tolva_Bounding_Box x18Cells{8.5f, 31.5f, 8.5f, 31.5f, 8.5f, 23.5f};
    const Tolva_Bounding_Box x16Cells{8.5f, 23.5f, 8.5f, 23.5f, 8.5f, 39.5f};
    struct Case
    {
        const char* pszName;
        std::vector<Tolva_Bounding_Box> xBoxes;   // bodies, created in this order
        std::vector<int> xAddOrder;               // indices into xBoxes
        std::vector<std::pair<int, int>> xExpected;
    };
    const std::vector<Case> xCases = {
        {"boxes 13 apart both lie in cell 0", {Cube(-7, 0, 0, 0.5f), Cube(7, 0, 0, 0.5f)}, {1, 0}, {{0, 1}}},
        {"the cell border at 8 separates", {{7.0f, 7.9f, 0, 1, 0, 1}, {8.1f, 9.0f, 0, 1, 0, 1}}, {0, 1}, {}},
        {"a 300-unit body is absent",
         {{-150, 150, 0, 1, 0, 1}, Cube(0, 0.5f, 0.5f, 0.5f), Cube(1, 0.5f, 0.5f, 0.5f)},
         {0, 1, 2},
         {{1, 2}}},
        {"NaN and far boxes are absent",
         {Cube(fNaN, 0, 0, 0.5f), Cube(1e20f, 0, 0, 0.5f), Cube(-1e20f, 0, 0, 0.5f), Cube(0, 0, 0, 0.5f),
          {-1e30f, 1e30f, 0, 1, 0, 1}},
         {0, 1, 2, 3, 4},
         {}},
        {"18 cells: the large list meets every small body", {Cube(-50, -50, -50, 0.5f), x18Cells}, {0, 1}, {{0, 1}}},
        {"a large body meets the later small ones", {x18Cells, Cube(-50, -50, -50, 0.5f)}, {0, 1}, {{0, 1}}},
        {"16 cells stay in their cells", {Cube(-50, -50, -50, 0.5f), x16Cells}, {0, 1}, {}},
        {"a pair sharing two cells is reported per cell",
         {{6, 10, 0, 1, 0, 1}, {7, 9, 0, 1, 0, 1}},
         {0, 1},
         {{0, 1}, {0, 1}}},
        {"a large body added twice is never paired with itself",
         {x18Cells, Cube(-50, -50, -50, 0.5f)},
         {0, 0, 1},
         {{0, 1}, {0, 1}}},
        {"a body added twice: one cell entry, two small-list entries",
         {Cube(0, 0, 0, 0.5f), Cube(1, 0, 0, 0.5f), x18Cells},
         {0, 0, 1, 2},
         {{0, 1}, {0, 2}, {0, 2}, {1, 2}}},
    };
    for (const Case& rxCase : xCases)
    {
        Body::Test_Reset();
        Broadphase::ResetDynamicBroadphase();
        m_xNeighbours.xPairs.clear();
        std::vector<Body*> xBodies;
        for (const Tolva_Bounding_Box& rxBox : rxCase.xBoxes)
            xBodies.push_back(&CreateBody(Kind::DYNAMIC, rxBox));
        for (int iIndex : rxCase.xAddOrder)
            Broadphase::AddObjectToDynamicBroadphase(xBodies[iIndex], true, true);
        std::vector<std::pair<int, int>> xGot;
        for (const auto& [iA, iB] : m_xNeighbours.xPairs)
        {
            EXPECT_LT(iA, iB) << rxCase.pszName;
            xGot.emplace_back(iA, iB);
        }
        std::vector<std::pair<int, int>> xExpected;
        for (const auto& [iA, iB] : rxCase.xExpected)
            xExpected.emplace_back(xBodies[iA]->GetHandle(), xBodies[iB]->GetHandle());
        std::sort(xGot.begin(), xGot.end());
        std::sort(xExpected.begin(), xExpected.end());
        EXPECT_EQ(xGot, xExpected) << rxCase.pszName;
    }
}

// The pairings' count and each island's bodies and pairings, in order.
std::string DescribeIslands()
{
    std::string xIslands = std::to_string(Tolva_Physics_Pairing::GetNumPairings()) + " pairings:";
    for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland; pxIsland = pxIsland->GetNextIsland())
    {
        xIslands += " [";
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            xIslands += std::to_string(pxNode->m_pxBody->GetHandle()) + ",";
        for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
            xIslands += "p" + std::to_string(pxNode->m_uIdentifier) + ",";
        xIslands += "]";
    }
    return xIslands;
}

// Tests worked out ahead (PrepareDynamicTests, on the step's thread and on a
// pool, with the cells worked out there or ahead in ranges) report the same
// pairs in the same order as the tests made one by one, as the step makes
// them (each body against the static, the externally controlled and the
// dynamic hash in turn): small boxes sharing cells, boxes over several
// cells, large ones in the large list, boxes left out, and bodies the loop
// skips for one hash or another.
TEST_F(Tolva_Physics_BroadphaseTest, PreparedTestsReportAsTestsMadeOneByOne)
{
    std::mt19937 xRandom(97);
    std::uniform_real_distribution<float> xPlace(-40.0f, 40.0f), xHalf(0.2f, 6.0f);
    auto RandomBox = [&](int i) {
        const float x = xPlace(xRandom), y = xPlace(xRandom) * 0.25f, z = xPlace(xRandom);
        Tolva_Bounding_Box xBox = Cube(x, y, z, xHalf(xRandom));
        if (i % 37 == 5)
            xBox = {x - 20.0f, x + 20.0f, y - 1.0f, y + 1.0f, z - 12.0f, z + 12.0f};   // past 16 cells
        else if (i % 53 == 7)
            xBox = {-150.0f, 150.0f, y, y + 1.0f, z, z + 1.0f};   // left out
        return xBox;
    };
    std::vector<Body*> xBodies;
    for (int i = 0; i < 150; ++i)
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, RandomBox(i)));
    // Fixed bodies among them, in their hashes for every run.
    std::set<int> xFixed;
    for (int i = 0; i < 60; ++i)
    {
        Body& rxFixed = CreateBody(i < 40 ? Kind::STATIC : Kind::EXTERNAL, RandomBox(i));
        xFixed.insert(rxFixed.GetHandle());
        if (i < 40)
            Broadphase::AddObjectToStaticBroadphase(&rxFixed, false, true);
        else
            Broadphase::AddObjectToExternalControlBroadphase(&rxFixed, false, true);
    }
    constexpr uint32_t uIGNORES_EXTERNALLY_CONTROLLED = 1u << 23;
    std::vector<Body*> xTested;   // every fifth body skipped, as ignored ones are
    for (size_t i = 0; i < xBodies.size(); ++i)
        if (i % 5 != 3)
            xTested.push_back(xBodies[i]);
        else
            xBodies[i]->SetFlags(xBodies[i]->GetFlags() | uIGNORES_DYNAMIC);
    for (size_t i = 0; i < xBodies.size(); i += 7)
        xBodies[i]->SetFlags(xBodies[i]->GetFlags() | uIGNORES_EXTERNALLY_CONTROLLED);
    const unsigned int uAll = static_cast<unsigned int>(xBodies.size());
    enum Mode
    {
        ONE_BY_ONE,
        PREPARED,          // the tested bodies, their cells worked out there
        CELLS_IN_RANGES    // every body, cells ahead in ranges of 7 from the back
    };
    auto Run = [&](Mode eMode) {
        if (eMode == CELLS_IN_RANGES)
        {
            Broadphase::BeginDynamicCells(xBodies.data(), uAll);
            for (unsigned int uEnd = uAll; uEnd > 0; uEnd = uEnd > 7 ? uEnd - 7 : 0)
                Broadphase::PrepareDynamicCells(xBodies.data(), uEnd > 7 ? uEnd - 7 : 0, uEnd > 7 ? 7 : uEnd);
        }
        Broadphase::ResetDynamicBroadphase();   // as the step empties it while the bodies move
        m_xNeighbours.xPairs.clear();
        if (eMode == PREPARED)
            Broadphase::PrepareDynamicTests(xTested.data(), static_cast<unsigned int>(xTested.size()));
        else if (eMode == CELLS_IN_RANGES)
            Broadphase::PrepareDynamicTests(xBodies.data(), uAll);
        for (Body* pxBody : xBodies)
        {
            Broadphase::AddObjectToStaticBroadphase(pxBody, true, false);
            if (!(pxBody->GetFlags() & uIGNORES_EXTERNALLY_CONTROLLED))
                Broadphase::AddObjectToExternalControlBroadphase(pxBody, true, false);
            if (!(pxBody->GetFlags() & uIGNORES_DYNAMIC))
                Broadphase::AddObjectToDynamicBroadphase(pxBody, true, true);
        }
        Broadphase::EndPreparedTests();
        return m_xNeighbours.xPairs;
    };
    // With the pairing table behind the broad phase only the pairs it keeps
    // are handed over: the pairings and islands are the same.
    // bKeep: the table keeps the pairings of the last run, which the walks
    // then find (and refresh) ahead.
    auto RunTable = [&](Mode eMode, bool bKeep = false) {
        Broadphase::SetNeighbours(nullptr);
        if (!bKeep)
            Tolva_Physics_Pairing::Test_Reset();
        Tolva_Physics_Island::EmptyArena();
        for (Body* pxBody : xBodies)
            pxBody->SetIsland(nullptr);
        Run(eMode);
        Broadphase::SetNeighbours(&m_xNeighbours);
        return DescribeIslands();
    };
    const std::vector<std::pair<int, int>> xOneByOne = Run(ONE_BY_ONE);
    const std::string xIslandsOneByOne = RunTable(ONE_BY_ONE);
    EXPECT_GT(xOneByOne.size(), 100u);
    EXPECT_GT(std::count_if(xOneByOne.begin(), xOneByOne.end(),
                            [&](const std::pair<int, int>& rxPair) {
                                return xFixed.count(rxPair.first) != 0 || xFixed.count(rxPair.second) != 0;
                            }),
              30);
    EXPECT_NE(xIslandsOneByOne.find(",p"), std::string::npos);
    for (Mode eMode : {PREPARED, CELLS_IN_RANGES})
    {
        EXPECT_EQ(Run(eMode), xOneByOne) << eMode;
        EXPECT_EQ(RunTable(eMode), xIslandsOneByOne) << eMode;
        // A second filling over the same table: every pairing is found by the
        // walks and refreshed there.
        EXPECT_EQ(RunTable(eMode, true), xIslandsOneByOne) << eMode;
    }
    // Cells begun for an array but never worked out (the records are another
    // array's) are worked out by the preparation.
    Broadphase::BeginDynamicCells(xTested.data(), static_cast<unsigned int>(xTested.size()));
    EXPECT_EQ(Run(PREPARED), xOneByOne);
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    for (Mode eMode : {PREPARED, CELLS_IN_RANGES})
    {
        EXPECT_EQ(Run(eMode), xOneByOne) << eMode;
        EXPECT_EQ(Run(eMode), xOneByOne) << "a second filling";
        EXPECT_EQ(RunTable(eMode), xIslandsOneByOne) << eMode;
        EXPECT_EQ(RunTable(eMode, true), xIslandsOneByOne) << eMode;
    }
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
    Tolva_Physics_Pairing::Test_Reset();
    Tolva_Physics_Island::EmptyArena();
    // An emptying drops what was prepared: the next tests are made one by one.
    Broadphase::ResetDynamicBroadphase();
    Broadphase::PrepareDynamicTests(xTested.data(), static_cast<unsigned int>(xTested.size()));
    EXPECT_EQ(Run(ONE_BY_ONE), xOneByOne);
}

// With the pairing table behind the broad phase, the walks worked out ahead
// pair the boxes that meet, touching ones included (a shared face, edge or
// corner), and only those, among bodies that all share one cell: as the
// tests made one by one do.
TEST_F(Tolva_Physics_BroadphaseTest, PreparedWalksPairTouchingBoxesAndNoneThatOnlyShareACell)
{
    struct Case
    {
        const char* pszName;
        Tolva_Bounding_Box xBox;
        bool bMeetsFirst;   // the first body's box
    };
    const Tolva_Bounding_Box xFirst = {1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f};
    const Case axCases[] = {
        {"a shared face", {2.0f, 3.0f, 1.0f, 2.0f, 1.0f, 2.0f}, true},
        {"a shared edge", {1.5f, 2.5f, 2.0f, 3.0f, 2.0f, 3.0f}, true},
        {"a shared corner", {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}, true},
        {"overlapping", {1.5f, 2.5f, 1.5f, 2.5f, 1.5f, 2.5f}, true},
        {"apart along x only", {2.25f, 3.0f, 1.0f, 2.0f, 1.0f, 2.0f}, false},
        {"apart along y only", {1.0f, 2.0f, 2.5f, 3.0f, 1.0f, 2.0f}, false},
        {"apart along z only", {1.0f, 2.0f, 1.0f, 2.0f, 5.0f, 6.0f}, false},
    };
    for (const Case& rxCase : axCases)
    {
        Body::Test_Reset();
        Broadphase::Test_Reset();
        Broadphase::SetNeighbours(nullptr);
        Tolva_Physics_Pairing::Test_Reset();
        Tolva_Physics_Island::EmptyArena();
        std::vector<Body*> xBodies = {&CreateBody(Kind::DYNAMIC, xFirst), &CreateBody(Kind::DYNAMIC, rxCase.xBox)};
        auto Run = [&](bool bPrepared) {
            Tolva_Physics_Pairing::Test_Reset();
            Tolva_Physics_Island::EmptyArena();
            for (Body* pxBody : xBodies)
                pxBody->SetIsland(nullptr);
            Broadphase::ResetDynamicBroadphase();
            if (bPrepared)
                Broadphase::PrepareDynamicTests(xBodies.data(), static_cast<unsigned int>(xBodies.size()));
            for (Body* pxBody : xBodies)
                Broadphase::AddObjectToDynamicBroadphase(pxBody, true, true);
            Broadphase::EndPreparedTests();
            return DescribeIslands();
        };
        const std::string xOneByOne = Run(false);
        const std::string xPrepared = Run(true);
        EXPECT_EQ(xPrepared, xOneByOne) << rxCase.pszName;
        EXPECT_EQ(Tolva_Physics_Pairing::GetNumPairings(), rxCase.bMeetsFirst ? 1u : 0u) << rxCase.pszName;
        Broadphase::SetNeighbours(&m_xNeighbours);
    }
}

// Boxes about a corner of four cells meet one another, and a static slab,
// in each of the four cells they share: the tests made one by one hand each
// pair to the pairing table once a shared cell, the walks worked out ahead
// once a pair (on the step's own thread the slab is still tested by the
// loop). The table ends with the same pairings and the islands with the
// same lists once put in order.
TEST_F(Tolva_Physics_BroadphaseTest, PreparedWalksHandEachPairSharingSeveralCellsOverOnce)
{
    Broadphase::SetNeighbours(nullptr);
    Tolva_Physics_Island::SetPairingOrderDeferred(true);
    Body& rxSlab = CreateBody(Kind::STATIC, {6.0f, 10.0f, -0.5f, 0.5f, 6.0f, 10.0f});
    Broadphase::AddObjectToStaticBroadphase(&rxSlab, false, true);
    std::vector<Body*> xBodies;
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
            xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(7.7f + 0.3f * a, 1.0f, 7.7f + 0.3f * c, 0.6f)));
    // Enough bodies, each alone, for the walks to be shared out.
    for (int i = 0; i < 60; ++i)
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(20.0f + 3.0f * i, 1.0f, 20.0f, 0.6f)));
    struct Filling
    {
        std::string xIslands;   // in order
        unsigned int uListed = 0;   // pairing nodes as they came
    };
    auto Run = [&](bool bPrepared) {
        Tolva_Physics_Pairing::Test_Reset();
        Tolva_Physics_Island::EmptyArena();
        for (Body* pxBody : xBodies)
            pxBody->SetIsland(nullptr);
        Broadphase::ResetDynamicBroadphase();
        if (bPrepared)
            Broadphase::PrepareDynamicTests(xBodies.data(), static_cast<unsigned int>(xBodies.size()));
        for (Body* pxBody : xBodies)
        {
            Broadphase::AddObjectToStaticBroadphase(pxBody, true, false);
            Broadphase::AddObjectToDynamicBroadphase(pxBody, true, true);
        }
        Broadphase::EndPreparedTests();
        Filling xFilling;
        for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
             pxIsland = pxIsland->GetNextIsland())
        {
            for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
                ++xFilling.uListed;
            pxIsland->SortPairings();
        }
        xFilling.xIslands = DescribeIslands();
        return xFilling;
    };
    const Filling xOneByOne = Run(false);
    constexpr unsigned int uBoxPairings = 9 * 8 / 2, uSlabPairings = 9;
    ASSERT_EQ(Tolva_Physics_Pairing::GetNumPairings(), uBoxPairings + uSlabPairings);
    EXPECT_EQ(xOneByOne.uListed, 4 * (uBoxPairings + uSlabPairings));
    struct Case
    {
        unsigned int uThreads;   // 0: no pool
        unsigned int uListed;
    };
    for (const Case& rxCase : {Case{0, uBoxPairings + 4 * uSlabPairings}, Case{4, uBoxPairings + uSlabPairings}})
    {
        if (rxCase.uThreads != 0)
            Tolva_Task_System::InitialiseForHardwareThreads(rxCase.uThreads);
        const Filling xPrepared = Run(true);
        EXPECT_EQ(xPrepared.xIslands, xOneByOne.xIslands) << rxCase.uThreads;
        EXPECT_EQ(xPrepared.uListed, rxCase.uListed) << rxCase.uThreads;
    }
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
    Tolva_Physics_Pairing::Test_Reset();
    Tolva_Physics_Island::EmptyArena();
    Tolva_Physics_Island::SetPairingOrderDeferred(false);
}

// A heap of boxes resting on one another, made one after another and so in
// one stretch of the step's array, among scattered ones: its walks, shared
// out in ranges among a pool's threads (the heap's over a few of them),
// report what the tests made one by one report, in the same order, filling
// after filling.
TEST_F(Tolva_Physics_BroadphaseTest, PreparedTestsOfAHeapInManyRangesReportAsOneByOne)
{
    std::mt19937 xRandom(11);
    std::uniform_real_distribution<float> xPlace(-60.0f, 60.0f), xHeap(-3.0f, 3.0f);
    std::vector<Body*> xBodies;
    for (int i = 0; i < 480; ++i)
    {
        const bool bHeap = i >= 120 && i < 360;
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, bHeap ? Cube(xHeap(xRandom), xHeap(xRandom), xHeap(xRandom), 0.6f)
                                                           : Cube(xPlace(xRandom), 0.0f, xPlace(xRandom), 0.5f)));
    }
    const unsigned int uAll = static_cast<unsigned int>(xBodies.size());
    auto Run = [&](bool bPrepared) {
        Broadphase::ResetDynamicBroadphase();
        m_xNeighbours.xPairs.clear();
        if (bPrepared)
            Broadphase::PrepareDynamicTests(xBodies.data(), uAll);
        for (Body* pxBody : xBodies)
            Broadphase::AddObjectToDynamicBroadphase(pxBody, true, true);
        Broadphase::EndPreparedTests();
        return m_xNeighbours.xPairs;
    };
    const std::vector<std::pair<int, int>> xOneByOne = Run(false);
    EXPECT_GT(xOneByOne.size(), 2000u);   // the heap's bodies meet many others
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    for (int iFilling = 0; iFilling < 3; ++iFilling)
        EXPECT_EQ(Run(true), xOneByOne) << "filling " << iFilling;
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

TEST_F(Tolva_Physics_BroadphaseTest, OrientedBoxesOverlapUnlessAnAxisSeparatesThem)
{
    const float fS = std::sqrt(0.5f);
    const Tolva_AVector3 axTurnedY[3] = {Tolva_AVector3(fS, 0, -fS), Tolva_AVector3(0, 1, 0), Tolva_AVector3(fS, 0, fS)};
    auto Box = [](Tolva_AVector3 xCentre, Tolva_AVector3 xHalf, const Tolva_AVector3* pxAxes) {
        Tolva_OBB xBox;
        xBox.centre = xCentre;
        xBox.halfExtents = xHalf;
        if (pxAxes)
            std::copy(pxAxes, pxAxes + 3, xBox.axes);
        return xBox;
    };
    const Tolva_AVector3 xUnit(1, 1, 1);
    struct Case
    {
        const char* pszName;
        Tolva_OBB xA;
        Tolva_OBB xB;
        bool bExpected;
    };
    const Case axCases[] = {
        {"equal boxes turned 45 degrees about a shared axis", Box({}, xUnit, nullptr), Box({}, xUnit, axTurnedY), true},
        {"faces touching", Box({}, xUnit, nullptr), Box({2, 0, 0}, xUnit, nullptr), true},
        {"corners touching", Box({}, xUnit, nullptr), Box({2, 2, 2}, xUnit, nullptr), true},
        {"a turned corner reaching into a face", Box({}, xUnit, nullptr), Box({0.99f + 2 * fS, 0, 0}, xUnit, axTurnedY), true},
        {"a face axis separates", Box({}, xUnit, nullptr), Box({2.01f, 0, 0}, xUnit, nullptr), false},
        {"corner just short of the face", Box({}, xUnit, nullptr), Box({1.01f + 2 * fS, 0, 0}, xUnit, axTurnedY), false},
    };
    for (const Case& rxCase : axCases)
    {
        EXPECT_EQ(rxCase.xA.Intersects(rxCase.xB), rxCase.bExpected) << rxCase.pszName;
        EXPECT_EQ(rxCase.xB.Intersects(rxCase.xA), rxCase.bExpected) << rxCase.pszName << " (swapped)";
    }

    // Random turned boxes against the general convex overlap test, away from
    // touching (where the two may differ by rounding).
    std::mt19937 xRandom(54);
    std::uniform_real_distribution<float> xUnitRange(-1.0f, 1.0f);
    auto RandomBox = [&]() {
        Tolva_AVector3 xA(xUnitRange(xRandom), xUnitRange(xRandom), xUnitRange(xRandom));
        Tolva_AVector3 xB(xUnitRange(xRandom), xUnitRange(xRandom), xUnitRange(xRandom));
        xA = xA / xA.Magnitude();
        xB = xB - xA * xA.Dot(xB);
        xB = xB / xB.Magnitude();
        const Tolva_AVector3 axAxes[3] = {xA, xB, xA.Cross(xB)};
        return Box(Tolva_AVector3(xUnitRange(xRandom), xUnitRange(xRandom), xUnitRange(xRandom)) * 3.0f,
                   Tolva_AVector3(0.2f + std::fabs(xUnitRange(xRandom)), 0.2f + std::fabs(xUnitRange(xRandom)),
                                  0.2f + std::fabs(xUnitRange(xRandom))),
                   axAxes);
    };
    int iCompared = 0;
    for (int i = 0; i < 400; ++i)
    {
        const Tolva_OBB xA = RandomBox();
        const Tolva_OBB xB = RandomBox();
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        const bool bDeep = Tolva_ConvexHull::Intersects(xA.ToConvexHull(), xB.ToConvexHull(), xNormal, fDepth);
        if (bDeep && fDepth < 0.01f)
            continue;
        Tolva_OBB xGrownB = xB;
        xGrownB.halfExtents = xB.halfExtents + Tolva_AVector3(0.01f, 0.01f, 0.01f);
        if (!bDeep && Tolva_ConvexHull::Intersects(xA.ToConvexHull(), xGrownB.ToConvexHull()))
            continue;
        ++iCompared;
        EXPECT_EQ(xA.Intersects(xB), bDeep) << "random pair " << i;
    }
    EXPECT_GT(iCompared, 300);
}

// What a query of the box lists, body by body: uFlags' bits are the query's
// statics, externals, actors and dynamics, then whether the dynamic hash is
// valid (without it the dynamic list is walked, whatever the box's size).
std::set<int> BruteForceQuery(const std::vector<Body*>& rxBodies, const Tolva_Bounding_Box& rxBox, unsigned int uFlags)
{
    const bool bStatics = uFlags & 1, bExternals = uFlags & 2, bActors = uFlags & 4, bDynamics = uFlags & 8, bValid = uFlags & 16;
    std::set<int> xExpected;
    for (const Body* pxBody : rxBodies)
    {
        const Tolva_Bounding_Box& rxBodyBox = pxBody->GetCollisionTestAABB();
        if (pxBody->IsIgnore() || !rxBodyBox.Intersects(rxBox))
            continue;
        const bool bHashOk = ExtentAccepted(rxBox) && ExtentAccepted(rxBodyBox);
        const bool bActor = (pxBody->GetFlags() & Body::uFLAG_ACTOR) != 0;
        bool bWanted = false;
        if (pxBody->IsStatic())
            bWanted = bStatics && bHashOk;
        else if (pxBody->IsExternallyControlled())
            bWanted = bExternals && bHashOk;
        else
            bWanted = (bActor ? bActors : bDynamics) && (bHashOk || !bValid);
        if (bWanted)
            xExpected.insert(pxBody->GetHandle());
    }
    return xExpected;
}

TEST_F(Tolva_Physics_BroadphaseTest, QueriesAndOverlapTestsMatchBruteForceOnRandomScenes)
{
    for (unsigned int uSeed : {1u, 2u, 3u})
    {
        Body::Test_Reset();
        Broadphase::Test_Reset();
        Broadphase::SetNeighbours(&m_xNeighbours);
        m_xNeighbours.xPairs.clear();
        std::mt19937 xRandom(uSeed);
        std::uniform_real_distribution<float> xPosition(-70.0f, 70.0f);
        std::uniform_real_distribution<float> xChance(0.0f, 1.0f);
        auto RandomHalf = [&]() {
            const float f = xChance(xRandom);
            return f < 0.8f ? 0.2f + 5.0f * xChance(xRandom) : f < 0.95f ? 8.0f + 12.0f * xChance(xRandom) : 120.0f + 20.0f * xChance(xRandom);
        };
        auto RandomBox = [&]() {
            const float fX = xPosition(xRandom), fY = xPosition(xRandom), fZ = xPosition(xRandom);
            const float fHX = RandomHalf(), fHY = RandomHalf(), fHZ = RandomHalf();
            return Tolva_Bounding_Box(fX - fHX, fX + fHX, fY - fHY, fY + fHY, fZ - fHZ, fZ + fHZ);
        };
        std::vector<Body*> xBodies;
        for (int i = 0; i < 160; ++i)
        {
            const float fKind = xChance(xRandom);
            const Kind eKind = fKind < 0.3f ? Kind::STATIC : fKind < 0.8f ? Kind::DYNAMIC : Kind::EXTERNAL;
            uint32_t uFlags = 0;
            if (xChance(xRandom) < 0.1f)
                uFlags |= Body::uFLAG_IGNORE;
            if (eKind == Kind::DYNAMIC && xChance(xRandom) < 0.3f)
                uFlags |= Body::uFLAG_ACTOR;
            xBodies.push_back(&CreateBody(eKind, RandomBox(), uFlags));
        }
        // Fill as the step does: statics on demand, externals insert only,
        // dynamics tested then inserted one after the other.
        Broadphase::SetStaticObjectsChanged(true);
        Broadphase::ResetExternalControlBroadphase();
        for (Body* pxBody = Body::GetExternallyControlledList(); pxBody; pxBody = pxBody->GetNext())
        {
            if (!pxBody->IsIgnore())
                Broadphase::AddObjectToExternalControlBroadphase(pxBody, false, true);
        }
        Broadphase::ResetDynamicBroadphase();
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        {
            if (!pxBody->IsIgnore())
                Broadphase::AddObjectToDynamicBroadphase(pxBody, true, true);
        }

        // Every overlapping pair of hashed dynamic bodies is a candidate.
        const std::set<std::pair<int, int>> xReported(m_xNeighbours.xPairs.begin(), m_xNeighbours.xPairs.end());
        for (const Body* pxA : xBodies)
        {
            for (const Body* pxB : xBodies)
            {
                const bool bHashed = !pxA->IsStatic() && !pxA->IsExternallyControlled() && !pxB->IsStatic() &&
                                     !pxB->IsExternallyControlled() && !pxA->IsIgnore() && !pxB->IsIgnore() &&
                                     ExtentAccepted(pxA->GetCollisionTestAABB()) &&
                                     ExtentAccepted(pxB->GetCollisionTestAABB());
                if (pxA->GetHandle() < pxB->GetHandle() && bHashed &&
                    pxA->GetCollisionTestAABB().Intersects(pxB->GetCollisionTestAABB()))
                {
                    EXPECT_TRUE(xReported.count({pxA->GetHandle(), pxB->GetHandle()}))
                        << "seed " << uSeed << " pair " << pxA->GetHandle() << ", " << pxB->GetHandle();
                }
            }
        }
        for (const auto& [iA, iB] : m_xNeighbours.xPairs)
        {
            EXPECT_TRUE(ExtentAccepted(Body::GetInstance(iA)->GetCollisionTestAABB()));
            EXPECT_TRUE(ExtentAccepted(Body::GetInstance(iB)->GetCollisionTestAABB()));
        }

        Tolva_Physics_Broadphase_Query xQuery;
        for (int iQuery = 0; iQuery < 30; ++iQuery)
        {
            const Tolva_Bounding_Box xBox = RandomBox();
            for (unsigned int uFlags = 0; uFlags < 32; ++uFlags)
            {
                Broadphase::SetIsDynamicBroadphaseValid(uFlags & 16);
                xQuery.MakeQuery(xBox, uFlags & 1, uFlags & 2, uFlags & 4, uFlags & 8);
                std::set<int> xGot;
                for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
                    EXPECT_TRUE(xGot.insert(pxEntry->GetBody()->GetHandle()).second) << "listed twice";
                EXPECT_EQ(xGot, BruteForceQuery(xBodies, xBox, uFlags)) << "seed " << uSeed << " query " << iQuery << " flags " << uFlags;
            }

            for (unsigned int uExclude = 0; uExclude < 4; ++uExclude)
            {
                const bool bExcludeDynamic = uExclude & 1, bExcludeStatic = uExclude & 2;
                bool bExpected = false;
                for (const Body* pxBody : xBodies)
                {
                    const Tolva_Bounding_Box& rxBodyBox = pxBody->GetCollisionTestAABB();
                    const bool bKindIn = pxBody->IsStatic() ? !bExcludeStatic : !bExcludeDynamic;
                    bExpected = bExpected || (bKindIn && !pxBody->IsIgnore() && ExtentAccepted(xBox) &&
                                              ExtentAccepted(rxBodyBox) && rxBodyBox.Intersects(xBox));
                }
                EXPECT_EQ(Broadphase::DoesBoundingBoxIntersectObjects(xBox, -1, bExcludeDynamic, bExcludeStatic),
                          bExpected)
                    << "seed " << uSeed << " query " << iQuery << " exclude " << uExclude;
            }
        }
    }
}

// Bodies met in many cells are listed once, newest first, also past the
// first size of the thread's listed set; a fill that continues a list keeps
// what it holds, lists filled outside a query stay right, and a query made
// while another holds bodies leaves the other's list alone.
TEST_F(Tolva_Physics_BroadphaseTest, QueriesListEachBodyOnceInArrivalOrder)
{
    std::vector<Body*> xBodies;
    for (int i = 0; i < 300; ++i)
    {
        // Cubes of half size 5 around cell corners: eight cells each.
        const float fX = 8.0f * float(2 + i % 20), fY = 8.0f * float(2 + i / 20), fZ = 24.0f;
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(fX, fY, fZ, 5.0f)));
    }
    Broadphase::ResetDynamicBroadphase();
    for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        Broadphase::AddObjectToDynamicBroadphase(pxBody, false, true);
    const Tolva_Bounding_Box xAll(0.0f, 200.0f, 0.0f, 200.0f, 0.0f, 50.0f);
    auto Handles = [](const Tolva_Physics_Broadphase_Query& rxQuery) {
        std::vector<int> xHandles;
        for (const auto* pxEntry = rxQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xHandles.push_back(pxEntry->GetBody()->GetHandle());
        return xHandles;
    };
    std::vector<int> xDynamicOrder;
    for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        xDynamicOrder.insert(xDynamicOrder.begin(), pxBody->GetHandle());

    // Without a valid dynamic hash the list is walked once: newest first.
    Broadphase::SetIsDynamicBroadphaseValid(false);
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(xAll, false, false, true, true);
    EXPECT_EQ(xDynamicOrder, Handles(xQuery));
    // Continuing a full list adds nothing.
    xQuery.MakeQuery_InvalidDynamicBroadphase(xAll, false, true, true);
    EXPECT_EQ(xDynamicOrder, Handles(xQuery));

    Broadphase::SetIsDynamicBroadphaseValid(true);
    xQuery.MakeQuery(xAll, false, false, true, true);
    const std::vector<int> xHashed = Handles(xQuery);
    EXPECT_EQ(300u, std::set<int>(xHashed.begin(), xHashed.end()).size());
    EXPECT_EQ(300u, xHashed.size());
    // The same query again, and a fresh one, list the same in the same order.
    xQuery.MakeQuery(xAll, false, false, true, true);
    EXPECT_EQ(xHashed, Handles(xQuery));
    Tolva_Physics_Broadphase_Query xFresh;
    xFresh.MakeQuery(xAll, false, false, true, true);
    EXPECT_EQ(xHashed, Handles(xFresh));
    xQuery.MakeQuery_ValidDynamicBroadphase(xAll, false, true, true);
    EXPECT_EQ(xHashed, Handles(xQuery));

    // Filled body by body outside a query, as a ragdoll's nearby bodies are.
    Tolva_Physics_Broadphase_Query xNearby;
    for (Body* pxBody : {xBodies[3], xBodies[1], xBodies[3], xBodies[2], xBodies[1]})
        xNearby.AddEntry(pxBody);
    EXPECT_EQ((std::vector<int>{xBodies[2]->GetHandle(), xBodies[1]->GetHandle(), xBodies[3]->GetHandle()}), Handles(xNearby));
    xFresh.MakeQuery(Cube(16.0f, 16.0f, 24.0f, 1.0f), false, false, true, true);
    xNearby.AddEntry(xBodies[2]);
    EXPECT_EQ(3u, Handles(xNearby).size());
    xNearby.Reset();
    xNearby.AddEntry(xBodies[2]);
    EXPECT_EQ(std::vector<int>{xBodies[2]->GetHandle()}, Handles(xNearby));
}

// Without a valid dynamic hash a query walks the dynamic list as it stands:
// bodies made or destroyed since the last query, and boxes moved since, are
// listed as they are now, in the list's order, also by several threads
// asking at once after a change.
TEST_F(Tolva_Physics_BroadphaseTest, DynamicListWalksFollowTheListAndTheBoxesAsTheyAreNow)
{
    Broadphase::SetIsDynamicBroadphaseValid(false);
    const Tolva_Bounding_Box xHere = Cube(40.0f, 40.0f, 24.0f, 10.0f);
    auto Expected = [&xHere] {
        std::vector<Body*> xBodies;
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            if (!pxBody->IsIgnore() && pxBody->GetCollisionTestAABB().Intersects(xHere))
                xBodies.insert(xBodies.begin(), pxBody);
        return xBodies;
    };
    auto Listed = [&xHere](bool bActorsAndDynamics) {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(xHere, false, false, bActorsAndDynamics, bActorsAndDynamics);
        std::vector<Body*> xBodies;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xBodies.push_back(pxEntry->GetBody());
        return xBodies;
    };
    std::vector<Body*> xBodies;
    for (int i = 0; i < 6; ++i)
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(36.0f + float(i), 40.0f, 24.0f, 2.0f)));
    CreateBody(Kind::DYNAMIC, Cube(120.0f, 120.0f, 24.0f, 2.0f));
    ASSERT_EQ(6u, Expected().size());
    EXPECT_EQ(Expected(), Listed(true));
    EXPECT_TRUE(Listed(false).empty());

    Body& rxLate = CreateBody(Kind::DYNAMIC, Cube(44.0f, 40.0f, 24.0f, 2.0f));
    Body::Destroy(xBodies[2]->GetHandle());
    const std::vector<Body*> xChanged = Expected();
    ASSERT_EQ(6u, xChanged.size());
    EXPECT_EQ(rxLate.GetHandle(), xChanged.back()->GetHandle());
    EXPECT_EQ(xChanged, Listed(true));

    // A box moved away, and an ignored body, are left out without any list change.
    const Tolva_AVector3 xFar(200.0f, 200.0f, 24.0f);
    Access::SetCentresOfMass(*xBodies[0], xFar, xFar);
    xBodies[0]->SetCollisionTestAABB(false);
    xBodies[1]->SetFlags(xBodies[1]->GetFlags() | Body::uFLAG_IGNORE);
    ASSERT_EQ(4u, Expected().size());
    EXPECT_EQ(Expected(), Listed(true));

    CreateBody(Kind::DYNAMIC, Cube(40.0f, 44.0f, 24.0f, 2.0f));
    const std::vector<Body*> xAfter = Expected();
    constexpr int kiThreads = 4;
    std::vector<int> xMismatches(kiThreads, 0);
    std::vector<std::thread> xThreads;
    for (int iThread = 0; iThread < kiThreads; ++iThread)
        xThreads.emplace_back([&, iThread] {
            for (int iRound = 0; iRound < 10; ++iRound)
                xMismatches[iThread] += Listed(true) != xAfter;
        });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    EXPECT_EQ(std::vector<int>(kiThreads, 0), xMismatches);
}

// Without a valid dynamic hash a query finds the dynamic list's bodies
// through the list's index: after every kind of box change the index is
// stale until made again, and queries and actors' sweeps list, before and
// after, what a walk of the whole list lists, in the same order, also
// several threads at once.
TEST_F(Tolva_Physics_BroadphaseTest, DynamicListIndexListsWhatTheWalkListsAfterEveryBoxChange)
{
    Broadphase::SetIsDynamicBroadphaseValid(false);
    std::vector<Body*> xBodies;
    for (int i = 0; i < 240; ++i)
        // Half a unit wide, 1.5 apart: many lie across cells.
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(1.5f * float(i % 20), 0.5f, 1.5f * float(i / 20), 0.25f),
                                      i % 3 == 0 ? uACTORS_CANNOT_PUSH : 0u));
    CreateBody(Kind::DYNAMIC, Tolva_Bounding_Box(-100.0f, 100.0f, -10.0f, 10.0f, -100.0f, 100.0f));   // everywhere
    const std::vector<Tolva_Bounding_Box> axQueries = {
        Cube(3.0f, 0.5f, 3.0f, 0.8f), Cube(10.0f, 0.5f, 7.5f, 1.6f), Cube(0.0f, 0.5f, 0.0f, 0.1f),
        Cube(28.5f, 0.5f, 16.5f, 2.0f), Cube(60.0f, 0.5f, 60.0f, 1.0f),
        Tolva_Bounding_Box(1.75f, 1.8f, 0.7f, 0.8f, 1.75f, 1.8f),   // touches a corner of the body at (1.5, 1.5)
        Tolva_Bounding_Box(-5.0f, 40.0f, -1.0f, 2.0f, -5.0f, 30.0f),   // too many cells: the list is walked
    };
    auto Expected = [](const Tolva_Bounding_Box& rxBox) {
        std::vector<Body*> xFound;
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            if (!pxBody->IsIgnore() && pxBody->GetCollisionTestAABB().Intersects(rxBox))
                xFound.insert(xFound.begin(), pxBody);
        return xFound;
    };
    auto Listed = [](const Tolva_Bounding_Box& rxBox) {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(rxBox, false, false, true, true);
        std::vector<Body*> xFound;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xFound.push_back(pxEntry->GetBody());
        return xFound;
    };
    // An actor's sweep takes the bodies actors cannot push.
    auto ExpectedSweep = [](const Tolva_Bounding_Box& rxBox) {
        std::vector<Body*> xFound;
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            if (!pxBody->IsIgnore() && (pxBody->GetFlags() & uACTORS_CANNOT_PUSH) != 0 &&
                pxBody->GetCollisionTestAABB().Intersects(rxBox))
                xFound.insert(xFound.begin(), pxBody);
        return xFound;
    };
    auto ListedSweep = [](const Tolva_Bounding_Box& rxBox) {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery_StandardActorMovement(rxBox, false, true, true);
        std::vector<Body*> xFound;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xFound.push_back(pxEntry->GetBody());
        return xFound;
    };
    // Asked often enough to walk the stale index and to make it again.
    auto Mismatches = [&] {
        int iMismatches = 0;
        for (int iRound = 0; iRound < 3; ++iRound)
            for (const Tolva_Bounding_Box& rxBox : axQueries)
                iMismatches += (Listed(rxBox) != Expected(rxBox)) + (ListedSweep(rxBox) != ExpectedSweep(rxBox));
        return iMismatches;
    };
    EXPECT_EQ(0, Mismatches());
    EXPECT_TRUE(Broadphase::IsDynamicListIndexCurrent());
    ASSERT_GE(Listed(axQueries[1]).size(), 4u);
    ASSERT_GE(ListedSweep(axQueries[1]).size(), 2u);
    ASSERT_EQ(2u, Listed(axQueries[5]).size());   // and the body filed everywhere

    const float fS = std::sqrt(0.5f);
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(fS, 0, fS), Tolva_AVector3(0, 1, 0), Tolva_AVector3(-fS, 0, fS));
    struct Change
    {
        const char* pszName;
        bool bStale;
        std::function<void()> fnChange;
    };
    const Change axChanges[] = {
        {"a move inside the margin", false, [&] { xBodies[23]->TeleportTo(xBodies[23]->GetPosition() + Tolva_AVector3(0.4f, 0.0f, 0.0f)); }},
        {"a teleport", true, [&] { xBodies[45]->TeleportTo(Tolva_AVector3(3.0f, 0.5f, 3.4f)); }},
        {"a box written", true, [&] { Access::SetCollisionTestAABB(*xBodies[47], Cube(10.0f, 0.5f, 7.0f, 0.3f)); }},
        {"a box without a number", true, [&] { Access::SetCollisionTestAABB(*xBodies[48], Cube(NAN, 0.5f, 7.0f, 0.3f)); }},
        {"a shape change", true, [&] {
             xBodies[62]->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f}));
             xBodies[62]->InitialiseFromDefinition();
         }},
        {"a turn", true, [&] { xBodies[62]->SetOrientation(xTurned, true); }},
        {"a creation", true, [&] { CreateBody(Kind::DYNAMIC, Cube(3.2f, 0.5f, 3.2f, 0.25f)); }},
        {"a destruction", true, [&] { Body::Destroy(xBodies[42]->GetHandle()); }},
        {"an ignored body", false, [&] { xBodies[44]->SetFlags(xBodies[44]->GetFlags() | Body::uFLAG_IGNORE); }},
    };
    for (const Change& rxChange : axChanges)
    {
        SCOPED_TRACE(rxChange.pszName);
        rxChange.fnChange();
        EXPECT_EQ(!rxChange.bStale, Broadphase::IsDynamicListIndexCurrent());
        EXPECT_EQ(0, Mismatches());
        EXPECT_TRUE(Broadphase::IsDynamicListIndexCurrent());
    }

    xBodies[30]->TeleportTo(Tolva_AVector3(10.0f, 0.5f, 7.5f));
    ASSERT_FALSE(Broadphase::IsDynamicListIndexCurrent());
    constexpr int kiThreads = 4;
    std::vector<int> xMismatches(kiThreads, 0);
    std::vector<std::thread> xThreads;
    for (int iThread = 0; iThread < kiThreads; ++iThread)
        xThreads.emplace_back([&, iThread] { xMismatches[iThread] = Mismatches(); });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    EXPECT_EQ(std::vector<int>(kiThreads, 0), xMismatches);
    EXPECT_TRUE(Broadphase::IsDynamicListIndexCurrent());
}

// A thread's queries over the same cells of the same index take the places
// gathered once; a body moved into those cells shows in the same query asked
// again, through the walks of the stale index and once it is made again.
TEST_F(Tolva_Physics_BroadphaseTest, DynamicListIndexQueriesOverTheSameCellsSeeTheIndexMadeAgain)
{
    Broadphase::SetIsDynamicBroadphaseValid(false);
    std::vector<Body*> xBodies;
    for (int i = 0; i < 100; ++i)
        xBodies.push_back(&CreateBody(Kind::DYNAMIC, Cube(1.5f * float(i % 10), 0.5f, 1.5f * float(i / 10), 0.25f)));
    auto Listed = [](const Tolva_Bounding_Box& rxBox) {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(rxBox, false, false, true, true);
        std::vector<Body*> xFound;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xFound.push_back(pxEntry->GetBody());
        return xFound;
    };
    const Tolva_Bounding_Box xAsked = Cube(6.0f, 0.5f, 6.0f, 0.5f);
    const Tolva_Bounding_Box xNeighbour = Cube(6.1f, 0.5f, 6.0f, 0.5f);   // the same cells
    for (int i = 0; i < 8; ++i)
        Listed(xAsked);
    ASSERT_TRUE(Broadphase::IsDynamicListIndexCurrent());
    const std::vector<Body*> xBefore = Listed(xAsked);
    ASSERT_EQ(1u, xBefore.size());
    EXPECT_EQ(xBefore, Listed(xNeighbour));

    xBodies[0]->TeleportTo(Tolva_AVector3(6.2f, 0.5f, 6.2f));
    ASSERT_FALSE(Broadphase::IsDynamicListIndexCurrent());
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<Body*> xFound = Listed(i % 2 ? xNeighbour : xAsked);
        ASSERT_EQ(2u, xFound.size());
        EXPECT_NE(xFound.end(), std::find(xFound.begin(), xFound.end(), xBodies[0]));
    }
    EXPECT_TRUE(Broadphase::IsDynamicListIndexCurrent());
}

// Bodies whose grown boxes start on cell edges (1.5-unit cells here; some
// cells hold a second body further up) and queries that touch their faces,
// stop a float step short, meet only the grown boxes, or lie below zero:
// through the index, each lists what a walk of the list lists, also after a
// move inside the margin that leaves the index as it was. With a body far
// out (where the margin is lost to rounding, so its grown box is its box),
// the cells are too spread for an array and are hashed.
class Tolva_Physics_BroadphaseCellEdgeTest : public Tolva_Physics_BroadphaseTest, public testing::WithParamInterface<bool>
{
};

TEST_P(Tolva_Physics_BroadphaseCellEdgeTest, DynamicListIndexListsBodiesAboutCellEdgesAsTheWalkDoes)
{
    Broadphase::SetIsDynamicBroadphaseValid(false);
    if (GetParam())
        CreateBody(Kind::DYNAMIC, Cube(16777216.0f, 0.75f, 0.75f, 0.25f), uACTORS_CANNOT_PUSH);
    std::map<std::pair<int, int>, Body*> xGrid;
    for (int i = -3; i < 10; ++i)
        for (int j = 0; j < 8; ++j)
        {
            // Box x from 1.5i + 0.5 to 1.5i + 1: grown by the margin, it starts at 1.5i.
            const float fX = 1.5f * float(i) + 0.75f, fZ = 1.5f * float(j) + 0.75f;
            xGrid[{i, j}] = &CreateBody(Kind::DYNAMIC, Cube(fX, 0.75f, fZ, 0.25f), uACTORS_CANNOT_PUSH);
            if (j == 3 && i % 2 == 0)
                CreateBody(Kind::DYNAMIC, Cube(fX + 0.75f, 0.75f, fZ, 0.25f), uACTORS_CANNOT_PUSH);
        }
    auto Listed = [](const Tolva_Bounding_Box& rxBox, bool bSweep) {
        Tolva_Physics_Broadphase_Query xQuery;
        if (bSweep)
            xQuery.MakeQuery_StandardActorMovement(rxBox, false, true, true);
        else
            xQuery.MakeQuery(rxBox, false, false, true, true);
        std::vector<Body*> xFound;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xFound.push_back(pxEntry->GetBody());
        return xFound;
    };
    auto Walked = [](const Tolva_Bounding_Box& rxBox) {
        std::vector<Body*> xFound;
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            if (pxBody->GetCollisionTestAABB().Intersects(rxBox))
                xFound.insert(xFound.begin(), pxBody);
        return xFound;
    };
    for (int i = 0; i < 8; ++i)
        Listed(Cube(0.0f, 0.0f, 0.0f, 1.0f), false);
    ASSERT_TRUE(Broadphase::IsDynamicListIndexCurrent());
    xGrid[{6, 4}]->TeleportTo(xGrid[{6, 4}]->GetPosition() + Tolva_AVector3(0.25f, 0.0f, 0.0f));   // box x 9.75 to 10.25
    ASSERT_TRUE(Broadphase::IsDynamicListIndexCurrent());

    const float fUp = std::nextafter(5.5f, 10.0f), fDown = std::nextafter(5.0f, 0.0f);
    auto Row = [](float fMinX, float fMaxX, float fMinZ, float fMaxZ) {
        return Tolva_Bounding_Box(fMinX, fMaxX, 0.6f, 0.9f, fMinZ, fMaxZ);
    };
    struct Case
    {
        const char* pszName;
        Tolva_Bounding_Box xBox;
        std::size_t uFound;
        std::size_t uFoundFarOut = uFound;
    };
    const Case axCases[] = {
        {"touching a high face", Row(5.5f, 5.6f, 6.5f, 7.0f), 1},
        {"a step past a high face", Row(fUp, 5.6f, 6.5f, 7.0f), 0},
        {"touching a low face", Row(4.8f, 5.0f, 6.5f, 7.0f), 1},
        {"a step short of a low face", Row(4.8f, fDown, 6.5f, 7.0f), 0},
        {"meeting only the grown boxes", Row(5.6f, 5.9f, 6.1f, 6.4f), 0},
        {"across cell edges", Row(3.0f, 9.0f, 5.9f, 8.6f), 8},
        {"touching the second body of a cell", Row(7.75f, 7.8f, 5.0f, 5.5f), 1},
        {"touching the first body of a cell", Row(6.4f, 6.5f, 5.0f, 5.5f), 1},
        {"between the two bodies of a cell", Row(7.05f, 7.15f, 5.0f, 5.5f), 0},
        {"a point on a corner", Row(5.5f, 5.5f, 7.0f, 7.0f), 1},
        {"below zero, touching a high face", Row(-0.5f, -0.4f, 0.5f, 1.0f), 1},
        {"below zero, touching a low face", Row(-1.2f, -1.0f, 0.5f, 1.0f), 1},
        {"about zero", Row(-0.6f, 0.6f, 0.5f, 1.0f), 2},
        {"touching a box moved inside its margin", Row(10.25f, 10.3f, 6.5f, 7.0f), 1},
        {"where a box moved from", Row(9.5f, 9.7f, 6.5f, 7.0f), 0},
        {"above the boxes", Tolva_Bounding_Box(3.0f, 9.0f, 1.01f, 1.4f, 5.9f, 8.6f), 0},
        {"touching the body far out", Row(16777216.0f, 16777220.0f, 0.5f, 1.0f), 0, 1},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        const std::vector<Body*> xExpected = Walked(rxCase.xBox);
        EXPECT_EQ(GetParam() ? rxCase.uFoundFarOut : rxCase.uFound, xExpected.size());
        for (int iTwice = 0; iTwice < 2; ++iTwice)
        {
            EXPECT_EQ(xExpected, Listed(rxCase.xBox, false));
            EXPECT_EQ(xExpected, Listed(rxCase.xBox, true));
        }
    }
    EXPECT_TRUE(Broadphase::IsDynamicListIndexCurrent());
}

INSTANTIATE_TEST_SUITE_P(ArrayAndHash, Tolva_Physics_BroadphaseCellEdgeTest, testing::Bool());

// A query keeps its nodes: refilling it, also after a smaller result, takes
// the same nodes again and grows nothing, and queries on several threads at
// once each list what one thread alone lists.
TEST_F(Tolva_Physics_BroadphaseTest, QueryNodesAreKeptAcrossFillsAndThreads)
{
    for (int i = 0; i < 200; ++i)
        CreateBody(Kind::DYNAMIC, Cube(8.0f * float(2 + i % 20), 8.0f * float(2 + i / 20), 24.0f, 5.0f));
    Broadphase::ResetDynamicBroadphase();
    for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        Broadphase::AddObjectToDynamicBroadphase(pxBody, false, true);
    Broadphase::SetIsDynamicBroadphaseValid(true);
    const Tolva_Bounding_Box xAll(0.0f, 200.0f, 0.0f, 200.0f, 0.0f, 50.0f);
    const Tolva_Bounding_Box xFew = Cube(16.0f, 16.0f, 24.0f, 1.0f);
    using Listing = std::vector<std::pair<const Tolva_Physics_Broadphase_Entry*, const Body*>>;
    auto List = [](const Tolva_Physics_Broadphase_Query& rxQuery) {
        Listing xList;
        for (const auto* pxEntry = rxQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xList.emplace_back(pxEntry, pxEntry->GetBody());
        return xList;
    };

    auto xQuery = std::make_unique<Tolva_Physics_Broadphase_Query>();
    EXPECT_EQ(0u, xQuery->GetNodeCapacity());
    xQuery->MakeQuery(xAll, false, false, true, true);
    const Listing xFirst = List(*xQuery);
    ASSERT_EQ(200u, xFirst.size());
    const std::size_t uCapacity = xQuery->GetNodeCapacity();
    EXPECT_GE(uCapacity, 200u);
    xQuery->MakeQuery(xFew, false, false, true, true);
    EXPECT_FALSE(List(*xQuery).empty());
    xQuery->MakeQuery(xAll, false, false, true, true);
    EXPECT_EQ(xFirst, List(*xQuery));
    EXPECT_EQ(uCapacity, xQuery->GetNodeCapacity());
    // Added body by body after a fill, past the end of a block.
    xQuery->Reset();
    for (const auto& rxEntry : xFirst)
        xQuery->AddEntry(const_cast<Body*>(rxEntry.second));
    Listing xBackwards = List(*xQuery);
    std::reverse(xBackwards.begin(), xBackwards.end());
    for (std::size_t u = 0; u < xFirst.size(); ++u)
        EXPECT_EQ(xFirst[u].second, xBackwards[u].second);
    EXPECT_EQ(uCapacity, xQuery->GetNodeCapacity());
    // A query made after this one is gone takes over its nodes (or larger
    // ones another query left on the thread).
    xQuery.reset();
    Tolva_Physics_Broadphase_Query xNext;
    xNext.MakeQuery(xAll, false, false, true, true);
    EXPECT_GE(xNext.GetNodeCapacity(), uCapacity);
    ASSERT_EQ(xFirst.size(), List(xNext).size());
    for (std::size_t u = 0; u < xFirst.size(); ++u)
        EXPECT_EQ(xFirst[u].second, List(xNext)[u].second);

    std::vector<Body*> xExpected;
    for (const auto& rxEntry : xFirst)
        xExpected.push_back(const_cast<Body*>(rxEntry.second));
    constexpr int kiThreads = 4;
    std::vector<int> xMismatches(kiThreads, 0);
    std::vector<std::thread> xThreads;
    for (int iThread = 0; iThread < kiThreads; ++iThread)
    {
        xThreads.emplace_back([&, iThread] {
            Tolva_Physics_Broadphase_Query xOwn;
            for (int iRound = 0; iRound < 20; ++iRound)
            {
                xOwn.MakeQuery(iRound % 3 == 1 ? xFew : xAll, false, false, true, true);
                if (iRound % 3 == 1)
                    continue;
                std::vector<Body*> xGot;
                for (const auto* pxEntry = xOwn.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
                    xGot.push_back(pxEntry->GetBody());
                xMismatches[iThread] += xGot != xExpected;
            }
        });
    }
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    EXPECT_EQ(std::vector<int>(kiThreads, 0), xMismatches);
}

TEST_F(Tolva_Physics_BroadphaseTest, OverlapTestsUseTheTurnedBoxesAndLeaveOutTheHandleToIgnore)
{
    const float fS = std::sqrt(0.5f);
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(fS, fS, 0), Tolva_AVector3(-fS, fS, 0), Tolva_AVector3(0, 0, 1));
    Body& rxTurned = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1), 0, &xTurned);
    Broadphase::AddObjectToDynamicBroadphase(&rxTurned, true, true);
    // Inside the turned body's enclosing box but past its corner.
    const Tolva_Bounding_Box xNearCorner = Cube(1.3f, 1.3f, 0, 0.05f);
    const Tolva_Bounding_Box xOnFace = Cube(0.5f, 0.5f, 0, 0.05f);
    struct Case
    {
        const char* pszName;
        Tolva_Bounding_Box xBox;
        int iIgnore;
        bool bExcludeDynamic;
        bool bExcludeStatic;
        bool bExpected;
    };
    const Case axCases[] = {
        {"past the turned corner", xNearCorner, -1, false, false, false},
        {"on the turned face", xOnFace, -1, false, false, true},
        {"its handle ignored", xOnFace, rxTurned.GetHandle(), false, false, false},
        {"dynamic bodies left out", xOnFace, -1, true, false, false},
        {"everything left out", xOnFace, -1, true, true, false},
        {"a 300-unit box finds nothing", {-150, 150, -1, 1, -1, 1}, -1, false, false, false},
    };
    for (const Case& rxCase : axCases)
    {
        EXPECT_EQ(Broadphase::DoesBoundingBoxIntersectObjects(rxCase.xBox, rxCase.iIgnore, rxCase.bExcludeDynamic,
                                                              rxCase.bExcludeStatic),
                  rxCase.bExpected)
            << rxCase.pszName;
    }
}

TEST_F(Tolva_Physics_BroadphaseTest, StaticHashIsRebuiltOnlyWhenMarkedAndMarksBodiesWithoutShape)
{
    Body& rxShaped = CreateBody(Kind::STATIC, Cube(0, 0, 0, 1));
    Body& rxIgnored = CreateBody(Kind::STATIC, Cube(0, 0, 0, 1), Body::uFLAG_IGNORE);
    Body& rxShapeless = *Body::GetInstance(Body::CreateStaticInstance());
    const Tolva_Bounding_Box xHere = Cube(0, 0, 0, 2);
    Tolva_Physics_Broadphase_Query xQuery;

    Broadphase::SetStaticObjectsChanged(true);
    xQuery.MakeQuery(xHere, true, false, false, false);
    EXPECT_FALSE(Broadphase::GetStaticObjectsChanged());
    ASSERT_TRUE(xQuery.GetFirst());
    EXPECT_EQ(xQuery.GetFirst()->GetBody(), &rxShaped);
    EXPECT_FALSE(xQuery.GetFirst()->GetNext());
    EXPECT_TRUE(rxShapeless.IsIgnore());
    EXPECT_TRUE(rxIgnored.IsIgnore());

    // Not marked: a newly un-ignored body stays out until the next mark.
    rxIgnored.SetFlags(rxIgnored.GetFlags() & ~Body::uFLAG_IGNORE);
    Broadphase::SetStaticObjectsChanged(false);
    xQuery.MakeQuery(xHere, true, false, false, false);
    EXPECT_FALSE(xQuery.GetFirst()->GetNext());
    Broadphase::SetStaticObjectsChanged(true);
    xQuery.MakeQuery(xHere, true, false, false, false);
    ASSERT_TRUE(xQuery.GetFirst()->GetNext());
}

TEST_F(Tolva_Physics_BroadphaseTest, EntriesAreRemovedByKindInOnePass)
{
    Body& rxStatic = CreateBody(Kind::STATIC, Cube(0, 0, 0, 1));
    Body& rxExternal = CreateBody(Kind::EXTERNAL, Cube(0, 0, 0, 1));
    Body& rxActor = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1), Body::uFLAG_ACTOR);
    Body& rxDynamic = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1));
    struct Case
    {
        bool bExternals, bActors, bDynamics;
        std::set<const Body*> xLeft;
    };
    const Case axCases[] = {
        {false, false, false, {&rxStatic, &rxExternal, &rxActor, &rxDynamic}},
        {true, false, false, {&rxStatic, &rxActor, &rxDynamic}},
        {false, true, false, {&rxStatic, &rxExternal, &rxDynamic}},
        {false, false, true, {&rxStatic, &rxExternal}},
        {true, true, true, {&rxStatic}},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_Broadphase_Entry* pxHead = nullptr;
        for (Body* pxBody : {&rxStatic, &rxExternal, &rxActor, &rxDynamic})
            pxHead = Tolva_Physics_Broadphase_Entry::Create(pxBody, pxHead);
        Tolva_Physics_Broadphase_Entry::RemoveEntriesByType(pxHead, rxCase.bExternals, rxCase.bActors,
                                                            rxCase.bDynamics);
        std::set<const Body*> xLeft;
        while (pxHead)
        {
            xLeft.insert(pxHead->GetBody());
            Tolva_Physics_Broadphase_Entry* pxNext = pxHead->GetNext();
            Tolva_Physics_Broadphase_Entry::Destroy(pxHead);
            pxHead = pxNext;
        }
        EXPECT_EQ(xLeft, rxCase.xLeft);
    }
}

TEST_F(Tolva_Physics_BroadphaseTest, ActorMovementCandidatesFollowThePushAndIgnoreFlags)
{
    const Tolva_Bounding_Box xHere = Cube(0, 0, 0, 1);
    Body& rxStatic = CreateBody(Kind::STATIC, xHere);
    Body& rxExternal = CreateBody(Kind::EXTERNAL, xHere);
    Body& rxActor = CreateBody(Kind::DYNAMIC, xHere, Body::uFLAG_ACTOR);
    Body& rxPushable = CreateBody(Kind::DYNAMIC, xHere);
    Body& rxUnpushable = CreateBody(Kind::DYNAMIC, xHere, uACTORS_CANNOT_PUSH);
    CreateBody(Kind::DYNAMIC, xHere, uACTORS_CANNOT_PUSH | uIGNORES_DYNAMIC);
    CreateBody(Kind::DYNAMIC, Cube(20, 0, 0, 1), uACTORS_CANNOT_PUSH);   // too far
    Broadphase::SetStaticObjectsChanged(true);
    Broadphase::AddObjectToExternalControlBroadphase(&rxExternal, false, true);
    (void)rxPushable;
    struct Case
    {
        bool bExternals, bActors, bDynamics;
        std::set<const Body*> xExpected;
    };
    const Case axCases[] = {
        {false, false, false, {&rxStatic}},
        {true, false, false, {&rxStatic, &rxExternal}},
        {false, true, false, {&rxStatic, &rxActor}},
        {false, false, true, {&rxStatic, &rxUnpushable}},
        {true, true, true, {&rxStatic, &rxExternal, &rxActor, &rxUnpushable}},
    };
    Tolva_Physics_Broadphase_Query xQuery;
    for (const Case& rxCase : axCases)
    {
        xQuery.MakeQuery_StandardActorMovement(xHere, rxCase.bExternals, rxCase.bActors, rxCase.bDynamics);
        std::set<const Body*> xGot;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xGot.insert(pxEntry->GetBody());
        EXPECT_EQ(xGot, rxCase.xExpected);
    }
}

// While actor islands move on several workers, an actor's sweep reads
// neither the box nor the flags of an actor moving in another island; its
// own island's actors and the bodies not moving are candidates as ever.
TEST_F(Tolva_Physics_BroadphaseTest, ActorSweepsPassOverTheActorsOfOtherMovingIslands)
{
    const Tolva_Bounding_Box xHere = Cube(0, 0, 0, 1);
    Body& rxMover = CreateBody(Kind::DYNAMIC, xHere, Body::uFLAG_ACTOR);
    Body& rxMate = CreateBody(Kind::DYNAMIC, xHere, Body::uFLAG_ACTOR);
    Body& rxOther = CreateBody(Kind::DYNAMIC, xHere, Body::uFLAG_ACTOR);
    Body& rxStill = CreateBody(Kind::DYNAMIC, xHere, Body::uFLAG_ACTOR);
    Tolva_Physics_Island::EmptyArena();
    Tolva_Physics_Island* const pxOthers = Tolva_Physics_Island::Create();
    Tolva_Physics_Island* const pxOwn = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxOthers && pxOwn && pxOthers->AddBody(&rxOther) && pxOwn->AddBody(&rxMover) && pxOwn->AddBody(&rxMate));
    auto const Candidates = [&](int iMovingIsland) {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery_StandardActorMovement(xHere, false, true, false, iMovingIsland);
        std::set<const Body*> xGot;
        for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xGot.insert(pxEntry->GetBody());
        return xGot;
    };
    Body::BeginParallelActorMoves(Tolva_Physics_Island::GetFirstIsland());
    ASSERT_GE(rxMover.GetMovingIsland(), 0);
    EXPECT_EQ(rxMate.GetMovingIsland(), rxMover.GetMovingIsland());
    EXPECT_NE(rxOther.GetMovingIsland(), rxMover.GetMovingIsland());
    EXPECT_EQ(rxStill.GetMovingIsland(), -1);
    EXPECT_EQ(Candidates(rxMover.GetMovingIsland()), (std::set<const Body*>{&rxMover, &rxMate, &rxStill}));
    // A sweep outside the parallel moves reads every actor.
    EXPECT_EQ(Candidates(-1), (std::set<const Body*>{&rxMover, &rxMate, &rxOther, &rxStill}));
    Body::EndParallelActorMoves(Tolva_Physics_Island::GetFirstIsland());
    EXPECT_EQ(rxOther.GetMovingIsland(), -1);
    EXPECT_EQ(rxMover.GetMovingIsland(), -1);
    Tolva_Physics_Island::EmptyArena();
}

TEST_F(Tolva_Physics_BroadphaseTest, RagdollsAreTestedAgainstBodiesAndInsertedOnlyIntoTheirOwnHash)
{
    Body& rxNear = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1));
    CreateBody(Kind::DYNAMIC, Cube(40, 0, 0, 1));
    Broadphase::AddObjectToDynamicBroadphase(&rxNear, true, true);
    m_xNeighbours.xRagdollBoxes[FakeRagdoll(0)] = Cube(1, 0, 0, 1);
    m_xNeighbours.xRagdollBoxes[FakeRagdoll(1)] = Cube(2, 0, 0, 1);
    m_xNeighbours.xRagdollBoxes[FakeRagdoll(2)] = Cube(0, 0, 0, 200);   // absent

    for (int i = 0; i < 3; ++i)
    {
        Broadphase::AddObjectToDynamicBroadphase(FakeRagdoll(i), true);
        Broadphase::AddObjectToRagdollBroadphase(FakeRagdoll(i), true, true);
    }
    using RagdollBody = std::pair<const Tolva_Physics_Ragdoll*, int>;
    EXPECT_EQ(m_xNeighbours.xRagdollBodies,
              (std::vector<RagdollBody>{{FakeRagdoll(0), rxNear.GetHandle()}, {FakeRagdoll(1), rxNear.GetHandle()}}));
    using RagdollPair = std::pair<const Tolva_Physics_Ragdoll*, const Tolva_Physics_Ragdoll*>;
    EXPECT_EQ(m_xNeighbours.xRagdollPairs, (std::vector<RagdollPair>{{FakeRagdoll(1), FakeRagdoll(0)}}));
    // The ragdolls never went into the body hash.
    m_xNeighbours.xPairs.clear();
    Body& rxLater = CreateBody(Kind::DYNAMIC, Cube(1, 0, 0, 1));
    Broadphase::AddObjectToDynamicBroadphase(&rxLater, true, true);
    EXPECT_EQ(m_xNeighbours.xPairs, (std::vector<std::pair<int, int>>{{rxNear.GetHandle(), rxLater.GetHandle()}}));
    EXPECT_EQ(m_xNeighbours.xRagdollBodies.size(), 2u);
}

TEST_F(Tolva_Physics_BroadphaseTest, FullPoolDropsWithAnErrorAndGrowsForTheNextFilling)
{
    Body& rxA = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1));
    Body& rxB = CreateBody(Kind::DYNAMIC, Cube(0, 0, 0, 1));
    const unsigned int uCapacity = Broadphase::GetPoolCapacity(1);
    EXPECT_GE(uCapacity, 5461u);
    auto FillPastTheEnd = [&]() {
        Broadphase::ResetDynamicBroadphase();
        Tolva_CommandConsole_TestSupport::TakeLines();
        // The first call takes a cell entry and a list entry, each further
        // one a list entry: uCapacity calls need one entry more than the pool.
        for (unsigned int u = 0; u < uCapacity; ++u)
            Broadphase::AddObjectToDynamicBroadphase(&rxA, false, true);
        Broadphase::AddObjectToDynamicBroadphase(&rxB, true, true);
        int iErrors = 0;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            iErrors += rxLine.find(L"broad-phase hash is full") != std::wstring::npos;
        return iErrors;
    };
    m_xNeighbours.xPairs.clear();
    EXPECT_EQ(FillPastTheEnd(), 1);
    // The last body still met the first in their cell.
    EXPECT_EQ(m_xNeighbours.xPairs.size(), 1u);
    Broadphase::ResetDynamicBroadphase();
    EXPECT_GT(Broadphase::GetPoolCapacity(1), uCapacity + 1);
    EXPECT_EQ(FillPastTheEnd(), 0);
    Broadphase::SetIsDynamicBroadphaseValid(true);
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(Cube(0, 0, 0, 1), false, false, false, true);
    int iCount = 0;
    for (const auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
        ++iCount;
    EXPECT_EQ(iCount, 2);
}
} // namespace tolva_physics_broadphase_system_test
