// ZT_Tagging_Neighbours' player names for the focus lines: without a lobby
// the local profile's name; with one, once the lobby system is initialised,
// the name of the lobby player of the client actor's player info. The name
// is cut to the caller's room and always ends in a terminator.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_Tagging_Neighbours::GetPlayerName(unsigned int uActor, wchar_t* wszOut, unsigned int uCapacity)
{
    if (!wszOut || uCapacity == 0)
        return false;
    wchar_t const* wszName = nullptr;
    unsigned int uMaxChars = uCapacity - 1;
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        wszName = ZT_PlayerProfile::GetLocalPlayerName();
    else if (Tolva_Lobby_System::IsInitialised())
    {
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActor);
        Tolva_Lobby_Player const* const pxPlayer = pxActor ? pxLobby->FindPlayerByGuid(pxActor->GetPlayerInfoGuid()) : nullptr;
        if (pxPlayer)
        {
            wszName = pxPlayer->GetData().awcName;
            // The record's name need not carry its own terminator.
            unsigned int const uRecordChars = sizeof(pxPlayer->GetData().awcName) / sizeof(wchar_t);
            uMaxChars = uMaxChars < uRecordChars ? uMaxChars : uRecordChars;
        }
    }
    if (!wszName)
        return false;
    unsigned int u = 0;
    for (; u < uMaxChars && wszName[u]; ++u)
        wszOut[u] = wszName[u];
    wszOut[u] = L'\0';
    return true;
}
