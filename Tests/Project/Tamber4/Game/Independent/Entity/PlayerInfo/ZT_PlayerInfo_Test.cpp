// Player info: the update and create payloads, the save record and its older
// versions, the global look-ups, rivalries, sniper timers, the fuses of
// placed explosives and the client mirror.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_FuseTargets.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ZT_PlayerInfo_Test
{
using Server = ZT_ServerEntity_PlayerInfo;
using Client = ZT_ClientEntity_PlayerInfo;
using Update = ZT_Message_PlayerInfo_ClientUpdate;
using ZT_PlayerInfoTestSupport::ConsoleSays;
using ZT_PlayerInfoTestSupport::Message;

constexpr unsigned int kuLocal = 1000;

// Holds what the fuse targets received. It is separate from Tolva_TestNetwork::g_xLog, which
// records network traffic and is read through RivalryMessages.
inline std::vector<std::string> g_xLog;

// The rivalry messages the local client was given since the last call.
inline std::vector<std::string> RivalryMessages()
{
    // Collects the matching lines first, then empties the whole network log. Lines about other
    // messages are lost as well, so a test that needs those must read them before calling this.
    std::vector<std::string> xFound;
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
        if (rxLine.find("33017 to ") != std::string::npos)
            xFound.push_back(rxLine);
    Tolva_TestNetwork::g_xLog.clear();
    return xFound;
}

// A fuse target that logs the messages it gets.
class Target final : public Tolva_Entity_Server
{
public:
    explicit Target(unsigned int uGuid) : Tolva_Entity_Server(40, uGuid) {}
    // Reports no client half, so a target can be made on the server side alone.
    bool HasClientEntities() const override { return false; }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Writes the identifier in decimal, so an expected line has to convert it too: 0x8048
        // arrives as "300 got 32840".
        g_xLog.push_back(std::to_string(GetGuid()) + " got " + std::to_string(pxMessage->usMsgID));
        return true;
    }
};

class PlayerInfoTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // The base fixture brings up the local server first. The log is a global that survives from
    // test to test, so it is emptied here and a test can expect it to start empty.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        g_xLog.clear();
        ZT_Game_Core::SetLocalPlayer(&m_xLocal);
    }
    // Clears the static hooks here as well as in the tests, so that a test stopped early by an
    // ASSERT leaves no pointer to one of its stack objects. The base TearDown comes last because
    // the entity and timer resets belong to the world it takes down.
    void TearDown() override
    {
        ZT_PlayerInfo_Neighbours::Install(nullptr);
        ZT_Settings::SetNeighbours(nullptr);
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_PlayerInfo_FuseTargets::s_pfnClassify = nullptr;
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Carries the guid that most tests give to their player info, which is how a record counts as
    // belonging to the local player.
    ZT_Player m_xLocal{kuLocal};
};

TEST_F(PlayerInfoTest, UpdatePayloadClampsPlayTimeAndSendsTheLowestSniperTimerOnce)
{
    struct Case
    {
        float fSeconds;
        unsigned int uSent;
    };
    // The field is 16 bits wide, so 70000 is held at 65535 where a plain conversion would wrap to
    // 4464. Fractions are cut off, 12.7 to 12, and a negative time becomes 0.
    for (Case const& rxCase : {Case{70000.0f, 65535u}, Case{65535.5f, 65535u}, Case{12.7f, 12u}, Case{-3.0f, 0u}})
    {
        ZT_PlayerInfo_UpdatePayload xPayload;
        Update::SetCurrentPlayTime(xPayload, rxCase.fSeconds);
        EXPECT_EQ(xPayload.m_usPlayTime, rxCase.uSent) << rxCase.fSeconds;
    }

    Server* const pxInfo = Server::Create(kuLocal, 0, 2, false);
    pxInfo->SetHasSpawned(true);
    ZT_PlayerInfo_UpdatePayload xPayload;
    pxInfo->FillUpdateData(xPayload);
    EXPECT_EQ(xPayload.m_uFlags, Update::FLAG_READY_TO_SPAWN | Update::FLAG_HAS_SPAWNED);
    // With no timer running the payload still carries values: 1.0 for the timer and 999 as the
    // guid that stands for nobody.
    EXPECT_EQ(xPayload.m_fLowestSniperTimer, 1.0f);
    EXPECT_EQ(xPayload.m_uAcquiringSniper, 999u);

    // Three snipers are set and the third is erased again. If the erase failed, the lowest would
    // be 0.1 from 502; with it, two timers remain and 501 wins with 0.2.
    pxInfo->SetSniperAcquiringTimer(500, 0.4f);
    pxInfo->SetSniperAcquiringTimer(501, 0.2f);
    pxInfo->SetSniperAcquiringTimer(502, 0.1f);
    pxInfo->SetSniperAcquiringTimer(502, 1.0f);   // 1 erases
    EXPECT_EQ(pxInfo->GetSniperAcquiringTimerCount(), 2u);
    pxInfo->FillUpdateData(xPayload);
    EXPECT_EQ(xPayload.m_fLowestSniperTimer, 0.2f);
    EXPECT_EQ(xPayload.m_uAcquiringSniper, 501u);

    // Zero is a value to send, unlike 1, which erases. Filling the payload also empties the timer
    // list, so the next fill falls back to 999. PeekUpdateData, used further down, is the call for
    // looking at the data.
    pxInfo->SetSniperAcquiringTimer(500, 0.0f);
    pxInfo->FillUpdateData(xPayload);
    EXPECT_EQ(xPayload.m_fLowestSniperTimer, 0.0f);
    EXPECT_EQ(xPayload.m_uAcquiringSniper, 500u);
    EXPECT_EQ(pxInfo->GetSniperAcquiringTimerCount(), 0u);   // sent once
    pxInfo->FillUpdateData(xPayload);
    EXPECT_EQ(xPayload.m_uAcquiringSniper, 999u);

    EXPECT_TRUE(Update::RegisterFields(168, Server::kusClassID));
    // Registration is tied to the message identifier: 168 is accepted for this class and 169 is
    // refused. The registry is shared, so it is emptied afterwards.
    EXPECT_FALSE(Update::RegisterFields(169, Server::kusClassID));
    Tolva_NetMsg::UnregisterAll();
}

