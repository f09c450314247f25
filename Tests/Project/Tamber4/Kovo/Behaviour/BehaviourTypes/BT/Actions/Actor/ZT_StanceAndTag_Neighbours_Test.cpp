// The tag-enemies action's default world over real server actors: who may
// be tagged, and the binoculars flag.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_stance_and_tag_neighbours_test
{
// Actors that each differ from a valid target in one respect are put before the tag world, which
// must leave a single enemy in its list. The list and the single-actor query are checked
// separately, and the flag part then compares the whole flag word before and after.
class ZT_StanceAndTag_NeighboursTest : public ZT_SquadActionTestFixture
{
};

TEST_F(ZT_StanceAndTag_NeighboursTest, PlayersTheSoldierHisSideAndTaggedActorsNeverEnterTheScanList)
{
    // Only kuEnemy passes every condition; each of the others is there to be refused for one
    // reason.
    constexpr unsigned int kuSoldier = 9101, kuMate = 9102, kuEnemy = 9103, kuTagged = 9104, kuPlayer = 9105, kuAsleep = 9106;
    constexpr unsigned int kuOther = 0x1234u;
    MakeActor(kuSoldier).SetAllegiance(ZT_ServerEntity_Actor::kuAllyAllegiance);
    MakeActor(kuMate).SetAllegiance(ZT_ServerEntity_Actor::kuAllyAllegiance);
    MakeActor(kuEnemy).SetAllegiance(kuOther);
    ZT_ServerEntity_Actor& rxTagged = MakeActor(kuTagged);
    rxTagged.SetAllegiance(kuOther);
    rxTagged.SetIsTagged(kuSoldier, true);
    ZT_ServerEntity_Actor& rxPlayer = MakeActor(kuPlayer);
    rxPlayer.SetAllegiance(kuOther);
    // The player bit is added to the flags already set, so being a player is all that sets this
    // actor apart.
    rxPlayer.SetFlags(rxPlayer.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    ZT_ServerEntity_Actor& rxAsleep = MakeActor(kuAsleep);
    rxAsleep.SetAllegiance(kuOther);
    rxAsleep.SetEntityActive(false);

    ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    // Filled beforehand to show that collecting replaces the old contents and does not append.
    std::vector<unsigned int> auCandidates{1, 2, 3};
    rxWorld.CollectTagCandidates(kuSoldier, auCandidates);
    EXPECT_EQ(auCandidates, (std::vector<unsigned int>{kuEnemy}));
    EXPECT_TRUE(rxWorld.IsTaggable(kuEnemy));
    EXPECT_FALSE(rxWorld.IsTaggable(kuTagged));
    EXPECT_FALSE(rxWorld.IsTaggable(kuAsleep));
    // No actor has guid 4242, so an unknown guid must give false.
    EXPECT_FALSE(rxWorld.IsTaggable(4242));
    rxWorld.CollectTagCandidates(4242, auCandidates);
    EXPECT_TRUE(auCandidates.empty()) << "no soldier, no list";

    // The binoculars flag is the second flag word's bit 2, nothing else.
    ZT_ServerEntity_Actor& rxSoldier = *ZT_ServerEntity_Actor::FindActor(kuSoldier);
    // Kept so that a change to any other bit of the word would fail the comparisons below.
    unsigned int const uBefore = rxSoldier.GetFlags2();
    rxWorld.SetBinoculars(kuSoldier, true);
    EXPECT_EQ(rxSoldier.GetFlags2(), uBefore | ZT_StanceAndTag_Neighbours::kuFlag2Binoculars);
    rxWorld.SetBinoculars(kuSoldier, false);
    EXPECT_EQ(rxSoldier.GetFlags2(), uBefore & ~ZT_StanceAndTag_Neighbours::kuFlag2Binoculars);
}
} // namespace zt_stance_and_tag_neighbours_test
