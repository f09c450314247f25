// Kill records: the enemy counts and their actions, accuracy hits, the
// survival scoreboard bytes, and the client's container and weak-point
// events.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <climits>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zt_stattracker_killrecords_test
{
// Drives the static calls of ZT_StatTracker against a scripted world and checks what they leave in
// score nodes, score bytes, sent messages and raised events. World answers the tracker's questions
// from fields the test fills in and logs what the tracker asks of it. The fixtures built on
// KillRecords cover recording: a request finds its score node by shot number, later calls add to
// that node, and UpdateScoreNodes turns it into a message when its time runs out. Those built on
// ClientEvents feed messages and actions to the applying side and read the events through a
// callback. The neighbours pointer, the game mode and g_axRaised outlive a single test, so set-up
// and tear-down must stay paired.
typedef ZT_StatTracker Z;
typedef ZT_StatTracker_Neighbours N;

// The lists under the public names are the script and the log in one: a test writes the actors,
// vehicles and facts before a call and reads the recorded actions, messages and scores after it.
// Nothing here clears itself, so a test with several phases clears the logs between them.
struct World : N
{
    std::vector<ActorFacts> axActors;
    std::vector<VehicleFacts> axVehicles;
    std::vector<unsigned int> auActions;
    std::vector<unsigned int> auLive;
    bool bLobby = false;
    // The one player the lobby knows. Reads for another guid fail and writes for another guid are
    // dropped, which is how a test tells a missing player from an unchanged byte.
    unsigned int uLobbyPlayer = 5;
    unsigned char aucLobby[kuServerDataBytes] = {};
    unsigned char aucLocal[kuServerDataBytes] = {};

    unsigned int GetNumServerActors() const override { return static_cast<unsigned int>(axActors.size()); }
    ActorFacts GetServerActor(unsigned int i) const override { return axActors[i]; }
    unsigned int GetNumServerVehicles() const override { return static_cast<unsigned int>(axVehicles.size()); }
    VehicleFacts GetServerVehicle(unsigned int i) const override { return axVehicles[i]; }
    void TriggerAction(unsigned int uKey) override { auActions.push_back(uKey); }
    // A victim is live only when its guid is in auLive, so with the default empty list every
    // target counts as dead.
    bool IsLiveDamageTarget(unsigned int uGuid) const override
    {
        for (unsigned int u : auLive)
            if (u == uGuid)
                return true;
        return false;
    }
    bool HasLobby() const override { return bLobby; }
    bool GetLobbyServerData(unsigned int uGuid, unsigned char (&aucOut)[kuServerDataBytes]) const override
    {
        // On a miss aucOut is left untouched, so the caller has to go by the return value and not
        // by the buffer.
        if (uGuid != uLobbyPlayer)
            return false;
        std::memcpy(aucOut, aucLobby, sizeof aucLobby);
        return true;
    }
    void SetLobbyServerData(unsigned int uGuid, unsigned char const (&aucData)[kuServerDataBytes]) override
    {
        if (uGuid == uLobbyPlayer)
            std::memcpy(aucLobby, aucData, sizeof aucLobby);
    }
    unsigned char* GetLocalSurvivalScores() override { return aucLocal; }

    ZT_StatTracker_KillFacts xFacts;
    // The same facts go out for every request, whoever the victim is. A test that wants a
    // different second kill must edit xFacts between the two calls.
    bool GetKillFacts(ZT_EntityDamage_RequestVictim const&, ZT_StatTracker_KillFacts& rxOut) const override
    {
        rxOut = xFacts;
        return true;
    }
    // One message as handed to SendToPlayer. The payload is copied byte by byte into the record,
    // so it can still be compared once the sender's own buffer is gone.
    struct Sent
    {
        unsigned short usID;
        unsigned int uDestination;
        unsigned int uGuid;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Sent> axSent;
    bool bRangeSession = false;
    std::vector<ZT_StatTracker_RangeScore> axRange;
    bool IsShootingRangeSessionRunning() const override { return bRangeSession; }
    // Actor 20 maps to player info 60, and the tests look for that 60 as the guid a message is
    // addressed with. Other actors give 999.
    unsigned int GetPlayerInfoOfActor(unsigned int uActor) const override { return uActor == 20 ? 60u : 999u; }
    bool IsLocalPlayerInfo(unsigned int) const override { return false; }
    void ApplyShootingRangeScore(ZT_StatTracker_RangeScore const& rxRecord, unsigned int) override
    {
        axRange.push_back(rxRecord);
    }
    AttackerFacts xAttacker;
    AttackerFacts xInfoNow;
    // Only guid 20 has attacker facts to offer. Another guid gets a default AttackerFacts without
    // the player info a test put into xAttacker, and a shot by such an attacker opens no score
    // node.
    AttackerFacts GetAttacker(unsigned int uGuid) const override { return uGuid == 20 ? xAttacker : AttackerFacts(); }
    AttackerFacts GetPlayerInfo(unsigned int) const override { return xInfoNow; }
    std::vector<AttackScore> axScores;
    void AddAttackToServerData(unsigned int, AttackScore const& rxScore) override { axScores.push_back(rxScore); }
    unsigned int uFollowedShot = 0;
    bool IsBulletCameraFollowing(unsigned int, unsigned int uShot) const override { return uShot == uFollowedShot; }
    // The category is the item number itself, so a test picks a category by picking the item: item
    // 2 is category 2 and item 15 is category 15. Item 0 means no item and gives -1.
    int GetItemCategory(unsigned int uItem) const override { return uItem == 0 ? -1 : static_cast<int>(uItem); }
    void SendToPlayer(unsigned short usID, unsigned int uDestination, unsigned int uGuid, void const* p,
                      unsigned int uSize) override
    {
        auto const* const puc = static_cast<unsigned char const*>(p);
        axSent.push_back({usID, uDestination, uGuid, std::vector<unsigned char>(puc, puc + uSize)});
    }
};

// Base of the recording tests. It leaves the tracker reset and the fake world installed, with the
// game mode still as it was found; tests that depend on the mode set it themselves.
struct KillRecords : ::testing::Test
{
    World xWorld;
    unsigned int uMode = 0;
    void SetUp() override
    {
        // Saved before a test or a derived fixture changes the mode, so that TearDown can put back
        // the value other tests started with.
        uMode = ZT_Settings::GetGameMode();
        Z::Test_Reset();
        N::Set(&xWorld);
        Z::ResetSession();
    }
    void TearDown() override
    {
        // The session is reset while the world is still installed. The pointer is cleared
        // afterwards, because xWorld dies with the fixture and the tracker must not reach it in
        // the next test.
        Z::ResetSession();
        N::Set(nullptr);
        ZT_Settings::SetGameMode(uMode);
    }
    // An actor that passes every condition of the enemy count. Tests spoil one field at a time, so
    // a wrong total points at a single condition.
    static N::ActorFacts Enemy()
    {
        N::ActorFacts x;
        x.m_bActive = x.m_bScoringTarget = x.m_bHasBlueprint = true;
        x.m_fHealth = 10.0f;
        return x;
    }
    // Both crew members are alive and have a weak spot, which leaves the vehicle type to decide
    // how many seats are counted.
    static N::VehicleFacts Vehicle(unsigned char ucType)
    {
        N::VehicleFacts x;
        x.m_ucType = ucType;
        x.m_bActive = x.m_bDriverAlive = x.m_bGunnerAlive = x.m_bDriverWeakSpot = x.m_bGunnerWeakSpot = true;
        return x;
    }
};

TEST_F(KillRecords, RecountCountsEnemiesAndCrewSeatsOfArmedVehicles)
{
    N::ActorFacts xPlayer = Enemy();
    xPlayer.m_bPlayer = true;
    N::ActorFacts xDead = Enemy();
    xDead.m_fHealth = 0.0f;
    N::ActorFacts xExcluded = Enemy();
    xExcluded.m_bNotCounted = true;
    N::ActorFacts xNoTarget = Enemy();
    xNoTarget.m_bScoringTarget = false;
    xWorld.axActors = {Enemy(), xPlayer, xDead, xExcluded, xNoTarget, Enemy()};
    N::VehicleFacts xFriendly = Vehicle(2);
    xFriendly.m_bFriendly = true;
    N::VehicleFacts xNoGunnerSpot = Vehicle(11);
    xNoGunnerSpot.m_bGunnerWeakSpot = false;
    // Type 2 both seats; type 5 none; type 11 the driver only; a friendly none.
    xWorld.axVehicles = {Vehicle(2), Vehicle(5), xNoGunnerSpot, xFriendly};
    Z::EvaluateNumberOfEnemies();
    // Of the six actors only the two plain enemies count. The crew adds two seats from the type 2
    // vehicle and one driver from type 11, which makes 5.
    EXPECT_EQ(Z::GetNumOfEnemyActors(), 2 + 2 + 1);
    // Types 2, 5 and 11 count as vehicles even where they add no seat or just one; the friendly
    // one is left out, so 3.
    EXPECT_EQ(Z::GetNumOfEnemyVehicle(), 3);
    EXPECT_TRUE(xWorld.auActions.empty());
    // The console shows the counts and refuses to set them.
    Tolva_CommandConsole::EarlyInitialise();
    // Publishing twice in a row must be harmless: the variables still exist afterwards and show
    // the right counts.
    Z::PublishEnemyCounts();
    Z::PublishEnemyCounts();
    // A static string can be used inside the lambda without being captured, and a lambda without
    // captures converts to a plain function pointer. Because it keeps its text between runs, it is
    // cleared before use.
    static std::wstring s_wsOut;
    s_wsOut.clear();
    auto const Capture = [](wchar_t const* wszText) { s_wsOut += wszText; };
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"StatTracking.NumOfEnemyActors", nullptr, Capture));
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"StatTracking.NumOfEnemyVehicle", nullptr, Capture));
    EXPECT_NE(s_wsOut.find(L"5"), std::wstring::npos) << "actors";
    EXPECT_NE(s_wsOut.find(L"3"), std::wstring::npos) << "vehicles";
    // The attempt to set the variable to 1 must leave the tracker's own count at 5.
    Tolva_CommandConsole::Execute(L"StatTracking.NumOfEnemyActors 1", nullptr, Capture);
    EXPECT_EQ(Z::GetNumOfEnemyActors(), 5);
    // The variables are taken out before the console shuts down, so none of them is left
    // registered for the next test that starts it.
    Tolva_CommandConsole::RemoveVar(L"StatTracking.", true);
    Tolva_CommandConsole::Shutdown();
}

