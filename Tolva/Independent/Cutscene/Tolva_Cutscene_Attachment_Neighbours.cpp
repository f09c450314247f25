/*
 * Passes the requests of cutscene attachments on to the live camera, sound, effect, network and
 * entity systems. Callers reach it through Get, which returns the built-in default or the object
 * last given to Install, and since the requests are virtual, a replacement may override just some
 * of them. The caller keeps the handles of its sounds and effects and hands them back with each
 * later call. Entities go by guid instead: the caller first asks for the class identifier, then
 * passes it along when switching or moving the entity, because the class decides which route is
 * taken.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment_Neighbours.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace Tolva_Cutscene_Attachment_Neighbours_Local
{
namespace
{
Tolva_Cutscene_Attachment_Neighbours g_xDefault;
// Never null: it starts at the default, and Install turns null into the default, so Get can
// dereference it unchecked.
Tolva_Cutscene_Attachment_Neighbours* g_pxNeighbours = &g_xDefault;
// Effects made for attachments: every creation flag, no owner.
constexpr uint16_t kusEffectCreationFlags = 15;
constexpr unsigned int kuNoOwner = 999;
} // namespace
} // namespace Tolva_Cutscene_Attachment_Neighbours_Local

using namespace Tolva_Cutscene_Attachment_Neighbours_Local;

Tolva_Cutscene_Attachment_Neighbours& Tolva_Cutscene_Attachment_Neighbours::Get() { return *g_pxNeighbours; }

// The object is borrowed, not owned: it has to live until another Install replaces it. Handles
// kept by attachments came from the object installed when they were made, so a swap during
// playback would pass them to one that did not make them.
void Tolva_Cutscene_Attachment_Neighbours::Install(Tolva_Cutscene_Attachment_Neighbours* pxNeighbours)
{
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefault;
}

Tolva_Vector_3 Tolva_Cutscene_Attachment_Neighbours::GetCameraPosition() const { return Tolva_Camera::GetCurrentCamera().m_xPosition; }

// True says only that the event was found; whether an instance exists is read from the handle. On
// false the handle is left as it was, so the caller should come in with -1.
bool Tolva_Cutscene_Attachment_Neighbours::PlaySoundEvent(unsigned int uHash, Tolva_Vector_3 const& rxPosition, int& riHandle)
{
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uHash);
    if (!pxEvent)
        return false;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &riHandle, &rxPosition, 1.0f, kuNoOwner, 1.0f);
    return true;
}

bool Tolva_Cutscene_Attachment_Neighbours::IsSoundPlaying(int iHandle) const { return Tolva_Sound_Event_System::IsPlaying(iHandle); }

void Tolva_Cutscene_Attachment_Neighbours::UpdateSoundPosition(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Sound_Event_System::UpdatePosition(iHandle, rxPosition);
}

void Tolva_Cutscene_Attachment_Neighbours::StopSound(int& riHandle)
{
    // A handle of -1 makes this a no-op, so Finish may stop a sound and then switch the attachment
    // off, which stops it again.
    if (riHandle != -1)
        Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    riHandle = -1;
}

unsigned int Tolva_Cutscene_Attachment_Neighbours::CreateEffect(unsigned int uTemplateHash)
{
    // The origin is only a starting place; SwitchEffect moves the effect to its marker within the
    // same call.
    return Tolva_PFX_System::CreateEffect(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), uTemplateHash, nullptr,
                                          kusEffectCreationFlags, kuNoOwner, nullptr);
}

// The handle comes by value, so clearing the stored copy is left to the caller.
void Tolva_Cutscene_Attachment_Neighbours::StopEffect(unsigned int uHandle, bool bImmediately)
{
    Tolva_PFX_System::StopEffect(uHandle, bImmediately);
}

void Tolva_Cutscene_Attachment_Neighbours::SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition,
                                                             Tolva_Matrix_3x3 const& rxOrientation, bool bCarry)
{
    Tolva_PFX_System::SetEffectPosition(ruHandle, rxPosition, rxOrientation, bCarry);
}

unsigned short Tolva_Cutscene_Attachment_Neighbours::FindEntityClass(unsigned int uGuid) const
{
    if (Tolva_Entity_Client const* const pxClient = Tolva_Entity_Client::s_xList.FindEntity(uGuid, true))
        return pxClient->GetClassID();
    // With a guid that only the server list knows, a server gets the class and a pure client gets
    // 0, which the attachment takes as a reason to ask again on a later update.
    if (IsServer())
        if (Tolva_Entity_Server const* const pxServer = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true))
            return pxServer->GetClassID();
    return 0;
}

bool Tolva_Cutscene_Attachment_Neighbours::IsServer() const { return Tolva_Network::IsServer(); }

void Tolva_Cutscene_Attachment_Neighbours::ActivateEntity(unsigned int uGuid, unsigned short usClass, bool bActivate)
{
    // Lights and effect entities are switched by a message addressed to the guid, with no lookup
    // here. Sound controllers are switched directly on the client object, and any other class, 0
    // included, is ignored.
    if (usClass == kusClassDynamicLight || usClass == kusClassEffect)
    {
        Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bActivate ? kusMsgActivate : kusMsgDeactivate, 0, usClass, nullptr);
        if (!pxMessage)
            return;
        pxMessage->uTargetGuid = uGuid;
        pxMessage->uEntityGuid = Tolva_Network::GetClientID();
        Tolva_Network::Send(pxMessage, true, true);
        return;
    }
    if (usClass != kusClassSoundController)
        return;
    if (Tolva_ClientEntity_SoundController* const pxSound = Tolva_ClientEntity_SoundController::s_xList.FindEntity(uGuid, true))
    {
        if (bActivate)
            pxSound->ProcessTriggerMessage();
        else
            pxSound->Activate(false);
    }
}

// Gives two answers: the return value says whether the class can be moved at all, rbMoved whether
// an entity was there to move. Class 33 with no client entity yet returns true with rbMoved false,
// and UpdatePosition then tries again on its next run.
bool Tolva_Cutscene_Attachment_Neighbours::MoveEntity(unsigned int uGuid, unsigned short usClass, Tolva_Vector_3 const& rxPosition,
                                                      Tolva_Matrix_3x3 const& rxOrientation, bool bTeleport, bool& rbMoved)
{
    rbMoved = false;
    switch (usClass)
    {
    case kusClassDynamicLight:
        if (Tolva_ClientEntity_DynamicLight* const pxLight = Tolva_ClientEntity_DynamicLight::s_xList.FindEntity(uGuid, true))
        {
            pxLight->SetPositionAndOrientation(rxPosition, rxOrientation);
            rbMoved = true;
        }
        return true;
    case kusClassEffect:
        if (Tolva_ClientEntity_PFX_Effect* const pxEffect = Tolva_ClientEntity_PFX_Effect::s_xList.FindEntity(uGuid, true))
        {
            // Only effect entities are told about a teleport; the light takes position and
            // orientation, the sound controller the position alone.
            pxEffect->SetPositionAndOrientation(rxPosition, rxOrientation, bTeleport);
            rbMoved = true;
        }
        return true;
    case kusClassSoundController:
        if (Tolva_ClientEntity_SoundController* const pxSound = Tolva_ClientEntity_SoundController::s_xList.FindEntity(uGuid, true))
        {
            pxSound->SetPosition(rxPosition);
            rbMoved = true;
        }
        return true;
    default: return false;
    }
}