// -- the save record ---------------------------------------------------------------

void WriteHead(Tolva_Chunk_Memory_Stream& rxOut, Server const& rxInfo, unsigned int uVersion)
{
    // The version is the first word of a record. Tests can therefore choose the reader's path by
    // writing another number here, or by overwriting the first four bytes of a finished record.
    rxOut << uVersion;
    // The qualified name runs the base class's writer alone, so the caller can lay out the player
    // info's own rows by hand for an old version.
    rxInfo.Tolva_ServerEntity_ActorController::WriteToChunkStream(rxOut);
}

// Version 23's tail: spawned, relocation required, the detection values.
constexpr unsigned int kuSpawnAndDetectionBytes = 14;

// Reads from the bytes actually written, not the stream's full capacity, less uCut bytes from the
// end. uCut must not exceed the written length, since the subtraction is unsigned and would wrap.
bool ReadInto(Server& rxInfo, Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uCut = 0)
{
    Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition() - uCut);
    return rxInfo.ReadFromChunkStream(xIn);
}

TEST_F(PlayerInfoTest, RecordRoundTripsAndAPlayerNoLongerInTheGameIsDropped)
{
    Server* const pxInfo = Server::Create(kuLocal, 1, 0, false);
    pxInfo->SetPlayerLevelSkill(2, 4);
    pxInfo->AddSpecialItem(0xAAu);
    pxInfo->CheckAndAddWeaponsUsed(0xBBu);
    pxInfo->SetPlayTime(33.0f);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    pxInfo->WriteToChunkStream(xOut);

    // Clears the entity system between saving and loading, so the record is read into a new entity
    // with the same guid and the values checked below can have come from nowhere but the stream.
    Tolva_Entity_System::ResetBeforeLoad();
    Server* const pxLoaded = static_cast<Server*>(Server::Create(kuLocal));
    // The flag is static and may be left over from an earlier load; clearing it makes the check
    // below prove that this read set it.
    Server::s_bPlayerRolesSetFromSaveGame = false;
    ASSERT_TRUE(ReadInto(*pxLoaded, xOut));
    EXPECT_TRUE(Server::s_bPlayerRolesSetFromSaveGame);
    EXPECT_FALSE(pxLoaded->IsDestroyed());
    EXPECT_EQ(pxLoaded->GetPlayerSlot(), 1u);
    EXPECT_EQ(pxLoaded->GetPlayerSkillForLevel(2), 4u);
    EXPECT_EQ(pxLoaded->GetSpecialItems(), std::vector<unsigned int>{0xAAu});
    EXPECT_EQ(pxLoaded->GetWeaponsUsed(), std::vector<unsigned int>{0xBBu});
    EXPECT_EQ(pxLoaded->GetPlayTime(), 33.0f);
    // Loading also locks the skills, so a later SetPlayerLevelSkill on a restored record has no
    // effect.
    EXPECT_TRUE(pxLoaded->AreSkillsLocked());

    // Any cut: refused with a console line, never past the end.
    for (unsigned int uCut = 1; uCut < xOut.GetPosition(); uCut += 7)
    {
        // Each shortened read gets its own guid, 2001 for the first cut and 2008 for the next, so
        // a partly filled reader is not used again.
        Server xCut(2000 + uCut, false);
        EXPECT_FALSE(ReadInto(xCut, xOut, uCut)) << uCut;
    }

    // The puppet change time (on the server clock) comes back; a version 21
    // record leaves the reader's, and a time that is not finite or is
    // negative is refused.
    {
        Tolva_Chunk_Memory_Stream xTimed(1024u);
        Server xTimedSource(kuLocal + 2, false);
        xTimedSource.Test_SetPuppetChangeTime(0.2f);
        xTimedSource.WriteToChunkStream(xTimed);
        Server xBack(kuLocal + 3, false);
        ASSERT_TRUE(ReadInto(xBack, xTimed));
        EXPECT_EQ(xBack.GetPuppetChangeTime(), 0.2f);
        for (float fBad : {-1.0f, std::nanf(""), INFINITY})
        {
            // The time is the last value before the 14-byte tail, so it starts 18 bytes from the
            // end. Patching it in place leaves the rest of the record valid, and the refusal can
            // be put down to this value.
            std::memcpy(xTimed.GetBuffer() + xTimed.GetPosition() - 4 - kuSpawnAndDetectionBytes, &fBad, 4);
            Server xRefused(kuLocal + 4, false);
            EXPECT_FALSE(ReadInto(xRefused, xTimed)) << fBad;
        }
        unsigned int const uOlder = 21;
        // Changing the version word alone is enough. The buffer still holds the infinity from the
        // last loop pass, so a successful read also shows that the version 21 path does not look
        // at that value.
        std::memcpy(xTimed.GetBuffer(), &uOlder, 4);
        Server xOlder(kuLocal + 5, false);
        xOlder.Test_SetPuppetChangeTime(7.0f);
        ASSERT_TRUE(ReadInto(xOlder, xTimed));
        EXPECT_EQ(xOlder.GetPuppetChangeTime(), 7.0f);
    }

    // Whether the player has spawned and must relocate, and the AI's
    // detection values come back, so the restored record's client update
    // is the saved one's; a version 22 record leaves the reader's, and a
    // percentage outside 0 to 100 or a ratio outside 0 to 1 is refused.
    {
        Server xSource(kuLocal + 6, false);
        xSource.SetHasSpawned(true);
        xSource.SetRelocationRequired(true);
        xSource.SetDetectionValues(100, 40, 0.5f);
        Tolva_Chunk_Memory_Stream xSaved(1024u);
        xSource.WriteToChunkStream(xSaved);
        Server xBack(kuLocal + 7, false);
        ASSERT_TRUE(ReadInto(xBack, xSaved));
        ZT_PlayerInfo_UpdatePayload xSent, xRestored;
        // Peeks rather than fills, so taking the data does not use up the sniper timers.
        xSource.PeekUpdateData(xSent);
        xBack.PeekUpdateData(xRestored);
        // Compares every byte of the payload, so a field added to it later must also be saved and
        // restored, or must be equal in two records with different guids.
        EXPECT_EQ(0, std::memcmp(&xSent, &xRestored, sizeof xSent));
        EXPECT_TRUE(xBack.HasSpawned());
        EXPECT_EQ(xBack.GetDetectionLevel(), 40);
        struct Bad
        {
            unsigned int uOffset;   // from the record's end
            int iValue;
            float fValue;
        };
        // Offsets 12 and 8 hit the two percentages and 4 hits the ratio. The NaN row matters
        // because NaN is neither below 0 nor above 1, so a check that looks just for those two
        // cases would let it through.
        Bad const axBad[] = {{12, -1, 0.0f}, {12, 101, 0.0f}, {8, 101, 0.0f}, {4, 0, 1.5f}, {4, 0, -0.1f}, {4, 0, std::nanf("")}};
        for (Bad const& rxBad : axBad)
        {
            Tolva_Chunk_Memory_Stream xDamaged(1024u);
            // The record is written anew for each row, so one row's damage does not carry over
            // into the next.
            xSource.WriteToChunkStream(xDamaged);
            unsigned char* const puc = static_cast<unsigned char*>(xDamaged.GetBuffer()) + xDamaged.GetPosition() - rxBad.uOffset;
            if (rxBad.uOffset == 4)
                std::memcpy(puc, &rxBad.fValue, 4);
            else
                std::memcpy(puc, &rxBad.iValue, 4);
            Server xRefused(kuLocal + 8, false);
            EXPECT_FALSE(ReadInto(xRefused, xDamaged)) << rxBad.uOffset << " " << rxBad.iValue << " " << rxBad.fValue;
        }
        unsigned int const uOlder = 22;
        std::memcpy(xSaved.GetBuffer(), &uOlder, 4);
        Server xOlder(kuLocal + 9, false);
        // Here the tail is really cut off as well as the version lowered, so the read succeeds
        // only if the version 22 path does not ask for those 14 bytes.
        ASSERT_TRUE(ReadInto(xOlder, xSaved, kuSpawnAndDetectionBytes));
        EXPECT_FALSE(xOlder.HasSpawned());
        EXPECT_EQ(xOlder.GetDetectionLevel(), 0);
    }

    // Another player's record without a lobby: not kept.
    Server* const pxGone = static_cast<Server*>(Server::Create(4321));
    // The read itself succeeds: dropping an absent player is a normal result of a load, not an
    // error in the record, and it shows in IsDestroyed instead.
    ASSERT_TRUE(ReadInto(*pxGone, xOut));
    EXPECT_TRUE(pxGone->IsDestroyed());
}

