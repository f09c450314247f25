/*
 * Checks the chunks for the environment mesh, ragdoll descriptions and placed bodies by building
 * archives, loading them and inspecting the static physics systems they fill. Good records must
 * arrive complete, old layouts get defaults for what they lack, and damaged ones must leave
 * earlier data as it was. For ragdolls and bodies the tests also read the console, where a refusal
 * has to name the record and the reason. The mesh chunk is written from the environment's own
 * static arrays, so those tests set the arrays, build the archive, and shut the environment down
 * before loading.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tolva_chunk_physics_test
{
using Env = Tolva_Physics_Environment;

class Tolva_Chunk_PhysicsTest : public ::testing::Test
{
protected:
    // This one call is enough for the ragdoll and placed-body chunks too, since the tests below
    // load both without registering anything else.
    void SetUp() override { Tolva_Chunk_PhysicsEnvironment::RegisterHandlers(); }
    void TearDown() override
    {
        Env::Shutdown();
        Tolva_Physics_Ragdoll_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
    }
    // Tests of refused records ignore the result and check what was or was not created, because it
    // describes the archive and not a single chunk.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("physics.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("physics.tlx");
    }
    // Four corner indices and the surface flags; a triangle passes kuNoCorner as its fourth
    // corner. The last value is the same for all polygons made here.
    static Env::Poly Poly(unsigned int a, unsigned int b, unsigned int c, unsigned int d, uint16_t usFlags)
    {
        return tolva_test::MakePoly(a, b, c, d, usFlags, 0xABCDu);
    }
    // A quad and a triangle over five vertices.
    static void SetMesh()
    {
        // Flat x, y, z triples, so vertex n starts at float 3n. Vertex 4 is (2, 3, 2) and starts
        // at 12, which makes float 13 its height of 3, checked after loading.
        Env::s_xVertices = {0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 4, 2, 3, 2};
        Env::s_uTotalNumberOfVertices = 5;
        Env::s_xPolys = {Poly(0, 1, 2, 3, 1), Poly(0, 1, 4, Env::kuNoCorner, 4)};
        // One entry per polygon, in the same order as the polygons; the totals must match the
        // arrays.
        Env::s_xEdgeFlags = {0x0F, 0x70};
        Env::s_uTotalNumberOfPolys = 2;
    }
    // A valid description with 2 nodes, 5 objects and 3 joints, from which tests break one thing
    // at a time. Indices must therefore stay below 5 for objects and below 2 for bones.
    static Tolva_Physics_Ragdoll_Description Ragdoll()
    {
        Tolva_Physics_Ragdoll_Description xDesc;
        xDesc.m_xNodes.resize(2);
        xDesc.m_xNodes[1].m_uDrivingObject = 0;
        xDesc.m_xObjects.resize(5);
        xDesc.m_xObjects[0].m_afDimensions[0] = 0.0f; // radius below 0.01
        xDesc.m_xObjects[0].m_fInverseMass = 0.5f;
        xDesc.m_xObjects[0].m_fDrag = 0.02f;
        xDesc.m_xJoints.resize(3);
        // Deliberately out of order. Loading sorts joints by the smaller of their two objects: the
        // keys are 1, 0 and 1, so (0, 2) moves to the front.
        unsigned int const auPairs[3][2] = {{3, 1}, {0, 2}, {1, 4}};
        for (unsigned int u = 0; u < 3; ++u)
        {
            xDesc.m_xJoints[u].m_uObjectA = auPairs[u][0];
            xDesc.m_xJoints[u].m_uObjectB = auPairs[u][1];
        }
        xDesc.m_xJoints[0].m_fTwistLimit = 0.25f;
        xDesc.m_xSelfCollisionPairs = {0, 1};
        return xDesc;
    }

    Tolva_TestContentRoots m_xRoots;
};

// Loads a good mesh, then three bad chunks over it: a corner past the vertices, a polygon count
// too large for the chunk, and another version. The good mesh must survive each of them.
TEST_F(Tolva_Chunk_PhysicsTest, TheEnvironmentMeshLoadsWithItsTreeAndDamageChangesNothing)
{
    SetMesh();
    // Both archives are built before Shutdown, because Create reads the static arrays that
    // Shutdown empties.
    std::vector<unsigned char> const xGood = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PhysicsEnvironment::Create(rxOut); });
    Env::s_xPolys[1] = Poly(0, 1, 5, Env::kuNoCorner, 0); // vertex 5 does not exist
    std::vector<unsigned char> const xBadCorner = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PhysicsEnvironment::Create(rxOut); });
    Env::Shutdown();

    m_xRoots.WriteBundleFile("good.tlx", xGood);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("good.tlx"));
    ASSERT_EQ(Env::s_uTotalNumberOfPolys, 2u);
    EXPECT_EQ(Env::s_uTotalNumberOfVertices, 5u);
    EXPECT_FALSE(Env::s_xPolys[0].IsTriangle());
    EXPECT_TRUE(Env::s_xPolys[1].IsTriangle());
    EXPECT_EQ(Env::s_xPolys[1].GetVertexIndex(2), 4u);
    EXPECT_EQ(Env::s_xEdgeFlags[1], 0x70);
    EXPECT_EQ(Env::s_xVertices[13], 3.0f);
    EXPECT_FALSE(Env::GetPolyBVH().IsEmpty());
    // Two polygons went in, so the end of the tree's items is 2.
    EXPECT_EQ(Env::GetPolyBVH().GetItemEnd(), 2u);

    m_xRoots.WriteBundleFile("bad.tlx", xBadCorner);
    // The archive loads although its mesh is refused, so the proof is in the next line: corner 2
    // is still 4 from the good mesh, not 5.
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("bad.tlx"));
    EXPECT_EQ(Env::s_xPolys[1].GetVertexIndex(2), 4u);
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_PhysicsEnvironment::kuID), 8, 0);
        // The count is far beyond the bytes that follow. Multiplied by a record size of 16 or a
        // multiple of it, it wraps to 0 in 32 bits, so a size check has to allow for that.
        rxOut << 0x10000000u << 1u; // polygons the chunk cannot hold
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_PhysicsEnvironment::kuID), 7, 0);
        rxOut << 0u << 0u << 1u << 0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Env::s_uTotalNumberOfPolys, 2u);
}

// Plain functions, because the environment takes the mission hash through a bare function pointer.
unsigned int FlagFixMission()
{
    return Env::kuFlagFixMissionHash;
}
unsigned int OtherMission()
{
    return 0x12345678u;
}

// The flag is added on load and depends on both the mission and the polygon: 0x2001 with 0x10
// becomes 0x2011 for the one mission. The second polygon has flags 4, without 0x2000, and stays at
// 4 in each case.
TEST_F(Tolva_Chunk_PhysicsTest, OneBaseMissionsPolygonsFlagged0x2000GainFlag0x10)
{
    SetMesh();
    Env::s_xPolys[0].m_usSurfaceFlags = 0x2001;
    // Built once, with 0x2001 stored; the three cases load the same bytes, so a difference can
    // come just from the mission.
    std::vector<unsigned char> const xMesh = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_PhysicsEnvironment::Create(rxOut); });
    m_xRoots.WriteBundleFile("mesh.tlx", xMesh);
    struct Case
    {
        unsigned int (*pfnMission)();
        uint16_t usFirst;
    };
    // The null row stands for no mission source at all, which must load like any other mission.
    Case const axCases[] = {{nullptr, 0x2001}, {&OtherMission, 0x2001}, {&FlagFixMission, 0x2011}};
    for (Case const& c : axCases)
    {
        // Set ahead of the load, which is when the hash is asked for. Shutdown on the next line
        // clears the mesh but leaves this pointer alone, as the last row depends on it.
        Env::s_pfnGetBaseMissionHash = c.pfnMission;
        Env::Shutdown();
        ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("mesh.tlx"));
        ASSERT_EQ(Env::s_uTotalNumberOfPolys, 2u);
        EXPECT_EQ(Env::s_xPolys[0].m_usSurfaceFlags, c.usFirst);
        EXPECT_EQ(Env::s_xPolys[1].m_usSurfaceFlags, 4u);
    }
    // Has to be reset by hand, because neither Shutdown nor TearDown does it and later tests would
    // inherit the mission.
    Env::s_pfnGetBaseMissionHash = nullptr;
}

// One archive holds four descriptions: a good one, a second under the same name, one in the
// version 10 layout and one with an impossible count. Two of them are expected to be stored.
TEST_F(Tolva_Chunk_PhysicsTest, RagdollDescriptionsRoundTripOrderTheirJointsAndReadOldLayouts)
{
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_RagdollDescription::Create(rxOut, "Soldier", Ragdoll());
        Tolva_Chunk_RagdollDescription::Create(rxOut, "Soldier", Tolva_Physics_Ragdoll_Description()); // declined
        // Version 10: one joint of pivots and indices only; one object without mass.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_RagdollDescription::kuID), 10, 0);
        rxOut.WriteString(Tolva_String("Old"));
        // Three counted lists follow, for nodes, objects and joints, each with one entry here.
        rxOut << 1u;
        for (int i = 0; i < 12; ++i)
            rxOut << 0.0f;
        // The first word ends the node; the 1 after it is already the count of objects. The joint
        // count comes in the same way after the object.
        rxOut << 0x7FFFFFFFu << 1u;
        for (int i = 0; i < 15; ++i)
            rxOut << 1.0f;
        rxOut << 0u << 1;
        rxOut << 1u;
        for (int i = 0; i < 6; ++i)
            rxOut << 0.5f;
        // Two object indices, both naming the single object 0, and then the third index, which is
        // expected back as 9.
        rxOut << 0u << 0u << 9u;
        rxOut.WriteChunk_End();
        // A joint count the chunk cannot hold.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_RagdollDescription::kuID), 20, 0);
        rxOut.WriteString(Tolva_String("Huge"));
        // No nodes, no objects, and a joint count of about 16.7 million with nothing behind it.
        rxOut << 0u << 0u << 0x01000000u;
        rxOut.WriteChunk_End();
    }));
    Tolva_Physics_Ragdoll_Description const* pxSoldier = Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String("Soldier"));
    ASSERT_TRUE(pxSoldier);
    EXPECT_EQ(pxSoldier->m_xName, "Soldier");
    ASSERT_EQ(pxSoldier->m_xNodes.size(), 2u);
    EXPECT_EQ(pxSoldier->m_xNodes[1].m_uDrivingObject, 0u);
    ASSERT_EQ(pxSoldier->m_xObjects.size(), 5u);
    EXPECT_EQ(pxSoldier->m_xObjects[0].m_fDrag, 0.02f);
    // The formula for a solid sphere, 2.5 times inverse mass over radius squared. The radius of 0
    // is raised to 0.01, whose square is 0.0001, so the result is 12500 and not a division by
    // zero.
    EXPECT_FLOAT_EQ(pxSoldier->m_xObjects[0].m_afInvInertiaDiagonal[1], 2.5f * 0.5f / 0.0001f);
    ASSERT_EQ(pxSoldier->m_xJoints.size(), 3u);
    EXPECT_EQ(pxSoldier->m_xJoints[0].m_uObjectA, 0u); // (0, 2) first; key 1 after
    // The other two joints, (3, 1) and (1, 4), share key 1. The smaller index is 1 for either, so
    // the check does not depend on which comes first or which way round its objects are.
    EXPECT_EQ(std::min(pxSoldier->m_xJoints[1].m_uObjectA, pxSoldier->m_xJoints[1].m_uObjectB), 1u);
    EXPECT_EQ(pxSoldier->m_xSelfCollisionPairs, (std::vector<unsigned int>{0, 1}));

    Tolva_Physics_Ragdoll_Description const* pxOld = Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String("Old"));
    ASSERT_TRUE(pxOld);
    ASSERT_EQ(pxOld->m_xObjects.size(), 1u);
    // Version 10 stores neither mass nor drag, so both this value and the drag of 0.008 are
    // defaults put in by the reader.
    EXPECT_EQ(pxOld->m_xObjects[0].m_fInverseMass, 1.0f);
    EXPECT_EQ(pxOld->m_xObjects[0].m_fDrag, 0.008f);
    ASSERT_EQ(pxOld->m_xJoints.size(), 1u);
    EXPECT_EQ(pxOld->m_xJoints[0].m_uThirdIndex, 9u);
    EXPECT_TRUE(pxOld->m_xJoints[0].m_bLimited);
    EXPECT_EQ(pxOld->m_xJoints[0].m_afLimitFrameB[4], 1.0f);
    EXPECT_EQ(pxOld->m_xNodes.size(), 1u);
    EXPECT_EQ(Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String("Huge")), nullptr);
    // Soldier and Old; the repeated name and the one with the huge count add nothing.
    EXPECT_EQ(Tolva_Physics_Ragdoll_System::GetNumRagdollDescriptions(), 2u);
}
// Each row breaks one reference and names the text the console must show. An index equal to the
// count is already out of range, as in object 5 of 5 or bone 2 of 2.
TEST_F(Tolva_Chunk_PhysicsTest, RagdollDescriptionsNamingPastTheirArraysAreRefusedWithAConsoleLine)
{
    struct Case
    {
        const char* szName;
        void (*pfnBreak)(Tolva_Physics_Ragdoll_Description&);
        const char* szLine;
    };
    const Case axCases[] = {
        {"JointObject", [](Tolva_Physics_Ragdoll_Description& rx) { rx.m_xJoints[2].m_uObjectB = 9; },
         "names object 9 of 5"},   // joints are reordered when read
        {"NodeObject", [](Tolva_Physics_Ragdoll_Description& rx) { rx.m_xNodes[0].m_uDrivingObject = 5; },
         "node 0 is driven by object 5 of 5"},
        {"ObjectBone", [](Tolva_Physics_Ragdoll_Description& rx) { rx.m_xObjects[3].m_uBone = 2; },
         "object 3 follows bone 2 of 2"},
        {"Joints", [](Tolva_Physics_Ragdoll_Description& rx) { rx.m_xJoints.resize(65); }, "65 joints, more than 64"},
    };
    // The console must be running before the loads, since the refusal lines are collected from it.
    Tolva_CommandConsole::EarlyInitialise();
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Physics_Ragdoll_Description xBroken = Ragdoll();
        // Joints naming no object, and a pair past the objects, are fine.
        xBroken.m_xJoints[1].m_uObjectA = Tolva_Physics_Ragdoll_Description::kuNone;
        xBroken.m_xSelfCollisionPairs = {0, 12};
        // Applied after the harmless edits, so they cannot undo the fault; the row that breaks a
        // joint uses joint 2, not the joint 1 changed above.
        rxCase.pfnBreak(xBroken);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_RagdollDescription::Create(rxOut, rxCase.szName, xBroken); });
        EXPECT_EQ(Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String(rxCase.szName)), nullptr);
        std::wstring xAll;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            xAll += rxLine + L"\n";
        const std::string xWanted(rxCase.szLine);
        // Widening character by character is enough here because the expected texts are plain
        // ASCII.
        EXPECT_NE(xAll.find(std::wstring(xWanted.begin(), xWanted.end())), std::wstring::npos);
    }
    Tolva_CommandConsole::Shutdown();
    Tolva_Physics_Ragdoll_Description xFine = Ragdoll();
    // The limit itself is allowed: 64 joints load where 65 are refused. The value given to node 0
    // below is a special mark, not an object index, so it is exempt from the range check.
    xFine.m_xJoints.resize(64);
    xFine.m_xNodes[0].m_uDrivingObject = Tolva_Physics_Ragdoll_Description::kuKeepsLocalTransform;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_RagdollDescription::Create(rxOut, "Fine", xFine); }));
    EXPECT_NE(Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String("Fine")), nullptr);
}

// Placed bodies: every record the bodies accept becomes a body where it
// says; a refused one is skipped with a line naming it; a count the chunk
// cannot hold places nothing.
class Tolva_Chunk_PhysicsBodiesTest : public Tolva_Chunk_PhysicsTest
{
protected:
    using Bodies = Tolva_Physics_PlacedBodies;
    // Starts the base fixture first, then the rigid bodies and the console, and empties the store
    // so that a test sees just its own lines.
    void SetUp() override
    {
        Tolva_Chunk_PhysicsTest::SetUp();
        Tolva_Physics_RigidBodyInstance::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // Clears the objects and the placed bodies before the base fixture shuts its systems down, so
    // no body is carried into the next test.
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        Tolva_Physics_Object::Test_Reset();
        Bodies::Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Chunk_PhysicsTest::TearDown();
    }
    // Joins the captured lines with a newline after each one, which lets a test cut out a single
    // line again.
    static std::wstring AllLines()
    {
        std::wstring xAll;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            xAll += rxLine + L"\n";
        return xAll;
    }
};

// Twelve records go into one chunk, each a valid record with one change. The two accepted ones
// come first, so their body index equals their row, and the other ten must be skipped one by one
// without stopping the rest.
TEST_F(Tolva_Chunk_PhysicsBodiesTest, AcceptedRecordsBecomeBodiesAndRefusedOnesAreSkippedWithALine)
{
    struct Case
    {
        const char* szName;
        void (*pfnChange)(Bodies::Record&);
        const wchar_t* szFault;   // null: accepted
    };
    // The static row has mass 0 and passes, while NoMass keeps the default flags and is refused:
    // mass is demanded of dynamic bodies. The value 3e38 is still finite, so it is caught by the
    // mass range and not by the check for finite numbers.
    const Case axCases[] = {
        {"Dynamic", [](Bodies::Record&) {}, nullptr},
        {"Static", [](Bodies::Record& rx) { rx.m_uFlags = 0; rx.m_fMass = 0.0f; }, nullptr},
        {"UnknownFlag", [](Bodies::Record& rx) { rx.m_uFlags |= 4u; }, L"unknown flag bits"},
        {"NotANumber", [](Bodies::Record& rx) { rx.m_afVelocity[2] = std::nanf(""); }, L"not a finite number"},
        {"FlatBox", [](Bodies::Record& rx) { rx.m_afHalf[1] = 0.0f; }, L"half extent"},
        {"HugeBox", [](Bodies::Record& rx) { rx.m_afHalf[0] = 2000.0f; }, L"half extent"},
        {"FarAway", [](Bodies::Record& rx) { rx.m_afPosition[0] = 2.0e6f; }, L"out of the world"},
        {"NotARotation", [](Bodies::Record& rx) { rx.m_afRotation[3] = 0.5f; }, L"not a unit quaternion"},
        {"NoMass", [](Bodies::Record& rx) { rx.m_fMass = 0.0f; }, L"mass is not above 0"},
        {"Bouncy", [](Bodies::Record& rx) { rx.m_fElasticity = 1.5f; }, L"elasticity"},
        {"NearTheFloatMaximum", [](Bodies::Record& rx) { rx.m_fMass = 3e38f; }, L"mass is not from 0.001 to 1000000"},
        {"TooFast", [](Bodies::Record& rx) { rx.m_afVelocity[0] = 1500.0f; }, L"speed is above 1000"},
    };
    std::vector<Bodies::Record> axRecords;
    for (const Case& rxCase : axCases)
    {
        Bodies::Record xRecord;
        // Three units apart by row, so body 1 is expected at x = 3. The row FarAway overwrites
        // this value.
        xRecord.m_afPosition[0] = 3.0f * static_cast<float>(axRecords.size());
        xRecord.m_afPosition[1] = -2.0f;
        // A unit quaternion, as 0.36 + 0.64 = 1. The row NotARotation changes the last part to
        // 0.5, giving 0.36 + 0.25 = 0.61.
        xRecord.m_afRotation[1] = 0.6f;   // a turn about y
        xRecord.m_afRotation[3] = 0.8f;
        rxCase.pfnChange(xRecord);
        axRecords.push_back(xRecord);
    }
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_PhysicsBodies::Create(rxOut, axRecords.data(), static_cast<unsigned int>(axRecords.size()));
    }));
    const std::wstring xLines = AllLines();
    ASSERT_EQ(Bodies::GetCount(), 2u);
    for (unsigned int u = 0; u < 2; ++u)
    {
        const Tolva_Physics_Object* pxObject = Bodies::GetObject(u);
        ASSERT_NE(pxObject, nullptr);
        EXPECT_EQ(pxObject->GetType(), u == 0 ? Tolva_Physics_Object::TYPE_DYNAMIC : Tolva_Physics_Object::TYPE_STATIC);
        EXPECT_NEAR(pxObject->GetPosition().x, 3.0f * static_cast<float>(u), 1e-5f);
        EXPECT_NEAR(pxObject->GetPosition().y, -2.0f, 1e-5f);
        // The quarter-and-a-bit turn about y takes x to (0.28, 0, -0.96).
        const Tolva_Matrix_3x3 xTurn = pxObject->GetOrientation();
        // The first diagonal element is 1 - 2 * 0.6 * 0.6 = 0.28. It is the same in a matrix and
        // its transpose, so the check does not depend on how rows and columns are stored.
        EXPECT_NEAR(std::fabs(xTurn.m[0]), 0.28f, 1e-4f);
    }
    EXPECT_FALSE(Bodies::GetObject(2));
    // Starts at the first refused row. The number in the console line is the record's place in the
    // chunk, which is also its row here.
    for (unsigned int u = 2; u < sizeof axCases / sizeof axCases[0]; ++u)
    {
        SCOPED_TRACE(axCases[u].szName);
        const std::wstring xWanted = L"Chunk \"PHBD\": body " + std::to_wstring(u) + L" skipped: ";
        const size_t uAt = xLines.find(xWanted);
        ASSERT_NE(uAt, std::wstring::npos);
        // The search is held to the one line about this body. Two rows share the text about the
        // half extent, so a search through all lines could be satisfied by the wrong body.
        EXPECT_NE(xLines.substr(uAt, xLines.find(L'\n', uAt) - uAt).find(axCases[u].szFault), std::wstring::npos);
    }
}

// These faults concern the whole chunk, so nothing is placed, not even the two sound records
// behind a count of 3.
TEST_F(Tolva_Chunk_PhysicsBodiesTest, ACountTheChunkCannotHoldOrAnotherVersionPlacesNothing)
{
    struct Case
    {
        const char* szName;
        int iVersion;
        // Stored and written counts are kept apart so that a chunk can promise more than it holds.
        // In the version row they agree, which leaves the version as the one reason to refuse it.
        unsigned int uCount;      // as stored
        unsigned int uRecords;    // as written
        const wchar_t* szLine;
    };
    const Case axCases[] = {
        {"CountPastTheChunk", 1, 3, 2, L"a count of 3 bodies the chunk cannot hold"},
        {"CountPastTheLimit", 1, 5000, 0, L"a count of 5000 bodies"},
        {"NewerVersion", 2, 1, 1, L"version 2 is not read"},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_PhysicsBodies::kuID), rxCase.iVersion, 0);
            rxOut << rxCase.uCount;
            // An unchanged record, which the test above shows to be acceptable once placed and
            // turned, so the refusal is not meant to come from its contents.
            const Bodies::Record xRecord;
            for (unsigned int u = 0; u < rxCase.uRecords; ++u)
                rxOut.Write(Bodies::kuRecordBytes, &xRecord);
            rxOut.WriteChunk_End();
        });
        EXPECT_EQ(Bodies::GetCount(), 0u);
        EXPECT_NE(AllLines().find(rxCase.szLine), std::wstring::npos);
    }
}
} // namespace tolva_chunk_physics_test
