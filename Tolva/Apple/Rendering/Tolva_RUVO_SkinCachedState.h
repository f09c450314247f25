#pragma once
// SkinCachedState: the bindings the direct skin path still owes a draw. It
// belongs to one command buffer or child command buffer at a time and holds
// seven groups, each a changed flag and its values, bound in this order:
// frame constants, per-skin constants (bones and unpack constants), SH
// constants, material constants, transparent constants (textures, bones,
// unpack and SH constants, fog constants), geometry, pipeline. Setting a
// group for another buffer first re-targets the record to that buffer and
// clears every flag; BindConstantsWithCaching binds the flagged groups and
// clears their flags.
//
//   SkinCachedState& rxState = SkinCachedState::Get();   // this thread's
//   rxState.SetGeometry(rxChild, pxVertices, pxIndices);
//   rxState.BindConstantsWithCaching(rxChild);
//
// Threads: every recording thread has its own record (Get); Reset on any
// thread makes every record start again at its next use.
#include <atomic>
#include <cstdint>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"

namespace mtl
{
class Buffer;
class CommandBuffer;
class ChildCommandBuffer;
class ImmutableConstantBuffer_Base;
class Pipeline;
class Texture;
}  // namespace mtl
class Tolva_Animation;
class Tolva_SphericalHarmonics_Order2_RGB;
class Tolva_Vector_3;
struct Tolva_MaterialResponse;

class SkinCachedState
{
public:
    using Material = Tolva_MaterialResponse const*;
    enum Group : uint32_t
    {
        kFrameConstants,
        kPerSkin,
        kSH,
        kMaterial,
        kTransparent,
        kGeometry,
        kPipeline,
        kNumGroups,
    };

    // The calling thread's record.
    static SkinCachedState& Get();
    // Every record clears its flags and forgets its buffer at its next use.
    static void ResetAll() { s_uGeneration.fetch_add(1, std::memory_order_acq_rel); }

    // Re-targets to the buffer and clears every flag.
    void Retarget(mtl::CommandBuffer& rxBuffer) { Target(&rxBuffer, nullptr, true); }
    void Retarget(mtl::ChildCommandBuffer& rxBuffer) { Target(nullptr, &rxBuffer, true); }
    // Clears every flag and forgets the buffer.
    void Forget() { Target(nullptr, nullptr, true); }

    // B: mtl::CommandBuffer or mtl::ChildCommandBuffer.
    template <class B>
    void SetFrameConstants(B& rxBuffer, uint32_t uSlot);
    template <class B>
    void SetPerSkin(B& rxBuffer, Tolva_Animation const* pxAnimation, mtl::ImmutableConstantBuffer_Base const* pxUnpack);
    // Writes the constants into the buffer's memory now; the group (and the
    // transparent group) binds that copy.
    template <class B>
    void SetSH(B& rxBuffer, Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
               Tolva_SphericalHarmonics_Order2_RGB const& rxSecond, Tolva_Vector_3 const& rxFirstDirection,
               Tolva_Vector_3 const& rxSecondDirection, int32_t iCubemapIndex);
    template <class B>
    void SetMaterial(B& rxBuffer, uint32_t uSlot, Material pxMaterial, Material pxSecondMaterial,
                     Tolva_Animation const* pxAnimation);
    template <class B>
    void SetTransparent(B& rxBuffer, mtl::Texture const* pxRefraction, mtl::Texture const* pxDepth,
                        mtl::Texture const* pxCubemap, Tolva_Animation const* pxAnimation,
                        mtl::ImmutableConstantBuffer_Base const* pxUnpack);
    template <class B>
    void SetGeometry(B& rxBuffer, mtl::Buffer const* pxVertices, mtl::Buffer const* pxIndices);
    template <class B>
    void SetPipeline(B& rxBuffer, mtl::Pipeline* pxPipeline);
    template <class B>
    void BindConstantsWithCaching(B& rxBuffer);

    bool IsChanged(Group eGroup) const { return m_abChanged[eGroup]; }
    mtl::CommandBuffer* GetCommandBuffer() const { return m_pxBuffer; }
    mtl::ChildCommandBuffer* GetChildCommandBuffer() const { return m_pxChild; }
    mtl::Pipeline* GetPipeline() const { return m_pxPipeline; }

private:
    // Re-targets when the buffer is not this record's, after ResetAll, or
    // when bAlways.
    void Target(mtl::CommandBuffer* pxBuffer, mtl::ChildCommandBuffer* pxChild, bool bAlways);
    void Own(mtl::CommandBuffer& rxBuffer) { Target(&rxBuffer, nullptr, false); }
    void Own(mtl::ChildCommandBuffer& rxBuffer) { Target(nullptr, &rxBuffer, false); }
    template <class B>
    void BindGroup(B& rxBuffer, Group eGroup);

    static inline std::atomic<uint32_t> s_uGeneration{0};

    mtl::CommandBuffer* m_pxBuffer = nullptr;
    mtl::ChildCommandBuffer* m_pxChild = nullptr;
    uint32_t m_uGeneration = 0;
    bool m_abChanged[kNumGroups] = {};

    uint32_t m_uFrameSlot = 2;
    Tolva_Animation const* m_pxBonesAnimation = nullptr;
    mtl::ImmutableConstantBuffer_Base const* m_pxUnpack = nullptr;
    mtl::DynamicConstantBuffer<Tolva_RUVO_SHConstants> m_xSH;
    uint32_t m_uMaterialSlot = 1;
    Material m_pxMaterial = nullptr;
    Material m_pxSecondMaterial = nullptr;
    Tolva_Animation const* m_pxMaterialAnimation = nullptr;
    mtl::Texture const* m_pxRefraction = nullptr;
    mtl::Texture const* m_pxDepth = nullptr;
    mtl::Texture const* m_pxCubemap = nullptr;
    mtl::Buffer const* m_pxVertices = nullptr;
    mtl::Buffer const* m_pxIndices = nullptr;
    mtl::Pipeline* m_pxPipeline = nullptr;
};
