#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_TestWorld.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zt_ballistics_model_test
{
using namespace ZT_Ballistics_TestWorld;
using R = ZT_Ballistics_SurfaceResistance;
using Types = std::vector<unsigned short>;

struct Shot
{
    Tolva_Vector_3 xDirection{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 xOrigin{0.0f, 0.0f, 0.0f};
    bool bFull = true;
    bool bSegmented = false;
    bool bWind = false;
    bool bRicochets = false;
    bool bDetailed = false;
    float fSpeed = 1000.0f;
    float fRange = 100.0f;
    float fPower = 100.0f;
    float fGravity = -9.8f;
    float fRicochetMinimum = 0.0f;
    unsigned char ucLimit = 32;
};

class ZT_Ballistics_ModelTest : public Fixture
{
protected:
    bool Fire(Shot const& s, ZT_Ballistics_NodeHandler* pxHandler)
    {
        if (!m_xModel.InitShot(pxHandler, 7, s.xDirection, s.xOrigin, s.xOrigin, s.bFull, s.bSegmented, s.bWind,
                               s.bRicochets, s.bDetailed, s.fSpeed, s.fRange, s.fPower, nullptr, s.fGravity, 1.0f,
                               s.fRicochetMinimum, s.ucLimit))
            return false;
        m_xModel.ModelShot();
        return true;
    }
    Types Fire(Shot const& s)
    {
        m_xHandler = RecordingHandler();
        Fire(s, &m_xHandler);
        EXPECT_EQ(m_xHandler.m_xNodes.size(), m_xModel.GetNodeCount());
        return m_xHandler.Types();
    }
    ZT_Ballistics_PathNode const& Node(unsigned int i) const { return m_xHandler.m_xNodes.at(i).xNode; }

    static constexpr unsigned int kuThinMaterial = 1;
    static constexpr unsigned int kuThickMaterial = 2;
    static constexpr unsigned int kuZeroMaterial = 3;

    ZT_Ballistics_Model m_xModel;
    RecordingHandler m_xHandler;
};

// Without full simulation a shot that meets nothing is the muzzle and an
// end node at the full range, the last one flagged.
TEST_F(ZT_Ballistics_ModelTest, WithoutFullSimulationNothingHitGivesMuzzleThenEndAtTheRange)
{
    Shot s;
    s.bFull = false;
    EXPECT_EQ((Types{0x0001, 0x0010}), Fire(s));
    EXPECT_EQ(ZT_Ballistics_PathNode::kucMarkMuzzle, Node(0).m_ucMarks);
    EXPECT_EQ(100.0f, Node(0).m_fPower);
    EXPECT_FLOAT_EQ(100.0f, Node(1).m_fDistance);
    EXPECT_FLOAT_EQ(100.0f, Node(1).m_xPosition.x);
    EXPECT_EQ(0.0f, Node(1).m_fTime); // times only with full simulation
    EXPECT_TRUE(m_xHandler.m_xNodes[1].bLast);
    EXPECT_EQ(1, m_xHandler.m_iStarts);
    EXPECT_EQ(1, m_xHandler.m_iEnds);
    EXPECT_EQ(ZT_Ballistics_PathNode::kuNoGuid, Node(1).m_uEntityGuid);
}

// The node limit bounds the path (1 to 32), however many surfaces lie ahead;
// a range or speed of 0 leaves only the muzzle.
TEST_F(ZT_Ballistics_ModelTest, NodeLimitAndEmptyFlights)
{
    Surface(kuThinMaterial, Tolva_GetHashID("sheet"), {.fMaterialStrength = 1.0f, .fStrengthPerMetre = 1000.0f});
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f})
        s_axWalls.push_back({x, kuThinMaterial, 0.0f, Tolva_LOS_OutputData::kuSurfaceThin});
    struct Case
    {
        unsigned char ucLimit;
        float fRange;
        float fSpeed;
        unsigned int uNodes;
    };
    for (Case const& c : {Case{4, 100.0f, 1000.0f, 4u}, Case{32, 100.0f, 1000.0f, 32u}, Case{0, 100.0f, 1000.0f, 1u},
                          Case{200, 100.0f, 1000.0f, 32u}, Case{32, 0.0f, 1000.0f, 1u}, Case{32, 100.0f, 0.0f, 1u}})
    {
        Shot s;
        s.bSegmented = true;
        s.ucLimit = c.ucLimit;
        s.fRange = c.fRange;
        s.fSpeed = c.fSpeed;
        Fire(s);
        EXPECT_EQ(c.uNodes, m_xModel.GetNodeCount()) << int(c.ucLimit) << " " << c.fRange << " " << c.fSpeed;
        EXPECT_LE(m_xModel.GetNodeCount(), std::max<unsigned int>(1, std::min<unsigned int>(32, c.ucLimit)));
        EXPECT_TRUE(m_xHandler.m_xNodes.back().bLast) << int(c.ucLimit) << " " << c.fRange << " " << c.fSpeed;
    }
}

