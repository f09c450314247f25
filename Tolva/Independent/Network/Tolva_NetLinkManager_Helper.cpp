/*
 * Drives a menu's wait for a link from static state shared by the calls: two callbacks, the gate's
 * type and a parked type. EnterGate fills that state and then asks the link manager to connect or
 * disconnect; from there progress comes through OnNetlinkStateChange, which must see the status
 * changes or the callbacks don't run. When a link of the wrong type is up, the wanted type is
 * parked in s_eRequestedType until the old link is down, and the DISCONNECTED case then connects
 * it.
 */
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"

#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

Tolva_NetLinkManager_Helper::Callback Tolva_NetLinkManager_Helper::s_xOnSuccess(nullptr, 0);
Tolva_NetLinkManager_Helper::Callback Tolva_NetLinkManager_Helper::s_xOnFailure(nullptr, 0);
int Tolva_NetLinkManager_Helper::s_eType = TOLVA_NETLINK_TYPE_NONE;
int Tolva_NetLinkManager_Helper::s_eRequestedType = TOLVA_NETLINK_TYPE_NONE;

// Any type but BASIC, TYPE_NONE included, gives the full level.
int Tolva_NetLinkManager_Helper::GetGateTargetLevel()
{
    return s_eType == TOLVA_NETLINK_TYPE_BASIC ? TOLVA_NETLINK_LEVEL_BASIC : TOLVA_NETLINK_LEVEL_FULL;
}

void Tolva_NetLinkManager_Helper::Call(Callback const& callback)
{
    if (!callback.IsNull())
        callback.Execute();
}

void Tolva_NetLinkManager_Helper::EnterGate(int type, Callback const& onSuccess, Callback const& onFailure)
{
    // The gate is stored before the link is touched, so a status change raised by the calls below
    // already finds the new callbacks and type. An earlier gate is overwritten without its
    // callbacks running.
    s_xOnSuccess = onSuccess;
    s_xOnFailure = onFailure;
    s_eType = type;
    s_eRequestedType = TOLVA_NETLINK_TYPE_NONE;

    if (Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_BASIC) &&
        Tolva_NetLinkManager::GetType() != static_cast<unsigned int>(type))
    {
        // A basic link can be raised to internet without going down first, so nothing is parked
        // here.
        if (type == TOLVA_NETLINK_TYPE_INTERNET && Tolva_NetLinkManager::GetType() == TOLVA_NETLINK_TYPE_BASIC)
        {
            Tolva_NetLinkManager::Connect(TOLVA_NETLINK_TYPE_INTERNET);   // upgrade
            return;
        }
        s_eRequestedType = type;
        unsigned int const uStatus = Tolva_NetLinkManager::GetStatus();
        // A link in the middle of a change isn't interrupted. If it still comes up, the parked
        // type makes the CONNECTED case take it down again.
        if (uStatus == TOLVA_NETLINK_STATUS_CONNECTING || uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING ||
            uStatus == TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA || uStatus == TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED)
            return;   // connects once the current link is down
        Tolva_NetLinkManager::Disconnect(false);
        return;
    }
    if (Tolva_NetLinkManager::IsConnected(Tolva_NetLinkManager::GetTargetLevelForType(type)))
        Call(onSuccess);
    else
        Tolva_NetLinkManager::Connect(type);
}

void Tolva_NetLinkManager_Helper::OnNetlinkStateChange(unsigned int oldStatus, unsigned int newStatus)
{
    int const iTargetLevel = GetGateTargetLevel();
    switch (newStatus)
    {
    case TOLVA_NETLINK_STATUS_DISCONNECTED:
        if (s_eType == TOLVA_NETLINK_TYPE_NONE && Tolva_NetLinkManager::GetType() == TOLVA_NETLINK_TYPE_NONE)
        {
            if (!Tolva_NetLinkManager::IsConnected(iTargetLevel))
                Call(s_xOnFailure);
        }
        else if (s_eRequestedType != TOLVA_NETLINK_TYPE_NONE)
        {
            // Cleared before Connect, so a status change raised inside it can't start the same
            // request a second time.
            int const iRequested = s_eRequestedType;
            s_eRequestedType = TOLVA_NETLINK_TYPE_NONE;
            Tolva_NetLinkManager::Connect(iRequested);
        }
        break;
    case TOLVA_NETLINK_STATUS_DISCONNECTING:
        if (!Tolva_NetLinkManager::IsConnected(iTargetLevel))
            Call(s_xOnFailure);
        break;
    case TOLVA_NETLINK_STATUS_CONNECTED:
        // Success needs the exact target level, so a full gate stays silent while the link is only
        // at the basic level.
        if (oldStatus == TOLVA_NETLINK_STATUS_DISCONNECTING || s_xOnSuccess.IsNull() ||
            Tolva_NetLinkManager::GetLevel() != iTargetLevel)
            break;
        // Errors are ordered: those below USER_MUST_ACKNOWLEDGE don't stand in the way of success.
        if (Tolva_NetLinkManager::GetError() < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        {
            if (s_eRequestedType == TOLVA_NETLINK_TYPE_NONE)
                Call(s_xOnSuccess);
            else
                Tolva_NetLinkManager::Disconnect(false);   // down first; the requested type connects after
        }
        else if (s_eType != TOLVA_NETLINK_TYPE_BASIC)
        {
            Call(s_xOnFailure);
        }
        break;
    default:
        break;
    }
}

void Tolva_NetLinkManager_Helper::ClearGate()
{
    if (Tolva_NetLinkManager::GetError() < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE && IsGateActive())
        CancelGate();
}

void Tolva_NetLinkManager_Helper::CancelGate()
{
    s_xOnSuccess = Callback(nullptr, 0);
    s_xOnFailure = Callback(nullptr, 0);
    s_eType = TOLVA_NETLINK_TYPE_NONE;
    s_eRequestedType = TOLVA_NETLINK_TYPE_NONE;
}

bool Tolva_NetLinkManager_Helper::IsGateActive()
{
    return !s_xOnSuccess.IsNull() || !s_xOnFailure.IsNull();
}

// A sticky error asks for the box whatever the status; otherwise only a link in transition does.
bool Tolva_NetLinkManager_Helper::ShouldShowMessagebox()
{
    if (!IsGateActive() || Tolva_NetLinkManager::IsConnected(GetGateTargetLevel()))
        return false;
    if (Tolva_NetLinkManager::GetError() >= TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        return true;
    unsigned int const uStatus = Tolva_NetLinkManager::GetStatus();
    return uStatus == TOLVA_NETLINK_STATUS_CONNECTING || uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING ||
           uStatus == TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA || uStatus == TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED;
}

void Tolva_NetLinkManager_Helper::EnterFrontend()
{
    if (!Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_BASIC) &&
        Tolva_NetLinkManager::GetError() < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        Tolva_NetLinkManager::SetAutoUpgrade(true);
}