TEST_F(PlayerInfoTest, OlderRecordsReadTheirOwnRows)
{
    Server xSource(kuLocal + 1, false);
    // Version 12 still skips two words before the last known position;
    // version 13 does not (and has an empty timer list).
    for (unsigned int const uVersion : {12u, 13u})
    {
        SCOPED_TRACE(uVersion);
        Tolva_Chunk_Memory_Stream xOut(512u);
        WriteHead(xOut, xSource, uVersion);
        // Slot 3 comes first in this part of the row. After the loadout come an empty skill list,
        // the priority objective 7 and one more flag.
        xOut << 3u << true << 0.0f;
        ZT_PlayerLoadout().WriteToChunkStream(xOut);
        xOut << 0u << 7u << false;
        if (uVersion == 12)
            xOut << 0xDEADu << 0xBEEFu;
        // If version 12 did not skip its two words, they and the 1.0 would be taken as the
        // position, and the bits of 2.0, 0x40000000, as the number of special items.
        xOut << 1.0f << 2.0f << 3.0f << 1u << 0x77u;
        if (uVersion == 13)
            xOut << 0u;
        Server* const pxInfo = static_cast<Server*>(Server::Create(kuLocal));
        ASSERT_TRUE(ReadInto(*pxInfo, xOut));
        EXPECT_EQ(pxInfo->GetPlayerSlot(), 3u);
        EXPECT_EQ(pxInfo->GetPriorityObjective(), 7u);
        EXPECT_EQ(pxInfo->GetSpecialItems(), std::vector<unsigned int>{0x77u});
        // Frees the guid before the next pass, because creating an entity with a guid still in use
        // could hand back the old one.
        delete pxInfo;
    }

    // Version 7 with eight skills keeps six and locks them.
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteHead(xOut, xSource, 7);
    xOut << 3u << false << 0.0f;
    ZT_PlayerLoadout().WriteToChunkStream(xOut);
    // The count comes first, then one byte per skill with the values 1 to 8, so a kept skill u
    // must read back as u + 1 and a shift in the bytes would show.
    xOut << 8u;
    for (unsigned char uc = 1; uc <= 8; ++uc)
        xOut << uc;
    Server* const pxInfo = static_cast<Server*>(Server::Create(kuLocal));
    ASSERT_TRUE(ReadInto(*pxInfo, xOut));
    for (unsigned int u = 0; u < 6; ++u)
        EXPECT_EQ(pxInfo->GetPlayerSkillForLevel(u), u + 1);
    // Level 6 lies past the six kept skills and reads as 0, not as the 7 that was in the record.
    EXPECT_EQ(pxInfo->GetPlayerSkillForLevel(6), 0u);
    // Shows the lock at work: the attempt to set 5 is ignored and the loaded 1 stays.
    pxInfo->SetPlayerLevelSkill(0, 5);
    EXPECT_EQ(pxInfo->GetPlayerSkillForLevel(0), 1u);
    delete pxInfo;

    // A count the record cannot hold is refused before anything is sized.
    Tolva_Chunk_Memory_Stream xHuge(512u);
    WriteHead(xHuge, xSource, 7);
    xHuge << 3u << false << 0.0f;
    ZT_PlayerLoadout().WriteToChunkStream(xHuge);
    // Claims almost 4.3 billion skills with a single byte behind them. The reader has to compare
    // the count with the bytes left before it reserves memory for it.
    xHuge << 0xFFFFFFF0u << static_cast<unsigned char>(1);
    Server xRefused(kuLocal + 2, false);
    EXPECT_FALSE(ReadInto(xRefused, xHuge));
    EXPECT_TRUE(ConsoleSays(L"skills"));
}

