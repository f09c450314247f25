// The game's static message payloads: defaults, every stored version that
// matters, the newest layout written and read back, damaged payloads.
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace ZT_StaticMessage_Payloads_Test
{
// Builds payload byte strings by hand and runs them through the message types' static Initialise,
// ReadFromChunkStream and WriteToChunkStream. Stored assembles the input, Read turns it into a
// record that starts from Defaults, and Written turns a record back into bytes. Tests on older
// versions compare fields and the number of bytes consumed, while the round trips feed the
// writer's output to the reader and compare both records in written form. The helpers share no
// state, so the tests can run in any order.
typedef std::vector<unsigned char> Bytes;

// Little-endian words and single bytes, in order.
struct Stored
{
    Bytes xBytes;
    // Appends the lowest byte first whatever the host's byte order, so W(0x0102) adds 02 01 00 00.
    // Returning a reference lets calls chain on a temporary, which lives until the end of the full
    // expression; that is long enough for Read to use its xBytes or for a Case to copy them.
    Stored& W(uint32_t u)
    {
        for (int i = 0; i < 4; ++i)
            xBytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
        return *this;
    }
    Stored& F(float f)
    {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        return W(u);
    }
    Stored& B(unsigned char uc)
    {
        xBytes.push_back(uc);
        return *this;
    }
};

// Gives a record as Initialise leaves it, with nothing owed to what the memory held before.
template <class T>
T Defaults()
{
    T xRecord;
    // The 0xCD fill makes a field that Initialise does not set show up as garbage; without it such
    // a field might be zero by chance and pass a check for 0.
    std::memset(static_cast<void*>(&xRecord), 0xCD, sizeof xRecord);
    T::Initialise(xRecord);
    return xRecord;
}

// Reads the stored bytes into a record holding its defaults; the bytes
// consumed go to *puConsumed.
template <class T>
bool Read(Bytes const& xBytes, T& rxRecord, unsigned int* puConsumed = nullptr)
{
    // Resetting first lets callers pass an uninitialised or reused record, and a field the stored
    // version lacks then shows its default, not a leftover from an earlier read.
    rxRecord = Defaults<T>();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = T::ReadFromChunkStream(xIn, rxRecord);
    // The position is reported for a failed read too, so the result must be checked before the
    // count is relied on.
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

template <class T>
Bytes Written(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    T::WriteToChunkStream(xOut, rxRecord);
    // GetPosition is the number of bytes written. They are copied out here because the stream, and
    // its buffer with it, ends with this function.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
bool SameBytes(T const& rxA, T const& rxB)
{
    // Field by field through the newest writer: the records' padding bytes
    // are not theirs to compare (a copy need not keep them).
    return Written(rxA) == Written(rxB);
}

// The written form reads back whole and to the same record.
template <class T>
void ExpectRoundTrip(T const& rxRecord, char const* pcName)
{
    Bytes const xBytes = Written(rxRecord);
    T xRead;
    unsigned int uConsumed = 0;
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only; the
    // calling test goes on with its next record. The name tells which record failed.
    ASSERT_TRUE(Read(xBytes, xRead, &uConsumed)) << pcName;
    // Consuming exactly what was written shows that reader and writer agree on the length, which
    // equal fields alone would not show.
    EXPECT_EQ(xBytes.size(), uConsumed) << pcName;
    EXPECT_TRUE(SameBytes(rxRecord, xRead)) << pcName;
}
} // namespace ZT_StaticMessage_Payloads_Test

using namespace ZT_StaticMessage_Payloads_Test;

TEST(ZT_StaticMessagePayloadsTest, DefaultsAreTheDesignersStartingValues)
{
    EXPECT_EQ(999u, Defaults<ZT_Message_ShootAtTarget>().m_uTargetGuid);
    EXPECT_TRUE(Defaults<ZT_Message_ShootAtTarget>().m_bShoot);
    ZT_Message_ForceState const xForce = Defaults<ZT_Message_ForceState>();
    EXPECT_EQ(3, xForce.m_iInventorySlot);
    EXPECT_EQ(4, xForce.m_iStance);
    EXPECT_FALSE(xForce.m_bApplyStance || xForce.m_bAiming || xForce.m_bForwardToClients);
    ZT_Message_EndLevel const xEnd = Defaults<ZT_Message_EndLevel>();
    EXPECT_TRUE(xEnd.m_bEndGame);
    EXPECT_EQ(999u, xEnd.m_uGuid);
    ZT_Message_GiveItem const xGive = Defaults<ZT_Message_GiveItem>();
    EXPECT_EQ(1u, xGive.m_uCount);
    EXPECT_TRUE(xGive.m_abFlags[0] && xGive.m_abFlags[1]);
    // Five words of 32 bits cover controls 0 to 159, the range that GetControlFlagged is tested
    // against further down.
    EXPECT_EQ(5u, Defaults<ZT_Message_DisableControls>().m_uWordCount);
    EXPECT_FLOAT_EQ(100.0f, Defaults<ZT_Message_SetMaxSpeed>().m_fMaxSpeed);
    EXPECT_FLOAT_EQ(-1.0f, Defaults<ZT_Message_AddCentreScreenMessage>().m_fDisplayTime);
    EXPECT_EQ(-1, Defaults<ZT_Message_PickUpCollectible>().m_iIndex);
    EXPECT_EQ(1, Defaults<ZT_Message_AllowAttackScores>().m_iAllow);
    EXPECT_FLOAT_EQ(1.0f, Defaults<ZT_Message_AI_RegisterLKPDetection>().m_afValues[0]);
    ZT_Message_ModifyTeamAIGoals const xGoals = Defaults<ZT_Message_ModifyTeamAIGoals>();
    EXPECT_EQ(999u, xGoals.m_uD);
    EXPECT_EQ(999u, xGoals.m_uJ);
    // Unlike its neighbours m_uD and m_uJ this one starts at 0, not 999. Because of the fill in
    // Defaults, the 0 must have been set by Initialise.
    EXPECT_EQ(0u, xGoals.m_uG);
    ZT_Message_Spawn const xSpawn = Defaults<ZT_Message_Spawn>();
    EXPECT_TRUE(xSpawn.m_bFlag);
    EXPECT_EQ(999u, xSpawn.m_xSpawn.m_uGuid);
    EXPECT_EQ(0u, Defaults<ZT_Message_StowWeapon>().m_ucUnused);
}

TEST(ZT_StaticMessagePayloadsTest, ShootAtTargetVersions)
{
    struct Case
    {
        char const* pcName;
        Bytes xStored;
        bool bShoot;
        unsigned int uConsumed;
    };
    // The sizes are the version word (4) plus the target (4), then nothing in version 0, a switch
    // with 3 padding bytes in version 1 (12 in all), and the switch alone from version 2 (9). The
    // 0 byte after the version 0 target must stay unread: taken as the switch, it would turn
    // shooting off.
    Case const axCases[] = {
        {"v0: the target only, shooting", Stored().W(0).W(77).B(0).xBytes, true, 8},
        {"v1: the switch, 3 padding", Stored().W(1).W(77).B(0).B(9).B(9).B(9).xBytes, false, 12},
        {"v2: the switch alone", Stored().W(2).W(77).B(0).xBytes, false, 9},
        {"v9: still the target and switch", Stored().W(9).W(77).B(0).xBytes, false, 9},
    };
    for (Case const& c : axCases)
    {
        ZT_Message_ShootAtTarget xRecord;
        unsigned int uConsumed = 0;
        ASSERT_TRUE(Read(c.xStored, xRecord, &uConsumed)) << c.pcName;
        EXPECT_EQ(77u, xRecord.m_uTargetGuid) << c.pcName;
        EXPECT_EQ(c.bShoot, xRecord.m_bShoot) << c.pcName;
        EXPECT_EQ(c.uConsumed, uConsumed) << c.pcName;
    }
}

TEST(ZT_StaticMessagePayloadsTest, ReadersMendWhatTheyMust)
{
    ZT_Message_ForceState xForce;
    // The stored 1 comes back as the inventory slot, while the stored 7 is replaced by stance 4,
    // which is also the default.
    ASSERT_TRUE(Read(Stored().W(3).W(1).W(7).B(1).B(1).B(0).B(0).B(1).xBytes, xForce));
    EXPECT_EQ(4, xForce.m_iStance);
    EXPECT_EQ(1, xForce.m_iInventorySlot);
    EXPECT_TRUE(xForce.m_bAiming && xForce.m_bApplyStance && xForce.m_bForwardToClients);

    ZT_Message_PickUpCollectible xCollectible;
    // The index 3 is kept as stored, but the type 9 is turned into -1 and the read still succeeds.
    ASSERT_TRUE(Read(Stored().W(2).W(3).W(9).xBytes, xCollectible));
    EXPECT_EQ(3, xCollectible.m_iIndex);
    EXPECT_EQ(-1, xCollectible.m_iType);

    // Seven words stored: all consumed, five kept, the count stays five.
    ZT_Message_DisableControls xControls;
    // The version, the count and seven words make 4 + 4 + 7 * 4 = 36 bytes. All seven must be
    // consumed although only five fit, or whatever follows the payload would be read from the
    // wrong place; the 0xEE after them stays unread.
    unsigned int uConsumed = 0;
    ASSERT_TRUE(Read(Stored().W(0).W(7).W(1).W(2).W(3).W(4).W(5).W(6).W(7).W(0xEE).xBytes, xControls, &uConsumed));
    EXPECT_EQ(36u, uConsumed);
    EXPECT_EQ(5u, xControls.m_uWordCount);
    EXPECT_EQ(5u, xControls.m_auMasks[4]);
    // Control 37 is bit 5 of the second mask; controls past the masks are never flagged.
    xControls = Defaults<ZT_Message_DisableControls>();
    xControls.m_auMasks[1] = 1u << 5;
    EXPECT_TRUE(xControls.GetControlFlagged(37));
    // Control 5 is the same bit in the first mask, so this fails if the lookup ignores which word
    // a control belongs to. Control 160 is the first one past the five masks.
    EXPECT_FALSE(xControls.GetControlFlagged(5));
    EXPECT_FALSE(xControls.GetControlFlagged(160));
    // A count the bytes cannot hold is damage.
    EXPECT_FALSE(Read(Stored().W(0).W(0x40000000u).W(1).xBytes, xControls));
    // 0x40000000 words of 4 bytes are 2^32 bytes, which wraps to 0 in 32 bits, so a size check has
    // to withstand the multiplication. The one word that was present must not reach the masks.
    EXPECT_EQ(0u, xControls.m_auMasks[0]);
}

// A description is three words, 12 bytes, and the record has room for fifteen.
TEST(ZT_StaticMessagePayloadsTest, WaveDescriptionsStayInTheirRecord)
{
    struct Case
    {
        char const* pcName;
        uint32_t uVersion, uCount;
        unsigned int uConsumed;
        uint32_t uKept, uEnemies;
    };
    // Versions 0 and 1 store all fifteen slots whatever the count, so with two used the other 13 *
    // 12 bytes and a 60-byte block are still consumed: 248 bytes in version 0, and 252 in version
    // 1 with its wave count. Version 2 ends after the records given, 36 bytes for two. With a
    // count of 20 it reads 12 + 180 = 192 bytes and keeps 15.
    Case const axCases[] = {
        {"v0: two, then the unused block", 0, 2, 4 + 4 + 2 * 12 + 13 * 12 + 60, 2, 0},
        {"v1: wave count too", 1, 2, 4 + 4 + 4 + 2 * 12 + 13 * 12 + 60, 2, 6},
        {"v2: only the records given", 2, 2, 4 + 4 + 4 + 2 * 12, 2, 6},
        {"v2: more than fifteen stop at fifteen", 2, 20, 4 + 4 + 4 + 15 * 12, 15, 6},
    };
    for (Case const& c : axCases)
    {
        Stored xStored;
        xStored.W(c.uVersion).W(c.uCount);
        if (c.uVersion >= 1)
            xStored.W(6);
        // Each word holds its own place, counted from 1, so the first description must read hash 1
        // and number 3; a reader starting one word off would show 2 and 4. The 480 bytes exceed
        // what any case consumes, so no read is cut short.
        for (uint32_t u = 0; u < 20 * 3 + 60; ++u)
            xStored.W(u + 1);
        ZT_Message_Incoming_Wave_Description xWave;
        unsigned int uConsumed = 0;
        ASSERT_TRUE(Read(xStored.xBytes, xWave, &uConsumed)) << c.pcName;
        EXPECT_EQ(c.uConsumed, uConsumed) << c.pcName;
        EXPECT_EQ(c.uKept, xWave.m_uNumDescriptions) << c.pcName;
        EXPECT_EQ(c.uEnemies, xWave.m_uWaveEnemyCount) << c.pcName;
        EXPECT_EQ(1u, xWave.m_axDescriptions[0].m_uBlueprintHash) << c.pcName;
        EXPECT_EQ(3u, xWave.m_axDescriptions[0].m_uNumber) << c.pcName;
    }
    ZT_Message_Incoming_Wave_Description xWave;
    // Version 3 has no description count: the 8 right after the version is the enemy count, and
    // the next two words go to m_auDisplay.
    ASSERT_TRUE(Read(Stored().W(3).W(8).W(1).W(2).xBytes, xWave));
    EXPECT_EQ(0u, xWave.m_uNumDescriptions);
    EXPECT_EQ(8u, xWave.m_uWaveEnemyCount);
    EXPECT_EQ(2u, xWave.m_auDisplay[1]);
}

TEST(ZT_StaticMessagePayloadsTest, PromptIdentifiers)
{
    uint32_t const* const puList = ZT_Message_HUD_Notification_Request_Base::GetPromptHashList();
    ZT_Message_Add_Tutorial_Prompt xPrompt = Defaults<ZT_Message_Add_Tutorial_Prompt>();
    struct Case
    {
        uint32_t uHash;
        unsigned int uExpected;
    };
    // GetEnumValue gives the hash's index in the prompt list, so entry 77 must answer 77. A hash
    // that is not found answers 147, one past the 146 expected for the third case.
    for (Case const& c : {Case{0x80D56078u, 0}, Case{0x4913C256u, 2}, Case{0x978D4BC8u, 146}, Case{puList[77], 77}, Case{0x12345678u, 147}})
    {
        xPrompt.m_uPromptHash = c.uHash;
        EXPECT_EQ(c.uExpected, xPrompt.GetEnumValue()) << std::hex << c.uHash;
    }
    // Below version 12 the prompt is not stored; 12 has one switch, 13 both.
    ASSERT_TRUE(Read(Stored().W(11).W(0x80D56078u).xBytes, xPrompt));
    // The loop above left 0x12345678 in this field; the 0 comes from the reset in Read, as the
    // stored hash is not taken.
    EXPECT_EQ(0u, xPrompt.m_uPromptHash);
    ASSERT_TRUE(Read(Stored().W(12).W(0x80D56078u).B(1).B(1).xBytes, xPrompt));
    EXPECT_TRUE(xPrompt.m_abFlags[0]);
    // The payload does hold a second 1, but version 12 stops after one switch, so the default
    // false remains.
    EXPECT_FALSE(xPrompt.m_abFlags[1]);
}

TEST(ZT_StaticMessagePayloadsTest, SpawnReadsBothLayoutsToTheSameFields)
{
    ZT_Message_Spawn xWritten = Defaults<ZT_Message_Spawn>();
    xWritten.m_xSpawn.m_uGuid = 4242;
    xWritten.m_xSpawn.m_auWords[1] = 8;
    xWritten.m_iValue = -6;
    xWritten.m_bFlag = false;
    // The nested part is written on its own, so the older layouts below can be put together around
    // the same bytes that the current writer produces.
    Bytes const xEngine = Written(xWritten.m_xSpawn);
    struct Case
    {
        char const* pcName;
        Bytes xStored;
        bool bFlag;
    };
    // Builds the older order: the message's version, the engine part, the int, then the given
    // tail. The current writer puts the engine part first and its own version after it, so the
    // reader has to tell the two orders apart.
    auto const Old = [&](uint32_t uVersion, std::initializer_list<unsigned char> xTail) {
        Bytes xBytes = Stored().W(uVersion).xBytes;
        xBytes.insert(xBytes.end(), xEngine.begin(), xEngine.end());
        Stored xFields;
        xFields.W(static_cast<uint32_t>(-6));
        for (unsigned char const uc : xTail)
            xFields.B(uc);
        xBytes.insert(xBytes.end(), xFields.xBytes.begin(), xFields.xBytes.end());
        return xBytes;
    };
    // With an empty tail the switch keeps its default, true. In the 1002 and 1003 tails the switch
    // is 0 and the padding is 9, so taking a padding byte for the switch would give true and fail.
    Case const axCases[] = {
        {"written: engine part, then 1004", Written(xWritten), false},
        {"1001 first: the int only", Old(1001, {}), true},
        {"1002 first: int, switch, 3 padding", Old(1002, {0, 9, 9, 9}), false},
        {"1003 first: the same", Old(1003, {0, 9, 9, 9}), false},
    };
    for (Case const& c : axCases)
    {
        ZT_Message_Spawn xRead;
        unsigned int uConsumed = 0;
        ASSERT_TRUE(Read(c.xStored, xRead, &uConsumed)) << c.pcName;
        // The whole payload has to be used up, including the three padding bytes, which the field
        // checks below cannot see.
        EXPECT_EQ(c.xStored.size(), uConsumed) << c.pcName;
        EXPECT_EQ(4242u, xRead.m_xSpawn.m_uGuid) << c.pcName;
        EXPECT_EQ(8u, xRead.m_xSpawn.m_auWords[1]) << c.pcName;
        EXPECT_EQ(-6, xRead.m_iValue) << c.pcName;
        EXPECT_EQ(c.bFlag, xRead.m_bFlag) << c.pcName;
    }
}

TEST(ZT_StaticMessagePayloadsTest, UnknownVersionsKeepDefaultsAndCutPayloadsChangeNothing)
{
    // An unknown version is not a failure for these types: the read returns true and the four
    // words after it leave the fields alone. ShootAtTarget differs, as its version 9 is still read
    // like version 2.
    Bytes const xUnknown = Stored().W(99).W(1).W(2).W(3).W(4).xBytes;
    ZT_Message_EndLevel xEnd;
    ASSERT_TRUE(Read(xUnknown, xEnd));
    EXPECT_TRUE(SameBytes(Defaults<ZT_Message_EndLevel>(), xEnd));
    ZT_Message_ModifyTeamAIGoals xGoals;
    ASSERT_TRUE(Read(xUnknown, xGoals));
    EXPECT_TRUE(SameBytes(Defaults<ZT_Message_ModifyTeamAIGoals>(), xGoals));
    ZT_Message_GiveItem xGive;
    ASSERT_TRUE(Read(xUnknown, xGive));
    EXPECT_TRUE(SameBytes(Defaults<ZT_Message_GiveItem>(), xGive));
    ZT_Message_AwardXP xAward;
    ASSERT_TRUE(Read(xUnknown, xAward));
    EXPECT_EQ(0, xAward.m_iExperience);

    // Cut inside the fields: false, and the record keeps what it held.
    ZT_Message_GiveItem xCut;
    // Version 7 is followed by only two words, fewer than its fields need. Values read before the
    // cut must not show in the record, so it has to match the defaults that Read gave it.
    EXPECT_FALSE(Read(Stored().W(7).W(1).W(2).xBytes, xCut));
    EXPECT_TRUE(SameBytes(Defaults<ZT_Message_GiveItem>(), xCut));
    ZT_Message_Spawn xSpawn;
    // The version is one the reader knows, but the engine part that should follow is absent.
    EXPECT_FALSE(Read(Stored().W(1003).xBytes, xSpawn));
    EXPECT_TRUE(SameBytes(Defaults<ZT_Message_Spawn>(), xSpawn));
    ZT_Message_StowWeapon xStow;
    // Two bytes are too few even for the version word. The braces matter: Bytes(1, 0) would be a
    // single zero byte.
    EXPECT_FALSE(Read(Bytes{1, 0}, xStow));
}

TEST(ZT_StaticMessagePayloadsTest, NewestLayoutsReadBack)
{
    // The changed fields differ from their defaults, since Read starts from those and a field the
    // reader skipped would otherwise look right.
    ZT_Message_GiveItem xGive = Defaults<ZT_Message_GiveItem>();
    xGive.m_uEquipmentSelector = 2;
    xGive.m_uItemHash = 0xABCD;
    xGive.m_uCount = 3;
    xGive.m_abFlags[1] = false;
    xGive.m_uLast = 9;
    ExpectRoundTrip(xGive, "give item");
    ZT_Message_ModifyTeamAIGoals xGoals = Defaults<ZT_Message_ModifyTeamAIGoals>();
    xGoals.m_iGoalID = 4;
    xGoals.m_uA = 11;
    xGoals.m_bB = true;
    xGoals.m_iC = -2;
    xGoals.m_uH = 8;
    xGoals.m_uI = 12;
    xGoals.m_uJ = 13;
    ExpectRoundTrip(xGoals, "team goals");
    ZT_Message_ForceState xForce = Defaults<ZT_Message_ForceState>();
    xForce.m_iStance = 2;
    xForce.m_bApplyAiming = true;
    ExpectRoundTrip(xForce, "force state");
    ZT_Message_EndLevel xEnd = Defaults<ZT_Message_EndLevel>();
    xEnd.m_auValues[1] = 5;
    xEnd.m_bFlag = true;
    ExpectRoundTrip(xEnd, "end level");

// #T passes the type's name as the label, so a failure inside the shared helper still tells which
// message it was.
#define ZT_EXPECT_DEFAULTS_ROUND_TRIP(T) ExpectRoundTrip(Defaults<T>(), #T)
    // These trips mainly check that the written and consumed lengths agree; the values already
    // match before reading, because Read begins with the same defaults. A new field's value needs
    // a changed record like those above.
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_VersionOnly);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_GuidV0);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_WordV1);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SaveCheckpoint);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Squad_AddOrRemove_Member);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AddKnowledge);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_RemoveKnowledge);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SquadOrAI_Use_Turret);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_StopVehicle);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_DismountPassengers);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AI_RegisterLKPDetection);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Add_Tutorial_Prompt);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Remove_Tutorial_Prompt);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_ShootAtTarget);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SetMaxSpeed);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_DisableControls);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_LockZoom);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Design_RequestDamage);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Incoming_Wave_Description);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SetBulletCamOverrideBlueprint);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_PlayGUIFMV);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_PickUpCollectible);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AddCentreScreenMessage);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_RemoveCentreScreenMessage);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AirfieldRocketmanFireShot);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_BeginWaveChallenge);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AllowAttackScores);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AwardXP);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_VehicleChangeContainerState);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_TriggerMortarShotForAI);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SetAIGoalState);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Objective);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_AdjustRollAngle);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_GrantAchievement);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_PartisanBattleWon);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_ShootingRangeSessionInfo);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_SetStatisticLockStatus);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_OverrideHearing);
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_PhysicalObject_SetHealth);
    // This one nests the engine's payload, so the lengths of both parts must add up to what the
    // reader consumes.
    ZT_EXPECT_DEFAULTS_ROUND_TRIP(ZT_Message_Spawn);
#undef ZT_EXPECT_DEFAULTS_ROUND_TRIP
}
