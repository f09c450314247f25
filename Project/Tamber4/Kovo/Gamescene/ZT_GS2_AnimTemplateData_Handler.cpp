/*
 * Adds weapon stowing, exit animations and an attached prop to the playback of gamescene animation
 * templates on one client object. Each update first looks at the pending template while the
 * current one is still known, then lets the base class switch and play. That look either asks the
 * server to stow the weapon or notes that a template is being left part-way, which later allows an
 * exit animation. The exit controller's id then keeps the handler playing until that animation
 * finishes. Flags raised by the animation attach and detach the prop, and destruction removes it
 * and may ask the server to bring the weapon back. Actor state and server messages go through a
 * replaceable neighbours object.
 */
#include "Project/Tamber4/Kovo/Gamescene/ZT_GS2_AnimTemplateData_Handler.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplatePlayback.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

ZT_GS2_AnimTemplateData_Neighbours* ZT_GS2_AnimTemplateData_Neighbours::s_pxNeighbours = nullptr;

void ZT_GS2_AnimTemplateData_Neighbours::Set(ZT_GS2_AnimTemplateData_Neighbours* pxNeighbours) { s_pxNeighbours = pxNeighbours; }

ZT_GS2_AnimTemplateData_Neighbours& ZT_GS2_AnimTemplateData_Neighbours::Get()
{
    // Built on the first call, and used again whenever Set has been given null.
    static ZT_GS2_AnimTemplateData_Neighbours s_xDefaults;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaults;
}

ZT_GS2_AnimTemplateData_Neighbours::ActorState ZT_GS2_AnimTemplateData_Neighbours::GetActorState(unsigned int uGuid)
{
    ActorState xState;
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // An object that is no client actor yields the untouched state; bExists is set only after the
    // lookup succeeds, and callers test it to tell the cases apart.
    if (!pxActor)
        return xState;
    xState.bExists = true;
    xState.bGrappleKilled = pxActor->IsBeingGrappleKilled();
    xState.bDead = pxActor->GetHealth() <= 0.0f;
    xState.bClimbing = pxActor->IsClimbing();
    ZT_Equipment_Interface const& rxEquipment = pxActor->GetEquipment(0);
    // A weapon still on its way to being stowed already counts as stowed, so a handler destroyed
    // during that movement can still ask for it back.
    xState.bWeaponStowed = rxEquipment.IsCurrentStowed() || rxEquipment.IsCurrentStowing();
    ZT_Equipment_System const* const pxSystem = rxEquipment.GetSystem();
    // Without an equipment system the actor counts as not swapping.
    xState.bSwapping = pxSystem && pxSystem->IsSwapping();
    return xState;
}

bool ZT_GS2_AnimTemplateData_Neighbours::RunsServer() { return Tolva_Network::GetProjectServerMessageHandler() != nullptr; }