// -- look-ups and rivalries --------------------------------------------------------

TEST_F(PlayerInfoTest, LookUpsAndRivalries)
{
    // No player info exists yet, so index 0 falls back to the local player. 999 is the answer for
    // an empty index, and looking that value up gives -1 instead of a player.
    EXPECT_EQ(Server::GetPlayerGuidByIndex(0), 1000u);
    EXPECT_EQ(Server::GetPlayerGuidByIndex(1), 999u);
    EXPECT_EQ(Client::GetPlayerIndexByGuid(999), -1);
    EXPECT_EQ(Client::GetPlayerIndexByGuid(1000), 0);

    Server* const pxA = Server::Create(1000, 0, 0, false);
    Server* const pxB = Server::Create(1001, 1, 1, true);
    // The slot and the other arguments are ignored when the guid is already known: B keeps slot 1
    // and does not take 5.
    EXPECT_EQ(Server::Create(1001, 5, 5, false), pxB);   // the existing one
    EXPECT_EQ(pxB->GetPlayerSlot(), 1u);
    EXPECT_EQ(Server::GetPlayerGuidByIndex(1), 1001u);
    EXPECT_TRUE(Server::IsPlayer(1001));
    EXPECT_NE(pxA->GetRivalry(1000), nullptr);   // one with itself
    EXPECT_NE(pxA->GetRivalry(1001), nullptr);
    EXPECT_NE(pxB->GetRivalry(1000), nullptr);

    // Both start as true so that the false results below prove that the call writes its out
    // parameters even when nothing happens.
    bool bPayback = true, bPunisher = true;
    pxA->UpdateRivalries(*pxB, bPayback, bPunisher);   // not started: no message
    EXPECT_FALSE(bPayback);
    EXPECT_FALSE(bPunisher);
    EXPECT_EQ(RivalryMessages(), std::vector<std::string>{});
    // Two more start it; B's kill back settles it, told to A's machine
    // (the local one) and to B's (not known here).
    pxA->UpdateRivalries(*pxB, bPayback, bPunisher);
    pxA->UpdateRivalries(*pxB, bPayback, bPunisher);
    // Throws away the messages about the start of the rivalry, so the next call returns just what
    // the settling kill sent.
    RivalryMessages();
    pxB->UpdateRivalries(*pxA, bPayback, bPunisher);
    EXPECT_TRUE(pxB->IsRivalrySettled());
    EXPECT_FALSE(pxA->GetRivalry(1001)->IsActive());
    EXPECT_EQ(RivalryMessages(), std::vector<std::string>{"client handler 33017 to 1 about 1000"});

    // A must not keep an entry for B once B withdraws, so the look-up gives null again, as for a
    // stranger.
    pxB->RemoveRivalryReferences();
    EXPECT_EQ(pxA->GetRivalry(1001), nullptr);
}

