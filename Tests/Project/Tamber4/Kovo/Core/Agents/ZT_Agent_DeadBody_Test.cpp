// The dead-body job: who sees which body (light, range, facing, the ray,
// restriction volumes), the ten newest sightings and the light refresh.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_DeadBody.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zt_agent_dead_body_test
{
// Bodies whose chest x is 5 lie in two restriction volumes, 4 in one; a
// ray toward a body of guid 66 is blocked.
class World : public ZT_DeadBodyNeighbours
{
public:
    void RefreshLightValue(unsigned int uGuid) override { m_auRefreshed.push_back(uGuid); }
    unsigned int CountVisionRestrictionsAt(Tolva_Vector_3 const& rxAt) override
    {
        return rxAt.x == 5.0f ? 2u : rxAt.x == 4.0f ? 1u : 0u;
    }
    bool RaySeesBody(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int, unsigned int uBody, float) override
    {
        ++m_uRays;
        return uBody != 66;
    }
    std::vector<unsigned int> m_auRefreshed;
    unsigned int m_uRays = 0;
};

class ZT_Agent_DeadBodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_DeadBodyNeighbours::Install(&m_xWorld);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        // The observer at the origin looking along +z, 30 m range.
        ZT_ProxyEntityData& rxObserver = Record(10, 1, Tolva_Vector_3(0, 0, 0), ZT_ProxyEntityData::kuFlagObserver);
        rxObserver.m_axViewpoints[0].m_bActive = true;
        rxObserver.m_axViewpoints[0].m_xPosition = Tolva_Vector_3(0, 0, 0);
        rxObserver.m_axViewpoints[0].m_xOrientation = Tolva_Matrix_3x3();
        rxObserver.m_fSeeDeadBodyMax = 30.0f;
    }
    void TearDown() override
    {
        ZT_Collection_ProxyEntityTable::Get().Reset();
        ZT_DeadBodyNeighbours::Install(nullptr);
    }
    static ZT_ProxyEntityData& Record(unsigned int uGuid, unsigned int uAllegiance, Tolva_Vector_3 const& rxAt, unsigned int uFlags)
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        pxRecord->m_uGuid = uGuid;
        pxRecord->m_usClassID = 0x8001;
        pxRecord->m_uAllegiance = uAllegiance;
        pxRecord->m_xPosition = rxAt;
        pxRecord->m_xChestPosition = rxAt;
        pxRecord->m_uFlags = uFlags;
        rxTable.Publish(*pxRecord);
        return *pxRecord;
    }
    static void Body(unsigned int uGuid, Tolva_Vector_3 const& rxAt, float fLight = 1.0f, unsigned int uAllegiance = 1)
    {
        Record(uGuid, uAllegiance, rxAt, ZT_ProxyEntityData::kuFlagDead).m_fLightValue = fLight;
    }

    World m_xWorld;
    ZT_Agent_DeadBody m_xAgent;
};

TEST_F(ZT_Agent_DeadBodyTest, WhichBodiesTheObserverSees)
{
    Body(60, Tolva_Vector_3(0, 0, 10));                    // ahead
    Body(61, Tolva_Vector_3(0, 0, -1.5f));                 // 1.5 m behind: no facing test under 2 m
    Body(62, Tolva_Vector_3(0, 0, -2.5f));                 // 2.5 m behind
    Body(63, Tolva_Vector_3(0, 0, 5), 0.0f);               // full darkness
    Body(64, Tolva_Vector_3(0, 0, 20), 0.25f);             // dim: 30 m x 0.25 of the squared range is 15 m
    Body(65, Tolva_Vector_3(0, 0, 12), 1.0f, 2);           // the other side's
    Body(66, Tolva_Vector_3(0, 0, 8));                     // the ray is blocked
    Body(67, Tolva_Vector_3(5, 0, 10));                    // inside two restriction volumes
    Body(68, Tolva_Vector_3(4, 0, 10));                    // inside one
    Body(69, Tolva_Vector_3(0, 0, 31));                    // past the range
    m_xAgent.Execute();
    ZT_Agent_DeadBody::Sighting const* const pxSighting = m_xAgent.GetSighting(10);
    ASSERT_NE(pxSighting, nullptr);
    std::set<unsigned int> const xExpected = {60, 61, 68};
    ASSERT_EQ(pxSighting->uCount, xExpected.size());
    std::set<unsigned int> const xSeen(pxSighting->auBodies, pxSighting->auBodies + pxSighting->uCount);
    EXPECT_EQ(xSeen, xExpected);
    EXPECT_EQ(pxSighting->auBodies[0], 68u) << "newest first";
}

