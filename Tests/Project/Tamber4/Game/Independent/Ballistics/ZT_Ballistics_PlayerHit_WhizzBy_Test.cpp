// The actors a player's bullet may have flown past, by default: the
// server actors' box tree, each described by its AI snapshot record.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include <gtest/gtest.h>

namespace zt_ballistics_playerhit_whizzby_test
{
// The four ids differ so that results can be told apart by guid alone. kuSoldier is also given to
// a client actor below, which is how the two sides of one soldier are paired.
constexpr unsigned int kuSoldier = 0x40007301u, kuBrainless = 0x40007302u, kuUnseen = 0x40007303u, kuFar = 0x40007304u;

// A soldier with a brain is a candidate with its chest, its eyes for a head
// and the default ranges; a brainless actor has AI data but no brain; one
// outside the snapshot has none; one outside the box is not found.
TEST(ZT_Ballistics_PlayerHitWhizzByTest, CandidatesAreTheActorsInTheBoxWithTheirSnapshot)
{
    using Actor = ZT_ServerEntity_Actor;
    // The tree is reached through static calls and so outlives a test. Clearing it first keeps
    // actors from elsewhere out of the count of 3 below.
    Actor::ResetBVH();
    Actor xSoldier(Actor::kusClassID, kuSoldier), xBrainless(Actor::kusClassID, kuBrainless);
    Actor xUnseen(Actor::kusClassID, kuUnseen), xFar(Actor::kusClassID, kuFar);
    xSoldier.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    xBrainless.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    xUnseen.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    xFar.TeleportTo(Tolva_Vector_3(50.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    for (Actor* px : {&xSoldier, &xBrainless, &xUnseen, &xFar})
        px->SetEntityActive(true);
    // Only this actor gets a brain, and it must have it before the table is constructed below,
    // since the candidates are described from that snapshot.
    xSoldier.CreateAndInitialiseBrain();
    xSoldier.GetProjectBrain()->CreateKnowledgeSystem();
    ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, kuSoldier);
    // The head and chest expected below come from these markers, -1.7 for the head and -1.3 for
    // the chest, while the server actor itself stands at y = 0.
    xClient.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 0.0f), Tolva_Vector_3(1.0f, -1.3f, 0.0f));
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // xUnseen is left out so that it has no record. xFar is included, so its absence from the
    // results can only come from the box.
    ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xSoldier, &xBrainless, &xFar};
    rxTable.PreConstruct(apxEntities, 3);
    rxTable.Construct();
    // The tree is refreshed after the teleports and before the query, which looks the actors up by
    // position.
    Actor::UpdateBVH();

    ZT_Ballistics_WhizzByCandidate axFound[8];
    // The box spans x from 0 to 4, so the actors at 1, 2 and 3 are inside and the one at 50 is
    // not. Room for 8 means the limit cannot hide a fourth.
    unsigned int const uFound = ZT_Ballistics_PlayerHit_Neighbours::Get().FindWhizzByCandidates(
        Tolva_Vector_3(0.0f, -3.0f, -1.0f), Tolva_Vector_3(4.0f, 1.0f, 1.0f), axFound, 8);
    ASSERT_EQ(uFound, 3u);
    // Looks up by guid because the order of the results is not part of the contract, and stops at
    // uFound so that unfilled entries are never read.
    auto const Find = [&](unsigned int uGuid) -> ZT_Ballistics_WhizzByCandidate const* {
        for (unsigned int u = 0; u < uFound; ++u)
            if (axFound[u].m_uGuid == uGuid)
                return &axFound[u];
        return nullptr;
    };
    ZT_Ballistics_WhizzByCandidate const* const pxSoldier = Find(kuSoldier);
    ASSERT_NE(pxSoldier, nullptr);
    EXPECT_TRUE(pxSoldier->m_bHasAIData);
    EXPECT_TRUE(pxSoldier->m_bHasBrain);
    EXPECT_FALSE(pxSoldier->m_bIgnore);
    EXPECT_FLOAT_EQ(pxSoldier->m_xChest.y, -1.3f);
    EXPECT_TRUE(pxSoldier->m_bHasHead);
    EXPECT_FLOAT_EQ(pxSoldier->m_xHead.y, -1.7f);
    EXPECT_FLOAT_EQ(pxSoldier->m_fChestRange, 0.65f) << "the default ranges";
    EXPECT_FLOAT_EQ(pxSoldier->m_fHeadRange, 0.3f);
    ASSERT_NE(Find(kuBrainless), nullptr);
    EXPECT_TRUE(Find(kuBrainless)->m_bHasAIData);
    EXPECT_FALSE(Find(kuBrainless)->m_bHasBrain);
    ASSERT_NE(Find(kuUnseen), nullptr);
    EXPECT_FALSE(Find(kuUnseen)->m_bHasAIData) << "not in the snapshot";
    EXPECT_EQ(Find(kuFar), nullptr);
    // Three actors still match, but with room for one the returned count is 1, so it counts
    // entries written and not matches.
    EXPECT_EQ(ZT_Ballistics_PlayerHit_Neighbours::Get().FindWhizzByCandidates(Tolva_Vector_3(0.0f, -3.0f, -1.0f),
                                                                           Tolva_Vector_3(4.0f, 1.0f, 1.0f), axFound, 1),
              1u)
        << "no more than asked for";
    // The table is a shared singleton, so it is emptied here while the actors it was built from
    // are still alive.
    rxTable.Reset();
    xSoldier.ShutdownAndDestroyBrain();
    Actor::ResetBVH();
}
} // namespace zt_ballistics_playerhit_whizzby_test
