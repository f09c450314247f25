/*
 * Plays the animation template named by a timed record on one owner. HandleData or ResumeSavedPlay
 * stores the record as pending and calls UpdateAnimTemplate, which starts it once its time has
 * come, finds the entry for the current time and sets the two changed flags. UpdateMainAnim acts
 * on those flags, either by sending the owner a move message or by playing the clip itself in the
 * gamescene group. Template pointers are held across updates, so RevalidateTemplates has to run
 * before the main one is followed. Fidget layers have their own controllers and are stopped
 * separately.
 */
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplatePlayback.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

static_assert(Kovo_GS2_AnimTemplateData_Handler::kuTemplateMoveClassHash == Tolva_Move_AnimTemplateAnim::kuID,
              "the handler starts and stops the template move by its class hash");

namespace Kovo_GS2_AnimTemplateData_Handler_Local
{
namespace
{
using Entry = Kovo_Gamescene_AnimTemplate_Entry;
using Tween = Tolva_AnimationBlend_Tween;
using Controller = Tolva_AnimationController;
using AnimController = Tolva_AnimationController_Animation;

// Controller flags of the played entries.
constexpr unsigned int kuExtractFlags = 0x01C00000u;
constexpr unsigned int kuPlayFlags = 0xDu; // active, automatic id, destroyable
constexpr unsigned int kuGroupFlags = 0x40005u;
// What a controller keeps when it is told to go.
constexpr unsigned int kuStopMask = 0xFFFEFFF5u;
// The null controller that keeps an empty gamescene group alive. Chains run
// from the highest order key down and a child joins behind the last one of
// a key as high as its own, so with the highest key the null stays first and
// every entry's clip blends in over the one before it.
constexpr unsigned int kuGroupNullID = Kovo_GS2_AnimTemplateData_Handler::kuGroupID + 1u;
constexpr unsigned int kuGroupNullOrderKey = 0xFFFFFFFFu;

// With a range of 0.2 to 0.8 and a draw of 0.5 the weight is 0.5.
float RandomWeight(Entry const& rxEntry)
{
    float const fMin = rxEntry.GetMinBlendWeight();
    return fMin + (rxEntry.GetMaxBlendWeight() - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

// The new blend belongs to this function until a controller is created with it, so a refusal has
// to delete it here.
bool AddGroupNull(Tolva_Animation& rxAnimation, Tolva_AnimationController_Group& rxGroup)
{
    Tolva_AnimationBlend* pxBlend = new (std::nothrow) Tween(0u, 0.0f, 0.0f, 1.0f, 0.0f);
    if (!pxBlend)
        return false;
    if (rxAnimation.GetControllerData().CreateControllerNull(kuGroupNullID, Controller::kuFlagActive, kuGroupNullOrderKey, false, pxBlend, &rxGroup,
                                                             &rxAnimation))
        return true;
    delete pxBlend;
    return false;
}
} // namespace
} // namespace Kovo_GS2_AnimTemplateData_Handler_Local

bool Kovo_Gamescene_AnimTemplateData::RegisterFields(Tolva_NetMsg& rxNetMsg, unsigned int uBaseOffset)
{
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    // Three bits cover the flags UpdateMainAnim reads: 1 for hold, 2 for playing as a move, 4 for
    // having a target.
    static constexpr char kacFlagBits[] = {3};
    // The base offset is static state, so it is put back to 0 below even when a field is refused
    // and the chain stops early.
    Tolva_NetMsg::SetBaseOffset(uBaseOffset);
    // The offsets follow the record's layout: a 4-byte start time at 0, a 4-byte id at 4, 12 bytes
    // of position at 8, 16 bytes of orientation at 20 and the flags at 36. Moving a member means
    // changing them here.
    bool const bAll = rxNetMsg.RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, 0, 32, 1, kxAny, 0.0f) &&
                      rxNetMsg.RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 4, 32, 1, kxAny, 0.0f) &&
                      rxNetMsg.RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, 8, 96, 1, kxAny, 0.01f) &&
                      rxNetMsg.RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, 20, 128, 1, kxAny, 0.01f) &&
                      rxNetMsg.RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, 36, 32, 3, 0, kxAny, kacFlagBits);
    Tolva_NetMsg::SetBaseOffset(0);
    return bAll;
}