TEST_F(KillRecords, LastEnemyFiresOncePerCountReachingZeroAndAnEmptyRecountAtOnce)
{
    xWorld.axActors = {Enemy(), Enemy()};
    // Type 5 adds a vehicle but no crew seat, so the actor count stays at the two plain enemies.
    xWorld.axVehicles = {Vehicle(5)};
    Z::EvaluateNumberOfEnemies();
    Z::ReduceNumberOfEnemyActors();
    // Two actors less one leaves 1, so nothing fires yet. The next reduction reaches 0 and fires
    // the actor action, and the single vehicle then fires its own.
    EXPECT_TRUE(xWorld.auActions.empty());
    Z::ReduceNumberOfEnemyActors();
    Z::ReduceNumberOfEnemyVehicles();
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyActorsDead, Z::kuAllEnemyVehiclesDestroyed}));
    xWorld.auActions.clear();
    xWorld.axActors.clear();
    xWorld.axVehicles.clear();
    // Both counts were already 0 here, yet the recount fires both actions again. Finding nothing
    // is enough for a recount; no step down from 1 is needed.
    Z::EvaluateNumberOfEnemies();
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyActorsDead, Z::kuAllEnemyVehiclesDestroyed}));
}

TEST_F(KillRecords, AccuracyHitsNeedALiveTargetOrForceAndNeverSelfDamage)
{
    struct Case
    {
        unsigned int uVictim;
        unsigned int uInstigator;
        bool bForce;
        bool bHit;
    };
    static Case const kaxCases[] = {
        {7, 1, false, true},  // live target
        {8, 1, false, false}, // dead one
        {8, 1, true, true},   // forced
        {7, 7, true, false},  // self-inflicted
    };
    xWorld.auLive = {7};
    for (Case const& rxCase : kaxCases)
    {
        // Every case starts with a fresh node, since a damage flag left by an earlier hit would
        // make a later miss look like a hit.
        Z::DestroyScoreNodes();
        Z::ScoreNode* const pxNode = Z::Test_AddScoreNode(3u);
        ZT_EntityDamage_RequestVictim xRequest;
        // The node was added for shot 3, while the request carries 0x7F in its top byte. The hit
        // lands all the same, because a node is matched on the low bits of the attack ID.
        xRequest.m_uAttackID = 0x7F000003u;
        xRequest.m_uVictimGuid = rxCase.uVictim;
        xRequest.m_uInstigatorGuid = rxCase.uInstigator;
        Z::RecordEntityTakeDamageForAccuracy(xRequest, rxCase.bForce);
        EXPECT_EQ((pxNode->m_usFlags & ZT_AttackFlags::kuDamaged) != 0, rxCase.bHit) << rxCase.uVictim << rxCase.bForce;
    }
}

TEST_F(KillRecords, SurvivalBytesChangeTheLobbyBlockOrTheLocalOne)
{
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    Z::RecordPlayerIncapacitation(5);
    Z::RecordPlayerTakeDamage(5);
    Z::RecordPlayerResuscitation(5);
    // Without a lobby the three calls change the local block. Byte 328 collects flag bits and not
    // a count: an incapacitation alone gives 3, as the lobby check below shows, and the other two
    // calls bring it to 7.
    EXPECT_EQ(xWorld.aucLocal[326], 1u);
    EXPECT_EQ(xWorld.aucLocal[327], 1u);
    EXPECT_EQ(xWorld.aucLocal[328], 7u);
    xWorld.bLobby = true;
    // Starting at 255 shows that the counter does not stop at its largest value: one more
    // incapacitation takes the byte to 0.
    xWorld.aucLobby[326] = 255;
    Z::RecordPlayerIncapacitation(5);
    Z::RecordPlayerIncapacitation(6); // no such lobby player
    EXPECT_EQ(xWorld.aucLobby[326], 0u) << "a byte wraps";
    EXPECT_EQ(xWorld.aucLobby[328], 3u);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Z::RecordPlayerIncapacitation(5);
    // The byte was 0 before this call, so a count made in campaign mode would show up as 1.
    EXPECT_EQ(xWorld.aucLobby[326], 0u) << "incapacitations count in survival only";
}

