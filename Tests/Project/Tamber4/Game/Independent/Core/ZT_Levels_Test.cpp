/*
 * Tests how levels described by blueprints become sorted lists per game mode and grouping, and how
 * one level's parameters are read back. The fixture starts each test with an empty level table and
 * default settings, and AddLevel writes a level blueprint with its mission name, mode and optional
 * grouping. The list test adds its levels, calls ZT_Levels::Initialise and then queries the
 * filters. The other two tests skip Initialise and read levels by hash, mostly through
 * ZT_Levels_BP_Wrapper. Blueprints, settings, text pages and textures are global state, so what a
 * test puts there has to be gone before the next one runs.
 */
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cwchar>
#include <string>

#include <gtest/gtest.h>

namespace ZT_Levels_Test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// Hashes of level parameters, used as keys for Set. Set also takes a parameter by name, as the
// parameter test does with "TextPage".
constexpr unsigned int kuFilePath = 0xD4353BA1u;
constexpr unsigned int kuMission = 0x3FBE818Cu;
constexpr unsigned int kuGameMode = 0x96983C95u;
constexpr unsigned int kuGrouping = 0x55CE7487u;
constexpr unsigned int kuPublished = 0x5645A1EEu;

// Resets ZT_Levels and ZT_Settings both before and after each test, so neither a test of another
// suite nor an earlier one here leaves levels or a base mission behind. The base fixture is set up
// first and torn down last, so the blueprint helpers are there for the whole life of a test.
class ZT_LevelsFixture : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
    }
    void TearDown() override
    {
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }

    // Adds a level blueprint and returns it, so the caller can set further parameters on it. The
    // mode is stored as the hash of its mode blueprint, not as the enum value.
    static Tolva_Blueprint& AddLevel(unsigned int uLevel, char const* szMission, unsigned int uMode, unsigned int uGrouping)
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, uLevel);
        Tolva_String xMission(szMission);
        Set(rxLevel, kuMission, xMission);
        Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(uMode));
        // A grouping of 0 leaves the parameter out altogether, which is different from storing a
        // 0. Level 0x300 gets into grouping 3 this way.
        if (uGrouping)
            Set(rxLevel, kuGrouping, uGrouping);
        return rxLevel;
    }
};

