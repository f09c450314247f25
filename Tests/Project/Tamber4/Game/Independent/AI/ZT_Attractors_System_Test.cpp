// The attractor searches: which "Vault" or "Ledge" a soldier crosses, where
// it lands, the locks that refuse a landing, the reservation of landing
// points and the search's output record; close combat's search about the
// attractor a threat's ledge names.
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_SampleCommand.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_attractors_system_test
{
using namespace ZT_Attractors_System_AI;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

// Vaults and ledges are what the searches can return. A vault ledge is never a result here; it
// only marks the far side of a vault and shortens the landing.
constexpr unsigned int kuVault = ZT_Attractors_System::kuTypeVault;
constexpr unsigned int kuLedge = ZT_Attractors_System::kuTypeLedge;
constexpr unsigned int kuVaultLedge = ZT_Attractors_System::kuTypeVaultLedge;

// Ground slabs (y down: the top of a slab is its smallest y) answered both
// to the move tests' probes and to the environment's lines of sight, which
// the searches only cast straight down.
struct Ground
{
    float fMinX, fMaxX, fMinZ, fMaxZ, fTop;
};
// Global because EnvironmentDown is installed as a plain function pointer and has no fixture to
// reach through.
std::vector<Ground> g_axGround;

// Finds the nearest slab top at or below the ray's start and never reads the direction, so it is
// right only for rays cast straight down. From y = -1.25 over a slab with its top at 0 the
// distance is 1.25.
bool EnvironmentDown(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    Tolva_Vector_3 const xFrom = pxQuery->origin;
    bool bHit = false;
    for (Ground const& rx : g_axGround)
    {
        // The edges count as inside, so neighbouring slabs that share an edge leave no gap. A top
        // with a smaller y than the start lies above it and is skipped.
        if (xFrom.x < rx.fMinX || xFrom.x > rx.fMaxX || xFrom.z < rx.fMinZ || xFrom.z > rx.fMaxZ || rx.fTop < xFrom.y)
            continue;
        float const fDistance = rx.fTop - xFrom.y;
        // The distance already in the answer is the one to beat. It has to start out larger than
        // any wanted hit, and the order of the slabs does not matter.
        if (fDistance < pxQuery->fReach && fDistance < pxAnswer->fHitDistance)
        {
            pxAnswer->fHitDistance = fDistance;
            bHit = true;
        }
    }
    return bHit;
}

// A lock space that records registrations and answers locks at points.
struct Locks final : ZT_Attractors_Neighbours
{
    struct Lock
    {
        Tolva_Vector_3 xAt;
        unsigned int uOwner;
        float fLifetime;
        int iType;
    };
    // A point is locked when it lies strictly within a cube of side fSize centred on someone
    // else's lock. The asker's own locks are passed over, so a soldier can still use the landing
    // it reserved.
    bool IsLocked(Tolva_Vector_3 const& rxAt, unsigned int uOwner, unsigned char, float fSize) const override
    {
        for (Lock const& rx : m_axLocks)
            if (rx.uOwner != uOwner && std::fabs(rx.xAt.x - rxAt.x) < 0.5f * fSize && std::fabs(rx.xAt.y - rxAt.y) < 0.5f * fSize &&
                std::fabs(rx.xAt.z - rxAt.z) < 0.5f * fSize)
                return true;
        return false;
    }
    // Appends without looking for duplicates, so a spot reserved twice shows up as an extra entry
    // in the counts the tests check.
    void RegisterLockWithLifetime(Tolva_Vector_3 const& rxAt, unsigned int uOwner, int iType, float fLifetime, float) override
    {
        // The values follow the order of Lock's members, lifetime before type, which is the
        // reverse of the parameters.
        m_axLocks.push_back({rxAt, uOwner, fLifetime, iType});
    }
    std::vector<Lock> m_axLocks;
};

class ZT_Attractors_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xSavedPopulations = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &EnvironmentDown;
        g_axGround.clear();
        // A standing soldier 0.6 m wide and 1.8 m tall with its feet at y = 0; the head is at -1.8
        // because y points down.
        m_xWorld.SetBox(ZT_Actor_MoveTestsHandler::kuAIStandTestBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        m_xWorld.SetBox(ZT_Actor_MoveTestsHandler::kuAIStandRequiredBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        ZT_Attractors_Neighbours::Set(&m_xLocks);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        ZT_Attractors_Neighbours::Set(nullptr);
        Tolva_LOS::s_xPopulations = m_xSavedPopulations;
        Tolva_Attractor_System::Reset();
        g_axGround.clear();
    }
    // Adds the same slab to both views of the world: the list behind the lines of sight and the
    // move tests' boxes. If the two differed, a landing could pass one check and fail the other
    // for no reason the test intends.
    void AddGround(float fMinX, float fMaxX, float fMinZ, float fMaxZ, float fTop)
    {
        g_axGround.push_back({fMinX, fMaxX, fMinZ, fMaxZ, fTop});
        // The box reaches from the top to 1 m below it, towards larger y.
        m_xWorld.Add({fMinX, fTop, fMinZ}, {fMaxX, fTop + 1.0f, fMaxZ});
    }
    struct Spec
    {
        unsigned int uType;
        Tolva_Vector_3 xStart, xEnd, xNormal;
    };
    // Replaces the system's attractors with the given ones, so a test can call it repeatedly. The
    // order of the specs matters to tests that refer to an attractor by id.
    static void Load(std::vector<Spec> const& raxSpecs)
    {
        auto* const pxCompiled = new Tolva_Attractor_Compiled[raxSpecs.size()];
        for (size_t i = 0; i < raxSpecs.size(); ++i)
        {
            pxCompiled[i].m_uAttractorWord = raxSpecs[i].uType;
            pxCompiled[i].m_xStart = raxSpecs[i].xStart;
            pxCompiled[i].m_xEnd = raxSpecs[i].xEnd;
            pxCompiled[i].m_xNormal = raxSpecs[i].xNormal;
            // Ids start at 1, because 0 stands for no attractor named: the first spec is 1, the
            // second 2.
            pxCompiled[i].m_uAttractorWord2 = static_cast<unsigned int>(i + 1);
            pxCompiled[i].m_uState = Tolva_Attractor_Compiled::kuStateEnabled;
        }
        Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, static_cast<int>(raxSpecs.size()), nullptr, 0);
        // The trees are built over the attractors just set, so this has to follow SetAttractors.
        Tolva_Attractor_System::CreateBVHs();
    }

    Tolva_LOS::Populations m_xSavedPopulations{};
    World m_xWorld;
    Locks m_xLocks;
};

