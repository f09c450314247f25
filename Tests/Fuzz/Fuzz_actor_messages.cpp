// The server actor's message handlers: the first byte picks the message
// (wrapped), the rest is its payload, delivered to an actor with a second
// actor (guid 4401) standing by as a melee victim, first from nobody, then
// from the actor itself. Whatever the bytes, the actor's melee state stays
// 0 to 2, its heart rate and invulnerability times finite and bounded.
// A first byte from 0xF0 sends the rest to a client actor instead, as one of
// its control-lock or state messages; from 0xC0 to 0xEF, as one of its own
// table's messages, with a second client actor (guid 4403) standing by as
// body, victim, searcher or corpse: the melee camera state stays 0 to 2, at
// most 20 corpse items are kept, the carry state stays 0 to 4 and the
// incapacitation timer finite. Seeds: each message's payload at its
// size and one byte short, and a melee request against the victim; the
// turret, hearing, near-miss, projectile, pickup, crate, booby-trap,
// interaction, traversal, whizz-by, start-sequence, animation-template and
// conversion messages too, and a client corpse-search start whose data is a
// defuse interaction, whole and cut short.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ActorMessages
{
typedef ZT_ServerEntity_Actor A;
constexpr unsigned short kausMessages[] = {A::kusMsgForceState,        A::kusMsgSetRepairingVehicle, A::kusMsgHealthKit,
                                           A::kusMsgCorpseSearchModifier, A::kusMsgCorpseSearched,   A::kusMsgCorpseSearchClaim,
                                           A::kusMsgPostBulletCamInvulnerability, A::kusMsgMeleeRequest, A::kusMsgMeleeCameraAdvance,
                                           A::kusMsgMeleeEnd,          A::kusMsgBoobyTrapClaim,      A::kusMsgHeartRate,
                                           0x808D,                     0x808E,                       201,
                                           A::kusMsgDesignRequestDamage, A::kusMsgResuscitationStart, A::kusMsgResuscitationInterrupt,
                                           A::kusMsgResuscitated, A::kusMsgCorpseItemsRequest, A::kusMsgCorpseItemTaken,
                                           A::kusMsgCarried, A::kusMsgSpecialItem, A::kusMsgAddAnchor, A::kusMsgClearAnchor, 202,
                                           A::kusMsgUseTurret, A::kusMsgLeaveTurret, A::kusMsgRegisterLKPDetection, A::kusMsgNearMiss,
                                           A::kusMsgProjectileLaunch, A::kusMsgPickup, A::kusMsgAmmoCrate, A::kusMsgBoobyTrapSet,
                                           A::kusMsgInteract, A::kusMsgInteractAlt, A::kusMsgTraversalData, A::kusMsgWhizzBy,
                                           A::kusMsgStartSequence, A::kusMsgAnimTemplateData, A::kusMsgConvertPlayerToAI,
                                           A::kusMsgConvertAIToPlayer};
constexpr unsigned int kuNumMessages = sizeof kausMessages / sizeof kausMessages[0];

void Check(A const& rxActor)
{
    if (rxActor.GetMeleeState() < 0 || rxActor.GetMeleeState() > 2)
        std::abort();
    if (!std::isfinite(rxActor.GetHeartRate()) || rxActor.GetHeartRate() > A::kfMaxHeartRate)
        std::abort();
    float const fMaxInvulnerability = A::kfMaxPostBulletCamInvulnerability + rxActor.GetPostBulletCamInvulnerability();
    if (!(rxActor.GetInvulnerabilityTime() <= fMaxInvulnerability) || !(rxActor.GetSecondInvulnerabilityTime() <= fMaxInvulnerability))
        std::abort();
    if (rxActor.GetPendingHealthRestores() > 2u * (A::kiMaxHealthKitRestores + rxActor.GetPerkExtraHealthRestores()))
        std::abort();
}

// The client half's small messages (a first byte from 0xF0 picks them).
constexpr unsigned short kausClientMessages[] = {0x8027, 0x8028, 0x810E, 0x810F, 0x8078, 0x80C9, 0x80D7, 0x8121, 0x80AE};
constexpr unsigned int kuNumClientMessages = sizeof kausClientMessages / sizeof kausClientMessages[0];

void DeliverToClient(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ClientEntity_Actor xActor(A::kusClassID, 4402u);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausClientMessages[ucPick % kuNumClientMessages];
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xActor.HandleMessage(&xMessage);
    if (!std::isfinite(xActor.GetCorpseSearchMultiplier()))
        std::abort();
}

// The client actor's own table (a first byte from 0xC0 to 0xEF picks them).
constexpr unsigned short kausClientTableMessages[] = {199,    230,    0x800D, 0x80CC, 0x80DA, 0x812E, 0x8139, 0x813A, 0x8090, 0x8093,
                                                      0x8094, 0x811E, 0x8120, 0x813B, 197,    0x80E2, 0x80A0, 0x813E, 2, 0x8124, 168, 0x80BF, 0x80CF, 0x8110, 0x812F, 0x8109, 0x810C, 195, 0x8029, 0x8151,
                                                      0x8038, 0x80CB, 0x80ED, 0x80D2};
constexpr unsigned int kuNumClientTableMessages = sizeof kausClientTableMessages / sizeof kausClientTableMessages[0];

void CheckClient(ZT_ClientEntity_Actor const& rxActor)
{
    if (rxActor.GetMeleeCameraState() < 0 || rxActor.GetMeleeCameraState() > 2)
        std::abort();
    if (rxActor.GetCarriedCorpseItemCount() > ZT_ClientEntity_Actor::kuMaxCarriedCorpseItems || rxActor.GetCarryState() > 4)
        std::abort();
    if (!std::isfinite(rxActor.GetIncapacitationTimer()) || !std::isfinite(rxActor.GetDressingAngle()))
        std::abort();
}

void DeliverToClientTable(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ClientEntity_Actor xActor(A::kusClassID, 4402u);
    ZT_ClientEntity_Actor xOther(A::kusClassID, 4403u);
    xActor.InitialiseHealth(100.0f);
    xOther.InitialiseHealth(100.0f);
    xActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRolePlayer, true);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausClientTableMessages[ucPick % kuNumClientTableMessages];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4402u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    bool bResult = false;
    // The game's sequence data types are known, so a start's data reaches
    // the record types the actor looks into (an interaction's kind).
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
    // Twice: a second pick-up drops, a second search ends.
    for (int i = 0; i < 2; ++i)
    {
        // The corpse items are read only by the copy that asked for them.
        xActor.SetCorpseItemsRequested(xMessage.usMsgID == 0x812E);
        if (xMessage.usMsgID == 168)
            xActor.TeleportFromClientUpdate(&xMessage);   // an inactive actor's update pose
        else
            xActor.HandleActorMessage(&xMessage, bResult);
        CheckClient(xActor);
        CheckClient(xOther);
    }
    xActor.ForceDropBody(false);
    CheckClient(xOther);
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
}

void Deliver(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    A xActor(A::kusClassID, 4400u);
    A xVictim(A::kusClassID, 4401u);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % kuNumMessages];
    xMessage.uTargetGuid = 4400u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xActor.HandleMessage(&xMessage);
    Check(xActor);
    xMessage.uEntityGuid = 4400u;
    xActor.HandleMessage(&xMessage);
    Check(xActor);
    Check(xVictim);
}
} // namespace Tolva_Fuzz_ActorMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 65536, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind >= 0xF0)
            Tolva_Fuzz_ActorMessages::DeliverToClient(static_cast<unsigned char>(ucKind - 0xF0), pucCopy, uBytes);
        else if (ucKind >= 0xC0)
            Tolva_Fuzz_ActorMessages::DeliverToClientTable(static_cast<unsigned char>(ucKind - 0xC0), pucCopy, uBytes);
        else
            Tolva_Fuzz_ActorMessages::Deliver(ucKind, pucCopy, uBytes);
    });
}