// -- placed explosives -------------------------------------------------------------

TEST_F(PlayerInfoTest, PlacedExplosivesRunTheirFusesAndOnlyTheOwnMachinePlacesThem)
{
    new Target(300);
    Server* const pxInfo = Server::Create(1000, 0, 0, false);
    Client* const pxClient = new Client(1000);
    // The payload is four words: the target's guid, then a position. The guid is copied in as raw
    // bits, since assigning 300 to a float would store a different bit pattern.
    float afPlace[4] = {};
    unsigned int const uTarget = 300;
    std::memcpy(afPlace, &uTarget, 4);
    afPlace[1] = 5.0f;

    // Another sender, and a short payload, place nothing.
    Tolva_Message xForeign = Message(Server::kusMsgPlaceExplosive, 1234, afPlace, 16);
    EXPECT_TRUE(pxInfo->HandleMessage(&xForeign));
    Tolva_Message xShort = Message(Server::kusMsgPlaceExplosive, 1000, afPlace, 12);
    EXPECT_TRUE(pxInfo->HandleMessage(&xShort));
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_TRUE(ConsoleSays(L"not this player's machine"));

    Tolva_Message xPlace = Message(Server::kusMsgPlaceExplosive, 1000, afPlace, 16);
    EXPECT_TRUE(pxInfo->HandleMessage(&xPlace));
    // An ASSERT, because the next line reads entry 0 and that entry must exist.
    ASSERT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 1u);
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerTime(0), 10.0f);
    ASSERT_EQ(pxClient->GetPlacedExplosiveTimerCount(), 1u);   // 0x813F reached the client
    EXPECT_EQ(pxClient->GetSatchelChargeMarkerPosition(0).x, 5.0f);

    // A destroyed target: the client hears 0x814E first, no finish message.
    ZT_PlayerInfo_FuseTargets::s_pfnClassify = [](unsigned int) { return ZT_PlayerInfo_FuseTargets::STATE_DESTROYED; };
    // Every Update from here on advances the fuses by half a second, which the standing target's
    // count of updates depends on.
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_EQ(pxClient->GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_TRUE(g_xLog.empty());

    // A ghost target: gone without any message.
    EXPECT_TRUE(pxInfo->HandleMessage(&xPlace));
    ZT_PlayerInfo_FuseTargets::s_pfnClassify = [](unsigned int) { return ZT_PlayerInfo_FuseTargets::STATE_GHOST; };
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 0u);
    // The client keeps its timer because the server dropped its own silently. From here the two
    // lists differ, so the later checks look at the server's count.
    EXPECT_EQ(pxClient->GetPlacedExplosiveTimerCount(), 1u);
    EXPECT_TRUE(g_xLog.empty());

    // A standing target: the fuse runs out after 10 s and the target hears it.
    ZT_PlayerInfo_FuseTargets::s_pfnClassify = [](unsigned int) { return ZT_PlayerInfo_FuseTargets::STATE_STANDING; };
    EXPECT_TRUE(pxInfo->HandleMessage(&xPlace));
    // Nineteen updates of 0.5 s make 9.5 s, so the fuse is still running. The twentieth reaches 10
    // s, removes the timer and sends the target its message.
    for (int i = 0; i < 19; ++i)
        pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 1u);
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_EQ(g_xLog, std::vector<std::string>{"300 got " + std::to_string(0x8048)});

    // A full list takes no eleventh timer and tells the clients nothing.
    for (int i = 0; i < 11; ++i)
        pxInfo->HandleMessage(&xPlace);
    // The list was empty before the loop and no Update ran inside it, so all ten timers come from
    // these eleven requests.
    EXPECT_EQ(pxInfo->GetPlacedExplosiveTimerCount(), 10u);
}

