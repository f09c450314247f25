#pragma once
// ZT_FrontEnd_CharacterSelect: the character-select page. The skins (the
// "character skin" blueprints under the two skin parents) are shown in two
// lists, the standard one and the extra one, each ordered by its sort key
// (a skin goes before the skins of an equal key visited earlier). The chosen
// skin is published in the local player's lobby game data (its second word)
// and remembered per game type in the profile's general game settings; the
// front-end actor wears the highlighted skin.
//
// Reached through "Frontend.CharacterSelect.*" and "FrontEnd.CharacterSelect.*"
// (AddConsoleCmds, from ZT_FrontEnd_SPMenus). What it asks of other systems
// goes through ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.
#include <utility>
#include <vector>

class ZT_FrontEnd_CharacterSelect
{
public:
    static constexpr unsigned int kuSkinType = 0xD26329EFu;
    static constexpr unsigned int kuStandardParent = 0x7CFA27DEu;
    static constexpr unsigned int kuExtraParent = 0x9C82B362u;
    static constexpr unsigned int kuDefaultSkin = 0x4A8F8301u;
    static constexpr unsigned int kuGuestSkin = 0x34356834u;

    struct CharacterSkinData
    {
        unsigned int m_uSkin = 0;
        bool m_bUnlocked = false;
    };
    using Entry = std::pair<CharacterSkinData, int>;

    static void AddConsoleCmds();

    static void InitialiseAvailableCharactersList();
    static void Initialise();
    static void Shutdown();
    static unsigned int GetSelectedCharacterSkinHash();
    static void SetSelectedCharacterSkinHash(unsigned int uSkin);
    static void SetActorSkin(unsigned int uSkin);
    static void SetIndexFromCharacterHash(unsigned int uSkin);
    static void SwapList(bool bToExtra);
    // The grid's selection moved to an index of the list in focus.
    static void Highlight(int iIndex);
    // "OnSelectSkin": true when the page backs out.
    static bool SelectHighlighted();
    static bool IsCharacterSelectAvailable();

    static std::vector<Entry> const& GetCurrentList() { return s_xCurrentCharactersSkinList; }
    static std::vector<Entry> const& GetStandardList() { return s_xStandardCharactersList; }
    static std::vector<Entry> const& GetExtraList() { return s_xDCLCharactersSkinList; }
    static bool IsExtraListInFocus() { return s_bIsDLCInFocus; }
    static int GetHighlightedIndex() { return s_bIsDLCInFocus ? s_iCurrentlyHighlightedDLCCharacter : s_iCurrentlyHighlightedStandardCharacter; }

    // The highlighted skin's unlock progress, "%d/%d" of current and
    // required (nothing without a skin blueprint); whether it counts a
    // statistic of the current kind.
    static void PrintRequirementStats();
    // "OnUpdate": the highlight follows the grid's selection; a grid
    // without one takes the highlighted index.
    static void FollowGrid();
    static bool IsUsingCurrentStat() { return s_bIsUsingCurrentStat; }

    static void Test_Reset();

private:
    struct Console;
    static void AddProgressCommands();
    static inline bool s_bIsUsingCurrentStat = false;
    static void Insert(std::vector<Entry>& rxList, Entry const& rxEntry);
    static void AddChildren(unsigned int uParent);

    static inline std::vector<Entry> s_xStandardCharactersList;
    static inline std::vector<Entry> s_xDCLCharactersSkinList;
    static inline std::vector<Entry> s_xCurrentCharactersSkinList;
    static inline bool s_bIsDLCInFocus = false;
    static inline int s_iCurrentlyHighlightedStandardCharacter = 0;
    static inline int s_iCurrentlyHighlightedDLCCharacter = 0;
};
