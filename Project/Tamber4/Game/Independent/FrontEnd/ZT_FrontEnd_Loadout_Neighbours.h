#pragma once
// ZT_FrontEnd_Loadout_Neighbours: what the loadout page asks of the game and
// of systems that are not its own. Installable; the default answers from the
// built systems (the player profile's presets and progress, blueprints, the
// difficulty, the front end's back-to-menu value, the "Menu" texts, the item
// types' categories) and neutrally where a system is not built yet:
// - the game's server options (the match flow's): every weapon and item
//   switch on;
// - the Overwatch lobby role: the engine lobby's local player's (without
//   a lobby every slot is supported);
// - the shooting range's loadout screen is the shooting-range HUD's and a
//   level is being played while the level-play states are playing
//   (ZT_FrontEnd_Loadout_HUDAnswers.cpp).
// The preset list box and the presets' page buttons are the menu system's
// loaded widgets.
//
//   ZT_FrontEnd_Loadout_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

struct ZT_FrontEnd_Loadout_PreviewActorState;
class ZT_ActiveType;
class ZT_ItemType;
class ZT_PlayerProfile_Items;
class ZT_PlayerProfile_PlayerProgress;
class Tolva_Blueprint;
class Tolva_Value;

// A fixed use description of an active item: the item's blueprint hash and
// the text (sheet and text hash) shown instead of its own.
struct ZT_FrontEnd_Loadout_DescriptionOverride
{
    unsigned int uItem;
    unsigned int uSheet;
    unsigned int uText;
};

class ZT_FrontEnd_Loadout_Neighbours
{
public:
    // The ten weapon and item switches of the server options, in their stored order.
    enum ESwitch : unsigned int
    {
        SWITCH_RIFLES = 0,
        SWITCH_SMGS,
        SWITCH_PISTOLS,
        SWITCH_GRENADES,
        SWITCH_TRIP_MINES,
        SWITCH_LAND_MINES,
        SWITCH_TNT,
        SWITCH_S_MINES,
        SWITCH_PANZERFAUSTS,
        SWITCH_HEALTH,
        NUM_SWITCHES,
    };

