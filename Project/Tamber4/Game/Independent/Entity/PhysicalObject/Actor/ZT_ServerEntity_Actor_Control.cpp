// The server actor's change of control: a player takes the actor or hands
// it to AI, the handler's kind and collision groups that go with it, the AI
// target registration and the player initialise message.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerEntity_Actor_Control_Local
{
namespace
{
constexpr float kfHandlerGravityScale = 2.0f;
constexpr float kfAIHandlerInverseMass = 0.0125f;

void SetBodyGroups(Tolva_Physics_Object* pxBody, unsigned int uGroups, unsigned int uCollideWith)
{
    if (!pxBody)
        return;
    pxBody->SetCollisionGroups(uGroups);
    pxBody->SetCollisionGroupsToCollideWith(uCollideWith);
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Control_Local

void ZT_ServerActor_FrameNeighbours::UpdateCollisionGroups(ZT_ServerEntity_Actor& rxActor) { rxActor.UpdateCollisionGroups(); }
void ZT_ServerActor_FrameNeighbours::RestoreNormalCollisionGroup(ZT_ServerEntity_Actor& rxActor) { rxActor.RestoreFromIncapacitatedCollisionGroup(); }

void ZT_ServerEntity_Actor::MakePlayer(unsigned int uPlayerInfoGuid)
{
    using namespace ZT_ServerEntity_Actor_Control_Local;
    if (uPlayerInfoGuid == kuNoGuid || (IsPlayer() && uPlayerInfoGuid == m_uPlayerInfoGuid && !m_bNamedPlayerOnly))
        return;
    m_bNamedPlayerOnly = false;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    bool const bUnderAI = (m_uFlags & kuFlagPlayerUnderAI) != 0;
    if (GetBrain() && !bUnderAI)
        ShutdownAndDestroyBrain();
    if (!bUnderAI)
    {
        // The client half moves a player: the server keeps no body for it.
        if (m_bPhysicsHandler)
            rxNeighbours.DeletePhysicsHandler(*this);
        m_bPhysicsHandler = false;
        m_usPhysicsHandlerCreationWord = 0;
        if (GetPhysicsObject())
            SetPhysicsObject(nullptr);
    }
    else if (!GetPhysicsObject())
    {
        // Under AI control the server moves the player's body.
        if (!m_bPhysicsHandler)
            m_bPhysicsHandler = rxNeighbours.CreatePhysicsHandler(*this);
        if (m_bPhysicsHandler)
        {
            unsigned int const uDescriptor = IsPlayer() ? kuDescriptorPlayerStanding : kuDescriptorAIStanding;
            m_usPhysicsHandlerCreationWord |= kusPlayerHandlerBit;
            rxNeighbours.ResetPhysicsHandler(*this, uDescriptor);
            ZT_Actor_Neighbours::HandlerSetup xSetup;
            xSetup.bPlayerKind = true;
            xSetup.uDescriptorHash = uDescriptor;
            xSetup.usCreationWord = m_usPhysicsHandlerCreationWord;
            xSetup.fGravityScale = kfHandlerGravityScale;
            xSetup.bTeleportToActor = true;
            rxNeighbours.SetUpPhysicsHandler(*this, xSetup);
            SetBodyGroups(rxNeighbours.GetPhysicsHandlerBody(*this), kuGroupPlayer, kuCollidePlayer);
        }
    }
    // The role first: switching the actor on sends its client half's
    // create, which must already say whose player it is.
    m_uFlags |= kuFlagPlayer;
    m_uPlayerInfoGuid = uPlayerInfoGuid;
    SetEntityActive(true);
    // One registration per actor: the vision store counts references, so a
    // second would keep the actor a target after its one unregistering.
    if (!m_bAITargetRegistrationSuppressed && !m_bRegisteredAsAITarget)
    {
        Kovo_Project_System::RegisterTarget(GetGuid());
        m_bRegisteredAsAITarget = true;
    }
    SendPlayerInitialiseMessage();
    ZT_Multiplayer_Game::ResetAutoBalanceTime();
}

void ZT_ServerEntity_Actor::NamePlayer(unsigned int uPlayerInfoGuid)
{
    if (uPlayerInfoGuid == kuNoGuid || IsPlayer())
        return;
    m_uFlags |= kuFlagPlayer;
    m_uPlayerInfoGuid = uPlayerInfoGuid;
    m_bNamedPlayerOnly = true;
}

void ZT_ServerEntity_Actor::MakeAI(unsigned int uPlayerInfoGuid)
{
    using namespace ZT_ServerEntity_Actor_Control_Local;
    m_uFlags &= ~kuFlagPlayer;
    m_bNamedPlayerOnly = false;
    if (uPlayerInfoGuid != kuNoGuid && uPlayerInfoGuid == m_uPlayerInfoGuid)
        return;
    m_uPlayerInfoGuid = uPlayerInfoGuid;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    ZT_Actor_Neighbours::HandlerSetup xSetup;
    xSetup.uDescriptorHash = kuDescriptorAIStanding;
    if (m_bPhysicsHandler)
    {
        m_usPhysicsHandlerCreationWord &= static_cast<unsigned short>(~kusPlayerHandlerBit);
        rxNeighbours.ResetPhysicsHandler(*this, kuDescriptorAIStanding);
        xSetup.usCreationWord = m_usPhysicsHandlerCreationWord;
        xSetup.bKindOnly = true;
        rxNeighbours.SetUpPhysicsHandler(*this, xSetup);
        SetBodyGroups(rxNeighbours.GetPhysicsHandlerBody(*this), kuGroupAI, kuCollideAI);
        return;
    }
    m_bPhysicsHandler = rxNeighbours.CreatePhysicsHandler(*this);
    if (!m_bPhysicsHandler)
        return;
    m_usPhysicsHandlerCreationWord = 0;
    rxNeighbours.ResetPhysicsHandler(*this, kuDescriptorAIStanding);
    xSetup.fGravityScale = kfHandlerGravityScale;
    xSetup.fInverseMass = kfAIHandlerInverseMass;
    xSetup.bReportsEnvironmentCollisions = true;
    rxNeighbours.SetUpPhysicsHandler(*this, xSetup);
}

void ZT_ServerEntity_Actor::UpdateCollisionGroups()
{
    if (!IsAIActor() || GetAllegianceID() != kuAllyAllegiance)
        return;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    Tolva_Physics_Object* const pxBody = rxNeighbours.GetPhysicsHandlerBody(*this);
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (!pxBody || !pxClient)
        return;
    // Allies on the move pass through each other (group 0x800); the client
    // half's rule brings a still one back into group 4 once its place is free.
    pxClient->UpdateCollisionGroups(pxBody, rxNeighbours.GetMovementBehaviourMode(*this) == 1);
}

void ZT_ServerEntity_Actor::SetToIncapacitatedCollisionGroup()
{
    if (!IsPlayer())
        return;
    if (Tolva_Physics_Object* const pxBody = ZT_Actor_Neighbours::Get().GetPhysicsHandlerBody(*this))
        pxBody->SetCollisionGroups(kuGroupIncapacitated);
}

void ZT_ServerEntity_Actor::RestoreFromIncapacitatedCollisionGroup()
{
    if (!IsPlayer())
        return;
    if (Tolva_Physics_Object* const pxBody = ZT_Actor_Neighbours::Get().GetPhysicsHandlerBody(*this))
        pxBody->SetCollisionGroups(kuGroupPlayer);
}

void ZT_ServerEntity_Actor::SendPlayerInitialiseMessage()
{
    if (m_bPlayerInitialiseMessageSent || m_uPlayerInfoGuid == kuNoGuid)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPlayerInitialise, 0, GetClassID(), nullptr);
    if (!pxMessage)
        return;   // no message to spare: the next MakePlayer tries again
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_PLAYER;
    pxMessage->uEntityGuid = m_uPlayerInfoGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    m_bPlayerInitialiseMessageSent = true;
}

void ZT_ServerEntity_Actor::ReturnWeaponToIdle()
{
    if (!GetEquipmentCount())
        return;
    ZT_Equipment_Interface& rxEquipment = GetEquipment(0);
    if (!rxEquipment.IsMaster())
        return;   // the owning side's copy decides
    if (rxEquipment.HasCurrentItem())
        rxEquipment.RequestWeaponIdle();
    else
        rxEquipment.UnstowWeapon();
}