// -- the create message and the client mirror --------------------------------------

TEST_F(PlayerInfoTest, CreateMessageFromAPeerIsClampedAndTerminated)
{
    struct Case
    {
        char const* szName;
        unsigned int auItems[4];
        unsigned int uTimerCount;
        unsigned int uItems;
        unsigned int uTimers;
    };
    // Items end at the first 0 or after four entries, whichever comes first. The timer count is
    // taken from the message but held at 10, so 11 and 0xFFFFFFFF both give 10.
    Case const axCases[] = {
        {"three items stop at the 0", {1, 2, 3, 0}, 2, 3, 2},
        {"four items read", {1, 2, 3, 4}, 10, 4, 10},
        {"11 timers from a peer", {0, 0, 0, 0}, 11, 0, 10},
        {"a huge count", {0, 0, 0, 0}, 0xFFFFFFFFu, 0, 10},
    };
    unsigned int uGuid = 1100;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
        std::memcpy(pxCreate->m_auSpecialItems, rxCase.auItems, sizeof(rxCase.auItems));
        pxCreate->m_uTimerCount = rxCase.uTimerCount;
        // Every timer in the array is given a valid time and target, so the number kept depends on
        // the count alone and not on the contents of an entry.
        for (ZT_SatchelTimer& rxTimer : pxCreate->m_axTimers)
        {
            rxTimer.m_fTime = 4.0f;
            rxTimer.m_uTarget = 300;
        }
        for (uint32_t& ruChar : pxCreate->m_auName)
            ruChar = 'x';   // no NUL anywhere
        Tolva_Message xMessage = Message(169, uGuid, pxCreate, sizeof(*pxCreate));
        Client* const pxClient = Client::Create(&xMessage);
        ASSERT_NE(pxClient, nullptr);
        EXPECT_TRUE(pxClient->IsCreated());
        EXPECT_EQ(pxClient->GetSpecialItems().size(), rxCase.uItems);
        EXPECT_EQ(pxClient->GetPlacedExplosiveTimerCount(), rxCase.uTimers);
        // The name must end after 33 characters although the message holds no terminator, so the
        // client has to supply one itself.
        EXPECT_EQ(std::wstring(pxClient->GetName()), std::wstring(33, L'x'));
        delete pxCreate;
        // Each case gets a guid of its own, 1100 to 1103, and so makes a new client. The index
        // check after the loop relies on this: 1101 was the second.
        ++uGuid;
    }
    EXPECT_EQ(Client::GetPlayerIndexByGuid(1101), 1);
    EXPECT_EQ(Client::Create(nullptr), nullptr);
}

// A lobby that lists nobody, and client actors for every puppet.
class LobbyAndActors final : public ZT_Settings_Neighbours, public ZT_PlayerInfo_Neighbours
{
public:
    bool HasLobby() const override { return true; }
    // Accepts any guid, so the puppets 300 and 301 count as present although no actor is made for
    // them.
    bool ClientActorExists(unsigned int) const override { return true; }
};

