/*
 * Drives the server and client ammo crates without a network: a test writes a record to bytes,
 * wraps them in a message and hands it straight to the crate's HandleMessage, then reads the
 * result through the getters. The fixture first registers two item types and starts the item
 * store, because a supply crate's roll depends on both. Crates that need a kind are built from
 * blueprints added on the spot. Further tests go round the messages and call the damage, physics
 * and save functions directly.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_ammocrate_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Server = ZT_ServerEntity_AmmoCrate;
using Client = ZT_ClientEntity_AmmoCrate;
using Bytes = std::vector<unsigned char>;

constexpr unsigned int kuCrateType = 0xC4A7E000u, kuCrate = 0xC4A7E001u;
constexpr unsigned int kuItems = 0xC4A7E002u;
constexpr unsigned int kuRifleAmmo = 0xA770001u, kuGrenades = 0xA770002u, kuMedkit = 0xA770003u;

// The message borrows the payload's bytes, so the vector must outlive it. An empty payload is
// passed as a null pointer with size 0. The const_cast only satisfies the pointer's type; both
// guid fields get the same crate.
Tolva_Message Message(unsigned short usID, Bytes const& axPayload, unsigned int uGuid)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    xMessage.pData = axPayload.empty() ? nullptr : const_cast<unsigned char*>(axPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
    return xMessage;
}

// A template so that the server and the client crate share it. A payload built in the call's
// argument list lives until the handler has returned, which is as long as the message needs it.
template <class TCrate>
void Deliver(TCrate& rxCrate, unsigned short usID, std::vector<unsigned char> const& axPayload, unsigned int uGuid)
{
    Tolva_Message const xMessage = Message(usID, axPayload, uGuid);
    rxCrate.HandleMessage(&xMessage);
}

template <class T>
Bytes Payload(T const& xRecord)
{
    Bytes axOut;
    xRecord.Write(axOut);
    return axOut;
}

// Works on its own copy, so the caller's record stays whole for later use. The input must hold at
// least one byte, since pop_back on an empty vector is undefined.
Bytes Shortened(Bytes axBytes)
{
    axBytes.pop_back();
    return axBytes;
}

class ZT_AmmoCrateTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // This is the step that an Update counts: the explosive crate's half second is used up by
        // two of them, 0.25 + 0.25. Changing it changes how many Updates that test needs.
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        // The draw takes only items the store knows.
        for (unsigned int uType : {kuRifleAmmo, kuGrenades})
        {
            // Only the rifle ammunition and the grenades get a type. kuMedkit has none, so a roll
            // cannot yield it; the tests put it into lists by hand.
            Tolva_Blueprint& rxType = Add(ZT_ItemTypeStore::kuItemBlueprintType, uType);
            Set(rxType, ZT_ItemTypeStore::kuPublishedHash, true);
            Set(rxType, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
            Set(rxType, ZT_ItemType::kuCategoryHash, 8);
        }
        ZT_ItemTypeStore::InitialiseStatic();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the store goes before the blueprints, and the base fixture
        // last. The tests add the same hashes again, so blueprints must not linger from one test
        // to the next.
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // A crate of that kind; a supply crate draws from two guaranteed items.
    static Server& Made(Server& rxCrate, int iKind)
    {
        // The kind is added to the base hash, so two crates of different kinds in one test get
        // separate blueprints.
        unsigned int const uCrate = kuCrate + static_cast<unsigned int>(iKind);
        Tolva_Blueprint& rxBP = Add(kuCrateType, uCrate);
        Set(rxBP, Server::kuParamKind, iKind);
        Set(rxBP, Server::kuParamContents, kuItems);
        Set(rxBP, Server::kuParamDamage, 50.0f);
        // The contents blueprint is shared by the crates of a test, so a second call finds the one
        // already there instead of adding the same hash twice.
        Tolva_Blueprint* pxItems = Tolva_Blueprint_System::GetBlueprintByHashID(Server::kuContentsBlueprintType, kuItems);
        Tolva_Blueprint& rxItems = pxItems ? *pxItems : Add(Server::kuContentsBlueprintType, kuItems);
        unsigned int const auTypes[2] = {kuRifleAmmo, kuGrenades};
        for (unsigned int u = 0; u < 2; ++u)
        {
            // Parameter names are built as hashes: the prefix, then the index, then a suffix such
            // as ".Quantity.Min" below.
            unsigned int const uParam = Tolva_ConcatenateHashID(ZT_Blueprint_ParameterEnumerator_CorpseItems::kuItemPrefixHash, u, 2);
            Set(rxItems, uParam, auTypes[u]);
            // A weight of -1 marks the item as guaranteed, and equal minimum and maximum
            // quantities leave nothing to chance, so a roll gives exactly these two entries.
            Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Weight.Base"), -1.0f);
            Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Quantity.Min"), 1);
            Set(rxItems, Tolva_ConcatenateHashID(uParam, ".Quantity.Max"), 1);
        }
        // The hashes must be set before InitFromBlueprint, which has no argument to tell it which
        // blueprint to use.
        rxCrate.SetBlueprintHashes(kuCrateType, uCrate);
        rxCrate.InitFromBlueprint();
        return rxCrate;
    }
};

// Every payload reads back what was written; one byte short is refused, and
// so is a contents count past 20 or past the bytes.
TEST_F(ZT_AmmoCrateTest, PayloadsRoundTripAndShortOrOverlongOnesAreRefused)
{
    ZT_AmmoCrate_SearchState const xState{5515u, true, 4.0f, 3.5f};
    ZT_AmmoCrate_SearchState xStateBack;
    ASSERT_TRUE(xStateBack.Read(Payload(xState).data(), ZT_AmmoCrate_SearchState::kuBytes));
    EXPECT_EQ(xStateBack.uActorGuid, 5515u);
    EXPECT_TRUE(xStateBack.bSearched);
    EXPECT_EQ(xStateBack.fLastRevealTime, 3.5f);
    EXPECT_FALSE(xStateBack.Read(Payload(xState).data(), ZT_AmmoCrate_SearchState::kuBytes - 1));
    // Four bytes cover the item hash but not the flag after it. The roll request below is two
    // guids and two floats, 16 bytes, so 15 is one short.
    EXPECT_FALSE(ZT_AmmoCrate_TakeItem().Read(Payload(ZT_AmmoCrate_TakeItem{kuMedkit, true}).data(), 4));
    EXPECT_FALSE(ZT_AmmoCrate_RollRequest().Read(Payload(ZT_AmmoCrate_RollRequest()).data(), 15));

    ZT_AmmoCrate_Contents xContents;
    // The middle entry has hash 0, which is how a taken item is marked. Writing skips it, so the
    // grenades move from index 2 to index 1 on reading back.
    xContents.axEntries = {{kuRifleAmmo, -1.0f, 30}, {0, 1.0f, 1}, {kuGrenades, 2.0f, 2}};
    Bytes const axContents = Payload(xContents);
    // Five bytes of header and 12 per entry: two entries left make 29 bytes.
    ASSERT_EQ(axContents.size(), 5u + 2u * 12u) << "taken entries are left out";
    ZT_AmmoCrate_Contents xBack;
    ASSERT_TRUE(xBack.Read(axContents.data(), static_cast<unsigned int>(axContents.size())));
    ASSERT_EQ(xBack.axEntries.size(), 2u);
    EXPECT_EQ(xBack.axEntries[1].uItemHash, kuGrenades);
    EXPECT_EQ(xBack.axEntries[1].uQuantity, 2u);
    EXPECT_FALSE(xBack.Read(axContents.data(), static_cast<unsigned int>(axContents.size()) - 1));
    // The buffer holds all 21 entries, 5 + 252 = 257 bytes, so the size agrees with the count and
    // only the limit of 20 can refuse it. The count starts at byte 1.
    Bytes axTooMany(5u + 21u * 12u, 0);
    axTooMany[1] = 21;
    EXPECT_FALSE(xBack.Read(axTooMany.data(), static_cast<unsigned int>(axTooMany.size())));
}

// A supply crate rolls once, for whoever asks first; later askers get the
// same list. Taking an item empties the first entry of that hash only.
TEST_F(ZT_AmmoCrateTest, SupplyCrateRollsOnceAndTakesTheFirstEntryOfAHash)
{
    Server xCrate(4800u);
    Made(xCrate, Server::KIND_SUPPLY);
    Deliver(xCrate, Server::kusMsgRollRequest, Payload(ZT_AmmoCrate_RollRequest{701u, 999u, 1.0f, -1.0f}), 4800u);
    ASSERT_TRUE(xCrate.AreContentsGenerated());
    // A copy, not a reference; a reference would compare the list with itself after the second
    // request.
    std::vector<ZT_AmmoCrate_Entry> const axFirst = xCrate.GetContents();
    ASSERT_EQ(axFirst.size(), 2u);
    Deliver(xCrate, Server::kusMsgRollRequest, Payload(ZT_AmmoCrate_RollRequest{702u, 999u, 5.0f, 0.0f}), 4800u);
    ASSERT_EQ(xCrate.GetContents().size(), axFirst.size());
    for (std::size_t u = 0; u < axFirst.size(); ++u)
        EXPECT_EQ(xCrate.GetContents()[u].uItemHash, axFirst[u].uItemHash);

    // The call takes no count, so the array has the full kuMaxEntries records, and the zeroed rest
    // is skipped like the empty record at index 1. The new list replaces the rolled one: three
    // entries, not five.
    ZT_Actor_DiscoveredCorpseItem axItems[Server::kuMaxEntries] = {};
    axItems[0] = {kuMedkit, 0.5f, 1, 0};
    axItems[1] = {0, 0.0f, 0, 0};
    axItems[2] = {kuMedkit, 1.0f, 1, 0};
    axItems[3] = {kuGrenades, 1.5f, 2, 0};
    xCrate.SetGeneratedCrateItems(axItems);
    ASSERT_EQ(xCrate.GetContents().size(), 3u) << "empty records are skipped";
    // The entry is emptied in place, not erased, so the others keep their indices: medkit, medkit,
    // grenades becomes 0, medkit, grenades.
    Deliver(xCrate, Server::kusMsgItemTaken, Payload(ZT_AmmoCrate_TakeItem{kuMedkit, false}), 4800u);
    EXPECT_EQ(xCrate.GetContents()[0].uItemHash, 0u);
    EXPECT_EQ(xCrate.GetContents()[1].uItemHash, kuMedkit);
    Deliver(xCrate, Server::kusMsgItemTaken, Payload(ZT_AmmoCrate_TakeItem{0, true}), 4800u);
    EXPECT_EQ(xCrate.GetCollectibleType(), -1);
    EXPECT_EQ(xCrate.GetCollectibleIndex(), -1);
}

// One searcher at a time: a second asker does not take it, a state from
// anyone but the searcher changes nothing, an unfinished search frees it.
TEST_F(ZT_AmmoCrateTest, OneSearcherAtATime)
{
    Server xCrate(4801u);
    Made(xCrate, Server::KIND_SUPPLY);
    auto Take = [&](unsigned int uActor) {
        // This request is just the actor's guid as four raw bytes, with no record type of its own.
        Bytes axGuid(4);
        std::memcpy(axGuid.data(), &uActor, 4);
        Deliver(xCrate, Server::kusMsgTakeSearch, axGuid, 4801u);
    };
    Take(701u);
    Take(702u);
    EXPECT_EQ(xCrate.GetSearcherGuid(), 701u);
    Deliver(xCrate, Server::kusMsgSearchState, Payload(ZT_AmmoCrate_SearchState{702u, true, 9.0f, 8.0f}), 4801u);
    EXPECT_FALSE(xCrate.IsSearched());
    // Giving up frees the crate but keeps the progress of 3.0, so the next searcher does not start
    // from zero.
    Deliver(xCrate, Server::kusMsgSearchState, Payload(ZT_AmmoCrate_SearchState{701u, false, 3.0f, 2.0f}), 4801u);
    EXPECT_EQ(xCrate.GetSearcherGuid(), Server::kuNoGuid);
    EXPECT_EQ(xCrate.GetSearchProgress(), 3.0f);
    Take(702u);
    Deliver(xCrate, Server::kusMsgSearchState, Payload(ZT_AmmoCrate_SearchState{702u, true, 10.0f, 9.5f}), 4801u);
    EXPECT_TRUE(xCrate.IsSearched());
    // A finished search, unlike an abandoned one, leaves its searcher in place.
    EXPECT_EQ(xCrate.GetSearcherGuid(), 702u);
    // A short request is refused.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Deliver(xCrate, Server::kusMsgSearchState, Shortened(Payload(ZT_AmmoCrate_SearchState{701u, false, 0.0f, 0.0f})), 4801u);
    EXPECT_TRUE(xCrate.IsSearched());
    // Actor 701 is not the searcher, so an unchanged crate alone would not show that the length
    // was checked; the console line does. The store is cleared beforehand so that an older line
    // cannot match.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused"));
}

// The client keeps the first contents it is sent and clears its pending
// request with any answer; a short answer changes nothing.
TEST_F(ZT_AmmoCrateTest, ClientKeepsTheFirstContents)
{
    Client xCrate(4802u);
    ZT_AmmoCrate_Contents xFirst;
    xFirst.axEntries = {{kuRifleAmmo, -1.0f, 30}, {kuGrenades, 2.0f, 2}};
    ZT_AmmoCrate_Contents xSecond;
    xSecond.axEntries = {{kuMedkit, 1.0f, 1}};
    // The short answer comes first to show that it does not count as the first contents: the full
    // one after it is still accepted.
    Deliver(xCrate, Server::kusMsgContents, Shortened(Payload(xFirst)), 4802u);
    EXPECT_FALSE(xCrate.AreContentsReceived());
    Deliver(xCrate, Server::kusMsgContents, Payload(xFirst), 4802u);
    Deliver(xCrate, Server::kusMsgContents, Payload(xSecond), 4802u);
    EXPECT_TRUE(xCrate.AreContentsReceived());
    EXPECT_FALSE(xCrate.IsRequestPending());
    ASSERT_EQ(xCrate.GetContents().size(), 2u);
    EXPECT_EQ(xCrate.GetContents()[0].uItemHash, kuRifleAmmo);
}

// An explosive crate blows up once when its health runs out and goes half
// a second later, on server and clients.
TEST_F(ZT_AmmoCrateTest, ExplosiveCrateExplodesOnceAndGoesHalfASecondLater)
{
    Server xCrate(4803u);
    Made(xCrate, Server::KIND_EXPLOSIVE);
    ZT_EntityDamage_ApplyToEntity const xHit;
    xCrate.OnApplyDamage(xHit);
    EXPECT_FALSE(xCrate.IsExploded()) << "health left";
    xCrate.SetHealth(0.0f);
    xCrate.OnApplyDamage(xHit);
    ASSERT_TRUE(xCrate.IsExploded());
    xCrate.Update();
    EXPECT_FALSE(xCrate.IsDestroyed());
    // A further hit must not restart the delay. If it did, the next Update would bring the count
    // only to 0.25 and the crate would still stand.
    xCrate.OnApplyDamage(xHit);
    xCrate.Update();
    EXPECT_TRUE(xCrate.IsDestroyed());
    // An endless ammunition crate never explodes.
    Server xAmmo(4804u);
    Made(xAmmo, Server::KIND_ENDLESS_AMMO);
    xAmmo.SetHealth(0.0f);
    xAmmo.OnApplyDamage(xHit);
    EXPECT_FALSE(xAmmo.IsExploded());
}

// A placed crate has a static body of its collision box, so a blast
// beside it finds it among the bodies it gathers; a box that ends short of
// the crate does not.
TEST_F(ZT_AmmoCrateTest, ABlastBesideTheCrateGathersItsBody)
{
    Server xCrate(4810u);
    Made(xCrate, Server::KIND_EXPLOSIVE);
    ASSERT_NE(xCrate.GetPhysicsObject(), nullptr);
    Tolva_Vector_3 const xAt(-18.5f, -0.5f, -10.0f);
    xCrate.TeleportTo(xAt, Tolva_Matrix_3x3(), false);
    xCrate.ResetCollisionObject();
    struct Case
    {
        char const* szName;
        float fReach;
        bool bFound;
    };
    // The query is centred 2.2 from the crate along x, at the same y and z. A reach of 2.0 ends
    // 0.2 from the crate's centre and one of 1.0 ends 1.2 from it, so the body's extent along x
    // must lie between those two. A changed collision box may need new numbers here.
    Case const axCases[] = {{"in reach", 2.0f, true}, {"short of it", 1.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Vector_3 const xCentre(-16.3f, -0.5f, -10.0f);
        Tolva_Vector_3 const xHalf(rxCase.fReach, rxCase.fReach, rxCase.fReach);
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf), true, true, true, true);
        bool bFound = false;
        // The query may gather other bodies too, so the crate is recognised by its guid and the
        // walk goes on to the end of the list.
        for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            bFound |= pxEntry->GetBody()->GetAssociatedEntityGuid() == xCrate.GetGuid();
        EXPECT_EQ(bFound, rxCase.bFound);
    }
}

// Version 4 round-trips; version 3 has no container guid; a newer record is
// passed over and a count past 20 refused, the crate unchanged.
TEST_F(ZT_AmmoCrateTest, SaveRecordVersions)
{
    Server xCrate(4805u);
    Made(xCrate, Server::KIND_SUPPLY);
    ZT_Actor_DiscoveredCorpseItem axItems[Server::kuMaxEntries] = {};
    axItems[0] = {kuMedkit, 0.5f, 1, 0};
    axItems[1] = {kuGrenades, 1.5f, 2, 0};
    xCrate.SetGeneratedCrateItems(axItems);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xCrate.WriteToChunkStream(xOut);
    // Only the bytes up to the write position belong to the record; the stream's buffer may be
    // larger.
    Bytes const axRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto Read = [](Bytes const& axBytes, Server& rxInto) {
        Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        return rxInto.ReadFromChunkStream(xIn);
    };
    // This crate gets no blueprint, so its kind and contents can come only from the record.
    Server xBack(4806u);
    ASSERT_TRUE(Read(axRecord, xBack));
    EXPECT_EQ(xBack.GetKind(), Server::KIND_SUPPLY);
    ASSERT_EQ(xBack.GetContents().size(), 2u);
    EXPECT_EQ(xBack.GetContents()[1].uQuantity, 2u);

    Bytes axV3 = axRecord;
    // The version is at the start of the record, and its low byte is enough to change 4 into 3.
    // The container guid is the last four bytes, so cutting them off gives the older layout.
    axV3[0] = 3;
    axV3.resize(axV3.size() - 4);
    Server xOld(4807u);
    EXPECT_TRUE(Read(axV3, xOld));
    EXPECT_EQ(xOld.GetContents().size(), 2u);
    EXPECT_EQ(xOld.GetContainerGuid(), Server::kuNoGuid);

    Bytes axNewer = axRecord;
    axNewer[0] = 5;
    Server xNewer(4808u);
    // Passing over a newer record counts as success, while a damaged one returns false. The empty
    // contents show that nothing was taken from it.
    EXPECT_TRUE(Read(axNewer, xNewer));
    EXPECT_TRUE(xNewer.GetContents().empty());

    Bytes axCount = axRecord;
    // Finds the count from the end of the record: 12 bytes of closing fields, two entries of 12
    // and the count's own 4, so 40 bytes back. A new field after the entries, or another number of
    // items above, would shift it.
    unsigned int const uAt = static_cast<unsigned int>(axCount.size()) - 12u - 2u * 12u - 4u;
    unsigned int const uTooMany = 21;
    std::memcpy(&axCount[uAt], &uTooMany, sizeof uTooMany);
    Server xRefused(4809u);
    EXPECT_FALSE(Read(axCount, xRefused));
    EXPECT_TRUE(xRefused.GetContents().empty());
    EXPECT_FALSE(Read(Shortened(axRecord), xRefused));
}
} // namespace zt_ammocrate_test
