// tamber4 without a level on the command line, driven by the front-end touch
// script up to the loadout page (open from frame 762; its "EQUIP LOADOUT"
// tap at frame 790), with the loadout page's console commands piped in
// between the taps: the preset to edit, the inventory slot, the highlighted
// entry and the equip, each read back by the page's own queries. The sample
// loadout content (Tamber4_LoadoutSamples) lists two rifles and a bandage:
// the equips put the bandage and rifle B into the edited preset, whose slots
// then name them; the rifles' statistics bars and magazine difference, rifle
// A's upgrade and skin, and the skill tree's first perk (one more of each
// item) show, and once chosen that perk lets a third bandage in. Rifle B,
// highlighted, reaches the front-end scene's preview character, whose hand
// takes it.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"
#include "Tools/ContentBuilder/tamber4_loadout_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Tolva_Program_LoadoutCommands_Test_Local
{
namespace
{
namespace fs = std::filesystem;

// The run ends before the script's "START MISSION" tap (frame 820).
constexpr unsigned int kuFrames = 805;

// One console line: its frame, the line, and the line it prints next
// (null: the line prints nothing the test reads).
struct LoadoutStep
{
    unsigned int uFrame;
    char const* szLine;
    char const* szAnswer;
};
constexpr LoadoutStep kaxSteps[] = {
    {770, "Frontend.Loadout.LoadoutToEdit", "Frontend.Loadout.LoadoutToEdit: 0"},
    {770, "Frontend.Loadout.SetLoadoutToEditByIndex 2", nullptr},
    // Four presets: index 4 is refused and preset 2 stays the edited one.
    {770, "Frontend.Loadout.SetLoadoutToEditByIndex 4", nullptr},
    {771, "Frontend.Loadout.LoadoutToEdit", "Frontend.Loadout.LoadoutToEdit: 2"},
    {771, "Frontend.Loadout.ListboxPresetsIsSelected 2", "1"},
    // The item slots 3 to 8 wrap both ways; slot 9 is not on the page.
    {771, "Frontend.Loadout.SelectInventorySlot 8", nullptr},
    {772, "Frontend.Loadout.SelectNextItemInventorySlot", nullptr},
    {772, "Frontend.Loadout.CurrentlySelectedInventorySlot", "Frontend.Loadout.CurrentlySelectedInventorySlot: 3"},
    {772, "Frontend.Loadout.SelectPreviousItemInventorySlot", nullptr},
    {772, "Frontend.Loadout.CurrentlySelectedInventorySlot", "Frontend.Loadout.CurrentlySelectedInventorySlot: 8"},
    {772, "Frontend.Loadout.SelectInventorySlot 9", nullptr},
    {773, "Frontend.Loadout.CurrentlySelectedInventorySlot", "Frontend.Loadout.CurrentlySelectedInventorySlot: 8"},
    {773, "Frontend.Loadout.SelectInventorySlot 4", nullptr},
    {773, "Frontend.Loadout.CurrentlySelectedItem 0", nullptr},
    {774, "Frontend.Loadout.EquipHighlightedItem", nullptr},
    {775, "Frontend.Loadout.CurrentlySelectedInventorySlot", "Frontend.Loadout.CurrentlySelectedInventorySlot: 4"},
    // The item list's first entry, the bandage, is in the slot.
    {775, "Frontend.Loadout.IsInventorySlotInUse 4", "1"},
    {775, "Frontend.Loadout.ListboxSlotItemName 4", "SAMPLE BANDAGE"},
    {775, "Frontend.Loadout.ListboxPresetsIsEquipped 2", "0"},
    {775, "Frontend.Loadout.ListboxPresetsIsEquipped 0", "1"},
    // The rifle slot lists both rifles by sort key; rifle B goes in.
    {776, "Frontend.Loadout.SelectInventorySlot 0", nullptr},
    {777, "Frontend.Loadout.ListboxPopulateItemName 0", "SAMPLE RIFLE A"},
    {777, "Frontend.Loadout.ListboxPopulateItemName 1", "SAMPLE RIFLE B"},
    {777, "Frontend.Loadout.CurrentlySelectedItem 1", nullptr},
    {778, "Frontend.Loadout.EquipHighlightedItem", nullptr},
    {779, "Frontend.Loadout.IsInventorySlotInUse 0", "1"},
    {779, "Frontend.Loadout.ListboxSlotItemName 0", "SAMPLE RIFLE B"},
    {779, "Frontend.Loadout.Stats.StatsBarCount", "Frontend.Loadout.Stats.StatsBarCount: 7"},
    // Highlighting rifle A against B in the slot: five rounds fewer, and
    // A's upgrade and skin 1.
    {779, "Frontend.Loadout.CurrentlySelectedItem 0", nullptr},
    {780, "Frontend.Loadout.PopulateMagSizeDifference", "-5"},
    {780, "Frontend.Loadout.ListboxPopulateUpgradeName 0", "LONG BARREL"},
    {780, "Frontend.Loadout.ListboxPopulateSkinName 1", "WINTER"},
    // The skill tree's tier 0: its first perk and the rank it needs, not
    // reached by a new profile; chosen, it fills every preset.
    {780, "Frontend.CharacterSkill.PopulateSkillButtonName 0", "PACK MULE"},
    {780, "Frontend.CharacterSkill.PopulateRankNum 0", "2"},
    {780, "Frontend.CharacterSkill.LevelThresholdVisibility 0", "0"},
    {780, "Frontend.Loadout.ExtraItemSkillVisibility", "0"},
    {780, "Frontend.CharacterSkill.OnSelectSkillButton 0", nullptr},
    {780, "Frontend.CharacterSkill.SkillButtonVisibility 0", "1"},
    // Back to preset 2 by way of preset 1: the perk's extra item counts.
    {781, "Frontend.Loadout.SetLoadoutToEditByIndex 1", nullptr},
    {782, "Frontend.Loadout.SetLoadoutToEditByIndex 2", nullptr},
    {783, "Frontend.Loadout.ExtraItemSkillVisibility", "1"},
    {783, "Frontend.Loadout.SelectInventorySlot 5", nullptr},
    {784, "Frontend.Loadout.CurrentlySelectedItem 0", nullptr},
    {785, "Frontend.Loadout.EquipHighlightedItem", nullptr},
    {785, "Frontend.Loadout.SelectInventorySlot 6", nullptr},
    {786, "Frontend.Loadout.EquipHighlightedItem", nullptr},
    {786, "Frontend.Loadout.SelectInventorySlot 7", nullptr},
    {787, "Frontend.Loadout.EquipHighlightedItem", nullptr},
    {788, "Frontend.Loadout.IsInventorySlotInUse 6", "1"},
    {788, "Frontend.Loadout.IsInventorySlotInUse 7", "0"},
    {788, "Frontend.Loadout.ListboxSlotItemName 0", "SAMPLE RIFLE B"},
    // After the "EQUIP LOADOUT" tap the edited preset is the equipped one.
    {800, "Frontend.Loadout.ListboxPresetsIsEquipped 2", "1"},
    {800, "Frontend.Loadout.ListboxPresetsIsEquipped 0", "0"},
    {800, "Frontend.Loadout.LoadoutToEdit", "Frontend.Loadout.LoadoutToEdit: 2"},
};

std::string LoadoutBasePath() { return (fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-loadout-commands").string(); }

TEST(Tolva_Program_LoadoutCommands, PipedCommandsEditThePresetAndItReadsBack)
{
    std::error_code xError;
    fs::remove_all(LoadoutBasePath(), xError);
    fs::create_directories(fs::path(LoadoutBasePath()) / "home", xError);
    fs::path const xPacks = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / Tamber4_FrontEndCoreSamples::kszInitialPacksFolder;
    fs::path const xScript = fs::path(TOLVA_TAMBER4_TOUCH_SCRIPT).parent_path() / "frontend_touch_script.txt";
    std::string szCommand = "LC_ALL=C '" + std::string(TOLVA_TAMBER4_PROGRAM) + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                            LoadoutBasePath() + "/home' --on-demand-packs '" + xPacks.string() + "' --frames " + std::to_string(kuFrames) +
                            " --hash-every " + std::to_string(kuFrames) + " --dev-console --touch-script '" + xScript.string() + "'";
    for (LoadoutStep const& rxStep : kaxSteps)
        szCommand += " --console '" + std::to_string(rxStep.uFrame) + ":" + rxStep.szLine + "'";
    szCommand += " 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    // Each line is echoed in order; an answer is the line right after its echo.
    size_t uAt = 0;
    for (LoadoutStep const& rxStep : kaxSteps)
    {
        std::string const szEcho = std::string("> ") + rxStep.szLine;
        while (uAt < axLines.size() && axLines[uAt] != szEcho)
            ++uAt;
        ASSERT_LT(uAt, axLines.size()) << "frame " << rxStep.uFrame << ": " << rxStep.szLine;
        ++uAt;
        if (rxStep.szAnswer)
        {
            ASSERT_LT(uAt, axLines.size()) << rxStep.szLine;
            EXPECT_EQ(axLines[uAt], rxStep.szAnswer) << "frame " << rxStep.uFrame << ": " << rxStep.szLine;
        }
    }
    // Rifle B, equipped in the rifle slot, is given to the front-end scene's
    // preview character, whose slot 0 then holds it.
    char acGiven[128];
    unsigned int const uRifleB = Tolva_GetHashID(Tamber4_LoadoutSamples::kszRifleB);
    std::snprintf(acGiven, sizeof acGiven, "Loadout: preview character 122486 given 0x%08X (its slot 0 holds 0x%08X)", uRifleB, uRifleB);
    size_t const uHighlight = static_cast<size_t>(std::find(axLines.begin(), axLines.end(), "> Frontend.Loadout.CurrentlySelectedItem 1") - axLines.begin());
    EXPECT_NE(std::find(axLines.begin() + static_cast<std::ptrdiff_t>(std::min(uHighlight, axLines.size())), axLines.end(), acGiven),
              axLines.end())
        << acGiven;
    // Once: while its hand has not taken the rifle, the page's pending
    // request does not give the rifle the slot already holds again.
    EXPECT_EQ(std::count(axLines.begin(), axLines.end(), acGiven), 1) << acGiven;
    // Its hand then takes rifle B and the page's request completes.
    char acHolds[96];
    std::snprintf(acHolds, sizeof acHolds, "Loadout: preview character 122486 holds 0x%08X in hand", uRifleB);
    auto const itGiven = std::find(axLines.begin(), axLines.end(), acGiven);
    EXPECT_NE(std::find(itGiven, axLines.end(), acHolds), axLines.end()) << acHolds;
}
} // namespace
} // namespace Tolva_Program_LoadoutCommands_Test_Local
