// The server-settings option and preset blueprints: the parameters and
// their defaults, game-mode validity, the preset's named value entries, and
// the pages built through the default world from loaded blueprints.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings_Blueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zt_frontend_server_settings_blueprints_test
{
using SSB = ZT_FrontEnd_ServerSettings_Blueprints;

// Adds one parameter, whose stored kind follows the C++ type of the argument: 0 makes an integer,
// true a bool, 0x1111u an unsigned value and 1.5f a float. The literal's type therefore matters,
// since a reader that finds the wrong kind takes its default.
template <class T>
void SSBSet(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xEntry);
}

// A numbered list parameter (base00, base01, ...) of hashes.
void SSBList(Tolva_Blueprint& rxBlueprint, unsigned int uBase, std::vector<unsigned int> const& rxEntries)
{
    // Indices run from 0 without gaps, each written with kuListDigits digits. An empty vector adds
    // no parameter at all, which is how the "nothing" case below gets an option with no mode list.
    for (unsigned int u = 0; u < rxEntries.size(); ++u)
        SSBSet(rxBlueprint, Tolva_ConcatenateHashID(uBase, u, SSB::kuListDigits), rxEntries[u]);
}

// One preset value entry: the entry names the parameter holding the option
// id; that name with ".Value" holds the value.
void SSBPresetValue(Tolva_Blueprint& rxBlueprint, char const* szEntry, int iOption, int iValue)
{
    SSBSet(rxBlueprint, Tolva_GetHashID(szEntry), iOption);
    // The second name is built by carrying the first hash on over ".Value". SSBPresetValue(bp,
    // "Score", 0, 150) thus stores Score = 0 and Score.Value = 150. The tests also put the entry's
    // hash in the preset's values list, through which the reader finds the pair.
    SSBSet(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID(szEntry), ".Value"), iValue);
}

class FrontEndServerSettingsBlueprints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xSavedGame = ZT_Settings::s_xGame;
        Tolva_Blueprint_System::Initialise();
        ZT_FrontEnd_ServerSettings::Test_Reset();
        // With no world set, the pages use the default one, which reads the blueprints that Add
        // puts in the system. The last test depends on this.
        ZT_FrontEnd_ServerSettings_Neighbours::Set(nullptr);
    }
    void TearDown() override
    {
        // The pages are reset while the blueprint system is still up. The function pointer and
        // s_xGame are static, so values left in them would carry over into later tests of the same
        // process.
        ZT_FrontEnd_ServerSettings::Test_Reset();
        ZT_Game_Settings::s_pfnApplyDefaultSettingsFromBP = nullptr;
        Tolva_Blueprint_System::Shutdown();
        ZT_Settings::s_xGame = m_xSavedGame;
    }
    // Makes a blueprint and files it under its type. The type's map holds a pointer, so the
    // returned reference stays usable for adding parameters after further calls to Add. A parent
    // of 0 means none.
    static Tolva_Blueprint& Add(unsigned int uType, unsigned int uHash, unsigned int uParent = 0)
    {
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
        // CreateType is called for each blueprint, also when the type already exists. Buckets are
        // allocated only while the type has no blueprints, so a second Add does not allocate them
        // again over a filled map.
        if (pxType->GetBlueprints().GetCount() == 0)
            pxType->GetBlueprints().AllocateBuckets(8);
        auto* const pxBlueprint = new Tolva_Blueprint();
        // Only the parent's hash is recorded here. Tests that need inheritance or descent call
        // EstablishAllLinkage after their last Add of that type.
        pxBlueprint->SetHashIDs(uHash, uParent);
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
        return *pxBlueprint;
    }
    ZT_Game_Settings m_xSavedGame;
};

