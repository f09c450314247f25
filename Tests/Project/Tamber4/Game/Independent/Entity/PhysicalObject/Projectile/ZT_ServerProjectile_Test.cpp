#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Fuse.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Impact.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_SaveRecord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_serverprojectile_test
{
using Record = ZT_ServerProjectile_SaveRecord;
using Fuse = ZT_ServerProjectile_Fuse;

// The word standing in for the physical object's record between head and tail.
constexpr unsigned int kuBody = 0xB0D1B0D1u;

std::vector<unsigned char> Bytes(unsigned int uVersion, int iLeadingBool, bool bBody, int iTail)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << uVersion;
    if (iLeadingBool >= 0)
        xOut << (iLeadingBool != 0);
    if (bBody)
        xOut << kuBody;
    if (iTail >= 0)
        xOut << static_cast<unsigned char>(iTail);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Every version's layout, and records cut short: the saved flag changes only
// from a whole version-4 record, and the body is found where it belongs.
TEST(ZT_ServerProjectileTest, SaveRecordVersions)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> axBytes;
        Record::EHead eHead;
        bool bTailOk;
        bool bFlag; // starting as false
    };
    Case const axCases[] = {
        {"v4 flag set", Bytes(4, -1, true, 1), Record::HEAD_READ, true, true},
        {"v4 any non-zero byte", Bytes(4, -1, true, 0x7F), Record::HEAD_READ, true, true},
        {"v4 flag clear", Bytes(4, -1, true, 0), Record::HEAD_READ, true, false},
        {"v3 body only", Bytes(3, -1, true, -1), Record::HEAD_READ, true, false},
        {"v2 body only", Bytes(2, -1, true, -1), Record::HEAD_READ, true, false},
        {"v1 leading bool dropped", Bytes(1, 1, true, -1), Record::HEAD_READ, true, false},
        {"v0 leading bool dropped", Bytes(0, 1, true, -1), Record::HEAD_READ, true, false},
        {"v5 not read", Bytes(5, -1, true, 1), Record::HEAD_NEWER, true, false},
        {"v4 without its flag", Bytes(4, -1, true, -1), Record::HEAD_READ, false, false},
        {"v1 without its bool", Bytes(1, -1, false, -1), Record::HEAD_CUT_SHORT, false, false},
        {"three bytes", {4, 0, 0}, Record::HEAD_CUT_SHORT, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Chunk_Memory_Stream xIn(rxCase.axBytes.data(), static_cast<unsigned int>(rxCase.axBytes.size()));
        unsigned int uVersion = 99;
        ASSERT_EQ(Record::ReadHead(xIn, uVersion, 7), rxCase.eHead);
        if (rxCase.eHead != Record::HEAD_READ)
            continue;
        unsigned int uBody = 0;
        xIn >> uBody;
        EXPECT_EQ(uBody, kuBody);
        bool bFlag = false;
        EXPECT_EQ(Record::ReadTail(xIn, uVersion, bFlag, 7), rxCase.bTailOk);
        EXPECT_EQ(bFlag, rxCase.bFlag);
    }
    // A cut-short tail leaves a set flag set.
    std::vector<unsigned char> const axShort = Bytes(4, -1, true, -1);
    Tolva_Chunk_Memory_Stream xIn(axShort.data(), static_cast<unsigned int>(axShort.size()));
    unsigned int uVersion = 0;
    unsigned int uBody = 0;
    bool bFlag = true;
    ASSERT_EQ(Record::ReadHead(xIn, uVersion, 7), Record::HEAD_READ);
    xIn >> uBody;
    EXPECT_FALSE(Record::ReadTail(xIn, uVersion, bFlag, 7));
    EXPECT_TRUE(bFlag);
}

TEST(ZT_ServerProjectileTest, SaveRecordWritesTheNewestVersion)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    Record::WriteHead(xOut);
    xOut << kuBody;
    Record::WriteTail(xOut, true);
    std::vector<unsigned char> const axBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    EXPECT_EQ(axBytes, Bytes(4, -1, true, 1));
}

ZT_GenericProjectileData Data(unsigned int uMode, float fLaunchFuse, float fDelay)
{
    ZT_GenericProjectileData xData;
    xData.m_uFlags = uMode << ZT_GenericProjectileData::kuTriggerModeShift;
    xData.m_fLaunchFuseTime = fLaunchFuse;
    xData.m_fTriggerDelay = fDelay;
    return xData;
}

// Steps of 0.25 s (exact in binary) until the fuse answers; a bounce of a
// listed step comes before that step's fuse update, as in the entity's
// update; velocity Y and rest as given. The answer is the step (from 1)
// at which the trigger falls due, 0 at launch, -1 never within 100 steps.
struct FuseCase
{
    char const* szName;
    unsigned int uMode;
    float fLaunchFuse;
    float fDelay;
    float fVelocityY;
    int iRestFromStep; // -1 never at rest
    std::vector<int> aiBounces;
    bool bDisarmed;
    int iTriggerStep;
};

