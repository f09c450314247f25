// The client actor's layer sequences: its own full-body layer handler with
// the game's sequence manager, made once the animation handler has its
// animation and shut down with the actor, and the answers the frame and the
// message table take of them (the sequence manager's control of the body's
// movement, the active, waiting and context sequences,
// the running sequence's start time, the traversal continuation, the
// cancel and the traversal watchdog's release of the body), and the
// traversal's layer handler and sequence abort).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <new>

namespace ZT_ClientEntity_Actor_Sequences_Local
{
namespace
{
constexpr unsigned int kuCopyBufferBytes = 256;
constexpr unsigned int kuProjectFlagNoGravity = 1;
// Standing up from a ragdoll: the frozen pose's controller and its tween in
// and out.
constexpr unsigned int kuStoredPoseController = 0xA7F301D4u;
constexpr float kfStoredPoseTweenIn = 0.1f;
constexpr float kfStoredPoseTweenOut = 0.4f;

ZT_Vertebrate_AnimationHandler* FindHandler(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Vertebrate_AnimationHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
}

unsigned int ContextSequenceOf(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
}

// A traversal record chains into the running sequence through the manager;
// false for any other record or without a manager.
bool ContinueTraversal(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    auto const* const pxTraversal = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(&rxData);
    ZT_Animation_Layer_SequenceManager* const pxManager = rxActor.GetSequenceManager();
    if (!pxTraversal || !pxManager)
        return false;
    pxTraversal->OnTraversalContinuation(rxActor.GetGuid(), pxManager);
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Sequences_Local

using namespace ZT_ClientEntity_Actor_Sequences_Local;

// -------------------------------------------------------------------------
// The traversal's answers: the actor's own layer handler, and its abort of
// a traversal whose attractor has gone (the waiting sequence cleared, the
// running one aborted).

bool ZT_ClientActor_TraversalNeighbours::HasLayerHandler(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetLayerHandler() != nullptr; }

void ZT_ClientActor_TraversalNeighbours::AbortTraversalSequence(ZT_ClientEntity_Actor& rxActor)
{
    Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
    if (!pxLayer)
        return;
    pxLayer->ClearPendingSequence();
    pxLayer->AbortSequence();
}

// -------------------------------------------------------------------------
// The layer handler and its manager.

void ZT_ClientEntity_Actor::CreateSequenceLayerHandler()
{
    if (m_bSequenceLayerTried || GetLayerHandler())
        return;
    ZT_Vertebrate_AnimationHandler* const pxHandler = FindHandler(*this);
    Tolva_Animation* const pxAnimation = pxHandler ? pxHandler->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    m_bSequenceLayerTried = true;
    Tolva_Animation_Layer_Handler* const pxLayer = MakeSequenceLayerHandler(m_uAnimationSet);
    if (!pxLayer)
        return;
    if (m_pxLayerSaveData)
        pxLayer->RestoreFromSaveData(*m_pxLayerSaveData);
    // Made from a saved game: the layers take up their states where the
    // saved ones stood (a sequence restored above is left to its record).
    if (HasState(kusStateFromSaveBuffer))
        if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
        {
            Tolva_Animation_Layer_StateRecord xStates;
            if (pxServer->TakeSavedLayerStates(xStates))
                xStates.Restore(*pxLayer);
        }
}

Tolva_Animation_Layer_Handler* ZT_ClientEntity_Actor::MakeSequenceLayerHandler(unsigned int uGraphHash)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = FindHandler(*this);
    Tolva_Animation* const pxAnimation = pxHandler ? pxHandler->GetAnimation() : nullptr;
    unsigned int uGraph = 0;
    if (!pxAnimation || !Tolva_Animation_Layer_System::FindFullBodyIndex(uGraphHash, uGraph))
        return nullptr;
    Tolva_Animation_Layer_Handler* const pxLayer = CreateAnimationLayerHandler();
    if (!pxLayer)
        return nullptr;
    pxLayer->SetAnimation(pxAnimation, uGraph);
    pxLayer->SetSequenceManager(new (std::nothrow) ZT_Animation_Layer_SequenceManager(pxHandler));
    pxLayer->Initialise();
    return pxLayer;
}

void ZT_ClientEntity_Actor::RenewSequenceLayerHandler(unsigned int uGraphHash)
{
    ShutdownSequenceLayerHandler();
    m_bSequenceLayerTried = true;
    MakeSequenceLayerHandler(uGraphHash);
}

bool ZT_ClientEntity_Actor::CreateCarriedLayerHandler(unsigned int uGraphHash)
{
    DestroyCarriedLayerHandler();
    ZT_Vertebrate_AnimationHandler* const pxHandler = FindHandler(*this);
    Tolva_Animation* const pxAnimation = pxHandler ? pxHandler->GetAnimation() : nullptr;
    unsigned int uGraph = 0;
    if (!pxAnimation || !Tolva_Animation_Layer_System::FindFullBodyIndex(uGraphHash, uGraph))
        return false;
    auto* const pxLayer = new (std::nothrow) Tolva_Animation_Layer_Handler();
    if (!pxLayer)
        return false;
    pxLayer->SetAnimation(pxAnimation, uGraph);
    pxLayer->SetSequenceManager(new (std::nothrow) ZT_Animation_Layer_SequenceManager(pxHandler));
    pxLayer->Initialise();
    pxLayer->SetFlags(pxLayer->GetFlags() | Tolva_Animation_Layer_Handler::FLAG_PHASE_LOCK);
    m_pxCarriedLayerHandler = pxLayer;
    return true;
}

void ZT_ClientEntity_Actor::DestroyCarriedLayerHandler()
{
    if (!m_pxCarriedLayerHandler)
        return;
    Tolva_Animation_Layer_System::RemoveFromUpdateList(m_pxCarriedLayerHandler);
    m_pxCarriedLayerHandler->Shutdown();
    delete m_pxCarriedLayerHandler;
    m_pxCarriedLayerHandler = nullptr;
}

// The pose the bones hold now, frozen into a controller on top of the root
// group that tweens in at once and then out, handing the bones to the
// controllers beneath.
void ZT_ClientEntity_Actor::BlendFromCurrentPose(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor)
{
    BlendFromCurrentPose(pxRootFunctor, kfStoredPoseTweenIn, kfStoredPoseTweenOut);
}

void ZT_ClientEntity_Actor::BlendFromCurrentPose(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor, float fTweenIn, float fTweenOut)
{
    using namespace ZT_ClientEntity_Actor_Sequences_Local;
    ZT_Vertebrate_AnimationHandler* const pxHandler = FindHandler(*this);
    Tolva_Animation* const pxAnimation = pxHandler ? pxHandler->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    // A stand-up still blending from an earlier pose gives way to this one.
    rxData.DestroyController(kuStoredPoseController);
    auto* const pxBlend = new (std::nothrow) Tolva_AnimationBlend_Tween(Tolva_AnimationBlend_Tween::kuTweenOutOnHold, fTweenIn, fTweenOut, 1.0f, 0.0f);
    if (!pxBlend)
        return;
    if (!rxData.CreateControllerAnimationFromCurrentPose(kuStoredPoseController, Tolva_AnimationController::kuFlagActive, 0, pxBlend, *pxAnimation,
                                                         nullptr, nullptr, pxRootFunctor, nullptr))
        delete pxBlend;
}

void ZT_ClientEntity_Actor::ShutdownSequenceLayerHandler()
{
    // A manager of this actor's animation handler finishes its sequence
    // now, giving back what it took (inverse kinematics, the body's external
    // control) while that handler still exists. A layer handler set from
    // outside is its maker's to shut down; it is only let go.
    ZT_Animation_Layer_SequenceManager const* const pxManager = GetSequenceManager();
    if (pxManager && pxManager->GetHandler() && pxManager->GetHandler() == FindHandler(*this))
        GetLayerHandler()->Shutdown();
    if (GetLayerHandler())
        SetLayerHandler(nullptr);
    SetPendingSequenceData(nullptr);
    DestroyCarriedLayerHandler();
}

ZT_Animation_Layer_SequenceManager* ZT_ClientEntity_Actor::GetSequenceManager() const
{
    Tolva_Animation_Layer_Handler const* const pxLayer = GetLayerHandler();
    return pxLayer ? dynamic_cast<ZT_Animation_Layer_SequenceManager*>(pxLayer->GetSequenceManager()) : nullptr;
}

void ZT_ClientEntity_Actor::SetPendingSequenceData(Tolva_AnimLayer_SequenceData_Base* pxData)
{
    if (pxData != m_pxPendingSequenceData)
        delete m_pxPendingSequenceData;
    m_pxPendingSequenceData = pxData;
}

// -------------------------------------------------------------------------
// What the frame asks of the layer.

bool ZT_ClientActor_FrameNeighbours::GetActiveSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence, bool& rbValid)
{
    if (!rxActor.IsSequenceActive())
        return false;
    ruSequence = rxActor.GetLayerHandler()->GetSequenceHash();
    rbValid = rxActor.IsSequenceInProgress();
    return true;
}

bool ZT_ClientActor_FrameNeighbours::IsContextSequenceInProgress(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.IsSequenceInProgress(ContextSequenceOf(rxActor));
}

bool ZT_ClientActor_FrameNeighbours::GetSequenceControl(ZT_ClientEntity_Actor const& rxActor, SequenceControl& rxControl)
{
    Tolva_Animation_Layer_SequenceManager const* const pxManager = rxActor.GetActiveSequenceManager();
    if (!pxManager)
        return false;
    rxControl.bPositionSet = pxManager->IsPositionSetDirectly();
    rxControl.bPositionUsed = pxManager->IsPositionSet();
    rxControl.bOrientationSet = pxManager->IsOrientationSetDirectly();
    rxControl.bVelocityMode = pxManager->IsPositionUsingVelocity();
    // The project flags' bit 0 takes gravity away; the state's bit 0x02 is
    // the sequence's own placing of the body.
    rxControl.bNoGravity = (pxManager->GetProjectFlags() & kuProjectFlagNoGravity) != 0;
    rxControl.bSecondFlagBit1 = pxManager->HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_IN_ANIM_STATE);
    rxControl.xPosition = pxManager->GetCurrentPosition();
    pxManager->GetCurrentOrientation(rxControl.xOrientation);
    rxControl.xVelocity = pxManager->GetCurrentVelocity();
    return true;
}

