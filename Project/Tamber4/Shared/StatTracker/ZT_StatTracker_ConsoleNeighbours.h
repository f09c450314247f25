#pragma once
// ZT_StatTracker_ConsoleNeighbours: what the statistics menu commands reach
// outside the statistics: the front end's current menu image (filled from a
// texture, a tiled texture or a rank's icon, or blanked), its collectible
// pop-up, the HUD's user-requested tutorial and clamped wave index, the
// local player's name and inventory, and the lobby's first player. The
// defaults: the image is the menu system's current population image; the
// pop-up is the service record's collectible pop-up; the user-requested
// tutorial is the HUD's tutorial policy's; the local player's name and
// slot-0 item are the profile's and the player actor's; the lobby's first
// player is the engine lobby's. Tests install recording ones.
//
// Threads: main thread.
class ZT_StatTracker_ConsoleNeighbours
{
public:
    virtual ~ZT_StatTracker_ConsoleNeighbours() = default;

    // The current menu image (the menu system's population image): an icon
    // by hash (a texture, else a tile), a tiled texture's tile by hash, the
    // icon of a rank (false when the front end has none), blank. An unknown
    // hash leaves the image as it was.
    virtual void SetMenuImage(unsigned int uTexture);
    virtual void SetMenuImageTiled(unsigned int uTexture);
    virtual bool SetMenuImageToRankIcon(unsigned int uRank);
    virtual void SetMenuImageBlank();
    // The front end's collectible pop-up: the collectible's type (-1 none),
    // its id and its index (-1 none) become the pop-up's collectible, which
    // opens when found (ZT_FrontEnd_CollectableDetails.cpp).
    virtual void OpenCollectiblePopUp(int iType, unsigned int uCollectible, int iIndex);
    // The HUD's user-requested tutorial (a Tutorials blueprint); by default
    // the tutorial policy's (ZT_HUD_StatisticsAnswers.cpp).
    virtual void SetUserRequestedTutorial(unsigned int uPrompt);
    // The HUD's wave index, clamped to the waves a survival block holds.
    virtual unsigned int GetHUDWaveIndex() const;
    // Survival played alone (no lobby of players).
    virtual bool IsSoloSurvival() const;
    // The first lobby player's project server data (336 bytes): false
    // without a lobby player. By default the engine lobby's
    // (ZT_StatTracker_SurvivalLobbyAnswers.cpp).
    virtual bool GetFirstLobbyPlayerServerData(unsigned char (&aucOut)[336]) const;
    // The local player's name (the profile's, in UTF-8; empty without one)
    // and the unique item of the local player actor's inventory slot 0 (0
    // without a player or actor) (ZT_StatTracker_PlayerAnswers.cpp).
    virtual char const* GetLocalPlayerName() const;
    virtual unsigned int GetLocalPlayerSlot0Item() const;

    // Null restores the defaults.
    static void Set(ZT_StatTracker_ConsoleNeighbours* pxNeighbours);
    static ZT_StatTracker_ConsoleNeighbours& Get();

private:
    // The name's UTF-8 form: 64 wide characters of at most 3 bytes each.
    mutable char m_acLocalPlayerName[64 * 3 + 1] = {};
};