void Kovo_GS2_AnimTemplateData_Handler::FidgetControlVars::Shutdown()
{
    // m_pxTemplate doubles as the mark that selection data is held, so a second call does not
    // release it twice.
    if (!m_pxTemplate)
        return;
    // Not through the template: it may have been deleted meanwhile.
    Kovo_Gamescene_FidgetAnimTemplate::ReleaseSelectionData(m_xSelection);
    m_pxTemplate = nullptr;
    m_pxEntry = nullptr;
    m_uValueA = m_uValueB = 0;
}

Kovo_GS2_AnimTemplateData_Handler::~Kovo_GS2_AnimTemplateData_Handler()
{
    // The selection data must be given back before Release drops the array that holds it.
    for (FidgetControlVars& rxFidget : m_xFidgets)
        rxFidget.Shutdown();
    m_xFidgets.Release();
    m_xFidgetControllerIDs.Release();
}

// True means the message id was this handler's, whether or not the payload was usable.
bool Kovo_GS2_AnimTemplateData_Handler::HandleMessage(Tolva_MetaTag_Query const& rxQuery, Tolva_Message const& rxMessage)
{
    if (rxMessage.usMsgID != kusMsgTemplateData)
        return false;
    // A short payload is no record: taken, and dropped.
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof(Kovo_Gamescene_AnimTemplateData))
        return true;
    Kovo_Gamescene_AnimTemplateData xData;
    // Copied out because the payload bytes need not be aligned for the struct.
    std::memcpy(&xData, rxMessage.pData, sizeof xData);
    HandleData(rxQuery, xData);
    return true;
}

void Kovo_GS2_AnimTemplateData_Handler::HandleData(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplateData const& rxData)
{
    float const fNow = Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate();
    // A repeat of the last record is dropped once its start time is reached, as it would restart
    // the template. Before that it is stored again, so a resend can still change the position or
    // flags: a record starting at 10 is taken again at 9 and ignored at 12. m_xPending keeps its
    // value after the start, which is what this comparison relies on.
    if (fNow >= rxData.m_fStartTime && m_xPending.m_uTemplateID == rxData.m_uTemplateID &&
        m_xPending.m_fStartTime == rxData.m_fStartTime)
        return;
    m_xPending = rxData;
    m_bPending = true;
    UpdateAnimTemplate(rxQuery);
}

// Skips the repeat test of HandleData, so a record equal to the last one is started again. The
// resuming flag covers this one update: an entry picked in it gets the saved start time in place
// of the current local time.
void Kovo_GS2_AnimTemplateData_Handler::ResumeSavedPlay(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplateData const& rxData,
                                                        float fEntryStartTime)
{
    m_xPending = rxData;
    m_bPending = true;
    m_bResumingEntry = true;
    m_fResumedEntryStartTime = fEntryStartTime;
    UpdateAnimTemplate(rxQuery);
    m_bResumingEntry = false;
}

bool Kovo_GS2_AnimTemplateData_Handler::IsTemplateHeld() const
{
    // An unchanged deletion generation means nothing was deleted since the template was looked up,
    // so the pointer still holds.
    if (!m_pxTemplate || m_uTemplateGeneration == Kovo_Gamescene_AnimTemplate_System::GetDeletionGeneration())
        return true;
    // m_pxTemplate is only compared here, not followed, as it may point to freed memory. The
    // serial tells a new template that landed at the same address from the old one.
    Kovo_Gamescene_AnimTemplate const* pxNow = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(m_xCurrent.m_uTemplateID);
    return pxNow == m_pxTemplate && pxNow->GetSerial() == m_uTemplateSerial;
}

