/*
 * Drives the server damage volume and its client half against a scripted world. World stands in
 * for the volume's neighbours: it hands over lists of victims and records each damage request,
 * attack credit and current-volume change, which the tests then compare. The fixture installs that
 * world around each test, so a test sets the world's fields, calls Update and reads back what was
 * recorded. Further tests cover the containment rules, the saved record in several versions, and
 * the shape that a client volume rebuilds from a create message.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_MultiDamageVolume_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zt_servermultidamagevolume_test
{
using Volume = ZT_ServerEntity_MultiDamageVolume;
using Victim = ZT_MultiDamageVolume_Victim;
typedef Tolva_Vector_3 V;
using Probes = ZT_Actor_MoveTestsHandler_Probes;

// A living thing standing at the point, without a body.
Victim At(unsigned int uGuid, V const& xAt, bool bPlayer = false)
{
    // Fields not set here keep their defaults. The tests rely on these leaving damage enabled and
    // no box, so a victim counts by its position unless a test says otherwise.
    Victim xVictim;
    xVictim.uGuid = uGuid;
    xVictim.bActive = true;
    xVictim.fHealth = 100.0f;
    xVictim.bPlayer = bPlayer;
    xVictim.xPosition = xAt;
    return xVictim;
}

struct Attack
{
    unsigned int uTicket, uAttacker;
    unsigned char ucKind;
};

// Inputs and recordings are public members, so a test can change the world between two updates.
// Nothing is cleared automatically: a test that counts sends or attacks over part of its run must
// clear the list first.
class World final : public ZT_MultiDamageVolume_Neighbours
{
public:
    bool IsGameRunning() const override { return m_bRunning; }
    float GetGameTimeStep() const override { return m_fStep; }
    bool IsDestroyingAllEntities() const override { return false; }
    // The "trees" hand over everything: the volume's own test decides.
    void QueryActors(Tolva_Bounding_Box const&, ZT_MultiDamageVolume_Visitor& rxVisitor) const override { Each(m_xActors, rxVisitor); }
    // The box is ignored, so victims far outside it reach the visitor too. A volume that relied on
    // the query alone to filter would hit them and fail the tests.
    void QueryVehicles(Tolva_Bounding_Box const&, ZT_MultiDamageVolume_Visitor& rxVisitor) const override { Each(m_xVehicles, rxVisitor); }
    void ForEachActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const override { Each(m_xActors, rxVisitor); }
    void ForEachPlayerActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const override
    {
        for (Victim const& rxActor : m_xActors)
            if (rxActor.bPlayer)
                rxVisitor.Visit(rxActor);
    }
    bool IsFlagMode() const override { return m_bFlagMode; }
    void ForEachFlagPickup(ZT_MultiDamageVolume_Visitor& rxVisitor) const override { Each(m_xPickups, rxVisitor); }
    // A guid without an entry takes full damage, factor 1, so tests list only the exceptions.
    float GetDamageResistance(unsigned int uGuid, unsigned int) const override
    {
        auto const it = m_xResistance.find(uGuid);
        return it == m_xResistance.end() ? 1.0f : it->second;
    }
    // Increments before returning, so the first ticket is 1 and no two shots in a test share one.
    unsigned int TakeShotTicket() override { return ++m_uTicket; }
    void SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int) override { m_xSent.push_back(rxRequest); }
    // 999 is the answer for no recorded attacker. The volume must read it as nobody and go on to
    // its next choice for the credit.
    unsigned int GetRecordedAttacker(unsigned int uGuid) const override
    {
        auto const it = m_xRecorded.find(uGuid);
        return it == m_xRecorded.end() ? 999u : it->second;
    }
    // Only a listed actor that is not a player counts as AI. Vehicles, pickups and unknown guids
    // give false, so their hits are not taken for AI deaths.
    bool IsAIActor(unsigned int uGuid) const override
    {
        for (Victim const& rxActor : m_xActors)
            if (rxActor.uGuid == uGuid)
                return !rxActor.bPlayer;
        return false;
    }
    bool IsSinglePlayer() const override { return m_bSinglePlayer; }
    unsigned int GetLocalPlayerActor() const override { return 1u; }
    void RecordAttack(unsigned int uTicket, unsigned int uAttacker, unsigned char ucKind) override { m_xAttacks.push_back({uTicket, uAttacker, ucKind}); }
    // As with attackers, 999 means none, whether no entry exists or the volume has stored that
    // value on leaving.
    unsigned int GetCurrentDamageVolume(unsigned int uGuid) const override
    {
        auto const it = m_xCurrent.find(uGuid);
        return it == m_xCurrent.end() ? 999u : it->second;
    }
    void SetCurrentDamageVolume(unsigned int uGuid, unsigned int uVolume) override { m_xCurrent[uGuid] = uVolume; }

    std::vector<unsigned int> SentTo() const
    {
        std::vector<unsigned int> xGuids;
        for (auto const& rxRequest : m_xSent)
            xGuids.push_back(rxRequest.m_uVictimGuid);
        return xGuids;
    }

    bool m_bRunning = true, m_bFlagMode = false, m_bSinglePlayer = false;
    // A quarter of a second is exact in binary, so four steps add up to exactly the default
    // interval of 1 second and the frame counts below are not disturbed by rounding.
    float m_fStep = 0.25f;
    std::vector<Victim> m_xActors, m_xVehicles, m_xPickups;
    std::map<unsigned int, float> m_xResistance;
    std::map<unsigned int, unsigned int> m_xRecorded, m_xCurrent;
    std::vector<ZT_EntityDamage_RequestVictim> m_xSent;
    std::vector<Attack> m_xAttacks;
    unsigned int m_uTicket = 0;

private:
    // Visits in list order, which makes the order of sent requests predictable; the tests compare
    // whole guid lists, not sets.
    static void Each(std::vector<Victim> const& rxList, ZT_MultiDamageVolume_Visitor& rxVisitor)
    {
        for (Victim const& rxVictim : rxList)
            rxVisitor.Visit(rxVictim);
    }
};

class ZT_MultiDamageVolumeTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last. The world is uninstalled in between,
        // so the global pointer does not outlive the member it points to.
        LocalServer::SetUp();
        ZT_MultiDamageVolume_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        ZT_MultiDamageVolume_Neighbours::Install(nullptr);
        LocalServer::TearDown();
    }
    // A 4 m cube at the origin dealing 10 a time.
    static Volume* MakeVolume(unsigned int uFlags = 0)
    {
        // The caller owns the returned volume; the tests put it straight into a unique_ptr, so it
        // is destroyed before TearDown removes the world.
        auto* const pxVolume = new Volume(Tolva_Bounding_Box(-2.0f, 2.0f, -2.0f, 2.0f, -2.0f, 2.0f), true);
        pxVolume->SetFlags(uFlags);
        return pxVolume;
    }
    World m_xWorld;
};

// Writes the engine fields with an amount, as a level does.
void SetAmount(Volume& rxVolume, float fAmount)
{
    // The amount is set by saving the volume, patching the bytes and loading them back, so the
    // other saved settings come through unchanged.
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxVolume.WriteToChunkStream(xOut);
    // The amount follows the activatable record, the version, the options and the flags.
    std::vector<unsigned char> xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Writing the base record alone measures its length, so the offset follows if that record
    // grows. The 12 bytes added are three four-byte fields: version, options and flags.
    Tolva_Chunk_Memory_Stream xActivatable(256u);
    rxVolume.Tolva_ServerEntity_Activatable::WriteToChunkStream(xActivatable);
    std::memcpy(&xBytes[xActivatable.GetPosition() + 12u], &fAmount, sizeof fAmount);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    // A failed ASSERT here returns from this helper only; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(rxVolume.ReadFromChunkStream(xIn));
}

TEST_F(ZT_MultiDamageVolumeTest, KillVolumeSendsEveryFrameAndCreditsAIDeaths)
{
    std::unique_ptr<Volume> pxVolume(MakeVolume(Volume::kuFlagKill));
    EXPECT_TRUE(pxVolume->HasClientEntities());
    // The dead and the damage-disabled actor both stand inside the cube, so only their state can
    // keep them off the sent list. The two players are outside it, at 30 m and 5 m, and serve as
    // candidates for the credit.
    Victim xDead = At(11, V(0.5f, 0.0f, 0.0f));
    xDead.fHealth = 0.0f;
    Victim xOff = At(12, V(0.0f, 0.5f, 0.0f));
    xOff.bDamageEnabled = false;
    m_xWorld.m_xActors = {At(1, V(30.0f, 0.0f, 0.0f), true), At(2, V(5.0f, 0.0f, 0.0f), true), At(10, V(0.0f, 0.0f, 0.0f)), xDead, xOff};
    m_xWorld.m_xResistance[10] = 0.5f;
    pxVolume->Update();
    pxVolume->Update();
    // Two updates give two sends to actor 10, with no interval between them. Each is 1023 scaled
    // by its resistance of 0.5, which is 511.5.
    ASSERT_EQ(m_xWorld.SentTo(), (std::vector<unsigned int>{10u, 10u}));
    EXPECT_FLOAT_EQ(m_xWorld.m_xSent[0].m_fDamage, 1023.0f * 0.5f);
    EXPECT_EQ(m_xWorld.m_xSent[0].m_uSourceGuid, pxVolume->GetGuid());
    EXPECT_EQ(m_xWorld.m_xSent[0].m_uDamageTypeHash, Volume::kuDefaultDamageType);
    // Each send takes a fresh ticket, so two hits by the same volume stay distinct attacks.
    EXPECT_NE(m_xWorld.m_xSent[0].m_uAttackID, m_xWorld.m_xSent[1].m_uAttackID);

    // The credit: the recorded attacker, else the local player in single
    // player, else the nearest player.
    struct Case
    {
        unsigned int uRecorded;
        bool bSinglePlayer;
        unsigned int uCredited;
    };
    // The three rows walk down the order of choice. With 999 recorded, single player credits local
    // player 1 although player 2 is nearer, and otherwise player 2 at 5 m beats player 1 at 30 m.
    for (Case const& rxCase : {Case{4000u, false, 4000u}, Case{999u, true, 1u}, Case{999u, false, 2u}})
    {
        // Cleared in each round so that the size check counts one update. The sent list keeps
        // growing, which is why the ticket is compared with its last entry.
        m_xWorld.m_xAttacks.clear();
        m_xWorld.m_xRecorded[10] = rxCase.uRecorded;
        m_xWorld.m_bSinglePlayer = rxCase.bSinglePlayer;
        pxVolume->Update();
        ASSERT_EQ(m_xWorld.m_xAttacks.size(), 1u);
        EXPECT_EQ(m_xWorld.m_xAttacks[0].uAttacker, rxCase.uCredited);
        EXPECT_EQ(m_xWorld.m_xAttacks[0].ucKind, Volume::kucAttackKindVolume);
        EXPECT_EQ(m_xWorld.m_xAttacks[0].uTicket, m_xWorld.m_xSent.back().m_uAttackID);
    }
    // No player actor at all: nobody is credited.
    m_xWorld.m_xActors = {At(10, V(0.0f, 0.0f, 0.0f))};
    // Single player is still off from the last case, and with the recorded attackers cleared too,
    // no source of credit remains. The attack is recorded all the same, with 999 as attacker.
    m_xWorld.m_xAttacks.clear();
    m_xWorld.m_xRecorded.clear();
    pxVolume->Update();
    ASSERT_EQ(m_xWorld.m_xAttacks.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xAttacks[0].uAttacker, 999u);
}

TEST_F(ZT_MultiDamageVolumeTest, IntervalOutsidePlayersOnlyAndPickups)
{
    // The expected guids are in sending order: actors, then vehicles, then pickups. Pickup 61 lies
    // inside in every row and is never hit, since even flag mode takes only the flag kind.
    struct Case
    {
        char const* szName;
        bool bOutside, bPlayersOnly, bFlagMode;
        std::vector<unsigned int> xHit;
    };
    // 1 player inside, 2 player far away, 10 AI inside, 50 vehicle inside,
    // 60 flag inside, 61 other pickup inside.
    Case const axCases[] = {
        {"inside", false, false, false, {1, 10, 50}},
        {"outside", true, false, false, {2}},
        {"players only", false, true, false, {1}},
        {"flag mode", false, false, true, {1, 10, 50, 60}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        std::unique_ptr<Volume> pxVolume(MakeVolume());
        SetAmount(*pxVolume, 10.0f);
        pxVolume->SetDamageOutside(rxCase.bOutside);
        pxVolume->SetPlayersOnly(rxCase.bPlayersOnly);
        // The world is shared by all the cases, so everything that a case depends on is set again
        // here, and the sent list is emptied before the updates.
        m_xWorld.m_bFlagMode = rxCase.bFlagMode;
        m_xWorld.m_xActors = {At(1, V(0.0f, 0.0f, 0.0f), true), At(2, V(500.0f, 0.0f, 0.0f), true), At(10, V(1.0f, 0.0f, 0.0f))};
        m_xWorld.m_xVehicles = {At(50, V(-1.0f, 0.0f, 0.0f))};
        Victim xFlag = At(60, V(0.0f, 1.0f, 0.0f)), xOther = At(61, V(0.0f, -1.0f, 0.0f));
        xFlag.uPickupKind = Volume::kuFlagPickupKind;
        xOther.uPickupKind = 2;
        m_xWorld.m_xPickups = {xFlag, xOther};
        m_xWorld.m_xSent.clear();
        // The first frame applies; the next three wait out the second.
        for (int i = 0; i < 4; ++i)
            pxVolume->Update();
        EXPECT_EQ(m_xWorld.SentTo(), rxCase.xHit);
        // With an amount of 10 the hit carries an impulse of 1, except for the flag, which is
        // damaged without being pushed.
        for (auto const& rxRequest : m_xWorld.m_xSent)
            EXPECT_FLOAT_EQ(rxRequest.m_fImpulse, rxRequest.m_uVictimGuid == 60u ? 0.0f : 1.0f);
        // The first update fires and sets the timer to 1. The next three take it to 0.75, 0.5 and
        // 0.25, and this fifth one brings it to 0, so every victim is hit a second time.
        pxVolume->Update();
        EXPECT_EQ(m_xWorld.m_xSent.size(), 2 * rxCase.xHit.size());
    }
}

TEST_F(ZT_MultiDamageVolumeTest, PausedDisabledAndTracking)
{
    std::unique_ptr<Volume> pxVolume(MakeVolume());
    SetAmount(*pxVolume, 10.0f);
    m_xWorld.m_xActors = {At(1, V(0.0f, 0.0f, 0.0f), true)};
    // Paused: the timer stands and nothing is sent.
    m_xWorld.m_bRunning = false;
    // The timer starts at 0, so this update would send at once if the game were running.
    pxVolume->Update();
    EXPECT_TRUE(m_xWorld.m_xSent.empty());
    EXPECT_FLOAT_EQ(pxVolume->GetDamageTimer(), 0.0f);
    // Damage disabled: nothing sent, the timer still restarts.
    m_xWorld.m_bRunning = true;
    // Clearing all options turns damage off. The expired timer is still set back to 1 by the next
    // update, so disabling damage does not leave it stuck at 0.
    pxVolume->SetDamageOptions(0);
    pxVolume->Update();
    EXPECT_TRUE(m_xWorld.m_xSent.empty());
    EXPECT_FLOAT_EQ(pxVolume->GetDamageTimer(), 1.0f);

    // Players only: the current damage volume follows the player in and out,
    // and another volume's guid is left alone.
    pxVolume->SetPlayersOnly(true);
    // Tracking does not wait for the damage: the options are still 0 and the timer has most of its
    // second left, yet the player is marked as being in this volume on this very frame.
    pxVolume->Update();
    EXPECT_EQ(m_xWorld.GetCurrentDamageVolume(1), pxVolume->GetGuid());
    // At 9 m the player is well past the cube's face at 2 m, so the next update must release the
    // mark.
    m_xWorld.m_xActors[0].xPosition = V(9.0f, 0.0f, 0.0f);
    pxVolume->Update();
    EXPECT_EQ(m_xWorld.GetCurrentDamageVolume(1), 999u);
    // 77 stands for a second volume that has claimed the player. Clearing the mark without first
    // comparing guids would wipe that claim whenever the player is outside this one.
    m_xWorld.m_xCurrent[1] = 77u;
    pxVolume->Update();
    EXPECT_EQ(m_xWorld.GetCurrentDamageVolume(1), 77u);
}

TEST_F(ZT_MultiDamageVolumeTest, BoxesMeetTheGroup)
{
    std::unique_ptr<Volume> pxVolume(MakeVolume());
    // The position at 10 m is outside the cube on purpose. When a box is present it decides: one
    // from 1.5 to 3 crosses the face at 2 and counts, while one starting at 2.5 does not.
    Victim xBoxed = At(5, V(10.0f, 0.0f, 0.0f));
    xBoxed.bHasBox = true;
    xBoxed.xBox = Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(1.5f, 3.0f, -0.5f, 0.5f, -0.5f, 0.5f));
    EXPECT_TRUE(pxVolume->ContainsEntity(xBoxed, false));
    xBoxed.xBox = Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(2.5f, 3.0f, -0.5f, 0.5f, -0.5f, 0.5f));
    EXPECT_FALSE(pxVolume->ContainsEntity(xBoxed, false));
    Victim xDead = At(6, V(0.0f, 0.0f, 0.0f));
    xDead.fHealth = 0.0f;
    EXPECT_FALSE(pxVolume->ContainsEntity(xDead, false));
    // The second argument admits the dead, but not the inactive: the same victim is refused once
    // bActive is false.
    EXPECT_TRUE(pxVolume->ContainsEntity(xDead, true));
    xDead.bActive = false;
    EXPECT_FALSE(pxVolume->ContainsEntity(xDead, true));
}

TEST_F(ZT_MultiDamageVolumeTest, RecordVersions)
{
    std::unique_ptr<Volume> pxVolume(MakeVolume());
    // Each setting differs from its default, so a field that was skipped on saving or loading
    // shows up in the checks after the read.
    pxVolume->SetDamageInterval(2.5f);
    pxVolume->SetDamageOutside(true);
    pxVolume->SetDamageType(0xABCu);
    pxVolume->SetPlayersOnly(true);
    Tolva_Chunk_Memory_Stream xOut(512u);
    pxVolume->WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto Read = [](std::vector<unsigned char> const& rxBytes, Volume& rxInto) {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        return rxInto.ReadFromChunkStream(xIn);
    };
    Volume xBack(700u);
    ASSERT_TRUE(Read(xRecord, xBack));
    EXPECT_FLOAT_EQ(xBack.GetDamageInterval(), 2.5f);
    EXPECT_TRUE(xBack.GetDamageOutside());
    EXPECT_EQ(xBack.GetDamageType(), 0xABCu);
    EXPECT_TRUE(xBack.GetPlayersOnly());

    // Older game versions stop early: version 5 has no type or players-only.
    std::vector<unsigned char> xV5(xRecord.begin(), xRecord.end() - 5);
    int const iFive = 5;
    std::memcpy(&xV5[xV5.size() - 9], &iFive, sizeof iFive);
    Volume xOld(701u);
    ASSERT_TRUE(Read(xV5, xOld));
    EXPECT_TRUE(xOld.GetDamageOutside());
    EXPECT_EQ(xOld.GetDamageType(), Volume::kuDefaultDamageType);
    EXPECT_FALSE(xOld.GetPlayersOnly());

    // An unknown game version or a cut game part is refused and changes nothing.
    std::vector<unsigned char> xV9 = xRecord;
    int const iNine = 9;
    // In the full record the game part is 14 bytes, the nine above plus the five, so its version
    // starts 14 from the end.
    std::memcpy(&xV9[xV9.size() - 14], &iNine, sizeof iNine);
    for (auto const& rxBad : {xV9, std::vector<unsigned char>(xRecord.begin(), xRecord.end() - 1)})
    {
        Volume xKept(702u);
        // 4 is neither the default of 1 nor the 2.5 in the record, so finding it afterwards shows
        // that the refused read neither reset nor partly applied the interval.
        xKept.SetDamageInterval(4.0f);
        EXPECT_FALSE(Read(rxBad, xKept));
        EXPECT_FLOAT_EQ(xKept.GetDamageInterval(), 4.0f);
        EXPECT_FALSE(xKept.GetDamageOutside());
        // A refusal must also leave a console line that names the volume's guid, so that a bad
        // record can be traced to its entity.
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Damage volume 702 record"));
    }

    // A level saved before the game fields: activatable version 1, engine
    // version 1; defaults with damage enabled.
    Tolva_Chunk_Memory_Stream xLegacy(256u);
    Tolva_VolumeGroup xGroup;
    // The literal types set the layout, each taking four bytes: two values for the activatable
    // record, then engine version, options, flags and amount, with the group written after them.
    // Changing a literal's type could shift everything behind it.
    xLegacy << 1 << 1u << 1 << 0 << 0u << 7.0f;
    xGroup.WriteToChunkStream(xLegacy);
    std::vector<unsigned char> const xLegacyBytes(xLegacy.GetBuffer(), xLegacy.GetBuffer() + xLegacy.GetPosition());
    Volume xLevel(703u);
    // Options are cleared beforehand, and the record holds 0 for them as well, so damage can only
    // be enabled afterwards because reading engine version 1 turns it on.
    xLevel.SetDamageOptions(0);
    ASSERT_TRUE(Read(xLegacyBytes, xLevel));
    EXPECT_TRUE(xLevel.IsDamageEnabled());
    EXPECT_FLOAT_EQ(xLevel.GetDamageAmount(), 7.0f);
    EXPECT_FLOAT_EQ(xLevel.GetDamageInterval(), 1.0f);
}

TEST_F(ZT_MultiDamageVolumeTest, ClientHalfHoldsTheShape)
{
    std::unique_ptr<Volume> pxVolume(MakeVolume(Volume::kuFlagKill));
    Tolva_Chunk_Memory_Stream xCreate(256u);
    pxVolume->WriteToClientCreateStream(xCreate);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = 8800u;
    // The message points into the stream's buffer without copying, so xCreate must stay alive and
    // unchanged while the message is in use.
    xMessage.pData = xCreate.GetBuffer();
    xMessage.uDataSize = xCreate.GetPosition();
    std::unique_ptr<Tolva_Entity> pxEntity(ZT_ClientEntity_MultiDamageVolume::CreateFromCreateMessage(&xMessage));
    auto* const pxClient = dynamic_cast<ZT_ClientEntity_MultiDamageVolume*>(pxEntity.get());
    ASSERT_NE(pxClient, nullptr);
    // This box starts at 1 and overlaps the cube, which ends at 2; the next one starts at 3 and
    // misses. Together they show that the size crossed over in the message.
    EXPECT_TRUE(pxClient->IntersectsOBB(Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(1.0f, 3.0f, 0.0f, 1.0f, 0.0f, 1.0f))));
    EXPECT_FALSE(pxClient->IntersectsOBB(Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(3.0f, 4.0f, 0.0f, 1.0f, 0.0f, 1.0f))));
    // The move tests ask the client volumes about a placed, turned box.
    struct Case
    {
        Probes::Box xBox;
        bool bTurned;   // a quarter turn about y: local z along world x
        V xAt;
        bool bMeets;
    };
    // Boxes are relative to the point where they are placed. The small one reaches 0.5 to each
    // side: at x 3 it starts at 2.5 and misses, at 2.4 it starts at 1.9 and meets the cube.
    Probes::Box const xSmall{V(-0.5f, -1.0f, -0.5f), V(0.5f, 0.0f, 0.5f)};
    // Narrow in x and long in z, so the turn decides: at x 2.3 it starts at 2.05 unturned and
    // misses, but at 1.3 when turned, and meets.
    Probes::Box const xLong{V(-0.25f, 0.0f, -1.0f), V(0.25f, 0.5f, 1.0f)};
    // Lies wholly ahead of its point, which catches a test that centres the box there. Placed at z
    // -4.5 it spans -3.5 to -1.5 and meets the face at -2; at -5.5 it ends at -2.5 and misses.
    Probes::Box const xAhead{V(-0.25f, 0.0f, 1.0f), V(0.25f, 0.5f, 3.0f)};
    Case const axCases[] = {
        {xSmall, false, V(3.0f, 0.0f, 0.0f), false},
        {xSmall, false, V(2.4f, 0.0f, 0.0f), true},
        {xLong, false, V(2.3f, 0.0f, 0.0f), false},
        {xLong, true, V(2.3f, 0.0f, 0.0f), true},
        {xAhead, false, V(0.0f, 0.0f, -4.5f), true},
        {xAhead, false, V(0.0f, 0.0f, -5.5f), false},
    };
    // The columns are the images of the local axes: x goes to minus z, y stays and z goes to x, a
    // proper rotation without mirroring.
    Tolva_Matrix_3x3 const xTurn = Tolva_Matrix_3x3::FromColumns(V(0.0f, 0.0f, -1.0f), V(0.0f, 1.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
    // The probes are not handed the volume, so the calls below also show that they find the client
    // volume themselves.
    Probes const& rxProbes = ZT_Actor_MoveTestsHandler_EngineProbes::GetDefault();
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bMeets, rxProbes.BoxMeetsDamageVolume(rxCase.xBox, rxCase.bTurned ? xTurn : Tolva_Matrix_3x3(), rxCase.xAt))
            << rxCase.xAt.x << " " << rxCase.xAt.z;
    // A damaged later create message keeps the shape.
    xMessage.uDataSize = 3;
    pxClient->HandleMessage(&xMessage);
    EXPECT_EQ(pxClient->GetVolumeGroup().GetNumVolumes(), 1u);
    // An inactive volume meets nothing. Both boxes asked about here met it earlier, so only the
    // active state can have changed the answers.
    pxClient->SetEntityActive(false);
    EXPECT_FALSE(pxClient->IntersectsOBB(Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(1.0f, 3.0f, 0.0f, 1.0f, 0.0f, 1.0f))));
    EXPECT_FALSE(rxProbes.BoxMeetsDamageVolume(xSmall, Tolva_Matrix_3x3(), V(2.4f, 0.0f, 0.0f)));
    // With the id set to 168 and the size still 3, the factory returns null and hands over no
    // entity.
    xMessage.usMsgID = 168;
    EXPECT_EQ(ZT_ClientEntity_MultiDamageVolume::CreateFromCreateMessage(&xMessage), nullptr);
}
} // namespace zt_servermultidamagevolume_test