int RunFuse(FuseCase const& rxCase)
{
    ZT_GenericProjectileData const xData = Data(rxCase.uMode, rxCase.fLaunchFuse, rxCase.fDelay);
    Fuse xFuse;
    xFuse.SetDisarmed(rxCase.bDisarmed);
    if (xFuse.OnLaunch(xData) == Fuse::ACTION_TRIGGER)
        return 0;
    for (int iStep = 1; iStep <= 100; ++iStep)
    {
        Fuse::EAction eAction = Fuse::ACTION_NONE;
        for (int iBounce : rxCase.aiBounces)
            if (iBounce == iStep)
                eAction = xFuse.OnImpact(xData);
        if (eAction == Fuse::ACTION_TRIGGER)
            return iStep;
        bool const bAtRest = rxCase.iRestFromStep >= 0 && iStep >= rxCase.iRestFromStep;
        if (xFuse.Step(xData, 0.25f, rxCase.fVelocityY, bAtRest) == Fuse::ACTION_TRIGGER)
            return iStep;
    }
    return -1;
}

TEST(ZT_ServerProjectileTest, FuseModes)
{
    FuseCase const axCases[] = {
        {"launch, 3 s, bounces do not matter", 0, 3.0f, 1.0f, 1.0f, -1, {2, 5}, false, 12},
        {"launch, no fuse time: at once", 0, 0.0f, 1.0f, 1.0f, -1, {}, false, 0},
        {"both, a bounce at step 4 restarts 2 s", 4, 3.0f, 2.0f, 1.0f, -1, {4}, false, 11},
        {"both, no delay: the bounce triggers", 4, 3.0f, 0.0f, 1.0f, -1, {4}, false, 4},
        {"impact, 1 s from the first bounce", 1, 0.0f, 1.0f, 1.0f, -1, {6}, false, 9},
        {"impact, never hits: never", 1, 0.0f, 1.0f, 1.0f, -1, {}, false, -1},
        {"apex, thrown down: starts on the first step", 3, 0.0f, 1.0f, 2.0f, -1, {}, false, 5},
        {"apex, rising: never", 3, 0.0f, 1.0f, -2.0f, -1, {}, false, -1},
        {"rest, never sleeps: 10 s then the delay", 2, 0.0f, 1.0f, 0.0f, -1, {}, false, 44},
        {"rest, asleep at 2 s", 2, 0.0f, 1.0f, 0.0f, 8, {}, false, 12},
        {"rest, asleep, no delay: at once", 2, 0.0f, 0.0f, 0.0f, 3, {}, false, 3},
        {"disarmed: never", 0, 3.0f, 1.0f, 1.0f, 1, {2}, true, -1},
        {"disarmed rest: never", 2, 0.0f, 0.0f, 0.0f, 1, {}, true, -1},
    };
    for (FuseCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(RunFuse(rxCase), rxCase.iTriggerStep);
    }
}

// Once triggered nothing restarts it, and a fuse it kept ends in removal.
TEST(ZT_ServerProjectileTest, TriggeredFuseOnlyRemoves)
{
    ZT_GenericProjectileData const xData = Data(4, 0.0f, 1.0f);
    Fuse xFuse;
    EXPECT_EQ(xFuse.Start(0.5f), Fuse::ACTION_NONE);
    xFuse.SetTriggered();
    EXPECT_EQ(xFuse.OnImpact(xData), Fuse::ACTION_NONE);
    EXPECT_EQ(xFuse.Start(0.0f), Fuse::ACTION_NONE);
    EXPECT_EQ(xFuse.Step(xData, 0.25f, 0.0f, false), Fuse::ACTION_NONE);
    EXPECT_EQ(xFuse.Step(xData, 0.25f, 0.0f, false), Fuse::ACTION_DESTROY);
    EXPECT_EQ(xFuse.Step(xData, 0.25f, 0.0f, false), Fuse::ACTION_NONE);
}

// Equal counts run exactly that often; a span draws a bound per pass; data
// asking for more than the cap gets the cap.
TEST(ZT_ServerProjectileTest, TriggerPasses)
{
    struct Case
    {
        unsigned int uMin, uMax, uLow, uHigh;
    };
    Case const axCases[] = {
        {1, 1, 1, 1},
        {3, 3, 3, 3},
        {0, 0, 0, 0},
        {5, 2, 5, 5},           // the larger is the minimum
        {1, 0x80000000u, 1, 1}, // a maximum negative as signed counts as below
        {20, 20, 16, 16},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 16, 16}, // a bound of 2^32 - 1: capped
        {0, 5, 0, 5},
    };
    Tolva_RandomGenerator xGenerator(5u, 9u);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(::testing::Message() << rxCase.uMin << ", " << rxCase.uMax);
        for (int i = 0; i < 20; ++i)
        {
            unsigned int const uPasses = Fuse::TriggerPasses(xGenerator, rxCase.uMin, rxCase.uMax);
            EXPECT_GE(uPasses, rxCase.uLow);
            EXPECT_LE(uPasses, rxCase.uHigh);
        }
    }
}