// A kill by attacker 20 (a rifle, category 2) of victim 30 on shot 5.
struct Kills : KillRecords
{
    // The base version has to run first: it saves the game mode before this one changes it, and it
    // resets the tracker before the node for shot 5 is added.
    void SetUp() override
    {
        KillRecords::SetUp();
        ZT_StatTracker_KillFacts& x = xWorld.xFacts;
        x.m_xVictim = Enemy();
        x.m_uKillerGuid = x.m_uAttackerGuid = 20;
        x.m_uDamagingCategory = x.m_uFiringCategory = 2;
        x.m_ucEnemyType = 2;
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        pxNode = Z::Test_AddScoreNode(5u);
    }
    // Attack ID 5 leads every kill to pxNode. Killer and enemy type are not taken from these
    // arguments but from xFacts, so a test sets those facts before calling.
    ZT_EntityDamage_RequestVictim Kill(unsigned int uVictim = 30, float fDistance = 10.0f)
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uAttackID = 5u;
        xRequest.m_uVictimGuid = uVictim;
        xRequest.m_uSourceGuid = 20;
        xRequest.m_uInstigatorGuid = 20;
        xRequest.m_fShotDistance = fDistance;
        xRequest.m_cShotLocation = ZT_SHOT_LOCATION_HEAD;
        // RecordKill hands a distance back through this reference. The -7 is a value no test
        // expects, so a call that leaves the reference alone is noticed when fLastDistance is
        // checked.
        float fOut = -7.0f;
        Z::RecordKill(xRequest, fOut);
        fLastDistance = fOut;
        return xRequest;
    }
    Z::ScoreNode* pxNode = nullptr;
    float fLastDistance = 0.0f;
};

TEST_F(Kills, SuicideAndTeamKillsAddNoKill)
{
    // The killer in the facts now equals the victim of the next request, which is what makes the
    // kill a suicide.
    xWorld.xFacts.m_uKillerGuid = 30;
    Kill(30);
    EXPECT_EQ(pxNode->m_ucKills, 0u);
    EXPECT_EQ(pxNode->m_uNotableVictim, 30u) << "a suicide is the notable victim";
    static unsigned int const kauModes[] = {GAMEMODE_TEAM_DEATHMATCH, GAMEMODE_SURVIVAL};
    for (unsigned int const uMode : kauModes)
    {
        ZT_Settings::SetGameMode(uMode);
        ZT_StatTracker_KillFacts& x = xWorld.xFacts;
        x.m_uKillerGuid = 20;
        // Here a team kill has a lobby player on both sides and the same team number for both. The
        // node's kill count must still be 0 after each mode.
        x.m_bKillerHasLobbyPlayer = x.m_bVictimHasLobbyPlayer = true;
        x.m_uKillerTeam = x.m_uVictimTeam = 1;
        Kill(31);
        EXPECT_EQ(pxNode->m_ucKills, 0u) << uMode;
    }
}

TEST_F(Kills, ThreeKillsTwoTaggedCountOnOneNode)
{
    xWorld.xFacts.m_bVictimTagged = true;
    Kill(30, 80.0f);
    Kill(31, 50.0f);
    xWorld.xFacts.m_bVictimTagged = false;
    xWorld.xFacts.m_bVictimVariant = true;
    // A negative distance means the shot was not measured. It still counts as a kill but takes no
    // part in the distances: the shortest stays 50 and the total is 80 + 50 = 130.
    Kill(32, -1.0f);
    EXPECT_EQ(pxNode->m_ucKills, 3u);
    EXPECT_EQ(pxNode->m_ucTaggedKills, 2u);
    EXPECT_EQ(pxNode->m_ucDirectKills, 3u);
    EXPECT_EQ(pxNode->m_usFlags & ZT_AttackFlags::kuDamaged, ZT_AttackFlags::kuDamaged);
    EXPECT_EQ(pxNode->m_fDistance, 50.0f) << "the shortest measured kill";
    EXPECT_EQ(pxNode->m_fTotalDistance, 130.0f) << "an unmeasured shot adds nothing";
    // The last kill had no distance of its own, so what comes back is the node's shortest one, 50,
    // and not the -1 that went in.
    EXPECT_EQ(fLastDistance, 50.0f);
    // The pairs are value and count. The two plain victims share the entry for type 2, while the
    // variant one goes under 19 and gets its own entry.
    EXPECT_EQ(pxNode->m_axEnemyTypes, (ZT_ScoreNodeVector<uint8_t>{{2, 2}, {19, 1}})) << "a variant officer is 19";
    EXPECT_EQ(pxNode->m_axItemCategories, (ZT_ScoreNodeVector<uint32_t>{{2, 3}}));
    EXPECT_EQ(pxNode->m_axHitLocations, (ZT_ScoreNodeVector<uint8_t>{{ZT_SHOT_LOCATION_HEAD, 3}}));
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 4), 0u) << "first blood";
    // Bits 26 to 28 hold the victim's stance, with 4 for one that was never set. The first kill
    // overwrites the 4 with the victim's stance, here 0.
    EXPECT_EQ(pxNode->m_uShotFlagsA >> 26 & 7u, 0u) << "the first victim's stance replaces 'not set'";
    Z::ScoreNode* const pxOther = Z::Test_AddScoreNode(6u);
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uAttackID = 6u;
    xRequest.m_uVictimGuid = 33;
    float fOut = 0.0f;
    // The session is not reset between the two nodes, so the first blood already given to shot 5
    // keeps the bit away from shot 6.
    Z::RecordKill(xRequest, fOut);
    EXPECT_EQ(pxOther->m_uShotFlagsA & (1u << 4), 0u) << "first blood once a level";
}

TEST_F(Kills, EnemyVictimsCountDownToTheActionOnce)
{
    xWorld.axActors = {Enemy(), Enemy()};
    // The vehicle is there to keep the vehicle count above 0. Without it the recount would fire
    // the vehicle action at once and auActions would not be empty after the first kill.
    xWorld.axVehicles = {Vehicle(5)};
    Z::EvaluateNumberOfEnemies();
    // RecordKill lowers the enemy count by itself: 2 to 1 here, then 1 to 0 with the second
    // victim, which fires the action.
    Kill(30);
    EXPECT_TRUE(xWorld.auActions.empty());
    Kill(31);
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyActorsDead}));
}

TEST_F(Kills, HeightFlagsExceptForDynamite)
{
    ZT_StatTracker_KillFacts& x = xWorld.xFacts;
    x.m_fVictimHeight = 3.0f; // below the attacker: the vertical axis grows downwards
    // The dynamite kill comes first because the flag, once set on the node, would hide whether
    // dynamite had been skipped.
    x.m_bFiringItemIsDynamite = true;
    Kill(30);
    EXPECT_EQ(pxNode->m_uShotFlagsB & (1u << 8), 0u);
    x.m_bFiringItemIsDynamite = false;
    Kill(31);
    EXPECT_NE(pxNode->m_uShotFlagsB & (1u << 8), 0u) << "high ground";
    // Both flag words have a bit 8 with different meanings. Only the one in word B may change
    // here.
    EXPECT_EQ(pxNode->m_uShotFlagsA & (1u << 8), 0u);
}

