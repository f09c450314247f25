/*
 * Builds up, feeds and tears down the client's actors, and supplies the default answers of the
 * neighbours object they ask about sound, input, camera and handlers. The constructor enters an
 * actor in the shared list, the updateable list and the threaded work; the destructor takes it out
 * again and frees its parts in a fixed order. Handler slots are filled and emptied through the
 * current neighbours object, so an installed replacement decides what a handler is made of.
 * Messages go through a chain of takers, and a client update is size-checked and copied before it
 * is processed. The last part estimates eye and chest points from the animation's bounds.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_WeaponUpgradeInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>

namespace ZT_ClientEntity_Actor_Local
{
namespace
{
ZT_ClientActor_Neighbours s_xDefaultNeighbours;
// Borrowed and never deleted here; null means that the default object above answers.
ZT_ClientActor_Neighbours* s_pxNeighbours = nullptr;

// The turn constants feed the angular rates in the constructor; the two mixer presets are those
// the destructor takes off the queue for the local player.
constexpr float kfTwoPi = 6.2831855f;
constexpr float kfPi = 3.1415927f;
constexpr unsigned int kuMixerDeath = 0x05B09274u;
constexpr unsigned int kuMixerSecond = 0xFAF8B5A7u;
} // namespace
} // namespace ZT_ClientEntity_Actor_Local

// Only the pointer is stored, so the installed object has to stay alive until Set is called again
// with another one or with null.
void ZT_ClientActor_Neighbours::Set(ZT_ClientActor_Neighbours* pxNeighbours) { ZT_ClientEntity_Actor_Local::s_pxNeighbours = pxNeighbours; }

ZT_ClientActor_Neighbours& ZT_ClientActor_Neighbours::Get()
{
    using namespace ZT_ClientEntity_Actor_Local;
    // Chosen anew on each call: a reference kept across a Set would still lead to the earlier
    // object.
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// Asked several times in every update. The default neighbours answer from
// the animation handler: an actor without one is no ragdoll, known without
// a call. Only a "yes" is kept (a ragdoll can start at any time).
bool ZT_ClientEntity_Actor::IsRagdollNow()
{
    using namespace ZT_ClientEntity_Actor_Local;
    if (m_bRagdollCache)
        return true;
    // The shortcut holds only for the default answers. An installed object may call an actor
    // without an animation handler a ragdoll, so it has to be asked.
    if (!s_pxNeighbours && !GetHandler(ZT_ClientActor_HandlerKind::Animation))
        return false;
    if (ZT_ClientActor_Neighbours::Get().IsRagdoll(*this))
        m_bRagdollCache = true;
    return m_bRagdollCache;
}

void ZT_ClientActor_Neighbours::IgnoreOcclusion(unsigned int uGuid) { Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(uGuid, 0); }
bool ZT_ClientActor_Neighbours::IsMixerPresetQueued(unsigned int uPreset) { return Tolva_Sound_Mixer_System::IsPresetQueued(uPreset); }
void ZT_ClientActor_Neighbours::UnqueueMixerPreset(unsigned int uPreset) { Tolva_Sound_Mixer_System::UnqueuePreset(uPreset, -1.0f); }
void ZT_ClientActor_Neighbours::QueueMixerPreset(unsigned int uPreset, float fFade, float fMinimumTime)
{
    Tolva_Sound_Mixer_System::QueuePreset(uPreset, fFade, fMinimumTime);
}

// The actor argument is not used: it is the local player's input handler that is reset, whichever
// actor is passed. Without a player or a handler nothing happens.
void ZT_ClientActor_Neighbours::ResetInputHandler(ZT_ClientEntity_Actor&)
{
    if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        if (ZT_Actor_InputHandler* const pxHandler = pxPlayer->GetInputHandler())
            pxHandler->Reset();
}

void ZT_ClientActor_Neighbours::ResetCameraHandler(unsigned int uActorGuid)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    if (!pxHandler)
        return;
    // The owner is set first, so the reset already runs with the new actor as owner.
    pxHandler->SetOwnerGuid(uActorGuid);
    pxHandler->Reset();
}

bool ZT_ClientActor_Neighbours::GetCameraHandlerState(unsigned int uActorGuid, ZT_Camera_HandlerState& rxOut) const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    // The actor must both own the camera and be its focus. A camera that it owns but that is
    // focused on another guid gives no state, and neither does one that has not published yet.
    // rxOut is left untouched on each false return.
    if (!pxHandler || !pxHandler->HasPublished() || pxHandler->GetOwnerGuid() != uActorGuid || pxHandler->GetFocusedGuid() != uActorGuid)
        return false;
    pxHandler->GetState(rxOut);
    return true;
}

void ZT_ClientActor_Neighbours::RestoreCameraHandler(unsigned int uActorGuid, ZT_Camera_HandlerState const& rxState)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    // Only the owner is compared here, not the focus as in GetCameraHandlerState, so the handler
    // must already belong to this actor when the saved state is restored; otherwise the state is
    // dropped without notice.
    if (!pxHandler || pxHandler->GetOwnerGuid() != uActorGuid)
        return;
    pxHandler->RestoreState(rxState);
    // The load comes after this frame's camera step: the engine camera shows
    // the saved one's until the next.
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return;
    // Read after RestoreState, because the engine camera has to receive the restored values and
    // not those of the step that ran earlier in the frame.
    Tolva_CameraData const& rxData = pxHandler->GetCameraData();
    Tolva_Camera::SetPosition(rxData.m_xPosition);
    Tolva_Camera::SetOrientation(rxData.m_xOrientation);
    // The handler keeps half the vertical angle and the engine call gets the whole one: a stored
    // half of 0.4 is passed as 0.8.
    Tolva_Camera::SetVerticalFieldOfView(2.0f * rxData.m_fHalfVerticalFOV, 1.0f);
    Tolva_Camera::SetNearClip(rxData.m_fNearClipDistance);
    // Comes after the setters, so the change is marked once the position, orientation, field of
    // view and near clip are all in place.
    Tolva_Camera::MarkCameraChanged();
}

void ZT_ClientActor_Neighbours::TurnCameraHandlerTo(Tolva_Vector_3 const& rxDirection)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
        pxHandler->InitialiseCameraDirection(rxDirection);
}

// Gives a new handler for the kind, or null when the allocation fails. EnsureHandler stores that
// result as it is, so after a failure the slot stays empty and the next EnsureHandler tries again.
ZT_ClientActor_Handler* ZT_ClientActor_Neighbours::CreateHandler(ZT_ClientEntity_Actor& rxActor, ZT_ClientActor_HandlerKind eKind)
{
    if (eKind == ZT_ClientActor_HandlerKind::Animation)
    {
        // Made and initialised at once: the animation it makes is drawn
        // through the actor's render instance.
        auto* const pxAnimation = new (std::nothrow) ZT_Vertebrate_AnimationHandler(rxActor);
        if (pxAnimation)
            pxAnimation->Initialise();
        return pxAnimation;
    }
    if (eKind == ZT_ClientActor_HandlerKind::HUD)
        return new (std::nothrow) ZT_Actor_HUDHandler(rxActor);
    if (eKind == ZT_ClientActor_HandlerKind::HeartRate)
        return new (std::nothrow) ZT_Actor_HeartRateHandler(rxActor.GetGuid());
    if (eKind == ZT_ClientActor_HandlerKind::Flinch)
        return new (std::nothrow) ZT_Actor_FlinchHandler(rxActor);
    if (eKind == ZT_ClientActor_HandlerKind::MoveTests)
        return new (std::nothrow) ZT_Actor_MoveTestsHandler(&rxActor);
    if (eKind == ZT_ClientActor_HandlerKind::Defuse)
        return new (std::nothrow) ZT_ClientActor_DefuseHandler(rxActor);
    if (eKind == ZT_ClientActor_HandlerKind::GhostImage)
        return new (std::nothrow) ZT_ClientActor_GhostImage(rxActor.GetGuid());
    if (eKind == ZT_ClientActor_HandlerKind::WeaponUpgradeInfo)
        return new (std::nothrow) ZT_ClientActor_WeaponUpgradeInfo(rxActor.GetGuid());
    // A kind not matched above gets the plain base object, which is told its kind and owner here
    // because no constructor argument carries them.
    auto* const pxHandler = new (std::nothrow) ZT_ClientActor_Handler;
    if (pxHandler)
    {
        pxHandler->eKind = eKind;
        pxHandler->uOwnerGuid = rxActor.GetGuid();
    }
    return pxHandler;
}

// The counterpart of CreateHandler's plain new. A replacement that gets its handlers in another
// way has to override both, or this delete would meet memory it did not allocate. A null pointer
// does no harm.
void ZT_ClientActor_Neighbours::DeleteHandler(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler* pxHandler) { delete pxHandler; }

void ZT_ClientActor_Neighbours::CompleteHandler(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler& rxHandler)
{
    // A second step for the ghost image alone; when Of finds no ghost image in the handler,
    // nothing is done.
    if (ZT_Actor_GhostImageHandler* const pxGhost = ZT_ClientActor_GhostImage::Of(&rxHandler))
        pxGhost->PostCreateInitialise();
}

// -------------------------------------------------------------------------
// List and creation.

Tolva_EntityHashTable<ZT_ClientEntity_Actor>& ZT_ClientEntity_Actor::GetList()
{
    // Built on the first call, so code that runs during static initialisation can use the list
    // whatever the order of the source files.
    static Tolva_EntityHashTable<ZT_ClientEntity_Actor> s_xList(128);
    return s_xList;
}

namespace ZT_ClientEntity_Actor_Local
{
namespace
{
// A second list beside the main one, holding only actors put there by InsertIntoRagdolledList. It
// borrows its pointers, which is why the destructor erases the actor from it.
Tolva_EntityHashTable<ZT_ClientEntity_Actor>& RagdolledList()
{
    static Tolva_EntityHashTable<ZT_ClientEntity_Actor> s_xRagdolledList(8);
    return s_xRagdolledList;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Local

ZT_ClientEntity_Actor* ZT_ClientEntity_Actor::FindActor(unsigned int uGuid) { return GetList().FindEntity(uGuid, true); }

ZT_ClientEntity_Actor* ZT_ClientEntity_Actor::FindActor(unsigned int uGuid, Tolva_EntityFindCache& rxCache)
{
    return GetList().FindEntity(uGuid, true, rxCache);
}

bool ZT_ClientEntity_Actor::IsInRagdolledList(unsigned int uGuid) { return ZT_ClientEntity_Actor_Local::RagdolledList().FindEntity(uGuid, false) != nullptr; }
unsigned int ZT_ClientEntity_Actor::GetNumRagdolled() { return ZT_ClientEntity_Actor_Local::RagdolledList().GetCount(); }
Tolva_EntityHashTable<ZT_ClientEntity_Actor> const& ZT_ClientEntity_Actor::GetRagdolledList() { return ZT_ClientEntity_Actor_Local::RagdolledList(); }
void ZT_ClientEntity_Actor::InsertIntoRagdolledList()
{
    // Looked up first, so repeated calls for the same actor insert it once and GetNumRagdolled
    // does not depend on how often this is called.
    if (!IsInRagdolledList(GetGuid()))
        ZT_ClientEntity_Actor_Local::RagdolledList().InternalInsert(GetGuid(), this);
}
void ZT_ClientEntity_Actor::EraseFromRagdolledList() { ZT_ClientEntity_Actor_Local::RagdolledList().InternalErase(GetGuid(), this); }

// The default and the current angular rates start with the same four values: about 6.28, 12.57,
// 1.57 and 3.14. They are separate arrays, so a change to one does not reach the other; a new
// starting value has to be written in both.
ZT_ClientEntity_Actor::ZT_ClientEntity_Actor(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), ZT_ClientEntity_PhysicalObject(usClassID, uGuid),
      m_afDefaultAngularRates{ZT_ClientEntity_Actor_Local::kfTwoPi, 2.0f * ZT_ClientEntity_Actor_Local::kfTwoPi,
                              0.5f * ZT_ClientEntity_Actor_Local::kfPi, ZT_ClientEntity_Actor_Local::kfPi},
      m_afAngularRates{ZT_ClientEntity_Actor_Local::kfTwoPi, 2.0f * ZT_ClientEntity_Actor_Local::kfTwoPi,
                       0.5f * ZT_ClientEntity_Actor_Local::kfPi, ZT_ClientEntity_Actor_Local::kfPi}
{
    // A process without the server keeps its own body for every actor.
    if (!ZT_Settings::s_bIsServer)
    {
        CreateDefaultPhysicsHandler();
        // The handler may have left no physics object. Where there is one, it starts in the AI
        // collision groups whoever the actor is, as the constructor does not ask whether it is a
        // player.
        if (m_pxPhysicsObject)
        {
            m_pxPhysicsObject->SetCollisionGroups(kuCollisionGroupsAI);
            m_pxPhysicsObject->SetCollisionGroupsToCollideWith(kuCollidesWithAI);
        }
    }
    CreateAttachmentManager();
    m_fCreationTime = Tolva_Timers::GetServerAbsoluteTime();
    // The only handler slot the constructor fills itself. The neighbours receive the actor while
    // it is still being constructed: it has no random value yet and is not yet in the list, so
    // FindActor cannot be relied on from a flinch handler's constructor.
    EnsureHandler(kHandlerFlinch);
    // Drops the lowest bit of the step and keeps the next eight, giving 0 to 255. A step of 0x203
    // becomes 0x101 after the shift and 1 after the cast.
    m_ucRandomValue = static_cast<unsigned char>(Tolva_Random::s_xSharedGenerator.Step() >> 1);
    // The change flag is raised only when the list took the actor; the destructor raises it in
    // every case.
    if (GetList().AddEntity(this))
        s_bListHasChanged = true;
    AddToUpdateableList();
    // Every client actor has its share of the frame's threaded work.
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

ZT_ClientEntity_Actor::~ZT_ClientEntity_Actor()
{
    using namespace ZT_ClientEntity_Actor_Local;
    // The reverse of the constructor, which joins the threaded work last: the actor leaves it
    // before the handlers, body and interpolators that an update could use are freed.
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    ShutdownSequenceLayerHandler();
    // The order is deliberate data, not a plain sweep over the slots: these four handlers go
    // before DeletePhysicsHandler, and the four in the second array after it. A new handler slot
    // has to be added to one of the arrays or deleted on its own, as the defuse slot is below, or
    // it would leak.
    static constexpr HandlerSlot kaeOrder[] = {kHandlerAnimation, kHandlerFlinch, kHandlerHUD, kHandlerWeaponUpgradeInfo};
    for (HandlerSlot eSlot : kaeOrder)
        DeleteHandler(eSlot);
    DeletePhysicsHandler();
    static constexpr HandlerSlot kaeRest[] = {kHandlerMoveTests, kHandlerHeartRate, kHandlerGhostImage, kHandlerAIDirection};
    for (HandlerSlot eSlot : kaeRest)
        DeleteHandler(eSlot);
    DeletePickups();
    delete m_pxPlayerDirection;
    m_pxPlayerDirection = nullptr;
    ReleasePresentationSounds();
    delete m_pxMoveDirectionInterpolator;
    m_pxMoveDirectionInterpolator = nullptr;
    // -1 marks a slot without a running sound. The loop takes references because StopSoundEvent is
    // given the address of the stored handle.
    for (int& riHandle : m_aiLoopingSounds)
        if (riHandle != -1)
            StopSoundEvent(&riHandle);
    // Mixer presets are not tied to one actor, so only the local player's actor may take them off;
    // another actor's end must not change what the player hears.
    if (IsLocalPlayer())
    {
        static constexpr unsigned int kauPresets[] = {kuMixerDeath, kuMixerSecond};
        UnqueueMixerPresets(kauPresets, 2);
    }
    DeleteHandler(kHandlerDefuse);
    DestroyMovementSystem();
    GetList().InternalErase(GetGuid(), this);
    s_bListHasChanged = true;
    // Called whether or not the actor was ever ragdolled, so the erase has to accept an actor that
    // is not in the list.
    RagdolledList().InternalErase(GetGuid(), this);
    RemoveFromUpdateableList();
    delete m_pxLayerSaveData;
    m_pxLayerSaveData = nullptr;
}

// Accepts the create message and the id right after it. The constructor has already listed the
// actor when the same message is handed to HandleMessage, so code run from there can find it by
// guid. The result of HandleMessage is ignored: the actor is returned even if the message was not
// taken.
Tolva_Entity* ZT_ClientEntity_Actor::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != kusMsgCreate && pxMessage->usMsgID != kusMsgCreate + 1))
        return nullptr;
    auto* const pxActor = new (std::nothrow) ZT_ClientEntity_Actor(kusClassID, pxMessage->uEntityGuid);
    if (pxActor)
        pxActor->HandleMessage(pxMessage);
    return pxActor;
}

bool ZT_ClientEntity_Actor::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The order matters: controls, state, other actor messages, the client update, and last the
    // base class. The first one to take a message ends the chain, so an id claimed early never
    // reaches the later ones.
    if (HandleControlsMessage(pxMessage) || HandleStateMessage(pxMessage))
        return true;
    bool bResult = true;
    // Two answers come back: the return value says whether the message was taken, and bResult what
    // to report for it. A message can therefore be taken and still be reported as false.
    if (HandleActorMessage(pxMessage, bResult))
        return bResult;
    if (pxMessage->usMsgID != kusMsgClientUpdate)
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    typedef ZT_Message_Actor_ClientUpdate M;
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, M::kuPayloadBytes))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: client update of %u bytes, %u needed; refused", GetGuid(),
                                     pxMessage->pData ? pxMessage->uDataSize : 0u, M::kuPayloadBytes);
        // A short update is reported as handled, which keeps it from falling through to the base
        // class.
        return true;
    }
    // The payload may lie anywhere in a receive buffer: copy it out.
    M xUpdate;
    // The size check above used kuPayloadBytes while the copy takes sizeof xUpdate, so a change to
    // the message's fields must keep the two in step. Copying also avoids reading the structure
    // through a misaligned pointer.
    std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
    // An inactive actor is first teleported from the raw message and then still goes through the
    // normal update below; one does not replace the other.
    if (!IsEntityActive())
        TeleportFromClientUpdate(pxMessage);
    // The local player's own actor keeps its position off a gamescene.
    ProcessClientUpdate(xUpdate, pxMessage->fTime, !IsLocalPlayer() || (m_uRoleFlags & kuRoleOnGamescene) != 0);
    return true;
}

void ZT_ClientEntity_Actor::PreDestructionShutdown()
{
    if (m_aiLoopingSounds[1] != -1)
        StopSoundEvent(&m_aiLoopingSounds[1]);
    // Cleared even if the stop call left the handle as it was, so the destructor's loop over the
    // looping sounds does not stop this one again.
    m_aiLoopingSounds[1] = -1;
    if (m_uSearcherGuid != kuNoGuid)
    {
        // The searcher is kept as a guid and may be gone by now. If it still exists, its search
        // target is cleared so that it does not go on searching an actor about to disappear.
        if (ZT_ClientEntity_Actor* const pxSearcher = FindActor(m_uSearcherGuid))
            pxSearcher->SetCorpseSearchTarget(kuNoGuid, 0.0f);
        m_uSearcherGuid = kuNoGuid;
    }
    ZT_ClientEntity_PhysicalObject::PreDestructionShutdown();
    // The animation handler is only shut down here, after the base class; it stays in its slot
    // until the destructor deletes it.
    if (ZT_ClientActor_Handler* const pxAnimation = Handler(kHandlerAnimation))
        ZT_ClientActor_Neighbours::Get().ShutdownHandler(*this, *pxAnimation);
}

// -------------------------------------------------------------------------
// Handlers.

void ZT_ClientEntity_Actor::EnsureHandler(HandlerSlot eSlot)
{
    // The slot number is cast straight to the handler kind, so the two enumerations must keep the
    // same values. A slot that is already filled is left alone, which makes repeated calls
    // harmless.
    if (!m_apxHandlers[eSlot])
        m_apxHandlers[eSlot] = ZT_ClientActor_Neighbours::Get().CreateHandler(*this, static_cast<ZT_ClientActor_HandlerKind>(eSlot));
}

void ZT_ClientEntity_Actor::DeleteHandler(HandlerSlot eSlot)
{
    ZT_ClientActor_Handler* const pxHandler = m_apxHandlers[eSlot];
    // Emptied before the deletion, so anything that asks for this handler while it is being
    // destroyed finds an empty slot and not a dying object.
    m_apxHandlers[eSlot] = nullptr;
    if (pxHandler)
        ZT_ClientActor_Neighbours::Get().DeleteHandler(*this, pxHandler);
}

void ZT_ClientEntity_Actor::UnqueueMixerPresets(unsigned int const* puPresets, unsigned int uCount)
{
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    for (unsigned int u = 0; u < uCount; ++u)
        if (rxNeighbours.IsMixerPresetQueued(puPresets[u]))
            rxNeighbours.UnqueueMixerPreset(puPresets[u]);
}

// -------------------------------------------------------------------------
// Queries.

bool ZT_ClientEntity_Actor::IsLocalActor() const
{
    // On a server that also has a player of its own, the AI actors and that one player's actor are
    // local, and the other players' actors are not. On a pure client no AI actor is local.
    if (IsAIActor())
        return ZT_Settings::s_bIsServer;
    return IsLocalPlayer();
}

float ZT_ClientEntity_Actor::GetAcquiringTimer(unsigned int uSlot) const
{
    // An out-of-range slot gives 0, which a caller cannot tell from a timer that stands at 0.
    if (uSlot >= 4)
        return 0.0f;
    // The newer of the two alternating samples.
    unsigned int const uNewest = m_afAcquiringTimes[uSlot][1] > m_afAcquiringTimes[uSlot][0] ? 1u : 0u;
    // With times 3.0 and 4.0 the second sample is returned; with equal times the first one is, as
    // only a strictly later time selects the second.
    return m_afAcquiringTimers[uSlot][uNewest];
}

bool ZT_ClientEntity_Actor::FindLivePropertyState(unsigned int uGuid, PropertyState& rxOut)
{
    // When the function pointer is set, it answers alone, its false included; there is no fallback
    // to the live actor.
    if (s_pfnFindPropertyStatePlaceholder)
        return s_pfnFindPropertyStatePlaceholder(uGuid, rxOut);
    ZT_ClientEntity_Actor const* const pxActor = FindActor(uGuid);
    if (!pxActor)
        return false;
    // Reset as a whole first, so a reused structure keeps nothing from an earlier call. Only the
    // three fields below are then filled, and the rest hold their defaults. When no actor is
    // found, rxOut is not touched.
    rxOut = PropertyState();
    rxOut.fRelocationHearingThreshold = 1.0f;
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.ucLastKnownPositionState = static_cast<unsigned char>(pxActor->m_xPropertyMembers.uLastKnownPositionState);
    return true;
}

// -------------------------------------------------------------------------
// Moves.

void ZT_ClientEntity_Actor::RestoreMove()
{
    // Starts the stored move by sending the actor a move-start message and not by calling the
    // movement system directly. The structure is cleared first, so the move id is the only thing
    // set in it.
    ZT_Msg_MoveStart xMove;
    xMove.Clear();
    xMove.m_xHeader.m_uMoveID = m_xHandOver.uStoredMove;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgStart, ZT_Msg_MoveStart::kuBytes, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message created without its data buffer cannot be written to, so it is given back
        // here; the move is then not restored and the caller is not told.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    xMove.Write(pxMessage->pData);
    // Target and entity are both this actor: it is the receiver as well as the subject of the
    // move.
    pxMessage->uTargetGuid = GetGuid();
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ClientEntity_Actor::DestroyMovementSystem()
{
    if (Tolva_Movement_System* const pxSystem = GetMovementSystem())
    {
        // The abort has to come before SetMovementSystem, which deletes the system along with its
        // current move.
        pxSystem->AbortCurrentMove(true, true);
        SetMovementSystem(nullptr);   // deletes it
    }
    // Cleared even when there was no movement system, so the flag cannot outlast the system it
    // goes with.
    SetRoleFlag(kuRoleRagdollMade, false);
}

// -------------------------------------------------------------------------
// Approximate eyes and chest (no markers yet).

namespace ZT_ClientEntity_Actor_Local
{
namespace
{
// The height of the actor's animation; false without one.
bool GetAnimationHeight(ZT_ClientEntity_Actor const* pxActor, float& rfHeight)
{
    Tolva_Animation const* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return false;
    Tolva_Bounding_Box const& rxBox = pxAnimation->GetBoundsData().GetBox();
    // Taken as a positive difference whichever way round the box is: from -1.8 to 0 and from 0 to
    // -1.8 both give 1.8. An empty box gives 0 and still counts as a height, so the fallback
    // offsets of the callers are not used for it.
    rfHeight = rxBox.maxY > rxBox.minY ? rxBox.maxY - rxBox.minY : rxBox.minY - rxBox.maxY;
    return true;
}

// Local axis 1 points down, so a negative offset lifts the point.
Tolva_Vector_3 AlongDownAxis(Tolva_Vector_3 const& rxFrom, Tolva_Matrix_3x3 const& rxOrientation, float fOffset)
{
    // The column is used at its own length, so the offset is a true distance only for an
    // orientation with unit axes.
    Tolva_Vector_3 const xDown = rxOrientation.GetColumn(1);
    return Tolva_Vector_3(rxFrom.x + xDown.x * fOffset, rxFrom.y + xDown.y * fOffset, rxFrom.z + xDown.z * fOffset);
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Local

bool ZT_ClientActor_FrameNeighbours::GetBoundingBoxHeight(ZT_ClientEntity_Actor const& rxActor, float& rfHeight)
{
    return ZT_ClientEntity_Actor_Local::GetAnimationHeight(&rxActor, rfHeight);
}

void ZT_ClientEntity_Actor::GetApproximateEyesPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxPosition)
{
    using namespace ZT_ClientEntity_Actor_Local;
    float fHeight = 0.0f;
    // Nine tenths of the height above the starting point: a height of 1.8 gives an offset of
    // -1.62, and without an animation the fixed -1.2 is used. rxPosition is both the starting
    // point and the result, so calling this twice on the same vector lifts it twice.
    float const fOffset = GetAnimationHeight(pxActor, fHeight) ? -0.9f * fHeight : -1.2f;
    rxPosition = AlongDownAxis(rxPosition, rxOrientation, fOffset);
}

void ZT_ClientEntity_Actor::GetApproximateChestPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxOut)
{
    using namespace ZT_ClientEntity_Actor_Local;
    // With an actor the incoming value of rxOut is ignored and its current position is the start;
    // only without one does rxOut serve as the starting point. The eyes version differs, as it
    // starts from the passed position in both cases.
    Tolva_Vector_3 const xFrom = pxActor ? pxActor->GetCurrentPosition() : rxOut;
    rxOut = ApproximateChestFrom(pxActor, xFrom, rxOrientation);
}

Tolva_Vector_3 ZT_ClientEntity_Actor::ApproximateChestFrom(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxFrom,
                                                           Tolva_Matrix_3x3 const& rxOrientation)
{
    using namespace ZT_ClientEntity_Actor_Local;
    float fHeight = 0.0f;
    float fOffset = -1.0f;
    // A height is found only for an actor that is not null, so the stance can be read without
    // another check. At a height of 1.8, stance 0 gives -0.54 and the other stances -1.26; without
    // a height the offset stays at -1.0 whatever the stance.
    if (GetAnimationHeight(pxActor, fHeight))
        fOffset = (pxActor->GetStance() == 0 ? -0.3f : -0.7f) * fHeight;
    return AlongDownAxis(rxFrom, rxOrientation, fOffset);
}