void Kovo_GS2_AnimTemplateData_Handler::RevalidateTemplates()
{
    unsigned int const uGeneration = Kovo_Gamescene_AnimTemplate_System::GetDeletionGeneration();
    if (m_uTemplateGeneration == uGeneration)
        return;
    // Has to be asked before the generation is stored below, otherwise IsTemplateHeld would find
    // the two equal and answer true.
    bool const bHeld = IsTemplateHeld();
    m_uTemplateGeneration = uGeneration;
    // A deletion ends the fidget selections even if the main template survived, because their
    // template pointers are not checked one by one.
    for (FidgetControlVars& rxFidget : m_xFidgets)
        rxFidget.Shutdown();
    if (bHeld)
        return;
    // The template went: stop as for a record that names none, without its
    // exit entry (which went with it).
    m_pxTemplate = nullptr;
    m_pxEntry = nullptr;
    ResetCurrentData();
    // Makes UpdateMainAnim act in this same update, which is why UpdateAnimTemplate clears the
    // flags before calling here and not after.
    m_bTemplateChanged = true;
}

void Kovo_GS2_AnimTemplateData_Handler::UpdateAnimTemplate(Tolva_MetaTag_Query const& rxQuery)
{
    if (!m_pxAnimation)
        return;
    // The flags describe this update alone; left set, they would make UpdateMainAnim start the
    // clip again each time.
    m_bTemplateChanged = false;
    m_bEntryChanged = false;
    RevalidateTemplates();
    float const fNow = Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate();
    if (m_bPending && fNow >= m_xPending.m_fStartTime)
    {
        m_bPending = false;
        m_bTemplateChanged = true;
        Kovo_Gamescene_AnimTemplate const* pxNew = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(m_xPending.m_uTemplateID);
        // The exit entry is played only when the new record finds no template. It must come before
        // ResetCurrentData, which clears the pointer the entry is read from.
        if (m_pxTemplate && m_pxTemplate->GetExitEntry() && !pxNew && CanPlayExitAnim())
            PlayExitAnim(rxQuery, *m_pxTemplate->GetExitEntry());
        ResetCurrentData();
        m_xCurrent = m_xPending;
        m_pxTemplate = pxNew;
        // Serial and generation are stored together with the pointer; IsTemplateHeld needs all
        // three to belong to the same lookup.
        m_uTemplateSerial = pxNew ? pxNew->GetSerial() : 0u;
        m_uTemplateGeneration = Kovo_Gamescene_AnimTemplate_System::GetDeletionGeneration();
    }
    if (m_pxTemplate)
    {
        // Local time counts from the record's start: at 12.5 a record that started at 10 is 2.5
        // seconds in, so a late receiver joins at the entry due by then.
        float const fLocal = fNow - m_xCurrent.m_fStartTime;
        float fInEntry = 0.0f;
        Kovo_Gamescene_AnimTemplate_Entry const* pxEntry = m_pxTemplate->GetCurrentEntry(fLocal, rxQuery, fInEntry);
        if (pxEntry != m_pxEntry)
        {
            m_bEntryChanged = true;
            m_pxEntry = pxEntry;
            // The clip is chosen once when the entry changes and then kept, so a choice that
            // depends on the query cannot switch in the middle of an entry.
            m_uAnimHash = pxEntry ? pxEntry->CalcAnimHashIDToPlay(rxQuery) : 0u;
            m_fEntryStartTime = m_bResumingEntry ? m_fResumedEntryStartTime : fLocal;
            m_uEntryControllerFlags = Kovo_Gamescene_AnimTemplatePlayback::GetControllerFlags(pxEntry);
        }
        Tolva_Hierarchy_Anim const* pxAnim = m_uAnimHash ? Tolva_Animation_System::GetAnim(m_uAnimHash) : nullptr;
        // Turns seconds into a share of the clip: 0.5 s into a clip of 2 s gives 0.25. A missing
        // clip or one without length leaves the former value and avoids dividing by zero.
        if (pxAnim && pxAnim->m_fDuration > 0.0f)
            m_fParametricTime = fInEntry / pxAnim->m_fDuration;
    }
    UpdateAnimations();
    UpdateFromAnimFlags();
}