TEST_F(Kills, TeammatesAssistByTagOrDamage)
{
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_StatTracker_KillFacts& x = xWorld.xFacts;
    ZT_StatTracker_KillFacts::Teammate xTagger;
    xTagger.m_uPlayerGuid = 41;
    xTagger.m_bTaggedVictim = true;
    ZT_StatTracker_KillFacts::Teammate xShooter;
    xShooter.m_uPlayerGuid = 42;
    xShooter.m_fDamageToVictim = 0.5f;
    ZT_StatTracker_KillFacts::Teammate xBystander;
    xBystander.m_uPlayerGuid = 43;
    // 0.4 damage earns no assist while 0.5 does, so the limit lies above 0.4 and no higher than
    // 0.5. Two messages are expected from the three teammates.
    xBystander.m_fDamageToVictim = 0.4f;
    x.m_axTeammates = {xTagger, xShooter, xBystander};
    Kill(30);
    ASSERT_EQ(xWorld.axSent.size(), 2u);
    EXPECT_EQ(xWorld.axSent[0].usID, Z::kusAssist);
    EXPECT_EQ(xWorld.axSent[0].uDestination, 11u);
    // The payload is the player guid in four bytes, lowest first, then one byte for an assist by
    // damage and one for an assist by tag, then two zero bytes. Player 41 tagged the victim, so
    // the sixth byte is 1; player 42 did damage, so the fifth is.
    EXPECT_EQ(xWorld.axSent[0].aucPayload, (std::vector<unsigned char>{41, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(xWorld.axSent[1].aucPayload, (std::vector<unsigned char>{42, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_NE(pxNode->m_uShotFlagsB & (1u << 6), 0u) << "tag assist";
}

TEST_F(Kills, VehiclesCountTheirTypesAndAFuelTruckTwice)
{
    ZT_StatTracker_KillFacts& x = xWorld.xFacts;
    x.m_bVictimIsVehicle = true;
    x.m_xVehicle = Vehicle(13);
    x.m_bVehicleCountsForScore = true;
    x.m_ucVehicleEnemyType = 7;
    xWorld.axVehicles = {Vehicle(13)};
    // One living enemy keeps the actor count above 0, so that the recount does not fire the actor
    // action and spoil the check of auActions.
    xWorld.axActors = {Enemy()};
    Z::EvaluateNumberOfEnemies();
    // A short remaining time lets the test see it raised: the call passes 3.0 and the node ends at
    // 3.1, a tenth more.
    pxNode->m_fTimeRemaining = 1.0f;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uAttackID = 5u;
    xRequest.m_uVictimGuid = 30;
    xRequest.m_uInstigatorGuid = 20;
    xRequest.m_uSourceGuid = 20;
    xRequest.m_fShotDistance = 120.0f;
    Z::RecordVehicleDestroyed(xRequest, true, 3.0f);
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyVehiclesDestroyed}));
    EXPECT_EQ(pxNode->m_ucVehiclesDestroyed, 1u);
    // One truck adds two entries: its own type 13 and type 0.
    EXPECT_EQ(pxNode->m_axVehicleTypes, (ZT_ScoreNodeVector<uint8_t>{{13, 1}, {0, 1}}));
    EXPECT_EQ(pxNode->m_axEnemyTypes, (ZT_ScoreNodeVector<uint8_t>{{7, 1}}));
    EXPECT_EQ(pxNode->m_usFlags >> ZT_AttackFlags::kuAttackTypeShift & 7u, ZT_ATTACK_TYPE_EXPLOSIVE);
    EXPECT_NE(pxNode->m_usFlags & ZT_AttackFlags::kuBit8, 0u) << "direct";
    EXPECT_FLOAT_EQ(pxNode->m_fTimeRemaining, 3.1f);
    EXPECT_EQ(pxNode->m_fDistance, 120.0f);
    // A crew seat: the gunner kinds and the driver.
    x.m_bSeatAliveAndCounted = true;
    Z::RecordVehiclePassengerNonActorKill(xRequest, 1);
    Z::RecordVehiclePassengerNonActorKill(xRequest, 0);
    Z::RecordVehiclePassengerNonActorKill(xRequest, 5);
    // The three kills are the three crew seats. Destroying the vehicle itself went into
    // m_ucVehiclesDestroyed and added none.
    EXPECT_EQ(pxNode->m_ucKills, 3u);
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 17), 0u);
    EXPECT_NE(pxNode->m_uShotFlagsB & (1u << 4), 0u);
    // The first two seats are filed under type 0, not under the type 2 held in xFacts. The third
    // adds a kill but no type, which leaves {0, 2}.
    EXPECT_EQ(pxNode->m_axEnemyTypes, (ZT_ScoreNodeVector<uint8_t>{{7, 1}, {0, 2}})) << "kind 5 ends before the type";
}

TEST_F(Kills, ContainersAndShootingRangeTargets)
{
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uAttackID = 5u;
    xRequest.m_uSourceGuid = 20;
    xRequest.m_fShotDistance = 25.0f;
    Z::RecordContainerDestroyed(xRequest, 1, 0, 0, 0.0f, false, true);
    EXPECT_EQ(pxNode->m_axContainers, (ZT_ScoreNodeVector<uint8_t>{{1, 1}}));
    EXPECT_EQ(pxNode->m_usFlags, ZT_AttackFlags::kuContainers | ZT_AttackFlags::kuDamaged) << "no range session";
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 11), 0u) << "booby trap";
    // The flags set by the container would hide what the target parts do, so the second half
    // starts on a new node.
    Z::DestroyScoreNodes();
    pxNode = Z::Test_AddScoreNode(5u);
    xWorld.bRangeSession = true;
    Z::RecordContainerDestroyed(xRequest, 12, 0, 0xABCDu, 0.0f, true, false);
    EXPECT_EQ(pxNode->m_usFlags, 0u) << "a target part scoring nothing is no hit";
    // 70000 does not fit into 16 bits. Cut off, it would become 4464; the tracker holds it at
    // 65535 instead.
    Z::RecordContainerDestroyed(xRequest, 12, 70000, 0xABCDu, 0.0f, true, false);
    EXPECT_EQ(pxNode->m_usFlags, ZT_AttackFlags::kuDamaged);
    ASSERT_EQ(xWorld.axRange.size(), 2u);
    EXPECT_EQ(xWorld.axRange[1].m_usRangeScore, 0xFFFFu) << "a score past a u16 is held at its largest";
    // The part that scored 0 is reported as well, although it was no hit for the node. Both
    // messages go to player info 60, found through source actor 20.
    ASSERT_EQ(xWorld.axSent.size(), 2u);
    EXPECT_EQ(xWorld.axSent[0].usID, Z::kusShootingRangeScore);
    EXPECT_EQ(xWorld.axSent[0].uGuid, 60u);
    EXPECT_EQ(xWorld.axSent[0].aucPayload.size(), 12u);
}

