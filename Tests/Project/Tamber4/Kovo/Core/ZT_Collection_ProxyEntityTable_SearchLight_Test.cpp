// Search lights in the AI snapshot: a live light is an observer whose one
// view is its beam, with its brain's knowledge and the dead-body band round
// the beam's length; vision takes it into its search-light entries. An
// inactive light has no record and a shot-out one is a dead record that
// vision refuses and forgets.
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <memory>

namespace proxy_entity_table_search_light_test
{
using Light = ZT_ServerEntity_SearchLight;
using Record = ZT_ProxyEntityData;
using V = ZT_Knowledge_Vision;
constexpr unsigned int kuLight = 7720;
constexpr unsigned int kuOperator = 7721;
constexpr unsigned int kuPlayer = 7722;
constexpr float kfWall = 12.0f;

// A client object of another side, to shoot the lamp out.
class Attacker final : public ZT_ClientEntity_PhysicalObject
{
public:
    explicit Attacker(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
    {
    }
    unsigned int GetAllegianceID() const override { return 7; }
};

// One light at (2, 0, 0) whose beam points along +x at a wall 12 m off, so
// its beam meets the world 10 m out.
class ZT_ProxySearchLightTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        V::Reset();
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
        Kovo_Project_System::ApplyDeferredAgentRequests();
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        m_pxTable->Reset();
        Tolva_LOS_TestWorld::Install();
        Tolva_LOS_TestWorld::s_axWalls = {{kfWall, 0}};
        m_pxEntity.reset(Light::Create(kuLight));
        ASSERT_NE(nullptr, m_pxEntity);
        m_pxLight = dynamic_cast<Light*>(m_pxEntity.get());
        ASSERT_NE(nullptr, m_pxLight);
        m_pxLight->SetPosition(Tolva_Vector_3(2.0f, 0.0f, 0.0f));
        m_pxLight->SetOrientation(Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
        m_pxLight->SetEntityActive(true);
        m_pxLight->Update();
    }
    void TearDown() override
    {
        m_pxTable->Reset();
        m_pxEntity.reset();
        Tolva_LOS_TestWorld::s_axWalls.clear();
        Tolva_LOS_TestWorld::Uninstall();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Kovo_Project_System::ApplyDeferredAgentRequests();
        Kovo_Knowledge_System<ZT_Knowledge>::DestroyStorage();
        V::Reset();
        LocalServerWithPhysics::TearDown();
    }
    Record const* Build()
    {
        m_pxTable->PreConstruct();
        m_pxTable->Construct();
        return m_pxTable->Find(kuLight);
    }
    // The player's actor, after the build: eyes and chest at its place.
    void AddPlayer(Tolva_Vector_3 const& rxAt)
    {
        Record* const pxPlayer = m_pxTable->AllocateProxyEntityData();
        ASSERT_NE(nullptr, pxPlayer);
        pxPlayer->m_uGuid = kuPlayer;
        pxPlayer->m_usClassID = 0x8001;
        pxPlayer->m_uAllegiance = 1;
        pxPlayer->m_uFlags = Record::kuFlagPlayer;
        pxPlayer->m_xPosition = rxAt;
        pxPlayer->m_xChestPosition = rxAt;
        pxPlayer->m_axViewpoints[0] = Record::Viewpoint{rxAt, Tolva_Matrix_3x3(), true};
        m_pxTable->Publish(*pxPlayer);
    }
    ZT_Brain_SearchLight const& Brain() const { return dynamic_cast<ZT_Brain_SearchLight const&>(*m_pxLight->GetBrain()); }

