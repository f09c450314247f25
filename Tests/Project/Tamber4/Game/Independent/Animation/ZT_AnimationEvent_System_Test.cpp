// Animation events: which flag raises which event by the actor's state,
// the 60 m limit on particles and contacts (shakes at any distance), and
// footsteps in water.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_AnimationEvent_System_Test
{
typedef ZT_AnimationEvent_System Events;

// The ground 0.2 m along the probe from its start; a probe starting lower
// (the wading probe) finds the water 0.4 m along.
struct Neighbours : ZT_AnimationEvent_Neighbours
{
    void CreateParticleEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) override
    {
        m_auParticles.push_back(uEffect);
    }
    void RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const&, Tolva_Vector_3 const&,
                                         unsigned int uEffect, unsigned int uMaterial, bool, unsigned int uGuid) override
    {
        m_axContacts.push_back({rxPoint, uEffect, uMaterial, uGuid});
    }
    void StartShake(unsigned int uShake, Tolva_Vector_3 const&) override { m_auShakes.push_back(uShake); }
    void TestAgainstEnvironment(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer) override
    {
        // The probe's start height alone tells the two probes apart: below y -0.5 counts as the
        // wading one.
        bool const bWaterProbe = rxQuery.origin.y < -0.5f;
        rxAnswer.fHitDistance = bWaterProbe ? 0.4f : 0.2f;
        // The || binds tighter than the ?:, so either condition gives water. A wading probe thus
        // finds water even where m_bGroundIsWater is false.
        rxAnswer.uSurfaceID = bWaterProbe || m_bGroundIsWater ? ZT_ClientEntity_Actor::kuSurfaceWater : 0x600Du;
    }
    Tolva_Vector_3 GetCameraPosition() override { return m_xCamera; }
    bool HasAnimation(ZT_ClientEntity_PhysicalObject const&) override { return true; }
    bool GetMarker(ZT_ClientEntity_PhysicalObject const&, unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&) override
    {
        return false;
    }
    bool IsWading(ZT_ClientEntity_Actor const&) override { return m_bWading; }
    // The recording call fills this by position, so the member order must match the order of the
    // values pushed there.
    struct Contact
    {
        Tolva_Vector_3 xPoint;
        unsigned int uEffect, uMaterial, uGuid;
    };
    std::vector<unsigned int> m_auParticles;
    std::vector<Contact> m_axContacts;
    std::vector<unsigned int> m_auShakes;
    Tolva_Vector_3 m_xCamera;
    bool m_bWading = false;
    bool m_bGroundIsWater = false;
};

void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
{
    Tolva_Value xValue;
    xValue.SetValue(u);
    rxBP.AddParameter(uName, xValue);
}

// Sets up a two-step lookup: the actor's blueprint maps an event type to an event name, and the
// event blueprint of that name holds the effect, contact and shake ids. A type absent from the
// first blueprint starts nothing.
class ZT_AnimationEvents : public Tolva_EntityTestFixture::LocalServer
{
protected:
    static constexpr unsigned int kuActorType = Tolva_GetHashID("TestActors");
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // Event counts are static and outlive a test, so they are cleared on the way in as well as
        // in TearDown.
        Events::Test_Reset();
        Tolva_Blueprint_System::Initialise();
        Tolva_BlueprintType* const pxActors = Tolva_Blueprint_System::CreateType(kuActorType);
        pxActors->GetBlueprints().AllocateBuckets(4);
        auto* const pxSoldier = new Tolva_Blueprint();
        pxSoldier->SetHashIDs(Tolva_GetHashID("Soldier"), 0);
        // A standing footfall of either foot and the general flag 2 event.
        for (unsigned int uType : {0x3FF8B48Cu, 0x61EB7483u, 0x18E7614Cu, 0xD552EE02u})
            AddHash(*pxSoldier, uType, Tolva_GetHashID("Step"));
        // By the table in the first test, these four types belong to stance 2 with flags 0, 1 and
        // 2 and to stance 1 with flag 2. Other combinations, such as the crouched flag 0, find no
        // event name.
        pxActors->GetBlueprints().Insert(Tolva_GetHashID("Soldier"), pxSoldier);
        Tolva_BlueprintType* const pxEvents = Tolva_Blueprint_System::CreateType(Events::kuEventType);
        pxEvents->GetBlueprints().AllocateBuckets(4);
        auto* const pxStep = new Tolva_Blueprint();
        pxStep->SetHashIDs(Tolva_GetHashID("Step"), 0);
        // The three ids differ so a recorded value shows its source: 0x11 arrives as a particle,
        // 0x22 as a contact, 0x33 as a shake.
        AddHash(*pxStep, Tolva_GetHashID("pfx.01"), 0x11u);
        AddHash(*pxStep, Tolva_GetHashID("CollisionEffect"), 0x22u);
        AddHash(*pxStep, Tolva_GetHashID("Shake"), 0x33u);
        pxEvents->GetBlueprints().Insert(Tolva_GetHashID("Step"), pxStep);
        // Install takes the address of a fixture member, so TearDown has to clear it before the
        // fixture goes away.
        ZT_AnimationEvent_Neighbours::Install(&m_xNeighbours);
        // 610 is the id expected back as uGuid in the recorded contact.
        m_pxActor = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 610);
        m_pxActor->SetBlueprint(kuActorType, Tolva_GetHashID("Soldier"));
        m_pxActor->SetStance(2);
    }
    void TearDown() override
    {
        // The actor goes first, while the blueprint system holding its blueprint still exists.
        delete m_pxActor;
        Events::Test_Reset();
        ZT_AnimationEvent_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    Neighbours m_xNeighbours;
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
};