TEST_F(FrontEndServerSettingsBlueprints, OptionReadsItsParametersOrTheirDefaults)
{
    Tolva_Blueprint& rxFull = Add(SSB::kuOptionType, Tolva_GetHashID("ScoreLimit"));
    SSBSet(rxFull, SSB::kuOptionIdParameter, 0);
    SSBSet(rxFull, Tolva_GetHashID("category"), 2);
    SSBSet(rxFull, SSB::kuIntegralParameter, true);
    SSBSet(rxFull, SSB::kuTextPageParameter, 0x0033155Fu);
    SSBSet(rxFull, Tolva_GetHashID("text"), 0x1111u);
    SSBSet(rxFull, SSB::kuDescriptionParameter, 0x2222u);
    ZT_FrontEnd_OptionSource xFull;
    SSB::ReadOption(rxFull, xFull);
    EXPECT_EQ(xFull.xDefinition.uOption, 0u);
    EXPECT_EQ(xFull.xDefinition.iCategory, 2);
    EXPECT_TRUE(xFull.xDefinition.bIntegral);
    EXPECT_EQ(xFull.xDefinition.uTextPage, 0x0033155Fu);
    EXPECT_EQ(xFull.xDefinition.uNameText, 0x1111u);
    EXPECT_EQ(xFull.xDefinition.uDescriptionText, 0x2222u);
    // No switch and no mode list were given, so the mask is the default: 0x1ffff has bits 0 to 16
    // set, which allows modes 0 to 16.
    EXPECT_EQ(xFull.uModeValidity, 0x1ffffu);

    // A parameter of the wrong kind reads as missing.
    Tolva_Blueprint& rxBare = Add(SSB::kuOptionType, Tolva_GetHashID("Bare"));
    // The option id is read as an integer, so this float counts as absent and the id becomes 41,
    // one past the last real option, 40. The category falls back to 4, which the pages do not
    // list.
    SSBSet(rxBare, SSB::kuOptionIdParameter, 1.5f);
    ZT_FrontEnd_OptionSource xBare;
    SSB::ReadOption(rxBare, xBare);
    EXPECT_EQ(xBare.xDefinition.uOption, 41u);
    EXPECT_EQ(xBare.xDefinition.iCategory, 4);
    EXPECT_FALSE(xBare.xDefinition.bIntegral);
    EXPECT_EQ(xBare.xDefinition.uNameText, 0u);
}

TEST_F(FrontEndServerSettingsBlueprints, ModeValidityFromTheSwitchAndTheModeList)
{
    unsigned int const uTeamDeathMatch = ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH);
    unsigned int const uCapture = ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG);
    ASSERT_NE(uTeamDeathMatch, 0u);
    struct Case
    {
        char const* szName;
        int iSwitch; // -1 missing, 0 off, 1 on
        std::vector<unsigned int> xModes;
        unsigned int uMask;
    };
    // The switch outranks the list: off gives 0 even with a mode named. Otherwise each known hash
    // sets the bit of its mode. The last case shows that an unknown hash sets no bit but still
    // counts as a list, so the result is 0 and not the 0x1ffff of an option without one.
    Case const axCases[] = {
        {"nothing", -1, {}, 0x1ffffu},
        {"switched off", 0, {uTeamDeathMatch}, 0u},
        {"one mode", 1, {uTeamDeathMatch}, 1u << GAMEMODE_TEAM_DEATHMATCH},
        {"two modes", -1, {uTeamDeathMatch, uCapture}, (1u << GAMEMODE_TEAM_DEATHMATCH) | (1u << GAMEMODE_CAPTURE_THE_FLAG)},
        {"unknown mode only", -1, {0xDEADBEEFu}, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint& rxOption = Add(SSB::kuOptionType, Tolva_GetHashID(rxCase.szName));
        // With -1 the parameter is left out altogether, which is a different case from storing
        // false. The comparison makes the stored value a bool.
        if (rxCase.iSwitch >= 0)
            SSBSet(rxOption, SSB::kuValidParameter, rxCase.iSwitch == 1);
        SSBList(rxOption, SSB::kuModesListParameter, rxCase.xModes);
        EXPECT_EQ(SSB::ReadModeValidity(rxOption), rxCase.uMask) << rxCase.szName;
    }
}