    // Vision reads the AI system's table.
    ZT_Collection_ProxyEntityTable* m_pxTable = &ZT_Collection_ProxyEntityTable::Get();
    std::unique_ptr<Tolva_Entity_Server> m_pxEntity;
    Light* m_pxLight = nullptr;
};

TEST_F(ZT_ProxySearchLightTest, ALiveLightIsAnObserverThroughItsBeam)
{
    ASSERT_FLOAT_EQ(kfWall - 2.0f, m_pxLight->GetBeamLength());
    Record const* pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_EQ(nullptr, m_pxTable->FindVehicle(kuLight)) << "only the vehicles are in the vehicles map";
    EXPECT_EQ(Light::kusClassID, pxRecord->m_usClassID);
    EXPECT_EQ(m_pxLight->GetAllegianceID(), pxRecord->m_uAllegiance);
    EXPECT_EQ(Tolva_Vector_3(2.0f, 0.0f, 0.0f), pxRecord->m_xPosition);
    // Its one view cone is the beam: viewpoint 0 at the beam marker (the
    // light's own place without a model), looking along the beam.
    EXPECT_EQ(1u, pxRecord->m_uNumViewCones);
    EXPECT_EQ(0u, pxRecord->m_uNumWeaponLines);
    EXPECT_TRUE(pxRecord->m_axViewpoints[0].m_bActive);
    EXPECT_FALSE(pxRecord->m_axViewpoints[1].m_bActive);
    EXPECT_FALSE(pxRecord->m_axViewpoints[2].m_bActive);
    EXPECT_EQ(m_pxLight->GetBeamMarkerPosition(), pxRecord->m_axViewpoints[0].m_xPosition);
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), pxRecord->m_axViewpoints[0].m_xOrientation.GetColumn(2));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), pxRecord->m_xOrientation.GetColumn(2));
    // The line-of-sight job of a light tests from that view only.
    EXPECT_TRUE(ZT_Agent_LOS::IsLOSTestValid(ZT_Agent_LOS::kuTestEyesToChest, pxRecord, Light::kusClassID));
    for (unsigned int uTest : {ZT_Agent_LOS::kuTestFiringLine, ZT_Agent_LOS::kuTestSecondWeapon, ZT_Agent_LOS::kuTestViewpoint1,
                               ZT_Agent_LOS::kuTestViewpoint2, ZT_Agent_LOS::kuTestAimPoint})
        EXPECT_FALSE(ZT_Agent_LOS::IsLOSTestValid(uTest, pxRecord, Light::kusClassID)) << uTest;
    // Its knowledge, and the dead-body band of the range either side of
    // where the beam meets the wall.
    ASSERT_NE(nullptr, Brain().GetKnowledgeSystem());
    EXPECT_EQ(Brain().GetKnowledgeSystem(), pxRecord->m_pxKnowledgeSystem);
    float const fRange = Brain().GetKnowledgeSystem()->GetSettings().GetMaxVisionSeeDeadBodyRange();
    EXPECT_FLOAT_EQ(10.0f - 0.5f * fRange, pxRecord->m_fSeeDeadBodyMin);
    EXPECT_FLOAT_EQ(10.0f + 0.5f * fRange, pxRecord->m_fSeeDeadBodyMax);
    // An observer always, with the brain flag; occupied only while manned.
    constexpr unsigned int kuExpected = Record::kuFlagObserver | Record::kuFlagBrain | Record::kuFlagVisionUpdate;
    EXPECT_EQ(kuExpected, pxRecord->m_uFlags);
    m_pxLight->SetOperatorGuid(kuOperator);
    pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_EQ(kuExpected | Record::kuFlagOccupied, pxRecord->m_uFlags);
}

// Vision takes the light's record as an observer of the player: an entry in
// its search-light list that asks for the light's line-of-sight job; once
// the job sees the player, the beam is the light's cone: the player ahead
// of it is seen, the same player behind it is not.
TEST_F(ZT_ProxySearchLightTest, VisionSeesThroughTheLightsBeamOnly)
{
    m_pxLight->SetOperatorGuid(kuOperator);
    ASSERT_NE(nullptr, Build());
    Tolva_Vector_3 const xPlayerAt(8.0f, 0.0f, 0.0f);
    AddPlayer(xPlayerAt);
    V::RegisterTarget(kuPlayer);
    V* const pxVision = V::Find(kuPlayer);
    ASSERT_NE(nullptr, pxVision);
    V::ThreadedUpdate();
    ASSERT_EQ(1u, pxVision->GetNumVisionData(2)) << "the search-light list";
    EXPECT_EQ(0u, pxVision->GetNumVisionData(0));
    EXPECT_EQ(0u, pxVision->GetNumVisionData(1));
    EXPECT_EQ(kuLight, pxVision->GetVisionData(2, 0)->uObserverGuid);
    EXPECT_TRUE(pxVision->GetVisionData(2, 0)->bRequestAgent) << "6 m off, within the acquire range";
    V::Update();
    Kovo_Project_System::ApplyDeferredAgentRequests();
    ZT_Agent_LOS* const pxJob = Brain().GetKnowledgeSystem()->GetLOSAgent(kuPlayer);
    ASSERT_NE(nullptr, pxJob);
    pxJob->Execute();   // eyes to eyes
    pxJob->Execute();   // eyes to chest: the wall is beyond the player
    ASSERT_TRUE(pxJob->HasLOSPassed(0));

    struct Case
    {
        char const* szWhat;
        Tolva_Matrix_3x3 xOrientation;
        bool bSeen;
    } const axCases[] = {
        {"the beam along +x, towards the player", Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f), true},
        {"the beam along -x, away from the player", Tolva_Matrix_3x3(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f), false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        m_pxLight->SetOrientation(c.xOrientation);
        ASSERT_NE(nullptr, Build());
        AddPlayer(xPlayerAt);
        V::ThreadedUpdate();
        ASSERT_EQ(1u, pxVision->GetNumVisionData(2));
        V::ZT_Vision_Data const& rxEntry = *pxVision->GetVisionData(2, 0);
        EXPECT_TRUE(rxEntry.bHasAgent);
        EXPECT_EQ(c.bSeen, rxEntry.bCanSee);
        pxVision->ClearVisionData();
    }
}