// The default record (90 and 100 degrees) never ricochets, even grazing;
// a record whose blueprint is missing (both limits 0) always does.
TEST_F(ZT_Ballistics_ModelTest, DefaultRecordNeverRicochetsAZeroRecordAlways)
{
    Surface(kuZeroMaterial, Tolva_GetHashID("zero"), {.fRicochetLimitA = 0.0f, .fRicochetLimitB = 0.0f});
    Shot s;
    s.bRicochets = true;
    s.xDirection = Tolva_Vector_3(0.05f, 0.0f, 1.0f).GetNormalised();
    s_axWalls = {{1.0f, 99}}; // an unknown material
    EXPECT_EQ((Types{0x0001, 0x0022}), Fire(s));
    s_axWalls = {{1.0f, kuZeroMaterial}};
    EXPECT_EQ((Types{0x0001, 0x0082, 0x0010}), Fire(s));
    EXPECT_LT(Node(1).m_xDirection.x, 0.0f); // reflected off the wall
    EXPECT_FLOAT_EQ(100.0f, Node(2).m_fDistance);
}

// A thin surface lets the bullet through for its material strengths only;
// a thick one also costs the strength per metre of its thickness, found by
// the back-face probe.
TEST_F(ZT_Ballistics_ModelTest, ThinSurfacesCostTheStrengthsOnly)
{
    Surface(kuThinMaterial, Tolva_GetHashID("wood"),
            {.fMaterialStrength = 10.0f, .fStrengthPerMetre = 20.0f, .fDamageReduction = 0.25f});
    struct Case
    {
        unsigned short usFlags;
        float fThickness;
        float fPower;
        float fExitX;
    };
    for (Case const& c : {Case{Tolva_LOS_OutputData::kuSurfaceThin, 0.5f, 90.0f, 10.0f}, Case{0, 0.5f, 80.0f, 10.5f}})
    {
        s_axWalls = {{10.0f, kuThinMaterial, c.fThickness, c.usFlags}};
        EXPECT_EQ((Types{0x0001, 0x0022, 0x0042, 0x0010}), Fire(Shot{})) << c.usFlags;
        EXPECT_EQ(100.0f, Node(1).m_fPower);
        EXPECT_NEAR(c.fPower, Node(2).m_fPower, 0.05f);
        EXPECT_NEAR(c.fExitX, Node(2).m_xPosition.x, 0.01f);
        EXPECT_FLOAT_EQ(-0.25f, Node(2).m_fModifier);
        EXPECT_FALSE(m_xHandler.m_xNodes[2].bLast);
        EXPECT_NEAR(100.0f, Node(3).m_fDistance, 0.01f);
        EXPECT_NEAR(c.fPower, Node(3).m_fPower, 0.05f);
    }
}

