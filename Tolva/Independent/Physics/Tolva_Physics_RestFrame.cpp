/*
 * Keeps a list of moving reference frames and the bodies' links to them. UpdateAll shifts each
 * parented frame's pose from current to previous and reads the parent again; MoveWithRestFrame
 * then applies the difference of the two poses to a resting body and drops its link. A body has
 * one frame pointer with two meanings: with uFLAG_PROVIDES_REST_FRAME set it is the body's own
 * frame, otherwise a counted link to another body's. Frames given up by their parent stay in the
 * list until their count is 0 and UpdateAll passes, so resting bodies can still read them.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <atomic>
#include <new>

namespace Tolva_Physics_RestFrame_Local
{
namespace
{
// Relaxed access is enough here: the counter is a plain tally, and no other data is published
// through it.
std::atomic<uint32_t> g_uUnlinkMiscounts{0};
} // namespace
} // namespace Tolva_Physics_RestFrame_Local

void Tolva_Physics_RestFrame::FreeAll()
{
    // The head is moved on before the delete, because the next pointer lives inside the frame
    // being freed. Link counts are not looked at.
    while (Tolva_Physics_RestFrame* const pxFrame = s_pxHeadOfList)
    {
        s_pxHeadOfList = pxFrame->m_pxNext;
        delete pxFrame;
    }
}

// The miscount tally is cleared only here; Reset and Shutdown free the frames but leave it
// standing.
void Tolva_Physics_RestFrame::Initialise()
{
    FreeAll();
    Tolva_Physics_RestFrame_Local::g_uUnlinkMiscounts.store(0, std::memory_order_relaxed);
}

void Tolva_Physics_RestFrame::Reset() { FreeAll(); }

void Tolva_Physics_RestFrame::Shutdown() { FreeAll(); }

void Tolva_Physics_RestFrame::Test_Reset() { Initialise(); }

uint32_t Tolva_Physics_RestFrame::GetUnlinkMiscounts()
{
    return Tolva_Physics_RestFrame_Local::g_uUnlinkMiscounts.load(std::memory_order_relaxed);
}

void Tolva_Physics_RestFrame::UpdateAll()
{
    // Walking by the address of the link, rather than by the frame, lets the head and a middle
    // entry be removed in the same way.
    Tolva_Physics_RestFrame** ppxLink = &s_pxHeadOfList;
    while (Tolva_Physics_RestFrame* const pxFrame = *ppxLink)
    {
        // A frame without a parent but with links falls through both branches: its poses stay as
        // they were, so it goes on reporting its last motion.
        if (pxFrame->m_pxParent)
            pxFrame->Update();
        else if (pxFrame->GetLinkCount() == 0)
        {
            *ppxLink = pxFrame->m_pxNext;
            // After a removal the walk does not advance, since *ppxLink already holds the
            // following frame.
            delete pxFrame;
            continue;
        }
        ppxLink = &pxFrame->m_pxNext;
    }
}

void Tolva_Physics_RestFrame::Update()
{
    if (!m_pxParent)
        return;
    // The old pose must be saved before the parent is read, or both poses would be equal and the
    // frame would show no motion.
    m_xPreviousPosition = m_xCurrentPosition;
    // For a pure rotation the transpose is the inverse, so no matrix inversion is needed.
    m_xPreviousInverseOrientation = m_xCurrentOrientation.GetTranspose();
    m_xCurrentPosition = m_pxParent->GetCentreOfMass();
    m_xCurrentOrientation = m_pxParent->GetOrientation();
}

Tolva_Physics_RestFrame* Tolva_Physics_RestFrame::Create(const Tolva_Physics_RigidBodyInstance* pxParent)
{
    Tolva_Physics_RestFrame* const pxFrame = new (std::nothrow) Tolva_Physics_RestFrame();
    if (!pxFrame)
        return nullptr;
    pxFrame->m_pxParent = pxParent;
    if (pxParent)
    {
        pxFrame->m_xCurrentPosition = pxParent->GetCentreOfMass();
        pxFrame->m_xCurrentOrientation = pxParent->GetOrientation();
    }
    // Previous starts equal to current, so a new frame carries nothing until a later update sees
    // its parent move.
    pxFrame->m_xPreviousPosition = pxFrame->m_xCurrentPosition;
    pxFrame->m_xPreviousInverseOrientation = pxFrame->m_xCurrentOrientation.GetTranspose();
    pxFrame->m_pxNext = s_pxHeadOfList;
    s_pxHeadOfList = pxFrame;
    return pxFrame;
}

// Only clears the parent. The memory stays valid for bodies still linked, and UpdateAll frees the
// frame once the count is 0.
void Tolva_Physics_RestFrame::Destroy(Tolva_Physics_RestFrame* pxFrame)
{
    if (pxFrame)
        pxFrame->m_pxParent = nullptr;
}

uint32_t Tolva_Physics_RestFrame::GetLinkCount() const
{
    return std::atomic_ref<const uint32_t>(m_uLinkCount).load(std::memory_order_acquire);
}

void Tolva_Physics_RestFrame::Link()
{
    std::atomic_ref<uint32_t>(m_uLinkCount).fetch_add(1, std::memory_order_acq_rel);
}

void Tolva_Physics_RestFrame::Unlink()
{
    std::atomic_ref<uint32_t> xCount(m_uLinkCount);
    uint32_t uCount = xCount.load(std::memory_order_acquire);
    // A failed exchange reloads uCount. If two threads unlink from a count of 1, one brings it to
    // 0 and the other reads 0, leaves the loop and is reported. A plain subtraction would wrap 0
    // to 4294967295 and the frame would look linked.
    while (uCount != 0)
    {
        if (xCount.compare_exchange_weak(uCount, uCount - 1, std::memory_order_acq_rel))
            return;
    }
    // Someone unlinked once too often: a body that still rests here may see
    // the frame freed under it. Keep the count at 0 and say so.
    Tolva_Physics_RestFrame_Local::g_uUnlinkMiscounts.fetch_add(1, std::memory_order_relaxed);
    Tolva_CommandConsole::Printf("Physics: rest frame %p unlinked with no link left (links miscounted)",
                                 static_cast<const void*>(this));
}

void Tolva_Physics_RestFrame::TransformPosition(Tolva_AVector3& rxPosition) const
{
    // The offset from the previous centre is taken into the parent's local axes and brought back
    // out with the current ones. Without rotation, a centre going from (10,0,0) to (12,0,0) takes
    // the point (11,1,0) to (13,1,0).
    rxPosition = m_xCurrentPosition +
                 m_xCurrentOrientation.Transform(m_xPreviousInverseOrientation.Transform(rxPosition - m_xPreviousPosition));
}

void Tolva_Physics_RestFrame::TransformOrientation(Tolva_AMatrix3x3& rxOrientation) const
{
    // The rows are directions, so they are turned by the same two rotations but never shifted.
    for (Tolva_AVector3& rxRow : rxOrientation.row)
        rxRow = m_xCurrentOrientation.Transform(m_xPreviousInverseOrientation.Transform(rxRow));
}

void Tolva_Physics_RestFrame::GetDisplacement(Tolva_AVector3& rxDisplacement) const
{
    rxDisplacement = m_xCurrentPosition - m_xPreviousPosition;
}

// ---------------------------------------------------------------------------
// The body's side.

void Tolva_Physics_RigidBodyInstance::SetUseAsRestFrame(bool bUse)
{
    if (bUse)
    {
        if (m_uFlags & uFLAG_PROVIDES_REST_FRAME)
            return;
        // This must come first: CreateOwnRestFrame overwrites m_pxRestFrame, and a link still held
        // there could no longer be given back, which would keep the other frame's count above 0.
        UnlinkFromRestFrame();
        CreateOwnRestFrame();
    }
    else if (m_uFlags & uFLAG_PROVIDES_REST_FRAME)
        DestroyOwnRestFrame();
}

// The flag is set only when there is a frame, so after a failed allocation the body simply counts
// as having none.
void Tolva_Physics_RigidBodyInstance::CreateOwnRestFrame()
{
    m_pxRestFrame = Tolva_Physics_RestFrame::Create(this);
    if (m_pxRestFrame)
        m_uFlags |= uFLAG_PROVIDES_REST_FRAME;
    else
        Tolva_CommandConsole::Printf("Physics: body %d cannot carry others: no memory for its rest frame", m_iHandle);
}

void Tolva_Physics_RigidBodyInstance::DestroyOwnRestFrame()
{
    Tolva_Physics_RestFrame::Destroy(m_pxRestFrame);
    m_pxRestFrame = nullptr;
    m_uFlags &= ~uFLAG_PROVIDES_REST_FRAME;
}

Tolva_Physics_RestFrame* Tolva_Physics_RigidBodyInstance::GetOwnedRestFrame() const
{
    return (m_uFlags & uFLAG_PROVIDES_REST_FRAME) ? m_pxRestFrame : nullptr;
}

// Asked about itself, a body answers whether it provides a frame. For another body, the null
// checks come before the comparison so that two missing frames are not taken for a match.
bool Tolva_Physics_RigidBodyInstance::HasRestFrameFrom(const Tolva_Physics_RigidBodyInstance* pxOther) const
{
    const bool bProvides = (m_uFlags & uFLAG_PROVIDES_REST_FRAME) != 0;
    if (pxOther == this)
        return bProvides;
    if (bProvides || !pxOther || !m_pxRestFrame)
        return false;
    return pxOther->GetOwnedRestFrame() == m_pxRestFrame;
}

bool Tolva_Physics_RigidBodyInstance::HasMatchingRestFrame(const Tolva_Physics_RestFrame* pxFrame) const
{
    return pxFrame && pxFrame == m_pxRestFrame;
}

void Tolva_Physics_RigidBodyInstance::LinkToRestFrame(Tolva_Physics_RestFrame* pxFrame)
{
    // Linking again to the same frame must not raise its count, because the body will give back
    // only one link.
    if (pxFrame == m_pxRestFrame)
        return;
    UnlinkFromRestFrame();
    pxFrame->Link();
    m_pxRestFrame = pxFrame;
}

void Tolva_Physics_RigidBodyInstance::UnlinkFromRestFrame()
{
    if (!m_pxRestFrame || (m_uFlags & uFLAG_PROVIDES_REST_FRAME))
        return;
    m_pxRestFrame->Unlink();
    m_pxRestFrame = nullptr;
}

void Tolva_Physics_RigidBodyInstance::MoveWithRestFrame()
{
    if (!m_pxRestFrame || (m_uFlags & uFLAG_PROVIDES_REST_FRAME))
        return;
    // The frame holds the motion of a whole frame, while several fixed steps may run within it.
    // Applying it in every step would carry the body too far.
    if (Tolva_Physics_System::IsFirstUpdateThisFrame())
    {
        m_pxRestFrame->TransformPosition(m_xState.m_xCentreOfMass);
        m_pxRestFrame->TransformOrientation(m_xState.m_xOrientation);
    }
    // The link is dropped in every step, carried or not, so a body that goes on resting has to be
    // linked again.
    UnlinkFromRestFrame();
}

void Tolva_Physics_RigidBodyInstance::GetRestFrameDisplacement(Tolva_AVector3& rxDisplacement) const
{
    if (m_pxRestFrame)
        m_pxRestFrame->GetDisplacement(rxDisplacement);
    else
        rxDisplacement = Tolva_AVector3();
}
