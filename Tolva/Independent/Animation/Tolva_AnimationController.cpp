/*
 * Handles how a chain of controllers and blends is owned, taken apart and relinked, along with the
 * blend methods that need the controller type. A controller owns the blend after it and a blend
 * owns the controller after that; the previous links own nothing. Deleting either one therefore
 * takes everything behind it, so code that means to keep the rest must cut the next link first.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"

#include <new>

Tolva_AnimationController::~Tolva_AnimationController()
{
    DeleteChain(DelinkNextBlend());
}

void Tolva_AnimationController::DeleteChain(Tolva_AnimationBlend* pxBlend)
{
    // Each blend is deleted with its next link cut and each controller with
    // its outgoing link cut, so neither destructor walks on: a chain of any
    // length goes in a loop, not in nested destructor calls.
    while (pxBlend)
    {
        Tolva_AnimationController* const pxNext = pxBlend->DelinkNextController();
        delete pxBlend;
        if (!pxNext)
            return;
        // The blend this points to has just been deleted.
        pxNext->m_pxPreviousBlend = nullptr;
        pxBlend = pxNext->DelinkNextBlend();
        delete pxNext;
    }
}

void Tolva_AnimationController::DeleteControllerAndChain(Tolva_AnimationController* pxController)
{
    if (!pxController)
        return;
    pxController->m_pxPreviousBlend = nullptr;
    Tolva_AnimationBlend* const pxRest = pxController->DelinkNextBlend();
    delete pxController;
    DeleteChain(pxRest);
}

Tolva_AnimationController* Tolva_AnimationController::GetNextController() const
{
    return m_pxNextBlend ? m_pxNextBlend->GetNextController() : nullptr;
}

Tolva_AnimationController* Tolva_AnimationController::GetPreviousController() const
{
    return m_pxPreviousBlend ? m_pxPreviousBlend->GetPreviousController() : nullptr;
}

// Takes ownership of pxBlend, which is deleted when there is no old blend to replace. Pass it
// unlinked, since its next link is overwritten without deleting what it led to.
void Tolva_AnimationController::ReplaceBlendToNextController(Tolva_AnimationBlend* pxBlend)
{
    if (!pxBlend)
        return;
    Tolva_AnimationBlend* const pxOld = m_pxNextBlend;
    if (!pxOld)
    {
        delete pxBlend;
        return;
    }
    // Must come before the links are cut, because a tween cut short sends its messages through
    // them.
    pxOld->PreDestructionShutdown();
    // Still linked, the old blend would delete the rest of the chain with it.
    Tolva_AnimationController* const pxNext = pxOld->DelinkNextController();
    pxOld->SetPreviousController(nullptr);
    delete pxOld;
    pxBlend->SetPreviousController(this);
    pxBlend->SetNextController(pxNext);
    m_pxNextBlend = pxBlend;
    if (pxNext)
        pxNext->m_pxPreviousBlend = pxBlend;
}

void Tolva_AnimationController::ReplaceBlendToPreviousController(Tolva_AnimationBlend* pxBlend)
{
    if (!pxBlend)
        return;
    Tolva_AnimationBlend* const pxOld = m_pxPreviousBlend;
    if (!pxOld)
    {
        delete pxBlend;
        return;
    }
    Tolva_AnimationController* const pxPrevious = pxOld->GetPreviousController();
    if (pxPrevious)
        pxPrevious->ReplaceBlendToNextController(pxBlend);
    else
    {
        // A blend that leads from nothing: just swap it out.
        pxOld->PreDestructionShutdown();
        pxOld->DelinkNextController();
        delete pxOld;
        pxBlend->SetNextController(this);
        m_pxPreviousBlend = pxBlend;
    }
}

Tolva_AnimationBlend::~Tolva_AnimationBlend()
{
    Tolva_AnimationController::DeleteControllerAndChain(DelinkNextController());
}

void Tolva_AnimationBlend::Update(float fTime, Tolva_AnimationController& rxPrevious)
{
    if ((m_uFlags & kuFlagNotify) && m_pxNext)
    {
        // Lives on the stack, so the receiver may use it only during the call.
        Tolva_AnimationController_SyncMessage xSync{rxPrevious.GetID(), fTime};
        m_pxNext->HandleMessage(Tolva_AnimationController::MESSAGE_SYNCHRONISE, &xSync);
    }
}

void Tolva_AnimationBlend::SetLODRange(float fNear, float fFar)
{
    m_fLODFarDistance = fFar;
    // A range from 10 to 30 gives 0.05, so UpdateLODWeight at a scaled distance of 20 arrives at
    // (30 - 20) * 0.05 = 0.5. With an empty range the huge factor turns the fade into a step at
    // the far distance.
    m_fLODInverseRange = fFar - fNear > 0.0f ? 1.0f / (fFar - fNear) : kfUnset;
}

// The links stay out: two blends leading to one controller would both delete it.
void Tolva_AnimationBlend::CopyBlendValuesFrom(Tolva_AnimationBlend const& rxOther)
{
    m_fWeight = rxOther.m_fWeight;
    m_fLODWeight = rxOther.m_fLODWeight;
    m_fLODFarDistance = rxOther.m_fLODFarDistance;
    m_fLODInverseRange = rxOther.m_fLODInverseRange;
    m_uFlags = rxOther.m_uFlags;
}

Tolva_AnimationBlend* Tolva_AnimationBlend::Duplicate() const
{
    auto* pxCopy = new (std::nothrow) Tolva_AnimationBlend;
    if (pxCopy)
        pxCopy->CopyBlendValuesFrom(*this);
    return pxCopy;
}

Tolva_AnimationBlend* Tolva_AnimationBlend_Tween::Duplicate() const
{
    // The constructor sets the start weight; the values copied afterwards put the current weight
    // in its place.
    auto* pxCopy = new (std::nothrow)
        Tolva_AnimationBlend_Tween(m_uCurve, m_fDuration, m_fStartWeight, m_fEndWeight, 0.0f);
    if (pxCopy)
        pxCopy->CopyBlendValuesFrom(*this);
    return pxCopy;
}
