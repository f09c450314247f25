#pragma once
// ZT_FrontEnd_CharacterSkillTree: the character-skill page. Each loadout
// preset keeps one skill choice per tier (six tiers; 0 none, 1 or 2 the
// tier's first or second skill); tiers unlock one after another with the
// player's character-skill level. A static screen class driven through
// "Frontend.CharacterSkill." console commands; the loadout page's own skill
// slot commands ("Frontend.Loadout.ListBox_...") are registered here too.
//
// List indices: 10 x skill position + tier (tier 0 to 5, position 0 or 1).
//
// What the page asks of other systems goes through ZT_FrontEnd_Loadout_Neighbours.
//
// Threads: main thread only.

class ZT_FrontEnd_CharacterSkillTree
{
public:
    static constexpr unsigned int kuNumTiers = 6;
    static constexpr unsigned int kuNumSkillsPerTier = 2;
    static constexpr unsigned int kuRankParamBase = 0x2FA5EFE8u;
    static constexpr unsigned int kuNameParam = 0x2452653Cu;
    static constexpr unsigned int kuDescParam = 0x244DF846u;
    static constexpr unsigned int kuSheetParam = 0xC2260A61u;
    static constexpr unsigned int kuIconParam = 0x154F20CAu;
    static constexpr unsigned int kuHighlightedFormat = 0x8FA43594u;
    static constexpr int kiMissingRank = 255;

    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // The perk and rank icons of the page and the loadout's skill slots
    // (ZT_FrontEnd_CharacterSkillTree_Icons.cpp; AddCmdsAndVars calls these).
    static void AddIconCmds();
    static void RemoveIconCmds();

    // False (tier 0, skill 0) for an invalid index; the skill is the value 1 or 2.
    static bool ConvertIndexToLevelSkill(unsigned int uIndex, unsigned int& ruTier, unsigned int& ruSkill);
    static bool IsTierUnlocked(unsigned int uTier);
    // The rank tier t needs; 255 when the perk table lacks it.
    static int GetRankNeeded(unsigned int uTier);
    // The first choice in a tier fills it in every preset; later ones change the edited preset only.
    static void SelectSkill(unsigned int uTier, unsigned int uSkill);

    // The highlighted tier and skill (skill 0: none).
    static unsigned char GetSelectedLevel() { return s_ucSelectedLevel; }
    static unsigned char GetSelectedSkill() { return s_ucSelectedSkill; }
    static void SetSelected(unsigned int uTier, unsigned int uSkill)
    {
        s_ucSelectedLevel = static_cast<unsigned char>(uTier);
        s_ucSelectedSkill = static_cast<unsigned char>(uSkill);
    }

    static void Test_Reset();

private:
    static inline unsigned char s_ucSelectedLevel = 0;
    static inline unsigned char s_ucSelectedSkill = 0;
};