TEST_F(Kills, AGrenadeFiredFromAFirearmExplodingInTheAir)
{
    pxNode->m_uFiringItem = 3;    // category 3
    pxNode->m_uDamagingItem = 15; // a grenade
    // The top byte 0xFF plays no part in finding the node, so this reaches the one for shot 5.
    Z::RecordInAirProjectileExplosion(0xFF000005u);
    EXPECT_NE(pxNode->m_uShotFlagsB & (1u << 27), 0u);
    // Cleared by hand, because otherwise the bit from the first explosion would still be there
    // when the firing item of category 9 is tested.
    pxNode->m_uShotFlagsB = 0;
    pxNode->m_uFiringItem = 9;
    Z::RecordInAirProjectileExplosion(5u);
    EXPECT_EQ(pxNode->m_uShotFlagsB, 0u);
}

// Unlike Kills, this fixture adds no node. The tests let RecordAttack open it, which needs an
// attacker with player info; that is why xAttacker gets one in SetUp.
struct Attacks : KillRecords
{
    void SetUp() override
    {
        KillRecords::SetUp();
        xWorld.xAttacker.m_uPlayerInfo = 60;
        xWorld.xAttacker.m_ucStance = 1;
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    }
    static Z::AttackRecord Shot(unsigned int uShot, float fSettle)
    {
        Z::AttackRecord x;
        x.m_uShot = uShot;
        x.m_fSettleTime = fSettle;
        x.m_uAttackerGuid = 20;
        x.m_uItemHash = 2; // a rifle: category 2
        return x;
    }
};

TEST_F(Attacks, ShotsEqualInTheirLowBitsExtendOneNode)
{
    Z::RecordAttack(Shot(0x01000007u, 1.0f));
    // 0x01000007 and 0x02000007 differ only in the top byte, so both belong to shot 7. The second
    // attack raises the remaining time from 1 to 3 and adds its ricochet bit to the same node.
    Z::AttackRecord xSecond = Shot(0x02000007u, 3.0f);
    xSecond.m_bRicochet = true;
    Z::RecordAttack(xSecond);
    Z::AttackRecord xStranger = Shot(8u, 1.0f);
    xStranger.m_uAttackerGuid = 21; // no player info: no node
    Z::RecordAttack(xStranger);
    ASSERT_EQ(Z::GetNumScoreNodes(), 1u);
    Z::ScoreNode const* const pxNode = Z::FindScoreNode(7u);
    EXPECT_EQ(pxNode->m_fTimeRemaining, 3.0f);
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 25), 0u) << "ricochet is sticky";
    EXPECT_NE(pxNode->m_uShotFlagsB & (1u << 31), 0u) << "prone standard attack";
    // The attacker's stance takes the top three bits of the word, so the shift alone isolates it.
    // The victim's stance sits right below and needs the mask.
    EXPECT_EQ(pxNode->m_uShotFlagsA >> 29, 1u) << "the attacker's stance";
    EXPECT_EQ(pxNode->m_uShotFlagsA >> 26 & 7u, 4u) << "victim stance not set";
    EXPECT_EQ(pxNode->m_uPlayerInfo, 60u);
}

TEST_F(Attacks, AShotDetonatingAMineMeasuresFromTheFiringPosition)
{
    xWorld.xAttacker.m_afPosition[0] = 1.0f;
    Z::RecordAttack(Shot(7u, 1.0f));
    // Using the same shot number ties the blast to the rifle shot that set it off: the rifle
    // remains the firing item and the mine becomes the damaging one.
    Z::AttackRecord xBlast = Shot(7u, 1.0f);
    xBlast.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    xBlast.m_uItemHash = 10; // a landmine
    xBlast.m_afPosition[0] = 4.0f;
    xBlast.m_afPosition[1] = 4.0f;
    Z::RecordAttack(xBlast);
    Z::RecordAttack(xBlast);
    Z::ScoreNode const* const pxNode = Z::FindScoreNode(7u);
    EXPECT_EQ(pxNode->m_ucDetonations, 2u);
    // The shot came from (1, 0, 0) and the blast is at (4, 4, 0), so the offset is (3, 4, 0) and
    // its length 5. The repeated blast adds a detonation but leaves the distance as it is.
    EXPECT_FLOAT_EQ(pxNode->m_fDistance, 5.0f);
    EXPECT_EQ(pxNode->m_uDamagingItem, 10u);
    EXPECT_EQ(pxNode->m_uFiringItem, 2u);
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 18), 0u);
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 9), 0u);
    EXPECT_EQ(pxNode->m_usFlags & (ZT_AttackFlags::kuDamaged | ZT_AttackFlags::kuFiringItemDiffers),
              ZT_AttackFlags::kuDamaged | ZT_AttackFlags::kuFiringItemDiffers);
}

TEST_F(Attacks, ABlastOfTheAreaDamageOpensAnExplosiveNodeAtItsCentre)
{
    ZT_EntityDamage xDamage;
    xDamage.m_uAttackID = 9u;
    xDamage.m_uInstigatorGuid = 20;
    xDamage.m_uItemHash = 10;
    // The plain object is used, with nothing overridden, so the test covers the default path from
    // area damage into the tracker. No shot was recorded first; the blast has to open the node for
    // attack 9 by itself.
    ZT_EntityDamage_AreaNeighbours xDefaults;
    xDefaults.RecordAttack(xDamage, Tolva_Vector_3(3.0f, 4.0f, 0.0f), true);
    Z::ScoreNode const* const pxNode = Z::FindScoreNode(9u);
    ASSERT_NE(pxNode, nullptr);
    EXPECT_EQ(pxNode->m_ucDetonations, 1u);
    EXPECT_EQ(pxNode->m_uDamagingItem, 10u);
    EXPECT_FLOAT_EQ(pxNode->m_fTimeRemaining, 1.5f);
    EXPECT_EQ(pxNode->m_usFlags >> ZT_AttackFlags::kuAttackTypeShift & 7u, ZT_ATTACK_TYPE_EXPLOSIVE);
}

TEST_F(Attacks, FinalisingSetsDistanceFlagsUpTo2000Metres)
{
    struct Case
    {
        float fDistance;
        uint32_t uPrevious;
        uint32_t uExpected;
    };
    // The two distance bits exclude each other: 150 sets bit 28, 200 sets bit 29 alone, and 100
    // clears both even if they were set. Past 2000 nothing is decided and the earlier bits stay.
    static Case const kaxCases[] = {
        {100.0f, 3u << 28, 0u},
        {150.0f, 0u, 1u << 28},
        {200.0f, 0u, 1u << 29},
        {2100.0f, 1u << 28, 1u << 28}, // kept
    };
    for (Case const& rxCase : kaxCases)
    {
        Z::ScoreNode xNode;
        xNode.m_fDistance = rxCase.fDistance;
        // Bit 1 is set in every case and expected in none, since a node without a kill loses it
        // when it is finalised.
        xNode.m_uShotFlagsB = rxCase.uPrevious | 1u << 1;
        Z::FinaliseScoreNode(xNode);
        EXPECT_EQ(xNode.m_uShotFlagsB, rxCase.uExpected) << rxCase.fDistance << " (no kill: not a ghost kill)";
    }
}