// A wall 1 m high along x at z = 0; the soldier stands on the floor at
// z = -1 (the floor reaches on both sides unless a case says otherwise).
TEST_F(ZT_Attractors_SystemTest, SearchChoosesAndRefusesAttractors)
{
    Tolva_Vector_3 const xAway(0, 0, 1), xTowards(0, 0, -1);
    // The two angles lie on either side of the 10 degree limit that applies once the soldier is
    // slightly past the line.
    float const fTurn = 20.0f * 3.14159265f / 180.0f, fSmallTurn = 5.0f * 3.14159265f / 180.0f;
    struct Case
    {
        char const* szName;
        Spec xAttractor;
        Tolva_Vector_3 xSoldier;
        Tolva_Vector_3 xDirection;
        bool bFound;
    };
    // The first and the seventh case differ only in the direction. A zero direction lifts the
    // facing test, while a given one requires the normal to point back at the soldier. How closely
    // matters only past the line: at z = 0.1 a 5 degree deviation passes and 20 fails, yet 20
    // passes from z = -1. The shortest usable axis is 0.3 m, inclusive. The ledge at y = 0.5 is
    // refused because larger y is lower than the soldier's feet.
    Case const axCases[] = {
        {"a vault", {kuVault, {-1, -1, 0}, {1, -1, 0}, xAway}, {0, 0, -1}, {}, true},
        {"a 0.29 m vault", {kuVault, {0, -1, 0}, {0.29f, -1, 0}, xAway}, {0, 0, -1}, {}, false},
        {"a 0.3 m vault", {kuVault, {0, -1, 0}, {0.3f, -1, 0}, xAway}, {0, 0, -1}, {}, true},
        {"a vault ledge alone", {kuVaultLedge, {-1, -1, 0}, {1, -1, 0}, xAway}, {0, 0, -1}, {}, false},
        {"a ledge (normal reversed)", {kuLedge, {-1, -1, 0}, {1, -1, 0}, xTowards}, {0, 0, -1}, {}, true},
        {"a ledge below the soldier", {kuLedge, {-1, 0.5f, 0}, {1, 0.5f, 0}, xTowards}, {0, 0, -1}, {}, false},
        {"facing the way: refused", {kuVault, {-1, -1, 0}, {1, -1, 0}, xAway}, {0, 0, -1}, xAway, false},
        {"facing the soldier, ahead", {kuVault, {-1, -1, 0}, {1, -1, 0}, xTowards}, {0, 0, -1}, xAway, true},
        {"facing within 10 degrees, slightly behind",
         {kuVault, {-1, -1, 0}, {1, -1, 0}, {std::sin(fSmallTurn), 0, -std::cos(fSmallTurn)}}, {0, 0, 0.1f}, xAway, true},
        {"facing 20 degrees away, slightly behind",
         {kuVault, {-1, -1, 0}, {1, -1, 0}, {std::sin(fTurn), 0, -std::cos(fTurn)}}, {0, 0, 0.1f}, xAway, false},
        {"facing 20 degrees away, ahead", {kuVault, {-1, -1, 0}, {1, -1, 0}, {std::sin(fTurn), 0, -std::cos(fTurn)}}, {0, 0, -1}, xAway,
         true},
    };
    for (Case const& rxCase : axCases)
    {
        g_axGround.clear();
        AddGround(-20, 20, -20, 20, 0.0f);
        Load({rxCase.xAttractor});
        ZT_Attractors_AICallbackData xSearch;
        xSearch.CollectAttractors(42, rxCase.xSoldier, rxCase.xDirection, 3.0f);
        // A search that finds nothing reports type 0.
        EXPECT_EQ(rxCase.bFound ? rxCase.xAttractor.uType : 0u, xSearch.m_uFoundType) << rxCase.szName;
        // No locks are registered here, so a refusal for shape or facing must not be reported as a
        // locked one.
        EXPECT_FALSE(xSearch.m_bLocked) << rxCase.szName;
    }
}