// Leaves the pending record and m_uMainControllerID alone: the clip still playing has to be found
// by its id when UpdateMainAnim stops it.
void Kovo_GS2_AnimTemplateData_Handler::ResetCurrentData()
{
    m_xCurrent.m_fStartTime = -1.0e30f;
    m_xCurrent.m_uTemplateID = Kovo_Gamescene_AnimTemplateData::kuNone;
    m_pxTemplate = nullptr;
    m_pxEntry = nullptr;
    m_uAnimHash = 0;
    m_fParametricTime = 0.0f;
    m_fEntryStartTime = 0.0f;
    m_uEntryControllerFlags = 0;
    for (FidgetControlVars& rxFidget : m_xFidgets)
        rxFidget.Shutdown();
}

bool Kovo_GS2_AnimTemplateData_Handler::IsTemplateMoveActive() const
{
    return m_pxOwner && m_pxOwner->GetCurrentMoveClassHash() == kuTemplateMoveClassHash;
}

void Kovo_GS2_AnimTemplateData_Handler::UpdateAnimations()
{
    if (!m_pxAnimation)
        return;
    bool const bMoveActive = IsTemplateMoveActive();
    UpdateMainAnim(bMoveActive);
    // The move is asked for again because UpdateMainAnim may have started or stopped it. The group
    // is let go only when neither a move nor a main clip is left.
    if (IsTemplateMoveActive() || m_uMainControllerID != 0 || !m_bStopOnEnd || !m_bSecondaryGroup)
        return;
    if (Tolva_AnimationController_Group* pxGroup = GetGamesceneAnimGroup(false))
        pxGroup->SetControllerFlags((pxGroup->GetControllerFlags() & ~Tolva_AnimationController_Animation::kuFlagLoop) |
                                    Tolva_AnimationController::kuFlagDestroyable);
}

// Calls the owner's handler directly, so the message is dealt with before this returns. True means
// it was handed over, not that the move accepted it.
bool Kovo_GS2_AnimTemplateData_Handler::SendMoveMessage(unsigned short usID, void const* pPayload, unsigned int uSize)
{
    if (!m_pxOwner)
        return false;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usID, uSize, 0, nullptr);
    if (!pxMessage)
        return false;
    if (pxMessage->pData)
        std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->uTargetGuid = pxMessage->uEntityGuid = m_pxOwner->GetGuid();
    m_pxOwner->HandleMessage(*pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    return true;
}

// Needs m_pxAnimation to be set, which UpdateAnimations tests first. An id whose controller is
// already gone is ignored.
void Kovo_GS2_AnimTemplateData_Handler::StopController(unsigned int uControllerID, bool bMayTweenOut)
{
    using namespace Kovo_GS2_AnimTemplateData_Handler_Local;
    AnimController* pxController = m_pxAnimation->GetControllerData().FindController(uControllerID);
    if (!pxController)
        return;
    // Only a tween blend can be cast and told to fade; other kinds take the hard stop below.
    Tolva_AnimationBlend* pxBlend = pxController->GetPreviousBlend();
    if (bMayTweenOut && pxBlend && pxBlend->IsTween())
    {
        static_cast<Tween*>(pxBlend)->ChangeState(Tween::STATE_TWEEN_OUT);
        pxController->SetControllerFlags((pxController->GetControllerFlags() & kuStopMask) | Controller::kuFlagDestroyable);
        return;
    }
    // Without a fade the controller goes to its finished state at once, with looping off and the
    // flag set that has it destroyed there.
    pxController->SetControllerFlags((pxController->GetControllerFlags() & ~AnimController::kuFlagLoop) |
                                     Controller::kuFlagDestroyWhenFinished);
    pxController->ChangeState(AnimController::STATE_FINISHED);
}

