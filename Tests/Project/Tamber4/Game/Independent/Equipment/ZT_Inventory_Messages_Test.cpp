/*
 * Tests what an inventory sends, what it accepts, and how carried items take damage. A server copy
 * and a client copy share one owner guid, but nothing travels between them: outgoing messages are
 * copied into g_xSent, and incoming ones are built by hand and passed to HandleMessage. The
 * neighbour object supplies the owner's machine and collects blasts instead of setting them off.
 * Network, item types and the neighbour pointer are static state, so each test depends on SetUp
 * and TearDown running as a pair.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt_inventory_messages_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using Inv = ZT_Inventory;

constexpr unsigned int kuCoat = 0xA4000050u, kuRounds = 0xA4000010u, kuGrenade = 0xA4000020u, kuTough = 0xA4000030u, kuBulk = 0xA4000040u;
constexpr unsigned int kuMaxQuantityHash = 0xBCE50C5Du, kuMaxHealthHash = 0x10FD76AEu;
constexpr unsigned int kuExplosiveDamageHash = 0x7D86C198u, kuExplosiveFarHash = 0xFF68741Du;
// Both owner entities and the default sender of Deliver use this guid. Tests pass a different one
// to play a foreign sender.
constexpr unsigned int kuOwner = 4600u;
Tolva_Vector_3 const kxUp(0.0f, 1.0f, 0.0f);

// A copy of one outgoing message. The payload has to be copied because Transmit destroys the
// message right after recording it.
struct Sent
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    unsigned int uEntityGuid;
    std::vector<unsigned char> xPayload;
    // Reads four bytes at a byte offset, not a word index, so Word(8) covers bytes 8 to 11. memcpy
    // avoids any alignment demand; the caller must keep uAt + 4 within the payload.
    unsigned int Word(unsigned int uAt) const
    {
        unsigned int u = 0;
        std::memcpy(&u, xPayload.data() + uAt, 4);
        return u;
    }
};
// Shared by all the tests here, so SetUp empties it, and tests clear it again before a step whose
// own traffic they count.
inline std::vector<Sent> g_xSent;

bool Record(Tolva_Message const* pxMessage)
{
    unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
    // A message without data gives two null pointers, which make an empty vector; no arithmetic is
    // done on null.
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid,
                       std::vector<unsigned char>(puc, puc ? puc + pxMessage->uDataSize : puc)});
    return true;
}

// Records the messages sent and the blasts of destroyed explosive items.
class BlastNeighbours final : public ZT_Inventory_Neighbours
{
public:
    // The override has to destroy the message itself once it is copied, since it replaces the code
    // that would have passed it on.
    void Transmit(Tolva_Message* pxMessage) const override
    {
        Record(pxMessage);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    void SendExplosion(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int, float fDelay) const override
    {
        m_xBlasts.push_back({rxRequest.m_uItemHash, rxRequest.m_fDamage, rxRequest.m_fOuterRadius, rxRequest.m_uInstigatorGuid, fDelay});
    }
    struct Blast
    {
        unsigned int uItem;
        float fDamage, fFar;
        unsigned int uAttacker;
        float fDelay;
    };
    // Mutable because the neighbour interface declares its calls const, while this one has to
    // collect them.
    mutable std::vector<Blast> m_xBlasts;
    int GetOwnerMachine(ZT_Inventory const&) const override { return m_iOwnerMachine; }
    // The machine on which the owner is said to play. It is read when the inventory asks, so a
    // test can set it before each delivery.
    int m_iOwnerMachine = 0;
};

// A 40- or 12-byte payload built field by field.
struct Payload
{
    std::vector<unsigned char> xBytes;
    // Bytes start at zero, so every field a test does not set reads as 0.
    explicit Payload(unsigned int uSize) : xBytes(uSize, 0) {}
    // The type of the argument decides how many bytes are written, so a field of four bytes needs
    // an int, unsigned int or float; a double would spill into the next field. The offset plus
    // that size must fit in the buffer. Returning the object lets calls be chained.
    template <class T>
    Payload& At(unsigned int uAt, T xValue)
    {
        std::memcpy(xBytes.data() + uAt, &xValue, sizeof(T));
        return *this;
    }
};

class ZT_InventoryMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xSent.clear();
        // The network is started before any inventory exists and is shut down last in TearDown.
        Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
        Set(Item(kuRounds, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 60);
        // A limit of 9000 leaves room for the 5000 that the message test adds, so the carry limit
        // does not blur the check on the low 16 bits.
        Set(Item(kuBulk, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 9000);
        Tolva_Blueprint& rxGrenade = Item(kuGrenade, ZT_ITEMMETATYPE_AMMO, ZT_ITEMCOMPONENT_EXPLOSIVE);
        // The limits and blast values set here come back in the tests: 3 grenades at most, 10
        // health, 200 damage and an outer radius of 6.
        Set(rxGrenade, kuMaxQuantityHash, 3);
        Set(rxGrenade, kuMaxHealthHash, 10.0f);
        Set(rxGrenade, kuExplosiveDamageHash, 200.0f);
        Set(rxGrenade, kuExplosiveFarHash, 6.0f);
        // The negative health marks a type that damage never destroys, however large the hit.
        Set(Item(kuTough, ZT_ITEMMETATYPE_AMMO, ZT_ITEMCOMPONENT_EXPLOSIVE), kuMaxHealthHash, -1.0f);
        Set(Item(kuCoat, ZT_ITEMMETATYPE_CLOTHING, ZT_ITEMCOMPONENT_EPHEMERON), kuMaxHealthHash, 1.0f);
        Store::InitialiseStatic();
        Inv::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        // The inventories go first, while their neighbours, item types and owners still exist. The
        // store is shut down before the blueprints are reset, and the network goes last.
        m_pxServer.reset();
        m_pxClient.reset();
        Inv::SetNeighbours(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_Network::Shutdown();
    }
    // Adds a published item blueprint in slot 7 and returns it so that the caller can set more
    // properties. Calls belong before Store::InitialiseStatic, as in SetUp.
    static Tolva_Blueprint& Item(unsigned int uHash, int iMetaType, int iComponents = 0)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
        Set(rxBP, ZT_ItemType::kuSlotHash, 7);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        return rxBP;
    }
    // Replaces any earlier server copy with a new, empty one. References from an earlier call, or
    // to items in that copy, are dangling afterwards.
    Inv& Server(bool bPlayerOwned = true)
    {
        m_pxServer = std::make_unique<Inv>(m_xServerOwner, true, bPlayerOwned);
        m_pxServer->Initialise(nullptr, 1.0f);
        return *m_pxServer;
    }
    // Builds the client counterpart; the false passed to the constructor is what makes it a client
    // copy. It too replaces any earlier one.
    Inv& Client()
    {
        m_pxClient = std::make_unique<Inv>(m_xClientOwner, false);
        m_pxClient->Initialise(nullptr, 1.0f);
        return *m_pxClient;
    }
    // Hands the payload to the inventory as message usID from the sender.
    static bool Deliver(Inv& rxInv, unsigned short usID, Payload const& rxPayload, unsigned int uSender = kuOwner,
                        short sFromMachine = Tolva_Message::kiThisMachine)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = uSender;
        xMessage.sFromMachine = sFromMachine;
        // The message only points at the payload's bytes, which therefore have to live until
        // HandleMessage returns. The cast is needed because pData is not const.
        xMessage.pData = const_cast<unsigned char*>(rxPayload.xBytes.data());
        xMessage.uDataSize = static_cast<unsigned int>(rxPayload.xBytes.size());
        return rxInv.HandleMessage(&xMessage);
    }
    static Payload Item40(unsigned int uType, unsigned int uQuantity, int iDrop = 0, float fSpeed = 1.0f)
    {
        // Writes type at 4, quantity at 8, drop type at 12 and speed at 28. The direction starts
        // at 16, so the 1.0 at 20 makes it (0, 1, 0). At returns a reference to the temporary, and
        // std::move takes its bytes into the result before that temporary ends.
        return std::move(Payload(40).At(4, uType).At(8, uQuantity).At(12, iDrop).At(20, 1.0f).At(28, fSpeed));
    }

    // Declared ahead of the inventories, as are the owners, so that members destroyed in reverse
    // order leave the inventories nothing dangling.
    BlastNeighbours m_xNeighbours;
    ZT_ServerEntity_PhysicalObject m_xServerOwner{ZT_ServerEntity_PhysicalObject::kusClassID, kuOwner};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, kuOwner};
    std::unique_ptr<Inv> m_pxServer;
    std::unique_ptr<Inv> m_pxClient;
};

// A client asks: the add is lowered to what it may still carry, the remove
// to what it holds, and both go to the owner's server entity; a server acts
// at once and tells the client entity the new total.
TEST_F(ZT_InventoryMessagesTest, ClientFormsAskTheServerWithLoweredQuantities)
{
    Inv& rxClient = Client();
    rxClient.DoAddItem(kuRounds, 50, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    rxClient.DoAddItem(kuGrenade, 3, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    // The limit is 60 and 50 are held, so 10 may still be added.
    ASSERT_EQ(10u, rxClient.GetItemMaxAddableQuantity(kuRounds));
    // The request for 50 is cut to 10, and the return value is the amount asked of the server. The
    // arguments 7 and 9 are there to be found again at offsets 0 and 32 of the payload.
    EXPECT_EQ(10u, rxClient.AddItem(kuRounds, 50, false, ZT_INVENTORY_DROP_NONE, 7, 9, false, true, 0.0f));
    // Five are asked for but three are held, so the message carries 3.
    EXPECT_EQ(3u, rxClient.RemoveItem(false, kuGrenade, 5, ZT_INVENTORY_DROP_EPHEMERON, 0, 0, kxUp, 2.0f, false, true));
    EXPECT_EQ(50u, rxClient.GetItemQuantity(kuRounds)); // nothing changes until the server answers
    ASSERT_EQ(2u, g_xSent.size());
    EXPECT_EQ(Inv::kusMsgAddItem, g_xSent[0].usMsgID);
    EXPECT_EQ(kuOwner, g_xSent[0].uTargetGuid);
    EXPECT_EQ(kuOwner, g_xSent[0].uEntityGuid);
    EXPECT_EQ(40u, g_xSent[0].xPayload.size());
    EXPECT_EQ(7u, g_xSent[0].Word(0));
    EXPECT_EQ(kuRounds, g_xSent[0].Word(4));
    EXPECT_EQ(10u, g_xSent[0].Word(8));
    EXPECT_EQ(9u, g_xSent[0].Word(32));
    EXPECT_EQ(Inv::kusMsgRemoveItem, g_xSent[1].usMsgID);
    EXPECT_EQ(3u, g_xSent[1].Word(8));
    EXPECT_EQ(2u, g_xSent[1].Word(12));

    g_xSent.clear();
    Inv& rxServer = Server();
    EXPECT_EQ(20u, rxServer.AddItem(kuRounds, 20, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, true, 0.0f));
    ASSERT_EQ(1u, g_xSent.size());
    EXPECT_EQ(Inv::kusMsgSyncQuantity, g_xSent[0].usMsgID);
    // The server's answer is addressed by the constant for the client entity, whereas the client's
    // requests above name the owner's guid.
    EXPECT_EQ(static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY), g_xSent[0].uTargetGuid);
    EXPECT_EQ(20u, g_xSent[0].Word(8));

    // Not yet initialised: nothing leaves.
    g_xSent.clear();
    // Built directly rather than through Server(), which would call Initialise.
    Inv xFresh(m_xServerOwner, true, true);
    xFresh.SendChangeItemMessage(1, 2, 3);
    EXPECT_TRUE(g_xSent.empty());
}

// What the receiving side does: the quantity's low 16 bits only, a sync
// that matches changes nothing and sends nothing, a sync up or down adds
// or removes the difference.
TEST_F(ZT_InventoryMessagesTest, ReceivedMessagesChangeTheServerCopy)
{
    Inv& rxServer = Server();
    // 0x10000 + 5000 is 70536; its low 16 bits are 5000, and that is what gets added.
    EXPECT_TRUE(Deliver(rxServer, Inv::kusMsgAddItem, Item40(kuBulk, 0x10000u + 5000u)));
    EXPECT_EQ(5000u, rxServer.GetItemQuantity(kuBulk));
    // 70000 less 65536 is 4464, so 536 of the 5000 remain.
    EXPECT_TRUE(Deliver(rxServer, Inv::kusMsgRemoveItem, Item40(kuBulk, 70000u)));
    EXPECT_EQ(5000u - 4464u, rxServer.GetItemQuantity(kuBulk));

    EXPECT_TRUE(Deliver(rxServer, Inv::kusMsgAddItem, Item40(kuRounds, 12)));
    // Removes what the add before it may have sent, so the empty check further down speaks for the
    // sync alone.
    g_xSent.clear();
    EXPECT_TRUE(Deliver(rxServer, Inv::kusMsgSyncQuantity, Item40(kuRounds, 12)));
    EXPECT_EQ(12u, rxServer.GetItemQuantity(kuRounds));
    EXPECT_TRUE(g_xSent.empty());
    // The quantity is the wanted total, and the return value is the signed change: 12 to 20 gives
    // 8, then 20 to 5 gives -15.
    EXPECT_EQ(8, rxServer.DoChangeItemQuantity(false, kuRounds, 20, ZT_INVENTORY_DROP_NONE, 0, 0, kxUp, 0.0f, true));
    EXPECT_EQ(-15, rxServer.DoChangeItemQuantity(false, kuRounds, 5, ZT_INVENTORY_DROP_NONE, 0, 0, kxUp, 0.0f, true));
    EXPECT_EQ(5u, rxServer.GetItemQuantity(kuRounds));

    // A client copy follows the server's totals.
    Inv& rxClient = Client();
    EXPECT_TRUE(Deliver(rxClient, Inv::kusMsgSyncQuantity, Item40(kuRounds, 30)));
    EXPECT_EQ(30u, rxClient.GetItemQuantity(kuRounds));
    // A total of 0 removes the entry itself, which is why HasItem turns false.
    EXPECT_TRUE(Deliver(rxClient, Inv::kusMsgSyncQuantity, Item40(kuRounds, 0)));
    EXPECT_FALSE(rxClient.HasItem(kuRounds));

    Tolva_Message xOther;
    xOther.usMsgID = 0x8001;
    // False means the message is not one for the inventory. A refused message with a known id
    // gives true instead, as the next test shows.
    EXPECT_FALSE(rxServer.HandleMessage(&xOther));
}

// Damaged or foreign messages are answered as handled and change nothing.
TEST_F(ZT_InventoryMessagesTest, RefusedMessagesChangeNothing)
{
    Inv& rxServer = Server();
    // Ten are held, so a wrongly accepted add or remove of 5 would show as 15 or 5.
    rxServer.DoAddItem(kuRounds, 10, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szWhat;
        unsigned short usID;
        Payload xPayload;
        unsigned int uSender;
    };
    // The sync is one byte short of 40 and the change one byte short of 12, the nearest lengths
    // that must be refused.
    Payload xShortAdd(20), xShortSync(39), xShortChange(11);
    // Type and quantity lie whole within the 20 bytes, so the length is the only reason left to
    // refuse this add.
    xShortAdd.At(4, kuRounds).At(8, 5u);
    Case const axCases[] = {
        {"add cut to 20 bytes", Inv::kusMsgAddItem, xShortAdd, kuOwner},
        {"sync cut to 39 bytes", Inv::kusMsgSyncQuantity, xShortSync, kuOwner},
        {"change cut to 11 bytes", Inv::kusMsgChangeItem, xShortChange, kuOwner},
        {"change alias cut to 11 bytes", Inv::kusMsgChangeItemAlias, xShortChange, kuOwner},
        {"remove with a NaN speed", Inv::kusMsgRemoveItem, Item40(kuRounds, 5, 0, fNaN), kuOwner},
        {"remove with an infinite direction",  Inv::kusMsgRemoveItem,
         Item40(kuRounds, 5).At(16, std::numeric_limits<float>::infinity()), kuOwner},
        {"add with drop type 3", Inv::kusMsgAddItem, Item40(kuRounds, 5, 3), kuOwner},
        {"remove from another machine", Inv::kusMsgRemoveItem, Item40(kuRounds, 5), kuOwner + 1},
        {"add from another machine", Inv::kusMsgAddItem, Item40(kuRounds, 5), 999u},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        g_xSent.clear();
        EXPECT_TRUE(Deliver(rxServer, c.usID, c.xPayload, c.uSender));
        EXPECT_EQ(10u, rxServer.GetItemQuantity(kuRounds));
        EXPECT_TRUE(g_xSent.empty());
    }
    Tolva_Message xEmpty;
    xEmpty.usMsgID = Inv::kusMsgRemoveItem;
    // Only the id is set, so this remove arrives without a payload. It still counts as handled,
    // while a null message does not.
    EXPECT_TRUE(rxServer.HandleMessage(&xEmpty));
    EXPECT_FALSE(rxServer.HandleMessage(nullptr));
}

// The server copy takes adds and removes only from the machine its owner
// plays on (an AI's: the server's own); totals and type changes are not
// requests and pass; a client copy hears only the server.
TEST_F(ZT_InventoryMessagesTest, RequestsComeOnlyFromTheOwnersMachine)
{
    struct Case
    {
        unsigned short usID;
        int iOwnerMachine;
        short sFrom;
        bool bApplied;
    };
    // With the owner on machine 1, even an add from machine 0 is refused. The sync from machine 2
    // passes because totals are not checked against the owner's machine.
    Case const axCases[] = {
        {Inv::kusMsgAddItem, 0, 0, true},     {Inv::kusMsgAddItem, 0, 2, false},   {Inv::kusMsgAddItem, 1, 1, true},
        {Inv::kusMsgAddItem, 1, 2, false},    {Inv::kusMsgAddItem, 1, 0, false},   {Inv::kusMsgAddItem, 1, -1, false},
        {Inv::kusMsgRemoveItem, 1, 1, true},  {Inv::kusMsgRemoveItem, 1, 2, false}, {Inv::kusMsgSyncQuantity, 1, 2, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.usID << std::dec << " owner on " << c.iOwnerMachine << " from " << c.sFrom);
        m_xNeighbours.m_iOwnerMachine = c.iOwnerMachine;
        // Every case gets a new copy and starts again from 10 rounds.
        Inv& rxServer = Server();
        rxServer.DoAddItem(kuRounds, 10, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
        // The quantities are chosen so that each accepted message leaves a total other than 10: an
        // add of 5 gives 15, a remove of 4 gives 6, and a sync sets 7.
        unsigned int const uQuantity = c.usID == Inv::kusMsgAddItem ? 5u : c.usID == Inv::kusMsgRemoveItem ? 4u : 7u;
        unsigned int const uAfter = c.usID == Inv::kusMsgAddItem ? 15u : c.usID == Inv::kusMsgRemoveItem ? 6u : 7u;
        // The reason for a refusal is visible only in the printed text, so the check below depends
        // on that wording. Each capture must be ended before another can start, which
        // GetCapturedStdout does within the same pass.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Deliver(rxServer, c.usID, Item40(kuRounds, uQuantity), kuOwner, c.sFrom));
        std::string const xOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rxServer.GetItemQuantity(kuRounds), c.bApplied ? uAfter : 10u);
        EXPECT_EQ(xOutput.find("refused: sent by machine") != std::string::npos, !c.bApplied) << xOutput;
    }
    // The owner's machine is set to 1 while the sync comes from 0, which shows that the client
    // copy does not apply the owner rule.
    m_xNeighbours.m_iOwnerMachine = 1;
    Inv& rxClient = Client();
    EXPECT_TRUE(Deliver(rxClient, Inv::kusMsgSyncQuantity, Item40(kuRounds, 30), kuOwner, 0));
    EXPECT_EQ(rxClient.GetItemQuantity(kuRounds), 30u);
}

// A carried explosive survives damage under its health; destroyed by a
// direct hit it explodes after min(1 s, d^2 r), by area damage it does
// not; a type of negative health is never destroyed.
TEST_F(ZT_InventoryMessagesTest, CarriedItemDamageAndDelayedBlasts)
{
    Inv& rxServer = Server();
    rxServer.DoAddItem(kuGrenade, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    rxServer.DoAddItem(kuTough, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    // These references stay usable throughout, because an item's own TakeDamage leaves its entry
    // in the inventory even when it is destroyed. Removal happens in the inventory's TakeDamage.
    ZT_Inventory_Item& rxGrenade = *rxServer.GetItem(kuGrenade);
    ZT_Inventory_Item& rxTough = *rxServer.GetItem(kuTough);

    // 10 less 4 leaves 6, and false reports that the item survived. The NaN hit after it must
    // leave the 6 untouched.
    EXPECT_FALSE(rxGrenade.TakeDamage(4.0f, 77, true, 5, 0.0f, false));
    EXPECT_FLOAT_EQ(6.0f, rxGrenade.GetHealth());
    EXPECT_FALSE(rxGrenade.TakeDamage(std::numeric_limits<float>::quiet_NaN(), 77, true, 5, 0.0f, false));
    EXPECT_FLOAT_EQ(6.0f, rxGrenade.GetHealth());
    // The last argument marks area damage. The hit of 50 stops at 0 health rather than going
    // negative, and no blast follows.
    EXPECT_TRUE(rxGrenade.TakeDamage(50.0f, 77, true, 5, 0.0f, true)); // area damage
    EXPECT_FLOAT_EQ(0.0f, rxGrenade.GetHealth());
    EXPECT_TRUE(m_xNeighbours.m_xBlasts.empty());

    struct Case
    {
        float fDistance, fMinDelay, fMaxDelay;
    };
    // At distance 0 the delay is 0. At 0.5 it is 0.25 r, so the bounds accept r from 0.8 to 2. At
    // 3 it is 9 r, which is over 1 and cut to 1.
    for (Case const& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.2f, 0.5f}, Case{3.0f, 1.0f, 1.0f}})
    {
        SCOPED_TRACE(c.fDistance);
        m_xNeighbours.m_xBlasts.clear();
        // Health is 0 after the previous hit and has to be restored. The damage of 10 then equals
        // it exactly, which is enough to destroy the item.
        rxGrenade.SetHealth(10.0f);
        EXPECT_TRUE(rxGrenade.TakeDamage(10.0f, 77, true, 5, c.fDistance, false));
        ASSERT_EQ(1u, m_xNeighbours.m_xBlasts.size());
        BlastNeighbours::Blast const& rxBlast = m_xNeighbours.m_xBlasts[0];
        EXPECT_EQ(kuGrenade, rxBlast.uItem);
        EXPECT_FLOAT_EQ(200.0f, rxBlast.fDamage);
        EXPECT_FLOAT_EQ(6.0f, rxBlast.fFar);
        EXPECT_EQ(77u, rxBlast.uAttacker);
        EXPECT_GE(rxBlast.fDelay, c.fMinDelay);
        EXPECT_LE(rxBlast.fDelay, c.fMaxDelay);
    }
    m_xNeighbours.m_xBlasts.clear();
    EXPECT_FALSE(rxTough.TakeDamage(1.0e6f, 77, true, 5, 0.0f, false));
    EXPECT_FLOAT_EQ(-1.0f, rxTough.GetHealth());
    EXPECT_TRUE(m_xNeighbours.m_xBlasts.empty());
}
// The inventory's share of a hit: area damage reaches every entry without
// blasts and removes what it destroyed (not from a player's inventory); a
// direct hit on one item sets off its blast and removes it; a clothing
// item whose marker cannot be placed facing the hit is not hit.
TEST_F(ZT_InventoryMessagesTest, HitsOnTheInventory)
{
    ZT_EntityDamage_RequestVictim xHit;
    // Twice the grenade's health of 10, so a hit that lands destroys it.
    xHit.m_fDamage = 20.0f;
    xHit.m_uInstigatorGuid = 88;
    xHit.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // The two results differ in one flag each, and that flag alone steers the same hit down the
    // area path or the single item path.
    ZT_ComputeDamageResults xArea;
    xArea.m_bExplosive = true;
    ZT_ComputeDamageResults xDirect;
    xDirect.m_bItemHit = true;
    for (bool bPlayerOwned : {false, true})
    {
        SCOPED_TRACE(bPlayerOwned);
        Inv& rxInv = Server(bPlayerOwned);
        rxInv.DoAddItem(kuGrenade, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
        rxInv.DoAddItem(kuTough, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
        EXPECT_TRUE(rxInv.TakeDamage(xHit, xArea));
        // Only the inventory that is not a player's loses its grenade, though TakeDamage returns
        // true for both.
        EXPECT_EQ(!bPlayerOwned, !rxInv.HasItem(kuGrenade));
        EXPECT_TRUE(rxInv.HasItem(kuTough));
        EXPECT_TRUE(m_xNeighbours.m_xBlasts.empty());
    }
    Inv& rxInv = Server(true);
    rxInv.DoAddItem(kuGrenade, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    rxInv.DoAddItem(kuCoat, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    // The attachment names the item by its type hash. These hashes are above the int range, so the
    // value turns negative but keeps its bits.
    xHit.m_iAttachment = static_cast<int>(kuCoat);
    EXPECT_FALSE(rxInv.TakeDamage(xHit, xDirect));
    EXPECT_FLOAT_EQ(1.0f, rxInv.GetItemHealth(kuCoat));
    xHit.m_iAttachment = static_cast<int>(kuGrenade);
    EXPECT_TRUE(rxInv.TakeDamage(xHit, xDirect));
    EXPECT_FALSE(rxInv.HasItem(kuGrenade));
    // The count of one relies on the list still being empty after the area hits and the refused
    // coat hit.
    ASSERT_EQ(1u, m_xNeighbours.m_xBlasts.size());
    EXPECT_EQ(88u, m_xNeighbours.m_xBlasts[0].uAttacker);
    EXPECT_FALSE(rxInv.TakeDamage(xHit, xDirect)); // nothing of that type is left
}
// The damage intake's default item answers: an object without an inventory
// has no item health to give and no hands to take a hit; with one, the
// health of the carried item the attachment names (0 for one not carried).
// The hands' share of a direct hit is the inventory's: the grenade goes.
TEST_F(ZT_InventoryMessagesTest, TheIntakeAsksTheObjectsInventoryAndHands)
{
    ZT_EntityDamage_IntakeNeighbours xIntake;
    ZT_EntityDamage_RequestVictim xHit;
    xHit.m_fDamage = 20.0f;
    xHit.m_iAttachment = static_cast<int>(kuGrenade);
    ZT_ComputeDamageResults xDirect;
    xDirect.m_bItemHit = true;
    ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, kuOwner + 1);
    // A value no query would give, so finding it unchanged proves that the failed call did not
    // write to it.
    float fHealth = -5.0f;
    EXPECT_FALSE(xIntake.GetItemHealth(xObject, xHit.m_iAttachment, fHealth));
    EXPECT_FLOAT_EQ(-5.0f, fHealth);
    EXPECT_FALSE(xIntake.EquipmentTakeDamage(xObject, xHit, xDirect));
    EXPECT_FALSE(xObject.GetEquipment(0).TakeDamage(xHit, xDirect)); // no system

    ZT_Inventory* const pxInventory = xObject.GetInventory().CreateNew(xObject, true, false);
    ASSERT_NE(nullptr, pxInventory);
    pxInventory->Initialise(nullptr, 1.0f);
    pxInventory->DoAddItem(kuGrenade, 2, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
    ASSERT_TRUE(xIntake.GetItemHealth(xObject, xHit.m_iAttachment, fHealth));
    EXPECT_FLOAT_EQ(10.0f, fHealth);
    // An item that is not carried still counts as an answer: the call returns true and the health
    // is 0. False is kept for an object without an inventory.
    ASSERT_TRUE(xIntake.GetItemHealth(xObject, static_cast<int>(kuRounds), fHealth));
    EXPECT_FLOAT_EQ(0.0f, fHealth);

    {
        // The inner block ends the equipment system's life before the inventory it refers to is
        // shut down.
        ZT_Equipment_System xHands(xObject, *pxInventory, 0);
        EXPECT_TRUE(xHands.TakeDamage(xHit, xDirect));
        EXPECT_FALSE(pxInventory->HasItem(kuGrenade));
        ASSERT_TRUE(xIntake.GetItemHealth(xObject, xHit.m_iAttachment, fHealth));
        EXPECT_FLOAT_EQ(0.0f, fHealth);
        EXPECT_FALSE(xHands.TakeDamage(xHit, xDirect)); // nothing of that type is left
    }
    xObject.GetInventory().Shutdown();
}
} // namespace zt_inventory_messages_test
