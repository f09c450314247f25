/*
 * Drives the passive sniping node against a fake world that answers its questions from plain
 * fields and records its orders. Each fixture test installs that world, builds a node on a brain,
 * then changes the world's values between calls to Update and ThreadedUpdate and checks the
 * states, looks, paths and slot swaps that follow. Time moves by hand, so the world's clock and
 * the node have to be advanced together. Other tests build saved states byte by byte for versions
 * 0 to 7 and add newer, cut and out-of-range ones. The last test asks the built neighbour answers
 * instead, with no fake installed.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PassiveSniping.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PassiveSniping.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_PassiveSniping_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zt_passive_sniping_test
{
using Node = ZT_Behaviour_BTA_PassiveSniping;

// Its guid differs from those of the three points and the threat, so a lookup by guid cannot take
// the sniper for one of them.
struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 9180;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};
struct Brain : Kovo_Project_Brain
{
    // A static owner already exists when the base constructor takes its address; an ordinary
    // member would not be constructed yet. All Brain objects share the one owner.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};

// GetThreat answers true for this guid alone, and no entry in axPoints uses it.
constexpr unsigned int kuThreat = 9190;
constexpr unsigned int kuHere = 9181; // the point the sniper stands at
// A point's place follows from its guid: 20 * (9182 - 9181) = 20 m along +x here, and 20 * 2 = 40
// m for kuThird. Renumbering the guids moves the points.
constexpr unsigned int kuOther = 9182;
constexpr unsigned int kuThird = 9183;
// Pi divided by 180, which turns degrees into the radians that std::sin and std::cos take.
constexpr float kfDegree = 0.01745329f;

// Level unit direction, measured from +z towards +x: 0 gives (0, 0, 1), 90 gives (1, 0, 0) and -40
// gives about (-0.643, 0, 0.766).
Tolva_Vector_3 Heading(float fDegrees)
{
    return Tolva_Vector_3(std::sin(fDegrees * kfDegree), 0.0f, std::cos(fDegrees * kfDegree));
}

// The sniper stands at the origin, at point kuHere facing +z, whose one
// sector runs from heading -40 to +40 degrees.
struct World : ZT_PassiveSniping_Neighbours
{
    // The clock moves only when a test changes fTime, directly or through Step. fStep is separate
    // from the seconds a test passes to the node: a sweep turns by 30 * 0.5 = 15 degrees in one
    // ThreadedUpdate(0.1f).
    float fTime = 100.0f, fStep = 0.5f;
    unsigned int uBest = kuThreat;
    // To move the threat, change this field: GetThreat copies it over xThreat.xPosition.
    Tolva_Vector_3 xBestPosition{0.0f, 0.0f, 40.0f};
    bool bSees = true;
    unsigned int uFlags = 0;
    bool bKnowledge = true;
    // Equal to the starting clock, so the threat counts as just seen and the first ThreadedUpdate
    // makes the sniper alert. Tests that need a scan set it to 0, which is then 100 s ago.
    float fSighting = 100.0f;
    Threat xThreat;
    Self xSelf;
    // Off-target shots left. Turning alert puts this back to 3 through ResetMisses, so a test that
    // needs another number must set it after that.
    unsigned int uMisses = 3;
    // The first two values bound the length of a scan: the sweep test expects a state timer from 2
    // to 4 s.
    Tuning xTuning{2.0f, 4.0f, 10.0f};
    // Where the brain looks now. Look records an order and leaves this field alone, so the sniper
    // does not turn by itself and a test must set xLook to bring it to an edge.
    Tolva_Vector_3 xLook{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xTargetLook{0.0f, 0.0f, 1.0f}; // the brain's look for a target
    // Each ordered look with its forced flag, in call order. The alert aim is forced; the scanning
    // sweep is not.
    std::vector<std::pair<Tolva_Vector_3, bool>> axLooks;
    std::map<unsigned int, Point> axPoints;
    std::set<unsigned int> axSeeing; // points that see the threat's place
    bool bGoal = true;
    std::vector<unsigned int> axGoal;
    // Standing at a known point lets Activate begin with a scan. A guid that names no point makes
    // the node choose one first.
    unsigned int uCurrent = kuHere;
    // The last flag set for each point. Reading a guid that was never set through operator[] adds
    // it as false.
    std::map<unsigned int, bool> axOccupied;
    bool bInvestigating = false;
    unsigned int uFinished = 0, uFailed = 0;
    // In these tests 0 is a failed search, after which the sniper scans where it stands, and 1 is
    // a found path, which starts the walk. The default 2 is neither.
    int iSearch = 2;
    float fPathLength = 10.0f;
    bool bWalking = true;
    std::vector<Tolva_Vector_3> axPaths, axFacings;
    std::vector<int> aiStances;
    std::vector<float> afWalks;
    std::vector<unsigned int> auSwaps;
    unsigned int uStartFiring = 0, uStopFiring = 0, uAims = 0, uStopAims = 0;

    World()
    {
        xThreat.bServerActor = true;
        xThreat.xPosition = xBestPosition;
        // Facing +x, across the sniper's line to it, so a lead ahead of the threat shows up in x
        // and cannot be mistaken for extra distance in z.
        xThreat.xForward = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xSelf.bProxy = true;
        // Up is -y, so the muzzle is 1.5 m above the point and the eye 0.1 m above the muzzle.
        xSelf.xMuzzle = Tolva_Vector_3(0.0f, -1.5f, 0.0f);
        xSelf.xEye = Tolva_Vector_3(0.0f, -1.6f, 0.0f);
        for (unsigned int const uGuid : {kuHere, kuOther, kuThird})
        {
            Point xPoint;
            xPoint.xPosition = Tolva_Vector_3(uGuid == kuHere ? 0.0f : 20.0f * static_cast<float>(uGuid - kuHere), 0.0f, 0.0f);
            // Stance 2 differs from the 0 used on a short walk, so a test can tell the stance
            // taken on arrival from the one on the way.
            xPoint.iStance = 2;
            xPoint.iActiveSweeps = 1;
            axPoints[uGuid] = xPoint;
        }
        axGoal = {kuHere, kuOther, kuThird};
    }
    float GetTime() const override { return fTime; }
    float GetGameStep() const override { return fStep; }
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return uBest; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xBestPosition; }
    bool CanSee(Kovo_Project_Brain const&, unsigned int, float) const override { return bSees; }
    unsigned int GetVisionFlags(Kovo_Project_Brain const&) const override { return uFlags; }
    // The time and the answer are independent: the time is written even when the answer is false,
    // and the answer can be true with a time of 0.
    bool GetLastSightingTime(Kovo_Project_Brain const&, float& rfTime) const override
    {
        rfTime = fSighting;
        return bKnowledge;
    }
    bool WaypointSees(Kovo_Project_Brain const&, unsigned int) const override { return false; }
    unsigned int GetNearestWaypoint(Tolva_Vector_3 const&) const override { return 12; }
    // The threat is filled in for any guid, so a caller must go by the result and not by the
    // contents of rxOut.
    bool GetThreat(unsigned int uGuid, Threat& rxOut) const override
    {
        rxOut = xThreat;
        rxOut.xPosition = xBestPosition;
        return uGuid == kuThreat;
    }
    void GetSelf(Kovo_Project_Brain const&, Self& rxOut) const override { rxOut = xSelf; }
    bool IsTargetInView(Kovo_Project_Brain const&, unsigned int) const override { return true; }
    Tuning GetTuning(Kovo_Project_Brain const&) const override { return xTuning; }
    unsigned int GetRemainingMisses(Kovo_Project_Brain const&) const override { return uMisses; }
    void ResetMisses(Kovo_Project_Brain&) override { uMisses = 3; }
    int GetAnimationAlertState(Kovo_Project_Brain const&) const override { return 1; }
    bool WalksInStanding(Kovo_Project_Brain const&) const override { return false; }
    Tolva_Vector_3 GetLookDirection(Kovo_Project_Brain const&) const override { return xLook; }
    bool GetLookDirectionForTarget(Kovo_Project_Brain&, unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xTargetLook;
        return true;
    }
    void Look(Kovo_Project_Brain&, Tolva_Vector_3 const& rxDirection, bool bForced) override
    {
        axLooks.push_back({rxDirection, bForced});
    }
    // A guid that is not in axPoints answers false and leaves rxOut as it was.
    bool GetPoint(unsigned int uGuid, Point& rxOut) const override
    {
        auto const it = axPoints.find(uGuid);
        if (it == axPoints.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool HasSectorForDirection(unsigned int, Tolva_Vector_3 const& rxDirection, int& riSector) const override
    {
        riSector = 0;
        // 0.766 is the cosine of 40 degrees, so a level unit direction passes only within 40
        // degrees of +z: heading 30 has z 0.866 and is inside, heading 50 has z 0.643 and is
        // outside. This has to agree with the edges in GetSectorEdgeDirection.
        return rxDirection.z > 0.766f;
    }
    int GetRandomActiveSector(unsigned int, Tolva_RandomGenerator& rxRandom) const override
    {
        // With one sector there is nothing to choose; the step only advances the generator the
        // caller passed in.
        rxRandom.Step();
        return 0;
    }
    bool GetRandomDirectionInSector(unsigned int, int, Tolva_RandomGenerator&, Tolva_Vector_3& rxOut) const override
    {
        // Fixed to the middle of the sector, which makes the first look of a scan predictable: the
        // tests expect (0, 0, 1).
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return true;
    }
    void GetSectorEdgeDirection(unsigned int, int, bool bEnd, Tolva_Vector_3& rxOut) const override
    {
        // False is the -40 edge and true the +40 edge. The sweep test maps GetSweepDirection to
        // the edges in the same way.
        rxOut = Heading(bEnd ? 40.0f : -40.0f);
    }
    bool IsPositionVisibleFrom(unsigned int uGuid, Tolva_Vector_3 const&) const override { return axSeeing.count(uGuid) != 0; }
    // Visibility and sector both hang on axSeeing, so a point in the set passes both checks and a
    // point outside it fails both.
    bool IsPositionInASector(unsigned int uGuid, Tolva_Vector_3 const&) const override { return axSeeing.count(uGuid) != 0; }
    void SetPointOccupied(unsigned int uGuid, bool bOccupied) override { axOccupied[uGuid] = bOccupied; }
    bool GetGoalPoints(Kovo_Project_Brain const&, std::vector<unsigned int>& rxOut) const override
    {
        // The list is filled even when bGoal is false, so only the result says that there is no
        // goal volume.
        rxOut = axGoal;
        return bGoal;
    }
    unsigned int GetCurrentPoint(Kovo_Project_Brain const&) const override { return uCurrent; }
    // The node's own choice changes what GetCurrentPoint answers later, so a test that loops over
    // cases has to set uCurrent again each time.
    void SetCurrentPoint(Kovo_Project_Brain&, unsigned int uGuid) override { uCurrent = uGuid; }
    void VerifyAtCurrentPoint(Kovo_Project_Brain&) override {}
    bool IsInvestigating(Kovo_Project_Brain const&) const override { return bInvestigating; }
    void InvestigationFinished(Kovo_Project_Brain&) override { ++uFinished; }
    void InvestigationFailed(Kovo_Project_Brain&) override { ++uFailed; }
    bool HasMovement(Kovo_Project_Brain const&) const override { return true; }
    // Accepts each request at once; the outcome of the search comes later through iSearch. Both
    // vectors grow together, so one index gives a path's goal and its arrival facing.
    bool StartPath(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxFacing, int) override
    {
        axPaths.push_back(rxTo);
        axFacings.push_back(rxFacing);
        return true;
    }
    int GetSearchStatus(Kovo_Project_Brain const&) const override { return iSearch; }
    float GetPathLength(Kovo_Project_Brain const&) const override { return fPathLength; }
    void StartWalk(Kovo_Project_Brain&, float fSpeed) override { afWalks.push_back(fSpeed); }
    bool IsWalking(Kovo_Project_Brain const&) const override { return bWalking; }
    void StopWalkFacing(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void ClearPath(Kovo_Project_Brain&) override {}
    void SetStance(Kovo_Project_Brain&, int iStance) override { aiStances.push_back(iStance); }
    void SwapToSlot(Kovo_Project_Brain&, unsigned int uSlot) override { auSwaps.push_back(uSlot); }
    void AttemptDeescalation(Kovo_Project_Brain&) override {}
    void StartAiming(Kovo_Project_Brain&) override { ++uAims; }
    void StopAiming(Kovo_Project_Brain&) override { ++uStopAims; }
    void StartFiring(Kovo_Project_Brain&) override { ++uStartFiring; }
    void StopFiring(Kovo_Project_Brain&, bool) override { ++uStopFiring; }
};

void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(rxA.x, rxB.x, fTolerance);
    EXPECT_NEAR(rxA.y, rxB.y, fTolerance);
    EXPECT_NEAR(rxA.z, rxB.z, fTolerance);
}

// Returns the bytes up to the stream's position and not the whole buffer, so sizes and comparisons
// cover only what the node wrote.
std::vector<unsigned char> Bytes(Node const& rxNode)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
// True only when the reader accepts the bytes and also uses all of them. A layout read too short
// fails here even if the reader itself answers true.
bool ReadAll(std::vector<unsigned char> const& aucBytes, Node& rxNode)
{
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    return rxNode.ReadFromChunkStream(xIn) && xIn.GetPosition() == aucBytes.size();
}

// Members are destroyed in reverse order, so the node goes before the record, brain and world it
// works with. TearDown runs before that and must uninstall the world, because
// PassiveSnipingWorldTest calls Get() and would otherwise meet a leftover pointer to it.
class PassiveSnipingTest : public testing::Test
{
protected:
    void SetUp() override { ZT_PassiveSniping_Neighbours::Install(&m_xWorld); }
    void TearDown() override { ZT_PassiveSniping_Neighbours::Install(nullptr); }
    // The node gets its record before it is activated. A second call destroys the earlier node, so
    // references to it dangle, while the world keeps whatever the earlier case left in it.
    Node& Activate()
    {
        m_xNode.reset(new Node(m_xBrain));
        m_xNode->HandleParams(&m_xRecord);
        m_xNode->Activate();
        return *m_xNode;
    }
    // Activated at its point and turned alert by a fresh sighting.
    Node& ActivateAlert()
    {
        Node& rxNode = Activate();
        // This one call both notices the sighting and changes the state; no Update is needed in
        // between.
        rxNode.ThreadedUpdate(0.1f);
        // EXPECT and not ASSERT, because gtest's fatal macros return without a value and do not
        // compile in a function that returns a reference.
        EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_ALERT);
        return rxNode;
    }
    // Moves the clock first and by the same amount, so the node's timers and the ages it takes
    // from GetTime agree. Update alone would run timers down without ageing the last sighting.
    void Step(Node& rxNode, float fSeconds)
    {
        m_xWorld.fTime += fSeconds;
        rxNode.Update(fSeconds);
    }

    World m_xWorld;
    Brain m_xBrain;
    ZT_BehaviourParams_BTA_PassiveSniping m_xRecord;
    std::unique_ptr<Node> m_xNode;
};

// An off-target shot needs three things at once: distance, shots left to miss and a server actor.
// The first case has them all; each other case drops one and expects the plain look for the
// target.
TEST_F(PassiveSnipingTest, OffTargetShotsAimThreeMetresOverAndAheadBeyondTwentyFiveMetres)
{
    struct Case
    {
        float fDistance;
        unsigned int uMisses;
        bool bServerActor;
        bool bOffTarget;
    } const axCases[] = {
        {40.0f, 3, true, true},
        {20.0f, 3, true, false},
        {40.0f, 0, true, false},  // no off-target shots left
        {40.0f, 3, false, false}, // not an actor
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fDistance);
        m_xWorld.xBestPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        m_xWorld.xThreat.bServerActor = rxCase.bServerActor;
        m_xWorld.xTargetLook = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        Node& rxNode = ActivateAlert();
        m_xWorld.uMisses = rxCase.uMisses; // the alert reset them to three
        // Drops the looks ordered on the way to alert, so the one counted below comes from the
        // next ThreadedUpdate.
        m_xWorld.axLooks.clear();
        rxNode.ThreadedUpdate(0.1f);
        // Up is -y: the threat's place is taken a metre higher.
        ExpectNear(rxNode.GetThreatPosition(), Tolva_Vector_3(0.0f, -1.0f, rxCase.fDistance));
        ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
        EXPECT_TRUE(m_xWorld.axLooks[0].second);
        Tolva_Vector_3 xWanted = m_xWorld.xTargetLook;
        if (rxCase.bOffTarget)
        {
            // Three metres along the threat's +x forward and three up along -y. A threat held at
            // (0, -1, 40) gives the aim (3, -4, 40). Seen from the muzzle at (0, -1.5, 0) that is
            // (3, -2.5, 40), about 40.19 long, so the look is roughly (0.075, -0.062, 0.995).
            Tolva_Vector_3 const xAim = rxNode.GetThreatPosition() + Tolva_Vector_3(3.0f, -3.0f, 0.0f);
            xWanted = xAim - m_xWorld.xSelf.xMuzzle;
            xWanted = xWanted * (1.0f / xWanted.Magnitude());
        }
        ExpectNear(m_xWorld.axLooks[0].first, xWanted);
        EXPECT_GT(m_xWorld.uAims, 0u);
    }
}

// The cases share one node and their order matters, because the slot already drawn decides what
// happens between the two limits. 40 draws slot 0 and 24 draws slot 1; 28 and 26 then change
// nothing; 30.5 brings slot 0 back, and the last 28 keeps it.
TEST_F(PassiveSnipingTest, ACloseThreatDrawsSlotOneAndOnlyBeyondThirtyMetresSlotZero)
{
    Node& rxNode = ActivateAlert();
    struct Case
    {
        float fDistance;
        std::vector<unsigned int> auSwaps;
    } const axCases[] = {{40.0f, {0}}, {24.0f, {1}}, {28.0f, {}}, {26.0f, {}}, {30.5f, {0}}, {28.0f, {}}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fDistance);
        m_xWorld.auSwaps.clear();
        // Keeps the sighting fresh in each case, so that only the distance differs between them.
        m_xWorld.fSighting = m_xWorld.fTime;
        rxNode.Test_SetThreatPosition(Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance));
        Step(rxNode, 0.1f);
        EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_ALERT);
        EXPECT_EQ(m_xWorld.auSwaps, rxCase.auSwaps);
    }
    EXPECT_GT(m_xWorld.uStartFiring, 0u);
}

TEST_F(PassiveSnipingTest, ALostThreatIsHeldSixSecondsThenTheSniperScansOnSlotZeroAndReportsTheInvestigation)
{
    Node& rxNode = ActivateAlert();
    rxNode.Test_SetThreatPosition(Tolva_Vector_3(0.0f, 0.0f, 40.0f));
    m_xWorld.bSees = false;
    m_xWorld.axSeeing = {kuHere};                // no relocation: the point still sees the place
    // An aware sniper whose point does not see the place would relocate, as the next test shows.
    // Here neither condition holds, so the end of the hold can only lead to a scan.
    m_xWorld.fSighting = m_xWorld.fTime - 30.0f; // long unseen: not aware
    // Eleven steps of 0.5 s make 5.5 s, still inside the six-second hold. The 0.6 s step further
    // down makes 6.1 s and ends it.
    for (int i = 0; i < 11; ++i)
        Step(rxNode, 0.5f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_ALERT);
    EXPECT_EQ(m_xWorld.uFinished, 0u);
    // Cleared just before the step that ends the hold, so the first swap recorded belongs to the
    // return to scanning.
    m_xWorld.auSwaps.clear();
    Step(rxNode, 0.6f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SCAN);
    EXPECT_EQ(m_xWorld.uFinished, 1u);
    ASSERT_FALSE(m_xWorld.auSwaps.empty());
    EXPECT_EQ(m_xWorld.auSwaps.front(), 0u);
    EXPECT_EQ(rxNode.GetAlertHoldTimer(), 0.0f);
    EXPECT_GT(m_xWorld.uStopFiring, 0u);
}

TEST_F(PassiveSnipingTest, AnAlertSniperWhosePointLostTheThreatFourSecondsMovesToAPointThatSeesIt)
{
    Node& rxNode = ActivateAlert();
    Tolva_Vector_3 const xThreat(0.0f, 0.0f, 40.0f);
    rxNode.Test_SetThreatPosition(xThreat);
    m_xWorld.bSees = false;
    // Of the three goal points only kuThird sees the place, which leaves the node a single choice.
    m_xWorld.axSeeing = {kuThird};
    // Still aware (a recent sighting) while the hold runs out and 4 s pass unseen.
    float fWaited = 0.0f;
    // The 12 s cap ends the loop when the sniper never leaves alert, and the state check below
    // then fails. Renewing the sighting in each pass keeps the sniper aware although CanSee
    // answers false.
    while (rxNode.GetSniperState() == Node::SNIPER_ALERT && fWaited < 12.0f)
    {
        m_xWorld.fSighting = m_xWorld.fTime;
        Step(rxNode, 0.5f);
        fWaited += 0.5f;
    }
    // The 4 s unseen pass inside the 6 s hold, so the hold decides the earliest moment of the
    // move.
    EXPECT_GE(fWaited, 6.0f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_FIND_PATH);
    EXPECT_TRUE(rxNode.IsRelocating());
    EXPECT_EQ(rxNode.GetSniperPointGuid(), kuThird);
    EXPECT_EQ(m_xWorld.uCurrent, kuThird);
    // Taking the new point goes with releasing the old one; otherwise one sniper would hold two
    // points.
    EXPECT_FALSE(m_xWorld.axOccupied[kuHere]);
    EXPECT_TRUE(m_xWorld.axOccupied[kuThird]);
    ASSERT_EQ(m_xWorld.axFacings.size(), 1u);
    // It arrives facing the threat.
    Tolva_Vector_3 xFacing = xThreat - m_xWorld.axPoints[kuThird].xPosition;
    // From kuThird at (40, 0, 0) to the threat at (0, 0, 40) is (-40, 0, 40), so the facing is
    // about (-0.707, 0, 0.707). It is measured from the destination and not from where the sniper
    // stands now.
    ExpectNear(m_xWorld.axFacings[0], xFacing * (1.0f / xFacing.Magnitude()));
}

TEST_F(PassiveSnipingTest, TheSweepHeadsForAnEdgeThenTurnsThirtyDegreesASecond)
{
    m_xWorld.fSighting = 0.0f; // nothing known: it scans
    Node& rxNode = Activate();
    ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_SCAN);
    EXPECT_GE(rxNode.GetStateTimer(), 2.0f);
    EXPECT_LE(rxNode.GetStateTimer(), 4.0f);
    ExpectNear(rxNode.GetLookDirection(), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxNode.ThreadedUpdate(0.1f); // looking along it already: head for an edge
    // True once the look has met the direction picked at the start of the scan; from then on
    // GetLookDirection is the edge that the sweep runs to.
    ASSERT_TRUE(rxNode.IsEdgeReached());
    // The first edge can be either one, so the later expectations take their sign from fEdge.
    float const fEdge = rxNode.GetSweepDirection() ? 40.0f : -40.0f;
    ExpectNear(rxNode.GetLookDirection(), Heading(fEdge));
    m_xWorld.axLooks.clear();
    rxNode.ThreadedUpdate(0.1f); // half a second of game time: 15 degrees
    ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
    EXPECT_FALSE(m_xWorld.axLooks[0].second);
    // The turn starts from xLook at heading 0, so 40 * 15 / 40 gives heading 15, or -15 for the
    // other edge. The 0.1 passed to ThreadedUpdate plays no part.
    ExpectNear(m_xWorld.axLooks[0].first, Heading(fEdge * 15.0f / 40.0f));
    // Rousing or acquiring leaves the look alone.
    m_xWorld.uFlags = ZT_PassiveSniping_Neighbours::kuRousing;
    m_xWorld.axLooks.clear();
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(m_xWorld.axLooks.empty());
    // At the edge the sweep turns back the other way.
    m_xWorld.uFlags = 0;
    // Three degrees short of the edge, at heading 37 or -37, already counts as arriving there.
    m_xWorld.xLook = Heading(fEdge + (fEdge > 0.0f ? -3.0f : 3.0f));
    bool const bWas = rxNode.GetSweepDirection();
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_FALSE(rxNode.IsEdgeReached());
    EXPECT_NE(rxNode.GetSweepDirection(), bWas);
}

// Takes one node through scan, choice, search, walk and scan again. Each Step makes one change of
// state, so the number of steps between checks matters.
TEST_F(PassiveSnipingTest, AFinishedScanPicksAFreePointAndWalksThereAndAFailedPathScansInPlace)
{
    m_xWorld.fSighting = 0.0f;
    m_xWorld.axGoal = {kuOther};
    Node& rxNode = Activate();
    // The length of a scan varies, so the test reads it from the node and steps 0.01 s past it.
    float const fScan = rxNode.GetStateTimer();
    Step(rxNode, fScan + 0.01f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SELECT_POINT);
    EXPECT_EQ(rxNode.GetSniperPointGuid(), kuOther);
    Step(rxNode, 0.1f);
    ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_FIND_PATH);
    ASSERT_EQ(m_xWorld.axPaths.size(), 1u);
    ExpectNear(m_xWorld.axPaths[0], m_xWorld.axPoints[kuOther].xPosition);
    m_xWorld.iSearch = 1;
    m_xWorld.fPathLength = 2.0f; // a short walk: slowest, crouched
    Step(rxNode, 0.1f);
    ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_MOVE);
    EXPECT_EQ(m_xWorld.afWalks, std::vector<float>{0.0f});
    EXPECT_EQ(m_xWorld.aiStances.back(), 0);
    // The node learns of its arrival when IsWalking turns false.
    m_xWorld.bWalking = false;
    Step(rxNode, 0.1f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SCAN);
    EXPECT_EQ(m_xWorld.aiStances.back(), 2); // the point's stance

    // A failed search: the sniper scans where it stands.
    m_xWorld.axGoal = {kuThird};
    // The goal is now kuThird because the sniper already holds kuOther, and choosing the point it
    // holds would lead to a scan without any search.
    Step(rxNode, rxNode.GetStateTimer() + 0.01f);
    Step(rxNode, 0.1f);
    ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_FIND_PATH);
    m_xWorld.iSearch = 0;
    Step(rxNode, 0.1f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SCAN);
}

// Early in a level the knowledge's sighting time is 0 whether or not it
// knows a threat: only a known threat makes the scanning sniper alert.
TEST_F(PassiveSnipingTest, EarlyInALevelOnlyAKnownThreatTurnsTheScanAlert)
{
    struct Case
    {
        unsigned int uBest;
        float fSighting;
        int iState;
    } const axCases[] = {
        {ZT_PassiveSniping_Neighbours::kuNoGuid, 0.0f, Node::SNIPER_SCAN}, // nothing known
        {kuThreat, 0.0f, Node::SNIPER_ALERT},                              // seen at the start
        {kuThreat, 1.5f, Node::SNIPER_ALERT},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uBest);
        // At 2 s into the level a sighting time of 0 is only 2 s old and would pass for a fresh
        // one. GetLastSightingTime answers true in all three cases, so the guid of the best threat
        // has to decide.
        m_xWorld.fTime = 2.0f;
        m_xWorld.uBest = rxCase.uBest;
        m_xWorld.fSighting = rxCase.fSighting;
        Node& rxNode = Activate();
        rxNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(rxNode.GetSniperState(), rxCase.iState);
        EXPECT_EQ(rxNode.IsAwareOfThreat(), rxCase.iState == Node::SNIPER_ALERT);
    }
}

// A scan begun without its walk (the search failed) or straight from the
// choice of the point it already holds has no sector yet: it takes one and
// looks along it instead of looking nowhere.
TEST_F(PassiveSnipingTest, AScanBegunWithoutASectorTakesOneAndLooksAlongIt)
{
    m_xWorld.fSighting = 0.0f;
    m_xWorld.xLook = Tolva_Vector_3(1.0f, 0.0f, 0.0f); // away from the sector
    struct Case
    {
        char const* szName;
        // -1 is not a search status; it marks the case that goes to the scan without searching.
        int iSearch;
    } const axCases[] = {{"the search failed", 0}, {"the point already held", -1}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.uCurrent = ZT_PassiveSniping_Neighbours::kuNoGuid; // no point yet: state 0
        m_xWorld.axGoal = {kuHere};
        Node& rxNode = Activate();
        ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_SELECT_POINT);
        ASSERT_EQ(rxNode.GetSector(), Node::kiNoSector);
        if (rxCase.iSearch >= 0)
        {
            Step(rxNode, 0.1f);
            ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_FIND_PATH);
            m_xWorld.iSearch = rxCase.iSearch;
        }
        else
            m_xWorld.uCurrent = kuHere;
        // Both cases meet here: one step leads to the scan, from the failed search or straight
        // from the choice.
        Step(rxNode, 0.1f);
        ASSERT_EQ(rxNode.GetSniperState(), Node::SNIPER_SCAN);
        EXPECT_EQ(rxNode.GetSector(), 0);
        ExpectNear(rxNode.GetLookDirection(), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        m_xWorld.axLooks.clear();
        rxNode.ThreadedUpdate(0.1f);
        ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
        // The brain still looks along +x, 90 degrees away, so the node orders the sector's
        // direction itself and does not sweep yet.
        ExpectNear(m_xWorld.axLooks[0].first, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
}

TEST_F(PassiveSnipingTest, WithoutAGoalVolumeOrPointTheSniperKeepsTryingAndDeactivationFreesThePoint)
{
    // No point here has this guid, so the node cannot scan on the spot and starts by choosing a
    // point.
    m_xWorld.uCurrent = 999;
    m_xWorld.bGoal = false;
    Node& rxNode = Activate();
    for (int i = 0; i < 3; ++i)
        Step(rxNode, 0.5f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SELECT_POINT);
    EXPECT_FALSE(rxNode.IsFinished());
    m_xWorld.bGoal = true;
    m_xWorld.axGoal = {};
    Step(rxNode, 0.5f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_SELECT_POINT);
    m_xWorld.axGoal = {kuOther};
    // The first of these steps picks kuOther and the second starts the path to it.
    Step(rxNode, 0.5f);
    Step(rxNode, 0.5f);
    EXPECT_EQ(rxNode.GetSniperState(), Node::SNIPER_FIND_PATH);
    rxNode.Deactivate();
    EXPECT_FALSE(m_xWorld.axOccupied[kuOther]);
    // Ending before arrival reports a failed investigation, once. The world counts the call
    // whether or not bInvestigating is set.
    EXPECT_EQ(m_xWorld.uFailed, 1u);
}

// ---- Saved state ------------------------------------------------------------------------------

struct Fields
{
    // Where a version lacks a field, the tests expect another value than the one here: threat
    // place (0, 0, 0), waypoint 0xFFFF, not relocating and hold 0. A field read by the wrong
    // version therefore shows.
    int iState = Node::SNIPER_ALERT, iSector = 3;
    unsigned int uGuid = kuOther;
    float fTimer = 1.5f;
    Tolva_Vector_3 xThreat{1.0f, 2.0f, 3.0f};
    unsigned int uWaypoint = 77;
    Tolva_Vector_3 xLook{0.0f, 0.0f, 1.0f};
    bool bEdge = true, bSweep = true, bRelocating = true;
    float fSinceAlert = 2.0f, fAcquire = 0.75f, fHold = 4.0f;
};

// The state as a version writes it, after the action base of a fresh node.
std::vector<unsigned char> StateOfVersion(Node const& rxFresh, unsigned int uVersion, Fields const& rxF, bool bGuid = true)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    std::vector<unsigned char> aucBase = Bytes(rxFresh);
    // 59 bytes follow the base: 16 for state, sector, guid and timer, 12 for the threat, 4 for the
    // waypoint, 12 for the look, 3 for the flags and 12 for the last three floats. A new saved
    // field changes this number, or the base is cut in the wrong place.
    aucBase.resize(aucBase.size() - 59); // the version-7 fields
    // The version is the first four bytes. The rest of the base keeps the form a fresh node writes
    // now, for all versions.
    std::memcpy(aucBase.data(), &uVersion, 4);
    if (uVersion >= 2)
    {
        xOut << rxF.iState << rxF.iSector;
        // Only version 2 has this number. A reader that did not step over it would read everything
        // after it four bytes off.
        if (uVersion == 2)
            xOut << 5u;
        // Up to version 5 a flag says whether a guid follows; from version 6 the guid is always
        // there and bGuid has no effect. With a guid, the version 5 fields take 56 bytes and those
        // of version 6 take 55.
        if (uVersion < 6)
            xOut << bGuid;
        if (uVersion >= 6 || bGuid)
            xOut << rxF.uGuid;
        xOut << rxF.fTimer;
        if (uVersion >= 3)
            xOut << rxF.xThreat.x << rxF.xThreat.y << rxF.xThreat.z;
        if (uVersion >= 7)
            xOut << rxF.uWaypoint;
        xOut << rxF.xLook.x << rxF.xLook.y << rxF.xLook.z << rxF.bEdge << rxF.bSweep;
        if (uVersion >= 4)
            xOut << rxF.bRelocating;
        xOut << rxF.fSinceAlert << rxF.fAcquire;
        if (uVersion >= 5)
            xOut << rxF.fHold;
    }
    aucBase.insert(aucBase.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return aucBase;
}

TEST_F(PassiveSnipingTest, SavedStatesOfEveryVersionReadTheirFields)
{
    Node const xFresh(m_xBrain);
    Fields const xF;
    for (unsigned int uVersion = 0; uVersion <= 7; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        Node xNode(m_xBrain);
        ASSERT_TRUE(ReadAll(StateOfVersion(xFresh, uVersion, xF), xNode));
        if (uVersion < 2)
        {
            EXPECT_EQ(xNode.GetSniperState(), Node::SNIPER_NONE);
            EXPECT_EQ(xNode.GetLastAlertTime(), m_xWorld.fTime);
            continue;
        }
        EXPECT_EQ(xNode.GetSniperState(), xF.iState);
        EXPECT_EQ(xNode.GetSector(), xF.iSector);
        EXPECT_EQ(xNode.GetSniperPointGuid(), xF.uGuid);
        EXPECT_EQ(xNode.GetStateTimer(), xF.fTimer);
        ExpectNear(xNode.GetThreatPosition(), uVersion >= 3 ? xF.xThreat : Tolva_Vector_3());
        EXPECT_EQ(xNode.GetThreatWaypoint(), uVersion >= 7 ? xF.uWaypoint : 0xFFFFu);
        EXPECT_EQ(xNode.IsRelocating(), uVersion >= 4);
        // The state holds the seconds since the last alert and not the moment itself, so the
        // reader counts back from the current clock: 100 - 2 = 98. Versions 0 and 1 hold no age,
        // and the clock itself is taken.
        EXPECT_EQ(xNode.GetLastAlertTime(), m_xWorld.fTime - xF.fSinceAlert);
        EXPECT_EQ(xNode.GetAcquireTime(), xF.fAcquire);
        EXPECT_EQ(xNode.GetAlertHoldTimer(), uVersion >= 5 ? xF.fHold : 0.0f);
    }
    // An old record without its guid keeps none.
    Node xNoGuid(m_xBrain);
    ASSERT_TRUE(ReadAll(StateOfVersion(xFresh, 4, xF, false), xNoGuid));
    EXPECT_EQ(xNoGuid.GetSniperPointGuid(), 999u);
    // The newest version round-trips, and the reload occupies the point again.
    Node xAgain(m_xBrain);
    std::vector<unsigned char> const aucSeven = StateOfVersion(xFresh, 7, xF);
    ASSERT_TRUE(ReadAll(aucSeven, xAgain));
    // The bytes match only while the clock stands still between reading and saving; a later fTime
    // would save an age above 2 s.
    EXPECT_EQ(Bytes(xAgain), aucSeven);
    xAgain.PostLoadInitialise();
    EXPECT_TRUE(m_xWorld.axOccupied[kuOther]);
}

TEST_F(PassiveSnipingTest, NewerCutOrOutOfRangeSavedStatesAreRefusedUntouched)
{
    Node const xFresh(m_xBrain);
    Fields xF;
    std::vector<unsigned char> const aucSeven = StateOfVersion(xFresh, 7, xF);
    {
        Node xNode(m_xBrain);
        std::vector<unsigned char> aucNewer = aucSeven;
        unsigned int const uEight = 8;
        std::memcpy(aucNewer.data(), &uEight, 4);
        Tolva_Chunk_Memory_Stream xIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
        // A newer version is no error: the reader answers true, stops after the four version bytes
        // and leaves the node as constructed.
        EXPECT_TRUE(xNode.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), 4u);
        EXPECT_EQ(xNode.GetSniperState(), Node::SNIPER_NONE);
    }
    // Starts with the bare version and cuts at every fifth byte, so the missing part begins in
    // many different fields.
    for (size_t uCut = 4; uCut < aucSeven.size(); uCut += 5)
    {
        Node xNode(m_xBrain);
        std::vector<unsigned char> const aucCut(aucSeven.begin(), aucSeven.begin() + static_cast<long>(uCut));
        Tolva_Chunk_Memory_Stream xIn(aucCut.data(), static_cast<unsigned int>(aucCut.size()));
        EXPECT_FALSE(xNode.ReadFromChunkStream(xIn)) << uCut;
    }
    // Each pair has one value out of range, first the state (6 and -1) and then the sector (9 and
    // -1), so each check is met on its own.
    for (auto const& [iState, iSector] : {std::pair{6, 0}, std::pair{-1, 0}, std::pair{3, 9}, std::pair{3, -1}})
    {
        xF.iState = iState;
        xF.iSector = iSector;
        Node xNode(m_xBrain);
        EXPECT_FALSE(ReadAll(StateOfVersion(xFresh, 7, xF), xNode));
        // The state comes before the sector in the stream, yet a bad sector leaves it unset: the
        // reader has to check the values before it stores any.
        EXPECT_EQ(xNode.GetSniperState(), Node::SNIPER_NONE);
    }
}

TEST_F(PassiveSnipingTest, TheRecordReadsVersionsZeroAndOne)
{
    ZT_BehaviourParams_BTA_PassiveSniping const xWritten;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xWritten.WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    for (unsigned int uVersion : {0u, 1u})
    {
        // Both versions share one layout, so the same bytes serve with only the number changed.
        std::memcpy(aucBytes.data(), &uVersion, 4);
        ZT_BehaviourParams_BTA_PassiveSniping xRead;
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), aucBytes.size());
    }
    ZT_BehaviourParams_BTA_PassiveSniping xCut;
    // Six bytes hold the version, still 1 from the last pass of the loop, and two bytes of what
    // follows it.
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), 6u);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xIn));
}

// The built answers: a point's stance is crouch or stand, and its random
// picks come from the brain's generator, never the shared one.
TEST(PassiveSnipingWorldTest, PointStancesAreCrouchOrStandAndPicksLeaveTheSharedGenerator)
{
    // All three populations report no hit, so nothing blocks the point's view and
    // CalculateFOVSectors finds active sweeps without a level.
    Tolva_LOS::s_xPopulations.pfnEnvironment = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
    Tolva_LOS::s_xPopulations.pfnInstances = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
    Tolva_LOS::s_xPopulations.pfnEntities = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
    ZT_ServerNode_SniperPoint xPoint(ZT_ServerNode_SniperPoint::kusClassID, 9195u);
    xPoint.CalculateFOVSectors(xPoint.GetPosition());
    ZT_PassiveSniping_Neighbours& rxWorld = ZT_PassiveSniping_Neighbours::Get();
    // Of these records only 2 comes through as it is; 3, -5 and 99 all come out as 0.
    for (auto const& [iRecord, iTaken] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{3, 0}, std::pair{-5, 0}, std::pair{99, 0}})
    {
        xPoint.SetStance(iRecord);
        ZT_PassiveSniping_Neighbours::Point xOut;
        ASSERT_TRUE(rxWorld.GetPoint(9195u, xOut));
        EXPECT_EQ(xOut.iStance, iTaken) << iRecord;
    }
    ASSERT_GT(xPoint.GetNumActiveSweeps(), 0);
    Tolva_RandomGenerator const xSharedBefore = Tolva_Random::s_xSharedGenerator;
    Tolva_RandomGenerator xOwn;
    int const iSector = rxWorld.GetRandomActiveSector(9195u, xOwn);
    ASSERT_NE(iSector, ZT_PassiveSniping_Neighbours::kiNoSector);
    Tolva_Vector_3 xDirection;
    EXPECT_TRUE(rxWorld.GetRandomDirectionInSector(9195u, iSector, xOwn, xDirection));
    EXPECT_NEAR(xDirection.Magnitude(), 1.0f, 1e-4f);
    // Steps copies of the shared generator from before and after the picks. Equal next numbers
    // show that the picks did not advance it, and the comparison does not advance it either.
    Tolva_RandomGenerator xShared = Tolva_Random::s_xSharedGenerator, xExpected = xSharedBefore;
    EXPECT_EQ(xShared.Step(), xExpected.Step());
    EXPECT_FALSE(rxWorld.GetPoint(999u, *std::make_unique<ZT_PassiveSniping_Neighbours::Point>()));
    // The populations are static and outlive this test, so the engine's own have to go back for
    // the tests that run after it.
    Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;
}
} // namespace zt_passive_sniping_test