// The way through thick surfaces counts towards the range: each node's
// distance is its way along the path, and the flight ends at the range,
// however many surfaces it went through.
TEST_F(ZT_Ballistics_ModelTest, TheWayThroughThickSurfacesCountsTowardsTheRange)
{
    Surface(kuThickMaterial, Tolva_GetHashID("plank"), {.fMaterialStrength = 1.0f, .fStrengthPerMetre = 1.0f});
    s_axWalls.clear();
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
        s_axWalls.push_back({x, kuThickMaterial, 1.0f, 0});
    EXPECT_EQ((Types{0x0001, 0x0022, 0x0042, 0x0022, 0x0042, 0x0022, 0x0042, 0x0022, 0x0042, 0x0010}), Fire(Shot{}));
    for (unsigned int u = 1; u < m_xModel.GetNodeCount(); ++u)
        EXPECT_NEAR(Node(u).m_xPosition.x, Node(u).m_fDistance, 0.01f) << u;
    EXPECT_NEAR(11.0f, Node(2).m_fDistance, 0.01f);
    EXPECT_NEAR(20.0f, Node(3).m_fDistance, 0.01f);
    EXPECT_NEAR(100.0f, Node(9).m_xPosition.x, 0.01f);
}

// Speed never drops below 100 after a reduction, even when the power is
// nearly spent; a spent power ends the flight at that node.
TEST_F(ZT_Ballistics_ModelTest, SpeedFloorAndSpentPower)
{
    Surface(kuThinMaterial, Tolva_GetHashID("paper"), {.fMaterialStrength = 99.9f});
    s_axWalls = {{10.0f, kuThinMaterial, 0.0f, Tolva_LOS_OutputData::kuSurfaceThin}};
    EXPECT_EQ((Types{0x0001, 0x0022, 0x0042, 0x0010}), Fire(Shot{}));
    EXPECT_NEAR(0.1f, Node(2).m_fPower, 1e-3f);
    // 10 at the muzzle speed of 1000, then 90 at the floor of 100.
    EXPECT_NEAR(0.01f + 0.9f, Node(3).m_fTime, 1e-4f);

    Surface(kuZeroMaterial, Tolva_GetHashID("trampoline"),
            {.bPowerBasedRicochet = true, .fRicochetLimitA = 1000.0f, .fRicochetLimitB = 1000.0f, .fRicochetStrengthReduction = 100.0f});
    s_axWalls = {{10.0f, kuZeroMaterial}};
    Shot s;
    s.bRicochets = true;
    EXPECT_EQ((Types{0x0001, 0x0082}), Fire(s));
    EXPECT_EQ(0.0f, Node(1).m_fPower);
    EXPECT_TRUE(m_xHandler.m_xNodes[1].bLast);
}

// The segmented switch splits the range with or without bullet drop; only
// drop allowed by both the settings and the difficulty bends the path.
TEST_F(ZT_Ballistics_ModelTest, GravityOnlyWhenBulletDropIsAllowed)
{
    struct Case
    {
        bool bSettings, bDifficulty, bDrops;
    };
    for (Case const& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}})
    {
        ZT_Settings::s_xGame.m_bBulletDrop = c.bSettings;
        ZT_Settings::GetDifficulty().SetGravity(c.bDifficulty);
        Shot s;
        s.bSegmented = true;
        s.ucLimit = 4;
        s.fSpeed = 100.0f;
        EXPECT_EQ((Types{0x0001, 0x0010, 0x0010, 0x0010}), Fire(s));
        EXPECT_NEAR(75.0f, Node(3).m_fDistance, 1e-3f);
        if (c.bDrops)
            EXPECT_GT(Node(3).m_xPosition.y, 0.5f); // the world's y axis points down
        else
            EXPECT_EQ(0.0f, Node(3).m_xPosition.y);
    }
}