void Kovo_GS2_AnimTemplateData_Handler::UpdateMainAnim(bool bMoveActive)
{
    using namespace Kovo_GS2_AnimTemplateData_Handler_Local;
    m_bHasAnimation = m_uAnimHash != 0;
    // A template change is acted on with or without the move. A change of entry alone counts only
    // without it, so a running move is not restarted at each entry.
    if (!m_bTemplateChanged && !(m_bEntryChanged && !bMoveActive))
        return;
    if (bMoveActive)
    {
        Tolva_Msg_Move xStop;
        xStop.m_uMoveID = kuTemplateMoveClassHash;
        unsigned char aucStop[Tolva_Msg_Move::kuHeaderBytes];
        xStop.Write(aucStop);
        SendMoveMessage(kusMsgStopMove, aucStop, sizeof aucStop);
        if (!m_bHasAnimation)
            return;
    }
    else if (!m_bHasAnimation)
    {
        if (m_bStopOnEnd && m_uMainControllerID != 0)
        {
            // With no entry left there is no tween setting to read, so a fade is asked for and
            // StopController checks the blend itself.
            bool const bTweenOut = !m_pxEntry || (m_pxEntry->GetTweenType() != Entry::kuTweenNone && m_pxEntry->GetTweenOutTime() > 0.0f);
            StopController(m_uMainControllerID, bTweenOut);
        }
        // The id is dropped even when m_bStopOnEnd is off; that clip is then no longer this
        // handler's to stop.
        m_uMainControllerID = 0;
        return;
    }
    if (!m_pxEntry)
        return;
    // If the group cannot be had or the message cannot be made, control falls through and the clip
    // is played directly instead.
    if ((m_xCurrent.m_uFlags & 2u) && m_pxOwner)
    {
        if (Tolva_AnimationController_Group* pxGroup = GetGamesceneAnimGroup(true))
        {
            Tolva_Msg_AnimTemplateMove xStart;
            xStart.m_xHeader.m_uMoveID = kuTemplateMoveClassHash;
            xStart.m_uGroupWord = pxGroup->GetID();
            xStart.m_uTemplateID = m_xCurrent.m_uTemplateID;
            xStart.m_uPriorityWord = 0x2000u;
            // Counted from the template's start, not on the global clock.
            xStart.m_fStartTime = m_fEntryStartTime;
            xStart.m_xTargetPosition = m_xCurrent.m_xPosition;
            xStart.m_xTargetOrientation = m_xCurrent.m_xOrientation;
            xStart.m_bHold = (m_xCurrent.m_uFlags & 1u) != 0;
            xStart.m_bHasTarget = (m_xCurrent.m_uFlags & 4u) != 0;
            unsigned char aucPayload[Tolva_Msg_AnimTemplateMove::kuSentBytes];
            xStart.Write(aucPayload);
            if (SendMoveMessage(kusMsgStartMove, aucPayload, sizeof aucPayload))
                return;
        }
    }
    Tolva_AnimationController_Group* pxGroup = GetGamesceneAnimGroup(true);
    if (!pxGroup)
        return;
    // The blend passes to PlayAnimation, so it is not deleted here even when the id comes back 0.
    Tolva_AnimationBlend* pxBlend = Kovo_Gamescene_AnimTemplatePlayback::BuildBlend(*m_pxEntry);
    if (!pxBlend)
        return;
    unsigned int const uID = PlayAnimation(m_uEntryControllerFlags | kuPlayFlags, m_uMainPriority, m_uAnimHash, pxBlend, pxGroup,
                                           m_fParametricTime);
    m_uMainControllerID = uID;
    if (!uID)
        return;
    // Only the newest entry's clip moves the owner.
    if (AnimController* pxNew = m_pxAnimation->GetControllerData().FindController(uID))
        if (Controller* pxReplaced = pxNew->GetPreviousController())
            pxReplaced->SetControllerFlags(pxReplaced->GetControllerFlags() & ~kuExtractFlags);
}

unsigned int Kovo_GS2_AnimTemplateData_Handler::PlayAnimation(unsigned int uFlags, unsigned int uPriority, unsigned int uAnimHash,
                                                             Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup,
                                                             float fParametricTime)
{
    if (!m_pxAnimation)
    {
        // The caller gave the blend up with the call, so it is freed here when there is nothing to
        // play it on.
        delete pxBlend;
        return 0;
    }
    return Kovo_Gamescene_AnimTemplatePlayback::Play(*m_pxAnimation, uFlags, uPriority, uAnimHash, pxBlend, pxGroup, fParametricTime);
}

