#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zt_cliententity_pickup_test
{
using Pickup = ZT_ClientEntity_Pickup;
using Bytes = std::vector<unsigned char>;
// The blueprint hash the collectible lookup below gives out; the found-collectible test marks the
// same hash as found in the profile, which is how the two meet.
constexpr unsigned int kuCollectibleBlueprint = 0x5EED0148u;

// Hands a message straight to the entity's handler, with no network or queue in between, so its
// effects can be checked as soon as this returns.
void Deliver(Tolva_Entity_Client& rxEntity, unsigned short usID, Bytes const& axPayload, unsigned int uGuid)
{
    // The message borrows the payload's memory and lives just for this call, so a temporary vector
    // may be passed. The cast is there because pData is not const.
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    // An empty payload is sent as a null pointer with size 0, which is how the flag-returned
    // message goes out.
    xMessage.pData = axPayload.empty() ? nullptr : const_cast<unsigned char*>(axPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
    rxEntity.HandleMessage(&xMessage);
}

// The engine pickup state, no game physical object bytes, then the data.
Bytes CreateStream(ZT_Pickup_CreateData const& rxData)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    // Two zero words stand for the two parts that precede the create data. They must come first,
    // because the reader takes the stream in this order.
    xOut << 0u << 0u;
    rxData.Write(xOut);
    // The buffer belongs to the stream, so the written bytes are copied out before the stream goes
    // out of scope. The count comes from the write position and not from the 512 reserved.
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

// Returns the pickup's own verdict on the bytes, so a test can expect a refusal as well as a
// success. The stream reads from the vector in place, which therefore has to last for the call.
bool Read(Pickup& rxPickup, Bytes const& axBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    return rxPickup.ReadFromClientCreateStream(xIn, 0.0f);
}

// The notifications the flag queues.
struct Notices final : ZT_ClientPickup_Neighbours
{
    // Keeps the text hash and the number in the order they were queued, so both the count and the
    // contents can be checked.
    void QueueNotification(unsigned int uText, int iNumber) override { m_axQueued.push_back({uText, iNumber}); }
    std::vector<std::pair<unsigned int, int>> m_axQueued;
};

// The flag's effects as started, over the ground it is told of.
struct FlagEffects final : ZT_ClientPickup_Neighbours
{
    // The arguments of one start request, copied, because the references passed in need not
    // outlive the call.
    struct Started
    {
        unsigned int uHash;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    };
    // Records the request and returns a nonzero handle, the same for each call. The final flag is
    // not kept.
    unsigned int StartEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool) override
    {
        m_axStarted.push_back({uHash, rxPosition, rxOrientation});
        return 1u;
    }
    // Writes the normal whatever the answer is. With m_bGround false the caller still receives a
    // sloped normal, so a flag that used it without looking at the result would fail the upright
    // case.
    bool FindGroundBelow(ZT_ClientEntity_Pickup const&, Tolva_Vector_3 const&, float fRange, Tolva_Vector_3& rxNormal) const override
    {
        m_fRange = fRange;
        rxNormal = m_xNormal;
        return m_bGround;
    }
    bool m_bGround = false;
    Tolva_Vector_3 m_xNormal;
    // Mutable because the ground query is const yet has to note the range it was asked for.
    mutable float m_fRange = 0.0f;
    std::vector<Started> m_axStarted;
};

// The collectable details screen knows one collectible: type 3, index 2.
struct Collectibles final : ZT_ClientActor_MessageNeighbours
{
    // Any other pair gives 0, meaning no blueprint: type 3 with index 1 finds nothing and so
    // cannot match a found entry in the profile.
    unsigned int FindCollectibleBlueprint(unsigned int uType, int iId) override { return uType == 3 && iId == 2 ? kuCollectibleBlueprint : 0u; }
};

// The common ground for these tests: a local server with physics, the collectible lookup, default
// game settings and a clock that starts at 10. Tests install their own local objects in global
// slots, and TearDown empties those slots.
class ZT_ClientEntity_PickupTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base goes up first here and comes down last in TearDown, so the entities and globals
        // set in between have the server and physics beneath them.
        LocalServerWithPhysics::SetUp();
        ZT_ClientActor_MessageNeighbours::Set(&m_xCollectibles);
        // The profile is static and outlives a test, so a collectible marked found in one test
        // would still be found in the next without this reset.
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        // Times in the tests count from this 10 unless they set the clock themselves: five seconds
        // after it is 15.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        // The tests register players, notices and effects that live on their own stack and are
        // gone by now. Clearing the pointers keeps the base's teardown from reaching them.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_ClientActor_MessageNeighbours::Set(nullptr);
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        ZT_ClientPickup_Neighbours::Set(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Builds create data for the one collectible the lookup knows, type 3 and index 2. A test that
    // wants an unknown one changes the index afterwards.
    static ZT_Pickup_CreateData Collectible(bool bAlwaysShown)
    {
        ZT_Pickup_CreateData xData;
        xData.uKind = Pickup::KIND_COLLECTIBLE;
        xData.iCollectibleType = 3;
        xData.iCollectibleIndex = 2;
        xData.bCollectibleAlwaysShown = bAlwaysShown;
        return xData;
    }
    Collectibles m_xCollectibles;
};

// The create data arrives whole or not at all: one byte short changes nothing.
TEST_F(ZT_ClientEntity_PickupTest, CreateDataIsReadWholeOrRefused)
{
    // The fields are given values that differ from a fresh pickup's, so that a partly applied read
    // would show. After the short read the kind is still 0 and the team is still kuNoTeam.
    ZT_Pickup_CreateData xData = Collectible(false);
    xData.uQuantity = 7;
    xData.uTeam = 1;
    xData.bFlagAtHome = true;
    xData.fHighlightDistance = 12.5f;
    xData.auPresentationHashes[1] = 0xA11u;
    Bytes const axBytes = CreateStream(xData);
    Pickup xShort(8600u);
    // One byte is cut from the end, so all earlier fields are present in the stream; the read must
    // still leave the pickup as it was.
    EXPECT_FALSE(Read(xShort, Bytes(axBytes.begin(), axBytes.end() - 1)));
    EXPECT_EQ(xShort.GetKind(), 0u);
    EXPECT_EQ(xShort.GetTeam(), Pickup::kuNoTeam);
    Pickup xWhole(8601u);
    ASSERT_TRUE(Read(xWhole, axBytes));
    EXPECT_EQ(xWhole.GetKind(), static_cast<unsigned int>(Pickup::KIND_COLLECTIBLE));
    EXPECT_EQ(xWhole.GetQuantity(), 7u);
    EXPECT_EQ(xWhole.GetTeam(), 1u);
    // The boolean in the create data arrives as a bit in the state bits, the same bit that client
    // updates set later.
    EXPECT_TRUE(xWhole.GetStateBits() & Pickup::kusStateFlagAtHome);
    EXPECT_EQ(xWhole.GetHighlightDistance(), 12.5f);
    EXPECT_EQ(xWhole.GetPresentationHash(1), 0xA11u);
    EXPECT_TRUE(xWhole.IsCollectibleValid());
}

// What the server half writes the client half reads, field for field.
TEST_F(ZT_ClientEntity_PickupTest, ReadsWhatTheServerHalfWrites)
{
    ZT_ServerEntity_Pickup xServer(8613u);
    // A time that differs from the fixture's clock of 10: the client has to take 3.5 from the
    // stream, and stamping its own time would fail.
    xServer.SetSpawnTime(3.5f);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xServer.WriteToClientCreateStream(xOut);
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    Pickup xClient(8614u);
    ASSERT_TRUE(Read(xClient, Bytes(puc, puc + xOut.GetPosition())));
    EXPECT_EQ(xClient.GetTeam(), Pickup::kuNoTeam);
    EXPECT_EQ(xClient.GetSpawnTime(), 3.5f);
    // Compared with the server's own value and not with a number, so the check holds whatever
    // default the server half uses.
    EXPECT_EQ(xClient.GetHighlightDistance(), xServer.GetHighlightDistance());
}

// A dropped flag warns once, when it has lain longer than its warning time,
// with the seconds left (return 60, warning 30: 30); not at home only.
TEST_F(ZT_ClientEntity_PickupTest, DroppedFlagWarnsOnceOfItsReturn)
{
    constexpr unsigned int kuFlag = 0x5EED0149u, kuShortFlag = 0x5EED014Au;
    // This blueprint sets no parameters, so the flag falls back on its default return and warning
    // times.
    tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
    Tolva_Blueprint& rxShort = tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuShortFlag);
    // With the return time lowered to 30 it equals the warning time, which leaves 30 - 30 = 0
    // seconds to announce, and no notice is expected.
    tolva_testblueprints::Set(rxShort, Pickup::kuParamReturnTime, 30.0f);
    // Declared before the flags so that it outlives them: the neighbour slot keeps a plain pointer
    // to it.
    Notices xNotices;
    ZT_ClientPickup_Neighbours::Set(&xNotices);
    struct Case
    {
        unsigned int uBlueprint;
        bool bAtHome;
        float fLain;
        // The pair 29.9 and 30.1 brackets the warning time of 30. The third case has lain long
        // enough but is at home, and the fourth has nothing left to count down.
        int iNotices;
    } const axCases[] = {{kuFlag, false, 29.9f, 0}, {kuFlag, false, 30.1f, 1}, {kuFlag, true, 40.0f, 0}, {kuShortFlag, false, 30.1f, 0}};
    unsigned int uGuid = 8615u;
    for (Case const& rxCase : axCases)
    {
        xNotices.m_axQueued.clear();
        Pickup xFlag(uGuid++);
        ZT_Pickup_CreateData xData;
        xData.uKind = Pickup::KIND_FLAG;
        xData.uTeam = 0;
        xData.bFlagAtHome = rxCase.bAtHome;
        ASSERT_TRUE(Read(xFlag, CreateStream(xData)));
        // The blueprint is set after the stream is read and before PostCreateInitialise, the order
        // the tests with blueprints keep. The highlight test finds its skin effect, and the weapon
        // test its parts, right after that last call.
        xFlag.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, rxCase.uBlueprint);
        xFlag.PostCreateInitialise();
        // The clock is not wound back between cases. The second flag is created while it stands at
        // 29.9 and must still warn at 30.1, so the time lain is not counted from the moment the
        // client entity is made.
        Tolva_TimersTestAccess::SetLocalScaledTime(rxCase.fLain);
        // The second update comes at the same time as the first and must add nothing, which is
        // what makes the expected count 1 and not 2.
        xFlag.Update();
        xFlag.Update();
        ASSERT_EQ(static_cast<int>(xNotices.m_axQueued.size()), rxCase.iNotices) << rxCase.fLain;
        if (rxCase.iNotices)
        {
            // No local player is set in this test, so the notice is the enemy's although the flag
            // has a team.
            EXPECT_EQ(xNotices.m_axQueued[0].first, Pickup::kuNoticeEnemyFlagReturning);
            // The number is the time left at the warning, 60 - 30, and not the time already lain.
            EXPECT_EQ(xNotices.m_axQueued[0].second, 30);
        }
    }
}

