// Cutscene attachments while their cutscene plays: the life cycle every
// kind shares (initialise, switch, finish), the placement at the marker or
// the actor, and the kinds' own answers to being switched: a model of its
// own hung on the actor's animation, an actor that
// follows, a level entity switched and moved, a particle effect, a sound
// event within range of the camera, and the corona and container linked to
// the actor's animation.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment_Neighbours.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

namespace Tolva_Cutscene_Attachment_Play_Local
{
namespace
{
// A model's default animation: looping, playing, on the root.
constexpr unsigned int kuModelAnimationFlags = 0x10009u;
// An entity that moved less than 1 mm stays where it is.
constexpr float kfEntityStillSquared = 1e-6f;

Tolva_Vector_3 Vector(float const* pf) { return Tolva_Vector_3(pf[0], pf[1], pf[2]); }
} // namespace
} // namespace Tolva_Cutscene_Attachment_Play_Local

using namespace Tolva_Cutscene_Attachment_Play_Local;

// False as well when there is no actor or the actor has no cutscene, so callers must still check
// m_pxActor themselves.
bool Tolva_Cutscene_Attachment::IsPlayingOnServer() const
{
    return m_pxActor && m_pxActor->m_pxCutscene && Tolva_Cutscene_Playback::Get().IsServerSide(*m_pxActor->m_pxCutscene);
}

// Prepares what the kind needs before the start-active flag is looked at, since the switch
// functions read it: SwitchModel needs the model, SwitchActor the target, SwitchLinked the
// container inputs.
void Tolva_Cutscene_Attachment::Initialise()
{
    switch (m_iKind)
    {
    case KIND_HIERARCHY: InitialiseModel(); break;
    case KIND_ACTOR:
        m_pxTargetActor = nullptr;
        // The first actor with a matching name wins. The pointer is borrowed from the cutscene's
        // actor list, so the actors must already be in the list here and stay there while the
        // attachment uses them.
        if (m_pxActor && m_pxActor->m_pxCutscene)
            for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxOther : m_pxActor->m_pxCutscene->m_xActors)
                if (rxOther && Tolva_StringUtil::Compare(rxOther->m_xName.c_str(), m_xActorName.c_str(), true) == 0)
                {
                    m_pxTargetActor = rxOther.get();
                    break;
                }
        break;
    case KIND_ENTITY:
        // May come back as 0 when the entity does not exist yet; UpdatePosition then looks again
        // on clients.
        m_usEntityClass = Tolva_Cutscene_Attachment_Neighbours::Get().FindEntityClass(m_xWords.GetWord(0));
        break;
    case KIND_CONTAINER:
        // The inputs are a working copy: SetContainerState changes them during play while the
        // words from the record stay as read, and the next Initialise starts from those again.
        for (unsigned int u = 0; u < kuMaxContainerWords; ++u)
            m_auInputs[u] = m_auContainerWords[u];
        break;
    default: break;
    }
    if ((m_uFlags & kuFlagStartActive) != 0 && !m_bActive)
    {
        m_bActive = true;
        HandleActiveStatusChange();
    }
}

void Tolva_Cutscene_Attachment::Finish()
{
    // Done whether or not the attachment is active: an effect switched off earlier may still be
    // dying out under a kept handle. It ends at once here whatever flag bit 2 says, and the handle
    // becomes 0, so the switch-off below finds nothing left to stop.
    if (m_iKind == KIND_PFX)
        StopEffect(true);
    if (m_iKind == KIND_SOUND_EVENT)
    {
        Tolva_Cutscene_Attachment_Neighbours::Get().StopSound(m_iSoundHandle);
        m_bStarted = false;
    }
    if (m_bActive)
    {
        m_bActive = false;
        HandleActiveStatusChange();
    }
    // Has to come after the switch-off, which unlinks and deletes the animation attachment that
    // still refers to this model.
    delete m_pxOwnModel;
    m_pxOwnModel = nullptr;
}

// The target is let loose for its own pass only.
template <class F>
void Tolva_Cutscene_Attachment::RunTargetPass(F const& rfnPass)
{
    if (m_iKind != KIND_ACTOR || !m_bActive || !m_pxTargetActor)
        return;
    m_pxTargetActor->SetAttached(false);
    rfnPass(*m_pxTargetActor);
    m_pxTargetActor->SetAttached(true);
}

void Tolva_Cutscene_Attachment::Render()
{
    RunTargetPass([](Tolva_Cutscene_Actor& rxTarget) { rxTarget.Render(); });
}

void Tolva_Cutscene_Attachment::RenderShadow()
{
    RunTargetPass([](Tolva_Cutscene_Actor& rxTarget) { rxTarget.RenderShadow(); });
}