TEST_F(FrontEndServerSettingsBlueprints, PresetValuesComeFromTheNamedEntriesAndOnlyDescendantsOfBaseCount)
{
    unsigned int const uBase = SSB::kuPresetBase;
    Tolva_Blueprint& rxBase = Add(SSB::kuPresetType, uBase);
    // The text page is set on Base alone, so finding it on Standard proves that the reader follows
    // the parent link.
    SSBSet(rxBase, SSB::kuTextPageParameter, 0x0033155Fu);
    Tolva_Blueprint& rxStandard = Add(SSB::kuPresetType, Tolva_GetHashID("Standard"), uBase);
    SSBSet(rxStandard, Tolva_GetHashID("text"), 0x3333u);
    SSBSet(rxStandard, SSB::kuSortOrderParameter, 5);
    SSBSet(rxStandard, Tolva_GetHashID("Default"), true);
    SSBPresetValue(rxStandard, "Score", 0, 150);
    SSBPresetValue(rxStandard, "Health", 33, 120);
    // An entry naming no parameter gives option 41 (ignored by the pages).
    SSBList(rxStandard, SSB::kuValuesListParameter,
            {Tolva_GetHashID("Score"), Tolva_GetHashID("Health"), Tolva_GetHashID("Missing")});
    // Hardcore has no parameters of its own and is a grandchild of Base, so it tests both descent
    // over two levels and inherited values. Loose has no parent and must be left out.
    Add(SSB::kuPresetType, Tolva_GetHashID("Hardcore"), Tolva_GetHashID("Standard"));
    Add(SSB::kuPresetType, Tolva_GetHashID("Loose"));
    // Linkage comes after the last Add, when each parent named by hash is present, and before the
    // read that depends on it.
    Tolva_Blueprint_System::EstablishAllLinkage(SSB::kuPresetType);

    std::vector<ZT_FrontEnd_PresetSource> axPresets;
    SSB::GetPresetSources(axPresets);
    ASSERT_EQ(axPresets.size(), 2u) << "Base itself and the blueprint outside it are no presets";
    // The order of the sources is not part of the contract, so Standard is found by its hash. The
    // size check above makes the other element the child.
    ZT_FrontEnd_PresetSource const& rxRead = axPresets[0].uHash == Tolva_GetHashID("Standard") ? axPresets[0] : axPresets[1];
    ZT_FrontEnd_PresetSource const& rxChild = &rxRead == &axPresets[0] ? axPresets[1] : axPresets[0];
    EXPECT_EQ(rxRead.uTextPage, 0x0033155Fu) << "inherited from Base";
    EXPECT_EQ(rxRead.uNameText, 0x3333u);
    EXPECT_EQ(rxRead.iSortOrder, 5);
    EXPECT_TRUE(rxRead.bDefault);
    // Score gives {0, 150} and Health {33, 120}. Missing is listed but has no parameters, so its
    // id falls back to 41 and its value to 0. The percentage 120 is still raw here, and becomes a
    // level only when applied to settings.
    std::vector<std::pair<unsigned int, int>> const axExpected = {{0u, 150}, {33u, 120}, {41u, 0}};
    EXPECT_EQ(rxRead.axValues, axExpected);
    EXPECT_EQ(rxChild.uHash, Tolva_GetHashID("Hardcore"));
    EXPECT_EQ(rxChild.axValues, axExpected) << "a preset under another keeps its values";
}