// Tries the owner's group alone when m_bUseOwnerGroup is set, else the cached id, the fixed id and
// last a new group. bCreate false stops before creation, and null can come back even when it is
// true.
Tolva_AnimationController_Group* Kovo_GS2_AnimTemplateData_Handler::GetGamesceneAnimGroup(bool bCreate)
{
    using namespace Kovo_GS2_AnimTemplateData_Handler_Local;
    if (!m_pxAnimation)
        return nullptr;
    Tolva_Animation_ControllerData& rxData = m_pxAnimation->GetControllerData();
    if (m_bUseOwnerGroup)
    {
        if (Tolva_AnimationController_Group* pxGroup = rxData.FindControllerGroup(m_uParentGroupID))
            return pxGroup;
        // Nothing is created in this mode. Id 0 falls back to the root group; another id that is
        // not found gives null.
        return m_uParentGroupID == 0 ? rxData.GetRootGroup() : nullptr;
    }
    // An id is cached instead of a pointer, as the group can be destroyed between updates.
    Tolva_AnimationController_Group* pxGroup = m_uCachedGroupID ? rxData.FindControllerGroup(m_uCachedGroupID) : nullptr;
    if (!pxGroup)
    {
        m_uCachedGroupID = 0;
        pxGroup = rxData.FindControllerGroup(kuGroupID);
        if (pxGroup)
            m_uCachedGroupID = kuGroupID;
    }
    if (pxGroup)
    {
        if (!m_bSecondaryGroup && pxGroup->GetNumChildren() == 0)
            AddGroupNull(*m_pxAnimation, *pxGroup);
        return pxGroup;
    }
    if (!bCreate)
        return nullptr;
    unsigned int uFlags = kuGroupFlags;
    if (m_bSecondaryGroup)
        uFlags |= Controller::kuFlagDestroyWhenFinished;
    if (!m_bUnorderedGroup)
        uFlags |= Tolva_AnimationController_Group::kuFlagIgnoreBareDestroy;
    // This is 0 without a current entry or with tweening off. The same time serves for tweening in
    // and out.
    float const fTween = GetAnimTweenInTime();
    Tolva_AnimationBlend* pxBlend = nullptr;
    if (m_bAnimatedTweenGroup)
        pxBlend = new (std::nothrow)
            Tolva_AnimationBlend_AnimatedTween(Tween::kuTweenPlayOnTweenIn | Tween::kuTweenEarlyTweenOut, fTween, fTween, 1.0f, 0.0f);
    else if (m_bSecondaryGroup)
        pxBlend = new (std::nothrow) Tolva_AnimationBlend_Secondary(
            Tween::kuTweenPlayOnTweenIn | Tween::kuTweenEarlyTweenOut | Tween::kuTweenKeepEarlierOnHold, fTween, fTween, 1.0f, 0.0f);
    else
        pxBlend = new (std::nothrow) Tolva_AnimationBlend(1.0f);
    if (!pxBlend)
        return nullptr;
    pxGroup = rxData.CreateControllerGroup(kuGroupID, uFlags, m_uGroupPriority, pxBlend, rxData.FindControllerGroup(m_uParentGroupID),
                                           m_pxAnimation);
    if (!pxGroup)
    {
        // A refused creation leaves the blend with this function.
        delete pxBlend;
        return nullptr;
    }
    // Stored before the null is added: if that fails, this call gives null, but the next one finds
    // the group, sees it empty and tries again.
    m_uCachedGroupID = kuGroupID;
    if (!m_bSecondaryGroup && !AddGroupNull(*m_pxAnimation, *pxGroup))
        return nullptr;
    return pxGroup;
}

float Kovo_GS2_AnimTemplateData_Handler::GetAnimTweenInTime() const
{
    Kovo_Gamescene_AnimTemplate_Entry const* pxEntry = GetCurrentEntry();
    return pxEntry && pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenNone ? pxEntry->GetTweenInTime() : 0.0f;
}

// ---------------------------------------------------------------------------
// Fidget layers.

void Kovo_GS2_AnimTemplateData_Handler::RequestDestroyFidgets(float fTime)
{
    // A negative fTime reaches StopFidget unchanged and lets each layer use its own tween-out
    // time.
    if (!m_bStopOnEnd)
        return;
    for (unsigned int u = 0; u < m_xFidgetControllerIDs.GetCount(); ++u)
        StopFidget(u, fTime);
}