// Checks the mapping from stance and flag to event type by itself, then raises events from a flag
// mask. An expected type of 0 means the flag has no event, which includes -1, 6 and 31 as well as
// the high flags.
TEST_F(ZT_AnimationEvents, FlagsPickTheirEventByTheActorsState)
{
    struct Case
    {
        unsigned int uStance;
        int iFlag;
        unsigned int uType;
    } const axCases[] = {
        {2, 0, 0x3FF8B48Cu}, {2, 1, 0x61EB7483u}, {0, 0, 0x036DF3BDu}, {1, 1, 0xDB283DAAu},
        {1, 2, 0xD552EE02u}, // a prone actor's hand
        {1, 3, 0xF1B82CEBu}, {2, 2, 0x18E7614Cu}, {2, 17, 0xFE12F13Fu}, {2, 28, 0xA3441B6Fu},
        {2, 6, 0u},          {2, 31, 0u},         {2, 32, 0u},         {2, 44, 0u}, {2, -1, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        m_pxActor->SetStance(rxCase.uStance);
        EXPECT_EQ(rxCase.uType, Events::GetEventTypeFromFlag(m_pxActor, rxCase.iFlag))
            << rxCase.uStance << " " << rxCase.iFlag;
    }
    // Without an actor the state falls back to 2, the value of the standing stance.
    EXPECT_EQ(2u, Events::GetActorState(nullptr));
    // Flags 32 to 44 raise nothing; flag 0 raises its footfall.
    m_pxActor->SetStance(2);
    // The mask has 64 bits because flags run past 31; the 1 is widened before the shift, as
    // shifting a plain int by 32 or more is undefined.
    uint64_t uHigh = 0;
    for (int i = 32; i <= 44; ++i)
        uHigh |= uint64_t(1) << i;
    Events::TriggerEventsFromFlags(m_pxActor, uHigh);
    EXPECT_TRUE(m_xNeighbours.m_auParticles.empty() && m_xNeighbours.m_auShakes.empty());
    // The high bits stay set beside bit 0, so exactly one particle, contact and shake shows that
    // they add nothing.
    Events::TriggerEventsFromFlags(m_pxActor, uHigh | 1u);
    EXPECT_EQ(std::vector<unsigned int>{0x11u}, m_xNeighbours.m_auParticles);
    ASSERT_EQ(1u, m_xNeighbours.m_axContacts.size());
    EXPECT_EQ(0x22u, m_xNeighbours.m_axContacts[0].uEffect);
    EXPECT_EQ(610u, m_xNeighbours.m_axContacts[0].uGuid);
    // The contact is 0.75 of the way to the ground the probe found.
    EXPECT_NEAR(0.05f, m_xNeighbours.m_axContacts[0].xPoint.y, 1e-5f);
    EXPECT_EQ(std::vector<unsigned int>{0x33u}, m_xNeighbours.m_auShakes);
    // A null actor raises nothing: the shake count stays at the 1 left by the call before.
    Events::TriggerEventsFromFlags(nullptr, 1u);
    EXPECT_EQ(1u, m_xNeighbours.m_auShakes.size());
}

// Only events the object's blueprint names and that start something are
// counted as raised; the feet's (flags 0 and 1) also as footfalls. A
// footfall out of the camera's range still counts (its shake starts).
TEST_F(ZT_AnimationEvents, RaisedEventsAndFootfallsAreCounted)
{
    // uFlags 0x7 sets flags 0, 1 and 2: both feet make two footfalls, and the general event brings
    // the raised count to three.
    struct Case
    {
        char const* szName;
        unsigned int uStance;
        uint64_t uFlags;
        unsigned int uFootfalls, uRaised;
    } const axCases[] = {
        {"both feet and a general event", 2, 0x7u, 2, 3},
        {"a general event the blueprint does not name", 2, 1ull << 16, 0, 0},
        {"a crouched footfall the blueprint does not name", 0, 0x1u, 0, 0},
        {"the high flags", 2, 1ull << 40, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The counters add up across calls, so each row starts from zero.
        Events::Test_Reset();
        m_pxActor->SetStance(rxCase.uStance);
        Events::TriggerEventsFromFlags(m_pxActor, rxCase.uFlags);
        EXPECT_EQ(rxCase.uFootfalls, Events::GetNumFootfallsRaised()) << rxCase.szName;
        EXPECT_EQ(rxCase.uRaised, Events::GetNumEventsRaised()) << rxCase.szName;
    }
    Events::Test_Reset();
    // The first row of the table raised real events, so its contacts and shakes must go before the
    // lists are checked.
    m_xNeighbours.m_axContacts.clear();
    m_xNeighbours.m_auShakes.clear();
    m_pxActor->SetStance(2);
    m_xNeighbours.m_xCamera = Tolva_Vector_3(61.0f, 0.0f, 0.0f);
    Events::TriggerEventsFromFlags(m_pxActor, 0x2u);
    EXPECT_EQ(1u, Events::GetNumFootfallsRaised());
    EXPECT_TRUE(m_xNeighbours.m_axContacts.empty());
    EXPECT_EQ(std::vector<unsigned int>{0x33u}, m_xNeighbours.m_auShakes);
}

TEST_F(ZT_AnimationEvents, FarFootfallsOnlyShakeAndWaterFootstepsSplashAtTheSurface)
{
    struct Case
    {
        float fCameraDistance;
        bool bWading, bGroundIsWater;
        bool bParticle, bContact;
        // Compared only in rows with bContact set.
        float fContactY;
    } const axCases[] = {
        {59.0f, false, false, true, true, 0.05f},
        {61.0f, false, false, false, false, 0.0f}, // too far: only the shake
        {1.0f, false, true, true, false, 0.0f},    // standing in water, not wading: no contact
        {1.0f, true, true, true, true, -0.2f},     // wading: at most 0.25 m towards the water
    };
    for (Case const& rxCase : axCases)
    {
        // Assigning a fresh object empties the lists and resets the answers while the address
        // stays the same, so the installed pointer remains valid.
        m_xNeighbours = Neighbours();
        m_xNeighbours.m_xCamera = Tolva_Vector_3(0.0f, 0.0f, rxCase.fCameraDistance);
        m_xNeighbours.m_bWading = rxCase.bWading;
        m_xNeighbours.m_bGroundIsWater = rxCase.bGroundIsWater;
        Events::TriggerEventFromFlag(m_pxActor, 0);
        EXPECT_EQ(rxCase.bParticle, !m_xNeighbours.m_auParticles.empty()) << rxCase.fCameraDistance;
        EXPECT_EQ(rxCase.bContact, !m_xNeighbours.m_axContacts.empty()) << rxCase.fCameraDistance;
        EXPECT_EQ(1u, m_xNeighbours.m_auShakes.size());
        // EXPECT doesn't end the test on failure, so the emptiness check is needed before element
        // 0 is read.
        if (rxCase.bContact && !m_xNeighbours.m_axContacts.empty())
        {
            EXPECT_NEAR(rxCase.fContactY, m_xNeighbours.m_axContacts[0].xPoint.y, 1e-5f) << rxCase.fCameraDistance;
        }
    }
}
} // namespace ZT_AnimationEvent_System_Test