// A negative gravity pulls the bullet down the world's +y (its up is -y):
// a long flat shot sinks ever faster below its start, about g t^2 / 2 by
// its end; a shot raised by the scope's range angle, asin(g t^2 / 2r) with
// t = r / speed, rises above the line of sight and crosses it again at its
// zero range r, below it after.
TEST_F(ZT_Ballistics_ModelTest, GravityPullsDownAndTheZeroedShotCrossesTheLineOfSightAtItsRange)
{
    ZT_Settings::s_xGame.m_bBulletDrop = true;
    ZT_Settings::GetDifficulty().SetGravity(true);
    constexpr float kfSpeed = 400.0f;
    constexpr float kfGravity = 9.8f;
    struct Case
    {
        char const* szWhat;
        float fZero; // 0: a flat shot
    };
    for (Case const& c : {Case{"flat", 0.0f}, Case{"zeroed at 150", 150.0f}, Case{"zeroed at 250", 250.0f}})
    {
        SCOPED_TRACE(c.szWhat);
        float const fTime = c.fZero / kfSpeed;
        float const fAngle = c.fZero > 0.0f ? std::asin(0.5f * kfGravity * fTime * fTime / c.fZero) : 0.0f;
        Shot s;
        s.bSegmented = true;
        s.fSpeed = kfSpeed;
        s.fRange = 300.0f;
        s.fGravity = -kfGravity;
        s.xDirection = Tolva_Vector_3(std::cos(fAngle), -std::sin(fAngle), 0.0f);
        Fire(s);
        ASSERT_EQ(32u, m_xModel.GetNodeCount());
        Tolva_Vector_3 const& rxEnd = Node(31).m_xPosition;
        if (c.fZero == 0.0f)
        {
            float const fFlight = rxEnd.x / kfSpeed;
            EXPECT_NEAR(rxEnd.y, 0.5f * kfGravity * fFlight * fFlight, 0.1f * 0.5f * kfGravity * fFlight * fFlight);
            for (unsigned int i = 1; i < 32; ++i)
                EXPECT_GT(Node(i).m_xPosition.y, Node(i - 1).m_xPosition.y) << i;
            continue;
        }
        // Where the path passes the zero range, its height is the line of
        // sight's (0) to within a small part of the drop it made up for.
        float const fDrop = 0.5f * kfGravity * fTime * fTime;
        bool bCrossed = false;
        for (unsigned int i = 1; i < 32; ++i)
        {
            Tolva_Vector_3 const& a = Node(i - 1).m_xPosition;
            Tolva_Vector_3 const& b = Node(i).m_xPosition;
            if (a.x < c.fZero && b.x >= c.fZero)
            {
                float const fHeight = a.y + (b.y - a.y) * (c.fZero - a.x) / (b.x - a.x);
                EXPECT_NEAR(fHeight, 0.0f, 0.05f * fDrop);
                bCrossed = true;
            }
            if (b.x < 0.8f * c.fZero)
                EXPECT_LT(b.y, 0.0f) << i; // above the line of sight
            if (b.x > 1.2f * c.fZero)
                EXPECT_GT(b.y, 0.0f) << i; // below it
        }
        EXPECT_TRUE(bCrossed);
    }
}

// InitShot refuses a non-finite direction or origin: nothing is modelled
// and no handler call is made. Without a handler only the muzzle is written.
TEST_F(ZT_Ballistics_ModelTest, RefusedShotsAndNoHandler)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (Tolva_Vector_3 const& rxBad : {Tolva_Vector_3(fNaN, 0.0f, 0.0f), Tolva_Vector_3(0.0f, INFINITY, 0.0f)})
    {
        Shot s;
        s.xDirection = rxBad;
        m_xHandler = RecordingHandler();
        EXPECT_FALSE(Fire(s, &m_xHandler));
        m_xModel.ModelShot();
        EXPECT_EQ(0, m_xHandler.m_iStarts);
        EXPECT_EQ(0u, m_xModel.GetNodeCount());
        s = Shot();
        s.xOrigin = rxBad;
        EXPECT_FALSE(Fire(s, &m_xHandler));
    }
    EXPECT_TRUE(Fire(Shot{}, nullptr));
    EXPECT_EQ(0x0001, m_xModel.GetNode(0).m_usType);
    EXPECT_EQ(0, s_iEntityQueries);
}