void Kovo_GS2_AnimTemplateData_Handler::StopFidget(unsigned int uLayer, float fTime)
{
    using namespace Kovo_GS2_AnimTemplateData_Handler_Local;
    if (uLayer >= m_xFidgetControllerIDs.GetCount())
        return;
    unsigned int& ruID = m_xFidgetControllerIDs[uLayer];
    AnimController* pxController = m_pxAnimation ? m_pxAnimation->GetControllerData().FindController(ruID) : nullptr;
    // ruID refers to the array element itself, so the layer forgets its controller on every path
    // below.
    ruID = 0;
    if (!pxController)
        return;
    // A layer without an entry gives 0 here and is cut off at once.
    if (fTime < 0.0f)
        fTime = GetFidgetTweenOutTime(uLayer);
    if (fTime > 0.0f && pxController->GetPreviousBlend())
    {
        float const fWeight = pxController->GetPreviousBlend()->GetWeight();
        // The time shrinks with the weight so the fade keeps its rate: at weight 0.5 a time of 0.4
        // becomes 0.2.
        Tween* pxOut = new (std::nothrow) Tolva_AnimationBlend_TweenOut(Tween::kuTweenKeepEarlierOnHold, 0.0f, fTime * fWeight, 1.0f, 0.0f);
        if (pxOut)
        {
            // The fade starts from the present weight, so the pose does not jump.
            pxOut->SetWeight(fWeight);
            pxController->ReplaceBlendToPreviousController(pxOut);
            pxOut->ChangeState(Tween::STATE_TWEEN_OUT);
            pxController->SetControllerFlags((pxController->GetControllerFlags() & kuStopMask) | Controller::kuFlagDestroyable);
            return;
        }
    }
    // Reached with no fade time, no blend or a failed allocation.
    pxController->SetControllerFlags((pxController->GetControllerFlags() & ~AnimController::kuFlagLoop) | Controller::kuFlagDestroyWhenFinished);
    pxController->ChangeState(AnimController::STATE_FINISHED);
}

// Releases the layer's selection only; its controller is left to StopFidget.
void Kovo_GS2_AnimTemplateData_Handler::ShutdownFidgetControlVars(unsigned int uLayer)
{
    if (uLayer < m_xFidgets.GetCount())
        m_xFidgets[uLayer].Shutdown();
}

unsigned int Kovo_GS2_AnimTemplateData_Handler::GetFidgetTweenType(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    // A layer without an entry reports the random-weight type, yet GetFidgetBlendWeight gives it
    // the fixed weight 1.
    return pxEntry ? pxEntry->GetTweenType() : Kovo_Gamescene_AnimTemplate_Entry::kuTweenRandomWeight;
}

unsigned int Kovo_GS2_AnimTemplateData_Handler::GetFidgetTweenInCurve(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    return pxEntry ? pxEntry->GetTweenInCurve() : 0u;
}

unsigned int Kovo_GS2_AnimTemplateData_Handler::GetFidgetTweenOutCurve(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    return pxEntry ? pxEntry->GetTweenOutCurve() : 0u;
}

float Kovo_GS2_AnimTemplateData_Handler::GetFidgetTweenInTime(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    // An entry without tweening counts as 0 seconds, whatever time it stores.
    return pxEntry && pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenNone ? pxEntry->GetTweenInTime() : 0.0f;
}

float Kovo_GS2_AnimTemplateData_Handler::GetFidgetTweenOutTime(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    return pxEntry && pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenNone ? pxEntry->GetTweenOutTime() : 0.0f;
}

float Kovo_GS2_AnimTemplateData_Handler::GetFidgetBlendWeight(unsigned int uLayer) const
{
    auto const* pxEntry = GetFidgetEntry(uLayer);
    if (!pxEntry || pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenRandomWeight)
        return 1.0f;
    // Drawn anew on every call, so a caller that needs a steady weight has to keep the result.
    return Kovo_GS2_AnimTemplateData_Handler_Local::RandomWeight(*pxEntry);
}
