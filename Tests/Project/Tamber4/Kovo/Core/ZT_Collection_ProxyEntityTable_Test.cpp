#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace proxy_entity_table_test
{
// Far above the guids tests hand out one by one: a thousand of them at once.
constexpr unsigned int kuGuidBase = 0x40005542u;

// 1,001 entities filled by four threads at once: record n is always the
// n-th entity, the first 1,000 are kept and the last has no record.
TEST(ZT_Collection_ProxyEntityTable, RecordsFollowTheCollectionAndKeepTheFirstThousand)
{
    constexpr unsigned int kuEntities = ZT_Collection_ProxyEntityTable::kuMaxRecords + 1;
    std::vector<std::unique_ptr<ZT_ServerEntity_PhysicalObject>> axEntities;
    std::vector<ZT_ServerEntity_PhysicalObject const*> apxEntities;
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        axEntities.push_back(std::make_unique<ZT_ServerEntity_PhysicalObject>(ZT_ServerEntity_PhysicalObject::kusClassID, kuGuidBase + u));
        apxEntities.push_back(axEntities.back().get());
    }
    auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    for (unsigned int uRound = 0; uRound < 2; ++uRound)   // a second build starts clean
    {
        xTable->PreConstruct(apxEntities.data(), kuEntities);
        std::vector<std::thread> axThreads;
        for (unsigned int u = 0; u < 4; ++u)
            axThreads.emplace_back([&xTable] { xTable->Construct(); });
        for (std::thread& rxThread : axThreads)
            rxThread.join();
        ASSERT_EQ(xTable->GetNumRecords(), ZT_Collection_ProxyEntityTable::kuMaxRecords);
        EXPECT_EQ(xTable->GetNumCollected(), kuEntities);
        for (unsigned int u = 0; u < ZT_Collection_ProxyEntityTable::kuMaxRecords; ++u)
        {
            ZT_ProxyEntityData const* pxRecord = xTable->GetRecord(u);
            ASSERT_NE(pxRecord, nullptr);
            EXPECT_EQ(pxRecord->m_uGuid, kuGuidBase + u);
            EXPECT_EQ(xTable->Find(kuGuidBase + u), pxRecord);
        }
        EXPECT_EQ(xTable->GetRecord(ZT_Collection_ProxyEntityTable::kuMaxRecords), nullptr);
        EXPECT_EQ(xTable->Find(kuGuidBase + kuEntities - 1), nullptr) << "the 1,001st is not in the snapshot";
        EXPECT_EQ(xTable->FindVehicle(kuGuidBase), nullptr);
    }
    ZT_ProxyEntityData const& rxFirst = *xTable->GetRecord(0);
    EXPECT_EQ(rxFirst.m_usClassID, ZT_ServerEntity_PhysicalObject::kusClassID);
    EXPECT_EQ(rxFirst.m_fSeeDeadBodyMax, 38.0f) << "no knowledge settings";
    EXPECT_EQ(rxFirst.m_ucEnemyType, 25u);
    EXPECT_EQ(rxFirst.m_uAlertState, 1u);

    xTable->Reset();
    EXPECT_EQ(xTable->GetNumRecords(), 0u);
    EXPECT_EQ(xTable->Find(kuGuidBase), nullptr);
}

// An actor's record takes its squad and its client half's eyes and chest;
// without a brain it has no knowledge system and the default ranges.
TEST(ZT_Collection_ProxyEntityTable, AnActorsRecordCarriesItsSquadEyesAndChest)
{
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 0x40006001u);
    xServer.SetSquadGuid(77);
    ZT_ServerEntity_Actor xLone(ZT_ServerEntity_Actor::kusClassID, 0x40006002u);   // no client half
    ZT_ServerEntity_Actor xUnmarked(ZT_ServerEntity_Actor::kusClassID, 0x40006003u);
    xUnmarked.TeleportTo(Tolva_Vector_3(5.0f, 0.0f, 5.0f), Tolva_Matrix_3x3(), false);
    {
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 0x40006001u);
        xClient.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 2.0f), Tolva_Vector_3(1.0f, -1.3f, 2.0f));
        ZT_ClientEntity_Actor xUnmarkedClient(ZT_ClientEntity_Actor::kusClassID, 0x40006003u);   // no markers stored yet
        ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xServer, &xLone, &xUnmarked};
        auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
        xTable->PreConstruct(apxEntities, 3);
        xTable->Construct();
        ZT_ProxyEntityData const* const pxRecord = xTable->Find(0x40006001u);
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_EQ(pxRecord->m_uSquadGuid, 77u);
        EXPECT_TRUE(pxRecord->m_axViewpoints[0].m_bActive);
        EXPECT_FLOAT_EQ(pxRecord->m_axViewpoints[0].m_xPosition.y, -1.7f);
        EXPECT_FLOAT_EQ(pxRecord->m_xChestPosition.y, -1.3f);
        EXPECT_EQ(pxRecord->m_pxKnowledgeSystem, nullptr) << "no brain";
        EXPECT_FLOAT_EQ(pxRecord->m_fSeeDeadBodyMax, 38.0f);
        EXPECT_TRUE(pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagObserver);
        ZT_ProxyEntityData const* const pxLone = xTable->Find(0x40006002u);
        ASSERT_NE(pxLone, nullptr);
        EXPECT_FALSE(pxLone->m_axViewpoints[0].m_bActive) << "eyes only from a client half";
        EXPECT_EQ(pxLone->m_uSquadGuid, 999u);
        // Before the marker step the eyes and chest are approximated above
        // the actor (up is -y), not left at the origin.
        ZT_ProxyEntityData const* const pxUnmarked = xTable->Find(0x40006003u);
        ASSERT_NE(pxUnmarked, nullptr);
        EXPECT_TRUE(pxUnmarked->m_axViewpoints[0].m_bActive);
        EXPECT_FLOAT_EQ(pxUnmarked->m_axViewpoints[0].m_xPosition.x, 5.0f);
        EXPECT_LT(pxUnmarked->m_axViewpoints[0].m_xPosition.y, 0.0f);
        EXPECT_LT(pxUnmarked->m_xChestPosition.y, 0.0f);
        EXPECT_LT(pxUnmarked->m_axViewpoints[0].m_xPosition.y, pxUnmarked->m_xChestPosition.y) << "eyes above the chest";
    }
}
} // namespace proxy_entity_table_test
