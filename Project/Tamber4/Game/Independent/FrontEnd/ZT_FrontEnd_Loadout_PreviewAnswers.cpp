// ZT_FrontEnd_Loadout_Neighbours' answers about the preview characters from
// the actor tables: the client actor's animation and hand, the server
// actor's properties, and the give-item message through the network.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_FrontEnd_Loadout_PreviewAnswers_Local
{
namespace
{
constexpr unsigned short kusPreviewGiveItemMessage = 0x802B;
} // namespace
} // namespace ZT_FrontEnd_Loadout_PreviewAnswers_Local

bool ZT_FrontEnd_Loadout_Neighbours::GetPreviewActorState(unsigned int uGuid, ZT_FrontEnd_Loadout_PreviewActorState& rxState) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxState = ZT_FrontEnd_Loadout_PreviewActorState();
    if (Tolva_Animation_Layer_SequenceManager const* const pxSequences = pxActor->GetActiveSequenceManager())
        rxState.iSequenceState = pxSequences->GetSequenceStateIndex();
    ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
    // An empty hand holds the empty-hand type.
    unsigned int const uInHand = rxHands.HasCurrentItem() ? rxHands.OnHandEffectiveTypeID() : 0u;
    rxState.uItemInHand = uInHand ? uInHand : ZT_FrontEnd_Loadout::kuEmptyHandType;
    rxState.uHandState = static_cast<unsigned int>(rxHands.CurrentState());
    rxState.uRequestedHandState = static_cast<unsigned int>(rxHands.RequestedState());
    rxState.fTimeInHandState = rxHands.CurrentTimeInState();
    rxState.uInventorySlot = rxHands.CurrentInventorySlot();
    return true;
}

bool ZT_FrontEnd_Loadout_Neighbours::ServerPreviewActorExists(unsigned int uGuid) const
{
    return ZT_ServerEntity_Actor::FindActor(uGuid) != nullptr;
}

void ZT_FrontEnd_Loadout_Neighbours::SetActorProperty(unsigned int uGuid, unsigned int uProperty, bool bValue)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxActor->SetProperty(uProperty, Tolva_Any_Type(bValue), Tolva_Any_Type());
}

void ZT_FrontEnd_Loadout_Neighbours::SwapActorHandToSlot(unsigned int uGuid, unsigned int uSlot)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        pxActor->GetEquipment(0).SwapOnHandToSlot(uSlot);
}

void ZT_FrontEnd_Loadout_Neighbours::SendGiveItemMessage(unsigned int uGuid, unsigned char const (&aucPayload)[20])
{
    using namespace ZT_FrontEnd_Loadout_PreviewAnswers_Local;
    CountGiveItemMessage();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusPreviewGiveItemMessage, sizeof aucPayload, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof aucPayload)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}