void Tolva_Cutscene_Attachment::SetTexturePriority()
{
    // Raised even while the attachment is switched off, as long as the model exists; the target
    // actor's pass below needs it switched on.
    if (m_pxOwnModel)
        Tolva_Texture_Streaming_System::SetTexturePriority(m_pxOwnModel, 1.0f);
    RunTargetPass([](Tolva_Cutscene_Actor& rxTarget) { rxTarget.SetTexturePriority(); });
}

void Tolva_Cutscene_Attachment::Activate(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    HandleActiveStatusChange();
}

// The two outputs are to be used only when this returns true.
bool Tolva_Cutscene_Attachment::GetPosition(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    if (!m_pxActor)
        return false;
    // Returns before the offset is looked at, so flag bit 1 has no effect on an attachment that
    // follows the actor.
    if ((m_uFlags & kuFlagFollowActor) != 0)
    {
        rxPosition = Vector(m_pxActor->GetPosition());
        rxOrientation = m_pxActor->GetOrientation();
        return true;
    }
    Tolva_Animation const* const pxAnimation = Tolva_Cutscene_Playback::Get().GetAnimation(*m_pxActor);
    if (!pxAnimation || m_xPoint.IsEmpty() ||
        !pxAnimation->GetMarkerLocationInWorldSpace(Tolva_GetHashID(m_xPoint.c_str()), rxPosition, rxOrientation))
        return false;
    if ((m_uFlags & kuFlagOffset) != 0)
    {
        // The offset is in the marker's space, so it is turned by the marker's orientation before
        // that orientation takes on the offset's own rotation. Swapping the two steps would turn
        // the offset by its own rotation too. With an unrotated marker at (10, 0, 0) and an offset
        // of (0, 1, 0) the position is (10, 1, 0).
        rxPosition = rxPosition + rxOrientation * Vector(m_afOffset);
        Tolva_Matrix_3x3 xOffset;
        Tolva_Quat(m_afRotation[0], m_afRotation[1], m_afRotation[2], m_afRotation[3]).ToMatrix(xOffset);
        rxOrientation = rxOrientation * xOffset;
    }
    return true;
}

void Tolva_Cutscene_Attachment::HandleActiveStatusChange()
{
    switch (m_iKind)
    {
    case KIND_HIERARCHY: SwitchModel(); break;
    case KIND_ACTOR: SwitchActor(); break;
    case KIND_ENTITY: SwitchEntity(); break;
    case KIND_PFX: SwitchEffect(); break;
    case KIND_SOUND_EVENT: SwitchSound(); break;
    case KIND_CORONA:
    case KIND_CONTAINER: SwitchLinked(); break;
    default: break;
    }
}

void Tolva_Cutscene_Attachment::Update(float /*fTimeStep*/)
{
    if (m_iKind == KIND_ACTOR)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (m_bActive && m_pxTargetActor && GetPosition(xPosition, xOrientation))
            m_pxTargetActor->SetPlacement(xPosition, xOrientation);
        return;
    }
    // Models, coronas and containers need nothing here: they are linked to the actor's animation,
    // which was given their marker and offset when they were switched on.
    if (m_iKind == KIND_ENTITY || m_iKind == KIND_PFX || m_iKind == KIND_SOUND_EVENT)
        UpdatePosition();
}

// The main skin (the override while set) makes the model, or re-skins it;
// slots 1 to 5 take their skins; the default animation plays on it.
void Tolva_Cutscene_Attachment::InitialiseModel()
{
    if (IsPlayingOnServer())
        return;
    // An override counts only with a non-zero hash; with the flag set and a hash of 0 the first
    // skin reference is used, and without references there is no model.
    unsigned int const uMain =
        m_bSkinOverride && m_uSkinOverrideHash != 0 ? m_uSkinOverrideHash : (m_xSkins.m_uNumSkins > 0 ? m_xSkins.m_auSkinHashes[0] : 0u);
    if (uMain == 0)
        return;
    // A model left from an earlier Initialise is re-skinned in place, so an attachment that
    // already hangs it keeps a valid pointer.
    if (m_pxOwnModel)
        m_pxOwnModel->SetSkin(uMain, 0);
    else
        m_pxOwnModel = new Tolva_Animation(uMain);
    // Slot 0 already has the main skin. A zero hash leaves its slot alone, and the loop stops at
    // the array's size even if the count is larger.
    for (unsigned int u = 1; u < m_xSkins.m_uNumSkins && u < Tolva_Cutscene_SkinReferences::kuMaxSkins; ++u)
        if (m_xSkins.m_auSkinHashes[u] != 0)
            m_pxOwnModel->SetSkin(m_xSkins.m_auSkinHashes[u], u);
    if (m_xSkins.m_uAnimationHash == 0)
        return;
    auto* const pxBlend = new Tolva_AnimationBlend(1.0f);
    Tolva_AnimationController_Animation* const pxPlay = m_pxOwnModel->GetControllerData().CreateControllerAnimation(
        kuModelAnimationFlags, 0, m_xSkins.m_uAnimationHash, pxBlend, nullptr, m_pxOwnModel);
    // The blend passes to the controller only if one was made; otherwise it is still ours to
    // delete.
    if (pxPlay)
        pxPlay->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    else
        delete pxBlend;
}