TEST(ZT_ServerProjectileTest, LaunchNumbers)
{
    using Launch = ZT_ServerProjectile_Launch;
    Tolva_Matrix_3x3 xTurned; // forward along +X
    xTurned.m[0] = 0.0f, xTurned.m[2] = 1.0f, xTurned.m[6] = -1.0f, xTurned.m[8] = 0.0f;
    EXPECT_EQ(Launch::Velocity(Tolva_Vector_3(), xTurned, 20.0f), Tolva_Vector_3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(Launch::Velocity(Tolva_Vector_3(), Tolva_Matrix_3x3(), 20.0f), Tolva_Vector_3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(Launch::Velocity(Tolva_Vector_3(0.0f, -1e-20f, 0.0f), xTurned, 20.0f), Tolva_Vector_3(0.0f, -1e-20f, 0.0f));
    EXPECT_EQ(Launch::ClientFuse(true, 3.0f), -1.0f);
    EXPECT_EQ(Launch::ClientFuse(false, 3.0f), 3.0f);
    EXPECT_EQ(Launch::Direction(Tolva_Vector_3()), Tolva_Vector_3());
    EXPECT_EQ(Launch::Direction(Tolva_Vector_3(0.0f, 0.0f, -4.0f)), Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(Launch::InverseMass(4.0f), 0.25f);
    EXPECT_EQ(Launch::InverseMass(0.0f), 1.0f);
    EXPECT_EQ(Launch::InverseMass(-2.0f), 1.0f);
    EXPECT_EQ(Launch::InverseMass(std::nanf("")), 1.0f);

    // r = (0, -0.01, 0): r x (0, 0, 10) = (-0.1, 0, 0), mass 2, inertia x3.
    Tolva_Matrix_3x3 xInertia;
    xInertia.m[0] = xInertia.m[4] = xInertia.m[8] = 3.0f;
    Tolva_Vector_3 const xSpin = Launch::MomentumSpin(xInertia, Tolva_Vector_3(0.0f, 0.0f, 10.0f), 0.5f);
    EXPECT_NEAR(xSpin.x, -0.6f, 1e-6f);
    EXPECT_EQ(xSpin.y, 0.0f);
    EXPECT_EQ(xSpin.z, 0.0f);
    EXPECT_NEAR(Launch::MomentumSpin(xInertia, Tolva_Vector_3(0.0f, 0.0f, 10.0f), 0.0f).x, -0.3f, 1e-6f);
}

// A request with a zero velocity launches at the data's speed along the body
// orientation's forward axis, chosen before a reverse alignment turns both
// orientations round; the client fuse follows the request's flag.
TEST(ZT_ServerProjectileTest, LaunchFromRequest)
{
    ZT_Message_CreateGenericProjectile xRequest;
    float const fHalf = 0.70710678f; // a quarter turn about Y: forward +Z -> +X
    xRequest.m_afOrientation[1] = fHalf;
    xRequest.m_afOrientation[3] = fHalf;
    xRequest.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xRequest.m_xVisualStartPosition = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
    xRequest.m_fDamageMultiplier = 2.0f;
    ZT_GenericProjectileData xData;
    xData.m_fTriggerDelay = 3.0f;
    struct Case
    {
        char const* szName;
        bool bReverse;
        bool bNoClientFuse;
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 xExpected;
        float fForwardX; // the body's forward X after the launch
        float fVisualForwardZ;
        float fClientFuse;
    };
    Case const axCases[] = {
        {"zero velocity", false, false, {}, {20.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 3.0f},
        {"given velocity kept", false, true, {0.0f, -1.0f, 2.0f}, {0.0f, -1.0f, 2.0f}, 1.0f, 1.0f, -1.0f},
        {"reverse alignment", true, false, {}, {20.0f, 0.0f, 0.0f}, -1.0f, -1.0f, 3.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        xData.m_uFlags = rxCase.bReverse ? ZT_GenericProjectileData::kuReverseAlignment : 0u;
        xRequest.m_bNoClientFuse = rxCase.bNoClientFuse;
        xRequest.m_xVelocity = rxCase.xVelocity;
        ZT_ServerProjectile_Launch::Arguments const xArgs = ZT_ServerProjectile_Launch::FromRequest(xRequest, xData);
        EXPECT_NEAR(xArgs.xVelocity.x, rxCase.xExpected.x, 1e-4f);
        EXPECT_NEAR(xArgs.xVelocity.y, rxCase.xExpected.y, 1e-4f);
        EXPECT_NEAR(xArgs.xVelocity.z, rxCase.xExpected.z, 1e-4f);
        EXPECT_NEAR(xArgs.xOrientation.GetColumn(2).x, rxCase.fForwardX, 1e-4f);
        EXPECT_NEAR(xArgs.xVisualStartOrientation.GetColumn(2).z, rxCase.fVisualForwardZ, 1e-4f);
        EXPECT_EQ(xArgs.fClientFuse, rxCase.fClientFuse);
        EXPECT_EQ(xArgs.xPosition, xRequest.m_xPosition);
        EXPECT_EQ(xArgs.xVisualStartPosition, xRequest.m_xVisualStartPosition);
        EXPECT_EQ(xArgs.fDamageMultiplier, 2.0f);
    }
}

// Each component lies between its bounds whichever way round they are, is
// drawn in x, y, z order, and the vector keeps its length when turned.
TEST(ZT_ServerProjectileTest, RandomSpinDrawsWithinBounds)
{
    Tolva_Vector_3 const xMin(1.0f, 5.0f, -2.0f);
    Tolva_Vector_3 const xMax(2.0f, 4.0f, -2.0f);
    Tolva_RandomGenerator xGenerator(11u, 22u);
    Tolva_RandomGenerator xCopy(xGenerator);
    Tolva_Vector_3 const xSpin = ZT_ServerProjectile_Launch::RandomSpin(xGenerator, xMin, xMax, Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    float const afF[3] = {xCopy.GetUnitFloat(), xCopy.GetUnitFloat(), xCopy.GetUnitFloat()};
    Tolva_Vector_3 const xLocal(1.0f + afF[0], 4.0f + afF[1], -2.0f);
    EXPECT_NEAR(xSpin.Magnitude(), xLocal.Magnitude(), 1e-4f);
    Tolva_RandomGenerator xAfter(xCopy);
    EXPECT_EQ(xGenerator.Step(), xAfter.Step()); // exactly three draws
    for (int i = 0; i < 50; ++i)
    {
        Tolva_Vector_3 const xOne = ZT_ServerProjectile_Launch::RandomSpin(xGenerator, xMin, xMax, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
        EXPECT_GE(xOne.Magnitude(), Tolva_Vector_3(1.0f, 4.0f, -2.0f).Magnitude() - 1e-4f);
        EXPECT_LE(xOne.Magnitude(), Tolva_Vector_3(2.0f, 5.0f, -2.0f).Magnitude() + 1e-4f);
    }
}
TEST(ZT_ServerProjectileTest, ImpactSpeedClamp)
{
    using Impact = ZT_ServerProjectile_Impact;
    struct Case
    {
        Tolva_Vector_3 xIn;
        float fMax;
        Tolva_Vector_3 xOut;
    };
    Case const axCases[] = {
        {{0.0f, 9.0f, 0.0f}, 5.0f, {0.0f, 5.0f, 0.0f}},     // faster: leaves at the limit
        {{3.0f, 0.0f, -4.0f}, 5.0f, {3.0f, 0.0f, -4.0f}},   // exactly at it: kept
        {{6.0f, 0.0f, -8.0f}, 5.0f, {3.0f, 0.0f, -4.0f}},   // direction kept
        {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},     // at rest with no speed allowed
        {{0.0f, 2.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},     // stopped
        {{0.0f, 2.0f, 0.0f}, -1.0f, {0.0f, 2.0f, 0.0f}},    // a negative limit clamps nothing
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 const xOut = Impact::ClampSpeed(rxCase.xIn, rxCase.fMax);
        EXPECT_NEAR(xOut.x, rxCase.xOut.x, 1e-5f);
        EXPECT_NEAR(xOut.y, rxCase.xOut.y, 1e-5f);
        EXPECT_NEAR(xOut.z, rxCase.xOut.z, 1e-5f);
    }
}

// One direct hit per entity in a row: another entity in between allows a
// second; no entity (999) is never damaged.
TEST(ZT_ServerProjectileTest, DirectHitsOncePerEntityInARow)
{
    ZT_ServerProjectile_Impact::DirectHits xHits;
    EXPECT_FALSE(xHits.Take(999));
    EXPECT_TRUE(xHits.Take(10));
    EXPECT_FALSE(xHits.Take(10));
    EXPECT_TRUE(xHits.Take(11));
    EXPECT_TRUE(xHits.Take(10));
    EXPECT_FALSE(xHits.Take(999));
    EXPECT_EQ(xHits.GetLastDamaged(), 10u);
}
} // namespace zt_serverprojectile_test