TEST_F(PlayerInfoTest, ServerFillsTheCreateMessageAndTheClientTakesOnlyNewerUpdates)
{
    // Serves as both sets of neighbours and lives on the stack, so both are uninstalled at the end
    // of the test, before it goes out of scope.
    LobbyAndActors xWorld;
    ZT_Settings::SetNeighbours(&xWorld);
    ZT_PlayerInfo_Neighbours::Install(&xWorld);
    Server* const pxBot = Server::Create(1002, 2, 1, true);
    pxBot->AddSpecialItem(9);
    auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
    pxBot->FillCreateData(*pxCreate);
    // The characters at 0, 4 and 8 pin down the start, the middle and the end of the name: the 0
    // at index 8 makes it eight characters long.
    EXPECT_EQ(pxCreate->m_auName[0], static_cast<uint32_t>('B'));
    EXPECT_EQ(pxCreate->m_auName[4], static_cast<uint32_t>('1'));
    EXPECT_EQ(pxCreate->m_auName[8], 0u);
    EXPECT_EQ(pxCreate->m_uSlot, 2u);
    EXPECT_EQ(pxCreate->m_auSpecialItems[0], 9u);
    EXPECT_EQ(pxCreate->m_auSpecialItems[1], 0u);
    delete pxCreate;

    Client xClient(1003);
    // One payload is reused and changed step by step, so a field that is not set again keeps its
    // value from an earlier step.
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_fPuppetChangeTime = 5.0f;
    xUpdate.m_usKills = 3;
    xUpdate.m_iDetectionLevel = 100;
    xUpdate.m_fDetectionFraction = 0.5f;
    xClient.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_TRUE(xClient.IsDetectionReached100());
    // A level of 100 is not completion in itself: with the fraction at 0.5 the detection is
    // reached but not complete.
    EXPECT_FALSE(xClient.IsDetectionComplete());
    xUpdate.m_fPuppetChangeTime = 5.0f - 0.0005f;   // within 0.001: not older
    xUpdate.m_usKills = 4;
    xUpdate.m_iDetectionLevel = 10;
    xClient.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_EQ(xClient.GetLastUpdate().m_usKills, 4u);
    EXPECT_TRUE(xClient.IsDetectionReached100());   // latched
    xUpdate.m_fPuppetChangeTime = 4.0f;   // older: ignored entirely
    xUpdate.m_usKills = 9;
    xUpdate.m_uFlags = Update::FLAG_HAS_SPAWNED;
    xClient.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_EQ(xClient.GetLastUpdate().m_usKills, 4u);
    EXPECT_FALSE(xClient.HasSpawned());

    // The local player's half: the player follows the new puppet and the
    // old one is remembered.
    Client xLocal(kuLocal);
    // The payload still carries the puppet change time 4.0 that the other client refused as too
    // old. Each client compares with its own last update, so this new one accepts it.
    xUpdate.m_uPuppetGuid = 300;
    xLocal.ProcessClientUpdate(xUpdate, 0.0f);
    // The time is unchanged here, and an equal time is not older, so the second puppet is accepted
    // and the first moves to the previous slot.
    xUpdate.m_uPuppetGuid = 301;
    xLocal.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_EQ(xLocal.GetPuppetGuid(), 301u);
    EXPECT_EQ(xLocal.GetPreviousPuppetGuid(), 300u);
    EXPECT_EQ(m_xLocal.GetActorGuid(), 301u);
    EXPECT_EQ(xClient.GetPuppetGuid(), 999u);   // another player's half leaves the player alone
    ZT_PlayerInfo_Neighbours::Install(nullptr);
    ZT_Settings::SetNeighbours(nullptr);
}
} // namespace ZT_PlayerInfo_Test

namespace ZT_PlayerInfo_Test
{
TEST_F(PlayerInfoTest, TheLocalPlayerMakesItsPairAndTakesItAway)
{
    // Asked for before the player exists. The server and client halves are both found under this
    // one guid.
    unsigned int const uGuid = ZT_Player_Manager::GetThisMachinesPlayerGuid();
    ZT_Player_Manager::CreateLocalPlayer();
    Server* const pxInfo = Server::s_xList.FindEntity(uGuid, true);
    ASSERT_NE(pxInfo, nullptr);
    EXPECT_TRUE(pxInfo->IsOnUpdateableList());
    EXPECT_NE(Client::s_xList.FindEntity(uGuid, true), nullptr);
    ZT_Player_Manager::CreateLocalPlayer();   // replaces the player, never two pairs
    // Counting the list catches a second pair that a look-up by guid would hide, since the look-up
    // returns one entity whichever pair it belongs to.
    EXPECT_EQ(Server::s_xList.GetCount(), 1u);
    ZT_Player_Manager::DestroyLocalPlayer();
    EXPECT_EQ(Server::s_xList.FindEntity(uGuid, false), nullptr);
    EXPECT_EQ(Client::s_xList.FindEntity(uGuid, false), nullptr);
    // The manager has made and destroyed a local player of its own, so the fixture's player is put
    // back as the local one.
    ZT_Game_Core::SetLocalPlayer(&m_xLocal);
}
} // namespace ZT_PlayerInfo_Test