// A dropped flag's warning is the own team's when the local player's client
// info is on the flag's team; without a local player, without its info or
// on the other team (or none) it is the enemy's.
TEST_F(ZT_ClientEntity_PickupTest, TheFlagWarningKnowsTheLocalPlayersTeam)
{
    constexpr unsigned int kuFlag = 0x5EED014Bu, kuPlayerGuid = 8640u;
    tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
    Notices xNotices;
    ZT_ClientPickup_Neighbours::Set(&xNotices);
    // The player and the client info are tied together by this one guid, which the info entity
    // below is made with as well.
    ZT_Player xPlayer(kuPlayerGuid);
    struct Case
    {
        char const* szName;
        bool bPlayer, bInfo;
        unsigned int uTeam;
        unsigned int uNotice;
    } const axCases[] = {{"no player", false, true, 0, Pickup::kuNoticeEnemyFlagReturning},
                         {"no info", true, false, 0, Pickup::kuNoticeEnemyFlagReturning},
                         {"own team", true, true, 0, Pickup::kuNoticeOwnFlagReturning},
                         {"other team", true, true, 1, Pickup::kuNoticeEnemyFlagReturning},
                         {"no team", true, true, 2, Pickup::kuNoticeEnemyFlagReturning}};
    unsigned int uGuid = 8641u;
    for (Case const& rxCase : axCases)
    {
        // Lives for one pass of the loop, so an info entity from an earlier case cannot answer for
        // a case that should have none.
        std::unique_ptr<ZT_ClientEntity_PlayerInfo> pxInfo;
        if (rxCase.bInfo)
        {
            pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(kuPlayerGuid);
            pxInfo->SetMultiplayerTeam(rxCase.uTeam);
        }
        ZT_Game_Core::SetLocalPlayer(rxCase.bPlayer ? &xPlayer : nullptr);
        // Checks the team lookup by itself before the flag uses it; 2 stands for no team whenever
        // the player or the info is absent.
        EXPECT_EQ(xNotices.GetLocalPlayerTeam(), rxCase.bPlayer && rxCase.bInfo ? rxCase.uTeam : 2u) << rxCase.szName;
        xNotices.m_axQueued.clear();
        // The previous case left the clock at 40, so it goes back to 10 before the next flag is
        // made. At 40 the flag is past its warning time of 30 and a single update is enough.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        Pickup xFlag(uGuid++);
        ZT_Pickup_CreateData xData;
        xData.uKind = Pickup::KIND_FLAG;
        xData.uTeam = 0;
        ASSERT_TRUE(Read(xFlag, CreateStream(xData)));
        xFlag.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
        xFlag.PostCreateInitialise();
        Tolva_TimersTestAccess::SetLocalScaledTime(40.0f);
        xFlag.Update();
        ASSERT_EQ(xNotices.m_axQueued.size(), 1u) << rxCase.szName;
        EXPECT_EQ(xNotices.m_axQueued[0].first, rxCase.uNotice) << rxCase.szName;
    }
}