// The model hangs on the marker of the actor's animation while switched on.
void Tolva_Cutscene_Attachment::SwitchModel()
{
    if (!m_bActive)
    {
        Unlink();
        return;
    }
    Tolva_Animation* const pxAnimation = m_pxActor ? Tolva_Cutscene_Playback::Get().GetAnimation(*m_pxActor) : nullptr;
    // A link that already exists is kept, so a second one is not made over it and the pointer to
    // the first lost.
    if (m_xPoint.IsEmpty() || IsPlayingOnServer() || !pxAnimation || !m_pxOwnModel || m_pxLinked)
        return;
    auto* const pxHung = new Tolva_AnimationAttachment_Animation(m_pxOwnModel, false);
    // The model belongs to this attachment and must outlive the link: switching off only takes it
    // down, switching on again hangs the same model, and Finish deletes it.
    pxHung->SetDeleteAnimOnUnlink(false);
    m_pxLinked = pxHung;
    if ((m_uFlags & kuFlagOffset) != 0)
        m_pxLinked->SetMarkerPointOffset(Vector(m_afOffset), Tolva_Quat(m_afRotation[0], m_afRotation[1], m_afRotation[2], m_afRotation[3]));
    m_pxLinked->LinkAttachment(pxAnimation, Tolva_GetHashID(m_xPoint.c_str()), false);
    m_pxLinked->SetID(static_cast<int>(Tolva_GetHashID(m_xName.c_str())));
}

// An attached actor is held by one attachment at a time.
void Tolva_Cutscene_Attachment::SwitchActor()
{
    if (!m_pxTargetActor || IsPlayingOnServer())
        return;
    if (!m_bActive)
    {
        m_pxTargetActor->SetAttached(false);
        return;
    }
    if (m_pxTargetActor->IsAttached())
    {
        m_bActive = false;
        m_pxTargetActor->SetAttached(false);
        return;
    }
    m_pxTargetActor->SetAttached(true);
}

void Tolva_Cutscene_Attachment::SwitchEntity()
{
    unsigned int const uGuid = m_xWords.GetWord(0);
    if (uGuid == kuNoEntity || IsPlayingOnServer())
        return;
    Tolva_Cutscene_Attachment_Neighbours::Get().ActivateEntity(uGuid, m_usEntityClass, m_bActive);
    if (!m_bActive)
        return;
    // Makes the first move after each switch-on a teleport and skips the stillness test, which
    // would otherwise compare with a position from the previous time it was on.
    m_bPlaced = false;
    UpdatePosition();
}

void Tolva_Cutscene_Attachment::StopEffect(bool bImmediately)
{
    if (m_uEffectHandle == 0)
        return;
    Tolva_Cutscene_Attachment_Neighbours::Get().StopEffect(m_uEffectHandle, bImmediately);
    // An effect left to die out keeps its handle, so the next switch-on or Finish can still end it
    // at once.
    if (bImmediately)
        m_uEffectHandle = 0;
}

// Switched on, a new effect (any left dying out ends at once); switched
// off, the effect ends at once with flag bit 2, else dies out.
void Tolva_Cutscene_Attachment::SwitchEffect()
{
    if (IsPlayingOnServer())
        return;
    if (!m_bActive)
    {
        StopEffect((m_uFlags & kuFlagStopEffectAtOnce) != 0);
        return;
    }
    // The single handle can name one effect only, so the old one must end before the new handle
    // overwrites it.
    StopEffect(true);
    unsigned int const uTemplate = m_xWords.GetWord(0);
    if (uTemplate == 0)
        return;
    m_uEffectHandle = Tolva_Cutscene_Attachment_Neighbours::Get().CreateEffect(uTemplate);
    m_bPlaced = false;
    // The effect was created at the origin; placing it now keeps it from waiting there until the
    // next Update.
    UpdatePosition();
}