TEST_F(Attacks, NodesRunOutIntoTheAttackScoreMessage)
{
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    Z::RecordAttack(Shot(7u, 1.0f));
    Z::RecordAttack(Shot(9u, 1.0f));
    Z::ScoreNode* const pxNode = Z::FindScoreNode(7u);
    pxNode->m_ucKills = 1;
    pxNode->m_usFlags |= ZT_AttackFlags::kuDamaged;
    pxNode->m_fDistance = 1e30f;
    xWorld.uFollowedShot = 9u;
    // The first half second leaves both nodes with 0.5, so nothing is sent. The second brings both
    // to 0, but only shot 7 goes out, because the bullet camera still follows shot 9.
    Z::UpdateScoreNodes(0.5f);
    EXPECT_TRUE(xWorld.axSent.empty());
    Z::UpdateScoreNodes(0.5f);
    ASSERT_EQ(xWorld.axSent.size(), 1u) << "the followed shot waits";
    EXPECT_EQ(Z::GetNumScoreNodes(), 1u);
    EXPECT_EQ(xWorld.axSent[0].usID, Z::kusApplyAttackScore);
    EXPECT_EQ(xWorld.axSent[0].uGuid, 60u);
    ZT_Message_ApplyAttackScore xMessage;
    // Reading the sent bytes back through the tracker's own unpacking checks that what is written
    // and what is read agree.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xWorld.axSent[0].aucPayload.data()),
                                  static_cast<unsigned int>(xWorld.axSent[0].aucPayload.size()));
    ASSERT_TRUE(Z::UnPackStreamToApplyAttackScore(xIn, xMessage));
    EXPECT_EQ(xMessage.m_ucKills, 1u);
    ASSERT_EQ(xWorld.axScores.size(), 1u);
    // 1e30 times ten is far beyond an int, and converting such a float directly would be
    // undefined, so the value has to be limited first.
    EXPECT_EQ(xWorld.axScores[0].m_iDistanceTenths, INT_MAX) << "a huge distance is held within its word";
    EXPECT_EQ(xWorld.axScores[0].m_uWaveKills, 1u);
    ZT_Settings::s_bGameEnding = true;
    // With the camera gone the node for shot 9 may expire. It is freed, but the ending game keeps
    // it from being sent, so the message count stays at 1.
    xWorld.uFollowedShot = 0;
    Z::UpdateScoreNodes(5.0f);
    // The flag is static and outlives the test. Left set, it would make later tests lose their
    // messages.
    ZT_Settings::s_bGameEnding = false;
    EXPECT_EQ(Z::GetNumScoreNodes(), 0u);
    EXPECT_EQ(xWorld.axSent.size(), 1u) << "freed unprocessed while the game ends";
}

TEST_F(Kills, ScoringDistanceIsFromTheFiringPosition)
{
    pxNode->m_afFiringPosition[2] = 2.0f;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uAttackID = 5u;
    xRequest.m_fShotDistance = 9.0f;
    float const afPoint[3] = {3.0f, 0.0f, 6.0f};
    // From (0, 0, 2) to (3, 0, 6) the offset is (3, 0, 4), so the distance is 5 and wins over the
    // 9 in the request.
    EXPECT_FLOAT_EQ(Z::FindScoringDistance(xRequest, afPoint), 5.0f);
    xRequest.m_uAttackID = 6u;
    EXPECT_FLOAT_EQ(Z::FindScoringDistance(xRequest, afPoint), 9.0f) << "no node: the request's own";
}

// One event as seen by whichever callback is installed. The callbacks share this record and put
// different things into the last two fields: RecordDistance stores a distance in uContainerType,
// and RecordTagged stores the tagged mark in bSurplus.
struct Raised
{
    unsigned int uEvent;
    int iValue;
    unsigned int uContainerType;
    bool bSurplus;
};
// Global because the callbacks are plain functions and have no fixture to write to. StartRecording
// empties it, so nothing carries over from the test before.
std::vector<Raised> g_axRaised;

bool RecordEvent(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    // Event 111 carries its detail under attribute 108, the others are looked up under 122. A
    // missing attribute is recorded as 999 so that it cannot be mistaken for a real 0.
    Tolva_Value const* const pxType = xBag.GetAttributeData(uEvent == 111u ? 108u : 122u);
    g_axRaised.push_back({uEvent, xValue.GetInt(), pxType ? static_cast<unsigned int>(pxType->GetInt()) : 999u,
                          Shared_StatTracker::GetStatisticLocked(uZT_CHANDELIER_DROP_KILL)});
    return true;
}

// Base of the applying tests. It builds on the shared statistics fixture and puts the fake world
// in place once that is set up, then removes it before the shared part is taken down.
struct ClientEvents : shared_stattracker_testfixture::StatTrackerFixture
{
    World xWorld;
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        N::Set(&xWorld);
    }
    void TearDown() override
    {
        N::Set(nullptr);
        StatTrackerFixture::TearDown();
    }
    // Statistics a test needs are declared with Stat before this call. Instant processing makes
    // every event reach the callback before the tracker call returns, so a test can check right
    // away; clearing last drops anything raised while starting.
    void StartRecording()
    {
        Start();
        Shared_StatTracker::SetProcessEventsInstantly(true);
        Shared_StatTracker::SetPreEventCallback(RecordEvent);
        g_axRaised.clear();
    }
    static std::vector<unsigned int> Events()
    {
        std::vector<unsigned int> au;
        for (Raised const& rx : g_axRaised)
            au.push_back(rx.uEvent);
        return au;
    }
};

TEST_F(ClientEvents, ExplosiveAttachmentsByTheirKind)
{
    Tolva_BlueprintType* const pxItems = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("ItemTypes"));
    pxItems->GetBlueprints().AllocateBuckets(8);
    struct Case
    {
        int iKind;
        uint32_t uFlagsA;
        size_t uLocations;
    };
    // The bits do not follow the order of the kinds: 1, 2 and 3 set bits 19, 21 and 20. Kind 0
    // sets no bit but adds a hit location, and an unknown kind such as 7 does neither.
    static Case const kaxCases[] = {{0, 0u, 1}, {1, 1u << 19, 0}, {2, 1u << 21, 0}, {3, 1u << 20, 0}, {7, 0u, 0}};
    for (Case const& rxCase : kaxCases)
    {
        unsigned int const uItem = 100u + static_cast<unsigned int>(rxCase.iKind);
        auto* const pxItem = new Tolva_Blueprint();
        pxItem->SetHashIDs(uItem, 0);
        Tolva_Value xKind;
        xKind.SetValue(rxCase.iKind);
        // The kind is stored as a blueprint parameter under this hash, which is where the tracker
        // reads it from when it is given the item's number.
        pxItem->AddParameter(0x3D6A3B0Du, xKind);
        pxItems->GetBlueprints().Insert(uItem, pxItem);
        Z::DestroyScoreNodes();
        Z::ScoreNode* const pxNode = Z::Test_AddScoreNode(5u);
        pxNode->m_uShotFlagsA = 0;
        Z::SetExplosiveAttachmentHitForScoreNode(5u, uItem);
        EXPECT_EQ(pxNode->m_uShotFlagsA, rxCase.uFlagsA) << rxCase.iKind;
        EXPECT_EQ(pxNode->m_axHitLocations.size(), rxCase.uLocations) << rxCase.iKind;
    }
    // This fixture does not reset the tracker in TearDown, so the last node is removed here.
    Z::DestroyScoreNodes();
}

struct Distances : World
{
    // The distance is written even when the call fails. For actor 8 the event must then carry 0
    // and not 12, which shows that the return value decides.
    bool GetDistanceToActor(unsigned int, unsigned int uActor, float& rf) const override
    {
        rf = 12.0f;
        return uActor == 7;
    }
};

