#pragma once
// The lobby's message boxes, all with texts of table 0xB297FA42:
// - Tolva_GUIMenu_MessageBox_Lobby: a general box the lobby opens; closes on
//   a link error, without a lobby or once a disconnect reason is set.
// - Tolva_GUIMenu_MessageBox_Lobby_State: what the lobby is doing (an
//   activity notice while creating, joining, migrating or ending) and its
//   disconnection errors ("Unified_Error_%05d", with a confirm button).
// - Tolva_GUIMenu_MessageBox_Lobby_Password: the password a joined lobby
//   asks for; cancel leaves with reason 27.
// - Tolva_GUIMenu_MessageBox_Lobby_Idle: the idle timer's countdown.
//
// Threads: main thread only.

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

class Tolva_Lobby_IdleTimer;

inline constexpr unsigned int kuTolva_LobbyBox_TextTable = 0xB297FA42u;

class Tolva_GUIMenu_MessageBox_Lobby : public Tolva_GUIMenu_MessageBox
{
public:
    Tolva_GUIMenu_MessageBox_Lobby(unsigned int uFlags, int iPriority, unsigned int uText, unsigned int uTable,
                                   char const* szName, unsigned int uAutoCloseMs);
    int OnUpdate() override;
};

class Tolva_GUIMenu_MessageBox_Lobby_State : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kauStateText[20] = {
        0,          0xBB361A30, 0,          0xF7963C21, 0xF7963C21, 0xF7963C21, 0xF7963C21,
        0x5516F711, 0x5516F711, 0x5516F711, 0x5516F711, 0x68BF337A, 0x68BF337A, 0x68BF337A,
        0x68BF337A, 0,          0x0ECE49F9, 0x0ECE49F9, 0x0ECE49F9, 0xA0625407,
    };
    Tolva_GUIMenu_MessageBox_Lobby_State();

    bool ShouldOpen() override;
    void OnOpen() override { SetOpenStates(); }
    bool OnPopulate() override;
    int OnUpdate() override;
    int OnClickOK() override;
    // The unified error text of a reason, reason 1's when it has none; null when neither exists.
    virtual bool GetNDRText(wchar_t const*& rwszText, int iReason) const;

    void SetOpenStates();
    void SetButtonStates();
    bool IsErrorMessage() const;
    int GetRecordedState() const { return m_iState; }
    int GetRecordedReason() const { return m_iReason; }

private:
    void Record();
    int m_iState = 0;
    int m_iReason = 0;
    unsigned int m_uRecordMs = 0;
};

class Tolva_GUIMenu_MessageBox_Lobby_Password : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0xFC3E5794u;
    Tolva_GUIMenu_MessageBox_Lobby_Password();
    bool ShouldOpen() override;
    bool OnPopulate() override;
    int OnUpdate() override;
    int OnClickOK() override;
    int OnClickCancel() override;
};

class Tolva_GUIMenu_MessageBox_Lobby_Idle : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0xF0332B78u;
    explicit Tolva_GUIMenu_MessageBox_Lobby_Idle(Tolva_Lobby_IdleTimer const* pxTimer);
    bool ShouldOpen() override;
    bool OnPopulate() override;
    int OnUpdate() override;
    float GetProgress() override;

private:
    Tolva_Lobby_IdleTimer const* m_pxTimer;
};

// Prints a localised text of the lobby's table with one whole number in
// place of its single integer conversion; any other text is printed as it
// stands (a text is data, never a format of its own). False without the text.
bool Tolva_LobbyBox_PrintWithNumber(unsigned int uText, unsigned int uNumber);