TEST_F(ZT_Agent_DeadBodyTest, TwelveBodiesKeepTheTenNewestAndAPassWithoutBodiesKeepsThem)
{
    for (unsigned int u = 0; u < 12; ++u)
        Body(100 + u, Tolva_Vector_3(0, 0, 3.0f + u));
    m_xAgent.Execute();
    ZT_Agent_DeadBody::Sighting const* pxSighting = m_xAgent.GetSighting(10);
    ASSERT_NE(pxSighting, nullptr);
    EXPECT_EQ(pxSighting->uCount, 12u);
    for (unsigned int u = 0; u < ZT_Agent_DeadBody::kuMaxSightings; ++u)
        EXPECT_EQ(pxSighting->auBodies[u], 111u - u);
    // The bodies go (no dead actor in the snapshot): the sightings stay.
    ZT_Collection_ProxyEntityTable::Get().Reset();
    m_xAgent.Execute();
    ASSERT_NE(m_xAgent.GetSighting(10), nullptr);
    EXPECT_EQ(m_xAgent.GetSighting(10)->uCount, 12u);
}

TEST_F(ZT_Agent_DeadBodyTest, DeadActorsNearAContainerHaveTheirLightRefreshedOnce)
{
    Body(60, Tolva_Vector_3(0, 0, 3));
    Body(61, Tolva_Vector_3(0, 0, 30));
    Record(9000, 2, Tolva_Vector_3(0, 0, 3), ZT_ProxyEntityData::kuFlagDead | ZT_ProxyEntityData::kuFlagPlayer);
    m_xAgent.UpdateDeadActorsLightValue(Tolva_Vector_3(0, 0, 0), 10.0f);
    m_xAgent.UpdateDeadActorsLightValue(Tolva_Vector_3(0, 0, 0), 10.0f);
    m_xAgent.Execute();
    EXPECT_EQ(m_xWorld.m_auRefreshed, (std::vector<unsigned int>{60}));
    m_xAgent.Execute();
    EXPECT_EQ(m_xWorld.m_auRefreshed.size(), 1u) << "the list empties once done";
}

// A container's announced light change reaches the AI system's dead-body
// agent: the dead actors within the announced value of the container have
// their light refreshed at its next pass; an unknown container changes
// nothing.
TEST_F(ZT_Agent_DeadBodyTest, AContainersLightChangeRefreshesTheDeadActorsAroundIt)
{
    Body(60, Tolva_Vector_3(0, 0, 3));
    Body(61, Tolva_Vector_3(0, 0, 30));
    ZT_ServerEntity_Container xContainer(4700u);
    ASSERT_EQ(ZT_ServerEntity_Container::Find(4700u), &xContainer);
    ZT_AIContainerReaction_Neighbours xDefault;
    xDefault.OnLightChanged(4799u, 100.0f);
    xDefault.OnLightChanged(4700u, 10.0f);
    Kovo_Project_System::GetDeadBodyAgent().Execute();
    EXPECT_EQ(m_xWorld.m_auRefreshed, (std::vector<unsigned int>{60}));
    Kovo_Project_System::GetDeadBodyAgent().Reset();
}
} // namespace zt_agent_dead_body_test
