/*
 * Runs the client half of a networked physical object: messages and update samples come in, and a
 * pose, animation, sound and visibility come out. A message is offered to the layer handler, then
 * to the movement system, then to a switch, and the base class gets what the switch does not name.
 * The pose getters choose between the animation hung on a parent, a layer sequence, the current
 * move and the reported pose, in that order. Update steps the object's helpers each frame and
 * hands the animation to the animation system. Sample times guard health, skin and parent links,
 * so a late packet cannot undo newer state.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Playback.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_SavedTemplatePlay.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Field.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

// Holds no ownership: an object enters itself in its constructor and takes itself out in its
// destructor. Parent links are stored as guids and resolved through this table, so a vanished
// parent shows up as a failed find and not as a stale pointer.
Tolva_EntityHashTable<Tolva_ClientEntity_PhysicalObject> Tolva_ClientEntity_PhysicalObject::s_xList(64);

// Works out the bones of each listed object that has an animation. No time step is passed and no
// object is moved here, so the bones come from the animation's present state.
void Tolva_ClientEntity_PhysicalObject::PoseAnimationsAsTheyStand()
{
    s_xList.ForEach([](Tolva_ClientEntity_PhysicalObject const* pxObject) {
        if (Tolva_Animation const* const pxAnimation = pxObject->GetAnimation())
            pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
    });
}

namespace Tolva_ClientEntity_PhysicalObject_Local
{
namespace
{
// The client update carries the server half's physical flags.
typedef Tolva_ServerEntity_PhysicalObject ServerHalf;

// Animation flags: the target time as the controller has it, and played
// backwards.
constexpr unsigned short kusMsgHideForCutscene = 182;
// With this set, ProcessClientUpdate takes over a new end time even when it lies whole turns from
// the current one.
constexpr unsigned int kuAnimKeepTarget = 0x10000u;
// Swaps the defaults in HandleChangeAnimation: a missing end becomes 0 instead of 1, and a missing
// start becomes 1 instead of 0.
constexpr unsigned int kuAnimBackwards = 0x20000u;

} // namespace
} // namespace Tolva_ClientEntity_PhysicalObject_Local

using namespace Tolva_ClientEntity_PhysicalObject_Local;

// The playback seam lives here, beside its only caller.
namespace Tolva_PhysicalObject_Playback_Local
{
namespace
{
// Answers while nothing is installed, so callers of Get can use the reference without a test.
Tolva_PhysicalObject_Playback s_xNone;
// Borrowed, not owned: nothing here deletes it.
Tolva_PhysicalObject_Playback* s_pxInstalled = nullptr;
} // namespace
} // namespace Tolva_PhysicalObject_Playback_Local

// Null brings the fallback back. An installed playback must outlive its use, which includes the
// destructors of physical objects, since they stop their dialogue through it. Handles kept by
// objects are not converted when the playback changes.
void Tolva_PhysicalObject_Playback::Set(Tolva_PhysicalObject_Playback* pxPlayback)
{
    Tolva_PhysicalObject_Playback_Local::s_pxInstalled = pxPlayback;
}

// Callers fetch this anew in each method and keep only handles, so a changed playback takes effect
// at their next call.
Tolva_PhysicalObject_Playback& Tolva_PhysicalObject_Playback::Get()
{
    using namespace Tolva_PhysicalObject_Playback_Local;
    return s_pxInstalled ? *s_pxInstalled : s_xNone;
}
using namespace Tolva_PhysicalObject_MessagePayload;

// The template handler's view of its owner: the guid its move messages are
// addressed to, the object's own message handling (the template move's start
// and stop reach the movement system through it) and the move it plays.
class Tolva_PhysicalObject_TemplateOwner final : public Kovo_GS2_AnimTemplateData_Handler::Owner
{
public:
    explicit Tolva_PhysicalObject_TemplateOwner(Tolva_ClientEntity_PhysicalObject& rxObject) : m_rxObject(rxObject) {}
    unsigned int GetGuid() const override { return m_rxObject.GetGuid(); }
    bool HandleMessage(Tolva_Message const& rxMessage) override { return m_rxObject.HandleMessage(&rxMessage); }
    // Gives 0 both without a movement system and without a current move, so the handler cannot
    // tell these two apart.
    unsigned int GetCurrentMoveClassHash() const override
    {
        Tolva_Movement_System const* const pxSystem = m_rxObject.GetMovementSystem();
        Tolva_Move const* const pxMove = pxSystem ? pxSystem->GetCurrentMove() : nullptr;
        return pxMove ? pxMove->GetMoveID() : 0u;
    }

private:
    // The object owns this adapter and deletes it in DeleteAnimTemplateHandler, so the reference
    // stays valid for the adapter's whole life.
    Tolva_ClientEntity_PhysicalObject& m_rxObject;
};

// Makes no movement system, attachment manager or template handler. Those come later from
// InitialiseMovementSystem, CreateAttachmentManager and MakeAnimTemplateHandler, so code that uses
// them has to allow for null.
Tolva_ClientEntity_PhysicalObject::Tolva_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    // Updated every frame: the update carries the animation to the object.
    AddToUpdateableList();
    // Only a start value: step 5 of ProcessClientUpdate takes skybox objects and those flagged to
    // be ignored off this list again.
    AddToLineOfSightList();
}

// Repeats part of PreDestructionShutdown, for objects destroyed without it. The pointers are set
// to null after each delete, so running both frees nothing twice.
Tolva_ClientEntity_PhysicalObject::~Tolva_ClientEntity_PhysicalObject()
{
    delete m_pxMovementSystem;
    // Cleared before the template handler goes: the handler's owner reads the movement system
    // through this object and must find null, not a freed system.
    m_pxMovementSystem = nullptr;
    DeleteAnimTemplateHandler();
    delete m_pxAttachmentManager;
    m_pxAttachmentManager = nullptr;
    // Stops lines by guid, so it also ends lines for which this object holds no handle.
    StopDialogue();
    // The handle is the object's one hold on the event. A looping event left running here could no
    // longer be stopped through it.
    if (m_iSoundHandle != Tolva_PhysicalObject_Playback::kiNoHandle)
        Tolva_PhysicalObject_Playback::Get().StopSoundEvent(m_iSoundHandle);
    s_xList.InternalErase(GetGuid(), this);
    // A destroyed object leaves the skybox's list.
    if (m_ucFlags & kucSkybox)
        Tolva_Skybox::RemoveSkyboxObject(this);
}

void Tolva_ClientEntity_PhysicalObject::RegisterClass()
{
    // Ties the class ID to CreateFromUpdateMessage, which builds an object straight from an
    // update's payload.
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, &CreateFromUpdateMessage, nullptr, nullptr, false);
}

// Returns null when the payload is too short or memory runs out. Otherwise the new object already
// has its first sample applied and stands in s_xList.
Tolva_Entity* Tolva_ClientEntity_PhysicalObject::CreateFromUpdateMessage(Tolva_Message const* pxMessage)
{
    typedef Tolva_Message_PhysicalObject_ClientUpdate M;
    // This is the size check that ApplyFirstClientUpdate relies on, as that method copies the
    // payload without testing it.
    if (!HasPayload(pxMessage, sizeof(M)))
        return nullptr;
    auto* const pxObject = new (std::nothrow) Tolva_ClientEntity_PhysicalObject(kusClassID, pxMessage->uEntityGuid);
    if (pxObject)
    {
        // The sample goes first, so that the movement system is built for an object which already
        // has its skin and pose.
        pxObject->ApplyFirstClientUpdate(pxMessage);
        pxObject->InitialiseMovementSystemIfServerHasBrain();
    }
    return pxObject;
}

// Looks for a server half with the same guid. Where there is none, or it has no brain, the object
// stays without a movement system and its pose comes from the other sources.
void Tolva_ClientEntity_PhysicalObject::InitialiseMovementSystemIfServerHasBrain()
{
    if (m_pxMovementSystem)
        return;
    Tolva_ServerEntity_PhysicalObject const* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true);
    if (pxServer && pxServer->GetBrain())
        InitialiseMovementSystem();
}

// True means that a movement system exists afterwards, whether made now or earlier. After a
// failure the member is still null, so a later call can try again.
bool Tolva_ClientEntity_PhysicalObject::InitialiseMovementSystem()
{
    if (m_pxMovementSystem)
        return true;
    // Kept in a local until its move is in place, so that no other method sees a system without
    // the template move.
    auto* const pxSystem = new (std::nothrow) Tolva_Movement_System(this);
    if (!pxSystem)
        return false;
    // The move enters the system's table itself, which owns it from then on.
    if (!new (std::nothrow) Tolva_Move_AnimTemplateAnim(*pxSystem))
    {
        delete pxSystem;
        return false;
    }
    m_pxMovementSystem = pxSystem;
    return true;
}

// The caller must have checked that the payload holds a whole update.
void Tolva_ClientEntity_PhysicalObject::ApplyFirstClientUpdate(Tolva_Message const* pxMessage)
{
    typedef Tolva_Message_PhysicalObject_ClientUpdate M;
    // The payload may lie anywhere in a receive buffer: copy it out.
    M xUpdate;
    std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
    // The position is forced here: without that, an object that is not at rest would take no pose
    // from the update and would start in the wrong place.
    ProcessClientUpdate(xUpdate, pxMessage->fTime, true, M::kusMsgID);
    // Places the render instance at once, so that it does not have to wait for the first frame
    // update to reach the reported place.
    m_xRenderInstance.SetNewPosAndOri(GetLastReportedPosition(), GetCurrentOrientation());
}

// Knows one property only. For another hash it returns false and leaves ruValue as it was.
bool Tolva_ClientEntity_PhysicalObject::GetPropertyValue(unsigned int uNameHash, unsigned int& ruValue) const
{
    if (uNameHash != kuSequencePropertyHash)
        return false;
    ruValue = m_uSequenceProperty;
    return true;
}

bool Tolva_ClientEntity_PhysicalObject::GetPropertyValue(unsigned int uNameHash, Tolva_Value& rxOut) const
{
    // Not the virtual integer read: derived objects answer that one through this.
    unsigned int uValue = 0;
    if (!Tolva_ClientEntity_PhysicalObject::GetPropertyValue(uNameHash, uValue))
        return false;
    // The value is stored as a signed int, so a sequence of 4294967295 reads back as -1.
    rxOut.SetValue(static_cast<int>(uValue));
    return true;
}

// -------------------------------------------------------------------------
// Pose and animation.

namespace Tolva_ClientEntity_PhysicalObject_Local
{
namespace
{
// The current move of the object's movement system when it controls the
// position (control 2) or the orientation (control 1); null otherwise.
Tolva_Move const* ControllingMove(Tolva_ClientEntity_PhysicalObject const& rxObject, bool bOrientation)
{
    Tolva_Movement_System const* const pxSystem = rxObject.GetMovementSystem();
    // A move counts only while the object may use moves. As soon as it may not, the pose getters
    // fall back to the reported pose, even though the move is still there.
    if (!pxSystem || !rxObject.CanCurrentlyUseMoves() || !pxSystem->GetCurrentMove())
        return nullptr;
    Tolva_Move const* const pxMove = pxSystem->GetCurrentMove();
    // Position and orientation are controlled separately: a move may turn the object while its
    // position still comes from the base class.
    if (bOrientation)
        return pxMove->GetOrientationControl() == Tolva_Move::kuOrientationControlled ? pxMove : nullptr;
    return pxMove->GetPositionControl() == Tolva_Move::kuPositionControlled ? pxMove : nullptr;
}

// The layer sequence manager that sets the object's position (or, with
// bOrientation, its orientation) directly; null otherwise.
Tolva_Animation_Layer_SequenceManager const* PlacingSequence(Tolva_ClientEntity_PhysicalObject const& rxObject, bool bOrientation)
{
    Tolva_Animation_Layer_Handler const* const pxHandler = rxObject.GetLayerHandler();
    // An object may have no layer handler, and a handler may have no sequence manager. Both cases
    // give null, and the caller goes on to the move.
    Tolva_Animation_Layer_SequenceManager const* const pxManager = pxHandler ? pxHandler->GetSequenceManager() : nullptr;
    if (!pxManager)
        return nullptr;
    return (bOrientation ? pxManager->IsOrientationSetDirectly() : pxManager->IsPositionSetDirectly()) ? pxManager : nullptr;
}
} // namespace
} // namespace Tolva_ClientEntity_PhysicalObject_Local

// The reference points into whichever source was chosen. Copy it before a call that moves the
// object, or the value may change underneath.
Tolva_Vector_3 const& Tolva_ClientEntity_PhysicalObject::GetCurrentPosition() const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    // A linked object follows its parent through the animation hung there. Without an animation
    // there is nothing to follow, so it is treated like an unlinked one.
    if (m_uParentGuid != kuNoGuid && pxAnimation)
        return pxAnimation->GetPosition();
    if (Tolva_Animation_Layer_SequenceManager const* const pxSequence = Tolva_ClientEntity_PhysicalObject_Local::PlacingSequence(*this, false))
        return pxSequence->GetCurrentPosition();
    if (Tolva_ClientEntity_PhysicalObject_Local::ControllingMove(*this, false))
        return m_pxMovementSystem->GetCurrentMovePosition();
    return Tolva_Entity_Renderable::GetCurrentPosition();
}

// Uses the same order of sources as GetCurrentPosition, but asks each whether it controls the
// orientation. The two can therefore come from different sources in the same frame.
Tolva_Matrix_3x3 const& Tolva_ClientEntity_PhysicalObject::GetCurrentOrientation() const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    if (m_uParentGuid != kuNoGuid && pxAnimation)
        return pxAnimation->GetOrientation();
    if (Tolva_Animation_Layer_SequenceManager const* const pxSequence = Tolva_ClientEntity_PhysicalObject_Local::PlacingSequence(*this, true))
    {
        // The sequence and the move both write into a matrix they are given, so the result is kept
        // in m_xMoveOrientation. The next call may overwrite it, so two results held by reference
        // can turn out to be the same matrix.
        pxSequence->GetCurrentOrientation(m_xMoveOrientation);
        return m_xMoveOrientation;
    }
    if (Tolva_ClientEntity_PhysicalObject_Local::ControllingMove(*this, true))
    {
        m_pxMovementSystem->GetCurrentMoveOrientation(m_xMoveOrientation);
        return m_xMoveOrientation;
    }
    return Tolva_Entity_Renderable::GetCurrentOrientation();
}

void Tolva_ClientEntity_PhysicalObject::GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const
{
    // The condition is the reverse of the first test in GetCurrentPosition: a sequence is not
    // asked while the object hangs on a parent with its animation.
    Tolva_Animation_Layer_SequenceManager const* const pxSequence =
        m_uParentGuid == kuNoGuid || !GetAnimation() ? Tolva_ClientEntity_PhysicalObject_Local::PlacingSequence(*this, false) : nullptr;
    if (pxSequence)
    {
        rxVelocity = pxSequence->GetCurrentVelocity();
        return;
    }
    if (Tolva_ClientEntity_PhysicalObject_Local::ControllingMove(*this, false))
        rxVelocity = m_pxMovementSystem->GetCurrentMoveVelocity();
    else
        Tolva_Entity_Renderable::GetCurrentVelocity(rxVelocity);
}

// Takes ownership of pxSystem and frees the old one. Null just removes it.
void Tolva_ClientEntity_PhysicalObject::SetMovementSystem(Tolva_Movement_System* pxSystem)
{
    // Without this test, setting the same system again would delete it and keep the dead pointer.
    if (pxSystem == m_pxMovementSystem)
        return;
    delete m_pxMovementSystem;
    m_pxMovementSystem = pxSystem;
}

// False without an animation, and the outputs are then left untouched.
bool Tolva_ClientEntity_PhysicalObject::GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition,
                                                          Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetMarkerLocationInWorldSpace(uMarkerHash, rxPosition, rxOrientation);
}

bool Tolva_ClientEntity_PhysicalObject::GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition) const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetMarkerPositionInWorldSpace(uMarkerHash, rxPosition);
}

bool Tolva_ClientEntity_PhysicalObject::MarkerExists(unsigned int uMarkerHash) const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->MarkerExists(uMarkerHash);
}

// Decides whether one update is enough because the pose cannot change. No clip, or a single-frame
// clip with no blend, gives true; a longer clip gives false. A single-frame clip with a tween of 0
// seconds gives true, with one of 0.2 seconds false, and with a blend that is not a tween false.
bool Tolva_ClientEntity_PhysicalObject::DetermineIfAnimShouldOnlyBeUpdatedOnce() const
{
    Tolva_AnimationController_Animation const* const pxController = m_xRenderInstance.GetCurrentAnimController();
    if (!pxController || !pxController->GetClip())
        return true;
    if (!pxController->GetClip()->IsSingleFrameAnim())
        return false;
    // The IsTween test below has to come before the cast, since only a tween has a fade-in
    // duration to read.
    Tolva_AnimationBlend const* const pxBlend = pxController->GetBlend();
    if (!pxBlend)
        return true;
    // A tween that fades in over time shows more than one pose.
    return pxBlend->IsTween() && static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->GetTweenInDuration() == 0.0f;
}

// Has to run after each change of skin or animation, as SetSkinAndAnimID and HandleChangeAnimation
// do; otherwise an object at rest could freeze on the first frame of a longer clip.
void Tolva_ClientEntity_PhysicalObject::UpdateOnlyUpdateAnimOnceFlag()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if ((m_ucFlags & kucAtRest) && pxAnimation)
        pxAnimation->SetUpdateOnce(DetermineIfAnimShouldOnlyBeUpdatedOnce());
}

// Takes the object out of play while its animation and its base class still work. The unlink needs
// both, since it teleports the object to where the parent left it.
void Tolva_ClientEntity_PhysicalObject::PreDestructionShutdown()
{
    if (m_pxMovementSystem)
        m_pxMovementSystem->Reset();
    // The special time gets past the check against m_fLinkTime, so shutdown can unlink even right
    // after a link.
    if (m_uParentGuid != kuNoGuid)
        UnlinkFromParent(kfNeverRefused);
    // Only a handler that the object owns is shut down. One passed to SetLayerHandler from outside
    // belongs to its maker.
    if (m_pxOwnLayerHandler)
        m_pxOwnLayerHandler->Shutdown();
    DeleteAnimTemplateHandler();
    delete m_pxAttachmentManager;
    m_pxAttachmentManager = nullptr;
    // Comes last, because the steps above still use what the base class provides.
    Tolva_Entity_Renderable::PreDestructionShutdown();
}

// Does not take ownership of a foreign handler, which must stay alive while it is set here. A
// handler the object made itself is freed once it is replaced, and kept when it is passed in
// again.
void Tolva_ClientEntity_PhysicalObject::SetLayerHandler(Tolva_Animation_Layer_Handler* pxHandler)
{
    m_pxLayerHandler = pxHandler;
    if (m_pxOwnLayerHandler.get() != pxHandler)
        m_pxOwnLayerHandler.reset();
}

Tolva_Animation_Layer_Handler* Tolva_ClientEntity_PhysicalObject::CreateDefaultAnimationLayerHandler()
{
    // Cleared first, so that nothing reached while the old handler is destroyed finds it through
    // this pointer. The old one is gone before the new one is made.
    m_pxLayerHandler = nullptr;
    m_pxOwnLayerHandler.reset();
    m_pxOwnLayerHandler.reset(new (std::nothrow) Tolva_Animation_Layer_Handler());
    if (m_pxOwnLayerHandler)
        m_pxOwnLayerHandler->GetFullBodyData().SetOwner(this);
    // Null when memory ran out; the object then simply has no layer handler, which its other
    // methods allow for.
    m_pxLayerHandler = m_pxOwnLayerHandler.get();
    return m_pxLayerHandler;
}

// Makes the manager at the first need and returns the same one afterwards. It can return null when
// memory runs out, so test the result.
Tolva_PhysicalObject_AttachmentManager* Tolva_ClientEntity_PhysicalObject::CreateAttachmentManager()
{
    if (!m_pxAttachmentManager)
        m_pxAttachmentManager = NewAttachmentManager();
    return m_pxAttachmentManager;
}

Tolva_PhysicalObject_AttachmentManager* Tolva_ClientEntity_PhysicalObject::NewAttachmentManager()
{
    return new (std::nothrow) Tolva_PhysicalObject_AttachmentManager(this);
}

// -------------------------------------------------------------------------
// Drawing and line of sight.

void Tolva_ClientEntity_PhysicalObject::Render()
{
    // Skybox objects are drawn by RenderInSkybox, relative to the camera. Drawing them here too
    // would put a second copy in the world.
    if (m_ucFlags & kucSkybox)
        return;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    // A linked object is not drawn here, as its animation hangs on the parent's. The object's own
    // pose is brought to where that animation now stands, so that the reported pose does not lag
    // behind the parent.
    if (m_uParentGuid != kuNoGuid && pxAnimation)
    {
        // Copies: the teleport writes the animation's place.
        Tolva_Vector_3 const xPosition = pxAnimation->GetPosition();
        Tolva_Matrix_3x3 const xOrientation = pxAnimation->GetOrientation();
        TeleportTo(xPosition, xOrientation);
    }
    else if (!IsInvisible())
        m_xRenderInstance.Render();
    // Runs for invisible and linked objects too; only skybox objects have already left.
    if (m_pxMovementSystem)
        m_pxMovementSystem->Render();
}

void Tolva_ClientEntity_PhysicalObject::SetSkyboxObject(bool bSkybox)
{
    // Lets only real changes through, so an object enters the skybox's list once however often
    // updates repeat the flag. The flag and the list must change together, because the destructor
    // goes by the flag.
    if (bSkybox == ((m_ucFlags & kucSkybox) != 0))
        return;
    SetFlag(kucSkybox, bSkybox);
    if (bSkybox)
        Tolva_Skybox::AddSkyboxObject(this);
    else
        Tolva_Skybox::RemoveSkyboxObject(this);
}

// The order is kept even outside the skybox, ready for a later entry. Sorting is asked for only
// while the object is in the list.
void Tolva_ClientEntity_PhysicalObject::SetSkyboxOrder(unsigned char ucOrder)
{
    if (ucOrder == m_ucSkyboxOrder)
        return;
    m_ucSkyboxOrder = ucOrder;
    if (m_ucFlags & kucSkybox)
        Tolva_Skybox::MarkSkyboxObjectsForSorting();
}

void Tolva_ClientEntity_PhysicalObject::RenderInSkybox(Tolva_Vector_3 const& rxCameraPosition, float fRed, float fGreen,
                                                       float fBlue)
{
    // Halves a channel and limits it to the range 0 to 255: 200 becomes 100, 510 and above become
    // 255, and a negative or NaN value becomes 0, since every comparison with NaN is false.
    auto const Channel = [](float f)
    {
        float const fHalf = 0.5f * f;
        return static_cast<uint32_t>(fHalf > 0.0f ? (fHalf < 255.0f ? fHalf : 255.0f) : 0.0f);
    };
    // Packs the channels as alpha, red, green, blue from the top byte down, with alpha full.
    // Halved channels of 100, 50 and 0 give 0xFF643200.
    m_xRenderInstance.SetColour(0xFF000000u | (Channel(fRed) << 16) | (Channel(fGreen) << 8) | Channel(fBlue));
    // The object's own position serves as an offset from the camera, so the camera can move
    // without getting nearer to it or further away.
    m_xRenderInstance.SetNewPosAndOri(rxCameraPosition + GetCurrentPosition(), GetCurrentOrientation());
    m_xRenderInstance.Render();
}

void Tolva_ClientEntity_PhysicalObject::RenderShadow()
{
    // A linked object is left out here for the same reason as in Render.
    if (m_uParentGuid == kuNoGuid && !IsInvisible() && !(m_ucFlags & kucSkybox))
        m_xRenderInstance.RenderShadow();
}

bool Tolva_ClientEntity_PhysicalObject::HasShadow() const
{
    // Only both bits together rule a shadow out: an object barred from light shadows alone can
    // still cast one from the sun.
    uint32_t const uBoth = Tolva_Skin_Instance::kuFlagNoLightShadows | Tolva_Skin_Instance::kuFlagNoSunShadows;
    return m_uParentGuid == kuNoGuid && !IsInvisible() && (m_xRenderInstance.GetRenderFlags() & uBoth) != uBoth;
}

void Tolva_ClientEntity_PhysicalObject::SetTexturePriority()
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    Tolva_Texture_Streaming_System::SetTexturePriority(pxAnimation, 1.0f);
    // Goes one level deep: animations attached to this one get the priority, while those attached
    // to them in turn are not visited here.
    for (Tolva_AnimationAttachment const* pxAttachment = pxAnimation->GetAttachments(); pxAttachment;
         pxAttachment = pxAttachment->GetNext())
        if (Tolva_Animation const* const pxCarried = pxAttachment->GetAttachedAnimation())
            Tolva_Texture_Streaming_System::SetTexturePriority(pxCarried, 1.0f);
}

void Tolva_ClientEntity_PhysicalObject::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    // Without an animation the box is turned inside out, each pair running from 1e30 down to
    // -1e30, so that no point lies in it.
    if (Tolva_Animation const* const pxAnimation = GetAnimation())
        pxAnimation->GetCoarseBoundingBox(rxBox);
    else
        rxBox = Tolva_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
}

bool Tolva_ClientEntity_PhysicalObject::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    // The cheap tests come before the animation's own. uIgnoreGuid lets a ray leave out one
    // object, for instance the one it starts from.
    if (IsInvisible() || !IsOnLineOfSightList() || !pxInput || !pxOutput || pxInput->uIgnoreGuid == GetGuid() || !pxAnimation)
        return false;
    if (!pxAnimation->LOSTest(pxInput, pxOutput))
        return false;
    // Written only after a hit, so a miss leaves an earlier object's guid in the output.
    pxOutput->uHitGuid = GetGuid();
    return true;
}

void Tolva_ClientEntity_PhysicalObject::OnEntityActivate()
{
    Tolva_Entity_Renderable::OnEntityActivate();
    // Puts the object back on the list whatever its flags say; the next update's flags then settle
    // whether it stays.
    AddToLineOfSightList();
}

void Tolva_ClientEntity_PhysicalObject::ThreadedUpdate() { TakeFramePose(); }

void Tolva_ClientEntity_PhysicalObject::HandleAnimSequenceData(unsigned int uSequenceHash, unsigned int uSequence)
{
    // A hash of 0 is a request to cancel. It leaves m_uSequenceProperty at its last value.
    if (uSequenceHash == 0)
    {
        if (m_pxLayerHandler)
            m_pxLayerHandler->RequestCancelSequence();
        return;
    }
    // A repeat of the running sequence must not restart it.
    if (m_pxLayerHandler && m_pxLayerHandler->IsSequenceStatePlaying() && m_pxLayerHandler->GetSequenceHash() == uSequenceHash)
        return;
    // Stored on every machine that gets here, so GetPropertyValue can answer on clients as well. A
    // repeat of the running sequence has already returned, so its number is not taken over.
    m_uSequenceProperty = uSequence;
    // Only the server side starts sequences; its start reaches every client.
    if (Tolva_Network::GetProjectServerMessageHandler())
        Tolva_Animation_Layer_System::SendStartSequenceMessage(GetGuid(), uSequenceHash, true, 0, nullptr, false, 999, 0);
}

// -------------------------------------------------------------------------
// Frame work, dialogue and sound.

void Tolva_ClientEntity_PhysicalObject::Update()
{
    // Queued only: the layer system's update runs after the entities', then
    // the animation system's.
    if (m_pxLayerHandler)
        Tolva_Animation_Layer_System::AddToUpdateList(m_pxLayerHandler);
    // Steps before the dialogue and sound below, which follow GetCurrentPosition and so may take
    // the place the move has just reached.
    if (m_pxMovementSystem)
        m_pxMovementSystem->Update();
    if (m_pxAttachmentManager && !m_pxAttachmentManager->IsUpdatingGroupEmpty())
        m_pxAttachmentManager->Update();
    // Comes before UpdateAnimation, so that template changes are in before the animation is
    // queued. It may take the object off the updateable list, yet the rest of this frame's steps
    // still run.
    UpdateGamesceneAnims();
    UpdateAnimation();
    UpdateDialogue();
    UpdateSoundEvent();
    Tolva_Entity_Renderable::Update();
}

// -------------------------------------------------------------------------
// Gamescene templates.

Kovo_GS2_AnimTemplateData_Handler* Tolva_ClientEntity_PhysicalObject::CreateAnimTemplateHandler()
{
    return new (std::nothrow) Kovo_GS2_AnimTemplateData_Handler();
}

// The counterpart of CreateAnimTemplateHandler: a handler must be freed in the way that matches
// how it was made.
void Tolva_ClientEntity_PhysicalObject::DestroyAnimTemplateHandler(Kovo_GS2_AnimTemplateData_Handler* pxHandler)
{
    delete pxHandler;
}

void Tolva_ClientEntity_PhysicalObject::DeleteAnimTemplateHandler()
{
    // The handler goes before its owner adapter, because it was given a pointer to the adapter in
    // SetOwner. Either may be missing, as after a failed MakeAnimTemplateHandler.
    if (m_pxAnimTemplateHandler)
        DestroyAnimTemplateHandler(m_pxAnimTemplateHandler);
    m_pxAnimTemplateHandler = nullptr;
    delete m_pxTemplateOwner;
    m_pxTemplateOwner = nullptr;
}

// Checks a template record and passes it on to the handler. Records that are too short or not
// finite are logged and dropped whole, so no part of them takes effect.
void Tolva_ClientEntity_PhysicalObject::HandleAnimTemplateData(void const* pRecord, unsigned int uSize)
{
    Kovo_Gamescene_AnimTemplateData xData;
    // A record longer than the structure is accepted and its tail ignored.
    if (!pRecord || uSize < sizeof xData)
    {
        Tolva_CommandConsole::Printf("Physical object %u: template record of %u bytes, needs %u; dropped\n", GetGuid(),
                                     pRecord ? uSize : 0u, static_cast<unsigned int>(sizeof xData));
        return;
    }
    std::memcpy(static_cast<void*>(&xData), pRecord, sizeof xData);
    // The target pose becomes the template move's: a non-finite one would
    // spread into the object's reported pose.
    if (!std::isfinite(xData.m_fStartTime) || !Tolva_IsFinite(xData.m_xPosition) || !Tolva_IsFinite(xData.m_xOrientation))
    {
        Tolva_CommandConsole::Printf("Physical object %u: template record with a non-finite time or target; dropped\n", GetGuid());
        return;
    }
    // Only a record with a start time is worth making a handler for. One without still reaches a
    // handler that already exists, and is dropped quietly if there is none.
    if (xData.m_fStartTime != kfNoTemplateStart && !MakeAnimTemplateHandler())
        return;
    if (!m_pxAnimTemplateHandler)
        return;
    Tolva_MetaTag_Query xContext;
    FetchCurrentMetaTagContext(xContext);
    m_pxAnimTemplateHandler->HandleData(xContext, xData);
    KeepUpdatingForGamescene();
}

bool Tolva_ClientEntity_PhysicalObject::MakeAnimTemplateHandler()
{
    if (m_pxAnimTemplateHandler)
        return true;
    // The adapter is made first because the handler needs it. If either cannot be made, both are
    // freed, so the two pointers are both set or both null.
    m_pxTemplateOwner = new (std::nothrow) Tolva_PhysicalObject_TemplateOwner(*this);
    m_pxAnimTemplateHandler = m_pxTemplateOwner ? CreateAnimTemplateHandler() : nullptr;
    if (!m_pxAnimTemplateHandler)
    {
        DeleteAnimTemplateHandler();
        return false;
    }
    m_pxAnimTemplateHandler->SetOwner(m_pxTemplateOwner);
    // May be null at this point. UpdateGamesceneAnims passes the current animation again each
    // frame.
    m_pxAnimTemplateHandler->SetAnimation(GetAnimation());
    return true;
}

void Tolva_ClientEntity_PhysicalObject::KeepUpdatingForGamescene()
{
    if (IsOnUpdateableList())
        return;
    // The flag records that this method put the object on the list, so that UpdateGamesceneAnims
    // takes off only what was added here. An object that was already listed stays listed when the
    // template ends.
    AddToUpdateableList();
    SetFlag(kucUpdateableForGamescene, true);
}

// Fills the record as far as the object's state allows: nothing while no template plays, just the
// entry's start time without a template move, and otherwise the move's time and pose, plus path
// and turn if they have started.
Tolva_PhysicalObject_SavedTemplatePlay Tolva_ClientEntity_PhysicalObject::GetTemplatePlayToSave() const
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    Play xPlay;
    if (!m_pxAnimTemplateHandler || !m_pxAnimTemplateHandler->IsPlayingAnimTemplate())
        return xPlay;
    xPlay.m_bPlaying = true;
    xPlay.m_fEntryStartTime = m_pxAnimTemplateHandler->GetEntryStartTime();
    Tolva_Move const* const pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
    // The cast rests on the move ID test, so the ID must be compared before anything of the
    // template move is read.
    Tolva_MoveData_GS2AnimationTemplate const* const pxData =
        pxMove && pxMove->GetMoveID() == Tolva_Move_AnimTemplateAnim::kuID ? static_cast<Tolva_Move_AnimTemplateAnim const*>(pxMove)->GetTemplateData()
                                                                           : nullptr;
    if (!pxData)
        return xPlay;
    xPlay.m_fMoveTime = pxData->GetTemplateTime();
    // Where the move stands, and how far its path and turn toward the
    // template's target have run from where they started.
    xPlay.m_ucMoveParts = Play::kuPartPlace;
    xPlay.m_xMovePosition = m_pxMovementSystem->GetCurrentMovePosition();
    xPlay.m_xMoveOrientation = m_pxMovementSystem->GetCurrentMoveOrientationQuat();
    xPlay.m_xMoveVelocity = m_pxMovementSystem->GetCurrentMoveVelocity();
    // A path that has not started has no start or elapsed time worth keeping. Its part bit then
    // stays clear, and the resume leaves the path alone.
    if (Tolva_MoveData_PositionInterpolation const* const pxPath = pxMove->GetPositionInterpolation(); pxPath && pxPath->HasStarted())
    {
        xPlay.m_ucMoveParts |= Play::kuPartPath;
        xPlay.m_xPathStart = pxPath->GetStart();
        xPlay.m_fPathElapsed = pxPath->GetElapsed();
        xPlay.m_fPathDuration = pxPath->GetDuration();
    }
    if (Tolva_MoveData_OrientationInterpolation const* const pxTurn = pxMove->GetOrientationInterpolation(); pxTurn && pxTurn->HasStarted())
    {
        xPlay.m_ucMoveParts |= Play::kuPartTurn;
        xPlay.m_xTurnStart = pxTurn->GetStart();
        xPlay.m_xTurnReference = pxTurn->GetReference();
        xPlay.m_fTurnElapsed = pxTurn->GetElapsed();
        xPlay.m_fTurnDuration = pxTurn->GetDuration();
    }
    // Tells ResumeSavedTemplateMoveStand that the two durations may be used.
    xPlay.m_bDurations = true;
    return xPlay;
}

// Starts the saved template again and then moves it on to where it had got. The record must come
// from GetTemplatePlayToSave, and rxData must name a template.
void Tolva_ClientEntity_PhysicalObject::ResumeSavedTemplatePlay(Kovo_Gamescene_AnimTemplateData const& rxData,
                                                                Tolva_PhysicalObject_SavedTemplatePlay const& rxPlay)
{
    if (!rxPlay.m_bPlaying || rxData.m_uTemplateID == Kovo_Gamescene_AnimTemplateData::kuNone || !MakeAnimTemplateHandler())
        return;
    // Needed although MakeAnimTemplateHandler sets it too: a handler that already existed returns
    // early there and may still hold an older animation.
    m_pxAnimTemplateHandler->SetAnimation(GetAnimation());
    Tolva_MetaTag_Query xContext;
    FetchCurrentMetaTagContext(xContext);
    m_pxAnimTemplateHandler->ResumeSavedPlay(xContext, rxData, rxPlay.m_fEntryStartTime);
    KeepUpdatingForGamescene();
    // Looked up after the resume call, because starting a template can bring in the move through
    // the object's own message handling.
    Tolva_Move* const pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
    if (rxPlay.m_fMoveTime != Tolva_PhysicalObject_SavedTemplatePlay::kfNoMove && pxMove && pxMove->GetMoveID() == Tolva_Move_AnimTemplateAnim::kuID)
        if (Tolva_MoveData_GS2AnimationTemplate* const pxData = static_cast<Tolva_Move_AnimTemplateAnim*>(pxMove)->GetTemplateData())
        {
            // The move's clip starts at the entry's start, as the saved one's
            // did at the move's first update; the move's time goes on from
            // the saved one.
            pxMove->CheckStatesToStart();
            // Set after the states have started, so that the clip starts from the entry's start
            // and the move's own time then jumps ahead to the saved one.
            pxData->SetTemplateTime(rxPlay.m_fMoveTime);
            ResumeSavedTemplateMoveStand(*pxMove, rxPlay);
        }
}

// Needs a movement system whose current move is rxMove, as the caller has made sure.
void Tolva_ClientEntity_PhysicalObject::ResumeSavedTemplateMoveStand(Tolva_Move& rxMove, Tolva_PhysicalObject_SavedTemplatePlay const& rxPlay)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    // The move started where this half stood as it was made; it stands where
    // the saved one stood, and its path and turn toward the target go on
    // from where the saved ones started, as far as they had run.
    if (rxPlay.m_ucMoveParts & Play::kuPartPlace)
    {
        m_pxMovementSystem->SetCurrentMovePosition(rxPlay.m_xMovePosition);
        m_pxMovementSystem->SetCurrentMoveOrientation(rxPlay.m_xMoveOrientation);
        m_pxMovementSystem->SetCurrentMoveVelocity(rxPlay.m_xMoveVelocity);
    }
    Tolva_MoveData_PositionInterpolation* const pxPath = rxMove.GetPositionInterpolation();
    // The lengths too: the resumed move worked its own out from where in the
    // template it was started, not from where the saved one's had.
    if ((rxPlay.m_ucMoveParts & Play::kuPartPath) && pxPath && pxPath->HasStarted())
    {
        // A path saved 0.5 seconds into 2 goes on with a quarter behind it. Without the saved
        // duration, the same 0.5 seconds would be measured against the length the resumed move
        // worked out for itself.
        pxPath->Start(rxPlay.m_xPathStart, rxPlay.m_fPathElapsed);
        if (rxPlay.m_bDurations)
            pxPath->SetDuration(rxPlay.m_fPathDuration);
    }
    Tolva_MoveData_OrientationInterpolation* const pxTurn = rxMove.GetOrientationInterpolation();
    if ((rxPlay.m_ucMoveParts & Play::kuPartTurn) && pxTurn && pxTurn->HasStarted())
    {
        // The target orientation is taken from the movement system as it stands now; only the
        // start and the reference come from the saved record.
        pxTurn->Start(rxPlay.m_xTurnStart, rxPlay.m_xTurnReference,
                      m_pxMovementSystem->GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xOrientation);
        // Unlike the path's Start, the turn's takes no elapsed time, so it has to be set
        // afterwards.
        pxTurn->SetElapsed(rxPlay.m_fTurnElapsed);
        if (rxPlay.m_bDurations)
            pxTurn->SetDuration(rxPlay.m_fTurnDuration);
    }
}

void Tolva_ClientEntity_PhysicalObject::UpdateGamesceneAnims()
{
    if (!m_pxAnimTemplateHandler)
        return;
    // A skin change since the handler was made leaves it on the new animation.
    m_pxAnimTemplateHandler->SetAnimation(GetAnimation());
    Tolva_MetaTag_Query xContext;
    FetchCurrentMetaTagContext(xContext);
    m_pxAnimTemplateHandler->UpdateAnimTemplate(xContext);
    // A handler that is finished but still pending must live on, or the play it waits for would be
    // lost.
    if (!m_pxAnimTemplateHandler->CanBeDestroyed() || m_pxAnimTemplateHandler->IsPending())
        return;
    DeleteAnimTemplateHandler();
    // Only an object listed by KeepUpdatingForGamescene is taken off; others need their updates
    // for more than the template.
    if (m_ucFlags & kucUpdateableForGamescene)
    {
        SetFlag(kucUpdateableForGamescene, false);
        RemoveFromUpdateableList();
    }
}

void Tolva_ClientEntity_PhysicalObject::UpdateAnimation()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    // An animation hung on another one is placed and updated by its owner.
    if ((m_ucFlags & kucSkybox) || !pxAnimation || pxAnimation->GetAttachedTo())
        return;
    // The base class is named on purpose. This class's own getters could answer with a sequence's
    // or a move's pose, whereas the animation is given the reported one here.
    pxAnimation->SetPositionAndOrientation(Tolva_Entity_Renderable::GetCurrentPosition(), Tolva_Entity_Renderable::GetCurrentOrientation());
    Tolva_Animation_System::AddToUpdateList(pxAnimation);
}

void Tolva_ClientEntity_PhysicalObject::UpdateDialogue()
{
    if (m_iDialogueHandle == Tolva_PhysicalObject_Playback::kiNoHandle)
        return;
    Tolva_PhysicalObject_Playback& rxPlayback = Tolva_PhysicalObject_Playback::Get();
    unsigned int uLine = 0;
    // A finished line gives up its handle, so later frames return at the first test. The line's
    // hash is filled in by the call but not needed here.
    if (!rxPlayback.IsLinePlaying(m_iDialogueHandle, uLine))
    {
        m_iDialogueHandle = Tolva_PhysicalObject_Playback::kiNoHandle;
        return;
    }
    Tolva_Vector_3 xPosition;
    // The speaking position is a wish that may go unanswered; the object's own position then
    // serves.
    if (!GetPositionForDialogue(xPosition))
        xPosition = GetCurrentPosition();
    rxPlayback.MoveLine(m_iDialogueHandle, xPosition);
}

void Tolva_ClientEntity_PhysicalObject::UpdateSoundEvent()
{
    if (m_iSoundHandle == Tolva_PhysicalObject_Playback::kiNoHandle)
        return;
    Tolva_PhysicalObject_Playback& rxPlayback = Tolva_PhysicalObject_Playback::Get();
    unsigned int uEvent = 0;
    bool bLooping = false;
    // Dropping the handle at the end keeps it from being used for an event that is over.
    if (!rxPlayback.IsSoundEventPlaying(m_iSoundHandle, uEvent, bLooping))
        m_iSoundHandle = Tolva_PhysicalObject_Playback::kiNoHandle;
    else
        rxPlayback.MoveSoundEvent(m_iSoundHandle, GetCurrentPosition());
}

// Returns true only when a new line has started. With line A playing, a call for line B returns
// false and leaves A alone, unless bInterrupt is set, in which case A is stopped first.
bool Tolva_ClientEntity_PhysicalObject::PlayDialogue(unsigned int uLineHash, bool bInterrupt)
{
    if (uLineHash == 0)
        return false;
    Tolva_PhysicalObject_Playback& rxPlayback = Tolva_PhysicalObject_Playback::Get();
    // Tested before the interruption, so that a request for an unknown line does not silence the
    // one now playing.
    if (!rxPlayback.HasLine(uLineHash))
        return false;
    unsigned int uPlaying = 0;
    // Asks in two ways, by handle and by guid, since a line can be playing for this object without
    // its handle being held here.
    bool const bOurs = m_iDialogueHandle != Tolva_PhysicalObject_Playback::kiNoHandle && rxPlayback.IsLinePlaying(m_iDialogueHandle, uPlaying);
    if (bOurs || rxPlayback.IsAnyLinePlayingFor(GetGuid()))
    {
        if (!bInterrupt)
            return false;
        StopDialogue();
    }
    m_iDialogueHandle = rxPlayback.PlayLine(uLineHash, GetGuid(), kuNoGuid);
    return m_iDialogueHandle != Tolva_PhysicalObject_Playback::kiNoHandle;
}

void Tolva_ClientEntity_PhysicalObject::StopDialogue()
{
    Tolva_PhysicalObject_Playback::Get().StopAllLinesFor(GetGuid());
    m_iDialogueHandle = Tolva_PhysicalObject_Playback::kiNoHandle;
}

// A hash of 0 asks about any line.
bool Tolva_ClientEntity_PhysicalObject::IsPlayingDialogue(unsigned int uLineHash) const
{
    Tolva_PhysicalObject_Playback& rxPlayback = Tolva_PhysicalObject_Playback::Get();
    // Without a handle the line cannot be identified, so any line playing for the guid counts,
    // whatever uLineHash says.
    if (m_iDialogueHandle == Tolva_PhysicalObject_Playback::kiNoHandle)
        return rxPlayback.IsAnyLinePlayingFor(GetGuid());
    unsigned int uPlaying = 0;
    return rxPlayback.IsLinePlaying(m_iDialogueHandle, uPlaying) && (uLineHash == 0 || uLineHash == uPlaying);
}

// Starts an event at the given place, or at the object's own for null. An unknown event changes
// nothing, so the current one goes on.
void Tolva_ClientEntity_PhysicalObject::PlaySoundEvent(unsigned int uEventHash, Tolva_Vector_3 const* pxPosition)
{
    Tolva_PhysicalObject_Playback& rxPlayback = Tolva_PhysicalObject_Playback::Get();
    if (uEventHash == 0 || !rxPlayback.HasSoundEvent(uEventHash))
        return;
    if (m_iSoundHandle != Tolva_PhysicalObject_Playback::kiNoHandle)
    {
        // A one-shot event plays out on its own; a loop would never end.
        unsigned int uEvent = 0;
        bool bLooping = false;
        if (rxPlayback.IsSoundEventPlaying(m_iSoundHandle, uEvent, bLooping) && bLooping)
            rxPlayback.StopSoundEvent(m_iSoundHandle);
        // Forgotten even if a one-shot is still sounding. That event then stays where it is, as
        // UpdateSoundEvent follows only the new handle.
        m_iSoundHandle = Tolva_PhysicalObject_Playback::kiNoHandle;
    }
    m_iSoundHandle = rxPlayback.PlaySoundEvent(uEventHash, pxPosition ? *pxPosition : GetCurrentPosition(), GetGuid());
}

bool Tolva_ClientEntity_PhysicalObject::IsPlayingSoundEvent(unsigned int uEventHash) const
{
    if (m_iSoundHandle == Tolva_PhysicalObject_Playback::kiNoHandle)
        return false;
    unsigned int uEvent = 0;
    bool bLooping = false;
    // Both outputs are filled by the call on the left, which && runs first; only then is uEvent
    // compared.
    return Tolva_PhysicalObject_Playback::Get().IsSoundEventPlaying(m_iSoundHandle, uEvent, bLooping) &&
           (uEventHash == 0 || uEventHash == uEvent);
}

// -------------------------------------------------------------------------
// Samples.

void Tolva_ClientEntity_PhysicalObject::UpdateHealth(float fHealth, float fTime)
{
    // Drops samples older than the last one. A sample with the same time still passes.
    if (fTime < m_fHealthTime)
        return;
    // Recorded even if the value is the same, so that an older sample arriving later is still
    // refused.
    m_fHealthTime = fTime;
    if (fHealth == m_fHealth)
        return;
    // Catches the step from alive to dead, which happens once per death: going from 20 to -5
    // stores 0 and calls MakeDead without HealthChanged. The zero is stored first, so code run by
    // MakeDead already sees it.
    if (fHealth <= 0.0f && m_fHealth > 0.0f)
    {
        m_fHealth = 0.0f;
        MakeDead();
        return;
    }
    // Called while m_fHealth still holds the old value, so that the old and the new can be
    // compared.
    HealthChanged(fHealth);
    m_fHealth = fHealth;
}

bool Tolva_ClientEntity_PhysicalObject::SetSkinAndAnimID(unsigned int uSkin, unsigned int uAnimHash, unsigned int uAnimFlags,
                                                         float fAnimTime, float fTime, Tolva_Vector_3 const& xPosition,
                                                         Tolva_Matrix_3x3 const& xOrientation)
{
    // False tells ProcessClientUpdate that the sample is out of date, which keeps it from setting
    // the other skin slots.
    if (fTime < m_fAnimChangeTime)
        return false;
    m_fAnimChangeTime = fTime;
    m_xRenderInstance.SetSkinAndAnimID(uSkin, uAnimHash, static_cast<int>(uAnimFlags), fAnimTime, xPosition, xOrientation);
    UpdateOnlyUpdateAnimOnceFlag();
    return true;
}

// Applies one full sample. The steps depend on their order: the at-rest flag decides how the
// animation and the pose are treated, and the skybox flag decides about line of sight.
// bForcePosition lets an object that is not at rest take the pose as well.
void Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(Tolva_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime,
                                                            bool bForcePosition, unsigned short usMsgID)
{
    typedef Tolva_Message_PhysicalObject_ClientUpdate M;
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(usMsgID, GetClassID());
    // A field whose threshold is NEVER is not sent, so its content in the structure means nothing
    // and must be skipped. For an unknown message type, all fields count as carried.
    auto const Carried = [pxType](std::size_t uOffset) {
        return !pxType || pxType->GetFieldThresholdType(static_cast<unsigned int>(uOffset)) != TOLVA_NETMSG_THRESHOLD_NEVER;
    };
    unsigned int const uFlags = rxUpdate.uPhysicalFlags;
    // 1. Health and blueprint.
    if (Carried(offsetof(M, fHealth)) && std::isfinite(rxUpdate.fHealth))
        UpdateHealth(rxUpdate.fHealth, fTime);
    // 2. At rest.
    SetFlag(kucAtRest, (uFlags & ServerHalf::kuStaticBody) != 0);
    // 3. Skin and animation.
    if (!(m_ucFlags & kucIgnoreAnimData))
    {
        // Holds back skin and animation only; the shadow bits further down are copied all the
        // same.
        if (!(uFlags & ServerHalf::kuKeepBodyIgnored))
        {
            // A bad position or rotation does not cost the object its skin: the last reported
            // position and the current orientation take their place.
            Tolva_Vector_3 const xPlace = Tolva_IsFinite(rxUpdate.xPosition) ? rxUpdate.xPosition : GetLastReportedPosition();
            Tolva_Matrix_3x3 xTurn = GetCurrentOrientation();
            if (Tolva_IsFinite(rxUpdate.xOrientation) && rxUpdate.xOrientation.MagnitudeSqd() > 0.0f)
                rxUpdate.xOrientation.GetNormalised().ToMatrix(xTurn);
            float const fAnimTime = std::isfinite(rxUpdate.fAnimTime) ? rxUpdate.fAnimTime : 0.0f;
            // The remaining five slots follow only if the first was accepted, so an outdated
            // sample cannot mix its skins with newer ones.
            if (Carried(offsetof(M, auSkinIDs)) && SetSkinAndAnimID(rxUpdate.auSkinIDs[0], rxUpdate.uAnimHash,
                                                                    static_cast<unsigned int>(rxUpdate.iAnimFlags), fAnimTime, fTime, xPlace, xTurn))
                if (Tolva_Animation* const pxAnimation = GetAnimation())
                    for (unsigned int u = 1; u < 6; ++u)
                        pxAnimation->SetSkin(rxUpdate.auSkinIDs[u], u);
            float const fEnd = rxUpdate.fAnimEndTime;
            float const fCurrentEnd = m_xRenderInstance.GetAnimEndTime();
            if (Carried(offsetof(M, fAnimEndTime)) && GetAnimation() && std::isfinite(fEnd) && fEnd != fCurrentEnd)
            {
                // Whole turns of a looping clip say nothing new.
                float const fWhole = std::round(fEnd - fCurrentEnd);
                // From a current end of 1.0, a new end of 3.0 differs by 2 whole turns, leaves 0
                // and is ignored. An end of 2.5 differs by 1.5, which rounds to 2 and leaves 0.5,
                // so it is set. With the keep-target flag, 3.0 is set too.
                if ((m_xRenderInstance.GetAnimFlags() & kuAnimKeepTarget) || std::fabs(fEnd - fCurrentEnd - fWhole) > 0.001f)
                    m_xRenderInstance.SetAnimEndTime(fEnd);
            }
            if (Tolva_Animation* const pxAnimation = GetAnimation())
                pxAnimation->SetOwnerGuid(GetGuid());
        }
        // Read, changed and written back, so that render flags which the update does not carry
        // keep their values.
        uint32_t uRender = m_xRenderInstance.GetRenderFlags();
        auto const Copy = [&uRender](bool bOn, uint32_t uBit) { uRender = bOn ? uRender | uBit : uRender & ~uBit; };
        Copy((uFlags & 0x001u) != 0, Tolva_Skin_Instance::kuFlagNoLightShadows);
        Copy((uFlags & 0x020u) != 0, Tolva_Skin_Instance::kuFlagNoSunShadows);
        Copy((uFlags & 0x100u) != 0, 0x80u);
        m_xRenderInstance.SetRenderFlags(uRender);
    }
    // 4. Skybox.
    SetSkyboxObject((uFlags & ServerHalf::kuSkyboxObject) != 0);
    // Follows the skybox flag, so that an object entering the skybox with this update also gets
    // its list sorted for the new order.
    SetSkyboxOrder(rxUpdate.ucSkyboxOrder);
    // 5. Line of sight.
    if ((m_ucFlags & kucSkybox) || (uFlags & ServerHalf::kuIgnoreForLOS))
        RemoveFromLineOfSightList();
    else
        AddToLineOfSightList();
    // 6. Pose, only while free of a parent.
    if (Carried(offsetof(M, xPosition)) && m_uParentGuid == kuNoGuid && Tolva_IsFinite(rxUpdate.xPosition) && Tolva_IsFinite(rxUpdate.xOrientation) &&
        rxUpdate.xOrientation.MagnitudeSqd() > 0.0f)
    {
        Tolva_Quat const xRotation = rxUpdate.xOrientation.GetNormalised();
        // An object at rest takes the pose once. Later samples then only clear the moving flag,
        // until a changed animation makes the pose count again. One not at rest takes it only when
        // forced, as with the first update.
        if (m_ucFlags & kucAtRest)
        {
            if ((m_ucFlags & kucRestPoseApplied) && !(m_ucFlags & kucAnimChangedSinceRest))
                SetRenderableFlag(kFlagCurrentlyMoving, false);
            else
            {
                ProcessNewPositionAndOrientationData(rxUpdate.xPosition, xRotation, fTime);
                SetFlag(kucRestPoseApplied, true);
                SetFlag(kucAnimChangedSinceRest, false);
            }
        }
        else if (bForcePosition)
            ProcessNewPositionAndOrientationData(rxUpdate.xPosition, xRotation, fTime);
    }
    // 7. Visibility.
    SetInvisibleByPhysicalFlag((uFlags & ServerHalf::kuInvisible) != 0);
    // 8. Texture animation (the animation carries it).
    if (Carried(offsetof(M, sTextureAnimSpeed)) && GetAnimation())
    {
        // Sent in hundredths: 150 means a speed of 1.5.
        m_xRenderInstance.SetTextureAnimSpeed(static_cast<float>(rxUpdate.sTextureAnimSpeed) / 100.0f);
        m_xRenderInstance.SetTextureAnimSequence(rxUpdate.ucTextureAnimSequence);
    }
    // 9. Parent, only from a sample newer than the last link or unlink.
    if (Carried(offsetof(M, uParentGuid)) && fTime > m_fLinkTime && rxUpdate.uParentGuid != m_uParentGuid)
    {
        // Only a difference in parent leads here, so repeated samples of a standing link cost
        // nothing and do not move m_fLinkTime.
        if (rxUpdate.uParentGuid == kuNoGuid)
            UnlinkFromParent(fTime);
        else
            LinkToParent(rxUpdate.uParentGuid, rxUpdate.uParentMarkerHash, (uFlags & ServerHalf::kuAttachedWithPhysics) != 0, fTime);
    }
}

// -------------------------------------------------------------------------
// Parent links.

bool Tolva_ClientEntity_PhysicalObject::WouldLoop(unsigned int uParentGuid) const
{
    // The walk can meet at most as many different objects as the list holds. Running out of steps
    // therefore means that the chain already circles without this object, and it counts as a loop.
    unsigned int uSteps = s_xList.GetCount() + 1;
    for (unsigned int uAt = uParentGuid; uAt != kuNoGuid; --uSteps)
    {
        // If A hangs on B and B on this object, linking this object to A walks from A to B to
        // itself and returns true.
        if (uAt == GetGuid() || uSteps == 0)
            return true;
        // A parent that is not in the list ends the chain, so nothing beyond it can lead back
        // here.
        Tolva_ClientEntity_PhysicalObject const* pxAt = s_xList.FindEntity(uAt, true);
        if (!pxAt)
            return false;
        uAt = pxAt->m_uParentGuid;
    }
    return false;
}

// Holds the rules for a link: the object must be free and have an animation, and the parent must
// exist, have one too, and not hang on this object. No member changes until all of them are met.
bool Tolva_ClientEntity_PhysicalObject::LinkTo(unsigned int uParentGuid, bool bIgnorePhysics, float fTime)
{
    if (m_uParentGuid != kuNoGuid || !GetAnimation())
        return false;
    // A late request counts as dealt with, hence true, but it changes nothing.
    if (fTime < m_fLinkTime)
        return true;
    Tolva_ClientEntity_PhysicalObject const* const pxParent = s_xList.FindEntity(uParentGuid, true);
    // The link hangs this object's animation on the parent's.
    if (!pxParent || !pxParent->GetAnimation())
        return false;
    // Objects that follow each other's animation would never settle on a
    // pose (and walks up the chain would not end).
    if (WouldLoop(uParentGuid))
    {
        Tolva_CommandConsole::Printf("Physical object %u: link to parent %u refused, it would close a loop\n", GetGuid(), uParentGuid);
        return false;
    }
    m_uParentGuid = uParentGuid;
    m_fLinkTime = fTime;
    SetFlag(kucLinkIgnoresPhysics, bIgnorePhysics);
    return true;
}

bool Tolva_ClientEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, unsigned int, bool bIgnorePhysics, float fTime)
{
    return LinkTo(uParentGuid, bIgnorePhysics, fTime);
}

bool Tolva_ClientEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset, Tolva_Quat const& xRotation,
                                                     unsigned int, float fTime, int)
{
    // A non-finite offset or rotation refuses the whole link before any state changes.
    if (!Tolva_IsFinite(xOffset) || !Tolva_IsFinite(xRotation))
        return false;
    return LinkTo(uParentGuid, false, fTime);
}

// Hides or shows the object on this machine at once and tells the others by message. If no message
// can be made, the local change still happens.
void Tolva_ClientEntity_PhysicalObject::HideForCutscene(bool bHide)
{
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_ClientEntity_PhysicalObject_Local::kusMsgHideForCutscene, 1,
                                                                      GetClassID(), nullptr))
    {
        static_cast<unsigned char*>(pxMessage->pData)[0] = bHide ? 1 : 0;
        // The state is sent just when it changes, so a lost message would leave other machines
        // showing the object wrongly.
        pxMessage->bGuaranteed = true;
        Send(pxMessage);
    }
    SetInvisibleByCutscene(bHide);
}

// True means a parent was found and left, or that the request was out of date. False covers no
// link, no animation, a parent without an animation, and a parent that has gone.
bool Tolva_ClientEntity_PhysicalObject::UnlinkFromParent(float fTime)
{
    if (fTime < m_fLinkTime)
        return true;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    if (m_uParentGuid == kuNoGuid || !pxAnimation)
        return false;
    Tolva_ClientEntity_PhysicalObject const* const pxParent = s_xList.FindEntity(m_uParentGuid, false);
    // In this case the link is kept, as the place where the parent carried the object cannot be
    // relied on.
    if (pxParent && !pxParent->GetAnimation())
        return false;
    if (pxParent)
    {
        // Left where the parent carried it. Copies: the teleport writes the
        // animation's place.
        Tolva_Vector_3 const xPosition = pxAnimation->GetPosition();
        Tolva_Matrix_3x3 const xOrientation = pxAnimation->GetOrientation();
        TeleportTo(xPosition, xOrientation);
        m_xRenderInstance.SetNewPosAndOri(xPosition, xOrientation);
    }
    // A parent that has gone is simply forgotten.
    m_uParentGuid = kuNoGuid;
    // The special shutdown time must not be stored: every later link request would then look older
    // and be turned away. After a link at 12.0, an unlink at 15.0 stores 15.0, while the shutdown
    // leaves 12.0.
    m_fLinkTime = fTime == kfNeverRefused ? m_fLinkTime : fTime;
    SetFlag(kucLinkIgnoresPhysics, false);
    return pxParent != nullptr;
}

// -------------------------------------------------------------------------
// Teleport and messages.

void Tolva_ClientEntity_PhysicalObject::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    // A call that comes back here from the steps below returns at once, so the outer teleport
    // finishes with its own pose.
    if (m_ucFlags & kucTeleporting)
        return;
    SetFlag(kucTeleporting, true);
    Tolva_Entity_Renderable::TeleportTo(xPosition, xOrientation);
    if (!IsCurrentlyMoving())
    {
        SetRenderableFlag(kFlagCurrentlyMoving, true);
        SetEntityCurrentlyMoving(true);
    }
    // Moves the animation along immediately; otherwise it would stand at the old place until the
    // next UpdateAnimation.
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->SetPositionAndOrientation(xPosition, xOrientation);
    SetFlag(kucTeleporting, false);
}

bool Tolva_ClientEntity_PhysicalObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The first taker ends the search, so a message claimed by the layer handler reaches neither
    // the movement system nor the switch.
    if (m_pxLayerHandler && m_pxLayerHandler->HandleMessage(pxMessage))
        return true;
    if (m_pxMovementSystem && m_pxMovementSystem->HandleMessage(pxMessage))
        return true;
    // A case returns true even when its payload is too short. The message was meant for this
    // object and is dropped, and the base class does not get to see it.
    switch (pxMessage->usMsgID)
    {
    case 2:
        SetAsDestroyed();
        return true;
    case 8:
        HandleChangeAnimation(pxMessage);
        return true;
    case 26:
        if (GetAnimation() && HasPayload(pxMessage, 12))
        {
            // Bit 0 selects the sequence at byte 4 and bit 1 the speed at byte 8, so a mask of 2
            // changes the speed alone. The speed is used as it comes, not in hundredths as in the
            // client update.
            unsigned int const uMask = ReadPayload<unsigned int>(pxMessage, 0);
            if (uMask & 1)
                m_xRenderInstance.SetTextureAnimSequence(ReadPayload<unsigned int>(pxMessage, 4));
            float const fSpeed = ReadPayload<float>(pxMessage, 8);
            if ((uMask & 2) && std::isfinite(fSpeed))
                m_xRenderInstance.SetTextureAnimSpeed(fSpeed);
        }
        return true;
    case 27:
    case 28:
        SetInvisibleByPhysicalFlag(pxMessage->usMsgID == 27);
        return true;
    case 151:
    case 153:
        // Both messages carry two 4-byte values; 153 differs only in making the link ignore
        // physics.
        if (HasPayload(pxMessage, 8))
            LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<unsigned int>(pxMessage, 4), pxMessage->usMsgID == 153,
                         pxMessage->fTime);
        return true;
    case 152:
        UnlinkFromParent(pxMessage->fTime);
        return true;
    case kusMsgHideForCutscene:
        if (HasPayload(pxMessage, 1))
            SetInvisibleByCutscene(static_cast<unsigned char const*>(pxMessage->pData)[0] != 0);
        return true;
    case 196:
    case 222:
        // The parent comes at byte 0, a second number at 4, the offset at 8 and the rotation at
        // 20, which makes 36 bytes. Message 222 adds an int at 36 for 40 in all, and -1 stands in
        // for it with 196.
        if (HasPayload(pxMessage, pxMessage->usMsgID == 196 ? 36u : 40u))
            LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<Tolva_Vector_3>(pxMessage, 8),
                         ReadPayload<Tolva_Quat>(pxMessage, 20), ReadPayload<unsigned int>(pxMessage, 4), pxMessage->fTime,
                         pxMessage->usMsgID == 222 ? ReadPayload<int>(pxMessage, 36) : -1);
        return true;
    case 197:
        if (HasPayload(pxMessage, 28))
        {
            Tolva_Vector_3 const xPosition = ReadPayload<Tolva_Vector_3>(pxMessage, 0);
            Tolva_Quat const xRotation = ReadPayload<Tolva_Quat>(pxMessage, 12);
            // A zero rotation has no direction and cannot be normalised, so the teleport is
            // dropped whole; the position alone is not applied.
            if (Tolva_IsFinite(xPosition) && Tolva_IsFinite(xRotation) && xRotation.MagnitudeSqd() > 0.0f)
            {
                Tolva_Matrix_3x3 xOrientation;
                xRotation.GetNormalised().ToMatrix(xOrientation);
                TeleportTo(xPosition, xOrientation);
            }
        }
        return true;
    case 195:
        // Four bytes of line hash and one byte that says whether to interrupt.
        if (HasPayload(pxMessage, 5))
            PlayDialogue(ReadPayload<unsigned int>(pxMessage, 0), static_cast<unsigned char const*>(pxMessage->pData)[4] != 0);
        return true;
    case 205:
        if (HasPayload(pxMessage, 16))
        {
            // The zero vector stands for the object itself.
            Tolva_Vector_3 const xAt = ReadPayload<Tolva_Vector_3>(pxMessage, 4);
            if (!Tolva_IsFinite(xAt))
                Tolva_CommandConsole::Printf("Physical object %u: sound event at a non-finite position refused\n", GetGuid());
            else
                PlaySoundEvent(ReadPayload<unsigned int>(pxMessage, 0), xAt == Tolva_Vector_3(0.0f, 0.0f, 0.0f) ? nullptr : &xAt);
        }
        return true;
    // Sequence requests go to the layer handler, attachment messages to the
    // attachment manager, template data to the template handler; effects
    // and bone effects (94, 228) belong to the effect companions: taken here.
    case 162:
        if (HasPayload(pxMessage, 8))
            HandleAnimSequenceData(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<unsigned int>(pxMessage, 4));
        return true;
    case Tolva_PhysicalObject_AttachmentManager::kusMsgCreate:
    case Tolva_PhysicalObject_AttachmentManager::kusMsgCreateOrReattach:
        // Only the two creating messages bring a manager into being, and it may still be missing
        // when memory runs out.
        if (CreateAttachmentManager())
            m_pxAttachmentManager->HandleMessage(pxMessage);
        return true;
    case Tolva_PhysicalObject_AttachmentManager::kusMsgDestroy:
    case Tolva_PhysicalObject_AttachmentManager::kusMsgDetach:
    case Tolva_PhysicalObject_AttachmentManager::kusMsgHide:
    case Tolva_PhysicalObject_AttachmentManager::kusMsgUnhide:
    case Tolva_PhysicalObject_AttachmentManager::kusMsgChangeState:
        // Without a manager there are no attachments to destroy, hide or change, so none is made
        // for these messages.
        if (m_pxAttachmentManager)
            m_pxAttachmentManager->HandleMessage(pxMessage);
        return true;
    case 61:
        // Passed on unchecked, because HandleAnimTemplateData tests the size itself and logs what
        // it drops.
        HandleAnimTemplateData(pxMessage->pData, pxMessage->uDataSize);
        return true;
    case 94:
    case 228:
        return true;
    default:
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    }
}

void Tolva_ClientEntity_PhysicalObject::HandleChangeAnimation(Tolva_Message const* pxMessage)
{
    // From now on SetSkinAndAnimID refuses samples older than this message, so a delayed update
    // cannot bring the previous animation back.
    m_fAnimChangeTime = pxMessage->fTime;
    Tolva_Message_PhysicalObject_ChangeAnimation xChange;
    if (HasPayload(pxMessage, sizeof xChange))
    {
        std::memcpy(&xChange, pxMessage->pData, sizeof xChange);
        unsigned int const uHash = xChange.m_uAnimationHash;
        unsigned int const uFlags = xChange.m_uAnimFlags;
        // A non-finite blend time falls back to 0, while a non-finite start or end that was marked
        // as given refuses the change.
        float const fBlendTime = std::isfinite(xChange.m_fBlendTime) ? xChange.m_fBlendTime : 0.0f;
        bool const bStart = (xChange.m_uStartTimeGiven & 1u) != 0;
        bool const bEnd = (xChange.m_uEndTimeGiven & 1u) != 0;
        bool const bBackwards = (uFlags & kuAnimBackwards) != 0;
        // Used where the message gives an end time of its own, which takes the place of the target
        // the controller holds.
        int const iWithoutTarget = static_cast<int>(uFlags & ~kuAnimKeepTarget);
        if ((bStart && !std::isfinite(xChange.m_fStartTime)) || (bEnd && !std::isfinite(xChange.m_fEndTime)))
            Tolva_CommandConsole::Printf("Physical object %u: animation change with a non-finite time refused\n", GetGuid());
        else if (bStart)
        {
            // With a start alone the clip runs to its natural end: a start of 0.25 plays to 1
            // going forwards and to 0 going backwards.
            if (bEnd)
                m_xRenderInstance.ChangeAnimation(uHash, iWithoutTarget, fBlendTime, xChange.m_fStartTime, xChange.m_fEndTime);
            else
                m_xRenderInstance.ChangeAnimation(uHash, static_cast<int>(uFlags), fBlendTime, xChange.m_fStartTime, bBackwards ? 0.0f : 1.0f);
        }
        else if (bEnd)
        {
            // If the same animation is already current, only its end moves and it does not start
            // over. Another animation starts from 0, or from 1 when played backwards.
            if (GetAnimation() && m_xRenderInstance.GetCurrentHierarchyAnimID() == uHash)
                m_xRenderInstance.SetAnimEndTime(xChange.m_fEndTime);
            else
                m_xRenderInstance.ChangeAnimation(uHash, iWithoutTarget, fBlendTime, bBackwards ? 1.0f : 0.0f, xChange.m_fEndTime);
        }
        else
            m_xRenderInstance.ChangeAnimation(uHash, static_cast<int>(uFlags), fBlendTime);
    }
    UpdateOnlyUpdateAnimOnceFlag();
    // Lets the next update apply the pose again to an object at rest, which would otherwise ignore
    // it after the first time.
    SetFlag(kucAnimChangedSinceRest, true);
}
