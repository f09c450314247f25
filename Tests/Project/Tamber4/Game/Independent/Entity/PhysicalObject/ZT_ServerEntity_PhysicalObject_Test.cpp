/*
 * Tests the server half of a game physical object through its public calls, the messages it
 * handles, its save records and its client create stream. The fixture installs RecordingNeighbours
 * and creates Objects, which note damage, designer blocks and watcher changes instead of acting on
 * them, and ClientEnds, which collect what is sent to their guid. Records and streams are checked
 * at byte level: some are saved and loaded again, some are cut or altered, and old versions are
 * put together by hand. Global state such as the loading flag, the blueprint table and the game
 * mode is put back after use, because later tests share it.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_serverentity_physicalobject_test
{
typedef ZT_ServerEntity_PhysicalObject PO;
// The guid that stands for nobody: no killer, no instigator, no damage source. As a tagger it is
// still accepted, although it is not among the live players.
constexpr unsigned int kuNone = 999;

// The unbuilt neighbours, recorded: delayed requests, damage taken (the
// test objects' intake notes it here), the
// players that count as live and the focus handler.
class RecordingNeighbours final : public ZT_PhysicalObject_Neighbours
{
public:
    // Keeps each request but only the latest delay, so a test that checks m_fDelay should send one
    // request at a time.
    void SendVictimRequest(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int, unsigned int, float fDelay) override
    {
        m_axSent.push_back(rxRequest);
        m_fDelay = fDelay;
    }
    // Players 3000 and 4000 are live unless a test changes the set. Tags from other guids, apart
    // from kuNone, are turned away.
    bool IsLivePlayer(unsigned int uGuid) const override { return m_xPlayers.count(uGuid) != 0; }
    bool HasLocalPlayerFocusHandler() const override { return m_bFocusHandler; }
    // A fixed count of four. The focus test relies on it when it expects five after a watcher
    // arrives and three after one leaves.
    int GetObjectWatchers(unsigned int) const override { return 4; }
    int GetRemainingEnemyTally() const override { return m_iTally; }
    // When there is no local tag the answer is false and rxOut is left as it was.
    bool GetLocalTagState(unsigned int, ZT_Tag_SavedState& rxOut) const override
    {
        if (m_bLocalTag)
            rxOut = m_xLocalTag;
        return m_bLocalTag;
    }
    int m_iTally = 0;
    bool m_bLocalTag = false;
    ZT_Tag_SavedState m_xLocalTag;
    // Filled by Object::TakeDamageExtended and not by a call of this interface. Requests with a
    // delay go to m_axSent instead.
    std::vector<ZT_EntityDamage_RequestVictim> m_axTaken;
    std::vector<ZT_EntityDamage_RequestVictim> m_axSent;
    std::set<unsigned int> m_xPlayers{3000u, 4000u};
    float m_fDelay = 0.0f;
    bool m_bFocusHandler = false;
};

// A game object that notes the designer blocks it sends, its destruction
// messages (and whether it was already destroyed then) and its focus
// watchers; bPlayer makes it a player.
class Object final : public ZT_ServerEntity_PhysicalObject
{
public:
    // The class id can be chosen because behaviour depends on it: 0x8001 makes an actor and 0x005C
    // a pickup with a compact position. The engine's part is a virtual base, so it is constructed
    // here with the same class and guid.
    Object(unsigned int uGuid, bool bPlayer = false, unsigned short usClassID = kusClassID)
        : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid), m_bPlayer(bPlayer)
    {
    }
    bool IsPlayer() const override { return m_bPlayer; }
    // Notes the request and takes no health away, so an object's health stays the same through a
    // whole table of cases.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool) override
    {
        // The cast holds because the fixture installs a RecordingNeighbours before any object is
        // made. An Object used under another neighbour must not take damage.
        static_cast<RecordingNeighbours&>(ZT_PhysicalObject_Neighbours::Get()).m_axTaken.push_back(rxRequest);
        return true;
    }
    bool IsHostileToPlayer(bool) const override { return m_bHostile; }
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_ausBlocks.push_back(rxBlock.GetIndex()); }
    // Stores whether the object was already marked when the messages went out, which lets a test
    // check the order as well as the number of calls.
    void SendOnDestructionMessages() override { m_abDestroyedAtMessages.push_back(IsDestroyed()); }
    void OnFocusWatchersChange(int iCount) override { m_aiWatchers.push_back(iCount); }
    std::vector<unsigned short> m_ausBlocks;
    std::vector<bool> m_abDestroyedAtMessages;
    std::vector<int> m_aiWatchers;
    bool m_bPlayer;
    bool m_bHostile = true;
};

// The client half's end of the messages the object sends to its guid.
class ClientEnd final : public Tolva_Entity_Client
{
public:
    // Takes the same guid as the server object, so messages the object sends to its client half
    // arrive here.
    explicit ClientEnd(unsigned int uGuid) : Tolva_Entity_Client(2, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
        // The payload is copied because the message only points at its data. A null pointer gives
        // an empty payload, whatever size the message states.
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        return true;
    }
    struct Received
    {
        unsigned short usID;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Received> m_axReceived;
};

class ZT_ServerEntity_PhysicalObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture has to be up first. The neighbours are installed before any object exists
    // to ask them.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_PhysicalObject_Neighbours::Install(&m_xNeighbours);
    }
    // Objects and clients are destroyed while the neighbours are still installed and the server
    // still runs. The loading flag is cleared here too, so a test that stops early on a failed
    // assertion does not leave it set for the next one.
    void TearDown() override
    {
        m_axObjects.clear();
        m_axClients.clear();
        ZT_PhysicalObject_Neighbours::Install(nullptr);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Holds each object by pointer, so references returned earlier stay valid as more are made.
    // Without bBody the object has no physics body and uses its cached pose.
    Object& Make(unsigned int uGuid, bool bBody = false, bool bPlayer = false, unsigned short usClassID = PO::kusClassID)
    {
        m_axObjects.emplace_back(new Object(uGuid, bPlayer, usClassID));
        Object& rxObject = *m_axObjects.back();
        if (bBody)
            rxObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        return rxObject;
    }
    ClientEnd& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new ClientEnd(uGuid));
        return *m_axClients.back();
    }
    // The message borrows the caller's bytes, so they have to live until it has been handled. The
    // cast only fits the field's type.
    static Tolva_Message Message(unsigned short usID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    // Hands the message straight to the object without the network. The result says whether the
    // object knows the message, and a malformed payload of a known message still gives true.
    static bool Send(PO& rxObject, unsigned short usID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message const xMessage = Message(usID, pData, uSize);
        return rxObject.HandleMessage(&xMessage);
    }
    // A tag message from uTagger with the flags byte.
    static bool Tag(PO& rxObject, unsigned int uTagger, unsigned char ucFlags)
    {
        // The payload is 36 bytes, with the tagger's guid at byte 4 and the flags at byte 32. The
        // rest stays zero.
        unsigned char aucPayload[36] = {};
        std::memcpy(aucPayload + 4, &uTagger, 4);
        aucPayload[32] = ucFlags;
        return Send(rxObject, PO::kusMsgTag, aucPayload, sizeof aucPayload);
    }
    // Returns exactly the bytes written, up to the stream's position and not its whole buffer, so
    // two records can be compared directly.
    static std::vector<unsigned char> Save(PO const& rxObject)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxObject.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // The stream reads from the caller's vector. False means the record was refused.
    static bool Load(PO& rxObject, std::vector<unsigned char> const& aucRecord)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucRecord.data()), static_cast<unsigned int>(aucRecord.size()));
        return rxObject.ReadFromChunkStream(xIn);
    }
    // The start of a record of version v: the version, then the engine's
    // record of a plain object.
    std::vector<unsigned char> RecordStart(unsigned int v)
    {
        Object xEngine(9999);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << v;
        // The qualified call skips the game's override, so only the engine's part follows the
        // version. Tests also use the length of the result to find where the game's own fields
        // begin.
        xEngine.Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // The argument's type decides how many bytes are written. A one-byte field therefore needs
    // Append<unsigned char> spelled out, since a plain 0 would add four bytes.
    template <class T>
    static void Append(std::vector<unsigned char>& raucRecord, T xValue)
    {
        unsigned char auc[sizeof(T)];
        std::memcpy(auc, &xValue, sizeof(T));
        raucRecord.insert(raucRecord.end(), auc, auc + sizeof(T));
    }
    // One equipment interface's save record (the neutral one).
    static void AppendEquipmentRecord(std::vector<unsigned char>& raucRecord)
    {
        // Uses the real writer, so hand-built records follow the equipment format when it changes.
        Tolva_Chunk_Memory_Stream xOut(128u);
        ZT_Equipment_Records::WriteSaveRecord(xOut, ZT_Equipment_Records::SaveRecord());
        raucRecord.insert(raucRecord.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }

    RecordingNeighbours m_xNeighbours;
    std::vector<std::unique_ptr<Object>> m_axObjects;
    std::vector<std::unique_ptr<ClientEnd>> m_axClients;
};

TEST_F(ZT_ServerEntity_PhysicalObjectTest, NewObjectDefaultsAndTable)
{
    {
        Object& rxObject = Make(5000);
        EXPECT_EQ(PO::kucEnemyTypeNone, rxObject.GetEnemyType());
        // The allegiance and blueprint type given by the constructor. An object set up from a
        // blueprint that names no allegiance ends with 0 instead.
        EXPECT_EQ(0x6DEE1DC7u, rxObject.GetAllegianceID());
        EXPECT_EQ(0x350046D6u, rxObject.GetBlueprintTypeHash());
        EXPECT_EQ(kuNone, rxObject.GetInstigator());
        EXPECT_EQ(kuNone, rxObject.GetKiller());
        EXPECT_EQ(kuNone, rxObject.GetItemDamager());
        EXPECT_EQ(0u, rxObject.GetEquipmentCount());
        EXPECT_FALSE(rxObject.GetInventory().Exists());
        EXPECT_EQ(0u, rxObject.GetNumTags());
        EXPECT_FALSE(rxObject.SupportsDualWeapon());
        EXPECT_EQ(-1.0f, rxObject.GetTimeProbablyKilled());
        EXPECT_EQ(&rxObject, PO::Find(5000));
        rxObject.SetAsDestroyed();
        // Marking the object is enough to hide it from Find, although it still exists. The check
        // after the scope covers the list once the object has been deleted.
        EXPECT_EQ(nullptr, PO::Find(5000));
    }
    m_axObjects.clear();
    EXPECT_EQ(nullptr, PO::s_xList.FindEntity(5000, false));
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, KillPlaneDestroysAfterTheDestructionMessages)
{
    struct Case
    {
        char const* szName;
        bool bBody;
        bool bAsleep;
        bool bPlayer;
        float fY;
        bool bRemoved;
    };
    // The plane lies at y 50 and y grows downwards, so 50.1 is below it and 49.9 above. An
    // ordinary object needs an awake body to be removed, while a player is removed with a sleeping
    // body or none at all.
    Case const axCases[] = {
        {"awake body just below the plane", true, false, false, 50.1f, true},
        {"asleep body below the plane", true, true, false, 50.1f, false},
        {"awake body above the plane", true, false, false, 49.9f, false},
        {"object without a body", false, false, false, 50.1f, false},
        {"player without a body", false, false, true, 50.1f, true},
        {"player with a sleeping body", true, true, true, 60.0f, true},
        {"player above the plane", false, false, true, 49.9f, false},
    };
    unsigned int uGuid = 5100;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Object& rxObject = Make(uGuid++, rxCase.bBody, rxCase.bPlayer);
        rxObject.SetPosition(Tolva_Vector_3(0.0f, rxCase.fY, 0.0f));
        // The body is put to sleep or woken explicitly, so the case does not depend on the state a
        // new body or a position change leaves it in.
        if (rxCase.bAsleep)
            rxObject.GetPhysicsObject()->Sleep();
        else if (rxCase.bBody)
            rxObject.GetPhysicsObject()->WakeUp();
        // Two updates on purpose: the second finds the object already destroyed and must not send
        // the messages again.
        rxObject.Update();
        rxObject.Update();
        EXPECT_EQ(rxCase.bRemoved, rxObject.IsDestroyed());
        // Sent once, before the object was marked.
        EXPECT_EQ(rxCase.bRemoved ? std::vector<bool>{false} : std::vector<bool>{}, rxObject.m_abDestroyedAtMessages);
    }
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, MotionIsCachedWithoutABody)
{
    Object& rxObject = Make(5200);
    rxObject.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // The second call is what makes a previous position: the cached (1, 2, 3) moves there when (4,
    // 5, 6) comes in.
    rxObject.SetPosition(Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Tolva_Vector_3(4.0f, 5.0f, 6.0f), rxObject.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxObject.GetPreviousPosition());
    rxObject.SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 7.0f));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 7.0f), rxObject.GetVelocity());
    Tolva_Matrix_3x3 const xTurned = Tolva_Matrix_3x3::FromRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    // Without a body the teleport has to store both the position and the orientation on the object
    // itself.
    rxObject.TeleportTo(Tolva_Vector_3(8.0f, 0.0f, 0.0f), xTurned, false);
    EXPECT_EQ(Tolva_Vector_3(8.0f, 0.0f, 0.0f), rxObject.GetPosition());
    EXPECT_EQ(xTurned.GetRow(0), rxObject.GetOrientation().GetRow(0));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 0.0f), rxObject.GetCentreOfMass());

    // With a body the body answers, and death keeps its pose.
    Object& rxBody = Make(5201, true);
    rxBody.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(0.0f, -3.0f, 0.0f));
    EXPECT_EQ(Tolva_Vector_3(0.0f, -3.0f, 0.0f), rxBody.GetPosition());
    // MakeDead has to come before the body is taken away, since it is the step that copies the
    // body's pose into the cache. The position can then still be read with no body.
    rxBody.MakeDead();
    rxBody.SetPhysicsObject(nullptr);
    EXPECT_EQ(Tolva_Vector_3(0.0f, -3.0f, 0.0f), rxBody.GetPosition());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, ActivationSetsTheBodysIgnoreFromTheFlags)
{
    struct Case
    {
        unsigned int uFlags;
        bool bIgnoredWhenOn;
        bool bIgnoredWhenOff;
    };
    // Either of the flags 0x04 and 0x10 keeps the body ignored while the object is active.
    // Deactivation ignores the body for no flags or one of them, but with both set (0x14) it ends
    // up not ignored.
    Case const axCases[] = {{0x00, false, true}, {0x04, true, true}, {0x10, true, true}, {0x14, true, false}};
    unsigned int uGuid = 5250;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        Object& rxObject = Make(uGuid++, true);
        rxObject.SetPhysicalObjectFlags(rxCase.uFlags);
        rxObject.OnEntityActivate();
        EXPECT_EQ(rxCase.bIgnoredWhenOn, rxObject.GetPhysicsObject()->IsIgnore());
        rxObject.OnEntityDeactivate();
        EXPECT_EQ(rxCase.bIgnoredWhenOff, rxObject.GetPhysicsObject()->IsIgnore());
    }
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, TagEntriesStaySortedAndInsertAsEachSetterSays)
{
    Object& rxObject = Make(5300);
    // Setting a flag to false still makes an entry for the guid, which is why three entries exist
    // below although 4000 was never tagged.
    rxObject.SetIsTagged(4000, false);
    rxObject.SetIsAutoTagged(2000, true);   // a new entry is tagged too
    rxObject.SetIsShootTagged(3000, true);
    rxObject.SetIsTagged(3000, false);      // existing: only its tagged flag
    ASSERT_EQ(3u, rxObject.GetNumTags());
    // The entries come back in guid order, 2000, 3000, 4000, and not in the order 4000, 2000, 3000
    // in which they were added.
    PO::TagEntry const* pxTags = rxObject.GetTags();
    EXPECT_EQ(2000u, pxTags[0].uGuid);
    EXPECT_TRUE(pxTags[0].xStatus.bTagged && pxTags[0].xStatus.bAutoTagged && !pxTags[0].xStatus.bShootTagged);
    EXPECT_EQ(3000u, pxTags[1].uGuid);
    EXPECT_TRUE(!pxTags[1].xStatus.bTagged && pxTags[1].xStatus.bShootTagged);
    EXPECT_EQ(4000u, pxTags[2].uGuid);
    EXPECT_FALSE(pxTags[2].xStatus.bTagged);
    EXPECT_TRUE(rxObject.IsTaggedBy(2000));
    EXPECT_FALSE(rxObject.IsTaggedBy(3000));
    EXPECT_FALSE(rxObject.IsTaggedBy(5000));
    // These three ask whether any entry has the flag. Here 2000 supplies the tagged and
    // auto-tagged ones and 3000 the shot one.
    EXPECT_TRUE(rxObject.HasBeenTagged() && rxObject.HasBeenAutoTagged() && rxObject.HasBeenShotTagged());
    // Entry 2000 was the only one tagged or auto-tagged, so both answers turn false. The shot flag
    // of 3000 remains, as the property read below confirms.
    rxObject.RemoveTagOwner(2000);
    EXPECT_FALSE(rxObject.HasBeenTagged() || rxObject.HasBeenAutoTagged());

    Tolva_Any_Type xOut;
    ASSERT_TRUE(rxObject.GetProperty(PO::kuPropShotTagged, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_TRUE(*xOut.GetValuePointer<bool>());
    ASSERT_TRUE(rxObject.GetProperty(PO::kuPropTagged, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_FALSE(*xOut.GetValuePointer<bool>());
    ASSERT_TRUE(rxObject.GetProperty(PO::kuPropAllegiance, xOut, Tolva_Any_Type::s_xEmpty));
    // The allegiance comes out as an enum wrapper, a type hash with a signed value, so the
    // unsigned hash is cast for the comparison.
    ASSERT_NE(nullptr, xOut.GetValuePointer<Tolva_Enum_Wrapper>());
    EXPECT_EQ(0x03B215FEu, xOut.GetValuePointer<Tolva_Enum_Wrapper>()->uEnumType);
    EXPECT_EQ(static_cast<int>(0x6DEE1DC7u), xOut.GetValuePointer<Tolva_Enum_Wrapper>()->iValue);
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, TagMessagesFromLivePlayersOnly)
{
    Object& rxObject = Make(5400);
    Tolva_EventAndMessage xEvent;
    xEvent.usEventID = static_cast<unsigned short>(PO::kiEventTagged);
    // Index 7 is what the object's SendMessageBlock notes, so each 7 in m_ausBlocks stands for one
    // firing of the tagged event.
    xEvent.xBlock.SetIndex(7);
    rxObject.SetEvents(1, &xEvent);

    EXPECT_TRUE(Tag(rxObject, 3000, PO::kucTagFlagTagged | PO::kucTagFlagShoot));
    EXPECT_TRUE(Tag(rxObject, 3000, PO::kucTagFlagTagged)); // a retag: no second event
    EXPECT_EQ(std::vector<unsigned short>{7}, rxObject.m_ausBlocks);
    EXPECT_TRUE(rxObject.IsTaggedBy(3000) && rxObject.HasBeenShotTagged());
    // Nobody's guid is accepted without being a live player. It makes an entry of its own, so the
    // event fires a second time.
    EXPECT_TRUE(Tag(rxObject, kuNone, PO::kucTagFlagTagged | PO::kucTagFlagAuto));
    EXPECT_TRUE(rxObject.HasBeenAutoTagged());
    EXPECT_EQ(2u, rxObject.m_ausBlocks.size());

    // Untagging clears all three flags of the tagger's entry.
    EXPECT_TRUE(Tag(rxObject, 3000, 0));
    EXPECT_FALSE(rxObject.IsTaggedBy(3000));
    EXPECT_FALSE(rxObject.HasBeenShotTagged());

    // A guid that names no live player, or a short message, adds nothing.
    unsigned int const uTags = rxObject.GetNumTags();
    // The message counts as handled, so the result is true, but no entry is made and no event
    // fires.
    EXPECT_TRUE(Tag(rxObject, 123456, PO::kucTagFlagTagged));
    // One byte short of the full 36. The flags at byte 32 would still fit, so the length check is
    // what turns it away.
    unsigned char aucShort[35] = {};
    EXPECT_TRUE(Send(rxObject, PO::kusMsgTag, aucShort, sizeof aucShort));
    EXPECT_EQ(uTags, rxObject.GetNumTags());
    EXPECT_EQ(2u, rxObject.m_ausBlocks.size());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, AutoTagOnlyALiveUntaggedNonPlayer)
{
    struct Case
    {
        char const* szName;
        bool bPlayer;
        float fHealth;
        bool bTagged;
        bool bSends;
    };
    Case const axCases[] = {
        {"live object", false, 1.0f, false, true},
        {"dead object", false, 0.0f, false, false},
        {"player", true, 1.0f, false, false},
        {"already tagged", false, 1.0f, true, false},
    };
    unsigned int uGuid = 5500;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Object& rxObject = Make(uGuid++, false, rxCase.bPlayer);
        rxObject.SetHealth(rxCase.fHealth);
        if (rxCase.bTagged)
            rxObject.SetIsTagged(4000, true);
        // The log is shared and already holds lines from the setup, so it is emptied just before
        // the message under test.
        Tolva_TestNetwork::g_xLog.clear();
        EXPECT_TRUE(Send(rxObject, PO::kusMsgAutoTag));
        // The object does not tag itself directly. It sends a tag message about itself to the
        // server handler and then a notice to the client handler, and the comparison checks that
        // order too. In the other cases the message is handled but nothing is sent.
        std::string const xTag = "server handler " + std::to_string(PO::kusMsgTag) + " to 0 about " + std::to_string(rxObject.GetGuid());
        std::string const xNotify = "client handler " + std::to_string(PO::kusMsgTagNotify) + " to 1 about 0";
        std::vector<std::string> const axExpected = rxCase.bSends ? std::vector<std::string>{xTag, xNotify} : std::vector<std::string>{};
        EXPECT_EQ(axExpected, Tolva_TestNetwork::g_xLog);
    }
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, RestoredSurvivalObjectsAreTaggedWhenFewEnemiesRemain)
{
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        int iTally;
        bool bAllowed;
        bool bHostile;
        bool bTagged;
    };
    // Tagging needs survival mode, permission, a hostile object and a tally from 1 to 5. Each
    // refused case changes one of these from the first row: 6 is over the limit and 0 leaves
    // nobody to find.
    Case const axCases[] = {
        {"few enemies left", GAMEMODE_SURVIVAL, 3, true, true, true},
        {"at the threshold", GAMEMODE_SURVIVAL, 5, true, true, true},
        {"above the threshold", GAMEMODE_SURVIVAL, 6, true, true, false},
        {"none left", GAMEMODE_SURVIVAL, 0, true, true, false},
        {"not allowed", GAMEMODE_SURVIVAL, 3, false, true, false},
        {"not hostile", GAMEMODE_SURVIVAL, 3, true, false, false},
        {"not survival", GAMEMODE_CAMPAIGN, 3, true, true, false},
    };
    // The game mode is a global setting, so it is kept here and put back after the table.
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    unsigned int uGuid = 5560;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Actor_Tagging_System::SetAllowTagAllHostileEnemies(rxCase.bAllowed);
        m_xNeighbours.m_iTally = rxCase.iTally;
        Object& rxObject = Make(uGuid++);
        rxObject.m_bHostile = rxCase.bHostile;
        // The restore step is the one that tags, and it does so under nobody's guid, so kuNone is
        // the tagger checked.
        rxObject.PostLoadInitialise();
        EXPECT_EQ(rxCase.bTagged, rxObject.IsTaggedBy(kuNone));
    }
    ZT_Settings::SetGameMode(uSavedMode);
    ZT_Actor_Tagging_System::Test_Reset();
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, DesignerTeleportGoesOnToTheClients)
{
    Object& rxObject = Make(5600);
    ClientEnd& rxClient = MakeClient(5600);
    // A half turn about y: (0, 1, 0, 0).
    float const afPayload[7] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    // Seven floats, 28 bytes: the position, then the quaternion with its w last. The half turn
    // about y reverses the x and z axes, which gives the rows (-1, 0, 0) and (0, 0, -1).
    EXPECT_TRUE(Send(rxObject, PO::kusMsgDesignerTeleport, afPayload, sizeof afPayload));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxObject.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), rxObject.GetOrientation().GetRow(0));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), rxObject.GetOrientation().GetRow(2));
    ASSERT_EQ(1u, rxClient.m_axReceived.size());
    EXPECT_EQ(PO::kusMsgClientTeleport, rxClient.m_axReceived[0].usID);
    ASSERT_EQ(28u, rxClient.m_axReceived[0].aucPayload.size());
    // The client gets the same 28 bytes that came in, not values worked out again from the new
    // pose.
    EXPECT_EQ(0, std::memcmp(afPayload, rxClient.m_axReceived[0].aucPayload.data(), 28));

    // Short or non-finite teleports are refused whole.
    float afBad[7] = {NAN, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(Send(rxObject, PO::kusMsgDesignerTeleport, afBad, sizeof afBad));
    // The first bad value is mended before the last one is spoiled, so each message has exactly
    // one fault: NaN in the position, then infinity in the quaternion.
    afBad[0] = 0.0f;
    afBad[6] = INFINITY;
    EXPECT_TRUE(Send(rxObject, PO::kusMsgDesignerTeleport, afBad, sizeof afBad));
    EXPECT_TRUE(Send(rxObject, PO::kusMsgDesignerTeleport, afPayload, 27));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxObject.GetPosition());
    // Still the one message from the good teleport, so none of the refused ones reached the
    // client.
    EXPECT_EQ(1u, rxClient.m_axReceived.size());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, SetHealthBuildsTheRequestByMode)
{
    struct Case
    {
        char const* szName;
        int iMode;
        float fValue;
        float fDamage;
    };
    // The damage is the current health less the wanted health. From 150 of 200: mode 0 gives 150 -
    // 120 = 30, mode 1 gives 150 - 0.5 * 200 = 50, and mode 2 gives 150 - (150 + 30) = -30. An
    // unknown mode wants the present health, so the request carries 0.
    Case const axCases[] = {
        {"mode 0 sets", 0, 120.0f, 30.0f},
        {"mode 1 is a factor of the maximum", 1, 0.5f, 50.0f},
        {"mode 2 adds (a rise: negative damage)", 2, 30.0f, -30.0f},
        {"another mode keeps the health", 7, 10.0f, 0.0f},
    };
    // One object serves all the cases. Its health stays at 150 because the test object only
    // records the damage requests.
    Object& rxObject = Make(5700);
    rxObject.SetMaxHealth(200.0f);
    rxObject.SetHealth(150.0f);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xNeighbours.m_axTaken.clear();
        ZT_Message_PhysicalObject_SetHealth xMessage;
        ZT_Message_PhysicalObject_SetHealth::Initialise(xMessage);
        xMessage.m_iMode = rxCase.iMode;
        xMessage.m_fValue = rxCase.fValue;
        xMessage.m_uDamageTypeHash = 0xABCu;
        EXPECT_TRUE(Send(rxObject, PO::kusMsgSetHealth, &xMessage, sizeof xMessage));
        ASSERT_EQ(1u, m_xNeighbours.m_axTaken.size());
        ZT_EntityDamage_RequestVictim const& rxRequest = m_xNeighbours.m_axTaken[0];
        EXPECT_FLOAT_EQ(rxCase.fDamage, rxRequest.m_fDamage);
        EXPECT_EQ(0xABCu, rxRequest.m_uDamageTypeHash);
        // The request names no source, and the hit element is -1 because this object is not an
        // actor.
        EXPECT_EQ(kuNone, rxRequest.m_uSourceGuid);
        EXPECT_EQ(5700u, rxRequest.m_uVictimGuid);
        EXPECT_EQ(-1, rxRequest.m_iHitElement);
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), rxRequest.m_xDirection);
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), rxRequest.m_xNormal);
    }

    // A delay sends the request instead; a short payload or a non-finite
    // value does nothing.
    m_xNeighbours.m_axTaken.clear();
    ZT_Message_PhysicalObject_SetHealth xMessage;
    ZT_Message_PhysicalObject_SetHealth::Initialise(xMessage);
    xMessage.ApplyToEntity(rxObject, 2.5f);
    ASSERT_EQ(1u, m_xNeighbours.m_axSent.size());
    EXPECT_EQ(2.5f, m_xNeighbours.m_fDelay);
    // An initialised message asks for a health of 0, so all 150 points go out as damage.
    EXPECT_FLOAT_EQ(150.0f, m_xNeighbours.m_axSent[0].m_fDamage);
    EXPECT_TRUE(Send(rxObject, PO::kusMsgSetHealth, &xMessage, sizeof xMessage - 1));
    xMessage.m_fValue = NAN;
    // With no delay a valid message would show up in m_axTaken. The list staying empty covers both
    // the short payload and the NaN.
    xMessage.ApplyToEntity(rxObject, 0.0f);
    EXPECT_TRUE(m_xNeighbours.m_axTaken.empty());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, SetHealthNotForPlayersSparesOnlyPlayerActors)
{
    ZT_Message_PhysicalObject_SetHealth xMessage;
    ZT_Message_PhysicalObject_SetHealth::Initialise(xMessage);
    xMessage.m_bNotForPlayers = true;
    // Class 0x8001 makes an actor. To be spared an object has to be both an actor and a player:
    // the AI actor fails the second test and the player prop the first, so both of them take the
    // damage.
    Object& rxPlayer = Make(5800, false, true, 0x8001);
    Object& rxAI = Make(5801, false, false, 0x8001);
    Object& rxPlayerProp = Make(5802, false, true);
    xMessage.ApplyToEntity(rxPlayer, 0.0f);
    EXPECT_TRUE(m_xNeighbours.m_axTaken.empty());
    xMessage.ApplyToEntity(rxAI, 0.0f);
    xMessage.ApplyToEntity(rxPlayerProp, 0.0f);
    ASSERT_EQ(2u, m_xNeighbours.m_axTaken.size());
    // Hit element 7 is used for actors, -1 for other objects.
    EXPECT_EQ(7, m_xNeighbours.m_axTaken[0].m_iHitElement);  // an actor
    EXPECT_EQ(-1, m_xNeighbours.m_axTaken[1].m_iHitElement);
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, BlueprintSetsHashesHealthAndLoadout)
{
    unsigned int const uType = PO::kuBlueprintTypeHash;
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(uType, 0x100u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamEquipmentCount, 2);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamMaxHealth, 80.0f);
    tolva_testblueprints::Set(rxArmed, PO::kuParamSurfaceType, 0x66u);
    // Asks for three interfaces where the object has room for two, for the cap checked further
    // down.
    Tolva_Blueprint& rxGreedy = tolva_testblueprints::Add(uType, 0x101u);
    tolva_testblueprints::Set(rxGreedy, PO::kuParamEquipmentCount, 3);
    tolva_testblueprints::Set(rxGreedy, PO::kuParamLoadout, 0x55u);

    Object& rxObject = Make(5900);
    rxObject.InitialiseFromBlueprint(rxArmed);
    EXPECT_EQ(2u, rxObject.GetEquipmentCount());
    EXPECT_TRUE(rxObject.GetInventory().Exists());
    EXPECT_TRUE(rxObject.GetInventory().IsMaster());
    // A loadout hash that names no loadout fills an empty inventory.
    ASSERT_NE(nullptr, rxObject.GetInventory().Get());
    // Initialised but empty: the inventory exists and is usable even though the loadout hash found
    // nothing to put in it.
    EXPECT_TRUE(rxObject.GetInventory().Get()->HasFlag(ZT_Inventory::FLAG_INITIALISED));
    EXPECT_EQ(0u, rxObject.GetInventory().Get()->GetItemCount());
    EXPECT_TRUE(rxObject.GetEquipment(0).Exists() && rxObject.GetEquipment(1).Exists());
    EXPECT_EQ(1u, rxObject.GetEquipment(1).GetIndex());
    EXPECT_TRUE(rxObject.SupportsDualWeapon());
    EXPECT_EQ(80.0f, rxObject.GetMaxHealth());
    // The current health is filled up to the blueprint's maximum.
    EXPECT_EQ(80.0f, rxObject.GetHealth());
    EXPECT_EQ(0x66u, rxObject.GetSurfaceTypeHash());
    EXPECT_EQ(0u, rxObject.GetAllegianceID()); // a blueprint without one gives 0
    EXPECT_EQ(0u, rxObject.GetSyncBits());

    // Loading from a save buffer: the record brings the equipment, not the blueprint.
    Tolva_LoadAndSave::s_bLoadingFromBuffer = true;
    Object& rxRestored = Make(5901);
    rxRestored.InitialiseFromBlueprint(rxArmed);
    Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
    EXPECT_FALSE(rxRestored.GetInventory().Exists());
    EXPECT_FALSE(rxRestored.GetEquipment(0).Exists());
    // The bit marks an object that came from a save buffer, so that the client can be told. An
    // update clears it, and so does writing a create stream.
    EXPECT_EQ(PO::kuSyncFromSaveBuffer, rxRestored.GetSyncBits());
    rxRestored.Update();
    EXPECT_EQ(0u, rxRestored.GetSyncBits());

    // A count beyond the two interfaces is capped.
    Object& rxGreed = Make(5902);
    rxGreed.InitialiseFromBlueprint(rxGreedy);
    EXPECT_EQ(2u, rxGreed.GetEquipmentCount());

    // Equipment updates while alive, not once dead.
    rxObject.Update();
    rxObject.ThreadedUpdate();
    rxObject.SetHealth(0.0f);
    rxObject.Update();
    EXPECT_EQ(1u, rxObject.GetEquipment(1).GetNumUpdates());
    EXPECT_EQ(1u, rxObject.GetEquipment(1).GetNumThreadedUpdates());
    EXPECT_TRUE(rxObject.GetInventory().Get()->HasFlag(ZT_Inventory::FLAG_UPDATED));
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, TheLoadoutScreensObjectsHoldACopyOfTheirInventory)
{
    struct Case
    {
        unsigned int uGuid;
        bool bPlaying;
        unsigned int uMode;
        bool bCopy;
    };
    unsigned int const uRange = GAMEMODE_SHOOTING_RANGE;
    // Object 122486 holds a copy while the game is not playing. Object 101970 depends on the mode
    // alone: a copy in the shooting range, playing or not, and none in mode 0. The neighbouring
    // guid 122487 and an ordinary one never match here.
    Case const axCases[] = {
        {122486, false, 0, true},      {122486, true, 0, false},       {122486, false, uRange, true},
        {101970, true, uRange, true},  {101970, false, uRange, true},  {101970, false, 0, false},
        {122487, false, uRange, false}, {5900, false, 0, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bCopy, PO::HoldsLoadoutCopy(rxCase.uGuid, rxCase.bPlaying, rxCase.uMode))
            << rxCase.uGuid << " playing " << rxCase.bPlaying << " mode " << rxCase.uMode;

    // Outside play (no level runs here), the rifle's blueprint gives it a copy.
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x102u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    // The result below depends on the global game state, so the test first makes sure that the
    // game is not in play.
    ASSERT_NE(ZT_Game::GetGameState(), ZT_Game::GetPlayingState());
    Object& rxRifle = Make(122486);
    rxRifle.InitialiseFromBlueprint(rxArmed);
    ASSERT_TRUE(rxRifle.GetInventory().Exists());
    // A copy is an inventory that exists but is not the master.
    EXPECT_FALSE(rxRifle.GetInventory().IsMaster());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, EquipmentMessagesGoToTheirInterface)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x110u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamEquipmentCount, 2);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    Object& rxObject = Make(6000);
    rxObject.InitialiseFromBlueprint(rxArmed);
    // The first four bytes of the payload choose the interface. After the next lines interface 1
    // has heard one message and interface 0 one as well, through the out-of-range index 7.
    unsigned int uIndex = 1;
    EXPECT_TRUE(Send(rxObject, 0x8013, &uIndex, 4));
    uIndex = 7; // beyond the count: interface 0
    EXPECT_TRUE(Send(rxObject, 0x802B, &uIndex, 4));
    // This message is bit-packed and its index takes the top two bits: 0x40 is 01000000 in binary,
    // so they read 01.
    unsigned char const ucPacked = 0x40; // first two bits: 1
    EXPECT_TRUE(Send(rxObject, 0x8112, &ucPacked, 1));
    // The index 7 does not matter for this message, which goes to both interfaces. That brings the
    // counts to two for interface 0 and three for interface 1.
    EXPECT_TRUE(Send(rxObject, 0x8155, &uIndex, 4));
    EXPECT_TRUE(Send(rxObject, 0x8014)); // empty: handled, nothing routed
    // True means only that the message was recognised. The counts below show that neither
    // interface got it.
    EXPECT_TRUE(Send(rxObject, 0x8014, &uIndex, 2)); // short: refused
    EXPECT_EQ(2u, rxObject.GetEquipment(0).GetNumMessages());
    EXPECT_EQ(3u, rxObject.GetEquipment(1).GetNumMessages());
    EXPECT_EQ(0x8155, rxObject.GetEquipment(1).GetLastMessageID());
    // The start-updates message carries nothing: every interface still hears it.
    EXPECT_TRUE(Send(rxObject, 0x8155));
    EXPECT_EQ(3u, rxObject.GetEquipment(0).GetNumMessages());
    EXPECT_EQ(4u, rxObject.GetEquipment(1).GetNumMessages());

    // An object without equipment does not claim these messages at all, so the result is false,
    // unlike for a malformed message to an armed object.
    Object& rxBare = Make(6001);
    EXPECT_FALSE(Send(rxBare, 0x8155, &uIndex, 4));
    EXPECT_FALSE(Send(rxBare, 0x8013, &uIndex, 4));
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, FocusTargetAnswersAndCountsWatchers)
{
    Object& rxObject = Make(6100);
    ClientEnd& rxClient = MakeClient(6100);
    unsigned int const auTarget[3] = {6100u, 1u, 2u};
    m_xNeighbours.m_bFocusHandler = true;
    // The first word is the guid now in focus. It is this object, so the watchers go from the
    // neighbour's 4 to 5.
    EXPECT_TRUE(Send(rxObject, PO::kusMsgFocusTarget, auTarget, sizeof auTarget));
    // The focus is on another object, so this one loses a watcher and reports 4 - 1 = 3. The
    // 11-byte message after it is too short and changes nothing.
    unsigned int const auOther[3] = {6101u, 1u, 2u};
    EXPECT_TRUE(Send(rxObject, PO::kusMsgFocusTarget, auOther, sizeof auOther));
    EXPECT_TRUE(Send(rxObject, PO::kusMsgFocusTarget, auOther, 11));
    EXPECT_EQ((std::vector<int>{5, 3}), rxObject.m_aiWatchers);
    ASSERT_EQ(2u, rxClient.m_axReceived.size());
    EXPECT_EQ(PO::kusMsgFocusValue, rxClient.m_axReceived[0].usID);
    ASSERT_EQ(16u, rxClient.m_axReceived[0].aucPayload.size());
    // The answer repeats the twelve bytes of the request and adds four more, which are not checked
    // here.
    EXPECT_EQ(0, std::memcmp(auTarget, rxClient.m_axReceived[0].aucPayload.data(), 12));
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, BulletCamOverrideAndInvisibilityMessages)
{
    Object& rxObject = Make(6200, true);
    ClientEnd& rxClient = MakeClient(6200);
    unsigned int const uHash = 0xBEEFu;
    EXPECT_TRUE(Send(rxObject, PO::kusMsgSetBulletCamOverride, &uHash, 4));
    EXPECT_EQ(0xBEEFu, rxObject.GetBulletCamOverride());
    EXPECT_TRUE(Send(rxObject, PO::kusMsgSetBulletCamOverride, &uHash, 3)); // short: kept, not sent on
    EXPECT_EQ(0xBEEFu, rxObject.GetBulletCamOverride());
    // Only the complete message was passed on to the client.
    EXPECT_EQ(1u, rxClient.m_axReceived.size());

    // Hidden: the body is ignored, and comes back when shown again.
    EXPECT_TRUE(Send(rxObject, 27));
    EXPECT_EQ(PO::kuStatusBodyWasActive, rxObject.GetStatusBits() & PO::kuStatusBodyWasActive);
    EXPECT_TRUE(rxObject.GetPhysicalObjectFlags() & PO::kuIgnoreForPhysics);
    EXPECT_TRUE(Send(rxObject, 28));
    EXPECT_FALSE(rxObject.GetPhysicalObjectFlags() & PO::kuIgnoreForPhysics);
}

// The create stream read back field by field, as the client half reads it.
struct CreateData
{
    // Holds just the fields the tests look at. The others are read and dropped, because bits that
    // are not consumed would shift whatever follows.
    unsigned int uFlags = 0;
    Tolva_Quat xRotation;
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    unsigned int uBlueprintType = 0;
    unsigned int uAllegiance = 0;
    bool bSync = false;
    bool bInventory = false;
    unsigned int uEquipment = 0;
    unsigned int auHashes[5] = {};
    bool bHasTag = false;
    unsigned int uTagGuid = 0;
    bool abTag[3] = {};
    bool bFocused = false;
    // What is left after the last field. Fewer than eight bits means that only the padding of the
    // final byte remains, so the reader and the writer agree on the whole layout.
    unsigned int uBitsLeft = 0;
};

// The compression forms' values (0, false when the bits run out).
unsigned int UIntBits(Tolva_BitUnpacker& rxIn, unsigned int uBits)
{
    unsigned int u = 0;
    ZT_Compression::UnpackUIntBits(rxIn, u, uBits);
    return u;
}

unsigned int HashID(Tolva_BitUnpacker& rxIn)
{
    unsigned int u = 0;
    ZT_Compression::UnpackHashID(rxIn, u);
    return u;
}

unsigned int Guid(Tolva_BitUnpacker& rxIn)
{
    unsigned int u = 0;
    ZT_Compression::UnpackGuid(rxIn, u);
    return u;
}

bool Bool(Tolva_BitUnpacker& rxIn)
{
    bool b = false;
    ZT_Compression::UnpackBool(rxIn, b);
    return b;
}

float Float(Tolva_BitUnpacker& rxIn)
{
    float f = 0.0f;
    ZT_Compression::UnpackFloat(rxIn, f);
    return f;
}

// Consumes bits without keeping them. The width has to be exactly the one the writer used.
void Skip(Tolva_BitUnpacker& rxIn, unsigned int uBits)
{
    unsigned int u = 0;
    ZT_Compression::UnpackUIntBits(rxIn, u, uBits);
}

// Reads in the order in which the server object writes. The stream does not state the position's
// form, so the caller passes bRangeCoded: true for class 0x005C.
CreateData ReadCreateData(std::vector<unsigned char> const& aucStream, bool bRangeCoded)
{
    CreateData x;
    unsigned int uBytes = 0;
    std::memcpy(&uBytes, aucStream.data(), 4);
    // The leading count has to cover exactly the rest of the stream, and the bits have to fit the
    // fixed limit.
    EXPECT_EQ(aucStream.size(), 4u + uBytes);
    EXPECT_LE(uBytes, PO::kuCreateStreamBytes);
    Tolva_BitUnpacker xIn(aucStream.data() + 4, uBytes);
    x.uFlags = UIntBits(xIn, 32);
    ZT_Compression::UnpackQuat(xIn, x.xRotation);
    if (bRangeCoded)
    {
        static constexpr unsigned int kauWhole[4] = {0, 4, 9, 16};
        // The two-bit code is read first, since arguments are evaluated before the call, and it
        // picks the number of whole bits. Two bits give 0 to 3, so the index always lies inside
        // the table.
        for (int i = 0; i < 3; ++i)
            xIn.UnpackFloat(x.xPosition[i], kauWhole[xIn.Unpack(2)], 10, true);
    }
    else
        ZT_Compression::UnpackPositionVector(xIn, x.xPosition);
    x.fHealth = Float(xIn);
    // The skin ids and, as the seventh, the animation's hash.
    for (int i = 0; i < 7; ++i)
        HashID(xIn);
    // The animation flags, followed by the animation's time and end time. The parent guid after
    // them is nobody's, because these objects have no parent.
    Skip(xIn, 32);
    Float(xIn);
    Float(xIn);
    EXPECT_EQ(kuNone, Guid(xIn));
    HashID(xIn);
    HashID(xIn);
    // The texture animation's speed and sequence, then the skybox order.
    Skip(xIn, 16);
    Skip(xIn, 8);
    Skip(xIn, 8);
    x.uBlueprintType = HashID(xIn);
    Bool(xIn);
    Bool(xIn);
    HashID(xIn);
    HashID(xIn);
    x.uAllegiance = HashID(xIn);
    Bool(xIn);
    HashID(xIn);
    // Tells the client that the object came from a save buffer.
    x.bSync = Bool(xIn);
    x.bInventory = Bool(xIn);
    if (x.bInventory)
    {
        Bool(xIn);
        // An inventory takes a varying number of bits, so a real one reads them. It needs an
        // owner, and this throwaway object serves as one.
        ZT_ServerEntity_PhysicalObject xReader(PO::kusClassID, 9990u);
        ZT_Inventory xInventory(xReader, false, false);
        EXPECT_TRUE(xInventory.UnpackFromClientCreateStream(xIn));
        // Reading takes the count but not the interfaces' own data that follows it. The fields
        // after this one are therefore meaningful only when the count is 0.
        x.uEquipment = UIntBits(xIn, 2);
    }
    for (unsigned int& ruHash : x.auHashes)
        ruHash = HashID(xIn);
    Bool(xIn);
    Bool(xIn);
    x.bHasTag = Bool(xIn);
    if (x.bHasTag)
    {
        x.uTagGuid = Guid(xIn);
        for (bool& rb : x.abTag)
            rb = Bool(xIn);
    }
    x.bFocused = Bool(xIn);
    x.uBitsLeft = xIn.GetBitsRemaining();
    return x;
}

std::vector<unsigned char> CreateStream(PO const& rxObject)
{
    // Writing a create stream also clears the from-save bit, although the object is passed as
    // const. A second call on the same object can therefore give different bytes.
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxObject.WriteToClientCreateStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The equipment's state goes into the object's save record and its client
// create stream: a loaded object and the client half built from the stream
// each hold a copy in the same state (the client's not the server's form).
TEST_F(ZT_ServerEntity_PhysicalObjectTest, EquipmentTravelsInTheRecordAndTheCreateStream)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x111u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamEquipmentCount, 1);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    Object& rxObject = Make(6050);
    rxObject.InitialiseFromBlueprint(rxArmed);
    ASSERT_TRUE(rxObject.GetEquipment(0).Exists());
    // Both values differ from a new interface's state, so finding them in the copies shows that
    // they travelled and were not just defaults.
    rxObject.GetEquipment(0).GetSystem()->SetLastUsedWeaponSlot(2);
    rxObject.GetEquipment(0).SetProjectileTarget(Tolva_Vector_3(1.0f, 2.0f, 3.0f));

    std::vector<unsigned char> const aucSaved = Save(rxObject);
    Object& rxLoaded = Make(6051);
    ASSERT_TRUE(Load(rxLoaded, aucSaved));
    ASSERT_TRUE(rxLoaded.GetEquipment(0).Exists());
    EXPECT_EQ(2u, rxLoaded.GetEquipment(0).LastUsedOnHandSlot());
    EXPECT_TRUE(rxLoaded.GetEquipment(0).GetSystem()->HasProjectileTarget());
    // Saving the loaded copy gives the same bytes, which also covers the fields not checked one by
    // one.
    EXPECT_EQ(aucSaved, Save(rxLoaded));

    std::vector<unsigned char> const aucCreate = CreateStream(rxObject);
    // Carries the server object's guid, as the two halves of one object do.
    ZT_ClientEntity_PhysicalObject xClient(ZT_ClientEntity_PhysicalObject::kusClassID, 6050u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucCreate.data()), static_cast<unsigned int>(aucCreate.size()));
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 1.0f));
    ASSERT_EQ(1u, xClient.GetEquipmentCount());
    ASSERT_TRUE(xClient.GetEquipment(0).Exists());
    EXPECT_FALSE(xClient.GetEquipment(0).IsServer());
    EXPECT_EQ(2u, xClient.GetEquipment(0).LastUsedOnHandSlot());
    // The client half is a local and not owned by the fixture, so it is shut down by hand before
    // it goes out of scope.
    xClient.PreDestructionShutdown();
}

// A client half counting the blueprints it is initialised from.
class BlueprintCountingClient final : public ZT_ClientEntity_PhysicalObject
{
public:
    explicit BlueprintCountingClient(unsigned int uGuid)
        : Tolva_Entity(ZT_ClientEntity_PhysicalObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicalObject(ZT_ClientEntity_PhysicalObject::kusClassID, uGuid),
          ZT_ClientEntity_PhysicalObject(ZT_ClientEntity_PhysicalObject::kusClassID, uGuid)
    {
    }
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override
    {
        // The real work comes first and the hash is noted afterwards, so the list holds one entry
        // for each completed initialisation.
        ZT_ClientEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
        m_auInitialisedFrom.push_back(rxBlueprint.GetHashID());
    }
    std::vector<unsigned int> m_auInitialisedFrom;
};

// The client half built from a create stream takes the parameters of the
// blueprint its record names (its own and the sounds' slots live there),
// once; a record naming the blueprint it already has, or none, leaves it.
TEST_F(ZT_ServerEntity_PhysicalObjectTest, ClientHalfTakesItsCreateRecordsBlueprintOnce)
{
    tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x130u);
    tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x131u);
    struct Case
    {
        unsigned int uServerBlueprint, uClientBlueprint;
        std::vector<unsigned int> auExpected;
    };
    Case const axCases[] = {
        {0x130u, 0u, {0x130u}},     // a new client half: initialised from the record's
        {0x130u, 0x131u, {0x130u}}, // another blueprint before: the record's replaces it
        {0x130u, 0x130u, {}},       // the same blueprint: nothing again
        {0u, 0x131u, {}},           // none named: the client's stays
    };
    unsigned int uGuid = 6400;
    for (Case const& rxCase : axCases)
    {
        Object& rxObject = Make(uGuid);
        // SetBlueprint only names the blueprint and does not initialise from it. Whatever the
        // client's list holds later therefore comes from reading the stream.
        rxObject.SetBlueprint(PO::kuBlueprintTypeHash, rxCase.uServerBlueprint);
        std::vector<unsigned char> const aucCreate = CreateStream(rxObject);
        // Takes the same guid as the server object, then moves on to the next case's.
        BlueprintCountingClient xClient(uGuid++);
        xClient.SetBlueprint(PO::kuBlueprintTypeHash, rxCase.uClientBlueprint);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucCreate.data()), static_cast<unsigned int>(aucCreate.size()));
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 1.0f));
        EXPECT_EQ(rxCase.auExpected, xClient.m_auInitialisedFrom) << rxCase.uServerBlueprint << " " << rxCase.uClientBlueprint;
        xClient.PreDestructionShutdown();
    }
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, CreateStreamSendsTheFirstTagAndClearsTheSyncBit)
{
    // Initialising while this flag is set gives the object the from-save bit that the stream has
    // to carry.
    Tolva_LoadAndSave::s_bLoadingFromBuffer = true;
    Tolva_Blueprint& rxPlain = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x120u);
    tolva_testblueprints::Set(rxPlain, PO::kuParamAllegiance, 0x77u);
    tolva_testblueprints::Set(rxPlain, PO::kuParamMaxHealth, 40.0f);
    Object& rxObject = Make(6300);
    rxObject.InitialiseFromBlueprint(rxPlain);
    Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
    rxObject.SetIsTagged(4000, true);
    // Added last but sorted first, because 3000 is below 4000. The stream sends that first entry
    // even though it is not tagged and 4000 is.
    rxObject.SetIsTagged(3000, false);  // the first entry, not tagged

    CreateData const x = ReadCreateData(CreateStream(rxObject), false);
    EXPECT_EQ(40.0f, x.fHealth);
    EXPECT_EQ(0x350046D6u, x.uBlueprintType);
    EXPECT_EQ(0x77u, x.uAllegiance);
    EXPECT_TRUE(x.bSync);
    EXPECT_FALSE(x.bInventory);   // no inventory: no equipment count either
    ASSERT_TRUE(x.bHasTag);
    EXPECT_EQ(3000u, x.uTagGuid);
    // The first of the three values is the tagged flag, then come auto-tagged and shoot-tagged.
    EXPECT_FALSE(x.abTag[0]);
    EXPECT_LT(x.uBitsLeft, 8u);
    // Sent once: the next stream no longer says it came from a save.
    EXPECT_FALSE(ReadCreateData(CreateStream(rxObject), false).bSync);
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, CreateStreamRangeCodesPickupPositions)
{
    struct Case
    {
        float fValue;
        float fTolerance;
    };
    // Ten fraction bits: each range keeps 1/1024; the whole part saturates
    // at its range (16 bits for the last).
    Case const axCases[] = {{0.5f, 0.001f}, {-0.75f, 0.001f}, {15.25f, 0.001f}, {-300.5f, 0.001f}, {40000.75f, 0.001f}};
    unsigned int uGuid = 6400;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fValue);
        // Class 0x005C selects the range-coded position. The values cover all four ranges: 0.5 and
        // -0.75 need no whole bits, 15.25 four, -300.5 nine and 40000.75 sixteen.
        Object& rxPickup = Make(uGuid++, false, false, 0x005C);
        // The y coordinate is the negated x, so each case checks both signs, and z covers zero.
        rxPickup.SetPosition(Tolva_Vector_3(rxCase.fValue, -rxCase.fValue, 0.0f));
        CreateData const x = ReadCreateData(CreateStream(rxPickup), true);
        EXPECT_NEAR(rxCase.fValue, x.xPosition.x, rxCase.fTolerance);
        EXPECT_NEAR(-rxCase.fValue, x.xPosition.y, rxCase.fTolerance);
        EXPECT_EQ(0.0f, x.xPosition.z);
        // Each range uses a different number of bits, so a wrong width would shift the later
        // fields and show up here.
        EXPECT_LT(x.uBitsLeft, 8u);
    }
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, CreateStreamCarriesTheEquipmentCount)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x130u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamEquipmentCount, 2);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    Tolva_Blueprint& rxUnarmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x131u);
    // A loadout alone is enough for an inventory. Without an equipment count the object has no
    // interfaces.
    tolva_testblueprints::Set(rxUnarmed, PO::kuParamLoadout, 0x55u);
    Object& rxArmedObject = Make(6500);
    rxArmedObject.InitialiseFromBlueprint(rxArmed);
    Object& rxUnarmedObject = Make(6501);
    rxUnarmedObject.InitialiseFromBlueprint(rxUnarmed);
    // With two interfaces only the fields up to the count are read properly, so the leftover bits
    // are checked for the unarmed object alone.
    CreateData const xArmed = ReadCreateData(CreateStream(rxArmedObject), false);
    EXPECT_TRUE(xArmed.bInventory);
    EXPECT_EQ(2u, xArmed.uEquipment);
    CreateData const xUnarmed = ReadCreateData(CreateStream(rxUnarmedObject), false);
    EXPECT_TRUE(xUnarmed.bInventory);
    EXPECT_EQ(0u, xUnarmed.uEquipment);
    EXPECT_LT(xUnarmed.uBitsLeft, 8u);
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, RecordRoundTripKeepsTheLowestTaggedEntryOnly)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(PO::kuBlueprintTypeHash, 0x140u);
    tolva_testblueprints::Set(rxArmed, PO::kuParamEquipmentCount, 1);
    tolva_testblueprints::Set(rxArmed, PO::kuParamLoadout, 0x55u);
    Object& rxSource = Make(6600);
    rxSource.InitialiseFromBlueprint(rxArmed);
    rxSource.SetCFXHash(0x11u);
    rxSource.SetSurfaceTypeHash(0x22u);
    rxSource.SetBulletCamOverride(0x33u);
    // Each value differs from the others, so a field read into the wrong place would be noticed.
    rxSource.SetKiller(1234);
    rxSource.SetStatusBits(PO::kuStatusKillerFlag);
    rxSource.SetIsTagged(4000, true);
    // Makes 3000 the lowest entry but leaves it untagged. The saved tag is decided by that entry
    // alone, so the tagged 4000 is not saved in its place.
    rxSource.SetIsTagged(3000, false);

    // The lowest guid's entry is not tagged: no tag is saved.
    Object& rxNoTag = Make(6601);
    ASSERT_TRUE(Load(rxNoTag, Save(rxSource)));
    EXPECT_EQ(0u, rxNoTag.GetNumTags());

    // Now the lowest entry is tagged, so it is saved with its auto flag. Entry 4000 is still
    // dropped, which is why the copy has one tag where the source has two.
    rxSource.SetIsTagged(3000, true);
    rxSource.SetIsAutoTagged(3000, true);
    std::vector<unsigned char> const aucSaved = Save(rxSource);
    Object& rxCopy = Make(6602);
    ASSERT_TRUE(Load(rxCopy, aucSaved));
    EXPECT_EQ(0x11u, rxCopy.GetCFXHash());
    EXPECT_EQ(0x22u, rxCopy.GetSurfaceTypeHash());
    EXPECT_EQ(0u, rxCopy.GetAllegianceID());
    EXPECT_EQ(0x33u, rxCopy.GetBulletCamOverride());
    EXPECT_EQ(1234u, rxCopy.GetKiller());
    EXPECT_EQ(PO::kuStatusKillerFlag, rxCopy.GetStatusBits());
    EXPECT_EQ(1u, rxCopy.GetEquipmentCount());
    EXPECT_TRUE(rxCopy.GetInventory().Exists() && rxCopy.GetEquipment(0).Exists());
    ASSERT_EQ(1u, rxCopy.GetNumTags());
    EXPECT_EQ(3000u, rxCopy.GetTags()[0].uGuid);
    EXPECT_TRUE(rxCopy.GetTags()[0].xStatus.bAutoTagged);
    // Saved again, the same bytes.
    EXPECT_EQ(aucSaved, Save(rxCopy));
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, BadRecordsChangeNothing)
{
    Object& rxSource = Make(6700);
    rxSource.SetCFXHash(0x11u);
    // The local tag's state, last in the record.
    m_xNeighbours.m_bLocalTag = true;
    // These sixteen bytes, two words and two floats, end the record, so the damage cases below can
    // find them by counting back from the end.
    m_xNeighbours.m_xLocalTag = ZT_Tag_SavedState{1, 1, 0.5f, -0.03f};
    std::vector<unsigned char> aucSaved = Save(rxSource);
    m_xNeighbours.m_bLocalTag = false;
    Object& rxTarget = Make(6701);
    // A marker value that the source does not have. If it survives a failed load, nothing of the
    // bad record reached the object.
    rxTarget.SetCFXHash(0x99u);
    // Cut anywhere within the game's fields.
    std::vector<unsigned char> const aucEngine = RecordStart(24);
    // Starts one byte into the game's own fields and tries each shorter length, so every field
    // boundary and the places between are covered.
    for (size_t uCut = aucEngine.size() + 1; uCut < aucSaved.size(); ++uCut)
    {
        std::vector<unsigned char> const aucCut(aucSaved.begin(), aucSaved.begin() + static_cast<long>(uCut));
        EXPECT_FALSE(Load(rxTarget, aucCut)) << uCut;
        EXPECT_EQ(0x99u, rxTarget.GetCFXHash()) << uCut;
    }
    // A local tag's state out of range: the record is refused with its line.
    struct Damage
    {
        size_t uFromEnd;   // the field's place from the record's end
        unsigned int uBits;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN(), fInfinite = std::numeric_limits<float>::infinity();
    // Counted from the end, 16 and 12 are the two state words and 8 and 4 the two times. The
    // states 4 and 9 are out of range, the first time is tried as NaN and as 2e6, and the last as
    // minus infinity.
    for (Damage const& rxCase : {Damage{16, 4u}, Damage{12, 9u}, Damage{8, std::bit_cast<unsigned int>(fNaN)},
                                 Damage{8, std::bit_cast<unsigned int>(2e6f)}, Damage{4, std::bit_cast<unsigned int>(-fInfinite)}})
    {
        SCOPED_TRACE(rxCase.uFromEnd);
        std::vector<unsigned char> aucDamaged = aucSaved;
        std::memcpy(aucDamaged.data() + aucDamaged.size() - rxCase.uFromEnd, &rxCase.uBits, 4);
        // Emptied for each case, so the line found below must come from this load.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(Load(rxTarget, aucDamaged));
        EXPECT_EQ(0x99u, rxTarget.GetCFXHash());
        EXPECT_FALSE(rxTarget.HoldsSavedLocalTag());
        ASSERT_FALSE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
        EXPECT_NE(Tolva_CommandConsole_TestSupport::StoredLines().back().find(L"cut short or damaged"), std::wstring::npos);
    }
    // A newer version is not read.
    aucSaved[0] = PO::kuRecordVersion + 1;
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Load(rxTarget, aucSaved));
    EXPECT_EQ(0x99u, rxTarget.GetCFXHash());
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
}

// The local tag's state travels in the record and is held for the client
// half a load builds, which takes it once; the record of version 24 ends at
// the focused flag and holds none; a state the reader would refuse is not
// written.
TEST_F(ZT_ServerEntity_PhysicalObjectTest, TheLocalTagsStateIsHeldUntilTheClientHalfTakesIt)
{
    Object& rxSource = Make(6750);
    // The object itself is tagged too, so the version 24 record further down can show that the
    // ordinary tag still loads without the local state.
    rxSource.SetIsTagged(3000, true);
    m_xNeighbours.m_bLocalTag = true;
    m_xNeighbours.m_xLocalTag = ZT_Tag_SavedState{1, 2, 0.5f, -0.03f};
    std::vector<unsigned char> const aucSaved = Save(rxSource);
    // The neighbour no longer answers, so a state in the copy or in its next save can only come
    // from the loaded record.
    m_xNeighbours.m_bLocalTag = false;
    Object& rxCopy = Make(6751);
    ASSERT_TRUE(Load(rxCopy, aucSaved));
    ASSERT_TRUE(rxCopy.HoldsSavedLocalTag());
    // Saved again before the client half took it, the same bytes.
    EXPECT_EQ(aucSaved, Save(rxCopy));
    ZT_Tag_SavedState xTaken;
    // Taking the state hands it over and clears it. The second call answers false, so one client
    // half at most gets it.
    ASSERT_TRUE(rxCopy.TakeSavedLocalTag(xTaken));
    EXPECT_EQ(2u, xTaken.uRequestedState);
    EXPECT_EQ(0.5f, xTaken.fRemainingTime);
    EXPECT_EQ(-0.03f, xTaken.fStateTimer);
    EXPECT_FALSE(rxCopy.TakeSavedLocalTag(xTaken));

    // Removes the one-byte present flag and the sixteen bytes of state. Together with the changed
    // version byte this makes a record of version 24.
    std::vector<unsigned char> aucV24(aucSaved.begin(), aucSaved.end() - 17);
    aucV24[0] = 24;
    Object& rxOld = Make(6752);
    ASSERT_TRUE(Load(rxOld, aucV24));
    EXPECT_EQ(1u, rxOld.GetNumTags());
    EXPECT_FALSE(rxOld.HoldsSavedLocalTag());

    // A tag of endless life (a blueprint's) is left out: the record reads.
    m_xNeighbours.m_bLocalTag = true;
    // An infinite time is one the reader would refuse, so the writer has to leave the state out
    // for the record to stay loadable.
    m_xNeighbours.m_xLocalTag.fRemainingTime = std::numeric_limits<float>::infinity();
    std::vector<unsigned char> const aucEndless = Save(rxSource);
    m_xNeighbours.m_bLocalTag = false;
    // Sixteen bytes shorter and not seventeen: the present flag is still written, just cleared.
    EXPECT_EQ(aucSaved.size() - 16, aucEndless.size());
    Object& rxEndless = Make(6753);
    ASSERT_TRUE(Load(rxEndless, aucEndless));
    EXPECT_FALSE(rxEndless.HoldsSavedLocalTag());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, OldRecordsConvert)
{
    // Version 7: the killer held the bullet camera's override.
    std::vector<unsigned char> aucV7 = RecordStart(7);
    for (unsigned int u : {0u, 0x11u, 0x22u, 0x33u, kuNone, 1234u})   // status, cfx, surface, allegiance, override, killer
        Append(aucV7, u);
    Append<unsigned char>(aucV7, 0);   // the obsolete byte
    Object& rxV7 = Make(6800);
    ASSERT_TRUE(Load(rxV7, aucV7));
    // The sixth word, 1234, lands in the bullet camera's override, and the killer is reset to
    // nobody.
    EXPECT_EQ(1234u, rxV7.GetBulletCamOverride());
    EXPECT_EQ(kuNone, rxV7.GetKiller());
    EXPECT_EQ(0x33u, rxV7.GetAllegianceID());

    // Versions 12 and 13: a bool for one interface, read without a present flag.
    for (unsigned int v : {12u, 13u})
    {
        SCOPED_TRACE(v);
        std::vector<unsigned char> aucOld = RecordStart(v);
        // The same six leading words as in version 7. The fields that follow have to be appended
        // in the reader's order, since a record has no markers.
        for (unsigned int u : {0u, 0u, 0u, 0u, 0u, 999u})
            Append(aucOld, u);
        Append<unsigned char>(aucOld, 0);      // obsolete byte
        Append(aucOld, 0u);                    // obsolete word
        Append<unsigned char>(aucOld, 1);      // inventory, empty
        Object& rxOld = Make(6810 + v);
        {
            // Written by the real inventory code, so the bytes match what the reader expects of an
            // empty inventory.
            ZT_Inventory const xEmpty(rxOld, true, false);
            Tolva_Chunk_Memory_Stream xRecord(64u);
            xEmpty.WriteToChunkStream(xRecord);
            aucOld.insert(aucOld.end(), xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
        }
        // A single byte here, where the current record has a four-byte count and a present flag
        // before each interface.
        Append<unsigned char>(aucOld, 1);      // one interface
        AppendEquipmentRecord(aucOld);
        // Version 13 adds the focus value at the end. A version 12 record stops before it, and the
        // object keeps 0.
        if (v == 13)
            Append(aucOld, 0.25f);             // focus
        ASSERT_TRUE(Load(rxOld, aucOld));
        EXPECT_EQ(1u, rxOld.GetEquipmentCount());
        EXPECT_TRUE(rxOld.GetEquipment(0).Exists());
        EXPECT_EQ(v == 13 ? 0.25f : 0.0f, rxOld.GetFocus());
        EXPECT_FALSE(rxOld.IsFocused());
    }

    // A record asking for three interfaces gets two.
    Object& rxSource = Make(6830);
    std::vector<unsigned char> aucSaved = Save(rxSource);
    // Past the version and the engine's part come seven four-byte words and one byte, 29 bytes in
    // all, and then the count.
    size_t const uAt = RecordStart(24).size() + 7 * 4 + 1; // the equipment count
    std::vector<unsigned char> aucGreedy = aucSaved;
    unsigned int const uThree = 3;
    // The source has no equipment, so only the number changes here. The data for the interfaces is
    // put in below.
    std::memcpy(aucGreedy.data() + uAt, &uThree, 4);
    // The two interfaces read are present; nothing of a third is read.
    std::vector<unsigned char> aucTwo;
    for (unsigned int u = 0; u < 2; ++u)
    {
        // In this version each interface starts with a present flag, and its record follows only
        // when the flag is set.
        aucTwo.push_back(1);
        AppendEquipmentRecord(aucTwo);
    }
    // The data goes in right behind the four-byte count. The fields that came after it follow
    // unchanged, and they load properly only if the reader stops after two interfaces.
    aucGreedy.insert(aucGreedy.begin() + static_cast<long>(uAt) + 4, aucTwo.begin(), aucTwo.end());
    Object& rxGreedy = Make(6831);
    ASSERT_TRUE(Load(rxGreedy, aucGreedy));
    EXPECT_EQ(2u, rxGreedy.GetEquipmentCount());
}

TEST_F(ZT_ServerEntity_PhysicalObjectTest, ExplosionDamageComesFromTheHitSphere)
{
    // Outlives the bodies, which keep a pointer to their shape.
    static Tolva_Collision_Box const s_xBox(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    Object& rxObject = Make(6900, true);
    rxObject.GetPhysicsObject()->SetCollisionObject(&s_xBox, false);
    // Places the body's centre ten units from the explosion, halfway to the outer distance.
    rxObject.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    Tolva_Blueprint& rxType = tolva_testblueprints::Add(0x9643CB29u, 0xD0u);
    // With this parameter set, a blueprint named by the impulse data turns the attack into an
    // environment one.
    tolva_testblueprints::Set(rxType, 0x7EB4F903u, true);
    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerDistance = 0.0f;
    xData.m_fOuterDistance = 20.0f;
    xData.m_fInnerDamage = 100.0f;
    xData.m_fOuterDamage = 0.0f;
    xData.m_fInnerImpulse = 40.0f;
    xData.m_fOuterImpulse = 0.0f;
    xData.m_uHashA = 0xD0u;
    EXPECT_TRUE(rxObject.ApplyExplosionImpulse(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), xData, kuNone));
    ASSERT_EQ(1u, m_xNeighbours.m_axTaken.size());
    ZT_EntityDamage_RequestVictim const& rxRequest = m_xNeighbours.m_axTaken[0];
    // Damage and impulse fall off in a straight line from the inner to the outer distance. At 10
    // of 20 units half is left: 50 of 100 damage and 20 of 40 impulse.
    EXPECT_FLOAT_EQ(50.0f, rxRequest.m_fDamage);
    EXPECT_FLOAT_EQ(20.0f, rxRequest.m_fImpulse);
    // The push points from the explosion to the body. The surface normal is its opposite, facing
    // back at the explosion.
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), rxRequest.m_xDirection);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), rxRequest.m_xNormal);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 10.0f), rxRequest.m_xPosition);
    EXPECT_EQ(ZT_ATTACK_TYPE_ENVIRONMENT, rxRequest.m_ucAttackType);
    EXPECT_EQ(kuNone, rxRequest.m_uSourceGuid);
    EXPECT_EQ(6900u, rxRequest.m_uVictimGuid);

    // At the centre itself the push goes up (y -1); without a body nothing.
    xData.m_uHashA = 0;
    EXPECT_TRUE(rxObject.ApplyExplosionImpulse(Tolva_Vector_3(0.0f, 0.0f, 10.0f), Tolva_Vector_3(), xData, kuNone));
    // The explosion and the centre coincide, so there is no direction to normalise and a fixed one
    // is used. Up is negative y here.
    EXPECT_EQ(Tolva_Vector_3(0.0f, -1.0f, 0.0f), m_xNeighbours.m_axTaken[1].m_xDirection);
    EXPECT_EQ(ZT_ATTACK_TYPE_STANDARD, m_xNeighbours.m_axTaken[1].m_ucAttackType);
    Object& rxBare = Make(6901);
    // False tells the caller that the impulse was not applied, since the object has no body to
    // push.
    EXPECT_FALSE(rxBare.ApplyExplosionImpulse(Tolva_Vector_3(), Tolva_Vector_3(), xData, kuNone));

    // The box gives the bounds too.
    Tolva_Vector_3 xCentre;
    float fRadius = 0.0f;
    ASSERT_TRUE(rxObject.GetBoundingSphere(xCentre, fRadius));
    // The sphere reaches the corners of a box that extends one unit along each axis: the square
    // root of 1 + 1 + 1.
    EXPECT_FLOAT_EQ(std::sqrt(3.0f), fRadius);
    Tolva_Bounding_Box xAABB;
    ASSERT_TRUE(rxObject.GetAABB(xAABB));
    // The box is moved by the body's position, so its near z side is 10 - 1 = 9.
    EXPECT_EQ(Tolva_Vector_3(-1.0f, -1.0f, 9.0f), xAABB.GetMin());
    EXPECT_FALSE(rxBare.GetAABB(xAABB));
}
} // namespace zt_serverentity_physicalobject_test
