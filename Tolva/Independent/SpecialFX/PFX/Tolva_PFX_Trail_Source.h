#pragma once
// Tolva_PFX_Trail_Source: an effect's source of trails. It follows its own
// position with one trail, is laid once along a ray (trail flag bit 9) or
// the effect's spline, is given a path or a ray by game code, or is driven
// by a particle source (Tolva_PFX_Particle_Source::SetTrailSource), each
// particle drawing trail i of its index. Active trails are the first count
// entries; a removed trail keeps its object and ring for the next AddTrail.
//
//   Tolva_PFX_Trail_Source xSource(pxEffect, xPosition, xOrientation, uTrailHash);
//   bool bDraw = xSource.Update(true, nullptr);   // once a frame
//
// Threads: inside its effect's update task; not locked.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

#include <cstdint>
#include <memory>

class Tolva_PFX_Trail_Source : public Tolva_PFX_Source
{
public:
    Tolva_PFX_Trail_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                           uint32_t uTrailTemplateHash);
    ~Tolva_PFX_Trail_Source() override = default;

    // Lays or follows, ages and prepares the trails; whether any is active.
    bool Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline) override;
    void Render() override;
    void Stop(bool bImmediately) override;
    void Restart() override;
    void ExpandBoundingBox(Tolva_Bounding_Box& rxBox, float fSeconds) const override;
    bool IsRunning() const override { return m_uCount > 0; }
    void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bMoveElements) override;
    void SetAge(float) override {}
    void Pregenerate(float) override {}
    void UpdatePhotons(std::vector<Tolva_Photon*>&, uint32_t&) const override {}
    bool GetRandomSpawnPosition(Tolva_Vector_3& rxOut, float fTime) const override;
    uint32_t GetRenderSortKey(uint32_t uSourceIndex, bool bWithDistance) const override;

    // Drops every trail and makes n new ones, none active.
    void SetMaxTrails(uint32_t uCount);
    void DeleteTrails();
    void ClaimPlatformRenderdata(uint32_t uIndex);
    void SetAlpha(float fAlpha);
    void RemoveAllTrails() { m_uCount = 0; }
    // The trail goes just past the active ones; the others keep their order.
    void RemoveTrail(uint32_t uIndex);
    // The next trail starts at the position (nothing when all are active).
    void AddTrail(Tolva_Vector_3 const& rxPosition);
    // As AddTrail, with the new trail moved to index uIndex (the rest move up).
    void AddTrailAt(uint32_t uIndex, Tolva_Vector_3 const& rxPosition);
    void UpdateTrail(uint32_t uIndex, Tolva_Vector_3 const& rxPosition);
    void SetPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides);
    void SetRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxVector);
    void SetParticleDriven(bool b) { m_bParticleDriven = b; }

    Tolva_PFX_Trail_Template const* GetTrailTemplate() const { return m_pxTrailTemplate; }
    uint32_t GetNumTrails() const { return m_uSize; }
    uint32_t GetCount() const { return m_uCount; }
    Tolva_PFX_Trail* GetTrail(uint32_t uIndex) const { return uIndex < m_uSize ? m_apxTrails[uIndex].get() : nullptr; }
    bool IsParticleDriven() const { return m_bParticleDriven; }
    bool IsLaid() const { return m_bLaid; }
    bool IsPathGiven() const { return m_bPathGiven; }

private:
    Tolva_Vector_3 GetHeadSide() const;
    void LayOrFollow(Tolva_Spline<Tolva_Vector_3> const* pxSpline);
    void AgeAndPrepare();

    std::unique_ptr<std::unique_ptr<Tolva_PFX_Trail>[]> m_apxTrails;
    uint32_t m_uSize = 0;
    uint32_t m_uCount = 0;
    bool m_bParticleDriven = false;
    bool m_bLaid = false;
    bool m_bPathGiven = false;
    Tolva_PFX_Trail_Template const* m_pxTrailTemplate = nullptr;
};