void ZT_GS2_AnimTemplateData_Neighbours::SendToServer(unsigned short usMsgID, unsigned int uGuid)
{
    // If no message can be created the request is dropped, and the caller is not told.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// -------------------------------------------------------------------------

namespace ZT_GS2_AnimTemplateData_Handler_Local
{
namespace
{
// Seconds from the time to the end of the entry the template plays then
// (the entries before it and itself, as the template's own lookup counts
// them); 0 or less once the last entry is over.
float TimeLeftInEntry(Kovo_Gamescene_AnimTemplate const& rxTemplate, Kovo_Gamescene_AnimTemplate_Entry const& rxEntry, float fTime,
                      Tolva_MetaTag_Query const& rxQuery)
{
    // With durations of 2, 3 and 4 seconds and the second entry playing, the end is 2 + 3 = 5: at
    // time 4 one second is left, at time 6 the result is -1.
    float fEnd = 0.0f;
    for (unsigned int u = 0; u < rxTemplate.GetNumEntries(); ++u)
    {
        Kovo_Gamescene_AnimTemplate_Entry const* const pxEntry = rxTemplate.GetEntry(u);
        float const fDuration = pxEntry->GetDuration(rxTemplate.GetEntry(u + 1), rxQuery, nullptr);
        // Zero and negative durations add nothing, so they cannot pull the end of the entry
        // backwards.
        if (fDuration > 0.0f)
            fEnd += fDuration;
        // Comes after the sum so that the playing entry's own duration is included.
        if (pxEntry == &rxEntry)
            break;
    }
    return fEnd - fTime;
}
} // namespace
} // namespace ZT_GS2_AnimTemplateData_Handler_Local

ZT_GS2_AnimTemplateData_Handler::ZT_GS2_AnimTemplateData_Handler(Tolva_ClientEntity_PhysicalObject* pxObject) : m_pxObject(pxObject)
{
    // The same group value is passed to PlayAnimation for the exit animation.
    SetGamesceneAnimGroupData(0, kuGroupValue);
}

ZT_GS2_AnimTemplateData_Handler::~ZT_GS2_AnimTemplateData_Handler()
{
    ZT_GS2_AnimTemplateData_Neighbours& rxNeighbours = ZT_GS2_AnimTemplateData_Neighbours::Get();
    if (m_pxObject && rxNeighbours.RunsServer())
    {
        ZT_GS2_AnimTemplateData_Neighbours::ActorState const xActor = rxNeighbours.GetActorState(m_pxObject->GetGuid());
        // An actor gets the message only if it is alive, not climbing, has its weapon stowed or
        // being stowed, and is not swapping. When no client actor is found the message goes out as
        // well, since there is no state to hold it back.
        if (!xActor.bExists || (!xActor.bDead && !xActor.bClimbing && xActor.bWeaponStowed && !xActor.bSwapping))
            rxNeighbours.SendToServer(kusMsgUnstowWeapon, m_pxObject->GetGuid());
    }
    // Reaches the attachment manager through the object, so the object must still be alive when
    // the handler is destroyed.
    DestroyAttachment();
}

void ZT_GS2_AnimTemplateData_Handler::CheckPendingTemplate(Tolva_MetaTag_Query const& rxQuery)
{
    // Nothing happens until the shared template clock reaches the pending start time, so the
    // current template plays on until then.
    if (!IsPending() || Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate() < GetPendingData().m_fStartTime)
        return;
    Kovo_Gamescene_AnimTemplate const* const pxNew = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(GetPendingData().m_uTemplateID);
    Kovo_Gamescene_AnimTemplate const* const pxCurrent = GetCurrentTemplate();
    if (pxNew)
    {
        auto const* const pxGame = dynamic_cast<ZT_Gamescene_AnimTemplate const*>(pxNew);
        ZT_GS2_AnimTemplateData_Neighbours& rxNeighbours = ZT_GS2_AnimTemplateData_Neighbours::Get();
        // Only a start from no template asks for the stow. Going straight from one template to
        // another sends nothing.
        if (!pxCurrent && pxGame && pxGame->GetStowWeapon() && m_pxObject && rxNeighbours.RunsServer() &&
            rxNeighbours.GetActorState(m_pxObject->GetGuid()).bExists)
            rxNeighbours.SendToServer(kusMsgStowWeapon, m_pxObject->GetGuid());
        // A following template takes over directly, so no exit is noted. The code below is reached
        // only when the pending id names no template, which means playback is stopping.
        return;
    }
    if (!pxCurrent)
        return;
    // Left part-way: the template would still move on to another entry, or
    // the entry has time left.
    float const fElapsed = Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate() - GetCurrentData().m_fStartTime;
    float fInEntry = 0.0f;
    Kovo_Gamescene_AnimTemplate_Entry const* const pxEntry = pxCurrent->GetCurrentEntry(fElapsed, rxQuery, fInEntry);
    float const fLeft = pxEntry ? ZT_GS2_AnimTemplateData_Handler_Local::TimeLeftInEntry(*pxCurrent, *pxEntry, fElapsed, rxQuery) : 0.0f;
    // If the current entry ends at 5 seconds, stopping at 4 leaves 1 second and notes an exit.
    // Stopping at 5 or later with the same last entry leaves nothing, so the template counts as
    // played out. With no entry on either side no exit is noted.
    if (pxEntry != GetCurrentEntry() || fLeft > 0.0f)
        m_bExitPending = true;
}

void ZT_GS2_AnimTemplateData_Handler::UpdateAnimTemplate(Tolva_MetaTag_Query const& rxQuery)
{
    // Without an animation the pending template is not examined either, so it stays pending for a
    // later update.
    if (!GetAnimation())
        return;
    // Must precede the base update, because the check compares the current template with the
    // pending one.
    CheckPendingTemplate(rxQuery);
    Kovo_GS2_AnimTemplateData_Handler::UpdateAnimTemplate(rxQuery);
}

bool ZT_GS2_AnimTemplateData_Handler::FindExitController(bool& rbFinished) const
{
    // Finished is the answer on each failing path, so callers treat a missing controller as one
    // that has ended. The controller is looked up by id each time, and an id that no longer
    // resolves simply means there is no exit animation.
    rbFinished = true;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!m_uExitController || !pxAnimation)
        return false;
    Tolva_AnimationController_Animation const* const pxExit = pxAnimation->GetControllerData().FindController(m_uExitController);
    if (!pxExit)
        return false;
    rbFinished = pxExit->IsFinished();
    return true;
}

