#pragma once
// Tolva_GUIMenu_MessageBox_Netlink_State: the message box of the online
// link's gates: an activity notice while a gate waits for the link, and the
// link's error (with a confirm button) when it fails. OK acknowledges a
// sticky error and clears the gate; cancel cancels the gate.
//
// Threads: main thread.

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

class Tolva_GUIMenu_MessageBox_Netlink_State : public Tolva_GUIMenu_MessageBox
{
public:
    // Texts of the "engine" page: connecting and disconnecting.
    static constexpr unsigned int kuConnectingTextHash = 0x1C0B0B4E;
    static constexpr unsigned int kuDisconnectingTextHash = 0x8F6E4D70;

    Tolva_GUIMenu_MessageBox_Netlink_State();

    bool ShouldOpen() override;
    int OnUpdate() override;
    bool OnPopulate() override;
    int OnClickOK() override;
    int OnClickCancel() override;

    // The text of a link status or error code; null when the code has none.
    static wchar_t const* GetNetlinkText(unsigned int code);
    unsigned int GetCode() const { return m_uCode; }

private:
    unsigned int m_uCode = 0;
};
