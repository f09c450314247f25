#pragma once
// Tolva_Platform_SkinDecal_Instance: a skin decal on this platform. Its
// first step (the "ObjectDecal" worker) clips each skin's triangles against
// the decal box into one result per skin slot (at most 1,024 vertices and
// 3,072 indices: a triangle that would pass either ends that slot); its
// second step (main thread) places each result in the shared vertex ring
// and the index ring lent to (animation, slot), evicting final instances
// from the head of the list while there is no room, and keeps where it went.
// A result that still finds no room is dropped. Freeing the instance gives
// its ring blocks back, which is why only instances without any may go out
// of order.
//
// Threads: Process state 0 on the worker (own data and read-only skins);
// everything else on the main thread.
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_DecalTriClipper.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"

#include <memory>

class Tolva_Platform_SkinDecal_Instance : public Tolva_ObjectDecal_Instance
{
public:
    static constexpr uint32_t kuSlots = Tolva_ObjectDecal_CreationParams::kuMaxSkins;
    static constexpr uint32_t kuMaxVertices = 1024;
    static constexpr uint32_t kuMaxIndices = 3072;

    struct StateResult
    {
        Tolva_Platform_SkinDecal_Vertex m_axVertices[kuMaxVertices];
        uint16_t m_auIndices[kuMaxIndices];
        uint32_t m_uVertexCount = 0;
        uint32_t m_uIndexCount = 0;
        uint32_t m_uMaterialID = 0;

        // Appends a clipped polygon (strip order) as a strip of triangles,
        // every second one turned; false (nothing added) past either limit.
        bool AddDecal(Tolva_DecalClipVertex const* pxPolygon, uint32_t uCount, uint16_t const auAxisU[3],
                      uint16_t const auAxisV[3], float fCreationTime);
    };

    struct StateFinal
    {
        StateFinal() = default;
        StateFinal(StateFinal const&) = delete;
        StateFinal& operator=(StateFinal const&) = delete;
        // Gives both blocks back to their rings.
        ~StateFinal();
        // Draws this block and the blocks of the following instances that
        // continue it; answers how many following instances it went past.
        uint32_t Render(uint32_t uSlot, Tolva_ObjectDecal_Instance* pxNext) const;
        // Whether its rings are the renderer side's current ones (not freed
        // by a shut-down or a new start since).
        bool HasCurrentRings() const;

        Tolva_Platform_ObjectDecal_System::IndexRing* m_pxIndexRing = nullptr;
        Tolva_Platform_ObjectDecal_System::VertexRing* m_pxVertexRing = nullptr;
        uint32_t m_uIndexStart = 0;
        uint32_t m_uVertexStart = 0;
        uint32_t m_uIndexCount = 0;
        uint32_t m_uVertexCount = 0;
        uint32_t m_uMaterialID = 0;
        uint32_t m_uGeneration = 0;   // of the rings the blocks came from
    };

    explicit Tolva_Platform_SkinDecal_Instance(Tolva_ObjectDecal_CreationParams const& rxParams);
    ~Tolva_Platform_SkinDecal_Instance() override;

    void Process() override;
    uint32_t Render() override;
    bool IsSafeToDeleteOutOfOrder() const override;

    void CalculateDecalResult();
    void CalculateDecalFinal(uint32_t uSlot);

    StateResult const* GetResult(uint32_t uSlot) const { return m_apxResults[uSlot % kuSlots].get(); }
    StateFinal const* GetFinal(uint32_t uSlot) const { return m_apxFinals[uSlot % kuSlots].get(); }

private:
    std::unique_ptr<StateInit> m_pxInit;
    std::unique_ptr<StateResult> m_apxResults[kuSlots];
    std::unique_ptr<StateFinal> m_apxFinals[kuSlots];
};
