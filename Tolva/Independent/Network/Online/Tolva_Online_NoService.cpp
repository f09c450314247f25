/*
 * Keeps one bit per service in s_uSaid, so a service without a back end is announced on the
 * console once until Test_Reset clears the mask.
 */
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace
{
char const* const s_aszOnlineNoServiceNames[Tolva_Online_NoService::SERVICE_COUNT] = {
    "lobby", "leaderboards", "statistics", "friends list", "matchmaking", "chat"};
} // namespace

char const* Tolva_Online_NoService::GetName(SERVICE eService)
{
    return eService < SERVICE_COUNT ? s_aszOnlineNoServiceNames[eService] : "";
}

bool Tolva_Online_NoService::WasSaid(SERVICE eService) { return eService < SERVICE_COUNT && (s_uSaid & (1u << eService)); }

void Tolva_Online_NoService::Say(SERVICE eService)
{
    // Values from SERVICE_COUNT up are dropped before the shift and the name lookup. SERVICE_CHAT,
    // 5, sets bit 0x20.
    if (eService >= SERVICE_COUNT || WasSaid(eService))
        return;
    s_uSaid |= 1u << eService;
    Tolva_CommandConsole::Printf("Online: no %s service on this platform", GetName(eService));
}

void Tolva_Online_NoService::Test_Reset() { s_uSaid = 0; }
