#pragma once
// ZT_HUD_ConsoleNeighbours: what the HUD handler's console commands ask of
// systems that are not part of the HUD handler: the equipment and its item
// images, the multiplayer game and its scoreboard, the lobby, the radial item
// menu, the player information, localised texts and the killer information.
// Installable; the default answers from the built systems where they exist
// (the live HUD handler's radial menu, the item images, the local player's
// hands and inventory) and neutrally elsewhere (no match, no lobby).
//
//   ZT_HUD_ConsoleNeighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.

class ZT_HUD_ConsoleNeighbours
{
public:
    virtual ~ZT_HUD_ConsoleNeighbours() = default;
    static ZT_HUD_ConsoleNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ConsoleNeighbours* pxNeighbours);

    // ---- texts and images ----------------------------------------------
    // A localised text (null when missing).
    virtual wchar_t const* GetText(unsigned int uPage, unsigned int uString);
    // Shows a tile of the tiled textures on the image being populated; false without it.
    virtual bool ShowTile(unsigned int uTileHash);

    // ---- the player's equipment ----------------------------------------
    virtual bool HasLocalPlayer();
    struct ItemFacts
    {
        bool bHasItem = false;          // a current on-hand item type
        unsigned int uCategory = 0;     // its category
        bool bHasFirearm = false;       // the firearm component (component 1)
        unsigned int uOnHandState = 0;  // the on-hand state (2: no zoom text)
        float fZoomMagnification = 0.0f;
        bool bCanTakeOpticalUpgrade = false;
        bool bOpticalUpgradeApplied = false;
        int iCurrentOnHandSlot = -1;    // the current on-hand inventory slot, -1 without one
        bool bHasOffHandType = false;
        bool bOffHandInfinite = false;  // infinite quantity, or the firearm part's flag
        unsigned int uOffHandUsageCount = 0;
    };
    // By default the local player's hands and inventory
    // (ZT_HUD_ConsoleEquipmentAnswers.cpp); the optical upgrade is not asked.
    virtual ItemFacts GetItemFacts();
    // The equipped weapon's localised name (the on-hand item's, else the last
    // used one's), the item name the inventory section shows (the current
    // type's) (null: none).
    virtual wchar_t const* GetEquippedWeaponName();
    virtual wchar_t const* GetOffHandItemName();
    // The large image of the off-hand effective type (of a usage index of the
    // off-hand type, or -1 for the current one); of the unique item in an
    // inventory slot.
    virtual bool ShowOffHandLargeImage(int iUsageIndex);
    virtual bool ShowInventorySlotLargeImage(unsigned int uSlot);

    // ---- player information --------------------------------------------
    // The local player's client info exists (ZT_HUD_MatchAnswers.cpp).
    virtual bool HasPlayerInfo();
    // Its player triangulation percentage (ZT_HUD_MatchAnswers.cpp); the
    // special items it has found, and an item's localised name (its item
    // type's; null past the list or without a name,
    // ZT_HUD_ConsoleEquipmentAnswers.cpp). 0 and none without the info.
    virtual int GetTriangulationPercentage();
    virtual unsigned int GetSpecialItemCount();
    virtual wchar_t const* GetSpecialItemName(unsigned int uIndex);

    // ---- the match -----------------------------------------------------
    struct MatchFacts
    {
        unsigned int uGameMode = 0;
        int iTimeLimitMinutes = 0;
        int iGameState = 0;            // the lobby's; 0 before the match runs
        float fMatchTimeRemaining = 0.0f;
        float fRoundTimeRemaining = 0.0f;
        float fSuddenDeathRemaining = 0.0f;
        bool bSuddenDeath = false;
        unsigned int uWinningTeam = 2; // 2: no winner
        bool bRoundOver = false;
        float fRoundOverTimer = 0.0f;
        bool bSurvival = false;
        bool bAdversarial = false;
        int iRemainingEnemies = 0;
        unsigned int uWaveNumber = 0;
        bool bHasLobby = false;
        bool bLocalTeamIsWinner = false;
        int iLMSRemainingLives = -1;   // -1: not the last-man-standing mode or no lobby
        bool bFlagMode = false;
        float fFlagRespawnTimer = 0.0f; // the other team's flag
    };
    // By default (ZT_HUD_MatchAnswers.cpp) the game settings, the engine
    // lobby's game state, the match flow's timers and sudden death, the
    // scoreboard's winner, the current mode's rounds, waves and flags, and
    // the local player's client info and lives; the match flow keeps the
    // nearly-complete flag; the winner's name is the lobby's team name.
    virtual MatchFacts GetMatchFacts();
    virtual void SetDeathMatchTimerNearlyComplete(bool bNearly);
    virtual wchar_t const* GetWinningTeamName();
    // The flag status string of team 0 or 1 (0xEA46BB59 when no flag says otherwise).
    virtual unsigned int GetTeamFlagStatusString(unsigned int /*uTeam*/) { return 0xEA46BB59u; }
    // The last player standing's scoreboard name: with the HUD's display
    // flags, the mode's last man of the local player info's team (the
    // opposing one when that flag is set); null when none is found
    // (ZT_HUD_LastManStandingAnswers.cpp).
    virtual wchar_t const* GetLastManStandingName();
    // Gives the text element being populated a text and an opaque colour
    // (the menu text's population callback; nothing outside a population).
    virtual void PopulateTextElement(wchar_t const* wszText, float fR, float fG, float fB);
    // The base mission's level name (null when its text is missing); false
    // without the base mission's blueprint.
    virtual bool GetBaseMissionLevelName(wchar_t const*& rwszName)
    {
        rwszName = nullptr;
        return false;
    }
    // The objective marker selected on the full-screen map: its short text
    // (null when missing) and its distance from the local player's actor
    // (false without the marker or the actor; ZT_HUD_MapSelectionAnswers.cpp).
    virtual wchar_t const* GetSelectedMarkerShortText();
    virtual bool GetSelectedMarkerDistance(float& rfMetres);
    // The objectives list box (stored widget 6 of the map page): its
    // selected index, -1 without the list box, the live HUD handler or any
    // objective rows; the heading of the group the selected row belongs to
    // (the nearest group header at or above it, else row 0) and the selected
    // row's description, null when the text is missing
    // (ZT_HUD_ObjectiveListAnswers.cpp).
    virtual int GetSelectedObjectiveEntry();
    virtual wchar_t const* GetSelectedObjectiveHeading();
    virtual wchar_t const* GetSelectedObjectiveDescription();

    // ---- the radial item menu ------------------------------------------
    // Each prints into the console output and answers its result.
    // The live HUD handler's radial menu answers; without one nothing is
    // printed (false; selection 0, every D-pad direction unassigned).
    virtual bool RadialPopulateItemSelectable(unsigned int uSlot);
    virtual bool RadialPopulateLargestItemIcon(unsigned int uSlot);
    virtual bool RadialPopulateMediumItemIcon(unsigned int uSlot);
    virtual bool RadialPopulateItemQuantity(unsigned int uSlot, bool bPrimary);
    virtual bool RadialPopulateIsInPrimaryUse(unsigned int uSlot);
    virtual bool RadialPopulateIsInSecondaryUse(unsigned int uSlot);
    virtual bool RadialPopulateIsItemHighlightedForTouch(unsigned int uSlot);
    virtual bool RadialPopulateHasSecondaryUse(unsigned int uSlot);
    virtual bool RadialPopulateItemName();
    virtual bool RadialPopulateItemDescription(unsigned int uSlot);
    virtual bool RadialPopulateUsageName(bool bPrimary);
    virtual bool RadialPopulateSelectedIcon(bool bPrimary);
    // "0" to "4"; directions 0-3 only.
    virtual unsigned int RadialFindDPadIconType(unsigned int uDirection);
    virtual unsigned int RadialGetSelectedSlot();
    // A D-pad direction's assigned slot (12: unassigned).
    virtual unsigned int RadialGetDPadAssignment(unsigned int uDirection);
    virtual bool RadialIsDPadAssignmentChanged(unsigned int uDirection);

    // ---- killer information (respawn screen) ---------------------------
    struct KillerInfo
    {
        wchar_t const* wszName = nullptr;
        unsigned int uGuid = 999; // 999: no killer
        unsigned int uRankNameString = 0;
        unsigned int uRankIconTile = 0;
        unsigned int uWeaponIconTile = 0;
        unsigned int uWeaponNameString = 0;
        bool bItemKill = false;
        int iRank = 0;
    };
    // By default the event displays' killer record (ZT_HUD_StatisticsAnswers.cpp).
    virtual KillerInfo GetKillerInfo();
    // The respawn rival text (page and string), 0 when none.
    virtual unsigned int GetRespawnRivalTextPage() { return 0; }
    virtual unsigned int GetRespawnRivalText() { return 0; }

    // ---- reward popup (the live HUD handler's; null without one) --------
    virtual wchar_t const* GetRewardPopupName();
    virtual wchar_t const* GetRewardPopupProgress();

    // ---- last man standing ---------------------------------------------
    struct LMSFacts
    {
        bool bAmILastManStanding = false;
        bool bDisplayOpposing = false;
        bool bDisplayMyTeam = false;
    };
    // By default the HUD handler's last-man-standing flags.
    virtual LMSFacts GetLMSFacts();
};
