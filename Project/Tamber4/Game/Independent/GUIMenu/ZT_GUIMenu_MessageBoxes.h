#pragma once
// The game's message boxes, each one instance, shown on the menus' shared
// message-box page (Tolva_GUIMenu_MessageBox_System):
// - Confirm: a confirmation before going forward to a page, backing out, or
//   running an action; the display page's resolution and window-mode
//   changes count down 15 s and revert by themselves.
// - Game: a co-operative game that cannot go on (not enough players:
//   confirms itself after 2 s; the partner left).
// - LevelFilesNotAvailable: refuses OK during its first second.
// - LoadingCampaign: loads the co-operative continue slot and closes 2 s
//   after opening once no save runs, then opens the campaign's page.
// - Lobby_State, Netlink_State: the lobby's and the netlink's boxes, only in
//   the front end; the lobby's password box is kept beside them.
// - Network_State: a game error, kept until the player confirms it.
// - SaveGame: a save error chosen by the profile load.
// - PlatformSaveGameError: the platform's save error; calls the callback
//   its opener left when it closes.
//
// The instances register with the box system when first reached;
// ZT_GUIMenu_MessageBoxes::CreateAll reaches them all at start-up.
//
//   ZT_GUIMenu_MessageBox_Confirm::Get().OpenConfirmExecute(&Apply, &Revert, 8, false);
//
// Threads: main thread only.

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox_Netlink_State.h"
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"

class ZT_GUIMenu_MessageBoxes
{
public:
    static void CreateAll();
    // The lobby's password box, the game's one instance.
    static Tolva_GUIMenu_MessageBox_Lobby_Password& GetLobbyPasswordBox();
};

class ZT_GUIMenu_MessageBox_Confirm : public Tolva_GUIMenu_MessageBox
{
public:
    typedef void (*Action)();
    static constexpr unsigned int kuDefaultText = 0x997D5E2Bu;
    static constexpr unsigned int kuResolutionChangeText = 0xED727740u;
    static constexpr unsigned int kuWindowModeChangeText = 0xBBE09C27u;
    static constexpr unsigned int kuCountdownText = 0x6335C4EFu;
    static constexpr unsigned int kuConfirmationTimeMs = 15000;
    static constexpr unsigned int kuOutputLength = 260;

    ZT_GUIMenu_MessageBox_Confirm();
    static ZT_GUIMenu_MessageBox_Confirm& Get();

    void OpenConfirmGoingForward(unsigned int uPage, unsigned int uFlags);
    void OpenConfirmGoingBack(unsigned int uFlags);
    // Without the message-box page loaded nothing shows and OK runs at once.
    // The box asks uText (opening resets everything else it held).
    void OpenConfirmExecute(Action pfnOnOK, Action pfnOnCancel, unsigned int uFlags, bool bBackOut, unsigned int uText = kuDefaultText);
    void SetText(unsigned int uText) { m_uText = uText; }
    unsigned int GetText() const { return m_uText; }
    void Reset();
    // Whole seconds left of a display change's confirmation; the largest
    // unsigned number for any other box.
    unsigned int GetSecondsLeft() const;
    unsigned int GetMillisecondsLeft() const;

    int OnClickOK() override;
    int OnClickCancel() override;
    int OnUpdate() override;
    bool OnPopulate() override;
    void OnOpen() override;
    bool ShouldOpen() override { return false; }

private:
    unsigned int m_uTargetPage = 0;
    unsigned int m_uText = kuDefaultText;
    bool m_bBackOut = false;
    Action m_pfnOnOK = nullptr;
    Action m_pfnOnCancel = nullptr;
    unsigned int m_uOpenedMs = 0;
    wchar_t m_awcOutput[kuOutputLength] = {};
};