TEST_F(ZT_Attractors_SystemTest, LandingPointsAndTheDropTest)
{
    struct Case
    {
        char const* szName;
        std::vector<Spec> axAttractors;
        bool bFarGround; // the floor beyond z = 0.2
        bool bFound;
        float fLandZ;
    };
    Spec const xVault{kuVault, {-1, -1, 0}, {1, -1, 0}, {0, 0, 1}};
    // A vault lands along its normal and a ledge against it, so both end at positive z here. With
    // a linked far side at 0.5 the landing moves in to 0.75, which is 0.25 past that ledge. The
    // drops are counted from 0.25 m above the axis: 1.65 + 0.25 = 1.9 is accepted and 2.0 + 0.25 =
    // 2.25 refused.
    Case const axCases[] = {
        {"no far-side ledge: 1.25 beyond", {xVault}, true, true, 1.25f},
        {"far-side ledge 0.5 off: 0.75 beyond", {xVault, {kuVaultLedge, {-1, -1, 0.5f}, {1, -1, 0.5f}, {0, 0, -1}}}, true, true, 0.75f},
        {"a far-side ledge not facing back is not linked", {xVault, {kuVaultLedge, {-1, -1, 0.5f}, {1, -1, 0.5f}, {0, 0, 1}}}, true, true,
         1.25f},
        {"a ledge lands 1.5 beyond", {{kuLedge, {-1, -1, 0}, {1, -1, 0}, {0, 0, -1}}}, true, true, 1.5f},
        {"a drop of 1.9 m", {{kuVault, {-1, -1.65f, 0}, {1, -1.65f, 0}, {0, 0, 1}}}, true, true, 1.25f},
        {"a drop of 2.25 m", {{kuVault, {-1, -2.0f, 0}, {1, -2.0f, 0}, {0, 0, 1}}}, true, false, 0.0f},
        {"no ground beyond", {xVault}, false, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        g_axGround.clear();
        // The near slab ends at z = 0.2, short of the closest landing at 0.75, so leaving out the
        // far one takes the ground from under the landing.
        AddGround(-20, 20, -20, 0.2f, 0.0f);
        if (rxCase.bFarGround)
            AddGround(-20, 20, 0.2f, 20, 0.0f);
        Load(rxCase.axAttractors);
        ZT_Attractors_AICallbackData xSearch;
        xSearch.CollectAttractors(42, {0, 0, -1}, {}, 3.0f);
        // Index 0 is the attractor expected to be found; a second entry is there only as a
        // possible far side.
        EXPECT_EQ(rxCase.bFound ? rxCase.axAttractors[0].uType : 0u, xSearch.m_uFoundType) << rxCase.szName;
        // The position and normal are compared only when something was found.
        if (!rxCase.bFound)
            continue;
        EXPECT_NEAR(rxCase.fLandZ, xSearch.m_xFoundPosition.z, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(0.0f, xSearch.m_xFoundPosition.y, 1e-4f) << rxCase.szName;
        // The attractor's own normal, not the reversed one of a ledge.
        EXPECT_EQ(rxCase.axAttractors[0].xNormal.z, xSearch.m_xFoundNormal.z) << rxCase.szName;
    }
    // The best distance is the soldier's from the axis.
    AddGround(-20, 20, -20, 20, 0.0f);
    Load({xVault});
    ZT_Attractors_AICallbackData xSearch;
    xSearch.CollectAttractors(42, {0, 0, -1}, {}, 3.0f);
    // From (0, 0, -1) the nearest point of the axis is (0, -1, 0): 1 m up and 1 m ahead, hence the
    // root of 2. Height is part of the distance.
    EXPECT_NEAR(std::sqrt(2.0f), xSearch.m_fBestDistance, 1e-4f);
}

TEST_F(ZT_Attractors_SystemTest, NearestAttractorWinsAndLocksRefuse)
{
    AddGround(-20, 20, -20, 20, 0.0f);
    // The farther wall comes first in the list, so winning by load order would give 3.25 and not
    // 1.25. The distances are about 3.16 and 1.41, both within the radius of 5.
    Load({{kuVault, {-1, -1, 2}, {1, -1, 2}, {0, 0, 1}}, {kuVault, {-1, -1, 0}, {1, -1, 0}, {0, 0, 1}}});
    ZT_Attractors_AICallbackData xSearch;
    xSearch.CollectAttractors(42, {0, 0, -1}, {}, 5.0f);
    EXPECT_NEAR(1.25f, xSearch.m_xFoundPosition.z, 1e-4f) << "the nearer wall";

    // The nearer wall's landing is someone else's: the farther one is taken
    // and the refusal is remembered.
    m_xLocks.m_axLocks.push_back({{0, -1.25f, 1.25f}, 7, 120.0f, 1});
    // The same search object is used again throughout, so CollectAttractors has to clear the
    // previous result itself. The last search before the reload depends on it: m_bLocked must fall
    // back to false.
    xSearch.CollectAttractors(42, {0, 0, -1}, {}, 5.0f);
    EXPECT_EQ(kuVault, xSearch.m_uFoundType);
    EXPECT_NEAR(3.25f, xSearch.m_xFoundPosition.z, 1e-4f);
    // The flag tells that some candidate was refused for its lock, even though another one was
    // found.
    EXPECT_TRUE(xSearch.m_bLocked);
    // The owner's own lock does not refuse.
    m_xLocks.m_axLocks[0].uOwner = 42;
    xSearch.CollectAttractors(42, {0, 0, -1}, {}, 5.0f);
    EXPECT_NEAR(1.25f, xSearch.m_xFoundPosition.z, 1e-4f);
    EXPECT_FALSE(xSearch.m_bLocked);

    // Only a locked candidate: nothing found, yet a locked one was seen.
    Load({{kuVault, {-1, -1, 0}, {1, -1, 0}, {0, 0, 1}}});
    m_xLocks.m_axLocks[0].uOwner = 7;
    xSearch.CollectAttractors(42, {0, 0, -1}, {}, 5.0f);
    ZT_Attractors_AICallbackOutputData xOut;
    // The output record carries the flag along with the type, so the caller chooses: with true a
    // locked candidate counts as found, with false only a usable one does.
    xOut.Set(xSearch);
    EXPECT_EQ(0u, xOut.m_uFoundType);
    EXPECT_TRUE(xOut.HasFoundAttractor(true));
    EXPECT_FALSE(xOut.HasFoundAttractor(false));
}

// Close combat looks for an AI attractor within 2 m of the attractor the
// threat's vision record names (id 1, a marker of no AI kind, here 1 m short
// of a vault); the named one must exist, and one farther off finds nothing.
TEST_F(ZT_Attractors_SystemTest, CloseCombatSearchesAboutTheNamedAttractor)
{
    // This type is none that the search looks for, so the marker can be the centre of a search
    // without being its result.
    constexpr unsigned int kuMarker = 0x12345678u;
    struct Case
    {
        char const* szName;
        unsigned int uNamedID;
        float fNamedZ;
        bool bEngineAttractor;
        bool bFound;
    };
    // bEngineAttractor tells whether the named id exists and bFound whether a vault or ledge lies
    // near it. The second case separates them: the marker is there, but the vault is too far from
    // it.
    Case const axCases[] = {
        {"a vault 1 m off", 1, -1.0f, true, true},
        {"a vault 6 m off", 1, -6.0f, true, false},
        {"no such attractor", 7, -1.0f, false, false},
        {"none named", 0, -1.0f, false, false},
    };
    Kovo_Project_Brain xBrain(nullptr);
    for (Case const& rxCase : axCases)
    {
        // The checks below carry no text of their own; the trace adds the case's name to a
        // failure.
        SCOPED_TRACE(rxCase.szName);
        g_axGround.clear();
        AddGround(-20, 20, -20, 20, 0.0f);
        // The marker has to come first to get id 1; the vault becomes 2. Id 7 matches neither.
        Load({{kuMarker, {-1, 0, rxCase.fNamedZ}, {1, 0, rxCase.fNamedZ}, {0, 0, 1}}, {kuVault, {-1, -1, 0}, {1, -1, 0}, {0, 0, 1}}});
        ZT_CloseCombat_Neighbours::ThreatVision xVision;
        xVision.uAttractorID = rxCase.uNamedID;
        ZT_CloseCombat_Neighbours::Attractor xFound;
        ZT_CloseCombat_Neighbours xWorld;
        xWorld.FindAttractor(xBrain, xVision, xFound);
        EXPECT_EQ(xFound.bEngineAttractor, rxCase.bEngineAttractor);
        EXPECT_EQ(xFound.bFound, rxCase.bFound);
        // Without a find there is no landing or direction to compare.
        if (!rxCase.bFound)
            continue;
        EXPECT_NEAR(1.25f, xFound.xPosition.z, 1e-4f) << "the vault's landing";
        EXPECT_EQ(1.0f, xFound.xDirection.z) << "the vault's normal";
    }
}

TEST_F(ZT_Attractors_SystemTest, HorizontalBestPosition)
{
    Tolva_Attractor_Compiled xAttractor;
    xAttractor.m_xStart = Tolva_Vector_3(0, -1, 0);
    xAttractor.m_xEnd = Tolva_Vector_3(2, -1, 0);
    struct Case
    {
        Tolva_Vector_3 xPoint;
        bool bClamp;
        bool bOn;
        float fX;
    };
    // The point is projected on the axis in the horizontal plane, so (2, 5, 0) lies on it although
    // it is 6 m lower, and the end itself counts. Beyond an end the answer is false without
    // clamping; with it, x = -1 gives 0 and x = 3 gives 2.
    Case const axCases[] = {
        {{1, 0, 3}, false, true, 1.0f}, {{-1, 0, 3}, false, false, 99.0f}, {{-1, 0, 3}, true, true, 0.0f},
        {{3, 0, 3}, true, true, 2.0f},  {{2, 5, 0}, false, true, 2.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // 99 lies off the axis, so finding it afterwards proves that a refusal did not write to
        // the result.
        Tolva_Vector_3 xResult(99, 99, 99);
        EXPECT_EQ(rxCase.bOn, ZT_Attractors_System::GetHorizontalAttractorBestPosition(rxCase.xPoint, xAttractor, xResult, rxCase.bClamp));
        EXPECT_EQ(rxCase.fX, xResult.x);
    }
    // An axis of no length is no line: nothing lies on it, clamped or not.
    xAttractor.m_xEnd = xAttractor.m_xStart;
    for (bool bClamp : {false, true})
    {
        Tolva_Vector_3 xResult(99, 99, 99);
        EXPECT_FALSE(ZT_Attractors_System::GetHorizontalAttractorBestPosition({0, -1, 0}, xAttractor, xResult, bClamp));
        EXPECT_EQ(99.0f, xResult.x);
    }
}

// Needs no fixture: the record is only written to a stream and read back.
TEST(ZT_Attractors_OutputRecord, RoundTripAndRefusals)
{
    ZT_Attractors_AICallbackOutputData xOut;
    xOut.m_uFoundType = kuLedge;
    xOut.m_bLocked = true;
    xOut.m_xPosition = Tolva_Vector_3(1, 2, 3);
    xOut.m_xNormal = Tolva_Vector_3(0, 0, -1);
    Tolva_Chunk_Memory_Stream xStream(64u);
    xStream << xOut;
    std::vector<unsigned char> aucRecord(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition());
    // The version, the type, one byte for the flag and two vectors of three floats: 33 bytes.
    ASSERT_EQ(4u + 4u + 1u + 24u, aucRecord.size());
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucRecord.data()), static_cast<unsigned int>(aucRecord.size()));
        ZT_Attractors_AICallbackOutputData xIn2;
        xIn >> xIn2;
        EXPECT_EQ(kuLedge, xIn2.m_uFoundType);
        EXPECT_TRUE(xIn2.m_bLocked);
        EXPECT_EQ(3.0f, xIn2.m_xPosition.z);
        EXPECT_EQ(-1.0f, xIn2.m_xNormal.z);
        // Asking with true covers both fields: Reset has to clear the type and the locked flag for
        // the answer to be false.
        xIn2.Reset();
        EXPECT_FALSE(xIn2.HasFoundAttractor(true));
    }
    // Version 2 and a record cut short leave the fields alone.
    std::vector<unsigned char> aucVersion2 = aucRecord;
    // The version leads the record with its low byte first, so changing byte 0 is enough.
    aucVersion2[0] = 2;
    // Only the last byte of the normal is missing. Everything before it can be read, so Read must
    // not store fields until the whole record has arrived.
    std::vector<unsigned char> aucShort(aucRecord.begin(), aucRecord.end() - 1);
    for (std::vector<unsigned char> const* paucBad : {&aucVersion2, &aucShort})
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(paucBad->data()), static_cast<unsigned int>(paucBad->size()));
        ZT_Attractors_AICallbackOutputData xKept;
        // 5 is neither the recorded type nor the 0 of an empty record, so it shows that the field
        // was left alone.
        xKept.m_uFoundType = 5;
        EXPECT_FALSE(xKept.Read(xIn));
        EXPECT_EQ(5u, xKept.m_uFoundType);
        EXPECT_FALSE(xKept.m_bLocked);
    }
}