    virtual ~ZT_FrontEnd_Loadout_Neighbours() = default;
    static ZT_FrontEnd_Loadout_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Loadout_Neighbours* pxNeighbours);

    // -- Profile and data ------------------------------------------------------------------
    virtual ZT_PlayerProfile_Items& GetProfileItems();
    virtual ZT_PlayerProfile_PlayerProgress& GetProgress();
    bool IsItemAvailable(unsigned int uItem);
    virtual Tolva_Blueprint const* GetCharacterPerkBP(unsigned int uTier, unsigned int uSkill) const;
    virtual unsigned int GetDifficultyHash() const;
    virtual int GetBackToMenu() const;
    // The item type's category; 0 when the item type is unknown.
    virtual unsigned int GetItemCategory(unsigned int uItem) const;
    virtual wchar_t const* GetMenuText(unsigned int uTextHash) const;
    // A tracked statistic by scope and level, with an attribute filter when
    // pxAttributeValue is given; null when there is none.
    virtual Tolva_Value const* FindStatistic(unsigned int uScope, unsigned int uStat, unsigned int uLevel, unsigned int uAttribute,
                                             Tolva_Value const* pxAttributeValue) const;

    // -- The game --------------------------------------------------------------------------
    // By default the level-play state machine is in its playing state
    // (ZT_FrontEnd_Loadout_HUDAnswers.cpp).
    virtual bool IsLevelBeingPlayed() const;
    // The current game mode and the local player's loadout-confirmation
    // message (by default the settings' mode and the game core's local
    // player, ZT_FrontEnd_Loadout_AMPConfirmation.cpp).
    virtual unsigned int GetGameMode() const;
    virtual void SendLoadoutConfirmMessage();
    virtual float GetFrameTime() const;
    // By default the range HUD's loadout-screen flag (ZT_FrontEnd_Loadout_HUDAnswers.cpp).
    virtual bool IsShootingRangeLoadoutOpen() const;
    // By default the current game's settings (ZT_FrontEnd_Loadout_HUDAnswers.cpp);
    // a switch past the ten is on.
    virtual bool IsServerSwitchOn(ESwitch eSwitch) const;
    // Overwatch games with a lobby and a known local lobby player: true and
    // the role byte (the engine lobby's, ZT_FrontEnd_Loadout_Neighbours_Lobby.cpp);
    // otherwise false and 0.
    virtual bool GetOverwatchRole(unsigned char& rucRole) const;
    // By default the HUD gauges' custom reticle (ZT_FrontEnd_Loadout_HUDAnswers.cpp).
    virtual void SetHUDCustomReticleIndex(int iIndex);

    // -- The page's other parts ------------------------------------------------------------
    // The purchase prompt with its confirm action; the default opens the
    // game's confirmation box (without its page loaded, OK runs at once).
    virtual void OpenPurchasePrompt(void (*pfnOnConfirm)(), unsigned int uTextHash);
    // A statistic of the item's firearm (the item type store's active type;
    // 0 without one).
    virtual float CalculateStatValue(unsigned int uItem, unsigned int uType) const;
    // The item type store's active type of the item (null when it is none)
    // and whether the item has that upgrade applied.
    virtual ZT_ActiveType const* GetActiveItemType(unsigned int uItem) const;
    // The item type of any kind (null when the store has none).
    virtual ZT_ItemType const* GetAnyItemType(unsigned int uItem) const;
    // The current menu image: the item's medium or large image (false without one).
    virtual bool ShowItemMediumImage(unsigned int uItem);
    virtual bool ShowItemLargeImage(unsigned int uItem);
    // The game's fixed use descriptions of active items (its items supply
    // none yet: an empty table); ruCount gets the number of entries.
    virtual ZT_FrontEnd_Loadout_DescriptionOverride const* GetDescriptionOverrides(unsigned int& ruCount) const
    {
        ruCount = 0;
        return nullptr;
    }
    // Shows the texture or tile a blueprint's hash parameter names; false when
    // it names none (by default through the menu utilities' icon population).
    virtual bool ShowBlueprintImage(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter);
    // A rank's icon (false when it has none) and a blank image, by default
    // the multiplayer front end's rank images (ZT_FrontEnd_CharacterSkillTree_Icons.cpp).
    virtual bool ShowRankIcon(unsigned int uRank);
    virtual void ShowBlankImage();
    // The shooting range's player actor: the weapon it holds in an
    // inventory slot (the local player's client actor's unique item there;
    // false without the player, its actor or an item in that slot,
    // ZT_FrontEnd_Loadout_PlayerAnswers.cpp),
    // its hand switched to a slot (the actor's hands swap to the slot's
    // item; nothing without the player or its actor), and the range told of
    // the weapon swapped to.
    virtual bool GetRangePlayerWeapon(unsigned int uSlot, unsigned int& ruItem) const;
    virtual void SwapRangePlayerHandToSlot(unsigned int uSlot);
    virtual void ReportRangeItemSwap(unsigned int uItem);
    virtual bool DoesItemHaveUpgradeEquipped(unsigned int uItem, unsigned int uUpgrade) const;
    // The preview characters (the front end's scene, the shooting range),
    // by default from the actor tables (ZT_FrontEnd_Loadout_PreviewAnswers.cpp):
    // the client actor of the guid (false when there is none), whether its
    // server actor exists, a bool property set on the server actor, and the
    // client actor's hand swapped to an inventory slot (nothing without it).
    virtual bool GetPreviewActorState(unsigned int uGuid, ZT_FrontEnd_Loadout_PreviewActorState& rxState) const;
    virtual bool ServerPreviewActorExists(unsigned int uGuid) const;
    virtual void SetActorProperty(unsigned int uGuid, unsigned int uProperty, bool bValue);
    virtual void SwapActorHandToSlot(unsigned int uGuid, unsigned int uSlot);
    // An item's base item and its firearm's magazine size and first ammunition (0 when it has none).
    virtual unsigned int GetBaseItem(unsigned int uItem) const { return uItem; }
    virtual unsigned int GetMagazineSize(unsigned int /*uItem*/) const { return 0; }
    virtual unsigned int GetFirstAmmunition(unsigned int /*uItem*/) const { return 0; }
    // The give-item message (0x802B) to the entity, through the network
    // (counted, whether or not the network could make it).
    virtual void SendGiveItemMessage(unsigned int uGuid, unsigned char const (&aucPayload)[20]);
    // The local player actor's weapon-upgrade information rebuilds the
    // weapon of the item's type (nothing without a local player actor).
    virtual void UpdatePlayerWeaponUpgradeInfo(unsigned int uItem);
    // The preset list box (widget kuPresetListBox) set to the preset with
    // its selection commands run; false without it
    // (ZT_FrontEnd_Loadout_WidgetAnswers.cpp).
    virtual bool SelectPresetInListBox(unsigned int uPreset);
    // A button (type 2001) of that local name on the loaded page selected
    // and made the page's start-up widget; false without it.
    virtual bool SelectPageButton(unsigned int uPage, unsigned int uButton);
    // The menu system's page opened with focus and a back link, and closed
    // (not at once) (ZT_FrontEnd_Loadout_WidgetAnswers.cpp).
    virtual bool OpenMenuPage(unsigned int uPage);
    virtual void CloseMenuPage(unsigned int uPage);

    unsigned int GetGiveItemMessages() const { return m_uPreviewRequests; }

protected:
    void CountGiveItemMessage() { ++m_uPreviewRequests; }

private:
    unsigned int m_uPreviewRequests = 0;
};
