#pragma once
// Tolva_PFX_Source: what an effect calls on each of its sources (particle
// sources here, trail sources too). Tolva_PFX_Particle_Source releases
// particles from its spawn volume at its template's rate, directions and
// speeds, keeps them in a plain array (at most 25), ages them and hands them
// to the motion update (Tolva_PFX_Effect::UpdateParticles).
//
//   Tolva_PFX_Particle_Source xSource(pxEffect, xPosition, xOrientation, uSourceHash, xVolume);
//   bool bDrawQuads = xSource.Update(true, nullptr);   // once a frame
//
// A source whose template is missing stays inert. Every draw comes from its
// effect's own generator (the shared one without an effect), in the order
// of the creation steps.
//
// Threads: inside its effect's update task (one task per effect at a time);
// nothing in a source is locked.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Volume.h"

#include <cstdint>
#include <vector>

class Tolva_Bounding_Box;
class Tolva_RGBA;
template <class T>
class Tolva_Graph;
class Tolva_Photon;
class Tolva_PFX_Effect;
class Tolva_PFX_Trail_Source;
struct Tolva_PFX_Particle_Template;
struct Tolva_PFX_Source_Template;

class Tolva_PFX_Source
{
public:
    Tolva_PFX_Source(Tolva_PFX_Effect* pxEffect, uint32_t uTemplateHash, Tolva_Vector_3 const& rxPosition,
                     Tolva_Matrix_3x3 const& rxOrientation)
        : m_pxEffect(pxEffect), m_uTemplateHash(uTemplateHash), m_xPosition(rxPosition), m_xOrientation(rxOrientation)
    {
    }
    virtual ~Tolva_PFX_Source() = default;
    Tolva_PFX_Source(Tolva_PFX_Source const&) = delete;
    Tolva_PFX_Source& operator=(Tolva_PFX_Source const&) = delete;

    // The frame's work; true when the source has quads to draw.
    virtual bool Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline) = 0;
    virtual void Render() = 0;
    virtual void Stop(bool bImmediately) = 0;
    virtual void Restart() = 0;
    virtual void ExpandBoundingBox(Tolva_Bounding_Box& rxBox, float fSeconds) const = 0;
    virtual bool IsRunning() const = 0;
    virtual void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bMoveParticles) = 0;
    virtual void SetAge(float fSeconds) = 0;
    virtual void Pregenerate(float fSeconds) = 0;
    virtual void UpdatePhotons(std::vector<Tolva_Photon*>& rxPhotons, uint32_t& ruIndex) const = 0;
    virtual bool GetRandomSpawnPosition(Tolva_Vector_3& rxOut, float fTime) const = 0;
    virtual uint32_t GetRenderSortKey(uint32_t uSourceIndex, bool bWithDistance) const = 0;

    Tolva_PFX_Effect* GetEffect() const { return m_pxEffect; }
    uint32_t GetTemplateHash() const { return m_uTemplateHash; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }

protected:
    Tolva_PFX_Effect* m_pxEffect;
    uint32_t m_uTemplateHash;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

class Tolva_PFX_Particle_Source : public Tolva_PFX_Source
{
public:
    // Flags.
    static constexpr uint8_t kucInRange = 1u << 0;
    static constexpr uint8_t kucBurstReleased = 1u << 1;
    // Presimulation steps read from data are capped at this.
    static constexpr uint32_t kuMaxPresimulationSteps = 64;