// Loaded blueprints reach the pages through the default world: the rows,
// the presets and the mode's default preset.
TEST_F(FrontEndServerSettingsBlueprints, DefaultWorldBuildsThePagesFromLoadedBlueprints)
{
    unsigned int const uTeamDeathMatch = ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH);
    Tolva_Blueprint& rxScore = Add(SSB::kuOptionType, Tolva_GetHashID("ScoreLimit"));
    SSBSet(rxScore, SSB::kuOptionIdParameter, 0);
    SSBSet(rxScore, Tolva_GetHashID("category"), 0);
    SSBSet(rxScore, SSB::kuIntegralParameter, true);
    Tolva_Blueprint& rxFriendly = Add(SSB::kuOptionType, Tolva_GetHashID("FriendlyFire"));
    SSBSet(rxFriendly, SSB::kuOptionIdParameter, 35);
    SSBSet(rxFriendly, Tolva_GetHashID("category"), 2);
    SSBList(rxFriendly, SSB::kuModesListParameter, {ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG)});
    Tolva_Blueprint& rxTooHigh = Add(SSB::kuOptionType, Tolva_GetHashID("Unknown"));
    SSBSet(rxTooHigh, SSB::kuOptionIdParameter, 77);
    SSBSet(rxTooHigh, Tolva_GetHashID("category"), 1);

    Add(SSB::kuPresetType, SSB::kuPresetBase);
    Tolva_Blueprint& rxPreset = Add(SSB::kuPresetType, Tolva_GetHashID("Standard"), SSB::kuPresetBase);
    SSBSet(rxPreset, Tolva_GetHashID("Default"), true);
    SSBList(rxPreset, SSB::kuModesListParameter, {uTeamDeathMatch});
    SSBPresetValue(rxPreset, "Score", 0, 150);
    SSBList(rxPreset, SSB::kuValuesListParameter, {Tolva_GetHashID("Score")});
    Tolva_Blueprint_System::EstablishAllLinkage(SSB::kuPresetType);

    // UpdateGameModeBasedSettings reaches the preset code through this pointer, so it must be set
    // before the call below.
    ZT_Game_Settings::s_pfnApplyDefaultSettingsFromBP = &ZT_FrontEnd_ServerSettings::ApplyDefaultSettingsFromBP;
    ZT_Settings::s_xGame = ZT_Game_Settings{};
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.UpdateGameModeBasedSettings();
    EXPECT_EQ(ZT_Settings::s_xGame.m_uScoreLimit, 150u) << "the mode's default preset";
    EXPECT_EQ(ZT_Settings::s_xGame.m_uPresetHash, Tolva_GetHashID("Standard"));

    ZT_FrontEnd_ServerSettings::Init();
    std::vector<ZT_FrontEnd_SettingDefinition> const& rxRows = ZT_FrontEnd_ServerSettings::GetCurrentRows();
    // Categories 1 and 2 have no row left after the filtering, so they get no header either.
    // Option 41 in row 0 marks the header.
    ASSERT_EQ(rxRows.size(), 2u) << "header 0 and the score limit; friendly fire is for another mode, 77 is no option";
    EXPECT_EQ(rxRows[0].uOption, 41u);
    EXPECT_EQ(rxRows[1].uOption, 0u);
    ASSERT_EQ(ZT_FrontEnd_ServerSettings::GetCurrentPresets().size(), 1u);
    // The selection is found by matching the preset hash that the update wrote into s_xGame, and
    // the working copy starts from the same settings.
    EXPECT_EQ(ZT_FrontEnd_ServerSettings::GetSelectedPreset(), 0);
    EXPECT_EQ(ZT_FrontEnd_ServerSettings::GetWorkingCopy().m_uScoreLimit, 150u);
    ZT_FrontEnd_ServerSettings::DeInit();

    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    // The old hash is cleared first, so the check shows that the update sets none. Standard lists
    // only team deathmatch and so is no default for capture the flag.
    ZT_Settings::s_xGame.m_uPresetHash = 0;
    ZT_Settings::s_xGame.UpdateGameModeBasedSettings();
    EXPECT_EQ(ZT_Settings::s_xGame.m_uPresetHash, 0u) << "no default preset for this mode";
}
} // namespace zt_frontend_server_settings_blueprints_test