// A returned flag ignores the pose its updates carry; it takes the home bit
// (and its holder only while telling the HUD).
TEST_F(ZT_ClientEntity_PickupTest, ReturnedFlagKeepsItsPose)
{
    // Both passes receive the same update; the difference is whether the returned message came
    // first. The guid can be reused because the first flag is destroyed at the end of its pass.
    for (bool bReturned : {false, true})
    {
        Pickup xFlag(8618u);
        ZT_Pickup_CreateData xData;
        xData.uKind = Pickup::KIND_FLAG;
        ASSERT_TRUE(Read(xFlag, CreateStream(xData)));
        if (bReturned)
            Deliver(xFlag, Pickup::kusMsgFlagReturned, Bytes(), 8618u);
        EXPECT_EQ(xFlag.IsFlagReturned(), bReturned);
        ZT_Message_Pickup_ClientUpdate xUpdate;
        xUpdate.xPhysicalObject.xPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
        xUpdate.ucFlagAtHome = 1;
        // The holder is carried by the update but not kept: once the handler is back, the
        // transient holder must read kuNoGuid again, not 77.
        xUpdate.uFlagHolderGuid = 77u;
        Bytes axUpdate(sizeof xUpdate);
        // The update travels as the raw bytes of its struct, so it is copied whole and its size is
        // the struct's size.
        std::memcpy(axUpdate.data(), &xUpdate, sizeof xUpdate);
        Deliver(xFlag, Pickup::kusMsgClientUpdate, axUpdate, 8618u);
        // Without the returned message the flag takes x = 5 from the update; with it, the position
        // stays at 0. The home bit is taken in both cases.
        EXPECT_EQ(xFlag.GetLastReportedPosition().x, bReturned ? 0.0f : 5.0f);
        EXPECT_TRUE(xFlag.GetStateBits() & Pickup::kusStateFlagAtHome);
        EXPECT_EQ(xFlag.GetTransientHolderGuid(), Pickup::kuNoGuid);
    }
}

