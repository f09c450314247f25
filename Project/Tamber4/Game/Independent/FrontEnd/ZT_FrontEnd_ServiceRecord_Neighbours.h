#pragma once
// ZT_FrontEnd_ServiceRecord_Neighbours: what the service record's pages
// (root, medals, ribbons, achievements) and the tutorial viewer ask of the
// systems around them. Installable; the
// default answers from the built systems (the statistics store's current and
// total values, attribute filters and viewed marks, the localised texts, the
// texture and tile managers with the image element's population callback,
// the game-mode blueprints, the profile's collectibles and achievement
// record, the rewards front, the HUD's tutorial notices, the menu system's
// grids, list boxes and drop-downs for the selections and the statistics
// list box's scroll).
//
//   ZT_FrontEnd_ServiceRecord_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

#include <vector>

class Tolva_Value;
class ZT_GeneralGameSettings;
struct ZT_CollectibleData;
struct ZT_CareerStatsEntry;

class ZT_FrontEnd_ServiceRecord_Neighbours
{
public:
    // The statistics store's scopes the pages read.
    static constexpr int kiCurrentScope = 0;
    static constexpr int kiTotalScope = 2;

    virtual ~ZT_FrontEnd_ServiceRecord_Neighbours() = default;
    static ZT_FrontEnd_ServiceRecord_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_ServiceRecord_Neighbours* pxNeighbours);

    // -- Statistics ------------------------------------------------------------------------
    // The statistic of the scope, filtered by the attribute when pxAttributeValue
    // is given; null when there is none.
    virtual Tolva_Value const* GetStatistic(int iScope, unsigned int uStat, unsigned int uAttribute,
                                            Tolva_Value const* pxAttributeValue) const;
    virtual bool IsTotalViewed(unsigned int uStat) const;
    virtual void SetTotalViewed(unsigned int uStat);

    // -- Texts, images, game modes ---------------------------------------------------------
    virtual wchar_t const* GetText(unsigned int uPage, unsigned int uText) const;
    // The image element's picture from a texture or tile by hash; false when missing.
    virtual bool ShowTexture(unsigned int uTextureHash);
    virtual bool ShowTile(unsigned int uTileHash);
    // The game mode of a game-mode blueprint; 17 when it names none.
    virtual unsigned int GetGameModeOfBlueprint(unsigned int uHash) const;
    virtual bool IsAnyCollectableNew() const;

    // -- Widgets (the menu system's loaded ones, ZT_FrontEnd_ServiceRecord_WidgetAnswers.cpp) --
    // The selected index of the grid, list box or drop-down (its held
    // index) of that identifier; false (and -1) when there is none.
    virtual bool GetWidgetSelection(unsigned int uWidget, int& riSelection) const;
    // The grid's selection, or the list box's selected index without
    // notification; nothing for another widget.
    virtual void SetWidgetSelection(unsigned int uWidget, int iSelection);
    // A list box's entry 0 selected with the focus and, when uMaxEntries is
    // not ~0u, its number of entries limited; the list box is looked for on
    // page uPage, or among every loaded widget for page 0.
    virtual void ResetListBox(unsigned int uPage, unsigned int uWidget, unsigned int uMaxEntries);

    // -- Rewards (the platform's achievements) ---------------------------------------------
    virtual unsigned int GetRewardCount() const;
    virtual bool IsRewardUnlocked(unsigned int uIndex) const;
    virtual wchar_t const* GetRewardName(unsigned int uIndex) const;
    virtual wchar_t const* GetRewardDescription(unsigned int uIndex) const;
    virtual unsigned int GetRewardIcon(unsigned int uIndex, bool bUnlocked) const;
    // The player profile's own achievement record.
    virtual bool IsProfileAchievementUnlocked(unsigned int uIndex) const;

    // -- The HUD's tutorial notices --------------------------------------------------------
    virtual unsigned int GetInstantTutorial() const;
    virtual void ClearInstantTutorial();
    virtual unsigned int GetUserRequestedTutorial() const;
    virtual void JumpedToUserRequestedTutorial();

    // -- Collectibles ----------------------------------------------------------------------
    // The profile's general settings (the found and viewed collectibles).
    virtual ZT_GeneralGameSettings& GetGeneralSettings();
    virtual void ReduceNumNewCollectibles();
    virtual void OpenPage(unsigned int uPage);
    // Plays the dialogue event on the handle (no position, speaker 999,
    // gain 1.0); false when there is no such event.
    virtual bool PlayDialogue(unsigned int uEvent, int& riHandle);
    virtual void StopDialogue(int& riHandle);
    // The confirmation box with its OK action.
    virtual void OpenConfirm(void (*pfnOnOK)(), unsigned int uText);
    // The campaign's missions of the level filters of groupings 0 and 2, in that order.
    virtual std::vector<unsigned int> GetCampaignMissions() const;
    virtual wchar_t const* GetMissionName(unsigned int uMission) const;
    virtual bool ShowMissionImage(unsigned int uMission);
    // The collectible catalogue: a mission's sorted list (null when it has
    // none), the type at a position of the type list, the totals.
    virtual std::vector<ZT_CollectibleData> const* GetMissionCollectibles(unsigned int uMission) const;
    virtual int GetTypeAtPosition(unsigned int uPosition) const;
    virtual unsigned int GetNumNewCollectibles() const;
    virtual unsigned int GetTotalCollectibles() const;
    virtual unsigned int GetCollectiblesObtained() const;

    // -- Career statistics -----------------------------------------------------------------
    // The statistic's lifetime total narrowed by the entry's filters, as the
    // menus show it, into a buffer of uCapacity characters.
    virtual void FormatCareerStat(ZT_CareerStatsEntry const& rxEntry, wchar_t* wszOut, unsigned int uCapacity) const;
    // The front end's additional menu control map and its vertical axis
    // (action 0; 0 while the platform takes the input), and the statistics
    // list box's scroll offset and its largest displayable offset (no list
    // box: false and 0); setting the offset with bDisplayedToo sets the
    // displayed offset too (ZT_FrontEnd_ServiceRecord_WidgetAnswers.cpp).
    virtual void SetAdditionalControlMapActive(bool bActive);
    virtual float GetScrollAxis() const;
    virtual bool GetListScroll(unsigned int uWidget, float& rfOffset, float& rfMaxOffset) const;
    virtual void SetListScroll(unsigned int uWidget, float fOffset, bool bDisplayedToo);
};
