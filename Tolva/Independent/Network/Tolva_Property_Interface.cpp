/*
 * Answers property reads and writes for owners that are numbers rather than ordinary entities.
 * Each request goes first to the game's callback, if one is installed. A read that the callback
 * declines is served from the session's values for owner 0 and from a server entity otherwise; a
 * declined write can go to a server entity alone.
 */
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

Tolva_Property_Interface::GetPropertyCallback Tolva_Property_Interface::s_pfnGetProperty = nullptr;
Tolva_Property_Interface::SetPropertyCallback Tolva_Property_Interface::s_pfnSetProperty = nullptr;

namespace Tolva_Property_Interface_Local
{
namespace
{
// The server entity an owner number stands for, or null.
Tolva_Entity_Server* FindOwnerEntity(unsigned int uOwner)
{
    // The mapping comes before the range test, which would refuse 3 itself.
    if (uOwner == 3)
        uOwner = 1000;
    // Both ends are included: 1000 and 99999 are looked up, 999 and 100000 give null.
    if (uOwner < 1000u || uOwner > 99999u)
        return nullptr;
    return Tolva_Entity_Server::s_xList.FindEntity(uOwner, true);
}

// The game's own properties (owner 0).
constexpr unsigned int kuNumberOfPlayers = 0x676F1F7Bu;
constexpr unsigned int kuServerAbsoluteTime = 0x3AD9F98Eu;
constexpr unsigned int kuGameTimeScale = 0xE6D744AEu;

bool GetGameProperty(unsigned int uHash, Tolva_Any_Type& rxOut)
{
    switch (uHash)
    {
    case kuNumberOfPlayers:
        rxOut = Tolva_Any_Type(static_cast<int>(Tolva_Network::GetNumberOfPlayers()));
        return true;
    case kuServerAbsoluteTime:
        rxOut = Tolva_Any_Type(Tolva_Timers::GetServerAbsoluteTime());
        return true;
    case kuGameTimeScale:
        // A paused system reads as scale 0, whatever scale is set in the timers.
        rxOut = Tolva_Any_Type(Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale());
        return true;
    default:
        return false;
    }
}
} // namespace
} // namespace Tolva_Property_Interface_Local

bool Tolva_Property_Interface::GetProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type& rxOut,
                                           Tolva_Any_Type const& xArgument)
{
    // A callback that returns false lets the request go on, so it can answer a few hashes and
    // leave the rest to the engine.
    if (s_pfnGetProperty && s_pfnGetProperty(uOwner, uHash, rxOut, xArgument))
        return true;
    // Owner 0 has to be caught here, as FindOwnerEntity gives null for it.
    if (uOwner == 0)
        return Tolva_Property_Interface_Local::GetGameProperty(uHash, rxOut);
    Tolva_Entity_Server const* pxEntity = Tolva_Property_Interface_Local::FindOwnerEntity(uOwner);
    return pxEntity && pxEntity->GetProperty(uHash, rxOut, xArgument);
}

bool Tolva_Property_Interface::SetProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type const& xValue,
                                           Tolva_Any_Type const& xArgument)
{
    if (s_pfnSetProperty && s_pfnSetProperty(uOwner, uHash, xValue, xArgument))
        return true;
    // Owner 0 finds no entity, so without a callback that takes it the write returns false.
    Tolva_Entity_Server* pxEntity = Tolva_Property_Interface_Local::FindOwnerEntity(uOwner);
    return pxEntity && pxEntity->SetProperty(uHash, xValue, xArgument);
}

void Tolva_Property_Interface::SetProjectCallbacks(GetPropertyCallback pfnGet, SetPropertyCallback pfnSet)
{
    // Both are replaced together; to change one, pass the other again.
    s_pfnGetProperty = pfnGet;
    s_pfnSetProperty = pfnSet;
}