// A collectible the profile found earlier is created hidden and stays hidden
// through updates that show it; one marked always shown, or not found, shows.
TEST_F(ZT_ClientEntity_PickupTest, FoundCollectibleStaysHiddenUnlessAlwaysShown)
{
    // Written to the profile before any pickup is made, since the pickup is hidden from its
    // creation on.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCollectibleFound(kuCollectibleBlueprint, 0u, 3u);
    struct Case
    {
        bool bAlwaysShown;
        int iIndex;
        // Index 2 is the found collectible and is hidden unless marked always shown. Index 1 has
        // no blueprint in the lookup, so it counts as not found and shows.
        bool bHidden;
    } const axCases[] = {{false, 2, true}, {true, 2, false}, {false, 1, false}};
    unsigned int uGuid = 8602u;
    for (Case const& rxCase : axCases)
    {
        Pickup xPickup(uGuid);
        ZT_Pickup_CreateData xData = Collectible(rxCase.bAlwaysShown);
        xData.iCollectibleIndex = rxCase.iIndex;
        ASSERT_TRUE(Read(xPickup, CreateStream(xData)));
        xPickup.PostCreateInitialise();
        // An update of zero bytes at full length, so it is accepted and carries no hidden state of
        // its own. A found collectible has to stay hidden all the same.
        Deliver(xPickup, Pickup::kusMsgClientUpdate, Bytes(ZT_Message_Pickup_ClientUpdate::kuBytes, 0), uGuid);
        EXPECT_EQ(xPickup.IsFoundCollectibleHidden(), rxCase.bHidden) << rxCase.iIndex << rxCase.bAlwaysShown;
        // The qualified name calls the engine class's version directly and passes by any override,
        // so this checks that the hidden state really reached the engine's pickup.
        EXPECT_EQ(xPickup.Tolva_ClientEntity_PickupObject::IsHidden(), rxCase.bHidden);
        EXPECT_EQ(xPickup.IsObjectVisible(), !rxCase.bHidden);
        // Counted up at the end of the pass because the guid is needed twice, for the pickup and
        // for the message sent to it.
        ++uGuid;
    }
}

// Collected for exactly five seconds; attachments with no quantity follow
// the blueprint (absent: used), with a quantity every one is used.
TEST_F(ZT_ClientEntity_PickupTest, CollectedForFiveSeconds)
{
    // Collected at 10, so the span ends at 15: 14.99 still counts and 15.0 no longer does. The end
    // itself lies outside.
    Pickup xPickup(8605u);
    EXPECT_FALSE(xPickup.GetCollected());
    xPickup.SetCollected();
    Tolva_TimersTestAccess::SetLocalScaledTime(14.99f);
    EXPECT_TRUE(xPickup.GetCollected());
    Tolva_TimersTestAccess::SetLocalScaledTime(15.0f);
    EXPECT_FALSE(xPickup.GetCollected());
    // This pickup has neither a blueprint nor a quantity, which is the case where an absent
    // parameter means the attachment is used.
    EXPECT_TRUE(xPickup.ShouldUseAttachment(2));
}

// Without an item type: collectibles never take damage, pouches only from
// blasts, every other kind from anything.
TEST_F(ZT_ClientEntity_PickupTest, DamageTakenByKind)
{
    struct Case
    {
        unsigned int uKind;
        unsigned char ucAttack;
        bool bTaken;
    } const axCases[] = {{Pickup::KIND_COLLECTIBLE, ZT_ATTACK_TYPE_EXPLOSIVE, false}, {Pickup::KIND_SUPPLY_POUCH, ZT_ATTACK_TYPE_STANDARD, false},
                         {Pickup::KIND_SUPPLY_POUCH, ZT_ATTACK_TYPE_EXPLOSIVE, true},  {Pickup::KIND_AMMO, ZT_ATTACK_TYPE_STANDARD, true}};
    for (Case const& rxCase : axCases)
    {
        Pickup xPickup(8619u);
        ZT_Pickup_CreateData xData;
        xData.uKind = rxCase.uKind;
        ASSERT_TRUE(Read(xPickup, CreateStream(xData)));
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_ucAttackType = rxCase.ucAttack;
        EXPECT_EQ(xPickup.ShouldTakeDamage(xRequest), rxCase.bTaken) << rxCase.uKind << " " << int(rxCase.ucAttack);
    }
}

