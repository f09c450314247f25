/*
 * Takes the rescue node through its whole course against a recording world: route to the casualty,
 * approach, cover search, pick-up, carry, drop and revive, with the shortcuts and failures on the
 * way. The node asks its questions through the world's fields and leaves its requests in counters
 * and lists, which the tests compare. Nothing in the world moves or ends by itself, so a test has
 * to place the rescuer and finish each search and sequence. The fixture's helpers build on one
 * another to reach a given stage. The last tests read saved states and records of older, newer and
 * damaged versions.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Rescue.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Rescue.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace zt_rescue_test
{
struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 9230;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};
struct Brain : Kovo_Project_Brain
{
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    // Static, so the owner exists before the base constructor is given its address; a plain member
    // would be built only after the base.
    static inline Owner s_xOwner;
};

constexpr unsigned int kuRescuer = Owner::kuGuid;
constexpr unsigned int kuWounded = 9231;
constexpr unsigned int kuCover = 9232;
using Node = ZT_Behaviour_BTA_Rescue;

// A recording world: every answer is a field, every request is kept.
struct World : ZT_Rescue_Neighbours
{
    std::map<unsigned int, Actor> axActors;
    unsigned int uWounded = kuWounded;
    Tolva_Vector_3 xRescueAt{0.0f, 0.0f, 0.9f};
    // The state that the event reports to the node, and by default one that lets it go on; 9 and
    // 10 make it end.
    int iEvent = 4;
    // The states the node reports, in order. As the tests show them: 4 on the way, 5 pick-up, 6
    // drop, 7 revive, 8 leaving, 11 finished.
    std::vector<int> aiReported;
    int iSide = 0;
    Sequences xOwnSequences;
    unsigned int uPickups = 0, uDrops = 0, uRevives = 0, uCancels = 0, uPickupFlags = 0, uDropFlags = 0;
    Placement xPickup, xDrop;
    std::vector<unsigned int> auBarks;
    std::vector<bool> abIgnores;
    std::vector<unsigned int> auTagRequests;
    unsigned int uLinks = 0, uUnlinks = 0, uAimCancels = 0, uStows = 0, uUnstows = 0, uStopsWithAnim = 0, uStopWork = 0;
    unsigned int uCoverResets = 0, uCarries = 0;
    bool bMovement = true, bTraversing = false, bStartPending = false;
    // 2 is still running, 1 has succeeded and 0 has failed; the cover search below uses the same
    // numbers.
    int iSearch = 2;
    std::vector<Tolva_Vector_3> axRoutes;
    std::vector<bool> abCoverRoutes;
    std::vector<Tolva_Vector_3> axApproachFacings;
    std::vector<ZT_SoldierSearches::CoverStart> axCoverSearches;
    int iCoverSearch = 2;
    unsigned int uFound = kuCover;
    CoverPoint xCover;
    bool bLocked = false, bVolumeFree = true;
    std::vector<Tolva_Vector_3> axVolumesAt;
    std::vector<unsigned int> auRegistered;

    World()
    {
        // One actor is filled in and stored twice: first as the healthy rescuer, then with a new
        // position and 10 health as the casualty. The map keeps copies, so the later changes don't
        // reach the rescuer.
        Actor xActor;
        xActor.bExists = xActor.bClient = xActor.bPhysics = true;
        xActor.fHealth = 100.0f;
        axActors[kuRescuer] = xActor;
        xActor.xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.5f);
        xActor.fHealth = 10.0f;
        axActors[kuWounded] = xActor;
        xCover.bValid = true;
        xCover.xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    }
    // Routes are only recorded and never move anyone, so a test that needs the rescuer near the
    // casualty at z = 1.5 places him by hand.
    void PlaceRescuer(float fZ) { axActors[kuRescuer].xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ); }

    unsigned int GetWoundedGuid(unsigned int uRescuer) const override { return uRescuer == kuRescuer ? uWounded : kuNoGuid; }
    Tolva_Vector_3 GetRescuePosition(unsigned int) const override { return xRescueAt; }
    int GetRescueState(unsigned int) const override { return iEvent; }
    void SetRescueState(unsigned int uRescuer, int iState) override
    {
        // Records the report without touching iEvent, so what the node reads back is what the test
        // has set and never its own report.
        EXPECT_EQ(uRescuer, kuRescuer);
        aiReported.push_back(iState);
    }
    int GetPickupSide(unsigned int) const override { return iSide; }
    void SetPickupFlags(unsigned int, unsigned int) override { ++uPickupFlags; }
    void SetDropFlags(unsigned int, unsigned int) override { ++uDropFlags; }
    void GetSequences(unsigned int uActor, Sequences& rxOut) const override
    {
        // The rescuer gets the sequences set by the test, another actor gets blank ones. That
        // actor's position is the casualty's.
        rxOut = uActor == kuRescuer ? xOwnSequences : Sequences();
        if (uActor != kuRescuer)
            rxOut.xPosition = axActors.at(kuWounded).xPosition;
    }
    void StartPickup(unsigned int, unsigned int, Placement const& rxAt) override
    {
        ++uPickups;
        xPickup = rxAt;
    }
    void StartDrop(unsigned int, unsigned int, Placement const& rxAt) override
    {
        ++uDrops;
        xDrop = rxAt;
    }
    void StartRevive(unsigned int, Placement const&) override { ++uRevives; }
    void CancelSequences(unsigned int) override { ++uCancels; }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }

    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = axActors.find(uGuid);
        rxOut = it == axActors.end() ? Actor() : it->second;
        return rxOut.bExists;
    }
    void IgnoreEachOther(unsigned int, unsigned int, bool bIgnore) override { abIgnores.push_back(bIgnore); }
    void SendTagRequest(unsigned int uRescuer) override { auTagRequests.push_back(uRescuer); }
    void LinkBody(unsigned int uBody, unsigned int uTo) override
    {
        EXPECT_EQ(uBody, kuWounded);
        EXPECT_EQ(uTo, kuRescuer);
        ++uLinks;
    }
    void UnlinkBody(unsigned int) override { ++uUnlinks; }
    void CancelAimMove(Kovo_Project_Brain&) override { ++uAimCancels; }
    void StowCurrent(Kovo_Project_Brain&) override { ++uStows; }
    void UnstowWeapon(Kovo_Project_Brain&) override { ++uUnstows; }
    void Look(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return Tolva_Vector_3(0.0f, 0.0f, -50.0f); }

    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    bool IsTraversing(Kovo_Project_Brain const&) const override { return bTraversing; }
    bool IsStartPending(Kovo_Project_Brain const&) const override { return bStartPending; }
    // Without a movement the answer is -1, whatever the search field holds.
    int GetSearchStatus(Kovo_Project_Brain const&) const override { return bMovement ? iSearch : -1; }
    void StopWithAnimation(Kovo_Project_Brain&) override { ++uStopsWithAnim; }
    void StopWork(Kovo_Project_Brain&) override { ++uStopWork; }
    void StartRoute(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo, bool bToCover) override
    {
        axRoutes.push_back(rxTo);
        abCoverRoutes.push_back(bToCover);
        // A new route puts the search back to running. A test must therefore set the result after
        // the call that starts the route; set before it, the result would be lost.
        iSearch = 2;
    }
    void StartApproach(Kovo_Project_Brain&, Tolva_Vector_3 const& rxFacing) override { axApproachFacings.push_back(rxFacing); }
    void SetDropWalk(Kovo_Project_Brain&, Tolva_Matrix_3x3 const&) override {}
    void StartCarry(Kovo_Project_Brain&) override { ++uCarries; }

    bool StartCoverSearch(Kovo_Project_Brain&, ZT_SoldierSearches::CoverStart const& rxStart) override
    {
        // Leaves iCoverSearch alone, unlike StartRoute, so a cover result can be set before or
        // after the search starts.
        axCoverSearches.push_back(rxStart);
        return true;
    }
    int GetCoverSearch(Kovo_Project_Brain const&, unsigned int& ruCover) const override
    {
        ruCover = uFound;
        return iCoverSearch;
    }
    bool GetCoverPoint(unsigned int uCover, CoverPoint& rxOut) const override
    {
        rxOut = xCover;
        // False for a guid other than kuCover, so the 999 of an empty search finds no cover point.
        return uCover == kuCover;
    }
    bool IsLocked(Tolva_Vector_3 const&) const override { return bLocked; }
    void RegisterCover(Kovo_Project_Brain&, unsigned int uCover) override { auRegistered.push_back(uCover); }
    void ResetCover(Kovo_Project_Brain&) override { ++uCoverResets; }
    bool IsVolumeFree(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const&,
                      unsigned int uIgnore) const override
    {
        EXPECT_EQ(uIgnore, kuWounded);
        // The box the node asks about is the same for each drop point, so its size is checked
        // here, once for all tests.
        EXPECT_EQ(rxMin.x, -1.5f);
        EXPECT_EQ(rxMax.z, 0.95f);
        // The interface makes this query const but the call has to be kept. The cast is well
        // defined because the fixture's world is not itself a const object.
        const_cast<World*>(this)->axVolumesAt.push_back(rxAt);
        return bVolumeFree;
    }
    // Hands the point back unchanged, as does SweepBody, so the tests can compare drop positions
    // with plain arithmetic.
    Tolva_Vector_3 ResolveDropPoint(Tolva_Vector_3 const& rxAt, unsigned int) const override { return rxAt; }
    Tolva_Vector_3 SweepBody(unsigned int, Tolva_Vector_3 const& rxTo) const override { return rxTo; }
};

class RescueTest : public testing::Test
{
protected:
    // The world is installed after the fixture's own node has been built and removed before that
    // node is destroyed, so only the calls made in the test body meet the fake.
    void SetUp() override { ZT_Rescue_Neighbours::Install(&m_xWorld); }
    void TearDown() override { ZT_Rescue_Neighbours::Install(nullptr); }
    bool Failed() const { return m_xNode.IsFinished() && m_xNode.HasFailed(); }
    // Activation, the route and the approach: the node is looking for cover.
    void ToCoverSearch(Node& rxNode)
    {
        ASSERT_TRUE(rxNode.Activate());
        // After Activate, because starting the route sets the search back to running.
        m_xWorld.iSearch = 1;
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetRescueState(), Node::RESCUE_APPROACH);
        // No one is traversing, so the approach counts as over at once and the same update starts
        // the cover search.
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetRescueState(), Node::RESCUE_FIND_COVER);
    }
    // On to the pick-up with the rescuer at the casualty.
    void ToPickup(Node& rxNode)
    {
        ToCoverSearch(rxNode);
        m_xWorld.iCoverSearch = 1;
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetRescueState(), Node::RESCUE_ROUTE_TO_COVER);
        // 0.6 m from the casualty at 1.5, within the 1 m that the pick-up allows. It has to be in
        // place before the update that leaves the route state, as that update starts the pick-up.
        m_xWorld.PlaceRescuer(0.9f);
        // The route to the drop point has just set the search back to running, so the success is
        // set a second time.
        m_xWorld.iSearch = 1;
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetRescueState(), Node::RESCUE_PICKUP);
    }
    void ToCarry(Node& rxNode)
    {
        ToPickup(rxNode);
        // The node is shown the pick-up sequence playing for one update and then ended; with the
        // rescuer traversing after that, it stays in the carry.
        m_xWorld.xOwnSequences.bCarryPlaying = m_xWorld.xOwnSequences.bAISequence = true;
        rxNode.Update(0.1f);
        m_xWorld.xOwnSequences.bAISequence = false;
        m_xWorld.bTraversing = true;
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetRescueState(), Node::RESCUE_CARRY);
    }

    void ToCoverSearch() { ToCoverSearch(m_xNode); }
    void ToPickup() { ToPickup(m_xNode); }
    void ToCarry() { ToCarry(m_xNode); }

    World m_xWorld;
    Brain m_xBrain;
    Node m_xNode{m_xBrain};
};

TEST_F(RescueTest, WithoutACasualtyARescuePositionOrAMovementTheNodeFailsAtOnce)
{
    struct Case
    {
        char const* szName;
        unsigned int uWounded;
        Tolva_Vector_3 xRescueAt;
        bool bMovement;
        std::vector<int> aiReported;
    };
    // With no casualty there is no event to report to, so the list stays empty. The other two fail
    // only after the 4 has been reported.
    Case const axCases[] = {
        {"no casualty", 999, Tolva_Vector_3(0.0f, 0.0f, 1.0f), true, {}},
        {"no rescue position", kuWounded, Tolva_Vector_3(), true, {4}},
        {"no movement", kuWounded, Tolva_Vector_3(0.0f, 0.0f, 1.0f), false, {4}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Replaces the contents of the installed world, not its address, so lists and counters
        // start empty for each row.
        m_xWorld = World();
        m_xWorld.uWounded = rxCase.uWounded;
        m_xWorld.xRescueAt = rxCase.xRescueAt;
        m_xWorld.bMovement = rxCase.bMovement;
        Node xNode(m_xBrain);
        xNode.Activate();
        EXPECT_TRUE(xNode.IsFinished() && xNode.HasFailed());
        EXPECT_EQ(m_xWorld.aiReported, rxCase.aiReported);
        EXPECT_TRUE(m_xWorld.axRoutes.empty());
    }
}

TEST_F(RescueTest, ActivationReportsOnTheWayStopsTheWalkIgnoresTheBodyAndTagsARescuerOfATaggedCasualty)
{
    struct Case
    {
        bool bWoundedTagged, bRescuerTagged;
        size_t uTagRequests;
    };
    // A tag is requested in one combination alone: the casualty is tagged and the rescuer is not
    // yet.
    Case const axCases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uTagRequests);
        m_xWorld = World();
        m_xWorld.bTraversing = true;
        m_xWorld.axActors[kuWounded].bTagged = rxCase.bWoundedTagged;
        m_xWorld.axActors[kuRescuer].bTagged = rxCase.bRescuerTagged;
        Node xNode(m_xBrain);
        ASSERT_TRUE(xNode.Activate());
        EXPECT_FALSE(xNode.IsFinished());
        EXPECT_EQ(xNode.GetRescueState(), Node::RESCUE_TO_WOUNDED);
        EXPECT_EQ(m_xWorld.aiReported, std::vector<int>{4});
        EXPECT_EQ(m_xWorld.uStopsWithAnim, 1u);
        EXPECT_EQ(m_xWorld.abIgnores, std::vector<bool>{true});
        EXPECT_EQ(m_xWorld.auTagRequests.size(), rxCase.uTagRequests);
        EXPECT_EQ(m_xWorld.uCoverResets, 1u);
        ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
        // The route goes to the rescue position at 0.9 and not to the casualty itself at 1.5.
        EXPECT_EQ(m_xWorld.axRoutes[0].z, 0.9f);
    }
}

TEST_F(RescueTest, TheRouteLeadsToAnApproachFacingTheCasualtyAFailedRouteFails)
{
    // Two metres to the side of the casualty at (0, 0, 1.5), so the facing toward it is exactly
    // (-1, 0, 0).
    m_xWorld.xRescueAt = Tolva_Vector_3(2.0f, 0.0f, 1.5f);
    m_xNode.Activate();
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_TO_WOUNDED) << "the search still runs";
    m_xWorld.iSearch = 1;
    m_xNode.Update(0.1f);
    ASSERT_EQ(m_xWorld.axApproachFacings.size(), 1u);
    EXPECT_NEAR(m_xWorld.axApproachFacings[0].x, -1.0f, 1e-5f);
    EXPECT_EQ(m_xWorld.uAimCancels, 1u);
    // The approach lasts as long as the rescuer traverses; the weapon is stowed and the cover
    // search begun only once he stands.
    m_xWorld.bTraversing = true;
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_APPROACH);
    m_xWorld.bTraversing = false;
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xWorld.uStows, 1u);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_FIND_COVER);
    // The band: 8 m from the rescuer, 30 m from the threat, within 40 m.
    ASSERT_EQ(m_xWorld.axCoverSearches.size(), 1u);
    // The two minimum distances are passed as squares, 8 x 8 = 64 and 30 x 30 = 900, but the
    // radius is passed as it is.
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fMinCoverDistanceSq, 64.0f);
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fMinThreatDistanceSq, 900.0f);
    EXPECT_EQ(m_xWorld.axCoverSearches[0].fRadius, 40.0f);
    EXPECT_EQ(m_xWorld.axCoverSearches[0].xThreat.z, -50.0f);

    Node xLost(m_xBrain);
    xLost.Activate();
    // Set after the activation, which started a route and with it a running search; the failed
    // route then ends the node as failed.
    m_xWorld.iSearch = 0;
    xLost.Update(0.1f);
    EXPECT_TRUE(xLost.IsFinished() && xLost.HasFailed());
}

TEST_F(RescueTest, WithoutAUsableCoverPointTheCasualtyIsRevivedWhereItLies)
{
    struct Case
    {
        char const* szName;
        int iCoverSearch;
        unsigned int uFound;
        bool bValid, bLocked, bFree;
    };
    // Each row spoils one condition and leaves the rest good. The third shows that the search is
    // not waited for: if it still runs at the next update, the node goes on without cover.
    Case const axCases[] = {
        {"no cover in the band", 1, 999, true, false, true},
        {"the search failed", 0, kuCover, true, false, true},
        {"the search still runs", 2, kuCover, true, false, true},
        {"a disabled cover point", 1, kuCover, false, false, true},
        {"a locked cover point", 1, kuCover, true, true, true},
        {"a blocked drop space", 1, kuCover, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        Node xNode(m_xBrain);
        ToCoverSearch(xNode);
        // Within reach of the casualty, so that each row gets as far as the revive and not the
        // out-of-reach ending tested below.
        m_xWorld.PlaceRescuer(0.9f);
        m_xWorld.iCoverSearch = rxCase.iCoverSearch;
        m_xWorld.uFound = rxCase.uFound;
        m_xWorld.xCover.bValid = rxCase.bValid;
        m_xWorld.bLocked = rxCase.bLocked;
        m_xWorld.bVolumeFree = rxCase.bFree;
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetRescueState(), Node::RESCUE_REVIVE);
        // 4 is followed directly by 7: with no carry, the pick-up and drop reports 5 and 6 are
        // left out.
        EXPECT_EQ(m_xWorld.aiReported, (std::vector<int>{4, 7}));
        EXPECT_EQ(m_xWorld.uRevives, 1u);
        EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{49});
        EXPECT_TRUE(m_xWorld.auRegistered.empty());
        EXPECT_EQ(m_xWorld.uPickups, 0u) << "no carry";
    }
    // Out of reach at the revive: the event is told (11), the node ends
    // without failing and no revive starts.
    m_xWorld = World();
    Node xFar(m_xBrain);
    ToCoverSearch(xFar);
    // 1.5 - 0.3 = 1.2 m from the casualty, beyond the reach of 1 m.
    m_xWorld.PlaceRescuer(0.3f);
    m_xWorld.iCoverSearch = 0;
    xFar.Update(0.1f);
    EXPECT_TRUE(xFar.IsFinished() && !xFar.HasFailed());
    EXPECT_EQ(m_xWorld.aiReported, (std::vector<int>{4, 11}));
    EXPECT_EQ(m_xWorld.uRevives, 0u);
    EXPECT_TRUE(m_xWorld.auBarks.empty());
}

TEST_F(RescueTest, AUsableCoverPointIsRegisteredAndTheRouteGoesTwoMetresBehindIt)
{
    ToCoverSearch();
    m_xWorld.iCoverSearch = 1;
    m_xNode.Update(0.1f);
    ASSERT_EQ(m_xNode.GetRescueState(), Node::RESCUE_ROUTE_TO_COVER);
    EXPECT_EQ(m_xWorld.auRegistered, std::vector<unsigned int>{kuCover});
    // The cover faces +z: the drop space and the drop point are on its -z side.
    ASSERT_EQ(m_xWorld.axVolumesAt.size(), 1u);
    // The cover point lies at z = 20, and 2 m behind it is 18. The volume is tested at that point
    // before the cover is registered as usable.
    EXPECT_NEAR(m_xWorld.axVolumesAt[0].z, 18.0f, 1e-5f);
    EXPECT_NEAR(m_xWorld.axVolumesAt[0].y, 0.4f, 1e-5f) << "0.4 m lower (y down)";
    // The first route was the one to the casualty, the second leads to the drop point and is
    // marked as a route to cover.
    ASSERT_EQ(m_xWorld.axRoutes.size(), 2u);
    EXPECT_NEAR(m_xWorld.axRoutes[1].z, 18.0f, 1e-5f);
    EXPECT_TRUE(m_xWorld.abCoverRoutes[1]);
    // A failed route to the drop point: revive in place.
    m_xWorld.iSearch = 0;
    m_xWorld.PlaceRescuer(0.9f);
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_REVIVE);
}

TEST_F(RescueTest, AtThePickUpTheRescuerMustBeWithinOneMetre)
{
    struct Case
    {
        float fRescuerZ;   // the casualty lies at 1.5
        bool bPicksUp;
    };
    // The distances are 1.5 - 0.6 = 0.9 m and 1.5 - 0.3 = 1.2 m, one on each side of the limit.
    Case const axCases[] = {{0.6f, true}, {0.3f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fRescuerZ);
        m_xWorld = World();
        Node xNode(m_xBrain);
        ToCoverSearch(xNode);
        m_xWorld.iCoverSearch = 1;
        xNode.Update(0.1f);
        ASSERT_EQ(xNode.GetRescueState(), Node::RESCUE_ROUTE_TO_COVER);
        m_xWorld.PlaceRescuer(rxCase.fRescuerZ);
        m_xWorld.iSearch = 1;
        xNode.Update(0.1f);
        if (rxCase.bPicksUp)
        {
            EXPECT_FALSE(xNode.IsFinished());
            EXPECT_EQ(m_xWorld.aiReported, (std::vector<int>{4, 5}));
            EXPECT_EQ(m_xWorld.uPickups, 1u);
            EXPECT_EQ(m_xWorld.uPickupFlags, 1u);
        }
        else
        {
            // Being too far away is not a failure, unlike a dead casualty or an unknown side: the
            // event is closed with 11 and the node ends normally.
            EXPECT_TRUE(xNode.IsFinished() && !xNode.HasFailed()) << "1.2 m away: the event is told, the node ends";
            EXPECT_EQ(m_xWorld.aiReported, (std::vector<int>{4, 11}));
            EXPECT_EQ(m_xWorld.uPickups, 0u);
        }
    }
}

TEST_F(RescueTest, APickUpNeedsALivingPairAndAKnownSide)
{
    struct Case
    {
        char const* szName;
        int iSide;
        float fWoundedHealth;
    };
    // The side comes from outside as a number; 0 is accepted in the other tests, while 2 and -1
    // must be refused before a pick-up starts.
    Case const axCases[] = {{"side 2", 2, 10.0f}, {"side -1", -1, 10.0f}, {"a dead casualty", 0, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        Node xNode(m_xBrain);
        ToCoverSearch(xNode);
        m_xWorld.iCoverSearch = 1;
        xNode.Update(0.1f);
        // In reach, so that the row's own fault is what stops the pick-up.
        m_xWorld.PlaceRescuer(0.9f);
        m_xWorld.iSide = rxCase.iSide;
        m_xWorld.axActors[kuWounded].fHealth = rxCase.fWoundedHealth;
        m_xWorld.iSearch = 1;
        xNode.Update(0.1f);
        EXPECT_TRUE(xNode.IsFinished() && xNode.HasFailed());
        EXPECT_EQ(m_xWorld.uPickups, 0u);
    }
}

TEST_F(RescueTest, TheBodyStaysLinkedEveryFrameFromTheAttachEventToTheReleaseEvent)
{
    ToPickup();
    // A reference into the world, so the assignments below change what the node is told at its
    // next call.
    World::Sequences& rxSequences = m_xWorld.xOwnSequences;
    rxSequences.bCarryPlaying = rxSequences.bAISequence = true;
    m_xNode.PerFrameUpdate(0.03f);
    EXPECT_EQ(m_xWorld.uLinks, 0u) << "nothing before the attach event";
    rxSequences.bAttachEvent = true;
    m_xNode.PerFrameUpdate(0.03f);
    EXPECT_TRUE(m_xNode.IsBodyAttached());
    // Kept as a starting count, since the attach frame may link more than once; from here on the
    // difference is what matters.
    unsigned int const uAfterAttach = m_xWorld.uLinks;
    EXPECT_GE(uAfterAttach, 1u);
    // All events and playing flags are cleared. The link must now rest on what the node remembers,
    // not on a running sequence.
    rxSequences = World::Sequences();   // the carry walk: no sequence
    for (int i = 0; i < 3; ++i)
        m_xNode.PerFrameUpdate(0.03f);
    EXPECT_EQ(m_xWorld.uLinks, uAfterAttach + 3) << "renewed every frame";
    rxSequences.bCarryPlaying = rxSequences.bReleaseEvent = true;
    m_xNode.PerFrameUpdate(0.03f);
    EXPECT_TRUE(m_xNode.IsBodyReleased());
    EXPECT_EQ(m_xWorld.uUnlinks, 1u);
    // Counted after the release frame, so a link made during that frame does not spoil the check
    // that none follows.
    unsigned int const uAtRelease = m_xWorld.uLinks;
    m_xNode.PerFrameUpdate(0.03f);
    EXPECT_EQ(m_xWorld.uLinks, uAtRelease) << "released: never relinked";
}

TEST_F(RescueTest, TheCarryPausesAtTheDropPointThenDropsAndRevivesADeadCasualtyFails)
{
    ToCarry();
    EXPECT_EQ(m_xWorld.uCarries, 1u);
    // Time spent walking does not count toward the pause, or this step of 0.5 s would have used up
    // most of it.
    m_xNode.Update(0.5f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_CARRY) << "still walking";
    m_xWorld.bTraversing = false;
    m_xNode.Update(0.5f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_CARRY) << "0.2 s of the pause left";
    // The pause is 0.7 s: 0.5 s standing left 0.2 s, and 0.25 s more runs it out, so the drop
    // starts within this update.
    m_xNode.Update(0.25f);
    ASSERT_EQ(m_xNode.GetRescueState(), Node::RESCUE_DROP);
    EXPECT_EQ(m_xWorld.aiReported, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(m_xWorld.uDrops, 1u);
    EXPECT_EQ(m_xWorld.uDropFlags, 1u);
    // The rescuer faces +z: the body goes 0.445 m to his right, 0.552 m ahead.
    EXPECT_NEAR(m_xWorld.xDrop.xPosition.x, 0.445f, 1e-5f);
    // The rescuer stands at z = 0.9, where ToPickup placed him, so the body is set down at z =
    // 1.452.
    EXPECT_NEAR(m_xWorld.xDrop.xPosition.z, 0.9f + 0.552f, 1e-5f);
    EXPECT_NEAR(m_xWorld.xDrop.xDirection.x, -0.9848077f, 1e-6f);

    m_xWorld.xOwnSequences.bAISequence = true;
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_DROP) << "the drop plays";
    m_xWorld.xOwnSequences.bAISequence = false;
    // The casualty dies during the drop. The node notices once the sequence ends and fails instead
    // of reviving, with bark 18 and without the revive's 49.
    m_xWorld.axActors[kuWounded].fHealth = 0.0f;
    m_xNode.Update(0.1f);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{18});
}

TEST_F(RescueTest, WithoutAPathToTheDropPointTheCarryDropsAtOnce)
{
    ToPickup();
    // No sequence is playing, so the pick-up counts as over, and the failed route sends the node
    // straight to the drop without a carry.
    m_xWorld.iSearch = 0;
    m_xNode.Update(0.1f);
    EXPECT_EQ(m_xNode.GetRescueState(), Node::RESCUE_DROP);
    EXPECT_EQ(m_xWorld.uCarries, 0u);
}

TEST_F(RescueTest, TheEventsEndTheNodeWhichClosesThemWithoutFailing)
{
    struct Case
    {
        int iEvent;
        bool bInRevive;
    };
    // Event 9 ends the node both before and during the revive; event 10 is tried during the revive
    // only.
    Case const axCases[] = {{9, false}, {9, true}, {10, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iEvent);
        m_xWorld = World();
        Node xNode(m_xBrain);
        ToCoverSearch(xNode);
        if (rxCase.bInRevive)
        {
            m_xWorld.PlaceRescuer(0.9f);
            m_xWorld.iCoverSearch = 0;
            xNode.Update(0.1f);
            ASSERT_EQ(xNode.GetRescueState(), Node::RESCUE_REVIVE);
        }
        m_xWorld.iEvent = rxCase.iEvent;
        // Built from what was reported so far, because the rows have different histories: {4} in
        // the cover search, {4, 7} in the revive. One 11 must follow, and nothing after it.
        std::vector<int> aiClosed = m_xWorld.aiReported;
        aiClosed.push_back(11);
        xNode.Update(0.1f);
        EXPECT_TRUE(xNode.IsFinished() && !xNode.HasFailed());
        EXPECT_TRUE(xNode.IsRescueAborted());
        EXPECT_EQ(m_xWorld.aiReported, aiClosed) << "the node closes the event: finished";
        xNode.Deactivate();
        EXPECT_EQ(m_xWorld.aiReported, aiClosed) << "no 8 after the event ended";
    }
}

TEST_F(RescueTest, DeactivationMidCarryCancelsBothSequencesUnlinksDrawsTheWeaponAndReportsLeaving)
{
    ToCarry();
    m_xWorld.xOwnSequences.bCarryPlaying = m_xWorld.xOwnSequences.bAttachEvent = true;
    // Attaches the body, so the deactivation has something to unlink.
    m_xNode.PerFrameUpdate(0.03f);
    ASSERT_TRUE(m_xNode.IsBodyAttached());
    m_xNode.Deactivate();
    EXPECT_EQ(m_xWorld.uCancels, 1u);
    EXPECT_EQ(m_xWorld.uUnlinks, 1u);
    EXPECT_EQ(m_xWorld.uUnstows, 1u);
    // The true comes from the activation and the false from the deactivation: ignoring the body
    // must be taken back even when the rescue is cut short.
    EXPECT_EQ(m_xWorld.abIgnores, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_xWorld.aiReported.back(), 8);

    // A dead rescuer does not report leaving.
    m_xWorld = World();
    Node xDead(m_xBrain);
    xDead.Activate();
    // He dies after the activation has reported 4, and that stays the only report; leaving, 8, is
    // told by a living rescuer alone.
    m_xWorld.axActors[kuRescuer].fHealth = 0.0f;
    xDead.Deactivate();
    EXPECT_EQ(m_xWorld.aiReported, std::vector<int>{4});
}

TEST_F(RescueTest, SavedStatesReadEveryVersionAndRefuseDamage)
{
    ToCarry();
    m_xWorld.bTraversing = false;
    // Spends 0.2 s of the carry pause, so the saved timer is neither full nor zero and a field
    // that was missed would show.
    m_xNode.Update(0.2f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xNode.WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucV7(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The fields after the base: i32, f32, three bools, f32, u32.
    size_t const uFields = aucV7.size() - 19;
    auto Read = [&](std::vector<unsigned char> const& aucBytes, Node& rxNode) {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        bool const bRead = rxNode.ReadFromChunkStream(xIn);
        // True only if the read succeeds and also uses up every byte, so a version that reads too
        // little fails here too.
        return bRead && xIn.GetPosition() == aucBytes.size();
    };
    auto WithVersion = [](std::vector<unsigned char> aucBytes, unsigned int uVersion) {
        std::memcpy(aucBytes.data(), &uVersion, 4);
        return aucBytes;
    };
    Node xV7(m_xBrain);
    ASSERT_TRUE(Read(aucV7, xV7));
    EXPECT_EQ(xV7.GetRescueState(), Node::RESCUE_CARRY);
    EXPECT_EQ(xV7.GetWoundedGuid(), kuWounded);
    EXPECT_EQ(xV7.GetCarryPauseTimer(), m_xNode.GetCarryPauseTimer());

    std::vector<unsigned char> aucV6 = WithVersion(aucV7, 6);
    // Version 6 carries 12 more bytes after the same fields; the filler must be skipped and leave
    // the values alone.
    aucV6.insert(aucV6.end(), 12, 0xAB);
    Node xV6(m_xBrain);
    EXPECT_TRUE(Read(aucV6, xV6));
    EXPECT_EQ(xV6.GetWoundedGuid(), kuWounded);

    struct Case
    {
        unsigned int uVersion;
        size_t uFieldBytes;
    };
    // 4: state, drop wait, two bools; 3: state, drop wait; 2: state; 1: state and a dropped word.
    Case const axOlder[] = {{4, 10}, {3, 8}, {2, 4}, {1, 8}};
    for (Case const& rxCase : axOlder)
    {
        SCOPED_TRACE(rxCase.uVersion);
        std::vector<unsigned char> aucOld = WithVersion(aucV7, rxCase.uVersion);
        // Each version keeps at least the 4-byte state, so this cuts the record right after it.
        // The rest is then added: 4 filler bytes for version 1, or the next bytes of the current
        // record, which for version 4 are 10 - 4 = 6.
        aucOld.resize(uFields + std::min<size_t>(rxCase.uFieldBytes, 4));
        if (rxCase.uVersion == 1)
            aucOld.insert(aucOld.end(), 4, 0x11);
        else
            aucOld.insert(aucOld.end(), aucV7.begin() + static_cast<long>(uFields) + 4,
                          aucV7.begin() + static_cast<long>(uFields + rxCase.uFieldBytes));
        Node xOld(m_xBrain);
        EXPECT_TRUE(Read(aucOld, xOld));
        EXPECT_EQ(xOld.GetRescueState(), Node::RESCUE_CARRY);
        // The casualty's guid is in none of these older layouts, so it stays at the value for
        // none.
        EXPECT_EQ(xOld.GetWoundedGuid(), 999u);
    }

    Node xNewer(m_xBrain);
    std::vector<unsigned char> const aucNewer = WithVersion(aucV7, 8);
    Tolva_Chunk_Memory_Stream xNewerIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(xNewerIn.GetPosition(), 4u) << "a newer version reads only its word";
    EXPECT_EQ(xNewer.GetRescueState(), Node::RESCUE_NONE);

    std::vector<unsigned char> aucBad(aucV7);
    // A state out of range makes the read fail and leaves the node at RESCUE_NONE; the damaged
    // value is not stored.
    int const iBad = 9;
    std::memcpy(aucBad.data() + uFields, &iBad, 4);
    Node xBad(m_xBrain);
    EXPECT_FALSE(Read(aucBad, xBad));
    EXPECT_EQ(xBad.GetRescueState(), Node::RESCUE_NONE);
    Node xCut(m_xBrain);
    EXPECT_FALSE(Read(std::vector<unsigned char>(aucV7.begin(), aucV7.end() - 1), xCut));
}

TEST(ZT_RescueRecordTest, VersionsZeroAndOneReadANewerOneReadsOnlyItsWord)
{
    ZT_BehaviourParams_BTA_Rescue const xWritten;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xWritten.WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Both versions have the same layout: changing the version word alone still lets each record
    // be read to its last byte.
    for (unsigned int const uVersion : {0u, 1u})
    {
        std::memcpy(aucBytes.data(), &uVersion, 4);
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        ZT_BehaviourParams_BTA_Rescue xRecord;
        EXPECT_TRUE(xRecord.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), aucBytes.size());
    }
    unsigned int const uNewer = 2;
    std::memcpy(aucBytes.data(), &uNewer, 4);
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    ZT_BehaviourParams_BTA_Rescue xRecord;
    EXPECT_TRUE(xRecord.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), 4u);
    // Three bytes can't hold the 4-byte version word, so even that first read fails.
    Tolva_Chunk_Memory_Stream xCut(aucBytes.data(), 3u);
    EXPECT_FALSE(xRecord.ReadFromChunkStream(xCut));
}

// The built world: no rescue event names a casualty yet, so the node fails
// at once and reports nothing.
TEST(ZT_RescueDefaultWorldTest, WithoutARescueEventTheNodeFailsAtOnce)
{
    // No fake is installed here, as the fixture's TearDown puts nullptr back, so the node meets
    // the default world.
    Brain xBrain;
    Node xNode(xBrain);
    xNode.Activate();
    EXPECT_TRUE(xNode.IsFinished() && xNode.HasFailed());
    // The later calls are made on the failed node as well: neither a frame update nor the
    // deactivation may attach a body when there is no casualty.
    xNode.PerFrameUpdate(0.03f);
    xNode.Deactivate();
    EXPECT_FALSE(xNode.IsBodyAttached());
}
} // namespace zt_rescue_test
