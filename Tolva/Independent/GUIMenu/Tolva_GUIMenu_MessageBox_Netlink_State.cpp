/*
 * Drives the message box that reports on the online link, polling the link manager rather than
 * receiving events. ShouldOpen stores the current status, and OnUpdate then decides on each call
 * whether the box stays, which buttons it has and whether an error code replaces the stored one.
 * OnPopulate prints the text that GetNetlinkText finds for the stored code. The two click handlers
 * pass the user's answer back to the gate and close the box.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox_Netlink_State.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstdio>

namespace
{
constexpr unsigned int kuFlagsError = 0x2;           // one confirm button
constexpr unsigned int kuFlagsActivity = 0x80;        // an activity indicator
constexpr unsigned int kuFlagsActivityCancel = 0x90;  // ... with a cancel button

unsigned int EnginePage()
{
    return Tolva_GetHashID("engine");
}
} // namespace

Tolva_GUIMenu_MessageBox_Netlink_State::Tolva_GUIMenu_MessageBox_Netlink_State()
    : Tolva_GUIMenu_MessageBox(kuFlagsActivity, 2, 0, EnginePage(), nullptr, 0)
{
}

bool Tolva_GUIMenu_MessageBox_Netlink_State::ShouldOpen()
{
    // Stored even when the box does not open, so OnPopulate has a code to look up before OnUpdate
    // has seen an error.
    m_uCode = Tolva_NetLinkManager::GetStatus();
    return Tolva_NetLinkManager_Helper::ShouldShowMessagebox();
}

int Tolva_GUIMenu_MessageBox_Netlink_State::OnUpdate()
{
    unsigned int const uError = Tolva_NetLinkManager::GetError();
    if (uError == TOLVA_NETLINK_ERROR_CLOSE_BOX)
        return RETURN_CLOSE;
    if (Tolva_NetLinkManager_Helper::ShouldShowMessagebox())
    {
        // Errors below this threshold need no answer from the user, so the box goes on as a plain
        // activity notice and m_uCode keeps its value.
        if (uError < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        {
            SetFlags(Tolva_NetLinkManager::IsConnecting() ? kuFlagsActivityCancel : kuFlagsActivity);
            return RETURN_STAY;
        }
        m_uCode = uError;
        SetFlags(kuFlagsError);
        return RETURN_STAY;
    }
    // The gate no longer asks for the box here, so just an error that needs acknowledging keeps it
    // open.
    if (uError < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        return RETURN_CLOSE;
    m_uCode = uError;
    SetFlags(kuFlagsError);
    return RETURN_STAY;
}

wchar_t const* Tolva_GUIMenu_MessageBox_Netlink_State::GetNetlinkText(unsigned int code)
{
    switch (code)
    {
    case TOLVA_NETLINK_STATUS_CONNECTING:
    case TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA:
    case TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED:
        return Tolva_HashedLocalisedText::GetString(EnginePage(), kuConnectingTextHash);
    case TOLVA_NETLINK_STATUS_DISCONNECTED:
    case TOLVA_NETLINK_STATUS_CONNECTED:
        return nullptr;
    case TOLVA_NETLINK_STATUS_DISCONNECTING:
        return Tolva_HashedLocalisedText::GetString(EnginePage(), kuDisconnectingTextHash);
    case TOLVA_NETLINK_ERROR_DROPPED_DEBUG:
        return L"TOLVA_NETLINK_ERROR_DROPPED_DEBUG";
    default:
    {
        // The prefix takes 14 characters, an int at most 11 and the terminator one: 26 of the 32.
        // A unified error of 42 gives "Unified_Error_00042", whose hash selects the text.
        char acName[32];   // "Unified_Error_" and any int
        std::snprintf(acName, sizeof acName, "Unified_Error_%05d",
                      Tolva_NetworkUtilities::GetUnifiedError(TOLVA_UNIFIED_ERROR_TYPE_NETLINK, static_cast<int>(code)));
        return Tolva_HashedLocalisedText::GetString(EnginePage(), Tolva_GetHashID(acName));
    }
    }
}

bool Tolva_GUIMenu_MessageBox_Netlink_State::OnPopulate()
{
    if (wchar_t const* wszText = GetNetlinkText(m_uCode))
        Tolva_CommandConsole::PrintRaw(wszText);
    return true;
}

int Tolva_GUIMenu_MessageBox_Netlink_State::OnClickOK()
{
    // Lower errors are left in place, and the gate with them; the lobby's code below is cleared in
    // both cases.
    if (Tolva_NetLinkManager::GetError() >= TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
    {
        Tolva_NetLinkManager::ResetError(false);
        Tolva_NetLinkManager_Helper::ClearGate();
    }
    Tolva_Lobby_System::ClearErrorCode();
    return RETURN_CLOSE;
}

int Tolva_GUIMenu_MessageBox_Netlink_State::OnClickCancel()
{
    Tolva_NetLinkManager_Helper::CancelGate();
    return RETURN_CLOSE;
}