bool ZT_GS2_AnimTemplateData_Handler::IsPlayingAnimTemplate() const
{
    bool bFinished = true;
    // The lookup fills bFinished before it is read, so the order of the two operands matters.
    return Kovo_GS2_AnimTemplateData_Handler::IsPlayingAnimTemplate() || (FindExitController(bFinished) && !bFinished);
}

bool ZT_GS2_AnimTemplateData_Handler::CanBeDestroyed() const
{
    bool bFinished = true;
    // Holds destruction back while the exit animation runs, so that it is not cut short; no
    // controller, or a finished one, lets the base class's answer stand.
    return Kovo_GS2_AnimTemplateData_Handler::CanBeDestroyed() && (!FindExitController(bFinished) || bFinished);
}

bool ZT_GS2_AnimTemplateData_Handler::CanPlayExitAnim()
{
    if (!m_pxObject || !GetAnimation())
        return false;
    // Asking consumes the note: a second call returns false until another template is left
    // part-way. The early return above leaves the note in place when there is no object or
    // animation.
    bool const bPending = m_bExitPending;
    m_bExitPending = false;
    return bPending;
}

// Returns a newly allocated blend that the caller must pass on, or null when allocation fails.
Tolva_AnimationBlend* ZT_GS2_AnimTemplateData_Handler::BuildExitBlend(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry) const
{
    using Entry = Kovo_Gamescene_AnimTemplate_Entry;
    using Tween = Tolva_AnimationBlend_Tween;
    float const fTime = rxEntry.GetTweenInTime();
    unsigned int const uKind = rxEntry.GetTweenType();
    Tween* pxBlend = nullptr;
    switch (uKind)
    {
    case Entry::kuTweenAdded:
        pxBlend = new (std::nothrow) Tween(0u, fTime, 0.0f, 1.0f, 0.0f);
        if (pxBlend)
            pxBlend->SetTweenWordFlags(kuTweenMark, true);
        break;
    case Entry::kuTweenOverlapping:
        pxBlend = new (std::nothrow) Tolva_AnimationBlend_Secondary(3u, fTime, rxEntry.GetTweenOutTime(), 1.0f, 0.0f);
        break;
    case Entry::kuTweenRandomWeight:
    {
        float const fMin = rxEntry.GetMinBlendWeight();
        // Picks a weight between the entry's limits: with 0.2 and 0.6, a random value of 0.5 gives
        // 0.2 + 0.4 * 0.5 = 0.4.
        float const fWeight = fMin + (rxEntry.GetMaxBlendWeight() - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        pxBlend = new (std::nothrow) Tolva_AnimationBlend_Secondary(7u, fTime, 0.0f, fWeight, 0.0f);
        break;
    }
    // Takes entries without a tween and kinds this switch does not know, using a tween-in time of
    // zero.
    default:
        pxBlend = new (std::nothrow) Tween(0u, 0.0f, 0.0f, 1.0f, 0.0f);
        if (pxBlend)
            pxBlend->SetTweenWordFlags(kuTweenMark, true);
        break;
    }
    if (!pxBlend)
        return nullptr;
    // With nothing to ramp over, the weight is set to full at once. The comparison relies on
    // kuTweenRandomWeight being the highest known kind, so a new kind numbered above it would also
    // start at full weight unless this line changes.
    if (uKind == Entry::kuTweenNone || uKind > Entry::kuTweenRandomWeight || fTime == 0.0f)
        pxBlend->SetWeight(1.0f);
    pxBlend->SetTweenInCurve(rxEntry.GetTweenInCurve());
    pxBlend->SetTweenOutCurve(rxEntry.GetTweenOutCurve());
    return pxBlend;
}

void ZT_GS2_AnimTemplateData_Handler::PlayExitAnim(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplate_Entry const& rxEntry)
{
    if (!GetCurrentTemplate() || !m_pxObject)
        return;
    unsigned int const uAnimation = rxEntry.CalcAnimHashIDToPlay(rxQuery);
    if (uAnimation == 0)
        return;
    ZT_GS2_AnimTemplateData_Neighbours::ActorState const xActor = ZT_GS2_AnimTemplateData_Neighbours::Get().GetActorState(m_pxObject->GetGuid());
    // A dead or grapple-killed actor plays no exit. An object that is no actor passes, since it
    // has no such state.
    if (xActor.bExists && (xActor.bGrappleKilled || xActor.bDead))
        return;
    if (!GetAnimation())
        return;
    Tolva_AnimationController_Group* const pxGroup = GetGamesceneAnimGroup(true);
    if (!pxGroup)
        return;
    // Allocated after the other checks, so none of the early returns above has a blend to free.
    Tolva_AnimationBlend* const pxBlend = BuildExitBlend(rxEntry);
    if (!pxBlend)
        return;
    // PlayAnimation discards the blend when no controller is made.
    m_uExitController = PlayAnimation(kuExitControllerFlags, kuGroupValue, uAnimation, pxBlend, pxGroup, 0.0f);
}

void ZT_GS2_AnimTemplateData_Handler::AttachProp()
{
    Kovo_Gamescene_AnimTemplate const* const pxTemplate = GetCurrentTemplate();
    // Uses the object without a check; ApplyAnimFlags has already made sure there is one.
    Tolva_PhysicalObject_AttachmentManager* const pxManager = m_pxObject->GetAttachmentManager();
    if (!pxTemplate || !pxManager)
        return;
    Tolva_Blueprint const* const pxProp = Tolva_Blueprint_System::GetBlueprintByHashID(kuPropBlueprintType, pxTemplate->GetExtraWord());
    if (!pxProp)
        return;
    // A prop that names no attachment hash is filed under its blueprint's own hash.
    unsigned int const uHash = pxProp->GetParameterAsHash(kuParamAttachmentHash, pxProp->GetHashID());
    // An attachment already present under this hash is adopted as it is: its state is not changed,
    // but a later detach will remove it.
    if (pxManager->DoesAttachmentExist(uHash))
    {
        m_uPropAttachment = uHash;
        return;
    }
    // Zero means the attachment was not made, and the remembered hash is then left as it was.
    if (pxManager->AddAttachment(pxProp, uHash, 0, 0) == 0)
        return;
    m_uPropAttachment = uHash;
    // A state of 0 means the blueprint asks for none, so the attachment keeps the state it was
    // added with.
    if (unsigned int const uState = pxProp->GetParameterAsHash(kuParamAttachmentState, 0))
        pxManager->ChangeAttachmentState(uHash, uState, 0);
}

void ZT_GS2_AnimTemplateData_Handler::UpdateFromAnimFlags()
{
    if (!m_pxObject || !GetAnimation())
        return;
    Tolva_AnimationController_Group const* const pxGroup = GetGamesceneAnimGroup(false);
    if (!pxGroup)
        return;
    ApplyAnimFlags(pxGroup->GetFlagsForLastFrame());
}

void ZT_GS2_AnimTemplateData_Handler::ApplyAnimFlags(std::uint64_t ullFlags)
{
    if (!m_pxObject)
        return;
    // Attach is handled before detach, so a frame that raises both flags ends without the prop.
    if (ullFlags & kullFlagAttach)
        AttachProp();
    if (ullFlags & kullFlagDetach)
        DestroyAttachment();
}

void ZT_GS2_AnimTemplateData_Handler::DestroyAttachment()
{
    // A hash of 0 means no prop is held, which makes a repeated call do nothing.
    if (!m_uPropAttachment || !m_pxObject)
        return;
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = m_pxObject->GetAttachmentManager())
    {
        pxManager->DestroyAttachment(m_uPropAttachment);
        // Cleared only after the manager was told, so without a manager the hash is kept and a
        // later call tries again.
        m_uPropAttachment = 0;
    }
}