    Tolva_PFX_Particle_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                              uint32_t uSourceTemplateHash, Tolva_PFX_Volume const& rxVolume);
    ~Tolva_PFX_Particle_Source() override = default;

    bool Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline) override;
    // Draws the frame's quads through the effect (render queues).
    void Render() override;
    void Stop(bool bImmediately) override;
    void Restart() override;
    // Grows the box by how far the particles may get from the templates
    // alone: spawn volume, launch cone and speed with drag, accelerations,
    // noise, wind and size (Tolva_PFX_Particle_Source_Bounds.cpp).
    void ExpandBoundingBox(Tolva_Bounding_Box& rxBox, float fSeconds) const override;
    bool IsRunning() const override { return m_uCount > 0; }
    void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bMoveParticles) override;
    void SetAge(float fSeconds) override;
    void Pregenerate(float fSeconds) override;
    // One light per particle from the effect template's light graphs: the
    // photon at the index (made and appended when the list is short; a slot
    // left empty is skipped without using up the index).
    void UpdatePhotons(std::vector<Tolva_Photon*>& rxPhotons, uint32_t& ruIndex) const override;
    bool GetRandomSpawnPosition(Tolva_Vector_3& rxOut, float fTime) const override;
    uint32_t GetRenderSortKey(uint32_t uSourceIndex, bool bWithDistance) const override;

    // One particle born fTimeOffset seconds before this frame; whether one was made.
    bool CreateParticle(float fTimeOffset, bool bPlaySound);
    // The rate's particles of fDuration seconds, fOffset seconds older, without sound.
    void Generate(float fOffset, float fDuration);
    void RemoveParticle(uint32_t uIndex);
    // Also drops the particle's trail (or all trails).
    void RemoveAllParticles();
    // Each particle drives the trail of its index (Tolva_PFX_Particle_Source_Trails.cpp).
    void SetTrailSource(Tolva_PFX_Trail_Source* pxTrailSource);
    Tolva_PFX_Trail_Source* GetTrailSource() const { return m_pxTrailSource; }
    // Holds every live particle at one normalised age (0 to 1): effects that
    // set where in their life the particles stand from outside.
    void SetParticleAges(float fAge)
    {
        for (uint32_t u = 0; u < m_uCount; ++u)
            m_xParticles[u].m_fAge = fAge;
    }
    // The region new particles are released from (the source's frame).
    void SetVolume(Tolva_PFX_Volume const& rxVolume) { m_xVolume = rxVolume; }
    Tolva_PFX_Volume const& GetVolume() const { return m_xVolume; }
    void UpdateTemplates();
    Tolva_PFX_Source_Template const* GetSourceTemplate() const { return m_pxSourceTemplate; }
    Tolva_PFX_Particle_Template const* GetParticleTemplate() const { return m_pxParticleTemplate; }

    // The live particles, in array order.
    Tolva_PFX_Particle const* GetParticles() const { return m_xParticles.empty() ? nullptr : m_xParticles.data(); }
    Tolva_PFX_Particle_Extended const* GetExtendedParticles() const
    {
        return m_xExtended.empty() ? nullptr : m_xExtended.data();
    }
    uint32_t GetCount() const { return m_uCount; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(m_xParticles.size()); }
    // The particles a source of this template may hold: round(scale x maximum), at most 25.
    uint32_t GetParticleLimit() const;
    float GetAccumulator() const { return m_fAccumulator; }
    void SetAccumulator(float fValue) { m_fAccumulator = fValue; }
    float GetAge() const { return m_fAge; }
    uint8_t GetFlags() const { return m_ucFlags; }
    Tolva_Matrix_3x3 const& GetRandomTurn() const { return m_xRandomTurn; }
    Tolva_Matrix_3x3 const& GetBaseOrientation() const { return m_xBaseOrientation; }
    int32_t GetRenderVertexOffset() const { return m_iRenderVertexOffset; }

    // The bounds helpers. GetGraphMax raises the maxima of |x| and |y| over
    // the samples up to trunc((count - 1) x f), and the value at f when f < 1.
    static void GetGraphMax(Tolva_Graph<Tolva_Vector_3> const& rxGraph, float& rfMaxX, float& rfMaxY, float f);
    // The part of a life a graph is seen: 1 when its last sample shows, else
    // (i + 1) / (count - 1) for the last sample i that shows (0 for none or
    // a single sample). A size shows with both components above 0, a colour
    // with alpha above the threshold (the last sample's above 0), a value above 0.
    static float GetEffectiveGraphProportion(Tolva_Graph<Tolva_Vector_2> const& rxGraph);
    static float GetEffectiveGraphProportion(Tolva_Graph<Tolva_RGBA> const& rxGraph, float fThreshold);
    static float GetEffectiveGraphProportion(Tolva_Graph<float> const& rxGraph);
    // a t1^2 / 2 + a t1 (t - t1): accelerating for t1 seconds, then coasting to t.
    static float CalculateTravel(float a, float t1, float t) { return a * t1 * t1 * 0.5f + a * t1 * (t - t1); }
    // Each positive component to the box's maximum on its axis, else to its minimum.
    static void ApplyGravity(Tolva_Bounding_Box& rxBox, Tolva_Vector_3 const& rxVector);

    // The random turn of angles (x, y, z): about y, then x, then z.
    static Tolva_Matrix_3x3 MakeRandomTurn(float fX, float fY, float fZ);