// The highlight is in range up to its distance from the local player's
// actor (the squared distances compared), as the last update saw the actor.
TEST_F(ZT_ClientEntity_PickupTest, HighlightRangeFollowsTheLocalActor)
{
    Pickup xPickup(8606u);
    ZT_Pickup_CreateData xData;
    xData.uKind = Pickup::KIND_AMMO;
    xData.fHighlightDistance = 30.0f;
    ASSERT_TRUE(Read(xPickup, CreateStream(xData)));
    // With the pickup at the origin, the actor's x coordinate is the distance itself.
    xPickup.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 8607u);
    ZT_Player xPlayer(8608u);
    xPlayer.SetActor(8607u, &xActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // Against 30 squared, 900: 29.9 gives 894.01 and is in range, 30.0 gives exactly 900 and still
    // is, and 30.1 gives 906.01 and is out.
    for (auto const& [fX, bOut] : {std::pair{29.9f, false}, std::pair{30.0f, false}, std::pair{30.1f, true}})
    {
        xActor.TeleportTo(Tolva_Vector_3(fX, 0.0f, 0.0f), Tolva_Matrix_3x3());
        // The order matters: Update notes where the local actor is, and ThreadedUpdate works out
        // the range from that. The other way round, the range would lag one actor position behind.
        xPickup.Update();
        xPickup.ThreadedUpdate();
        EXPECT_EQ(xPickup.IsOutOfHighlightRange(), bOut) << fX;
    }
}

