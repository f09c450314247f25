/*
 * Checks two kinds of trigger that watch game settings. The profile trigger is updated frame by
 * frame while a setting flips, and the events it sends are read from a shared log. The state
 * trigger's condition bits are tested on hand-made facts first and then on the live settings,
 * where it tests once and goes inactive. Both have their records written, read back, given other
 * versions and cut short. The settings live in statics, so a test must set them before it calls
 * Update, and the fixture puts them back afterwards.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_conditiontriggers_test
{
using Tolva_TriggerTestSupport::Bytes;
using Tolva_TriggerTestSupport::g_xLog;
using Log = std::vector<std::string>;
using Profile = ZT_ServerEntity_ProfileTrigger;
using State = ZT_ServerEntity_StateTrigger;

// Events 1, 2 and 4 send 101, 102 and 104 to receiver 7000.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    // The base fixture is set up first and torn down last, so the event blocks and the settings
    // are only touched while its support is in place.
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::EventBlocks({1, 2, 4});
    }
    // The co-op flag, the tutorial section flag and the profile are static and outlive the test;
    // left changed, they would decide conditions in whatever test runs next.
    void TearDown() override
    {
        ZT_Settings::Test_Reset();
        ZT_Multiplayer_Game::SetCOOPGame(false);
        ZT_Player::s_bInitialTutorialSectionActive = false;
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled = m_bTutorials;
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
    // Read while the fixture object is constructed, which is before SetUp and the test body, so it
    // holds the value from before SetSetting could change it.
    bool const m_bTutorials = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled;
};

// Every setting other than the initial tutorial section ends in the tutorials flag. That includes
// setting 3, whose case expects no event whichever way the flag stands.
void SetSetting(unsigned int uSetting, bool bOn)
{
    if (uSetting == Profile::kuSettingInitialTutorialSection)
        ZT_Player::s_bInitialTutorialSectionActive = bOn;
    else
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled = bOn;
}

template <class T>
Bytes RecordOf(T const& rxTrigger)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxTrigger.WriteToChunkStream(xOut);
    return Tolva_TriggerTestSupport::Written(xOut);
}

// ruUsed is filled in whether or not the read succeeds, so a caller can also check how far a
// refused or shortened read went.
template <class T>
bool ReadInto(T& rxTrigger, Bytes const& xBytes, unsigned int& ruUsed)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxTrigger.ReadFromChunkStream(xIn);
    ruUsed = xIn.GetPosition();
    return bRead;
}

// Works on a copy, so the caller's record stays whole for the next case. Only the first byte is
// replaced, which is the low byte of the little-endian version word; this is enough for versions
// up to 255 while the other three bytes are 0. The record must not be empty.
Bytes VersionedAs(Bytes xBytes, unsigned int uVersion)
{
    xBytes[0] = static_cast<unsigned char>(uVersion);
    return xBytes;
}
} // namespace zt_conditiontriggers_test

using ZT_ConditionTriggersTest = zt_conditiontriggers_test::Fixture;

// Each frame sets the tested setting, then updates the trigger; the log is
// what reached the receiver (102 fired, 104 untriggered).
TEST_F(ZT_ConditionTriggersTest, ProfileTriggerFollowsItsSetting)
{
    using namespace zt_conditiontriggers_test;
    // One run of the trigger: xFrames holds the setting's value for each update, and xLog the
    // events expected over all of them together.
    struct Case
    {
        char const* szName;
        unsigned int uControl;
        unsigned int uExpected;
        std::vector<bool> xFrames;
        Log xLog;
        bool bActiveAfter;
    };
    std::string const kFired = "7000 got 102 from 9000", kUnTriggered = "7000 got 104 from 9000";
    // In the first case the setting is expected off. Frame 1 is off and fires, frame 2 is off but
    // already triggered and adds nothing, frame 3 is on and untriggers, and frame 4 adds nothing
    // again. The second case expects 7 and fires while the setting is on, so any non-zero value
    // here stands for on.
    Case const axCases[] = {
        {"tutorials expected off: fires while off, untriggers once on", 1, 0, {false, false, true, true}, {kFired, kUnTriggered}, true},
        {"tutorials expected on: fires again after each return", 1, 7, {true, false, true}, {kFired, kUnTriggered, kFired}, true},
        {"initial tutorial section expected on", 2, 1, {false, true}, {kFired}, true},
        {"setting 3 never fires", 3, 0, {false, true}, {}, true},
        {"the setting is the low byte only", 0x101, 0, {false}, {kFired}, true},
        {"bit 13: one test, fired, then off", 1 | Profile::kuFlagDeactivateAfterTest, 0, {false, true, false}, {kFired}, false},
        {"bit 13: one failed test, then off", 1 | Profile::kuFlagDeactivateAfterTest, 1, {false, true}, {}, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Profile xTrigger(9000);
        Tolva_TriggerTestSupport::SetEventTable(xTrigger, {1, 2, 4});
        xTrigger.Set(c.uControl, 0, c.uExpected);
        g_xLog.clear();
        for (bool const bOn : c.xFrames)
        {
            // The control word carries flags such as bit 13 beside the setting, so they are masked
            // off before the setting is chosen; 0x101 comes down to 1.
            SetSetting(c.uControl & Profile::kuSettingMask, bOn);
            xTrigger.Update();
        }
        EXPECT_EQ(c.xLog, g_xLog);
        EXPECT_EQ(c.bActiveAfter, xTrigger.IsEntityActive());
    }
}

TEST_F(ZT_ConditionTriggersTest, ProfileTriggerRecordsRoundTripAndRefuseDamage)
{
    using namespace zt_conditiontriggers_test;
    Profile xTrigger(9001);
    // Each of the three words gets a value other than 0, so a field lost in the record would show
    // against a new trigger's zeros.
    xTrigger.Set(2 | Profile::kuFlagTriggered, 0xABCD, 5);
    Bytes const xRecord = RecordOf(xTrigger);
    Profile xRead(9002);
    unsigned int uUsed = 0;
    ASSERT_TRUE(ReadInto(xRead, xRecord, uUsed));
    EXPECT_EQ(xRecord.size(), uUsed);
    // Writing the read trigger out again compares every stored field at once, including those not
    // checked by name.
    EXPECT_EQ(xRecord, RecordOf(xRead));
    EXPECT_EQ(0xABCDu, xRead.GetSecondWord());

    // An unknown version and every cut are refused; the fields stay.
    Profile xUnknown(9003);
    EXPECT_FALSE(ReadInto(xUnknown, VersionedAs(xRecord, 1), uUsed));
    EXPECT_EQ(0u, xUnknown.GetControlWord());
    // A new trigger is made for each cut, so nothing from an earlier read can hide a partial one.
    // The whole record holds 5 as the expected value; a 0 shows that the refused read did not
    // store it.
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Profile xCut(9004);
        bool const bRead = xCut.ReadFromChunkStream(rxIn);
        EXPECT_EQ(0u, xCut.GetExpectedValue());
        return bRead;
    });
}

// ConditionsHold is static and is handed all its facts, so this test needs neither the fixture nor
// the live settings.
TEST(ZT_StateTriggerTest, EverySetConditionMustHold)
{
    using namespace zt_conditiontriggers_test;
    ZT_StateTrigger_Facts xSolo;
    xSolo.uDifficultyHash = ZT_Difficulty::kuMedium;
    ZT_StateTrigger_Facts xCoop = xSolo;
    xCoop.bSinglePlayer = false;
    xCoop.bCoopGame = true;
    ZT_StateTrigger_Facts xAsymmetric = xCoop;
    xAsymmetric.bAsymmetricalCoop = true;
    // Still has bSinglePlayer false, copied from the co-op facts, so bit 0 can hold here only
    // through bSoloSurvival.
    ZT_StateTrigger_Facts xSurvival = xCoop;
    xSurvival.bSoloSurvival = true;
    ZT_StateTrigger_Facts xOptions = xSolo;
    xOptions.bTutorialsEnabled = xOptions.bAimAssist = xOptions.bBulletDrop = true;
    xOptions.uDifficultyHash = ZT_Difficulty::kuAuthenticPlus;
    ZT_StateTrigger_Facts xLastMan = xCoop;
    xLastMan.bAdversarialMP = true;
    xLastMan.uGameMode = GAMEMODE_LAST_MAN_STANDING;
    struct Case
    {
        char const* szName;
        unsigned int uControl;
        ZT_StateTrigger_Facts const& rxFacts;
        bool bHolds;
    };
    // Each selected bit must pass by itself, and with none selected nothing can fail. Bits 5 and 6
    // name different difficulties, and one hash cannot match both. Bits 9 and 1 together show the
    // rule as well: xOptions has the difficulty of bit 9 but is not a co-op game, so bit 1 fails
    // and the whole word with it.
    Case const axCases[] = {
        {"nothing selected", 0, xCoop, true},
        {"bits above 13 are not conditions", 0xFFFFC000u, xSolo, true},
        {"bit 0 in single player", 1u << 0, xSolo, true},
        {"bit 0 in co-op", 1u << 0, xCoop, false},
        {"bit 0 in solo survival", 1u << 0, xSurvival, true},
        {"bits 1 and 3 in asymmetrical co-op", (1u << 1) | (1u << 3), xAsymmetric, true},
        {"bits 1 and 3 in plain co-op", (1u << 1) | (1u << 3), xCoop, false},
        {"bits 1 and 3 in single player", (1u << 1) | (1u << 3), xSolo, false},
        {"bit 2 without competitive co-op", 1u << 2, xCoop, false},
        {"options 4, 10 and 13 on", (1u << 4) | (1u << 10) | (1u << 13), xOptions, true},
        {"option 10 off", 1u << 10, xSolo, false},
        {"bit 6 names Medium", 1u << 6, xSolo, true},
        {"bit 5 is not Medium", 1u << 5, xSolo, false},
        {"bits 5 and 6 never pass together", (1u << 5) | (1u << 6), xSolo, false},
        {"bit 9 names the last difficulty", 1u << 9, xOptions, true},
        {"bit 9 with the rest failing", (1u << 9) | (1u << 1), xOptions, false},
        {"bits 11 and 12 in Last Man Standing", (1u << 11) | (1u << 12), xLastMan, true},
        {"bit 12 elsewhere", 1u << 12, xCoop, false},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(c.bHolds, State::ConditionsHold(c.uControl, c.rxFacts)) << c.szName;
}

// One test at the first update on the live settings, then inactive.
TEST_F(ZT_ConditionTriggersTest, StateTriggerTestsOnceAtItsFirstUpdate)
{
    using namespace zt_conditiontriggers_test;
    std::string const kFired = "7000 got 102 from 9010";
    struct Case
    {
        char const* szName;
        unsigned int uControl;
        unsigned int uGameMode;
        bool bCoop;
        Log xLog;
    };
    Case const axCases[] = {
        {"word 0 fires once", 0, GAMEMODE_CAMPAIGN, false, {kFired}},
        {"bits 1 and 3 in an asymmetrical co-op game", (1u << 1) | (1u << 3), GAMEMODE_OVERWATCH, true, {kFired}},
        {"bits 1 and 3 in a survival co-op game", (1u << 1) | (1u << 3), GAMEMODE_SURVIVAL, true, {}},
        {"bits 1 and 3 in asymmetrical single player", (1u << 1) | (1u << 3), GAMEMODE_OVERWATCH, false, {}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The mode and the co-op flag have to be in place before Update, because the trigger takes
        // its facts from them at that moment.
        ZT_Settings::SetGameMode(c.uGameMode);
        ZT_Multiplayer_Game::SetCOOPGame(c.bCoop);
        State xTrigger(9010);
        Tolva_TriggerTestSupport::SetEventTable(xTrigger, {1, 2, 4});
        xTrigger.SetControlWord(c.uControl);
        g_xLog.clear();
        xTrigger.Update();
        // The second update must add nothing: a trigger that tested again would log a second 102
        // in the cases that hold.
        xTrigger.Update();
        EXPECT_EQ(c.xLog, g_xLog);
        EXPECT_FALSE(xTrigger.IsEntityActive());
    }
}

TEST_F(ZT_ConditionTriggersTest, StateTriggerRecordsByVersion)
{
    using namespace zt_conditiontriggers_test;
    State xTrigger(9020);
    xTrigger.SetControlWord(0x2A);
    Bytes const xRecord = RecordOf(xTrigger);
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        bool bRead;
        unsigned int uUsed;
        unsigned int uControl;
    };
    // Version 0 uses only the 4 bytes of the version word and leaves the rest of the record
    // unread, so the control word stays at the 0x15 set before the read. The other two versions
    // replace it with 0x2A.
    Case const axCases[] = {
        {"version 1 whole", 1, true, static_cast<unsigned int>(xRecord.size()), 0x2A},
        {"version 0 holds only its version", 0, true, 4, 0x15},
        {"a later version reads like 1", 5, true, static_cast<unsigned int>(xRecord.size()), 0x2A},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        State xRead(9021);
        xRead.SetControlWord(0x15);
        unsigned int uUsed = 0;
        EXPECT_EQ(c.bRead, ReadInto(xRead, VersionedAs(xRecord, c.uVersion), uUsed));
        EXPECT_EQ(c.uUsed, uUsed);
        EXPECT_EQ(c.uControl, xRead.GetControlWord());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        State xCut(9022);
        bool const bRead = xCut.ReadFromChunkStream(rxIn);
        EXPECT_EQ(0u, xCut.GetControlWord());
        return bRead;
    });
}
