/*
 * Turns a template start message into a running move: the start decodes the payload, builds a new
 * template animation part from it, picks one of three ways to drive the pose and then hands over
 * to the base move. Reading and writing mirror each other over fixed byte offsets, so a field
 * moved in one has to move in the other. The template part is replaced at each accepted start,
 * while the two interpolations are members reused from one start to the next. Both ways of ending
 * the move pass the template identifier and time on to the template source.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

// Decodes into a local and copies it out only at the end, so a refused payload cannot leave rxOut
// half filled. 54 bytes are enough: the last two of the 56 sent carry nothing.
bool Tolva_Msg_AnimTemplateMove::Read(void const* pData, unsigned int uSize, Tolva_Msg_AnimTemplateMove& rxOut)
{
    if (!pData || uSize < kuBytes)
        return false;
    unsigned char const* const puBytes = static_cast<unsigned char const*>(pData);
    Tolva_Msg_AnimTemplateMove xRead;
    Tolva_Msg_Move::Read(pData, uSize, xRead.m_xHeader);
    // Copied field by field because the payload need not be aligned for a float or match the
    // struct's layout. Values are taken in host byte order.
    std::memcpy(&xRead.m_uGroupWord, puBytes + 8, 4);
    std::memcpy(&xRead.m_uTemplateID, puBytes + 12, 4);
    std::memcpy(&xRead.m_uPriorityWord, puBytes + 16, 4);
    std::memcpy(&xRead.m_fStartTime, puBytes + 20, 4);
    std::memcpy(&xRead.m_xTargetPosition.x, puBytes + 24, 4);
    std::memcpy(&xRead.m_xTargetPosition.y, puBytes + 28, 4);
    std::memcpy(&xRead.m_xTargetPosition.z, puBytes + 32, 4);
    std::memcpy(&xRead.m_xTargetOrientation.x, puBytes + 36, 4);
    std::memcpy(&xRead.m_xTargetOrientation.y, puBytes + 40, 4);
    std::memcpy(&xRead.m_xTargetOrientation.z, puBytes + 44, 4);
    std::memcpy(&xRead.m_xTargetOrientation.w, puBytes + 48, 4);
    xRead.m_bHold = puBytes[52] != 0;
    xRead.m_bHasTarget = puBytes[53] != 0;
    rxOut = xRead;
    return true;
}

// pData must have room for kuSentBytes; the size is not checked here.
void Tolva_Msg_AnimTemplateMove::Write(void* pData) const
{
    unsigned char* const puBytes = static_cast<unsigned char*>(pData);
    // Has to come before the header is written, or it would wipe it. It also gives the two
    // trailing bytes a fixed value.
    std::memset(puBytes, 0, kuSentBytes);
    m_xHeader.Write(pData);
    std::memcpy(puBytes + 8, &m_uGroupWord, 4);
    std::memcpy(puBytes + 12, &m_uTemplateID, 4);
    std::memcpy(puBytes + 16, &m_uPriorityWord, 4);
    std::memcpy(puBytes + 20, &m_fStartTime, 4);
    std::memcpy(puBytes + 24, &m_xTargetPosition.x, 4);
    std::memcpy(puBytes + 28, &m_xTargetPosition.y, 4);
    std::memcpy(puBytes + 32, &m_xTargetPosition.z, 4);
    std::memcpy(puBytes + 36, &m_xTargetOrientation.x, 4);
    std::memcpy(puBytes + 40, &m_xTargetOrientation.y, 4);
    std::memcpy(puBytes + 44, &m_xTargetOrientation.z, 4);
    std::memcpy(puBytes + 48, &m_xTargetOrientation.w, 4);
    puBytes[52] = m_bHold ? 1 : 0;
    puBytes[53] = m_bHasTarget ? 1 : 0;
}

Tolva_Move_AnimTemplateAnim::Tolva_Move_AnimTemplateAnim(Tolva_Movement_System& rxSystem) : Tolva_Move(rxSystem, GetID()) {}

// Members are destroyed before the base destructor runs, so leaving the detaching to the base
// would be too late.
Tolva_Move_AnimTemplateAnim::~Tolva_Move_AnimTemplateAnim()
{
    // The parts are members or owned here: detach them while they live.
    DetachParts();
}

bool Tolva_Move_AnimTemplateAnim::Start(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    Tolva_Msg_AnimTemplateMove xStart;
    // A refusal here comes before any member is changed, so the previous template part stays in
    // place.
    if (!Tolva_Msg_AnimTemplateMove::Read(pxMessage->pData, pxMessage->uDataSize, xStart))
    {
        Tolva_CommandConsole::Printf("Movement: template move start of %u bytes, needs %u; refused", pxMessage->pData ? pxMessage->uDataSize : 0u,
                                     Tolva_Msg_AnimTemplateMove::kuBytes);
        return false;
    }
    // The assignment below destroys the old part, and the base pointer would be left dangling if
    // it still named it.
    if (m_pxAnimData == m_pxTemplateData.get())
        m_pxAnimData = nullptr;
    m_pxTemplateData = std::make_unique<Tolva_MoveData_GS2AnimationTemplate>(m_rxSystem.GetOwnerGuid(), xStart.m_uTemplateID,
                                                                             xStart.m_uPriorityWord, xStart.m_uGroupWord);
    // The template handler keeps playing the entry after the move lets go.
    m_pxTemplateData->SetFlags(static_cast<uint8_t>(m_pxTemplateData->GetFlags() | Tolva_MoveData_Animation::kuFlagKeepController));
    m_pxTemplateData->SetTemplateTime(xStart.m_fStartTime);
    InitialiseAnimation(m_pxTemplateData.get());

    // The hold byte counts only with a target; without one it is ignored.
    if (!xStart.m_bHasTarget)
        SetPositionControl(kuPositionFromVelocity);
    else if (xStart.m_bHold)
    {
        SetPositionControl(kuPositionControlled);
        SetOrientationControl(kuOrientationControlled);
    }
    else
    {
        // A start time of 0.25 in a 2 s template leaves 1.5 s. A start time of 1 leaves 0, which
        // is raised to 0.2 s; the negated comparison catches NaN too.
        float fDuration = (1.0f - xStart.m_fStartTime) * m_pxTemplateData->GetTemplateDuration();
        // Shorter (or none at all) would snap the object onto its target.
        if (!(fDuration >= kfMinInterpolationDuration))
            fDuration = kfMinInterpolationDuration;
        using O = Tolva_MoveData_OrientationInterpolation;
        using P = Tolva_MoveData_PositionInterpolation;
        m_xOrientation.SetLocalSpaceMode(3);
        m_xOrientation.SetFlag(static_cast<uint16_t>(O::kuFlagEnabled | O::kuFlagDurationBased | O::kuFlagHalfTurnRule), true);
        // Cleared explicitly, since the embedded part keeps its flags between starts.
        m_xOrientation.SetFlag(O::kuFlagSpeedBased, false);
        m_xOrientation.SetPreferredAxis(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        m_xOrientation.SetTarget(xStart.m_xTargetOrientation);
        m_xOrientation.SetDuration(fDuration);
        // Mode 3 lands in each kind's own bit field: 0x0060 here, 0x0180 for the orientation.
        m_xPosition.SetLocalSpaceMode(3);
        m_xPosition.SetFlag(static_cast<uint16_t>(P::kuFlagEnabled | P::kuFlagDurationBased), true);
        m_xPosition.SetFlag(P::kuFlagSpeedBased, false);
        m_xPosition.SetTarget(xStart.m_xTargetPosition);
        m_xPosition.SetDuration(fDuration);
        InitialiseOrientationInterpolation(&m_xOrientation);
        InitialisePositionInterpolation(&m_xPosition);
    }
    return Tolva_Move::Start(pxMessage);
}

void Tolva_Move_AnimTemplateAnim::DestroyFidgets(unsigned int uTemplateID, float fTemplateTime)
{
    if (Tolva_MoveData_GS2AnimationTemplate::TemplateSource* const pxSource = Tolva_MoveData_GS2AnimationTemplate::GetTemplateSource())
        pxSource->DestroyFidgets(m_rxSystem.GetOwnerGuid(), uTemplateID, fTemplateTime);
}

void Tolva_Move_AnimTemplateAnim::Abort()
{
    // Copied before the base call, so that what is passed on does not depend on what that call
    // does to the part. An identifier of 0 releases nothing.
    unsigned int const uTemplateID = m_pxTemplateData ? m_pxTemplateData->GetTemplateID() : 0u;
    float const fTime = m_pxTemplateData ? m_pxTemplateData->GetTemplateTime() : 0.0f;
    Tolva_Move::Abort();
    if (uTemplateID)
        DestroyFidgets(uTemplateID, fTime);
}

void Tolva_Move_AnimTemplateAnim::Finish()
{
    unsigned int const uTemplateID = m_pxTemplateData ? m_pxTemplateData->GetTemplateID() : 0u;
    float const fTime = m_pxTemplateData ? m_pxTemplateData->GetTemplateTime() : 0.0f;
    Tolva_Move::Finish();
    if (uTemplateID)
        DestroyFidgets(uTemplateID, fTime);
}