bool RecordDistance(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    // The distance is cut to a whole number and kept in uContainerType; 999 stands for an event
    // without that attribute.
    Tolva_Value const* const pxDistance = xBag.GetAttributeData(17u);
    g_axRaised.push_back({uEvent, xValue.GetInt(), pxDistance ? static_cast<unsigned int>(pxDistance->GetFloat()) : 999u,
                          false});
    return true;
}

TEST_F(ClientEvents, ACompletedTagCarriesItsDistance)
{
    Distances xDistances;
    N::Set(&xDistances);
    StartRecording();
    // Has to follow StartRecording, which installs RecordEvent and would otherwise replace this
    // callback.
    Shared_StatTracker::SetPreEventCallback(RecordDistance);
    Z::ApplyTagScore({7u, 60u});
    Z::ApplyTagScore({8u, 60u});
    ASSERT_EQ(g_axRaised.size(), 2u);
    EXPECT_EQ(g_axRaised[0].uEvent, 18u);
    EXPECT_EQ(g_axRaised[0].uContainerType, 12u);
    EXPECT_EQ(g_axRaised[1].uContainerType, 0u) << "0 without the actors";
}

TEST_F(ClientEvents, OnlyAnEnabledRibbonIsAwarded)
{
    ASSERT_EQ(Tolva_GetHashID("Enabled"), 0xA00F8B41u) << "a ribbon is awarded while its statistic is enabled";
    Stat("RibbonOn", {});
    // Declared but switched off, while RibbonMissing below is not declared at all. Both must end
    // without an event, so an award needs a statistic that exists and is enabled.
    Stat("RibbonOff", {{"Enabled", false}});
    StartRecording();
    Z::AwardRibbon(Tolva_GetHashID("RibbonOff"));
    Z::AwardRibbon(Tolva_GetHashID("RibbonMissing"));
    EXPECT_TRUE(g_axRaised.empty());
    Z::AwardRibbon(Tolva_GetHashID("RibbonOn"));
    EXPECT_EQ(Events(), (std::vector<unsigned int>{19u, 124u, 0u})) << "earned, its hash, its XP";
}

struct Slots : World
{
    int GetItemInventorySlot(unsigned int) const override { return 3; }
};

TEST_F(ClientEvents, AFirearmMissRaisesMissAndAttackOnlyAThrownOneAttackTwice)
{
    Slots xSlots;
    N::Set(&xSlots);
    StartRecording();
    // A message without kuDamaged and without kills is what counts as a miss here.
    ZT_Message_ApplyAttackScore xMiss;
    xMiss.m_uDamagingItem = xMiss.m_uFiringItem = 2; // a rifle
    Z::ApplyAttackScore(xMiss);
    EXPECT_EQ(Events(), (std::vector<unsigned int>{122u, 7u}));
    g_axRaised.clear();
    xMiss.m_uDamagingItem = xMiss.m_uFiringItem = 15; // a grenade
    Z::ApplyAttackScore(xMiss);
    // The grenade raises 77 first and event 7 twice, where the rifle raised event 7 once. The
    // comparison also fixes the order.
    EXPECT_EQ(Events(), (std::vector<unsigned int>{77u, 122u, 7u, 7u}));
}

bool RecordTagged(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    // Other events raised by the same message are skipped, so the list holds the kill events alone
    // and its size is the number of kills.
    if (uEvent == 1u)
    {
        Tolva_Value const* const pxTagged = xBag.GetAttributeData(8u);
        g_axRaised.push_back({uEvent, xValue.GetInt(), 0, pxTagged && pxTagged->GetBool()});
    }
    return true;
}

TEST_F(ClientEvents, ThreeKillsTwoTaggedRaiseTheKillEventThrice)
{
    StartRecording();
    Shared_StatTracker::SetPreEventCallback(RecordTagged);
    ZT_Message_ApplyAttackScore xKills;
    xKills.m_uDamagingItem = xKills.m_uFiringItem = 2;
    xKills.m_usFlags = ZT_AttackFlags::kuDamaged;
    xKills.m_ucKills = 3;
    xKills.m_ucDirectKills = 3;
    xKills.m_ucTaggedKills = 2;
    xKills.m_axEnemyTypes = {{1, 3}};
    Z::ApplyAttackScore(xKills);
    // Three kills come as three events of value 1 and not as one of value 3, because each carries
    // its own tagged mark. The tagged ones come first: indexes 0 and 1, then an untagged one.
    ASSERT_EQ(g_axRaised.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(g_axRaised[i].iValue, 1) << i;
        EXPECT_EQ(g_axRaised[i].bSurplus, i < 2) << i << ": tagged";
    }
}

TEST_F(ClientEvents, FallingContainersRaiseEachSurplusKillWithTheSurplusStatisticsHeld)
{
    Stat("CHANDELIER_DROP_KILL", {{"Event", 111}});
    StartRecording();
    // One container of kind 8 with three kills gives three events: one for the container and two
    // for the kills beyond the first. During those two the surplus statistic is locked, which the
    // callback has to sample at that moment.
    Z::HandleContainerDestruction(8, 1, 3, false, false);
    Z::HandleContainerDestruction(2, 2, 5, false, false); // not a falling kind: no surplus
    Z::HandleContainerDestruction(4, 0, 2, false, false); // nothing destroyed
    Z::HandleWeakPointDestroyed(1, 2, true, false);
    Z::HandleWeakPointDestroyed(2, 0, true, false);
    // Three from the first call, one each from the second call and the first weak point. The calls
    // with a count of 0 raise nothing.
    ASSERT_EQ(g_axRaised.size(), 5u);
    EXPECT_EQ(g_axRaised[0].iValue, 1);
    EXPECT_FALSE(g_axRaised[0].bSurplus);
    EXPECT_TRUE(g_axRaised[1].bSurplus && g_axRaised[2].bSurplus);
    EXPECT_EQ(g_axRaised[3].uContainerType, 2u);
    EXPECT_EQ(g_axRaised[3].iValue, 2);
    EXPECT_EQ(g_axRaised[4].uEvent, 128u);
    EXPECT_EQ(g_axRaised[4].uContainerType, 1u);
    EXPECT_FALSE(Shared_StatTracker::GetStatisticLocked(uZT_CHANDELIER_DROP_KILL)) << "unlocked again";
}

// What actors tell the statistics: their equipment's use and a death.
struct Actors : World
{
    std::vector<unsigned int> auFired;
    std::vector<unsigned int> auArtillery;
    std::vector<unsigned int> auHealed;
    std::vector<std::pair<unsigned int, unsigned int>> axKillers;
    unsigned int uPassed = 0;
    void NotifyWeaponFired(unsigned int uGuid) override { auFired.push_back(uGuid); }
    void NotifyArtilleryFired(unsigned int uGuid) override { auArtillery.push_back(uGuid); }
    void SetHealingItemUsed(unsigned int uGuid) override { auHealed.push_back(uGuid); }
    // Actor 40 belongs to player 7, actor 41 to player 8; 42 has no client actor.
    bool GetClientActorPlayer(unsigned int uActor, unsigned int& ruPlayer) const override
    {
        // Leaves ruPlayer alone on failure. Besides 42 this also covers 999, the guid the death
        // cases use for no instigator.
        if (uActor != 40 && uActor != 41)
            return false;
        ruPlayer = uActor == 40 ? 7u : 8u;
        return true;
    }
    void PassKillToMultiplayerMessages(ZT_EntityDamage_ApplyToEntity const&) override { ++uPassed; }
    void ShowKiller(unsigned int uPlayer, unsigned int uItem) override { axKillers.push_back({uPlayer, uItem}); }
};