// Reserving landing points needs a server actor, hence the local server with physics underneath.
class ZT_Attractors_LockingTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Attractors_Neighbours::Set(&m_xLocks);
    }
    void TearDown() override
    {
        // Undone in reverse: the locks and the attractors go while the server is still up, and the
        // base fixture comes last.
        ZT_Attractors_Neighbours::Set(nullptr);
        Tolva_Attractor_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    Locks m_xLocks;
};

TEST_F(ZT_Attractors_LockingTest, LandingPointsAlongTheAxisAreReserved)
{
    // A 5 m vault and a 5 m ledge ahead of the soldier (+z), and a vault
    // facing back at it.
    Tolva_Attractor_Compiled* const pxCompiled = new Tolva_Attractor_Compiled[4];
    auto Set = [&](int i, unsigned int uType, float fZ, float fNormalZ) {
        pxCompiled[i].m_uAttractorWord = uType;
        pxCompiled[i].m_xStart = Tolva_Vector_3(0, -1, fZ);
        pxCompiled[i].m_xEnd = Tolva_Vector_3(5, -1, fZ);
        pxCompiled[i].m_xNormal = Tolva_Vector_3(0, 0, fNormalZ);
    };
    // Seen from the soldier, the first two can be crossed going +z. The vault at 9 faces back and
    // serves only a direction of -z. The vault ledge gets no reservation of its own.
    Set(0, kuVault, 2, 1);
    Set(1, kuLedge, 4, -1);
    Set(2, kuVault, 9, -1);
    Set(3, kuVaultLedge, 11, 1);
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 4, nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();

    ZT_Attractors_AICallbackLockingData xLocking;
    xLocking.LockAttractors(61, {0, 0, 0}, {}, 10.0f);
    EXPECT_TRUE(m_xLocks.m_axLocks.empty()) << "no server actor: nothing reserved";

    // Constructing the actor with id 61 makes it known to the server; the same call that reserved
    // nothing above now finds it.
    ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 61);
    xActor.SetPosition(Tolva_Vector_3(0.5f, 0, -1));
    xLocking.LockAttractors(61, {0, 0, 0}, {}, 10.0f);
    // Steps of 2.1 m below 5 m: 0, 2.1, 4.2 on the vault (1.25 beyond,
    // 0.75 lower) and on the ledge (1.25 back over its reversed normal).
    ASSERT_EQ(6u, m_xLocks.m_axLocks.size());
    float const afX[] = {0.0f, 2.1f, 4.2f};
    for (int i = 0; i < 3; ++i)
    {
        // The three points of the vault come first, then the three of the ledge, so point i of the
        // ledge is entry i + 3.
        Locks::Lock const& rxVault = m_xLocks.m_axLocks[static_cast<size_t>(i)];
        EXPECT_NEAR(afX[i], rxVault.xAt.x, 1e-4f);
        // The axis is at y = -1, and 0.75 lower is -0.25 because y grows downwards. In z the
        // landing is 2 + 1.25 = 3.25.
        EXPECT_NEAR(-0.25f, rxVault.xAt.y, 1e-4f);
        EXPECT_NEAR(3.25f, rxVault.xAt.z, 1e-4f);
        EXPECT_EQ(61u, rxVault.uOwner);
        EXPECT_EQ(120.0f, rxVault.fLifetime);
        EXPECT_EQ(1, rxVault.iType);
        Locks::Lock const& rxLedge = m_xLocks.m_axLocks[static_cast<size_t>(i + 3)];
        // The ledge's points are not lowered: they stay at the height of the axis, at z = 4 + 1.25
        // = 5.25.
        EXPECT_NEAR(-1.0f, rxLedge.xAt.y, 1e-4f);
        EXPECT_NEAR(5.25f, rxLedge.xAt.z, 1e-4f);
    }
    // Spots someone holds already are not taken again; a locking direction
    // replaces the one towards each attractor.
    xLocking.LockAttractors(62, {0, 0, 0}, {}, 10.0f);
    EXPECT_EQ(6u, m_xLocks.m_axLocks.size()) << "no actor 62";
    // With -z as the direction the vault at 9 is the only match, and its points are added behind
    // the six.
    xLocking.LockAttractors(61, {0, 0, 0}, {0, 0, -1}, 10.0f);
    ASSERT_EQ(6u + 3u, m_xLocks.m_axLocks.size()) << "only the vault facing back";
    // 9 - 1.25: the landing follows the normal, which points to -z here.
    EXPECT_NEAR(7.75f, m_xLocks.m_axLocks[6].xAt.z, 1e-4f);
}
TEST_F(ZT_Attractors_LockingTest, TheSampleCommandSearchesAndReservesFromACharacter)
{
    Tolva_Attractor_Compiled* const pxCompiled = new Tolva_Attractor_Compiled[1];
    pxCompiled[0].m_uAttractorWord = kuVault;
    pxCompiled[0].m_xStart = Tolva_Vector_3(0, -1, 2);
    pxCompiled[0].m_xEnd = Tolva_Vector_3(3, -1, 2);
    pxCompiled[0].m_xNormal = Tolva_Vector_3(0, 0, 1);
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 1, nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();
    ZT_Attractors_SampleCommand::Register();
    // The id is looked up among the server's actors; the command reports failure and reserves
    // nothing when there is none.
    EXPECT_FALSE(ZT_Attractors_SampleCommand::Run(63, false, false)) << "no such character";
    EXPECT_TRUE(m_xLocks.m_axLocks.empty());
    {
        // The inner scope ends the actor's life before the command is removed.
        ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 63);
        xActor.SetPosition(Tolva_Vector_3(1, 0, 0));
        // Goes through the console, so the registration and the reading of the id from the text
        // are tested along with the search.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Sample.Attractors 63"));
        // Its landing points along the vault are reserved for it: 0 and 2.1.
        ASSERT_EQ(2u, m_xLocks.m_axLocks.size());
        EXPECT_EQ(63u, m_xLocks.m_axLocks[0].uOwner);
    }
    // The command is registered with the console globally and would otherwise outlive this test.
    ZT_Attractors_SampleCommand::Remove();
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Sample.Attractors 63")) << "no longer registered";
}
} // namespace zt_attractors_system_test