// The brain's facts come from the light's own vision records: a sighting
// is combat (with awareness and sight as the sighting tells), so is a
// propagating timer; nothing at all leaves the flags clear.
TEST_F(ZT_ProxySearchLightTest, TheBrainsFactsComeFromTheLightsVision)
{
    constexpr unsigned int kuFacts = Record::kuFlagInCombat | Record::kuFlagAware | Record::kuFlagCanSee;
    V::RegisterTarget(kuPlayer);
    V* const pxVision = V::Find(kuPlayer);
    ASSERT_NE(nullptr, pxVision);
    Record const* pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_EQ(0u, pxRecord->m_uFlags & kuFacts);

    pxVision->UpdateSighting(kuLight, Tolva_Vector_3(8.0f, 0.0f, 0.0f), false, false, false, 10.0f);
    V::SightingKnowledge const* const pxSighting = pxVision->GetSighting(kuLight);
    ASSERT_NE(nullptr, pxSighting);
    pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_NE(0u, pxRecord->m_uFlags & Record::kuFlagInCombat);
    EXPECT_EQ(pxSighting->WasAwareOfTarget(0.0f), (pxRecord->m_uFlags & Record::kuFlagAware) != 0);
    EXPECT_EQ(pxSighting->CouldSeeTarget(0.0f), (pxRecord->m_uFlags & Record::kuFlagCanSee) != 0);
    EXPECT_TRUE(Brain().IsInCombat(kuPlayer));
    EXPECT_FALSE(Brain().IsInCombat(kuPlayer + 1));

    V::RemoveNPCVisionData(kuLight);
    pxVision->AddVisionTimer(kuLight, V::TIMER_PROPAGATING);
    pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_EQ(Record::kuFlagInCombat, pxRecord->m_uFlags & kuFacts) << "propagating, without a sighting";
    EXPECT_TRUE(Brain().IsPropagating(kuPlayer));
    EXPECT_FALSE(Brain().IsAcquiring(kuPlayer));
    EXPECT_FALSE(Brain().CheckVisionSystemHasTimer(kuPlayer, 4)) << "no such timer type";
    // The same through the brain's two properties.
    struct Property
    {
        unsigned int uHash;
        bool bExpected;
    } const axProperties[] = {{0x0F269F9Cu, true}, {0xF2EE1789u, false}};
    for (Property const& rxProperty : axProperties)
    {
        Tolva_Any_Type xValue;
        ASSERT_TRUE(Brain().GetProperty(rxProperty.uHash, xValue, Tolva_Any_Type()));
        bool bValue = !rxProperty.bExpected;
        ASSERT_TRUE(xValue.GetValue(bValue));
        EXPECT_EQ(rxProperty.bExpected, bValue) << std::hex << rxProperty.uHash;
    }
}

// An inactive light is not in the snapshot; a shot-out one is a dead
// record, whatever its health: vision refuses it and drops what it held.
TEST_F(ZT_ProxySearchLightTest, AnInactiveOrShotOutLightIsNoObserver)
{
    m_pxLight->SetEntityActive(false);
    EXPECT_EQ(nullptr, Build());
    EXPECT_EQ(0u, m_pxTable->GetNumRecords());
    m_pxLight->SetEntityActive(true);
    ASSERT_NE(nullptr, Build());

    ZT_ClientEntity_SearchLight xClient(kuLight);
    Attacker xEnemy(kuLight + 10);
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_uVictimGuid = kuLight;
    xShot.m_ucAttackType = ZT_ClientEntity_SearchLight::kucShootingAttack;
    xShot.m_fDamage = 10.0f;
    xShot.m_uSourceGuid = kuLight + 10;
    ASSERT_TRUE(m_pxLight->TakeDamageExtended(xShot, false, false));
    ASSERT_TRUE(m_pxLight->IsShotOut());
    V::RegisterTarget(kuPlayer);
    V* const pxVision = V::Find(kuPlayer);
    ASSERT_NE(nullptr, pxVision);
    pxVision->UpdateSighting(kuLight, Tolva_Vector_3(8.0f, 0.0f, 0.0f), false, false, false, 10.0f);
    Record const* const pxRecord = Build();
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_TRUE(pxRecord->IsDead());
    EXPECT_EQ(0u, pxRecord->m_uFlags & Record::kuFlagVisionUpdate);
    EXPECT_FALSE(V::ShouldUpdateProxyEntity(*pxRecord));
    V::Update();
    EXPECT_EQ(nullptr, pxVision->GetSighting(kuLight)) << "a dead observer's sightings go";
}
} // namespace proxy_entity_table_search_light_test
