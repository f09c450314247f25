#pragma once
// Tolva_NetLinkManager_Helper: gates. A menu asks for a link type with a
// success and a failure callback; the gate connects (or reconnects with the
// other type) and calls back when the link reaches the level the type needs,
// or fails. Callbacks stay stored after they run: a gate ends only through
// ClearGate (refused while a sticky error stands) or CancelGate.
//
//   Tolva_NetLinkManager_Helper::EnterGate(TOLVA_NETLINK_TYPE_INTERNET,
//       Tolva_Callback_UserData<void, unsigned int>(&OnOnline, uPage),
//       Tolva_Callback_UserData<void, unsigned int>(&OnOffline, uPage));
//
// Threads: main thread.

#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_NetLinkManager_Helper
{
public:
    typedef Tolva_Callback_UserData<void, unsigned int> Callback;

    static void EnterGate(int type, Callback const& onSuccess, Callback const& onFailure);
    static void ClearGate();
    static void CancelGate();
    static bool IsGateActive();
    static bool ShouldShowMessagebox();
    static void EnterFrontend();
    // Run on every link status change.
    static void OnNetlinkStateChange(unsigned int oldStatus, unsigned int newStatus);

    static Callback s_xOnSuccess;
    static Callback s_xOnFailure;
    static int s_eType;
    static int s_eRequestedType;

private:
    static int GetGateTargetLevel();
    static void Call(Callback const& callback);
};
