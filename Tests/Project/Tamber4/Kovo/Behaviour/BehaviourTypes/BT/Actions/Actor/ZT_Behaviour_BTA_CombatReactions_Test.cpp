/*
 * Exercises five combat-reaction behaviour nodes, and the parameter records the factory makes,
 * with no game world behind them. A node asks its questions and sends its requests through
 * ZT_CombatReaction_Neighbours; the fixture installs a World there whose answers are plain fields
 * and whose request methods count or store what arrives. A test sets fields, steps the node with
 * Update or the fixture's Run, then checks the node's state and the stored requests. The save
 * tests write a node to bytes, alter the version word or a field, and read the result into a fresh
 * node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AlertDismount.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChargeReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CombatMinorReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SecondaryThreat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Surprise.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace zt_combat_reactions_test
{
struct Owner : Kovo_Brain_OwnerInterface
{
    // The surprise tests put this guid into the squad's commander field to make the soldier under
    // test the commander.
    static constexpr unsigned int kuGuid = 9160;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};
struct Brain : Kovo_Project_Brain
{
    // The base constructor runs before any member of Brain exists, so the owner it receives is a
    // static object. Brains made side by side share it.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};

// The guids differ from one another, so a recorded target or cover shows which actor or point the
// node chose.
constexpr unsigned int kuThreat = 4100;
constexpr unsigned int kuSecond = 4200;
constexpr unsigned int kuCover = 5300;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_CombatReaction_Neighbours
{
    Soldier xSoldier;
    // Seconds, as the nodes read them through GetTime. Run moves this clock; a test that calls
    // Update itself leaves it standing still unless it also changes the field.
    float fNow = 100.0f;
    unsigned int uThreat = kuThreat;
    Tolva_Vector_3 xThreatAt{0.0f, 0.0f, 20.0f};
    // With bSees false the secondary threat's engagement can end as soon as its timer runs out.
    bool bAware = true, bCanFire = true, bLine = true, bInRange = true, bSees = false, bAlerting = false;
    bool bKnownThreat = true;
    bool bSound = false;
    Tolva_Vector_3 xSoundAt{5.0f, 0.0f, 0.0f};
    float fSoundTime = 0.0f;
    // Zero leaves the surprise waiting for its 3 s; the value 2, a known last position, starts it
    // at once.
    unsigned int uLKPState = 0;
    float fVision = 1.0f;
    bool bPlayingSequence = false;
    unsigned int uSecondary = kuSecond;
    Tolva_Vector_3 xSecondaryAt{10.0f, 0.0f, 0.0f};
    unsigned int uSecondaryResets = 0;
    bool bSquad = true, bSquadNear = false;
    // Left at its defaults this gives the surprise node no squad surprise to follow, so the
    // soldier reacts on his own.
    SquadSurprise xSquadSurprise;
    unsigned int uSurpriseRegistrations = 0;
    bool bEquipment = true, bFull = true;
    float fRange = 50.0f;
    // axLooks holds directions and axLookAts holds world points; the two are not interchangeable
    // when compared with a threat position.
    std::vector<Tolva_Vector_3> axLooks, axLookAts;
    struct Fire
    {
        // True for fire during a charge, false for fire from a standstill.
        bool bMoving;
        unsigned int uTarget;
    };
    std::vector<Fire> axFiring;
    unsigned int uStopFiring = 0, uDressingCancels = 0, uAimCancels = 0, uChargeClears = 0, uPeekInvalid = 0, uExits = 0;
    std::vector<int> aiStances, aiDressings, aiWalks;
    std::vector<unsigned int> auBarks, auRegisteredCovers, auCoverRoutes;
    std::vector<bool> abMinor;
    bool bMovement = true, bStopAccepted = true, bCanTerminate = true, bFinished = false, bIdle = false;
    std::vector<Tolva_Vector_3> axPath;
    std::vector<Tolva_Vector_3> axRoutes;
    // Route status as the nodes take it: 2 is still searching, 1 is found, 0 is failed. Starting
    // at 2 keeps a node in its search state until the test decides the outcome.
    int iRoute = 2, iRoutePoints = 3;
    unsigned int uReleases = 0, uStops = 0, uTraversalStops = 0, uLeaves = 0;
    std::vector<ZT_SoldierSearches::CoverStart> axCoverSearches;
    unsigned int uSecondThreats = 0;
    // Same coding as iRoute: 2 pending, 1 found, 0 nothing found. The guid in uFound counts once
    // this is 1.
    int iCoverSearch = 2;
    unsigned int uFound = kuCover;
    bool bCoverValid = true;
    Tolva_Vector_3 xCoverAt{3.0f, 0.0f, 3.0f};
    Cover xCover;

    // Makes the soldier present, so GetSoldier reports success from the start. Tests that assign a
    // new World() get this state back together with empty records.
    World()
    {
        xSoldier.bExists = true;
        xSoldier.bClient = true;
    }

    // Fills the output even when it returns false, so a caller must go by the return value.
    bool GetSoldier(Kovo_Project_Brain const&, Soldier& rxOut) const override
    {
        rxOut = xSoldier;
        return xSoldier.bExists;
    }
    float GetTime() const override { return fNow; }
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return uThreat; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xThreatAt; }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return bAware; }
    bool CanFireAt(Kovo_Project_Brain&, unsigned int) const override { return bCanFire; }
    bool HasFiringLine(Kovo_Project_Brain const&, unsigned int) const override { return bLine; }
    bool IsInRange(Kovo_Project_Brain&, unsigned int) const override { return bInRange; }
    bool CanSee(Kovo_Project_Brain const&, unsigned int, float) const override { return bSees; }
    bool IsAlerting(Kovo_Project_Brain const&) const override { return bAlerting; }
    // The position is written whether or not the threat is known; bKnownThreat alone decides the
    // result.
    bool GetKnownThreatPosition(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xThreatAt;
        return bKnownThreat;
    }
    bool GetRecentSound(Kovo_Project_Brain const&, Tolva_Vector_3& rxAt, float& rfTime) const override
    {
        rxAt = xSoundAt;
        rfTime = fSoundTime;
        return bSound;
    }
    unsigned int GetKnownLKPState(Kovo_Project_Brain const&, unsigned int) const override { return uLKPState; }
    float GetThreatVision(unsigned int) const override { return fVision; }
    bool IsPlayingSequence(Kovo_Project_Brain const&) const override { return bPlayingSequence; }
    unsigned int GetSecondaryThreat(Kovo_Project_Brain const&) const override { return uSecondary; }
    // Clears the answer as well as counting the call, so a later GetSecondaryThreat returns
    // kuNoGuid, which the tests meet as 999.
    void ResetSecondaryThreat(Kovo_Project_Brain&) override
    {
        ++uSecondaryResets;
        uSecondary = kuNoGuid;
    }
    // Knows one actor only. For a guid other than kuSecond it still writes a position but returns
    // false.
    bool GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xSecondaryAt;
        return uGuid == kuSecond;
    }
    bool HasSquad(Kovo_Project_Brain const&) const override { return bSquad; }
    // Answers true only when asked about exactly 30 m, so the charge's refusal near another squad
    // also pins the range the node passes.
    bool IsSquadNearAnother(Kovo_Project_Brain const&, float fRange_) const override { return bSquadNear && fRange_ == 30.0f; }
    void GetSquadSurprise(Kovo_Project_Brain const&, SquadSurprise& rxOut) const override { rxOut = xSquadSurprise; }
    void RegisterWithSquadSurprise(Kovo_Project_Brain&) override { ++uSurpriseRegistrations; }
    bool GetWeaponRange(Kovo_Project_Brain const&, float& rfRange) const override
    {
        rfRange = fRange;
        return bEquipment;
    }
    bool IsWeaponFull(Kovo_Project_Brain const&) const override { return bFull; }
    void LookAlong(Kovo_Project_Brain&, Tolva_Vector_3 const& rxDirection) override { axLooks.push_back(rxDirection); }
    void LookAt(Kovo_Project_Brain&, Tolva_Vector_3 const& rxAt, bool) override { axLookAts.push_back(rxAt); }
    // The fixed direction along x differs from the line to a threat placed along z. A recorded
    // look therefore tells whether it came from here or was worked out from the positions.
    bool GetLookDirectionFor(Kovo_Project_Brain&, unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        return true;
    }
    // Reports no chest positions and leaves both outputs untouched.
    bool GetChests(Kovo_Project_Brain const&, unsigned int, Tolva_Vector_3&, Tolva_Vector_3&) const override { return false; }
    void StartFiring(Kovo_Project_Brain&, bool bOnTheMove, unsigned int uTarget) override { axFiring.push_back({bOnTheMove, uTarget}); }
    void StopFiring(Kovo_Project_Brain&) override { ++uStopFiring; }
    void SetStance(Kovo_Project_Brain&, int iStance) override { aiStances.push_back(iStance); }
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float) override { aiDressings.push_back(iAnimation); }
    void CancelDressing(Kovo_Project_Brain&) override { ++uDressingCancels; }
    void CancelAimMove(Kovo_Project_Brain&) override { ++uAimCancels; }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
    void ClearChargePermitted(Kovo_Project_Brain&) override { ++uChargeClears; }
    void RegisterMinorReaction(Kovo_Project_Brain&, bool bStarted) override { abMinor.push_back(bStarted); }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    // Counts the request even when bStopAccepted makes it a refusal.
    bool StopMovement(Kovo_Project_Brain&) override
    {
        ++uStops;
        return bStopAccepted;
    }
    void StopTraversal(Kovo_Project_Brain&) override { ++uTraversalStops; }
    bool CanTerminateMovement(Kovo_Project_Brain const&) const override { return bCanTerminate; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return bFinished; }
    bool IsMovementIdle(Kovo_Project_Brain const&) const override { return bIdle; }
    float GetMovementSpeed(Kovo_Project_Brain const&) const override { return 0.5f; }
    void GetPathPoints(Kovo_Project_Brain const&, std::vector<Tolva_Vector_3>& raxOut) const override { raxOut = axPath; }
    void StartWalk(Kovo_Project_Brain&, int iEndStance, float, float) override { aiWalks.push_back(iEndStance); }
    void StartRouteTo(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo) override { axRoutes.push_back(rxTo); }
    // Status and point count are independent fields, so a test that changes iRoute leaves the
    // count at 3.
    int GetRouteStatus(Kovo_Project_Brain const&, int& riPoints) const override
    {
        riPoints = iRoutePoints;
        return iRoute;
    }
    void ReleaseSearches(Kovo_Project_Brain&) override { ++uReleases; }
    void LeaveMovement(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { ++uLeaves; }
    // Accepts the request at once and keeps its parameters; the outcome comes later through
    // iCoverSearch. A non-null pxSecond is counted, which shows whether a second threat was given
    // to the search.
    bool StartCoverSearch(Kovo_Project_Brain&, ZT_SoldierSearches::CoverStart const& rxStart, Tolva_Vector_3 const* pxSecond) override
    {
        axCoverSearches.push_back(rxStart);
        uSecondThreats += pxSecond ? 1u : 0u;
        return true;
    }
    // Hands out the guid whatever the status is, so a node that read it before status 1 would be
    // seen using a cover it has not been granted.
    int GetCoverSearch(Kovo_Project_Brain const&, unsigned int& ruCover) const override
    {
        ruCover = uFound;
        return iCoverSearch;
    }
    bool IsCoverValid(unsigned int) const override { return bCoverValid; }
    // Fails together with IsCoverValid, so clearing bCoverValid plays a point that vanished
    // between the search and its use.
    bool GetCoverPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xCoverAt;
        return bCoverValid;
    }
    void GetCover(Kovo_Project_Brain const&, Cover& rxOut) const override { rxOut = xCover; }
    // Also updates xCover, so that GetCover answers with the new registration from the next call
    // on, as a node that registers and then asks again needs.
    void RegisterCover(Kovo_Project_Brain&, unsigned int uCover) override
    {
        auRegisteredCovers.push_back(uCover);
        xCover.bRegistered = true;
        xCover.uGuid = uCover;
    }
    void InvalidatePeekState(Kovo_Project_Brain&) override { ++uPeekInvalid; }
    void ExitCover(Kovo_Project_Brain&) override { ++uExits; }
    void StartRouteToCover(Kovo_Project_Brain&, unsigned int uCover) override { auCoverRoutes.push_back(uCover); }
};

// One fixture for the five node types. Node must be constructible from a Brain and offer Update,
// IsFinished, HasFailed and the two chunk stream methods, since the helpers call them.
template <class Node>
class ReactionTest : public testing::Test
{
protected:
    // Installs the address of the member, so a test may assign m_xWorld = World() midway: the
    // contents are reset while the installed pointer stays valid.
    void SetUp() override { ZT_CombatReaction_Neighbours::Install(&m_xWorld); }
    // Takes the pointer out before the fixture, and the World inside it, is destroyed.
    void TearDown() override { ZT_CombatReaction_Neighbours::Install(nullptr); }
    // Quarter seconds add up exactly; the world's clock moves with them.
    void Run(unsigned int uUpdates, float fStep = 0.25f)
    {
        // Stops early once the node finishes, so the count is an upper bound and a finished node
        // is not updated again. It drives m_xNode only; nodes made inside a test need their own
        // Update calls.
        for (unsigned int u = 0; u < uUpdates && !m_xNode.IsFinished(); ++u)
        {
            // The clock moves before the update, so the first update after an activation at 100 s
            // sees 100.25 s.
            m_xWorld.fNow += fStep;
            m_xNode.Update(fStep);
        }
    }
    // Both this and Succeeded are false while the node still runs, so neither one is simply the
    // opposite of the other.
    bool Failed() const { return m_xNode.IsFinished() && m_xNode.HasFailed(); }
    bool Succeeded() const { return m_xNode.IsFinished() && !m_xNode.HasFailed(); }
    // Returns just the bytes written, up to the stream's position, not the whole buffer.
    std::vector<unsigned char> Written(Node const& rxNode) const
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // Read whole: true when the record read and nothing was left.
    static bool ReadAll(std::vector<unsigned char> const& aucBytes, Node& rxNode)
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        // Bytes left over count as failure too. Versions that deliberately stop early therefore
        // cannot be checked with this helper and use a stream of their own.
        return rxNode.ReadFromChunkStream(xIn) && xIn.GetPosition() == aucBytes.size();
    }
    // Overwrites four bytes in place without checking the length, so uAt + 4 must lie within the
    // vector. The copy goes through memcpy because fields behind a one-byte flag start at
    // unaligned offsets, such as 29.
    static void SetWord(std::vector<unsigned char>& raucBytes, std::size_t uAt, int iValue)
    {
        std::memcpy(raucBytes.data() + uAt, &iValue, 4);
    }

    // Order matters: the node is built with a reference to the brain, so the brain is declared
    // before it and outlives it.
    World m_xWorld;
    Brain m_xBrain;
    Node m_xNode{m_xBrain};
};

// The action base record follows the version word; the node's own fields follow it.
constexpr std::size_t kuFields = 4 + 24;

// ---- Charge reaction ------------------------------------------------------------------------

using Charge = ZT_Behaviour_BTA_ChargeReaction;
using ChargeTest = ReactionTest<Charge>;

// The threat stands 20 m away, so a weapon range of 19.5 m is refused while 20 m is accepted: the
// limit itself counts as in range.
TEST_F(ChargeTest, ItRefusesToStartNearAnotherSquadWithoutAWeaponOrOutOfRange)
{
    struct Case
    {
        char const* szName;
        bool bSquad, bNear, bEquipment;
        float fRange;
        bool bFails;
    };
    Case const axCases[] = {
        {"no squad", false, false, true, 50.0f, true},
        {"another squad within 30 m", true, true, true, 50.0f, true},
        {"no master equipment", true, false, false, 50.0f, true},
        {"the threat beyond the weapon's range", true, false, true, 19.5f, true},
        {"the threat at the range", true, false, true, 20.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A new world for each case keeps the counters at zero; otherwise uChargeClears would
        // carry over from one case to the next.
        m_xWorld = World();
        m_xWorld.bSquad = rxCase.bSquad;
        m_xWorld.bSquadNear = rxCase.bNear;
        m_xWorld.bEquipment = rxCase.bEquipment;
        m_xWorld.fRange = rxCase.fRange;
        Charge xNode(m_xBrain);
        xNode.Activate();
        EXPECT_EQ(xNode.IsFinished() && xNode.HasFailed(), rxCase.bFails);
        // The charge permission is used up only by a charge that really starts; a refused one
        // leaves it in place.
        EXPECT_EQ(m_xWorld.uChargeClears, rxCase.bFails ? 0u : 1u);
        if (!rxCase.bFails)
        {
            EXPECT_EQ(xNode.GetChargeOrigin(), m_xWorld.xThreatAt);
        }
    }
}

TEST_F(ChargeTest, ItSearchesChargesFiringOnTheMoveAndHoldsWithin7m)
{
    // Walks the node through its whole course: idle, path search, charging, holding, finished.
    // Each Run(1) gives it one update in which to act on the field changed just before.
    m_xNode.Activate();
    m_xWorld.bAware = false;
    Run(1);
    EXPECT_EQ(m_xNode.GetEvaluationState(), Charge::kIdle) << "waits until aware of the threat";
    m_xWorld.bAware = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetEvaluationState(), Charge::kSearching);
    ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
    EXPECT_EQ(m_xWorld.axRoutes[0], m_xWorld.xThreatAt);
    EXPECT_GT(m_xNode.GetStartTime(), 0.0f);

    // Status 1 is the found path. The same update that sees it sets the stance and starts the
    // walk, once each.
    m_xWorld.iRoute = 1;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Charge::kCharging);
    EXPECT_EQ(m_xWorld.aiStances, std::vector<int>{2});
    EXPECT_EQ(m_xWorld.aiWalks, std::vector<int>{2});
    Run(1);
    ASSERT_FALSE(m_xWorld.axFiring.empty());
    EXPECT_TRUE(m_xWorld.axFiring.back().bMoving);
    // Fire on the move carries the no-actor guid rather than the threat's.
    EXPECT_EQ(m_xWorld.axFiring.back().uTarget, 999u);

    // The end of the walk is not enough to hold. With the threat at z = 20, standing at 12.9
    // leaves 7.1 m and the charge goes on; at 13.1 it is 6.9 m and the node holds.
    m_xWorld.bFinished = true;
    m_xWorld.xSoldier.xPosition = Tolva_Vector_3(0.0f, 0.0f, 12.9f);   // 7.1 m short
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Charge::kCharging) << "farther than 7 m it keeps charging";
    m_xWorld.xSoldier.xPosition = Tolva_Vector_3(0.0f, 0.0f, 13.1f);
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Charge::kHolding);
    // Reaching the hold by charging sets the start time to the full minimum, so the five-second
    // wait tested further down does not apply here.
    EXPECT_EQ(m_xNode.GetStartTime(), Charge::kfMinimumTime);
    Run(1);
    EXPECT_FALSE(m_xWorld.axFiring.back().bMoving) << "holding fires standing";

    // No firing solution for 5 s ends it at once: the minimum no longer holds it back.
    m_xWorld.bCanFire = false;
    // 19 updates make 4.75 s without a firing solution; the twentieth reaches 5 s and ends the
    // node.
    Run(19);
    EXPECT_FALSE(m_xNode.IsFinished());
    Run(1);
    EXPECT_TRUE(Succeeded());
}

TEST_F(ChargeTest, AThreatMoving15mEndsItOnlyAfterTheFiveSecondMinimum)
{
    m_xWorld.bMovement = false;   // straight to holding
    m_xNode.Activate();
    Run(1);
    ASSERT_EQ(m_xNode.GetBehaviourState(), Charge::kHolding);
    // The threat jumps from z = 20 to z = 35.5, which is 15.5 m and so past the 15 m limit, right
    // after the commit.
    m_xWorld.xThreatAt = Tolva_Vector_3(0.0f, 0.0f, 35.5f);
    Run(19);
    EXPECT_FALSE(m_xNode.IsFinished()) << "4.75 s after the commit";
    // The first of these two updates brings the time since the commit to 5 s and the second to
    // 5.25 s, past the minimum in either case.
    Run(2);
    EXPECT_TRUE(Succeeded());
}

TEST_F(ChargeTest, AFailedPathSearchHoldsAndEndsAfterTheMinimum)
{
    m_xNode.Activate();
    Run(1);
    ASSERT_EQ(m_xNode.GetEvaluationState(), Charge::kSearching);
    // A failed route is no failure of the node: it holds where it stands, and later finishes as a
    // success.
    m_xWorld.iRoute = 0;
    m_xWorld.bCanFire = false;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Charge::kHolding);
    EXPECT_EQ(m_xNode.GetEvaluationState(), Charge::kIdle);
    // Up to 10 s, far beyond the minimum; Run stops by itself at the update that finishes the
    // node.
    Run(40);
    EXPECT_TRUE(Succeeded());
}

TEST_F(ChargeTest, TheThreatIsOnThePathWhenNearASegmentAheadWithinTheLookAhead)
{
    // The soldier stands at the origin and the path leads straight along z, so a threat's x is its
    // distance aside and its z the distance ahead.
    std::vector<Tolva_Vector_3> const axPath = {{0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 20.0f}};
    Tolva_Vector_3 const xFrom(0.0f, 0.0f, 0.0f);
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xThreat;
        bool bRunning, bOnPath;
    };
    // Running widens both limits: 1.5 m aside is off the path when walking and on it when running,
    // and the look-ahead grows from 5 m to 15 m. The threat behind is just 1 m away, nearer than
    // the 1.5 m accepted aside, yet it does not count, so distance alone does not decide.
    Case const axCases[] = {
        {"ahead on the path", {0.5f, 0.0f, 3.0f}, false, true},
        {"1.5 m aside walking", {1.5f, 0.0f, 3.0f}, false, false},
        {"1.5 m aside running", {1.5f, 0.0f, 3.0f}, true, true},
        {"behind", {0.0f, 0.0f, -1.0f}, true, false},
        {"past the 5 m look-ahead", {0.0f, 0.0f, 8.0f}, false, false},
        {"within the 15 m look-ahead", {0.0f, 0.0f, 14.0f}, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(Charge::IsThreatOnPath(axPath, xFrom, rxCase.xThreat, rxCase.bRunning), rxCase.bOnPath);
    }
    // With no path points there is no segment to be near, even for a threat 1 m ahead.
    EXPECT_FALSE(Charge::IsThreatOnPath({}, xFrom, {0.0f, 0.0f, 1.0f}, true));
}

TEST_F(ChargeTest, SavedStatesRoundTripOldOnesReadTheBaseAndDamageIsRefused)
{
    m_xNode.Activate();
    // The first update starts the search and the other two leave it pending, since iRoute is still
    // 2. The next Run sees the found route and begins the charge, so the saved state differs from
    // a fresh node's.
    Run(3);
    m_xWorld.iRoute = 1;
    Run(1);
    ASSERT_EQ(m_xNode.GetBehaviourState(), Charge::kCharging);
    std::vector<unsigned char> const aucV1 = Written(m_xNode);
    Charge xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV1, xBack));
    EXPECT_EQ(xBack.GetBehaviourState(), Charge::kCharging);
    EXPECT_EQ(xBack.GetEvaluationState(), Charge::kIdle) << "the charge resets it";
    EXPECT_EQ(xBack.GetThreatPosition(), m_xNode.GetThreatPosition());
    EXPECT_EQ(xBack.GetChargeOrigin(), m_xNode.GetChargeOrigin());

    // kuFields is 28: four bytes of version and 24 of the action base. A version 0 charge ends
    // there, so the node's own state comes out as kWaiting.
    std::vector<unsigned char> aucV0(aucV1.begin(), aucV1.begin() + kuFields);
    SetWord(aucV0, 0, 0);
    Charge xOld(m_xBrain);
    EXPECT_TRUE(ReadAll(aucV0, xOld));
    EXPECT_EQ(xOld.GetBehaviourState(), Charge::kWaiting);

    std::vector<unsigned char> aucNewer(aucV1);
    SetWord(aucNewer, 0, 2);
    Charge xNewer(m_xBrain);
    // Reads through its own stream because ReadAll would reject the unread rest. An unknown newer
    // version is accepted, with the fields left unread.
    Tolva_Chunk_Memory_Stream xIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), 4u) << "a newer version reads only its word";

    std::vector<unsigned char> aucBad(aucV1);
    // One byte and one word precede the behaviour state among the node's fields, which puts it at
    // 28 + 1 + 4 = 33.
    SetWord(aucBad, kuFields + 1 + 4, 3);   // behaviour state 3
    Charge xBad(m_xBrain);
    EXPECT_FALSE(ReadAll(aucBad, xBad));
    Charge xCut(m_xBrain);
    // Two bytes short, the last field cannot be read whole, and the read has to report that
    // instead of succeeding with part of a record.
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucV1.begin(), aucV1.end() - 2), xCut));
}

TEST_F(ChargeTest, TheThreadedLookWaitsForTheCommitThenAimsFarAndLooksStraightWithin4m)
{
    // Without movement the first update commits straight to holding, so the look can be checked
    // before and after the commit with no path involved.
    m_xWorld.bMovement = false;
    m_xNode.Activate();
    m_xNode.ThreadedUpdate(0.25f);
    EXPECT_TRUE(m_xWorld.axLooks.empty()) << "no look while waiting";
    Run(1);
    m_xNode.ThreadedUpdate(0.25f);
    ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
    EXPECT_EQ(m_xWorld.axLooks[0], Tolva_Vector_3(1.0f, 0.0f, 0.0f)) << "the brain's look for the target at 20 m";
    // From z = 17 the threat at z = 20 is 3 m away, inside the 4 m limit. The look is then the
    // plain difference of the positions, (0, 0, 3), not scaled to unit length.
    m_xWorld.xSoldier.xPosition = Tolva_Vector_3(0.0f, 0.0f, 17.0f);
    m_xNode.ThreadedUpdate(0.25f);
    ASSERT_EQ(m_xWorld.axLooks.size(), 2u);
    EXPECT_EQ(m_xWorld.axLooks[1], Tolva_Vector_3(0.0f, 0.0f, 3.0f)) << "straight at the threat within 4 m";
}

TEST_F(ChargeTest, LeavingStopsFiringReleasesTheSearchesAndLeavesCover)
{
    // Leaves during the path search, before a shot is fired. The clean-up is still expected in
    // full: firing stopped, movement left, cover exited.
    m_xNode.Activate();
    Run(1);
    m_xNode.Deactivate();
    EXPECT_EQ(m_xWorld.uLeaves, 1u);
    EXPECT_EQ(m_xWorld.uStopFiring, 1u);
    // A lower bound, as the node may also release searches at other points of its run; the other
    // requests must come exactly once.
    EXPECT_GE(m_xWorld.uReleases, 1u);
    EXPECT_EQ(m_xWorld.uExits, 1u);
    EXPECT_FALSE(m_xNode.IsFinishPending());
}

// ---- Alert dismount -------------------------------------------------------------------------

using Dismount = ZT_Behaviour_BTA_AlertDismount;
using DismountTest = ReactionTest<Dismount>;

TEST_F(DismountTest, ItTakesCoverCrouchedAndWithAFullWeaponSettlesFor5s)
{
    m_xNode.Activate();
    // The threat's position is already taken at activation, before the first update.
    EXPECT_EQ(m_xNode.GetThreatPosition(), m_xWorld.xThreatAt);
    m_xWorld.bPlayingSequence = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kStart) << "waits for the sequence";
    m_xWorld.bPlayingSequence = false;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kFindingCover);
    ASSERT_EQ(m_xWorld.axCoverSearches.size(), 1u);
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fRadius, 40.0f);
    // The limit is a squared distance: 25 means cover at least 5 m from the threat.
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fMinThreatDistanceSq, 25.0f);

    m_xWorld.iCoverSearch = 1;
    Run(1);
    EXPECT_EQ(m_xNode.GetEvaluationState(), Dismount::kPathSearch);
    ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
    // The route goes to the cover's position, not to its guid as in the secondary threat's node,
    // so it is found in axRoutes.
    EXPECT_EQ(m_xWorld.axRoutes[0], m_xWorld.xCoverAt);
    m_xWorld.iRoute = 1;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kMovingToCover);
    EXPECT_EQ(m_xWorld.aiStances, std::vector<int>{0});
    EXPECT_EQ(m_xWorld.aiWalks, std::vector<int>{0});

    // The walk counts as over when the movement is idle; bFinished stays false in this test.
    m_xWorld.bIdle = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kSettling) << "a full weapon skips the reload";
    EXPECT_EQ(Kovo_Behaviour::GetChildWithType(&m_xNode, Dismount::kuReloadType, false), nullptr);
    // 20 updates are exactly 5 s and the node still settles; the next one, at 5.25 s, ends it.
    Run(20);
    EXPECT_FALSE(m_xNode.IsFinished());
    Run(1);
    EXPECT_TRUE(Succeeded());
}

TEST_F(DismountTest, NoCoverEndsItAtOnceAndWithoutMovementItSettlesWhereHeIs)
{
    m_xNode.Activate();
    Run(1);
    // Finding nothing is a normal way out here, so the node reports success and does not search
    // again.
    m_xWorld.iCoverSearch = 0;
    Run(1);
    EXPECT_TRUE(Succeeded()) << "no cover found";

    Dismount xVanished(m_xBrain);
    // The world is reset while still installed. m_xNode has finished by now, so Run would do
    // nothing and the new nodes are updated directly.
    m_xWorld = World();
    m_xWorld.iCoverSearch = 2;
    xVanished.Activate();
    xVanished.Update(0.25f);
    m_xWorld.iCoverSearch = 1;
    // The search reports a find but the point is no longer valid, so no position can be had and
    // the node ends without asking for a route.
    m_xWorld.bCoverValid = false;
    xVanished.Update(0.25f);
    EXPECT_TRUE(xVanished.IsFinished() && !xVanished.HasFailed()) << "a cover point that vanished";

    Dismount xStill(m_xBrain);
    m_xWorld = World();
    m_xWorld.bMovement = false;
    xStill.Activate();
    xStill.Update(0.25f);
    EXPECT_EQ(xStill.GetBehaviourState(), Dismount::kSettling);
    // A soldier who cannot move skips the search altogether rather than finding a cover he could
    // not reach.
    EXPECT_TRUE(m_xWorld.axCoverSearches.empty());
}

TEST_F(DismountTest, AnEmptyishWeaponReloadsInACoverBeforeSettling)
{
    m_xWorld.bFull = false;
    m_xNode.Activate();
    Run(1);
    m_xWorld.iCoverSearch = 1;
    m_xWorld.iRoute = 1;
    // The first update takes the found cover and asks for the route; the second sees the found
    // route and starts the walk.
    Run(2);
    ASSERT_EQ(m_xNode.GetBehaviourState(), Dismount::kMovingToCover);
    // Idle movement alone does not end the walk: it must also be permitted to terminate. The two
    // flags are set apart to show that both are needed.
    m_xWorld.bCanTerminate = false;
    m_xWorld.bIdle = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kMovingToCover) << "the walk may not be cut short";
    m_xWorld.bCanTerminate = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetBehaviourState(), Dismount::kReloading);
    // The reload is done by a child node, so its presence under this node is the sign that the
    // reload was started and not just the state changed.
    EXPECT_NE(Kovo_Behaviour::GetChildWithType(&m_xNode, Dismount::kuReloadType, false), nullptr);
}

TEST_F(DismountTest, AVersion0RecordsCoverFindingStateRestoresAsTheIdleFive)
{
    m_xNode.Activate();
    Run(1);
    ASSERT_EQ(m_xNode.GetBehaviourState(), Dismount::kFindingCover);
    std::vector<unsigned char> const aucV1 = Written(m_xNode);
    Dismount xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV1, xBack));
    EXPECT_EQ(xBack.GetBehaviourState(), Dismount::kFindingCover);
    EXPECT_EQ(xBack.GetEvaluationState(), Dismount::kCoverSearch);
    EXPECT_EQ(xBack.GetThreatPosition(), m_xWorld.xThreatAt);

    // Unlike the charge, version 0 here has the same length as version 1 and is read to the end;
    // only the meaning of the stored behaviour state differs.
    std::vector<unsigned char> aucV0(aucV1);
    SetWord(aucV0, 0, 0);
    Dismount xOld(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV0, xOld));
    EXPECT_EQ(xOld.GetBehaviourState(), Dismount::kRestored);
    m_xWorld.iCoverSearch = 2;
    // Two seconds of updates, with the clock standing still. The restored state neither continues
    // the cover search nor finishes.
    for (int i = 0; i < 8; ++i)
        xOld.Update(0.25f);
    EXPECT_EQ(xOld.GetBehaviourState(), Dismount::kRestored) << "no step acts on it";
    EXPECT_FALSE(xOld.IsFinished());

    std::vector<unsigned char> aucNewer(aucV1);
    SetWord(aucNewer, 0, 2);
    Dismount xNewer(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), 4u);
    struct Damage
    {
        char const* szName;
        std::size_t uAt;
        int iValue;
    };
    // Offsets count from the 28 bytes of version and base: the behaviour state is at 29, the
    // evaluation state at 33 and the threat's first component at 37. The pattern 0x7FC00000 is a
    // NaN when read as a 32-bit float; NaN fails every ordered comparison, so it must be stopped
    // at the read.
    for (Damage const& rxDamage : {Damage{"behaviour state 6", kuFields + 1, 6}, Damage{"evaluation state 4", kuFields + 5, 4},
                                   Damage{"a NaN threat", kuFields + 9, 0x7FC00000}})
    {
        SCOPED_TRACE(rxDamage.szName);
        std::vector<unsigned char> aucBad(aucV1);
        SetWord(aucBad, rxDamage.uAt, rxDamage.iValue);
        Dismount xBad(m_xBrain);
        EXPECT_FALSE(ReadAll(aucBad, xBad));
    }
}

// ---- Combat minor reaction --------------------------------------------------------------------

using Minor = ZT_Behaviour_BTA_CombatMinorReaction;
using MinorTest = ReactionTest<Minor>;

TEST_F(MinorTest, ItStopsLooksWhileAlertedAndEnds2sAfterTheLastAlertOrSound)
{
    m_xNode.Activate();
    EXPECT_EQ(m_xWorld.uTraversalStops, 1u);
    EXPECT_EQ(m_xWorld.abMinor, std::vector<bool>{true});
    m_xWorld.bAlerting = true;
    // Three seconds of alerts, longer than the 2 s after which the node would end without them.
    // The threaded update runs first in each step, as it does the looking.
    for (int i = 0; i < 12; ++i)
    {
        m_xNode.ThreadedUpdate(0.25f);
        Run(1);
    }
    EXPECT_FALSE(m_xNode.IsFinished()) << "alerts keep it going";
    ASSERT_FALSE(m_xWorld.axLookAts.empty());
    EXPECT_EQ(m_xWorld.axLookAts.back(), m_xWorld.xThreatAt);
    float const fLastAlert = m_xNode.GetLastAlertTime();
    m_xWorld.bAlerting = false;
    m_xWorld.bSound = true;
    // Dates the sound one second after the last alert, which moves the end from 2 s to 3 s after
    // that alert.
    m_xWorld.fSoundTime = fLastAlert + 1.0f;
    m_xNode.ThreadedUpdate(0.25f);
    EXPECT_EQ(m_xWorld.axLookAts.back(), m_xWorld.xSoundAt) << "then toward the sound";
    // Takes the clock 2.75 s past the loop. With the alert alone the node would have ended by now,
    // so it is the sound that keeps it running.
    Run(11);
    EXPECT_FALSE(m_xNode.IsFinished()) << "the sound came a second later";
    Run(1);
    EXPECT_TRUE(Succeeded());

    Minor xQuiet(m_xBrain);
    m_xWorld = World();
    xQuiet.Activate();
    // Activated at 100 s, the node still runs at exactly 102 s and ends at 102.25 s: the 2 s must
    // be exceeded, not just reached.
    m_xWorld.fNow += 2.0f;
    xQuiet.Update(0.25f);
    EXPECT_FALSE(xQuiet.IsFinished());
    m_xWorld.fNow += 0.25f;
    xQuiet.Update(0.25f);
    EXPECT_TRUE(xQuiet.IsFinished()) << "no sound ever heard: 2 s after the activation";
    xQuiet.Deactivate();
    // The start is registered with true and the leaving with false. The new world dropped the
    // first node's entry, so both belong to xQuiet.
    EXPECT_EQ(m_xWorld.abMinor, (std::vector<bool>{true, false}));
}

// ---- Secondary threat -----------------------------------------------------------------------

using Secondary = ZT_Behaviour_BTA_SecondaryThreat;
using SecondaryTest = ReactionTest<Secondary>;

TEST_F(SecondaryTest, ItEngagesTheSecondThreatFor10sThenMovesToCoverFromBoth)
{
    m_xNode.Activate();
    EXPECT_EQ(m_xWorld.uStops, 1u);
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{48});
    m_xWorld.bSees = false;
    // 40 updates use up the 10 s exactly and the node still engages; the 41st switches to choosing
    // cover.
    Run(40);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiEngaging);
    ASSERT_FALSE(m_xWorld.axFiring.empty());
    EXPECT_EQ(m_xWorld.axFiring.back().uTarget, kuSecond);
    EXPECT_FALSE(m_xWorld.axFiring.back().bMoving);
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiChoosingCover) << "the timer is out and he does not see it";
    EXPECT_EQ(m_xWorld.uStopFiring, 1u);
    EXPECT_EQ(m_xWorld.uPeekInvalid, 1u);
    ASSERT_EQ(m_xWorld.axCoverSearches.size(), 1u);
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fRadius, 100.0f);
    // The second threat was handed to the search although its guid is reset within the same
    // update, so its position has to be taken before the reset.
    EXPECT_EQ(m_xWorld.uSecondThreats, 1u);
    EXPECT_EQ(m_xWorld.uSecondary, 999u) << "reset when the search starts";

    // A search that finds nothing is replaced by a new one in the same update; the state stays the
    // same and the node does not fail.
    m_xWorld.iCoverSearch = 0;
    Run(1);
    EXPECT_EQ(m_xWorld.axCoverSearches.size(), 2u) << "a failed search is tried again";
    m_xWorld.iCoverSearch = 1;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiRouteToCover);
    EXPECT_EQ(m_xWorld.auRegisteredCovers, std::vector<unsigned int>{kuCover});
    EXPECT_EQ(m_xWorld.auCoverRoutes, std::vector<unsigned int>{kuCover});
    m_xWorld.iRoute = 1;
    // The route is found, but the move waits until he is no longer alerting; the two fields are
    // set together to hold the node at this point.
    m_xWorld.bAlerting = true;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiRouteToCover) << "not while acquiring";
    m_xWorld.bAlerting = false;
    Run(1);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiMovingToCover);
    EXPECT_EQ(m_xWorld.aiWalks, std::vector<int>{0}) << "crouched at a plain cover point";
    m_xWorld.bFinished = true;
    Run(1);
    EXPECT_TRUE(Succeeded());
}

TEST_F(SecondaryTest, TheEngageTimerIsKeptAcrossActivationsAndAFailedRouteFails)
{
    m_xNode.Activate();
    // 20 updates spend 5 s of the engagement, which leaves 5 s for the second activation.
    Run(20);
    m_xNode.Deactivate();
    EXPECT_EQ(m_xNode.GetEngageTimer(), 5.0f);
    m_xNode.Activate();
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiEngaging);
    // 21 updates are 5.25 s, enough for the 5 s that were left. Had the activation restarted the
    // timer, 4.75 s would still remain and the node would be engaging.
    Run(21);
    EXPECT_EQ(m_xNode.GetState(), Secondary::kiChoosingCover) << "what was left of the 10 s";

    m_xWorld.iCoverSearch = 1;
    // The first of the next two updates finds the cover and asks for the route, the second meets
    // the failed route. Here that fails the node, while the charge goes on to hold.
    m_xWorld.iRoute = 0;
    Run(2);
    EXPECT_TRUE(Failed());
}

TEST_F(SecondaryTest, OnlyVersion1StatesAreRead)
{
    m_xNode.Activate();
    // 41 updates pass the 10 s engagement, so the saved state is not the one a fresh node starts
    // with.
    Run(41);
    std::vector<unsigned char> const aucV1 = Written(m_xNode);
    Secondary xBack(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV1, xBack));
    EXPECT_EQ(xBack.GetState(), Secondary::kiChoosingCover);
    std::vector<unsigned char> aucV0(aucV1);
    SetWord(aucV0, 0, 0);
    Secondary xOld(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(aucV0.data(), static_cast<unsigned int>(aucV0.size()));
    EXPECT_TRUE(xOld.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), kuFields) << "the base, then nothing";
    EXPECT_EQ(xOld.GetState(), Secondary::kiEngaging);
    std::vector<unsigned char> aucBad(aucV1);
    // The state is this node's first own field, directly behind the base with no flag byte before
    // it.
    SetWord(aucBad, kuFields, 7);
    Secondary xBad(m_xBrain);
    EXPECT_FALSE(ReadAll(aucBad, xBad));
}

// ---- Surprise -----------------------------------------------------------------------------------

using Surprise = ZT_Behaviour_BTA_Surprise;
using SurpriseTest = ReactionTest<Surprise>;

TEST_F(SurpriseTest, WithoutASquadSurpriseItStartsBy3sStandingStillAndEndsWithTheAnimation)
{
    m_xNode.Activate();
    EXPECT_EQ(m_xWorld.uTraversalStops, 1u);
    m_xWorld.xSoldier.uClientSpeed = 1;
    // Brings the clock to 103.25 s, more than 3 s after the activation, so his moving is the one
    // thing that holds the reaction back.
    Run(13);
    EXPECT_TRUE(m_xWorld.aiDressings.empty()) << "not while moving";
    m_xWorld.xSoldier.uClientSpeed = 0;
    // Turns the clock back to test the time limit alone. The next update sees 103 s, exactly 3 s,
    // which is not enough; the one after sees 103.25 s and starts the animation.
    m_xWorld.fNow = 102.75f;
    Run(1);
    EXPECT_TRUE(m_xWorld.aiDressings.empty()) << "3 s have not passed";
    Run(1);
    EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{24});
    EXPECT_TRUE(m_xNode.IsReacting());
    EXPECT_EQ(m_xWorld.axLookAts.back(), m_xWorld.xThreatAt);
    // The test plays the animation's part: the reaction lasts while the dressing is active and
    // ends at the update that finds it over.
    m_xWorld.xSoldier.bDressingActive = true;
    Run(4);
    EXPECT_FALSE(m_xNode.IsFinished());
    m_xWorld.xSoldier.bDressingActive = false;
    Run(1);
    EXPECT_TRUE(Succeeded());

    Surprise xKnown(m_xBrain);
    m_xWorld = World();
    // With a last known position the reaction begins at the first update, although the clock has
    // not moved since the activation.
    m_xWorld.uLKPState = 2;
    xKnown.Activate();
    xKnown.Update(0.25f);
    EXPECT_TRUE(xKnown.IsReacting()) << "a known last position starts it at once";
}

TEST_F(SurpriseTest, TheSquadsCommanderPlaysHisOwnAnimationOnceAssigned)
{
    struct Case
    {
        char const* szName;
        float fVision, fDistance;
        int iDressing;
    };
    // Animation 27 needs both a far threat and a poor view of it. Near at 30 m, or seen at 0.8
    // from 60 m, the commander plays 2.
    Case const axCases[] = {
        {"near", 0.2f, 30.0f, 2},
        {"far and dim", 0.2f, 60.0f, 27},
        {"far but seen well", 0.8f, 60.0f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.fVision = rxCase.fVision;
        m_xWorld.xThreatAt = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        m_xWorld.xSquadSurprise.bExists = m_xWorld.xSquadSurprise.bActive = true;
        // Time left on this timer means that the commander is not settled yet, so the node waits
        // although uCommander already names him.
        m_xWorld.xSquadSurprise.fCommanderTimer = 0.1f;
        m_xWorld.xSquadSurprise.uCommander = Owner::kuGuid;
        Surprise xNode(m_xBrain);
        xNode.Activate();
        xNode.Update(0.25f);
        EXPECT_TRUE(m_xWorld.aiDressings.empty()) << "the commander is not assigned yet";
        EXPECT_EQ(m_xWorld.uSurpriseRegistrations, 1u);
        m_xWorld.xSquadSurprise.fCommanderTimer = 0.0f;
        xNode.Update(0.25f);
        EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{rxCase.iDressing});
        EXPECT_EQ(m_xWorld.uStops, 1u);
        // The soldier's own dressing is not active here, yet two seconds of updates do not finish
        // the node.
        for (int i = 0; i < 8; ++i)
            xNode.Update(0.25f);
        EXPECT_FALSE(xNode.IsFinished()) << "the squad's action ends it";
    }
}

TEST_F(SurpriseTest, SavedStatesOfEveryVersionRestoreTheFlagAndTheTime)
{
    m_xNode.Activate();
    // The record is written 1.5 s after the activation at 100 s.
    m_xWorld.fNow = 101.5f;
    std::vector<unsigned char> const aucV4 = Written(m_xNode);
    std::vector<unsigned char> const aucBase(aucV4.begin(), aucV4.begin() + kuFields);
    // Builds a record of a chosen version from the saved base: the version word is replaced and
    // the given bytes follow as the node's fields.
    auto With = [&](int iVersion, std::vector<unsigned char> const& aucTail) {
        std::vector<unsigned char> aucBytes(aucBase);
        SetWord(aucBytes, 0, iVersion);
        aucBytes.insert(aucBytes.end(), aucTail.begin(), aucTail.end());
        return aucBytes;
    };
    m_xWorld.fNow = 200.0f;
    struct Case
    {
        int iVersion;
        std::vector<unsigned char> aucTail;
        bool bReacting;
        float fActivation;
    };
    // Versions 1 and 2 carry four bytes that are skipped, so the nines leave no trace; versions 2
    // and 3 carry the reacting flag. None of them holds a time, so the activation comes out as the
    // current clock, 200 s.
    Case const axCases[] = {
        {1, {9, 9, 9, 9}, false, 200.0f},
        {2, {9, 9, 9, 9, 1}, true, 200.0f},
        {3, {1}, true, 200.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iVersion);
        Surprise xNode(m_xBrain);
        ASSERT_TRUE(ReadAll(With(rxCase.iVersion, rxCase.aucTail), xNode));
        EXPECT_EQ(xNode.IsReacting(), rxCase.bReacting);
        EXPECT_EQ(xNode.GetActivationTime(), rxCase.fActivation);
    }
    Surprise xV4(m_xBrain);
    ASSERT_TRUE(ReadAll(aucV4, xV4));
    // Version 4 stores the time passed, not the clock reading, so the wait continues under another
    // clock: 200 - 1.5 = 198.5.
    EXPECT_EQ(xV4.GetActivationTime(), 198.5f) << "1.5 s had passed";
    Surprise xNewer(m_xBrain);
    std::vector<unsigned char> aucV5 = With(5, {1});
    Tolva_Chunk_Memory_Stream xIn5(aucV5.data(), static_cast<unsigned int>(aucV5.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xIn5));
    // A newer surprise record still has its base read, unlike the charge and the dismount, which
    // stop after the version word.
    EXPECT_EQ(xIn5.GetPosition(), kuFields);
    std::vector<unsigned char> aucNaN(aucV4);
    // The elapsed time follows the one-byte flag, at offset 29.
    SetWord(aucNaN, kuFields + 1, 0x7FC00000);
    Surprise xBad(m_xBrain);
    EXPECT_FALSE(ReadAll(aucNaN, xBad));
    Surprise xCut(m_xBrain);
    EXPECT_FALSE(ReadAll(std::vector<unsigned char>(aucV4.begin(), aucV4.end() - 1), xCut));
}

// ---- Records and the factory ------------------------------------------------------------------

TEST(CombatReactionRecordsTest, TheFactoryMakesEachRecordAndNodeAndTheVersionsReadAsTheyShould)
{
    // Record and behaviour numbers are separate: record 1075 belongs to behaviour 1076, and record
    // 1076 to behaviour 1077. Swapping the two arguments of Create would ask for a different pair.
    struct Case
    {
        unsigned int uRecord, uBehaviour;
        unsigned int uWritten;   // version word
    };
    Case const axCases[] = {{1075, 1076, 3}, {1076, 1077, 3}, {1059, 1059, 0}, {1071, 1071, 0}, {1005, 1005, 0}};
    // This is a plain TEST without the fixture, so no World is installed; the nodes are created
    // and destroyed but not activated.
    Brain xBrain;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uRecord);
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        ASSERT_TRUE(xRecord);
        EXPECT_NE(dynamic_cast<Kovo_BehaviourParams_BTA_Base*>(xRecord.get()), nullptr);
        EXPECT_EQ(xRecord->GetBehaviourTypeID(), rxCase.uBehaviour);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xRecord->WriteToChunkStream(xOut);
        // Starts at a value that no case expects, so the check cannot pass on a word that was not
        // copied.
        unsigned int uVersion = 99;
        std::memcpy(&uVersion, xOut.GetBuffer(), 4);
        EXPECT_EQ(uVersion, rxCase.uWritten);
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        std::unique_ptr<Kovo_BehaviourParams> xBack(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xBack->ReadFromChunkStream(xIn));
        // The whole record must be consumed, which shows that writing and reading agree on its
        // length.
        EXPECT_EQ(xIn.GetPosition(), aucBytes.size());

        Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(rxCase.uBehaviour);
        ASSERT_NE(pxNode, nullptr);
        EXPECT_EQ(pxNode->GetTypeID(), rxCase.uBehaviour);
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(rxCase.uBehaviour));
        // The node came from this brain as a raw pointer and goes back to the same brain, unlike
        // the records, which unique_ptr deletes.
        xBrain.DestroyBehaviour(pxNode);
    }
    // Versions the charge record does not know read nothing after the word;
    // the secondary threat's record reads only version 0.
    for (auto [uRecord, uBehaviour, uVersion, bBase] : {std::tuple{1075u, 1076u, 1u, true}, std::tuple{1075u, 1076u, 4u, false},
                                                       std::tuple{1071u, 1071u, 1u, false}})
    {
        SCOPED_TRACE(uVersion);
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uRecord, uBehaviour));
        Tolva_Chunk_Memory_Stream xOut(256u);
        xRecord->WriteToChunkStream(xOut);
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        // Only the version word changes; the body stays as the current version wrote it. The
        // charge record marked as version 1 is still read to its end, so that version takes up the
        // same number of bytes.
        std::memcpy(aucBytes.data(), &uVersion, 4);
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xRecord->ReadFromChunkStream(xIn));
        // An unknown version still returns true. The position is what tells the cases apart: 4
        // means that nothing but the word was read.
        EXPECT_EQ(xIn.GetPosition(), bBase ? aucBytes.size() : 4u);
    }
}
} // namespace zt_combat_reactions_test