// The pickup's blueprint names its highlight skin effect: made for its model
// and triggered at once (the model then ignores material overrides), run
// while the local player is in range, and reset once out of range while it
// still covers the model. Without the skin-effect blueprint there is none.
TEST_F(ZT_ClientEntity_PickupTest, TheHighlightSkinEffectRunsWhileInRange)
{
    constexpr unsigned int kuHighlighted = 0x5EED0150u, kuPlain = 0x5EED0151u, kuGlow = 0x5EED0152u;
    Tolva_Blueprint& rxHighlighted = tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuHighlighted);
    tolva_testblueprints::Set(rxHighlighted, Pickup::kuParamHighlightSkinEffect, kuGlow);
    Tolva_Blueprint& rxPlain = tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuPlain);
    // No skin-effect blueprint is added under this hash, so the pickup names an effect that cannot
    // be found and has to go without one.
    tolva_testblueprints::Set(rxPlain, Pickup::kuParamHighlightSkinEffect, 0xBADu);
    Tolva_Blueprint& rxGlow = tolva_testblueprints::Add(Pickup::kuSkinEffectBlueprintType, kuGlow);
    tolva_testblueprints::Set(rxGlow, Tolva_GetHashID("Transition.Time"), 0.5f);
    // Each pickup's render instance owns its model.
    auto* const pxPlainModel = new Tolva_Animation();
    Pickup xPlainPickup(8630u);
    // The model has to be in place before PostCreateInitialise, because the highlight is made for
    // the model that is there at that point.
    xPlainPickup.GetRenderInstance().SetAnimationPointer(pxPlainModel);
    xPlainPickup.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuPlain);
    xPlainPickup.PostCreateInitialise();
    EXPECT_EQ(xPlainPickup.GetHighlightSkinEffect(), nullptr);
    EXPECT_TRUE(pxPlainModel->GetRespectMaterialOverrides());

    Pickup xPickup(8631u);
    ZT_Pickup_CreateData xData;
    xData.uKind = Pickup::KIND_AMMO;
    xData.fHighlightDistance = 30.0f;
    ASSERT_TRUE(Read(xPickup, CreateStream(xData)));
    auto* const pxModel = new Tolva_Animation();
    xPickup.GetRenderInstance().SetAnimationPointer(pxModel);
    xPickup.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuHighlighted);
    xPickup.PostCreateInitialise();
    // The pickup keeps the effect; this pointer is borrowed to watch the state and progress over
    // the updates below.
    ZT_SkinEffect* const pxGlow = xPickup.GetHighlightSkinEffect();
    ASSERT_NE(pxGlow, nullptr);
    EXPECT_EQ(pxGlow->GetIdentifier(), kuGlow);
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
    EXPECT_FALSE(pxModel->GetRespectMaterialOverrides());
    EXPECT_EQ(pxPlainModel->GetCustomRenderer(), nullptr) << "no highlight: drawn as usual";
    Tolva_SortedRender_CustomRenderer* const pxHighlightRenderer = pxModel->GetCustomRenderer();
    ASSERT_NE(pxHighlightRenderer, nullptr) << "the covering highlight draws the model";
    EXPECT_TRUE(pxHighlightRenderer->ShouldReplaceTolvaRender(pxModel));

    xPickup.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 8632u);
    ZT_Player xPlayer(8633u);
    xPlayer.SetActor(8632u, &xActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // The game time acts as the step of a pass here: the first threaded pass brings the progress
    // to 0.25 and the second to 0.5.
    Tolva_TimersTestAccess::SetGameTime(0.25f); // a quarter of the second the transition takes
    xPickup.Update();
    xPickup.ThreadedUpdate();
    EXPECT_FLOAT_EQ(pxGlow->GetProgress(), 0.25f);
    // At 40 the actor is beyond the distance of 30. The first pass after the move still advances
    // the effect, and the range it finds is acted on by the next Update, which resets the effect
    // to off and progress 0.
    xActor.TeleportTo(Tolva_Vector_3(40.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    xPickup.Update();
    xPickup.ThreadedUpdate();
    EXPECT_FLOAT_EQ(pxGlow->GetProgress(), 0.5f) << "out of range is seen by the threaded pass";
    xPickup.Update();
    EXPECT_EQ(pxGlow->GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_EQ(pxGlow->GetProgress(), 0.0f);
    EXPECT_EQ(pxModel->GetCustomRenderer(), nullptr) << "off: the skin renderer draws again";
    // The fixture's own set-up and teardown do not touch the game time, so it is put back here.
    // Nothing since it was set leaves the test early.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}

// Payloads shorter than their layouts change nothing; the pouch the actor
// rolled drops empty records and is kept front first (reversed).
TEST_F(ZT_ClientEntity_PickupTest, QuantityAndPouchMessages)
{
    // The message is sent one byte short first and whole second, on the same pickup, so the
    // quantity goes 0, 0, 5.
    Pickup xPickup(8609u);
    ZT_Pickup_ZeroQuantity xQuantity;
    xQuantity.uQuantity = 5;
    Bytes axQuantity;
    xQuantity.Write(axQuantity);
    Deliver(xPickup, ZT_Pickup_ZeroQuantity::kusMsgID, Bytes(axQuantity.begin(), axQuantity.end() - 1), 8609u);
    EXPECT_EQ(xPickup.GetQuantity(), 0u);
    Deliver(xPickup, ZT_Pickup_ZeroQuantity::kusMsgID, axQuantity, 8609u);
    EXPECT_EQ(xPickup.GetQuantity(), 5u);

    // The middle record has a count of 0 and is dropped; the other two are kept in reverse, 0xA3
    // and then 0xA1.
    ZT_Pickup_PouchEntry const axRolled[] = {{0xA1u, 0.0f, 2}, {0xA2u, 0.0f, 0}, {0xA3u, 0.0f, 4}};
    xPickup.SendSupplyPouchItemsDeterminedMsg(axRolled, 3);
    EXPECT_TRUE(xPickup.ArePouchItemsDetermined());
    ASSERT_EQ(xPickup.GetPouchItems().size(), 2u);
    EXPECT_EQ(xPickup.GetPouchItems()[0].uItemHash, 0xA3u);
    // The value passed in was 0.0, yet the kept record holds -1.0, so the rolled value is not
    // carried over.
    EXPECT_EQ(xPickup.GetPouchItems()[0].fValue, -1.0f);
    EXPECT_EQ(xPickup.GetPouchItems()[1].uItemHash, 0xA1u);

    ZT_Pickup_PouchContents xContents;
    xContents.axEntries = {{0xB1u, -1.0f, 1}, {0xB2u, -1.0f, 3}};
    Bytes axPouch;
    xContents.Write(axPouch);
    // The short payload must leave the rolled list standing, so 0xA3 is still in front.
    Deliver(xPickup, ZT_Pickup_PouchContents::kusMsgID, Bytes(axPouch.begin(), axPouch.end() - 1), 8609u);
    EXPECT_EQ(xPickup.GetPouchItems()[0].uItemHash, 0xA3u);
    Deliver(xPickup, ZT_Pickup_PouchContents::kusMsgID, axPouch, 8609u);
    // Still two entries and not four: the new contents replace the old list. They are reversed as
    // well, which puts 0xB2 first.
    ASSERT_EQ(xPickup.GetPouchItems().size(), 2u);
    EXPECT_EQ(xPickup.GetPouchItems()[0].uItemHash, 0xB2u);
}

// The parts a weapon pickup hangs on itself (the models are not made).
class Parts final : public Tolva_PhysicalObject_AttachmentManager
{
public:
    // Returns the part's ID as its handle, or 0 when the blueprint is null or the ID is already
    // held. A null blueprint is tested first, so it leaves the set unchanged.
    unsigned int AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int, unsigned int) override
    {
        return pxBlueprint && m_xHeld.insert(uID).second ? uID : 0u;
    }
    bool DoesAttachmentExist(unsigned int uID) const override { return m_xHeld.count(uID) != 0; }
    bool DestroyAttachment(unsigned int uID) override { return m_xHeld.erase(uID) != 0; }
    std::set<unsigned int> m_xHeld;
};

// A pickup whose attachment manager is the recording one above, so the parts it hangs can be read
// as a set of IDs.
class WeaponPickup final : public Pickup
{
public:
    // The entity and physical object bases are virtual, so the most derived class has to construct
    // them itself; the initialisers that Pickup has for them are not used here.
    explicit WeaponPickup(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), Pickup(uGuid)
    {
    }
    Tolva_PhysicalObject_AttachmentManager* NewAttachmentManager() override { return new Parts(); }
    // The cast holds because managers for this class come from NewAttachmentManager. It needs a
    // manager to exist, so a pickup that is no weapon must not be asked.
    std::set<unsigned int> const& Held() const { return static_cast<Parts const*>(GetAttachmentManager())->m_xHeld; }
};

// A weapon pickup hangs its firearm's second part always and its magazine
// while it holds rounds; the quantity message takes the magazine away and
// gives it back. Other kinds and types that are no firearm hang nothing.
TEST_F(ZT_ClientEntity_PickupTest, AWeaponHangsItsMagazineWhileItHoldsRounds)
{
    constexpr unsigned int kuRifle = 0xA4460001u, kuMagazine = 0xA4460002u, kuScope = 0xA4460003u, kuWeaponPickup = 0xA4460010u;
    constexpr unsigned int kuParamMagazine = 0xA34819CCu, kuParamSecondPart = 0x1359111Cu;
    Tolva_Blueprint& rxRifle = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuRifle);
    // Published, active and with the firearm component: together these make the rifle an item type
    // that the pickup treats as a firearm with parts to hang.
    tolva_testblueprints::Set(rxRifle, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxRifle, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
    tolva_testblueprints::Set(rxRifle, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
    tolva_testblueprints::Set(rxRifle, kuParamMagazine, kuMagazine);
    tolva_testblueprints::Set(rxRifle, kuParamSecondPart, kuScope);
    // The magazine and the second part need blueprints of their own, because the recording manager
    // refuses a null one.
    tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuMagazine);
    tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuScope);
    tolva_testblueprints::Set(tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuWeaponPickup),
                              ZT_ServerEntity_Pickup::kuParamWeaponBase, kuRifle);
    // Called once the item blueprints are in place, so that the store has them to work from.
    ZT_ItemTypeStore::InitialiseStatic();
    struct Case
    {
        char const* szName;
        unsigned int uKind;
        unsigned int uQuantity;
        std::set<unsigned int> xMade;
    };
    // The last case has the same blueprint and rounds as the first and differs in its kind alone,
    // so it is the kind that keeps the parts off.
    Case const axCases[] = {
        {"loaded", Pickup::KIND_WEAPON, 30, {kuMagazine, kuScope}},
        {"empty", Pickup::KIND_WEAPON, 0, {kuScope}},
        {"not a weapon", Pickup::KIND_ITEM, 30, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        WeaponPickup xPickup(8630u);
        ZT_Pickup_CreateData xData;
        xData.uKind = rxCase.uKind;
        xData.uQuantity = rxCase.uQuantity;
        ASSERT_TRUE(Read(xPickup, CreateStream(xData)));
        xPickup.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuWeaponPickup);
        xPickup.PostCreateInitialise();
        if (rxCase.uKind != Pickup::KIND_WEAPON)
        {
            EXPECT_EQ(xPickup.GetAttachmentManager(), nullptr);
            // Without a manager there is no set of parts to read, so the quantity messages are
            // left out for this kind.
            continue;
        }
        EXPECT_EQ(xPickup.Held(), rxCase.xMade);
        // First to 0 and then to 12: the magazine goes and comes back, and the second part stays
        // throughout. For the empty case the 0 changes nothing and the 12 hangs a magazine that
        // was not there at creation.
        for (unsigned int uQuantity : {0u, 12u})
        {
            Bytes axQuantity;
            ZT_Pickup_ZeroQuantity{0, uQuantity}.Write(axQuantity);
            Deliver(xPickup, ZT_Pickup_ZeroQuantity::kusMsgID, axQuantity, 8630u);
            EXPECT_EQ(xPickup.Held().count(kuMagazine), uQuantity ? 1u : 0u) << uQuantity;
            EXPECT_EQ(xPickup.Held().count(kuScope), 1u);
        }
    }
    // Ends what InitialiseStatic began; the fixture's own teardown does not do it.
    ZT_ItemTypeStore::ShutdownStatic();
}

// The pickup search's crate list holds the searchable crate (not the
// explosive one), asks its contents and tells its search through the crate.
TEST_F(ZT_ClientEntity_PickupTest, SearchFindsTheCrateAndSearchesThroughIt)
{
    // Makes a crate of the given kind from a hand-written create stream and passes ownership to
    // the caller. The check inside is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    auto const Crate = [](unsigned int uGuid, int iKind) {
        auto* const pxCrate = new ZT_ClientEntity_AmmoCrate(uGuid);
        Tolva_Chunk_Memory_Stream xOut(128u);
        // The second value is the crate's kind. The rest are neutral fillers, but they must be
        // there in this number and order for the read to succeed.
        xOut << 0u << static_cast<unsigned int>(iKind) << 0u << 0u << 0u << 0u << 0u << 0u << -1 << 0;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(pxCrate->ReadFromClientCreateStream(xIn, 0.0f));
        return pxCrate;
    };
    ZT_ClientEntity_AmmoCrate* const pxSupply = Crate(8610u, ZT_ServerEntity_AmmoCrate::KIND_SUPPLY);
    ZT_ClientEntity_AmmoCrate* const pxExplosive = Crate(8611u, ZT_ServerEntity_AmmoCrate::KIND_EXPLOSIVE);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 8612u);
    std::vector<ZT_PickupCrate> axCrates;
    // Fills the list from the crates that exist now. Two were made and one entry is expected,
    // since the explosive crate is left out.
    ZT_ClientActor_PickupWorld::SyncCrates(axCrates);
    ASSERT_EQ(axCrates.size(), 1u);
    EXPECT_EQ(axCrates[0].uGuid, 8610u);
    EXPECT_EQ(axCrates[0].uType, ZT_PickupCrate::kuSearchable);
    EXPECT_FALSE(axCrates[0].xSearch.bItemsGenerated);

    // This just sends the question: the crate has a request pending, and the items come with the
    // contents message delivered below.
    ZT_ClientActor_PickupWorld::GenerateCrateItems(xActor, axCrates[0], 1.0f, -1.0f);
    EXPECT_TRUE(pxSupply->IsRequestPending());
    ZT_AmmoCrate_Contents xContents;
    xContents.axEntries = {{0xC1u, 0.5f, 3}};
    Bytes axPayload;
    xContents.Write(axPayload);
    Deliver(*pxSupply, ZT_ServerEntity_AmmoCrate::kusMsgContents, axPayload, 8610u);
    axCrates[0].xSearch.fProgress = 2.0f;   // the search's own state survives a refresh
    // The refresh brings the crate's new contents into the existing entry and leaves the progress
    // of 2.0 alone. An entry rebuilt from nothing would lose it.
    ZT_ClientActor_PickupWorld::SyncCrates(axCrates);
    ASSERT_TRUE(axCrates[0].xSearch.bItemsGenerated);
    EXPECT_EQ(axCrates[0].xSearch.axItems[0].uItemHash, 0xC1u);
    EXPECT_EQ(axCrates[0].xSearch.fProgress, 2.0f);

    axCrates[0].xSearch.bSearched = true;
    // Passes the entry's searched mark and its progress on to the crate entity, which is why the
    // crate then reports 2.0 too.
    ZT_ClientActor_PickupWorld::SendCrateSearchedMsg(xActor, axCrates[0]);
    EXPECT_TRUE(pxSupply->IsSearched());
    EXPECT_EQ(pxSupply->GetSearchProgress(), 2.0f);
    delete pxExplosive;
    delete pxSupply;
}

