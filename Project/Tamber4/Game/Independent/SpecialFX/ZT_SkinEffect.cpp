/*
 * Carries a skin effect from progress to pixels in two stages. Progress is turned into a signed
 * transition value, and coverage is judged from the state or, for plane sweeps, from the model's
 * box. Render draws a model at once unless it is fully covered, and may also queue it;
 * RenderTransparentPasses later drains that queue in the order it was filled. The queue is a
 * linked list shared by all effects, with its nodes taken from a pool that exists between
 * Initialise and Shutdown.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"

#include <algorithm>
#include <new>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_SkinEffect_CustomMeshRenderer.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_SkinEffect_Local
{
namespace
{
// One model queued for the late passes.
struct ZT_SkinEffect_SortedItem
{
    ZT_SkinEffect_SortedItem* m_pxNext;
    ZT_SkinEffect_SortedItem* m_pxPrevious;
    // Both pointers are borrowed. The effect's destructor removes its own items, but nothing here
    // does so for the animation, which must outlive the drain.
    ZT_SkinEffect const* m_pxEffect;
    Tolva_Animation const* m_pxAnimation;
};

Tolva_Mempool* g_pxItemPool = nullptr;
// Both ends are null when the queue is empty, and both are set otherwise.
ZT_SkinEffect_SortedItem* g_pxFirstItem = nullptr;
ZT_SkinEffect_SortedItem* g_pxLastItem = nullptr;

// Duplicates are not looked for: a model rendered twice before the drain gets two items.
void Append(ZT_SkinEffect const& rxEffect, Tolva_Animation const& rxAnimation)
{
    void* const pvItem = g_pxItemPool ? g_pxItemPool->Allocate() : nullptr;
    if (!pvItem)
        return;
    auto* const pxItem = new (pvItem) ZT_SkinEffect_SortedItem{nullptr, g_pxLastItem, &rxEffect, &rxAnimation};
    if (g_pxLastItem)
        g_pxLastItem->m_pxNext = pxItem;
    else
        g_pxFirstItem = pxItem;
    g_pxLastItem = pxItem;
}

// Detaches the head without freeing it, so the caller can still read the item and must hand it
// back to the pool.
ZT_SkinEffect_SortedItem* TakeFirst()
{
    ZT_SkinEffect_SortedItem* const pxItem = g_pxFirstItem;
    if (!pxItem)
        return nullptr;
    g_pxFirstItem = pxItem->m_pxNext;
    if (g_pxFirstItem)
        g_pxFirstItem->m_pxPrevious = nullptr;
    else
        g_pxLastItem = nullptr;
    return pxItem;
}

// Each conditional picks the pointer to overwrite: the neighbour's link, or the list end where
// there is no neighbour. Removing a sole item therefore nulls both ends. The item is freed here,
// so read its next link beforehand.
void Unlink(ZT_SkinEffect_SortedItem* pxItem)
{
    (pxItem->m_pxPrevious ? pxItem->m_pxPrevious->m_pxNext : g_pxFirstItem) = pxItem->m_pxNext;
    (pxItem->m_pxNext ? pxItem->m_pxNext->m_pxPrevious : g_pxLastItem) = pxItem->m_pxPrevious;
    g_pxItemPool->Deallocate(pxItem);
}

void EmptyQueue()
{
    while (ZT_SkinEffect_SortedItem* const pxItem = TakeFirst())
        g_pxItemPool->Deallocate(pxItem);
}

// The default transition scale of 1 gives 2.0001.
float Scale(ZT_SkinEffect_Parameters const& rxParameters) { return rxParameters.m_fTransitionScale + 1.0f + 0.0001f; }

// How many corners of the model's coarse box lie below the sweep's plane.
int CornersBelowPlane(Tolva_Animation const* pxAnimation, ZT_SkinEffect_Parameters const& rxParameters)
{
    if (!pxAnimation)
        return 0;
    Tolva_Bounding_Box xBox;
    pxAnimation->GetCoarseBoundingBox(xBox);
    Tolva_Vector_3 const xNormal(rxParameters.m_afPlaneNormal[0], rxParameters.m_afPlaneNormal[1],
                                 rxParameters.m_afPlaneNormal[2]);
    int iBelow = 0;
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        // Bits 0, 1 and 2 of the index choose max over min for x, y and z: corner 5 is max x, min
        // y, max z.
        Tolva_Vector_3 const xCorner(iCorner & 1 ? xBox.maxX : xBox.minX, iCorner & 2 ? xBox.maxY : xBox.minY,
                                     iCorner & 4 ? xBox.maxZ : xBox.minZ);
        // A corner exactly on the plane is not below it. With normal (0, 0, 1), offset 0 and a box
        // from z -1 to 1, four corners count, so the model is effected but not completely.
        iBelow += xNormal.Dot(xCorner) < rxParameters.m_fPlaneOffset ? 1 : 0;
    }
    return iBelow;
}
} // namespace
} // namespace ZT_SkinEffect_Local

ZT_SkinEffect::ZT_SkinEffect(Tolva_Animation* pxAnimation, uint32_t uIdentifier,
                             ZT_SkinEffect_Parameters const& rxParameters)
    : m_uIdentifier(uIdentifier), m_pxAnimation(pxAnimation), m_xParameters(rxParameters)
{
    m_uVariation = Tolva_Random::s_xSharedGenerator.GetIntBelow(kuVariations);
    m_uPFXHandle = ZT_PFX_SkinEffect::Create();
    // A hash of 0 means no texture, and the index stays -1.
    if (m_xParameters.m_uTextureHash != 0)
        m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(m_xParameters.m_uTextureHash);
    if (m_pxAnimation)
        m_pxAnimation->SetAlpha(0.9999f, false);
}

ZT_SkinEffect::~ZT_SkinEffect()
{
    using namespace ZT_SkinEffect_Local;
    // Settled before the particle part is destroyed, because SetState acts on that part.
    if (m_eState == ZT_SKIN_EFFECT_STATE_FORWARD)
        SetState(ZT_SKIN_EFFECT_STATE_COMPLETE);
    else if (m_eState == ZT_SKIN_EFFECT_STATE_REVERSE)
        SetState(ZT_SKIN_EFFECT_STATE_OFF);
    Tolva_PFX_System::DestroyEffect(m_uPFXHandle);
    // Walks the whole queue, since one effect can have several items in it.
    for (ZT_SkinEffect_SortedItem* pxItem = g_pxFirstItem; pxItem;)
    {
        ZT_SkinEffect_SortedItem* const pxNext = pxItem->m_pxNext;
        if (pxItem->m_pxEffect == this)
            Unlink(pxItem);
        pxItem = pxNext;
    }
}

void ZT_SkinEffect::Initialise()
{
    using namespace ZT_SkinEffect_Local;
    Platform_Initialise();
    // A repeated call keeps the existing pool, which may still hold queued items.
    if (!g_pxItemPool)
        g_pxItemPool = new Tolva_Mempool(sizeof(ZT_SkinEffect_SortedItem), kuQueueItems,
                                         Tolva_Allocator::DefaultAllocator(), false);
}

void ZT_SkinEffect::Shutdown()
{
    using namespace ZT_SkinEffect_Local;
    Platform_Shutdown();
    // Emptying also nulls the list ends; otherwise they would point into the deleted pool and a
    // later effect destructor would walk freed items.
    if (g_pxItemPool)
        EmptyQueue();
    delete g_pxItemPool;
    g_pxItemPool = nullptr;
    s_bIsFinalPass = false;
}

void ZT_SkinEffect::Test_Reset()
{
    using namespace ZT_SkinEffect_Local;
    if (g_pxItemPool)
        EmptyQueue();
    s_bIsFinalPass = false;
}

// Leaves the transition value as it was until UpdateTransition runs.
void ZT_SkinEffect::SetProgress(float fProgress) { m_fProgress = std::clamp(fProgress, 0.0f, 1.0f); }

void ZT_SkinEffect::UpdateTransition()
{
    float const fValue = m_fProgress <= 0.0f ? -1.0f : m_fProgress >= 1.0f ? 1.0f : 2.0f * m_fProgress - 1.0f;
    // With the default scale, progress 0.75 gives 0.5 x 2.0001 = 1.00005.
    m_fTransitionValue = fValue * ZT_SkinEffect_Local::Scale(m_xParameters);
}

float ZT_SkinEffect::GetTransitionValue(bool bReverse) const
{
    float const v = m_fTransitionValue;
    // v already includes the scale, so the clamp bites early. At the default scale the forward
    // value climbs from -2.0001 to 2.0001 between progress of about 0.25 and 0.5, and the reverse
    // value between 0.5 and about 0.75.
    return std::clamp(bReverse ? 2.0f * v - 1.0f : 2.0f * v + 1.0f, -1.0f, 1.0f) *
           ZT_SkinEffect_Local::Scale(m_xParameters);
}

bool ZT_SkinEffect::IsEffected() const
{
    // A plane sweep ignores the state and measures the box afresh on each call; without an
    // animation no corner counts.
    if (m_xParameters.m_iTransitionType == 2)
        return ZT_SkinEffect_Local::CornersBelowPlane(m_pxAnimation, m_xParameters) > 0;
    if (m_xParameters.m_iTransitionType == 3)
        return false;
    return m_eState != ZT_SKIN_EFFECT_STATE_OFF;
}

bool ZT_SkinEffect::IsCompletelyEffected() const
{
    if (m_xParameters.m_iTransitionType == 2)
        return ZT_SkinEffect_Local::CornersBelowPlane(m_pxAnimation, m_xParameters) == 8;
    return m_eState == ZT_SKIN_EFFECT_STATE_COMPLETE;
}

void ZT_SkinEffect::Render(Tolva_Animation const& rxAnimation, uint32_t, uint32_t) const
{
    // The pass test keeps a draw made during the transparent pass from queueing the model again.
    if (!Tolva_SortedRender::IsTransparentPass() &&
        (m_xParameters.m_iDistortionType != 0 || m_xParameters.m_iTransitionType != 0))
    {
        Tolva_Vector_3 const xToModel = rxAnimation.m_xBoundingSphereCentre - Tolva_Camera::GetCurrentCamera().m_xPosition;
        float const fReach = rxAnimation.m_fBoundingSphereRadius + m_xParameters.m_fRenderDistance;
        // Squares are compared to spare a root: a radius of 2 with the default distance of 300
        // queues centres up to 302 away.
        if (xToModel.Dot(xToModel) <= fReach * fReach)
            ZT_SkinEffect_Local::Append(*this, rxAnimation);
    }
    // A completely covered model is drawn by the late passes alone.
    if (IsCompletelyEffected())
        return;
    ZT_Platform_SkinEffect_CustomMeshRenderer::Render(*this, rxAnimation, true, false);
}

void ZT_SkinEffect::RenderTransparentPasses()
{
    using namespace ZT_SkinEffect_Local;
    if (g_pxFirstItem)
    {
        // The platform call below has the same form as the one in Render; this flag is what tells
        // the two apart.
        s_bIsFinalPass = true;
        while (ZT_SkinEffect_SortedItem* const pxItem = TakeFirst())
        {
            ZT_Platform_SkinEffect_CustomMeshRenderer::Render(*pxItem->m_pxEffect, *pxItem->m_pxAnimation, true,
                                                              false);
            // Freed only after drawing, which reads the item's pointers.
            g_pxItemPool->Deallocate(pxItem);
        }
        s_bIsFinalPass = false;
    }
    // Runs with an empty queue too, as Render can draw a model without queueing it.
    ZT_Platform_SkinEffect_CustomMeshRenderer::SubmitContexts();
}

uint32_t ZT_SkinEffect::GetQueuedCount()
{
    uint32_t uCount = 0;
    for (auto const* pxItem = ZT_SkinEffect_Local::g_pxFirstItem; pxItem; pxItem = pxItem->m_pxNext)
        ++uCount;
    return uCount;
}