// Switching on plays nothing itself: it clears m_bStarted, and the next Update starts the sound
// once it is in range. Switching off stops the sound at once.
void Tolva_Cutscene_Attachment::SwitchSound()
{
    if (IsPlayingOnServer())
        return;
    if (m_bActive)
    {
        if (m_xWords.GetWord(0) != 0)
            m_bStarted = false;
        return;
    }
    Tolva_Cutscene_Attachment_Neighbours::Get().StopSound(m_iSoundHandle);
    m_bStarted = false;
}

// Runs from Update and also directly from the entity and effect switches. Nothing moves while
// switched off, so an effect that is dying out stays where it last was.
void Tolva_Cutscene_Attachment::UpdatePosition()
{
    if (!m_bActive || IsPlayingOnServer())
        return;
    Tolva_Cutscene_Attachment_Neighbours& rxNeighbours = Tolva_Cutscene_Attachment_Neighbours::Get();
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (m_iKind == KIND_ENTITY)
    {
        unsigned int const uGuid = m_xWords.GetWord(0);
        if (uGuid == kuNoEntity)
            return;
        if (m_usEntityClass == 0)
        {
            // Clients repeat the search on each update until the entity turns up. On a server the
            // search made by Initialise is the only one.
            if (rxNeighbours.IsServer() || (m_usEntityClass = rxNeighbours.FindEntityClass(uGuid)) == 0)
                return;
        }
        if (!GetPosition(xPosition, xOrientation))
            return;
        // The comparison is with the last position applied, not with that of the last frame, so
        // slow movement adds up. At 0.4 mm a frame, the first two frames are skipped at 0.4 and
        // 0.8 mm, and the third, at 1.2 mm, moves the entity.
        if (m_bPlaced && (xPosition - Vector(m_afLastPosition)).MagnitudeSqd() < kfEntityStillSquared)
            return;
        bool bMoved = false;
        rxNeighbours.MoveEntity(uGuid, m_usEntityClass, xPosition, xOrientation, !m_bPlaced, bMoved);
        // Only a move that reached an entity counts as placed. Until then each update tries again,
        // still as a teleport.
        if (bMoved)
        {
            m_afLastPosition[0] = xPosition.x;
            m_afLastPosition[1] = xPosition.y;
            m_afLastPosition[2] = xPosition.z;
            m_bPlaced = true;
        }
        return;
    }
    if (m_iKind == KIND_PFX)
    {
        if (m_uEffectHandle != 0 && GetPosition(xPosition, xOrientation))
        {
            // bCarry is true for the first successful placement after a switch-on and false for
            // those that follow.
            rxNeighbours.SetEffectPosition(m_uEffectHandle, xPosition, xOrientation, !m_bPlaced);
            m_bPlaced = true;
        }
        return;
    }
    if (m_iKind == KIND_SOUND_EVENT && GetPosition(xPosition, xOrientation))
        UpdateSound(xPosition);
}

// Words: event hash, range (metres), sound flags. A sound that cannot be
// found is not looked for again until it is re-armed.
void Tolva_Cutscene_Attachment::UpdateSound(Tolva_Vector_3 const& rxPosition)
{
    Tolva_Cutscene_Attachment_Neighbours& rxNeighbours = Tolva_Cutscene_Attachment_Neighbours::Get();
    unsigned int const uHash = m_xWords.GetWord(0);
    float const fRange = m_xWords.GetFloat(1);
    unsigned int const uSoundFlags = m_xWords.GetWord(2);
    Tolva_Vector_3 const xCamera = rxNeighbours.GetCameraPosition();
    Tolva_Vector_3 const xSoundAt = (uSoundFlags & kuSoundAtCamera) != 0 ? xCamera : rxPosition;
    // Range is measured from the attachment to the camera even when the sound is played at the
    // camera, where the distance would always be 0. The limit itself is in range: with a range of
    // 20, a distance of 20 plays and 20.5 does not. Without the range flag this is always true.
    bool const bInRange = (uSoundFlags & kuSoundInRangeOnly) == 0 || !((rxPosition - xCamera).Magnitude() > fRange);
    if (m_iSoundHandle != -1)
    {
        // Leaving the range does not cut off a sound that is playing. One that has ended is
        // released here, which sets the handle back to -1 for the re-arming test below.
        if (rxNeighbours.IsSoundPlaying(m_iSoundHandle))
            rxNeighbours.UpdateSoundPosition(m_iSoundHandle, xSoundAt);
        else
            rxNeighbours.StopSound(m_iSoundHandle);
    }
    else if (uHash != 0 && !m_bStarted && bInRange)
    {
        rxNeighbours.PlaySoundEvent(uHash, xSoundAt, m_iSoundHandle);
        // Set whether or not the event was found, so a missing event costs one search rather than
        // one every frame.
        m_bStarted = true;
    }
    // Re-arms only when the camera is out of range and the sound has ended. One that ends while
    // the camera is in range stays silent until the camera leaves and returns, and without the
    // range flag this never applies.
    if (m_bStarted && (uSoundFlags & kuSoundReplay) != 0 && !bInRange && m_iSoundHandle == -1)
        m_bStarted = false;
}

