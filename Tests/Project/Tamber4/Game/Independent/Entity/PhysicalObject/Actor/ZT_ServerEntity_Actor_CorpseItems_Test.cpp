/*
 * Sends one raw corpse-item request to a server actor and checks which items the body ends up
 * holding. Blueprints are written into the shared blueprint system first, the item type store is
 * then initialised from them, and the body draws when the message is handled. The neighbours, the
 * store and the blueprints are global state, so the fixture sets up and takes down around each
 * test in a set order.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_corpseitems_test
{
using Actor = ZT_ServerEntity_Actor;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

// The built draw: no hook of its own.
class Neighbours final : public ZT_Actor_Neighbours
{
public:
    void SetSettingsForStance(ZT_ServerEntity_Actor&, int, int, unsigned int, int) override {}
};

class ZT_ServerEntity_ActorCorpseItemsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
    }
    void TearDown() override
    {
        // Actors go first, so their destructors still run with the neighbours, blueprints, server
        // and physics in place.
        m_axActors.clear();
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // The fixture owns the actor on the heap, so the reference survives later growth of the vector
    // and ends at TearDown.
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        return *m_axActors.back();
    }
    // Packs four 4-byte values: searcher at offset 0, 999 at 4, loot at 8, empty at 12. The
    // message only points at this local array, so it is valid just for the direct HandleMessage
    // call.
    static void Request(Actor& rxBody, unsigned int uSearcher, float fLoot, float fEmpty)
    {
        unsigned char aucPayload[16] = {};
        unsigned int const uFilter = 999;
        std::memcpy(aucPayload, &uSearcher, 4);
        std::memcpy(aucPayload + 4, &uFilter, 4);
        std::memcpy(aucPayload + 8, &fLoot, 4);
        std::memcpy(aucPayload + 12, &fEmpty, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = Actor::kusMsgCorpseItemsRequest;
        xMessage.uTargetGuid = rxBody.GetGuid();
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof aucPayload;
        rxBody.HandleMessage(&xMessage);
    }

    Neighbours m_xNeighbours;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

TEST_F(ZT_ServerEntity_ActorCorpseItemsTest, TheRequestDrawsFromTheCorpseItemBlueprint)
{
    // Thirty guaranteed items and a client asking for a vast loot multiplier:
    // the body keeps the twenty slots' worth, reveal times -1.
    Tolva_Blueprint& rxItems = Add(Actor::kuCorpseItemBlueprintType, 0x7300u);
    for (unsigned int u = 0; u < 30; ++u)
    {
        unsigned int const uType = 0xE1000000u + u;
        Tolva_Blueprint& rxType = Add(ZT_ItemTypeStore::kuItemBlueprintType, uType);
        Set(rxType, ZT_ItemTypeStore::kuPublishedHash, true);
        Set(rxType, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
        Set(rxType, ZT_ItemType::kuSlotHash, 7);
        // Two digits and a terminator: u = 7 gives "07" and u = 23 gives "23", so each item gets
        // its own parameter name.
        char acDigits[4] = {static_cast<char>('0' + u / 10), static_cast<char>('0' + u % 10), 0, 0};
        unsigned int const uParam = Tolva_ConcatenateHashID(ZT_Blueprint_ParameterEnumerator_CorpseItems::kuItemPrefixHash, acDigits);
        Set(rxItems, uParam, uType);
        Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Weight.Base"), -1.0f);
        // Equal minimum and maximum leave no spread, so each kept slot must hold exactly 2
        // whatever the draw.
        Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Quantity.Min"), 2);
        Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Quantity.Max"), 2);
    }
    ZT_ItemTypeStore::InitialiseStatic();
    Set(Add(Actor::kuKindHash, 0x7201u), Actor::kuParamCorpseItemBlueprint, 0x7300u);
    // The guid is decimal 7201 and the blueprint hash is 0x7201; they are different numbers.
    Actor& rxBody = Make(7201);
    rxBody.SetBlueprint(Actor::kuKindHash, 0x7201u);
    Make(7202);
    Request(rxBody, 7202, 1e30f, -1.0f);
    EXPECT_EQ(rxBody.GetCorpseItemCount(), 20u);
    for (unsigned int u = 0; u < 20; ++u)
    {
        // The kept items are the first twenty in parameter order, and the huge multiplier does not
        // raise their quantity.
        EXPECT_EQ(rxBody.GetCorpseItem(u).uItemHash, 0xE1000000u + u);
        EXPECT_EQ(rxBody.GetCorpseItem(u).fRevealTime, -1.0f);
        EXPECT_EQ(rxBody.GetCorpseItem(u).uQuantity, 2u);
    }
}
} // namespace zt_serverentity_actor_corpseitems_test