// Plays a local player 7 whose actor is 20, so events for actor 20 must show and those for another
// actor must not.
struct ActorEvents : ClientEvents
{
    Actors xActors;
    ZT_Player xLocal{7};
    unsigned int uMode = 0;
    void SetUp() override
    {
        ClientEvents::SetUp();
        uMode = ZT_Settings::GetGameMode();
        Z::Test_Reset();
        // Comes after ClientEvents::SetUp, which installed its own xWorld. Both worlds exist in
        // this fixture, but only xActors is asked from here on.
        N::Set(&xActors);
        xActors.xAttacker.m_uPlayerInfo = 60;
        xLocal.SetActor(20, nullptr);
        ZT_Game_Core::SetLocalPlayer(&xLocal);
        StartRecording();
    }
    void TearDown() override
    {
        // The local player is a member of the fixture, so the game core must let go of it before
        // the fixture is destroyed.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Z::Test_Reset();
        ZT_Settings::SetGameMode(uMode);
        ClientEvents::TearDown();
    }
    static Z::EquipmentAction Use(unsigned int uKind, unsigned int uActor, unsigned int uItem)
    {
        Z::EquipmentAction x;
        x.m_uInstanceKind = uKind;
        x.m_uActorGuid = uActor;
        x.m_uItemHash = uItem;
        x.m_uShot = 5;
        x.m_fSettleTime = 2.0f;
        return x;
    }
};

TEST_F(ActorEvents, EquipmentUseByKind)
{
    typedef Z::EquipmentAction A;
    Z::EquipmentAction xShot = Use(A::kuFire, 20, 2);
    xShot.m_uAimingState = 3;
    xShot.m_bEmptyLung = xShot.m_bLastFlag = true;
    EXPECT_TRUE(Z::EquipmentActionCallback(xShot));
    ASSERT_EQ(Z::GetNumScoreNodes(), 1u);
    Z::ScoreNode const* const pxNode = Z::FindScoreNode(5u);
    EXPECT_EQ(pxNode->m_fTimeRemaining, 2.0f);
    // The mask covers all attack type bits, so comparing with kuScoped alone proves the type is
    // the standard one, whose value is 0.
    EXPECT_EQ(pxNode->m_usFlags & (ZT_AttackFlags::kuScoped | ZT_AttackFlags::kuAttackTypeMask), ZT_AttackFlags::kuScoped)
        << "aiming state 3 is scoped; a standard attack";
    EXPECT_NE(pxNode->m_uShotFlagsA & (1u << 16), 0u) << "empty lung";
    EXPECT_EQ(pxNode->m_uShotFlagsA & (1u << 23), 0u) << "not down the sights";
    EXPECT_EQ(pxNode->m_ucExtraFlags, 4u) << "the last flag";
    EXPECT_EQ(xActors.auFired, (std::vector<unsigned int>{20}));
    EXPECT_TRUE(Events().empty());

    EXPECT_TRUE(Z::EquipmentActionCallback(Use(A::kuProjectile, 20, 9))); // a launcher: category 9
    EXPECT_TRUE(Z::EquipmentActionCallback(Use(A::kuProjectile, 21, 4))); // another actor's grenade
    EXPECT_TRUE(Z::EquipmentActionCallback(Use(A::kuPlacement, 20, 10)));
    EXPECT_EQ(xActors.auArtillery, (std::vector<unsigned int>{20}));
    // The two events come from actor 20's launcher and his placed item. The grenade of actor 21 is
    // accepted with true but raises nothing here.
    EXPECT_EQ(Events(), (std::vector<unsigned int>{77, 77})) << "only the local player's actor";
    g_axRaised.clear();
    EXPECT_TRUE(Z::EquipmentActionCallback(Use(A::kuHealingItem, 21, 30)));
    EXPECT_TRUE(Z::EquipmentActionCallback(Use(A::kuHealingItem, 20, 30)));
    // A kind the callback does not handle still returns true and changes nothing: no event, no
    // healing mark and no node.
    EXPECT_TRUE(Z::EquipmentActionCallback(Use(64, 20, 30)));
    EXPECT_EQ(Events(), (std::vector<unsigned int>{76}));
    EXPECT_EQ(xActors.auHealed, (std::vector<unsigned int>{21, 20})) << "the server marks every user";
    // Only the shot opened a node. Projectiles, placed items and healing leave the count alone.
    EXPECT_EQ(Z::GetNumScoreNodes(), 1u);
}

TEST_F(ActorEvents, DeathsShowTheLocalPlayersKiller)
{
    struct Case
    {
        char const* szName;
        int iMode;
        unsigned int uVictim;
        unsigned int uInstigator;
        unsigned int uSource;
        unsigned int uEvents21;
        unsigned int uPassed;
        // An instigator of 999 means none, and the source is used instead: source 41 belongs to
        // player 8, so {8, 0x77} is shown. Instigator 42 is a real guid without a client actor, so
        // it does not fall back to the source. {999, 0} is what is shown when there is no killer
        // to name.
        std::vector<std::pair<unsigned int, unsigned int>> axKillers;
    } const axCases[] = {
        {"killed by another player", GAMEMODE_DEATHMATCH, 20, 999, 41, 1, 1, {{8, 0x77}}},
        {"killed by himself", GAMEMODE_DEATHMATCH, 20, 40, 41, 1, 1, {{999, 0}}},
        {"killer without a client actor", GAMEMODE_DEATHMATCH, 20, 42, 41, 1, 0, {{999, 0}}},
        {"another player died", GAMEMODE_DEATHMATCH, 30, 41, 41, 0, 1, {}},
        {"campaign death", GAMEMODE_CAMPAIGN, 20, 41, 41, 1, 0, {{999, 0}}},
        {"campaign enemy died", GAMEMODE_CAMPAIGN, 30, 20, 20, 0, 0, {}},
    };
    for (Case const& rxCase : axCases)
    {
        g_axRaised.clear();
        xActors.axKillers.clear();
        xActors.uPassed = 0;
        // The kill is passed on to the multiplayer messages only outside the campaign and only
        // when a killer was found. The local player's own death raises its event in both modes.
        ZT_Settings::SetGameMode(rxCase.iMode);
        ZT_EntityDamage_ApplyToEntity xResult;
        xResult.m_uVictimGuid = rxCase.uVictim;
        xResult.m_uInstigatorGuid = rxCase.uInstigator;
        xResult.m_uSourceGuid = rxCase.uSource;
        xResult.m_uItemHash = 0x77;
        Z::ApplyKillScore(xResult);
        EXPECT_EQ(Events().size(), rxCase.uEvents21) << rxCase.szName;
        EXPECT_EQ(xActors.uPassed, rxCase.uPassed) << rxCase.szName;
        EXPECT_EQ(xActors.axKillers, rxCase.axKillers) << rxCase.szName;
    }
}
} // namespace zt_stattracker_killrecords_test