// Coronas (words: red, green, blue, radius, corona flags) and containers
// are linked to a marker of the actor's animation while switched on.
void Tolva_Cutscene_Attachment::SwitchLinked()
{
    if (!m_bActive)
    {
        Unlink();
        return;
    }
    Tolva_Animation* const pxAnimation = m_pxActor ? Tolva_Cutscene_Playback::Get().GetAnimation(*m_pxActor) : nullptr;
    if (IsPlayingOnServer() || !pxAnimation || m_xPoint.IsEmpty() || m_pxLinked)
        return;
    if (m_iKind == KIND_CORONA)
    {
        // The texture is tested first, so no corona is created that would then have nothing to
        // show and no link to carry it.
        if (m_iTextureIndex == -1 || (m_iCoronaHandle = Tolva_Corona_System::CreateCorona()) == -1)
            return;
        Tolva_Corona_System::SetRadius(m_iCoronaHandle, m_xWords.GetFloat(3));
        if (Tolva_Corona* const pxCorona = Tolva_Corona_System::GetCorona(m_iCoronaHandle))
        {
            pxCorona->m_iTextureIndex = m_iTextureIndex;
            for (unsigned int u = 0; u < 3; ++u)
                pxCorona->m_afColour[u] = m_xWords.GetFloat(u);
            // Only bit 0 of the fifth word is read: a value of 3 gives the same options as 1.
            // Distance fading is off for every cutscene corona.
            pxCorona->m_uOptions = ((m_xWords.GetWord(4) & 1u) != 0 ? Tolva_Corona::kuOptionDirectional : 0u) |
                                   Tolva_Corona::kuOptionNoDistanceFade;
        }
        m_pxLinked = new Tolva_AnimationAttachment_Corona(m_iCoronaHandle, false);
    }
    else
    {
        // Takes the inputs as they are now, including changes made through SetContainerState while
        // the container was switched off.
        m_pxLinked = new Tolva_AnimationAttachment_ClientContainerInstance(m_xWords.GetWord(0), InputState(), kuNoEntity);
    }
    if ((m_uFlags & kuFlagOffset) != 0)
        m_pxLinked->SetMarkerPointOffset(Vector(m_afOffset), Tolva_Quat(m_afRotation[0], m_afRotation[1], m_afRotation[2], m_afRotation[3]));
    m_pxLinked->LinkAttachment(pxAnimation, Tolva_GetHashID(m_xPoint.c_str()), false);
    m_pxLinked->SetID(static_cast<int>(Tolva_GetHashID(m_xName.c_str())));
}

void Tolva_Cutscene_Attachment::Unlink()
{
    if (m_pxLinked)
    {
        // An attachment that has no parent is not hanging on any animation, so it is deleted
        // without being unlinked.
        if (m_pxLinked->GetParent())
            m_pxLinked->UnlinkAttachment();
        delete m_pxLinked;
        m_pxLinked = nullptr;
    }
    // Comes after the link is deleted, since the link was made with this handle. Models and
    // containers also pass through here, with the handle at -1.
    Tolva_Corona_System::DestroyCorona(m_iCoronaHandle);
}

Tolva_Container_InputState Tolva_Cutscene_Attachment::InputState() const
{
    Tolva_Container_InputState xState;
    // The count stays that of the record although all eight inputs are copied: with a count of 2,
    // setting input 5 stores its value but does not raise the count.
    xState.SetCount(m_uNumContainerWords);
    for (unsigned int u = 0; u < kuMaxContainerWords; ++u)
        xState.SetHash(u, m_auInputs[u]);
    return xState;
}

void Tolva_Cutscene_Attachment::SetContainerState(unsigned int uIndex, unsigned int uValue)
{
    if (uIndex >= kuMaxContainerWords)
        return;
    // Stored before the link is checked, so a value set while the container is switched off is
    // kept for the next switch-on.
    m_auInputs[uIndex] = uValue;
    // The cast gives null both when nothing is linked and when the link is a corona or a model, so
    // other kinds only store the value.
    auto* const pxInstance = dynamic_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(m_pxLinked);
    if (!pxInstance)
        return;
    pxInstance->GetContainerData().ChangeState(InputState(), pxInstance);
}