// The detailed test's pairs become consecutive nodes of one ray: the body,
// then an attachment met after it, whose impact and exit carry 0x0100.
TEST_F(ZT_Ballistics_ModelTest, DetailedPairsBecomeNodesAndTheFinalAttachmentCarries0x100)
{
    unsigned int const uBody = Tolva_GetHashID("body");
    R::Test_Insert(uBody, R::Test_Make({.fMaterialStrength = 1.0f, .fStrengthPerMetre = 1.0f}));
    SlabBody xBody;
    xBody.m_axBones = {{20.0f, 20.4f, 0}};
    xBody.m_axAttachments = {{20.5f, 20.7f, 0}};
    Entity xEntity;
    xEntity.xTarget.uGuid = 50;
    xEntity.xTarget.xPosition = Tolva_Vector_3(20.0f, 0.0f, 0.0f);
    xEntity.xTarget.fHealth = 100.0f;
    xEntity.xTarget.uSurfaceTypeHash = uBody;
    xEntity.xTarget.pxBody = &xBody;
    s_axEntities = {xEntity};
    Shot s;
    s.bDetailed = true;
    EXPECT_EQ((Types{0x0001, 0x0024, 0x0044, 0x0128, 0x0148, 0x0010}), Fire(s));
    EXPECT_EQ(50u, Node(1).m_uEntityGuid);
    EXPECT_EQ(0, Node(1).m_iBoneIndex);
    EXPECT_EQ(uBody, Node(1).m_uSurfaceTypeHash);
    EXPECT_NEAR(20.4f, Node(2).m_xPosition.x, 1e-4f);
    EXPECT_NEAR(98.6f, Node(2).m_fPower, 1e-3f); // 1 + 1 x 0.4
    EXPECT_NEAR(20.5f, Node(3).m_fDistance, 1e-4f); // measured from the ray's start once
    EXPECT_EQ(10, Node(3).m_iAttachmentIndex);
    EXPECT_EQ(-1, Node(3).m_iBoneIndex);
    EXPECT_NEAR(100.0f, Node(5).m_fDistance, 1e-3f);
    EXPECT_EQ(0, xBody.m_iSkinCalls); // every detailed skin set was released
}
} // namespace zt_ballistics_model_test

namespace zt_ballistics_model_test
{
struct Windy : ZT_Ballistics_Neighbours
{
    Tolva_Vector_3 GetWindVelocity(Tolva_Vector_3 const&) override
    {
        ++iAsked;
        return Tolva_Vector_3(3.0f, 0.0f, 10.0f); // the x part runs along the shot: no drift
    }
    int iAsked = 0;
};

// The crosswind drifts the shot along its side axis only when the switch
// and the settings both allow wind.
TEST_F(ZT_Ballistics_ModelTest, CrosswindDriftsOnlyWhenEnabled)
{
    Windy xWind;
    ZT_Ballistics_Neighbours::Set(&xWind);
    struct Case
    {
        bool bSwitch;
        unsigned int uStrength;
        bool bDrifts;
    };
    for (Case const& c : {Case{true, 5, true}, Case{true, 0, false}, Case{false, 5, false}})
    {
        ZT_Settings::s_xGame.m_uWindStrength = c.uStrength;
        ZT_Settings::GetDifficulty().SetWind(true);
        Shot s;
        s.bSegmented = true;
        s.bWind = c.bSwitch;
        s.ucLimit = 4;
        s.fSpeed = 100.0f;
        s.fGravity = 0.0f;
        Fire(s);
        ASSERT_EQ(4u, m_xModel.GetNodeCount());
        float const fDrift = Node(3).m_xPosition.z;
        if (c.bDrifts)
            EXPECT_GT(std::fabs(fDrift), 1.0f);
        else
            EXPECT_EQ(0.0f, fDrift);
        EXPECT_NEAR(0.0f, Node(3).m_xPosition.y, 1e-5f);
    }
    EXPECT_GT(xWind.iAsked, 0);
}

// An obstacle between the eye and the muzzle moves both origins onto it.
TEST_F(ZT_Ballistics_ModelTest, CorrectShotVectorsMovesTheOriginsToTheObstacle)
{
    Shot s;
    s.xOrigin = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_xModel.InitShot(nullptr, 7, s.xDirection, s.xOrigin, s.xOrigin, true, false, false, false, false,
                                  1000.0f, 100.0f, 100.0f, nullptr, 0.0f, 0.0f, 0.0f, 32));
    m_xModel.CorrectShotVectors(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(10.0f, m_xModel.GetShotOrigin().x); // nothing in between
    s_axWalls = {{4.0f, 99}};
    m_xModel.CorrectShotVectors(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(4.0f, m_xModel.GetShotOrigin().x);
    EXPECT_FLOAT_EQ(4.0f, m_xModel.GetPathOrigin().x);
}
} // namespace zt_ballistics_model_test