void ZT_ClientActor_FrameNeighbours::RequestCancelSequence(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler())
        pxLayer->RequestCancelSequence();
}

void ZT_ClientActor_FrameNeighbours::DisableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor, unsigned int uRequester, bool bForce)
{
    if (ZT_Actor_PhysicsObjectHandler* const pxPhysics = rxActor.GetPhysicsObjectHandler())
        pxPhysics->DisableExternalControlPhysics(uRequester, bForce);
}

bool ZT_ClientActor_FrameNeighbours::ApplyTraversalContinuation(ZT_ClientEntity_Actor& rxActor)
{
    Tolva_AnimLayer_SequenceData_Base* const pxPending = rxActor.GetPendingSequenceData();
    bool const bApplied = pxPending && ContinueTraversal(rxActor, *pxPending);
    rxActor.SetPendingSequenceData(nullptr);
    return bApplied;
}

bool ZT_ClientEntity_Actor::ProcessObstacleTraversalContinuationMessage(Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    if (!ContinueTraversal(*this, rxData))
        return false;
    m_fContinuationAppliedTime = Tolva_Timers::GetServerAbsoluteTime();
    return true;
}

// -------------------------------------------------------------------------
// What the message table asks of the layer.

void ZT_ClientActor_MessageNeighbours::PassAnimationMessage(ZT_ClientEntity_Actor& rxActor, Tolva_Message const* pxMessage)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->HandleMessage(pxMessage);
}

bool ZT_ClientActor_MessageNeighbours::GetWaitingSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence)
{
    if (!rxActor.IsSequenceQueued())
        return false;
    ruSequence = rxActor.GetLayerHandler()->GetSequenceHash();
    return true;
}

bool ZT_ClientActor_MessageNeighbours::GetRunningSequenceStartTime(ZT_ClientEntity_Actor const& rxActor, float& rfTime)
{
    if (!rxActor.IsSequenceInProgress())
        return false;
    float const fStart = rxActor.GetLayerHandler()->GetFullBodyData().GetSequenceStartTime();
    if (!(fStart >= 0.0f))
        return false;
    rfTime = fStart;
    return true;
}

bool ZT_ClientActor_MessageNeighbours::UpdateRunningSequence(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base& rxData)
{
    return ContinueTraversal(rxActor, rxData);
}

void ZT_ClientActor_MessageNeighbours::KeepPendingSequenceData(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    // The record is kept as a copy made through its own stream form.
    Tolva_Chunk_Memory_Stream xOut(kuCopyBufferBytes);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(rxData, xOut);
    rxActor.SetPendingSequenceData(
        Tolva_Animation_Layer_System::CreateSequenceDataInstance(xOut.GetBuffer(), xOut.GetPosition()));
}
