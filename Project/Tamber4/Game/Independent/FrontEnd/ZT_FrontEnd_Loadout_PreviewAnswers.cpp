// ZT_FrontEnd_Loadout_Neighbours' answers about the preview characters from
// the actor tables: the client actor's animation and hand, the server
// actor's properties, and the give-item message through the network.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_FrontEnd_Loadout_PreviewAnswers_Local
{
namespace
{
constexpr unsigned short kusPreviewGiveItemMessage = 0x802B;

// What the character's server half holds in the given item's slot once the
// message is handled (0 when it holds nothing there or is not there).
unsigned int PreviewSlotItem(unsigned int uGuid, unsigned int uItem, unsigned int& ruSlot)
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItem);
    ruSlot = pxType ? static_cast<unsigned int>(pxType->GetInventorySlot()) : ZT_Equipment_Interface::kuNoSlot;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor || ruSlot >= ZT_Equipment_Interface::kuNoSlot)
        return 0;
    ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(ruSlot);
    return pxActor->GetInventory().HasUniqueItem(eSlot) ? pxActor->GetInventory().GetUniqueItemHash(eSlot) : 0u;
}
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

void ZT_FrontEnd_Loadout_Neighbours::SendGiveItemMessage(unsigned int uGuid, unsigned char const (&aucPayload)[20])
{
    using namespace ZT_FrontEnd_Loadout_PreviewAnswers_Local;
    CountGiveItemMessage();
    // A give of what the character's slot already holds would only put away
    // the swap to it that the page asked for: the hand would never get there
    // and the page would give it again every frame. It is not sent.
    unsigned int uItem = 0, uSlot = 0;
    std::memcpy(&uItem, aucPayload + 4, sizeof uItem);
    if (uItem && PreviewSlotItem(uGuid, uItem, uSlot) == uItem)
        return;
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
    unsigned int const uHeld = PreviewSlotItem(uGuid, uItem, uSlot);
    Tolva_CommandConsole::Printf("Loadout: preview character %u given 0x%08X (its slot %u holds 0x%08X)", uGuid, uItem, uSlot, uHeld);
}
