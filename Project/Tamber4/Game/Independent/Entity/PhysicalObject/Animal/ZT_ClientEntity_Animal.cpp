/*
 * Keeps a client's animal in step with the server and chooses its animations. Create builds it
 * from a message, and ReadFromClientCreateStream sets the current and target alert states alike;
 * later updates change only the target. ThreadedUpdate runs the logic of the current state and,
 * when the target differs, lets SwitchState make the move. All playback goes through
 * PlayController, which refuses once the animal is dead. A death message leads to KillAnimal,
 * which sets up a ragdoll.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ClientEntity_Animal.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>
#include <vector>

namespace ZT_ClientEntity_Animal_Local
{
namespace
{
constexpr unsigned int kuListRoom = 32;
// These alert states arrive as plain numbers in the create stream and in client updates, so they
// cannot be renumbered here alone.
constexpr int kiRelaxed = 0;
constexpr int kiWandering = 1;
constexpr int kiAlert = 2;
constexpr int kiFleeing = 3;
// This is a controller state for ChangeState, not an alert state, although it has the same value
// as kiFleeing.
constexpr int kiControllerPaused = 3;

// The table is built on the first call, so it is ready however early the first animal is made.
Tolva_EntityHashTable<ZT_ClientEntity_Animal>& Animals()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<ZT_ClientEntity_Animal>* const s_pxList = new Tolva_EntityHashTable<ZT_ClientEntity_Animal>(kuListRoom);
    return *s_pxList;
}
} // namespace
} // namespace ZT_ClientEntity_Animal_Local

// Each animal uses the one blueprint named by the server class, so it can be set before any data
// arrives. The random source is seeded from the guid alone: the same guid gives the same seeds on
// every machine.
ZT_ClientEntity_Animal::ZT_ClientEntity_Animal(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid),
      m_xRandom(~uGuid, uGuid ^ 0x9E3779B9u)
{
    SetBlueprint(ZT_ServerEntity_Animal::kuBlueprintType, ZT_ServerEntity_Animal::kuBlueprintHash);
    ZT_ClientEntity_Animal_Local::Animals().AddEntity(this);
}

ZT_ClientEntity_Animal::~ZT_ClientEntity_Animal() { ZT_ClientEntity_Animal_Local::Animals().InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_Animal::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_Animal* const pxAnimal = new (std::nothrow) ZT_ClientEntity_Animal(pxMessage->uEntityGuid);
    if (!pxAnimal)
        return nullptr;
    pxAnimal->HandleMessage(pxMessage);
    // The animation has a position and orientation of its own, so the entity's are copied to it
    // here to make the two agree from the start.
    if (Tolva_Animation* const pxAnimation = pxAnimal->GetAnimation())
        pxAnimation->SetPositionAndOrientation(pxAnimal->GetCurrentPosition(), pxAnimal->GetCurrentOrientation());
    return pxAnimal;
}

ZT_ClientEntity_Animal* ZT_ClientEntity_Animal::Find(unsigned int uGuid) { return ZT_ClientEntity_Animal_Local::Animals().FindEntity(uGuid, true); }

// Reads a byte count, that many bytes for the physical object, then the kind and the alert state.
// With a count of 40 that is 4 + 40 + 8 = 52 bytes. This class's members are set only after all
// reads have succeeded.
bool ZT_ClientEntity_Animal::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    int iKind = 0;
    int iState = 0;
    // The count is checked against the bytes left before the resize below, so a damaged count
    // cannot cause a huge allocation.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.Read(iKind) && xIn.Read(iState);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Animal %u: create data cut short; animal unchanged\n", GetGuid());
        return false;
    }
    // A count of 0 is valid: the base part is skipped and the kind and state are still taken.
    // Otherwise the block is bit-packed and needs an unpacker of its own.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    m_iKind = iKind;
    // Both states get the same value, so the first update sees no difference and does not call
    // SwitchState.
    m_iCurrentAlertState.store(iState, std::memory_order_relaxed);
    m_iTargetAlertState = iState;
    return true;
}

void ZT_ClientEntity_Animal::PostCreateInitialise()
{
    using namespace ZT_ClientEntity_Animal_Local;
    // Without a local server nothing else gives the animal a body.
    if (!Tolva_Network::IsServer() && !GetOwnPhysicsObject())
        CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC);
    int const iCurrent = GetAnimalAlertState();
    // Current and target state are equal after creation, so SwitchState will not start anything;
    // the animation that fits the state is started here. A state not listed below starts none.
    if (GetBlueprint())
    {
        if (iCurrent == kiWandering)
            PlayWander();
        else if (iCurrent == kiFleeing)
            PlayMoveForward();
        else if (iCurrent == kiRelaxed || iCurrent == kiAlert || iCurrent == kiNoBrainState)
            PlayIdle();
    }
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
}

// -- Messages -------------------------------------------------------------------

bool ZT_ClientEntity_Animal::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
    {
        ProcessAnimalUpdate(*pxMessage);
        return true;
    }
    if (pxMessage->usMsgID == kusMsgDied)
    {
        KillAnimal();
        return true;
    }
    // A create message counts as handled whatever the base class returns.
    if (pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
        return true;
    }
    return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ClientEntity_Animal::ProcessAnimalUpdate(Tolva_Message const& rxMessage)
{
    ZT_Message_Animal_ClientUpdate xUpdate;
    // A payload longer than the update is accepted and its extra bytes are ignored; a shorter one
    // is refused whole, so no half-filled update is applied.
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof xUpdate)
    {
        Tolva_CommandConsole::Printf("Animal %u: client update of %u bytes refused (%u expected)\n", GetGuid(),
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, static_cast<unsigned int>(sizeof xUpdate));
        return;
    }
    // The payload may lie anywhere in a receive buffer: copy it out.
    std::memcpy(static_cast<void*>(&xUpdate), rxMessage.pData, sizeof xUpdate);
    ProcessClientUpdate(xUpdate, rxMessage.fTime, true);
}

void ZT_ClientEntity_Animal::ProcessClientUpdate(ZT_Message_Animal_ClientUpdate const& rxUpdate, float fTime, bool bApplyPosition)
{
    ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(rxUpdate.xPhysical, fTime, bApplyPosition);
    // Only the target changes here. The current state follows in UpdateAlertState, which first has
    // to stop the old state's animation.
    m_iTargetAlertState = rxUpdate.iAlertState;
}

void ZT_ClientEntity_Animal::KillAnimal()
{
    bool const bWasDead = m_bDead;
    // Set before the early returns below, so that PlayController refuses new animations even when
    // no ragdoll can be made.
    m_bDead = true;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    Tolva_Animation* const pxAnimation = GetAnimation();
    // The handle keeps a repeated death message from making another ragdoll. While it is still
    // kiNoRagdoll, because an earlier attempt found no description or wrapper, a repeat tries
    // again.
    if (!pxBlueprint || !pxAnimation || m_iRagdollHandle != kiNoRagdoll)
        return;
    // One death, one effect: a repeated death message attaches no second.
    if (!bWasDead)
        ZT_CreatureAnimation::AttachDeathEffect(*pxBlueprint, *pxAnimation, GetGuid());
    Tolva_Physics_Ragdoll_Description const* const pxDescription =
        Tolva_Physics_Ragdoll_System::GetRagdollDescription(pxBlueprint->GetParameterAsHash(kuParamRagdoll, 0));
    if (!pxDescription)
        return;
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    int const iHandle = Tolva_Ragdoll_Wrapper::Create(GetGuid(), Tolva_Ragdoll_Wrapper::kuNoGuid, kiRagdollPriority, *pxDescription,
                                                      pxAnimation, GetCurrentPosition(), GetCurrentOrientation(), xZero, xZero, xZero,
                                                      0.0f, false, false);
    Tolva_Ragdoll_Wrapper* const pxWrapper = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iHandle);
    if (!pxWrapper)
        return;
    // The handle is stored only once its wrapper has been found, so a failed creation leaves
    // kiNoRagdoll in place.
    m_iRagdollHandle = iHandle;
    // The new flag is added to those already set, so the wrapper's other flags survive; the
    // ragdoll's flags below are treated the same way.
    pxWrapper->SetFlags(static_cast<uint8_t>(pxWrapper->GetFlags() | Tolva_Ragdoll_Wrapper::kucFlagRunTimers));
    if (Tolva_Physics_Ragdoll* const pxRagdoll = pxWrapper->GetPhysicsRagdollPointer())
    {
        pxRagdoll->SetEntityGuid(GetGuid());
        pxRagdoll->SetFlags(static_cast<uint16_t>(pxRagdoll->GetFlags() | kusRagdollFlag));
        // The collision mask is the server class's constant for dead animals, so both sides use
        // one definition.
        pxRagdoll->SetCollisionGroups(kuRagdollGroups, ZT_ServerEntity_Animal::kuCollidesWithDead);
    }
}

// -- The alert states -------------------------------------------------------------

void ZT_ClientEntity_Animal::ThreadedUpdate()
{
    ZT_ClientEntity_PhysicalObject::ThreadedUpdate();
    UpdateAlertState();
}

// Serves the current state first and switches afterwards, so the new state's logic starts with the
// next update. With current 0 and target 3, this call runs DoIdle and then SwitchState, and the
// next one runs DoRun.
void ZT_ClientEntity_Animal::UpdateAlertState()
{
    using namespace ZT_ClientEntity_Animal_Local;
    int const iCurrent = GetAnimalAlertState();
    if (iCurrent == kiRelaxed || iCurrent == kiAlert)
        DoIdle();
    else if (iCurrent == kiWandering)
    {
        if (!IsPlayingAnim(kuWanderController))
            PlayWander();
    }
    else if (iCurrent == kiFleeing)
        DoRun();
    if (m_iTargetAlertState != iCurrent)
        SwitchState();
}

// Stops what the old state was playing, prepares the fidget timer, plays a turn and only then
// stores the new state. The idle controller is not removed here.
void ZT_ClientEntity_Animal::SwitchState()
{
    using namespace ZT_ClientEntity_Animal_Local;
    int const iFrom = GetAnimalAlertState();
    int const iTo = m_iTargetAlertState;
    if (iFrom == kiWandering && IsPlayingAnim(kuWanderController))
        KillAnim(kuWanderController);
    else if (iFrom == kiFleeing && IsPlayingAnim(kuMoveForwardController))
        KillAnim(kuMoveForwardController);
    // Relaxed and alert share the idle: moving between them keeps its timer.
    if ((iTo == kiRelaxed && iFrom != kiAlert) || (iTo == kiAlert && iFrom != kiRelaxed))
        m_fFidgetTimer = NewFidgetTime();
    else if ((iTo == kiWandering || iTo == kiFleeing) && IsPlayingAnim(kuFidgetController))
        KillAnim(kuFidgetController);
    // Every change of state plays a turn, even relaxed to alert, unless one is already playing.
    if (!IsPlayingAnim(kuTurnController))
        PlayTurn();
    // Relaxed order makes the value itself readable from another thread without tearing, but it
    // orders no other member along with it.
    m_iCurrentAlertState.store(iTo, std::memory_order_relaxed);
}

void ZT_ClientEntity_Animal::DoIdle()
{
    // kfNoTimer is set by PlayFidget and means that a fidget was started. Only when it is no
    // longer playing is a new time drawn, so the countdown never overlaps the fidget.
    if (m_fFidgetTimer == kfNoTimer)
    {
        if (!IsPlayingAnim(kuFidgetController))
            m_fFidgetTimer = NewFidgetTime();
        return;
    }
    if (!GetAnimation())
        return;
    // The timer runs only while the idle is playing; an update spent on starting the idle does not
    // count.
    if (!IsPlayingAnim(kuIdleController))
    {
        PlayIdle();
        return;
    }
    m_fFidgetTimer -= Tolva_Timers::GetGameTime();
    // The test is for below zero: from 0.1 with steps of 0.04 the timer goes to 0.06, 0.02 and
    // -0.02, so the fidget comes on the third update.
    if (m_fFidgetTimer < 0.0f)
        PlayFidget();
}

void ZT_ClientEntity_Animal::DoRun()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    Tolva_Vector_3 const xForward = pxAnimation->GetOrientation().GetColumn(2);
    // For unit vectors the dot product is the cosine of the angle turned since the previous call:
    // 1 for straight on, 0 for 90 degrees. A value at or below kfTurnDot is therefore a sharp
    // turn.
    if (xForward.Dot(m_xPreviousForward) <= kfTurnDot && !IsPlayingAnim(kuTurnController))
    {
        PlayTurn();
        if (Tolva_AnimationController_Animation* const pxRun = pxAnimation->GetControllerData().FindController(kuMoveForwardController))
            pxRun->ChangeState(ZT_ClientEntity_Animal_Local::kiControllerPaused);
    }
    else if (!IsPlayingAnim(kuMoveForwardController) && !IsPlayingAnim(kuTurnController))
        PlayMoveForward();
    // Stored on every call that has an animation, so the next comparison covers one step and slow
    // turns do not add up.
    m_xPreviousForward = xForward;
}

// -- Animations -------------------------------------------------------------------

bool ZT_ClientEntity_Animal::IsPlayingAnim(unsigned int uController) const
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (GetHealth() <= 0.0f || !pxAnimation)
        return false;
    Tolva_AnimationController_Animation const* const pxController = pxAnimation->GetControllerData().FindController(uController);
    return pxController && !pxController->IsFinished();
}

void ZT_ClientEntity_Animal::KillAnim(unsigned int uController)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    // Once health is gone the controllers are left alone, as in IsPlayingAnim.
    if (GetHealth() > 0.0f && pxAnimation && pxAnimation->GetControllerData().FindController(uController))
        pxAnimation->GetControllerData().DestroyController(uController);
}

unsigned int ZT_ClientEntity_Animal::ClipFromParameter(unsigned int uParameter) const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // A result of 0 stands for no clip, whether the blueprint or the parameter is missing.
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameter, 0) : 0u;
}

// Takes over pxBlend in every case, deleting it on refusal and passing it on otherwise. Callers
// create the blend in the call and must not use it afterwards. It may be null if its allocation
// failed, which delete accepts.
bool ZT_ClientEntity_Animal::PlayController(unsigned int uController, unsigned int uClip, unsigned int uFlags, unsigned int uPriority,
                                            Tolva_AnimationBlend* pxBlend)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    // Written as a negated comparison so that a health that is not a number is refused as well.
    if (m_bDead || !(GetHealth() > 0.0f) || !pxAnimation)
    {
        delete pxBlend;
        return false;
    }
    return ZT_CreatureAnimation::PlayController(*pxAnimation, uController, uClip, uFlags, uPriority, pxBlend);
}

unsigned int ZT_ClientEntity_Animal::NextAnimationOfList(unsigned int uListHash)
{
    return ZT_CreatureAnimation::NextAnimationOfList(uListHash);
}

void ZT_ClientEntity_Animal::PlayIdle()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    // An existing idle controller is enough to return, so a second one is never added beside it.
    if (!pxAnimation || pxAnimation->GetControllerData().FindController(kuIdleController))
        return;
    // A fidget time is drawn only if the idle really started and the blueprint names a fidget.
    if (PlayController(kuIdleController, ClipFromParameter(kuParamIdle), 0x1C10009u, 100, new (std::nothrow) Tolva_AnimationBlend(1.0f)) &&
        ClipFromParameter(kuParamFidget) != 0)
        m_fFidgetTimer = NewFidgetTime();
}

void ZT_ClientEntity_Animal::PlayWander()
{
    PlayController(kuWanderController, ClipFromParameter(kuParamWander), 0x1C00001u, 50, new (std::nothrow) Tolva_AnimationBlend(1.0f));
}

void ZT_ClientEntity_Animal::PlayMoveForward()
{
    // The parameter names a list here, and one clip is taken from it at each start; the wander and
    // turn parameters name their clip directly.
    PlayController(kuMoveForwardController, NextAnimationOfList(ClipFromParameter(kuParamMoveForward)), 0x1C00001u, 50,
                   new (std::nothrow) Tolva_AnimationBlend(1.0f));
}

void ZT_ClientEntity_Animal::PlayTurn()
{
    PlayController(kuTurnController, ClipFromParameter(kuParamTurn), 0x1C0000Bu, 25, new (std::nothrow) Tolva_AnimationBlend_Tween(0.2f, false));
}

void ZT_ClientEntity_Animal::PlayFidget()
{
    PlayController(kuFidgetController, NextAnimationOfList(ClipFromParameter(kuParamFidget)), 0x80003u, 0,
                   new (std::nothrow) Tolva_AnimationBlend_Tween(0.1f, 0.1f, false));
    // Set even if the fidget could not start. DoIdle then finds none playing on its next call and
    // draws a new time, so the cycle goes on.
    m_fFidgetTimer = kfNoTimer;
}
