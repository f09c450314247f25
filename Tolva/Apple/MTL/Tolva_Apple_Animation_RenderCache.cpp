// The bone cache's device half: blocks in the recording command buffer's
// per-frame constant memory.
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Apple_Animation_RenderCache_Local
{
namespace
{
// The bone limit and the bone array must hold the same number of floats, 12 per bone. Changing one
// without the other stops the build here.
static_assert(Tolva_Platform_Animation_RenderCache::kuMaxBones * 12 ==
              sizeof(Tolva_RUVO_BoneBuffer::m_afBones) / sizeof(float));

// A bone block of any size the capacity asks, bound like a dynamic block.
class BoneBlock : public mtl::DynamicConstantBuffer<Tolva_RUVO_BoneBuffer>
{
public:
    template <class B>
    void* Allocate(B& rxBuffer, uint32_t uBytes)
    {
        // Takes uBytes instead of the size of the whole struct, so a small skin uses only the
        // memory its capacity asks for.
        return Take(AllocateMemory(rxBuffer, uBytes));
    }
    // Aims the block at memory allocated earlier, so that another command buffer can bind it
    // without a new allocation.
    void Point(MTL::Buffer* pxBuffer, uint32_t uOffset)
    {
        m_pxBuffer = pxBuffer;
        m_uOffset = uOffset;
    }
};
}  // namespace
}  // namespace Tolva_Apple_Animation_RenderCache_Local

// One mutex serves all caches, so two skins filling their blocks at the same moment wait for each
// other.
Tolva_Mutex& Tolva_Platform_Animation_RenderCache::GetCreateMutex()
{
    static Tolva_Mutex ls_xCreateCBMutex;
    return ls_xCreateCBMutex;
}

// Only settles the capacity; UpdateAndBindOn takes the memory itself. False means the skin goes
// without a block this frame.
bool Tolva_Platform_Animation_RenderCache::AllocateConstantBuffer(uint32_t uBoneCount)
{
    if (uBoneCount > kuMaxBones)
    {
        Tolva_CommandConsole::Printf("Bone cache: a skin of %u bones is refused (at most %u)\n", uBoneCount,
                                     kuMaxBones);
        return false;
    }
    // The extra unit is for the root transform in front of the bones: 20 bones need 21 units.
    uint32_t const uNeeded = uBoneCount * kuBytesPerBone + kuBytesPerBone;
    // Grows at once but shrinks only below half use. With 41 units held, a need of 21 keeps them
    // (42 is not below 41), while a need of 20 shrinks to 20.
    if (m_uCapacity < uNeeded || uNeeded * 2 < m_uCapacity)
        m_uCapacity = uNeeded;
    return true;
}

void Tolva_Platform_Animation_RenderCache::FillConstantBuffer(void* pBlock,
                                                              Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                              Tolva_Animation const& rxAnimation) const
{
    if (!m_uCapacity || !pBlock)
        return;
    float* const pfOut = static_cast<float*>(pBlock);
    // The root fills floats 0 to 11, so bone 0 starts at float 12.
    Tolva_Animation_ModelSpaceTransforms::WriteRows(rxTransforms.m_xRoot, pfOut);
    Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(pfOut + 12, rxAnimation, false);
}

template <class B>
MTL::Buffer* Tolva_Platform_Animation_RenderCache::UpdateAndBindOn(B& rxBuffer, Tolva_Animation const& rxAnimation,
                                                                   bool bBind)
{
    using namespace Tolva_Apple_Animation_RenderCache_Local;
    if (m_uFrameStamp.load(std::memory_order_acquire) != GetBoneFrameCount())
    {
        Tolva_ScopedMutex xLock(GetCreateMutex());
        uint32_t const uFrame = GetBoneFrameCount();
        // Tested again under the lock, because another thread may have filled the block while this
        // one waited.
        if (m_uFrameStamp.load(std::memory_order_acquire) != uFrame)
        {
            // Cleared first, so a refused skin or a failed allocation leaves null and not last
            // frame's memory. The stamp is stored even then, so the next attempt comes with the
            // next frame.
            m_pxBuffer = nullptr;
            m_uOffset = 0;
            m_pBlock = nullptr;
            if (AllocateConstantBuffer(rxAnimation.GetBoneCount()))
            {
                BoneBlock xBlock;
                if (void* const pBlock = xBlock.Allocate(rxBuffer, GetAllocationSize()))
                {
                    FillConstantBuffer(pBlock, rxAnimation.GetModelSpaceTransforms(), rxAnimation);
                    m_pxBuffer = xBlock.GetBuffer();
                    m_uOffset = xBlock.GetOffset();
                    m_pBlock = pBlock;
                }
            }
            // Published last: callers that skip the lock see a finished block.
            m_uFrameStamp.store(uFrame, std::memory_order_release);
        }
    }
    if (bBind)
    {
        // Every caller that asks binds for itself, including one that found the block already
        // filled, because bindings belong to a command buffer.
        BoneBlock xBlock;
        xBlock.Point(m_pxBuffer, m_uOffset);
        rxBuffer.CmdBindConstantBuffer(xBlock);
    }
    return m_pxBuffer;
}

MTL::Buffer* Tolva_Platform_Animation_RenderCache::UpdateAndBind(mtl::CommandBuffer& rxBuffer,
                                                                 Tolva_Animation const& rxAnimation, bool bBind)
{
    return UpdateAndBindOn(rxBuffer, rxAnimation, bBind);
}

MTL::Buffer* Tolva_Platform_Animation_RenderCache::UpdateAndBind(mtl::ChildCommandBuffer& rxBuffer,
                                                                 Tolva_Animation const& rxAnimation, bool bBind)
{
    return UpdateAndBindOn(rxBuffer, rxAnimation, bBind);
}
