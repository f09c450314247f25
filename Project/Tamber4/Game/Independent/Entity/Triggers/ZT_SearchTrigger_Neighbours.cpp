/*
 * Supplies the built-in answers to what the search trigger's server and client halves ask of the
 * world, and holds the pointer through which they are reached. Callers go through Get(), which
 * returns the default object until Install() swaps in another; a replacement can override single
 * virtuals and inherit the rest. The actor answers look the guid up on each call and keep no actor
 * pointer, so an actor that has gone yields false or no change.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_SearchTrigger_Neighbours_Local
{
namespace
{
constexpr unsigned int kuSearchIndicator = 12;
ZT_SearchTrigger_Neighbours s_xSearchTriggerDefault;
ZT_SearchTrigger_Neighbours* s_pxSearchTriggerCurrent = &s_xSearchTriggerDefault;
} // namespace
} // namespace ZT_SearchTrigger_Neighbours_Local

void ZT_SearchTrigger_Neighbours::Install(ZT_SearchTrigger_Neighbours* pxNeighbours)
{
    using namespace ZT_SearchTrigger_Neighbours_Local;
    // The object is held by pointer and not deleted here, so its owner must install null or
    // another object before destroying it, or Get() would return a dangling reference.
    s_pxSearchTriggerCurrent = pxNeighbours ? pxNeighbours : &s_xSearchTriggerDefault;
}

ZT_SearchTrigger_Neighbours& ZT_SearchTrigger_Neighbours::Get() { return *ZT_SearchTrigger_Neighbours_Local::s_pxSearchTriggerCurrent; }

bool ZT_SearchTrigger_Neighbours::ServerActorExists(unsigned int uActorGuid) const { return ZT_ServerEntity_Actor::FindActor(uActorGuid) != nullptr; }

bool ZT_SearchTrigger_Neighbours::IsFromActorsMachine(Tolva_Message const& rxMessage, unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    // A player's machine through its player info; the server's for the AI.
    unsigned int const uInfo = pxActor->GetPlayerInfoGuid();
    int iMachine = Tolva_Message::kiThisMachine;
    // Both 0 and kuNoGuid (999) mean that the actor has no player info; the expected machine then
    // stays this one.
    if (uInfo != 0 && uInfo != kuNoGuid)
    {
        int const iFound = Tolva_Network::GetMachineForPlayer(uInfo, true);
        // A negative lookup result also falls back to this machine: -1 becomes kiThisMachine,
        // while 2 stays 2 and must equal sFromMachine.
        iMachine = iFound >= 0 ? iFound : Tolva_Message::kiThisMachine;
    }
    return rxMessage.sFromMachine == iMachine;
}

float ZT_SearchTrigger_Neighbours::GetServerTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }

void ZT_SearchTrigger_Neighbours::SetActorSearching(unsigned int uActorGuid, bool bSearching)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->SetSearching(bSearching);
}

void ZT_SearchTrigger_Neighbours::SetActorSearchOption(unsigned int uActorGuid, bool bSet)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
    {
        // One bit changes and the others are written back as read: flags 0x0003 become 0x4003 when
        // bit 14 is set and 0x0003 again when it is cleared.
        unsigned int const uBit = ZT_ServerEntity_Actor::kuFlagSearchOption;
        pxActor->SetFlags(bSet ? pxActor->GetFlags() | uBit : pxActor->GetFlags() & ~uBit);
    }
}

bool ZT_SearchTrigger_Neighbours::IsIncapacitated(ZT_ClientEntity_Actor const& rxActor) const { return rxActor.IsIncapacitated(); }

bool ZT_SearchTrigger_Neighbours::ClientActorExists(unsigned int uActorGuid) const { return ZT_ClientEntity_Actor::FindActor(uActorGuid) != nullptr; }

bool ZT_SearchTrigger_Neighbours::IsOverwatchMode() const { return ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()); }

float ZT_SearchTrigger_Neighbours::GetGameTimeStep() const { return Tolva_Timers::GetGameTime(); }

float ZT_SearchTrigger_Neighbours::GetLocalTime() const { return Tolva_Timers::GetLocalUnscaledTime(); }

void ZT_SearchTrigger_Neighbours::SendToServer(unsigned int uTriggerGuid, unsigned short usMessage, void const* pPayload, unsigned int uBytes)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMessage, uBytes, 0x8020, nullptr);
    // A message without payload needs no data buffer, so a null pData is a failure just when there
    // are bytes to copy. The message is then destroyed here, as it never reaches Send, and the
    // caller gets no sign of it.
    if (!pxMessage || (uBytes && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, pPayload, uBytes);
    pxMessage->uTargetGuid = uTriggerGuid;
    pxMessage->uEntityGuid = uTriggerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_SearchTrigger_Neighbours::RaiseStatisticsEvent(int iEvent, int iValue) { Shared_StatTracker::HandleEvent(static_cast<unsigned int>(iEvent), iValue); }

void ZT_SearchTrigger_Neighbours::StartSearchIndicator(float fFrom, float fTo)
{
    // The clock is passed as a function, not as a time, so fFrom and fTo must be times on the
    // local scaled clock, such as 20 and 23 for a three second search.
    ZT_Actor_HUDEventDisplays::StartIndicatingAction(ZT_SearchTrigger_Neighbours_Local::kuSearchIndicator, &Tolva_Timers::GetLocalScaledTime,
                                                     fFrom, fTo, ZT_ClientEntity_SearchTrigger::kuIndicatorTextHash);
}

void ZT_SearchTrigger_Neighbours::EndSearchIndicator()
{
    ZT_Actor_HUDEventDisplays::EndIndicatingMove(ZT_SearchTrigger_Neighbours_Local::kuSearchIndicator, true);
}
