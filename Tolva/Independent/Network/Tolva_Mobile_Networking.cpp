/*
 * Keeps the last known connection type and tells registered callbacks when a report changes it.
 * The type is shared by polling through GetConnectionType and by reports through
 * OnConnectivityChanged.
 */
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

Tolva_Mobile_Networking::ConnectionType Tolva_Mobile_Networking::s_eCurrentType = CONNECTION_NONE;
std::vector<Tolva_Mobile_Networking::OnConnectionChanged> Tolva_Mobile_Networking::s_xOnConnnectionChangedCallbacks;

namespace
{
bool ConsoleCmd_IsConnected(bool bHelp)
{
    // Asks the platform directly, leaving the stored type as it was.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%d", Tolva_Mobile_Networking::Platform_GetConnectionType() !=
                                               Tolva_Mobile_Networking::CONNECTION_NONE
                                           ? 1
                                           : 0);
    return true;
}
} // namespace

Tolva_Mobile_Networking::ConnectionType Tolva_Mobile_Networking::GetConnectionType()
{
    // Stores the type without calling anyone; a later report of the same type then counts as no
    // change.
    s_eCurrentType = Platform_GetConnectionType();
    return s_eCurrentType;
}

void Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(OnConnectionChanged callback)
{
    // Null is ignored, and a function registered twice is still called once per change.
    if (callback && std::find(s_xOnConnnectionChangedCallbacks.begin(), s_xOnConnnectionChangedCallbacks.end(),
                              callback) == s_xOnConnnectionChangedCallbacks.end())
        s_xOnConnnectionChangedCallbacks.push_back(callback);
}

void Tolva_Mobile_Networking::OnConnectivityChanged(unsigned type)
{
    // The number is checked before the cast to the enumeration.
    if (type > CONNECTION_OTHER || type == s_eCurrentType)
        return;
    s_eCurrentType = static_cast<ConnectionType>(type);
    // A copy: a callback may register another.
    std::vector<OnConnectionChanged> const axCallbacks = s_xOnConnnectionChangedCallbacks;
    // A callback registered during this loop first hears of the next change.
    for (OnConnectionChanged pfnCallback : axCallbacks)
        pfnCallback(s_eCurrentType);
}

void Tolva_Mobile_Networking::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"MobileNetworking.IsConnected", &ConsoleCmd_IsConnected);
}

void Tolva_Mobile_Networking::Reset()
{
    // After this, a report of CONNECTION_NONE counts as no change.
    s_eCurrentType = CONNECTION_NONE;
    s_xOnConnnectionChangedCallbacks.clear();
}