TEST_F(ZT_LevelsFixture, ListsSortByMissionNameIgnoringCase)
{
    // Entry 0 of the table is the hash a level stores to be in grouping 0, the number the filter
    // queries below pass.
    unsigned int const uMain = ZT_Levels::s_uLevelFilterGroupHashes[0];
    AddLevel(0x100u, "b", GAMEMODE_CAMPAIGN, uMain);
    AddLevel(0x200u, "A", GAMEMODE_CAMPAIGN, uMain);
    AddLevel(0x300u, "c", GAMEMODE_CAMPAIGN, 0);     // grouping 3
    AddLevel(0x400u, "z", GAMEMODE_COUNT, uMain);    // no such mode: in no list
    Set(AddLevel(0x500u, "a0", GAMEMODE_CAMPAIGN, uMain), kuPublished, false);
    Set(AddLevel(0xAD7D2CF4u, "aa", GAMEMODE_CAMPAIGN, uMain), kuPublished, false); // a patch level
    ZT_Levels::Initialise();

    ZT_Levels_Filter const* pxMain = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, 0);
    ASSERT_NE(pxMain, nullptr);
    // Of the six levels, 0x300 goes to grouping 3, 0x400 has no valid mode and 0x500 is
    // unpublished, which leaves three. 0xAD7D2CF4 is unpublished as well but is listed all the
    // same.
    ASSERT_EQ(pxMain->GetNumLevels(), 3u);
    // By mission name the order is A, aa, b. That is neither the order of adding nor that of the
    // hashes, both of which would put 0x100 first.
    EXPECT_EQ(pxMain->GetLevel(0), 0x200u);
    EXPECT_EQ(pxMain->GetLevel(1), 0xAD7D2CF4u);
    EXPECT_EQ(pxMain->GetLevel(2), 0x100u);
    ZT_Levels_Filter const* pxOther = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, 3);
    ASSERT_NE(pxOther, nullptr);
    EXPECT_EQ(pxOther->GetNumLevels(), 1u);
    // No deathmatch level was added, so the mode has no active filter and the answer is null;
    // callers have to check for it.
    EXPECT_EQ(ZT_Levels::GetActiveLevelsFilter(GAMEMODE_DEATHMATCH), nullptr);

    // Find by level hash or by mission hash; -1 for neither.
    EXPECT_EQ(pxMain->Find(0x100u), 2);
    EXPECT_EQ(pxMain->Find(Tolva_GetHashID("A")), 0);
    EXPECT_EQ(pxMain->Find(0x999u), -1);
    // Goes from a mission hash back to the level hash within one mode and grouping: "b" is entry 2
    // of the main list, which is level 0x100.
    EXPECT_EQ(ZT_Levels::GetLevelFromMission(Tolva_GetHashID("b"), GAMEMODE_CAMPAIGN, 0), 0x100u);

    // Without a default grouping in the mode's blueprint the first filter of
    // the table stays active; a grouping can be chosen.
    EXPECT_NE(ZT_Levels::GetActiveLevelsFilter(GAMEMODE_CAMPAIGN), nullptr);
    // Succeeds because level 0x300 gave grouping 3 a list. Grouping 2 has no level, so choosing it
    // below is refused.
    EXPECT_TRUE(ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, 3));
    EXPECT_EQ(ZT_Levels::GetActiveFilterGroupingType(GAMEMODE_CAMPAIGN), 3u);
    EXPECT_FALSE(ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, 2));
    EXPECT_EQ(ZT_Levels::GetActiveFilterGroupingTypeHash(GAMEMODE_DEATHMATCH), 3u);
}

// Each case adds level 0x700 with one path and reads the file name built from it. Slashes inside
// the path become backslashes, while the one in the "Envs/" prefix stays.
TEST_F(ZT_LevelsFixture, MissionFilePaths)
{
    struct Case
    {
        char const* szPath;
        char const* szExpected;
    };
    // Feeds both overlong cases: the whole 256 characters, and the last 250 from offset 6. With
    // the 5 of "Envs/" and the 3 of ".pc" even the shorter makes 258, and the answer is an empty
    // string instead of a cut path. The string has to outlive the loop, since the cases hold
    // pointers into it.
    std::string const xLong(256, 'x');
    for (Case const& rxCase : {Case{"Levels/M01/Name", "Envs/Levels\\M01\\Name.pc"}, Case{"", "Envs/.pc"},
                               Case{xLong.c_str(), ""}, Case{xLong.c_str() + 6, ""}})
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, 0x700u);
        Tolva_String xPath(rxCase.szPath);
        Set(rxLevel, kuFilePath, xPath);
        EXPECT_STREQ(ZT_Levels_BP_Wrapper(0x700u).GetMissionFile(), rxCase.szExpected) << rxCase.szPath;
        // Restarting the blueprint system drops level 0x700, so the next pass can add the same
        // hash again. rxLevel must not be used after this.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
    }
    // No level has hash 0x701. A wrapper can still be made for it and answers an empty string, not
    // null.
    EXPECT_STREQ(ZT_Levels_BP_Wrapper(0x701u).GetMissionFile(), "");
    EXPECT_EQ(ZT_Levels_BP_Wrapper(0x701u).GetGameMode(), 17u);
}