namespace ZT_PlayerInfo_Test
{
TEST_F(PlayerInfoTest, MessagesAreRoutedByIdentifier)
{
    new Target(300);
    Server* const pxInfo = Server::Create(1000, 0, 0, false);
    unsigned int auWords[2] = {0, 0};
    // Without a puppet, the puppet's messages are dropped, not sent to 999.
    Tolva_Message xToPuppet = Message(0x8085, 77, auWords, 8);
    EXPECT_TRUE(pxInfo->HandleMessage(&xToPuppet));
    EXPECT_TRUE(g_xLog.empty());
    // Gives the same messages somewhere to go. An ASSERT, since the routing cases below mean
    // nothing without a puppet.
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(300));
    struct Case
    {
        unsigned short usID;
        bool bToPuppet;
    };
    // The first four identifiers are passed on to the puppet and the last two stay with the player
    // info. All return true, so the log is what tells them apart: 0x8085 must appear as "300 got
    // 32901".
    for (Case const& rxCase : {Case{0x8085, true}, Case{0x8016, true}, Case{0x802B, true}, Case{0x808D, true},
                               Case{0x8069, false}, Case{0x807C, false}})
    {
        g_xLog.clear();
        Tolva_Message xMessage = Message(rxCase.usID, 77, auWords, 8);
        EXPECT_TRUE(pxInfo->HandleMessage(&xMessage)) << rxCase.usID;
        EXPECT_EQ(g_xLog, rxCase.bToPuppet ? std::vector<std::string>{"300 got " + std::to_string(rxCase.usID)}
                                           : std::vector<std::string>{})
            << rxCase.usID;
    }
}
} // namespace ZT_PlayerInfo_Test

namespace ZT_PlayerInfo_Test
{
// The pause reaches the game core from the server's update where the server
// decides it (single player), and from the local player's own record
// elsewhere, where it never stops the game.
TEST_F(PlayerInfoTest, PausesReachTheGameCoreFromTheServersUpdateOrTheLocalRecord)
{
    // These settings are static and the fixture's TearDown does not restore them, so the old
    // values are kept here and put back at the end for the tests that follow.
    bool const bSavedSingle = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    ZT_PlayerInfo_UpdatePayload xPaused;
    xPaused.m_uFlags = Update::FLAG_PAUSED;
    ZT_PlayerInfo_UpdatePayload const xRunning;
    {
        Client xLocal(kuLocal);
        ZT_Settings::s_bIsSinglePlayer = true;
        ZT_Settings::SetGameMode(16);
        xLocal.ProcessClientUpdate(xPaused, 0.0f);
        EXPECT_TRUE(m_xLocal.IsPaused());
        EXPECT_TRUE(ZT_Game_Core::IsPaused());
        EXPECT_TRUE(ZT_Game_Core::AnyPlayerPaused());

        // Another player's pause, then its resume while the local one holds.
        auto* const pxOther = new Client(kuLocal + 7);
        pxOther->ProcessClientUpdate(xPaused, 0.0f);
        pxOther->ProcessClientUpdate(xRunning, 0.0f);
        EXPECT_TRUE(ZT_Game_Core::OtherPlayerResumed());
        // The other player has already resumed, so with this the last pause is gone and the game
        // runs again.
        xLocal.ProcessClientUpdate(xRunning, 0.0f);
        EXPECT_FALSE(ZT_Game_Core::IsPaused());
        pxOther->ProcessClientUpdate(xPaused, 0.0f);
        EXPECT_TRUE(ZT_Game_Core::AnyPlayerPaused());
        EXPECT_FALSE(ZT_Game_Core::IsPaused()) << "another player's pause is not the game's";
        delete pxOther;
        EXPECT_FALSE(ZT_Game_Core::AnyPlayerPaused()) << "a paused player that leaves holds no pause";

        // Adversarial play: the update's flag is not taken; the player's own
        // record opens the pause but the game runs on.
        ZT_Settings::s_bIsSinglePlayer = false;
        ZT_Settings::SetGameMode(4);
        // The same update that paused the game in single player is now sent with the new settings,
        // and the client leaves its paused state alone.
        xLocal.ProcessClientUpdate(xPaused, 0.0f);
        EXPECT_FALSE(xLocal.IsPaused());
        // The player's own message does change the client record with the same guid.
        // AnyPlayerPaused turns true while the core's IsPaused stays false, so code that must know
        // whether the game has stopped has to ask the latter.
        m_xLocal.SendPlayerPausedMessage(true);
        EXPECT_TRUE(xLocal.IsPaused());
        EXPECT_TRUE(ZT_Game_Core::AnyPlayerPaused());
        EXPECT_FALSE(ZT_Game_Core::IsPaused());
        m_xLocal.SendPlayerPausedMessage(false);
        EXPECT_FALSE(ZT_Game_Core::AnyPlayerPaused());
    }
    ZT_Settings::s_bIsSinglePlayer = bSavedSingle;
    ZT_Settings::SetGameMode(uSavedMode);
}
} // namespace ZT_PlayerInfo_Test