class ZT_GUIMenu_MessageBox_Game : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0x454262A2u;
    static constexpr float kfAutoConfirmSeconds = 2.0f;

    ZT_GUIMenu_MessageBox_Game();
    static ZT_GUIMenu_MessageBox_Game& Get();
    static bool IsNotEnoughPlayers();
    static bool IsEmptyLobby();

    int OnClickOK() override;
    int OnUpdate() override;
    bool OnPopulate() override;
    void OnOpen() override;
    bool ShouldOpen() override;

private:
    float m_fElapsed = 0.0f;
};

class ZT_GUIMenu_MessageBox_LevelFilesNotAvailable : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0x75EA9471u;
    static constexpr float kfLockSeconds = 1.0f;

    ZT_GUIMenu_MessageBox_LevelFilesNotAvailable();
    static ZT_GUIMenu_MessageBox_LevelFilesNotAvailable& Get();
    void Open();

    int OnClickOK() override;
    int OnUpdate() override;
    bool OnPopulate() override;
    void OnOpen() override;
    bool ShouldOpen() override { return false; }

private:
    float m_fLockTime = 0.0f;
    float m_fLastServerTime = 0.0f;
};

class ZT_GUIMenu_MessageBox_LoadingCampaign : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0xCB61226Du;
    static constexpr unsigned int kuCloseAfterMs = 2000;

    ZT_GUIMenu_MessageBox_LoadingCampaign();
    static ZT_GUIMenu_MessageBox_LoadingCampaign& Get();
    // The page opened after the box closes (0: none).
    void SetPageToOpen(unsigned int uPage) { m_uPageToOpen = uPage; }

    int OnClickOK() override { return 1; }
    int OnClickCancel() override { return 1; }
    int OnUpdate() override;
    bool OnPopulate() override;
    void OnOpen() override;
    void OnClose() override;

private:
    unsigned int m_uPageToOpen = 0;
    unsigned int m_uOpenedMs = 0;
};

// The lobby's state box as the lobby shows it, only in the front end; its OK
// also clears the game's disconnection reason.
class ZT_GUIMenu_MessageBox_Lobby_State : public Tolva_GUIMenu_MessageBox_Lobby_State
{
public:
    static ZT_GUIMenu_MessageBox_Lobby_State& Get();

    int OnClickOK() override;
    bool ShouldOpen() override;
};

class ZT_GUIMenu_MessageBox_Netlink_State : public Tolva_GUIMenu_MessageBox_Netlink_State
{
public:
    static ZT_GUIMenu_MessageBox_Netlink_State& Get();

    int OnClickOK() override;
    int OnUpdate() override;
    bool ShouldOpen() override;

private:
    static bool MayShow();
};

class ZT_GUIMenu_MessageBox_Network_State : public Tolva_GUIMenu_MessageBox
{
public:
    ZT_GUIMenu_MessageBox_Network_State();
    static ZT_GUIMenu_MessageBox_Network_State& Get();
    // The game lobby system's text for a disconnect reason (null: none).
    static wchar_t const* GetNDRText(int iReason);

    int OnClickOK() override;
    int OnUpdate() override { return RETURN_STAY; }
    bool OnPopulate() override;
    void OnOpen() override;
    bool ShouldOpen() override;
};

class ZT_GUIMenu_MessageBox_SaveGame : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuDefaultText = 0x881FE893u;

    ZT_GUIMenu_MessageBox_SaveGame();
    static ZT_GUIMenu_MessageBox_SaveGame& Get();

    void OnClose() override;
};

class ZT_GUIMenu_MessageBox_PlatformSaveGameError : public Tolva_GUIMenu_MessageBox
{
public:
    typedef void (*Callback)();

    ZT_GUIMenu_MessageBox_PlatformSaveGameError();
    static ZT_GUIMenu_MessageBox_PlatformSaveGameError& Get();
    // Called once the box closes (null: nothing); kept for later openings.
    void SetCloseCallback(Callback pfnOnClose) { m_pfnOnClose = pfnOnClose; }

    void OnClose() override;

private:
    Callback m_pfnOnClose = nullptr;
};