// A level's texts, images, map place, light and radar values, movies and
// partisans, with what a level that gives none answers and what a hash of
// no level answers.
TEST_F(ZT_LevelsFixture, LevelParametersAndTheirDefaults)
{
    constexpr unsigned int kuPage = 0x5100u;
    constexpr unsigned int kuFull = 0x800u;
    constexpr unsigned int kuBare = 0x801u;
    constexpr unsigned int kuNone = 0x802u;
    constexpr unsigned int kuPartisans = 0x900u;
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 32);
    for (wchar_t const* wszText : {L"Long", L"Short"})
    {
        // The count includes the terminator that wcscpy writes: 5 characters for "Long" and 6 for
        // "Short".
        wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszText)) + 1);
        std::wcscpy(pwcText, wszText);
        pxPage->AddString(Tolva_GetHashID(wszText[0] == L'L' ? "MissionDescription" : "MissionDescriptionShort"), pwcText);
    }
    // The descriptions read below come from this page, so the test stops here if it can't be
    // stored.
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));

    Tolva_Blueprint& rxFull = AddLevel(kuFull, "M_Full", GAMEMODE_CAMPAIGN, 0);
    Set(rxFull, "TextPage", kuPage);
    // These two hashes hold the x and y of the map place, as GetMapPosition shows below.
    Set(rxFull, 0x77E82394u, 0.25f);
    Set(rxFull, 0x77E82395u, 0.75f);
    Set(rxFull, "LightLevelMax", 3.0f);
    Set(rxFull, "RadarAlphaOverride", 0.4f);
    Set(rxFull, "IntroFMV", Tolva_String("FMV\\full_intro"));
    Set(rxFull, "OutroFMV", Tolva_String("FMV\\full_outro"));
    Set(rxFull, "PartisanInfo", kuPartisans);
    // Each image parameter names a texture of its own.
    Tolva_Texture_Management::Initialise();
    // The order matters: entry u here is compared with entry u of aiImages, so both lists have to
    // be changed together.
    unsigned int const auImageParameters[] = {Tolva_GetHashID("LoadingImage"), 0x474656BFu, 0x47465803u,
                                              Tolva_GetHashID("MissionImage1"), Tolva_GetHashID("MissionImage2"),
                                              Tolva_GetHashID("EndGameImage")};
    int aiTextures[6] = {};
    for (unsigned int u = 0; u < 6; ++u)
    {
        std::string const szTexture = "level_image_" + std::to_string(u) + ".dds";
        aiTextures[u] = Tolva_Texture_Management::AddTextureWithResetGroup(szTexture.c_str(), 0);
        ASSERT_GE(aiTextures[u], 0);
        // The blueprint stores the texture's hash while the getters answer its index, so the
        // lookup from hash to index is tested too.
        Set(rxFull, auImageParameters[u], Tolva_Texture_Management::GetHashIDFromIndex(aiTextures[u]));
    }
    // Added after the level that names it: the level holds just the hash, which is looked up when
    // GetPartisanInfo is called.
    Tolva_Blueprint const& rxPartisans = Add(Tolva_GetHashID("actor"), kuPartisans);
    AddLevel(kuBare, "M_Bare", GAMEMODE_CAMPAIGN, 0);

    ZT_Levels_BP_Wrapper const xFull(kuFull);
    EXPECT_STREQ(xFull.GetLocalisedStringDescription(), L"Long");
    EXPECT_STREQ(xFull.GetLocalisedStringDescriptionShort(), L"Short");
    // Starts at values that differ from the expected place, so a call that writes nothing would
    // show.
    Tolva_Vector_2 xPlace(7.0f, 8.0f);
    xFull.GetMapPosition(xPlace);
    EXPECT_FLOAT_EQ(xPlace.x, 0.25f);
    EXPECT_FLOAT_EQ(xPlace.y, 0.75f);
    EXPECT_FLOAT_EQ(xFull.GetLightLevelMax(), 3.0f);
    EXPECT_FLOAT_EQ(xFull.GetRadarAlphaOverride(), 0.4f);
    EXPECT_STREQ(xFull.GetIntroFMV(), "FMV\\full_intro");
    EXPECT_STREQ(xFull.GetOutroFMV(), "FMV\\full_outro");
    EXPECT_EQ(xFull.GetPartisanInfo(), &rxPartisans);
    EXPECT_EQ(ZT_Levels::GetLevelPartisanInfo(kuFull, GAMEMODE_CAMPAIGN), &rxPartisans);
    int const aiImages[6] = {xFull.GetLoadingImageIndex(), xFull.GetVoteSelectedImageIndex(), xFull.GetVoteSelectorImageIndex(),
                             xFull.GetMissionImage1Index(), xFull.GetMissionImage2Index(), xFull.GetMissionEndImageIndex()};
    for (unsigned int u = 0; u < 6; ++u)
        EXPECT_EQ(aiImages[u], aiTextures[u]) << u;
    EXPECT_EQ(xFull.GetLightingGraph(), nullptr);

    // kuBare is a level with no optional parameters, kuNone is no level at all. Both give the same
    // answers except for the map place.
    for (unsigned int uLevel : {kuBare, kuNone})
    {
        SCOPED_TRACE(uLevel);
        ZT_Levels_BP_Wrapper const xLevel(uLevel);
        EXPECT_EQ(xLevel.GetLocalisedStringDescription(), nullptr);
        EXPECT_EQ(xLevel.GetLocalisedStringDescriptionShort(), nullptr);
        for (int iImage : {xLevel.GetLoadingImageIndex(), xLevel.GetVoteSelectedImageIndex(), xLevel.GetVoteSelectorImageIndex(),
                           xLevel.GetMissionImage1Index(), xLevel.GetMissionImage2Index(), xLevel.GetMissionEndImageIndex()})
            EXPECT_EQ(iImage, -1);
        // So large that a level without a value has in effect no upper limit on its light.
        EXPECT_FLOAT_EQ(xLevel.GetLightLevelMax(), 1e30f);
        EXPECT_FLOAT_EQ(xLevel.GetRadarAlphaOverride(), 1.0f);
        EXPECT_EQ(xLevel.GetIntroFMV(), nullptr);
        EXPECT_EQ(xLevel.GetOutroFMV(), nullptr);
        EXPECT_EQ(xLevel.GetPartisanInfo(), nullptr);
        EXPECT_EQ(xLevel.GetLightingGraph(), nullptr);
        // A level that gives no place is in the middle of the map; a hash of
        // no level leaves the caller's vector.
        Tolva_Vector_2 xWhere(7.0f, 8.0f);
        xLevel.GetMapPosition(xWhere);
        EXPECT_FLOAT_EQ(xWhere.x, uLevel == kuBare ? 0.5f : 7.0f);
        EXPECT_FLOAT_EQ(xWhere.y, uLevel == kuBare ? 0.5f : 8.0f);
    }

    // The running level's movies are those of the base mission's level.
    ZT_Settings::SetBaseMissionHashID(kuFull);
    EXPECT_STREQ(ZT_Levels::GetCurrentLevelIntroFMV(), "FMV\\full_intro");
    EXPECT_STREQ(ZT_Levels::GetCurrentLevelOutroFMV(), "FMV\\full_outro");
    EXPECT_FALSE(ZT_Levels::DoesCurrentLevelOverrideLanguage());
    for (unsigned int uLevel : {kuBare, kuNone})
    {
        ZT_Settings::SetBaseMissionHashID(uLevel);
        // Unlike the wrapper, which answers null for a missing movie, these calls answer an empty
        // string.
        EXPECT_STREQ(ZT_Levels::GetCurrentLevelIntroFMV(), "") << uLevel;
        EXPECT_STREQ(ZT_Levels::GetCurrentLevelOutroFMV(), "") << uLevel;
    }
    // The test started the textures and stored the text page itself, so it also shuts both down.
    Tolva_Texture_Management::Shutdown();
    Tolva_HashedLocalisedText::Shutdown();
}
} // namespace ZT_Levels_Test