private:
    float GetTimeStep() const;
    void UpdateTrails() const;
    // The new particle at uIndex starts trail uIndex; a removed one's trail goes with it.
    void AddTrailFor(uint32_t uIndex, Tolva_Vector_3 const& rxPosition) const;
    void RemoveTrailFor(uint32_t uIndex) const;
    bool TrailTemplateStopsAtOnce() const;
    // Bounds steps: the launch reach and the forces' travel.
    void ExpandByForces(Tolva_Bounding_Box& rxBox, float fPart, float T, float fDragQ) const;
    void ExpandByLaunch(Tolva_Bounding_Box& rxBox, float fPart, float T, float fDragQ) const;
    float GetBoundsHorizon() const;
    // The drag's per-frame keep q of the bounds (negative without drag).
    float GetBoundsDragFactor() const;
    float GetReleaseRate() const;
    float GetMaxLifetime() const;
    void AgeParticles(float fDeltaTime);
    // The distance from a point to the spawn volume (0 inside a box).
    float GetDistanceToVolume(Tolva_Vector_3 const& rxPoint) const;
    // Whether an active camera is within the far cull distance (scaled by the
    // camera's zoom over the level-of-detail multiplier); pregenerates on
    // coming into range when the effect template asks.
    void UpdateRange();
    // While the frame's vertex buffer is mapped: each particle's look from
    // the render maths, then its quads for every active camera (the first
    // vertex goes to the render vertex offset, -1 when none was written).
    void PrepareRenderData();
    // Mesh particles go to the mesh queues, one run per stretch of equal skins.
    void QueueMeshRuns() const;
    void Release(float fDeltaTime);
    // Creates the accumulator's whole particles, each fOffset + accumulator /
    // rate old; stops once the source is full and drops what is left.
    void SpendAccumulator(float fRate, float fOffset, bool bPlaySound);
    bool InsertParticle(uint32_t& ruIndex);
    void LaunchParticle(Tolva_PFX_Particle& rxParticle, float fBirthAge, Tolva_Vector_3 const& rxEmitterVelocity) const;
    void Presimulate(Tolva_PFX_Particle& rxParticle, float fTimeOffset, float fLifetime) const;

    Tolva_PFX_Volume m_xVolume;
    Tolva_Matrix_3x3 m_xBaseOrientation;
    Tolva_Matrix_3x3 m_xRandomTurn;
    std::vector<Tolva_PFX_Particle> m_xParticles;
    std::vector<Tolva_PFX_Particle_Extended> m_xExtended;
    uint32_t m_uCount = 0;
    Tolva_PFX_Source_Template* m_pxSourceTemplate = nullptr;
    Tolva_PFX_Particle_Template* m_pxParticleTemplate = nullptr;
    float m_fAccumulator = 0.0f;
    float m_fAge = 0.0f;
    float m_fUnusedCopy = 0.0f;
    float m_fReleaseMultiplier = 1.0f;
    uint8_t m_ucFlags = 0;
    int32_t m_iRenderVertexOffset = -1;
    Tolva_PFX_Trail_Source* m_pxTrailSource = nullptr;
};