// A flag at home starts its home effect 0.05 above it, lying on the ground's
// normal when the ground is within 0.1 below, else upright.
TEST_F(ZT_ClientEntity_PickupTest, TheHomeEffectLiesOnTheGroundBelowTheFlag)
{
    constexpr unsigned int kuFlag = 0x5EED014Cu, kuHome = 0x5EED0150u;
    Tolva_Blueprint& rxFlagBP = tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
    // All the home parameters name the same effect, so the result does not depend on which of them
    // the flag picks.
    for (unsigned int const uParam : Pickup::kauParamFlagHome)
        tolva_testblueprints::Set(rxFlagBP, uParam, kuHome);
    FlagEffects xEffects;
    ZT_ClientPickup_Neighbours::Set(&xEffects);
    // A unit vector, as 0.36 + 0.64 = 1. Its opposite, (-0.6, 0.8, 0), is the down axis expected
    // on the slope.
    Tolva_Vector_3 const xSlope = Tolva_Vector_3(0.6f, -0.8f, 0.0f); // up is -y
    struct Case
    {
        char const* szWhat;
        bool bGround;
        Tolva_Vector_3 xDown; // the effect's down axis
    } const axCases[] = {{"on a slope", true, Tolva_Vector_3(-0.6f, 0.8f, 0.0f)}, {"no ground near", false, Tolva_Vector_3(0.0f, 1.0f, 0.0f)}};
    unsigned int uGuid = 8650u;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        xEffects.m_axStarted.clear();
        xEffects.m_bGround = rxCase.bGround;
        // Set in both cases on purpose: without ground the slope must be ignored and the down axis
        // be (0, 1, 0).
        xEffects.m_xNormal = xSlope;
        Pickup xFlag(uGuid++);
        ZT_Pickup_CreateData xData;
        xData.uKind = Pickup::KIND_FLAG;
        xData.uTeam = 0;
        xData.bFlagAtHome = true;
        ASSERT_TRUE(Read(xFlag, CreateStream(xData)));
        xFlag.SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
        xFlag.PostCreateInitialise();
        // The effect starts in PostCreateInitialise, as no update has run, and it starts once.
        ASSERT_EQ(1u, xEffects.m_axStarted.size());
        FlagEffects::Started const& rxStarted = xEffects.m_axStarted[0];
        EXPECT_EQ(kuHome, rxStarted.uHash);
        EXPECT_FLOAT_EQ(0.1f, xEffects.m_fRange);
        // Up is -y, so 0.05 above the flag means a smaller y.
        EXPECT_NEAR(xFlag.GetCurrentPosition().y - 0.05f, rxStarted.xPosition.y, 1e-5f) << "0.05 above";
        // Column 1 is the orientation's y axis, which points down here, so it can be compared
        // directly with the expected down axis.
        Tolva_Vector_3 const xDown = rxStarted.xOrientation.GetColumn(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rxCase.xDown[i], xDown[i], 1e-5f) << i;
    }
}
} // namespace zt_cliententity_pickup_test
