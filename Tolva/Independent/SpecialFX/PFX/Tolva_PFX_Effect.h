#pragma once
// Tolva_PFX_Effect: one playing particle effect as the world objects that
// place effects see it (collision plane, spline, age, render type), and
// Tolva_PFX_EffectHost, the installable door to the particle system that
// creates, finds, restarts, stops and moves effects by handle. The effects
// themselves are not run here yet: by default the host makes no effect
// (every Create answers 0, as a full system does) and tests install
// recording fakes.
//
//   Tolva_PFX_EffectHost::Set(&xFake);
//   unsigned int uHandle = Tolva_PFX_EffectHost::Get().Create(xPos, xOri, uHash, nullptr, 15, uGuid, &xFunctor);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

struct Tolva_PFX_Volume;
struct Tolva_PFX_Effect_Template;

class Tolva_PFX_Effect
{
public:
    // The render type is the top four bits of the 16-bit flags.
    static constexpr uint16_t kusRenderTypeMask = 0xF000u;

    virtual ~Tolva_PFX_Effect() = default;

    void SetCollisionPlane(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxNormal)
    {
        m_xPlanePoint = rxPoint;
        m_xPlaneNormal = rxNormal;
    }
    // The spline is not owned: the placing entity keeps it alive.
    void SetSpline(Tolva_Spline<Tolva_Vector_3> const* pxSpline, bool bLoop)
    {
        m_pxSpline = pxSpline;
        m_bSplineLoops = bLoop;
    }
    // A fraction of the template's life, 0 to 1.
    void SetAge(float fAge) { m_fAge = fAge; }
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }

    Tolva_Vector_3 const& GetPlanePoint() const { return m_xPlanePoint; }
    Tolva_Vector_3 const& GetPlaneNormal() const { return m_xPlaneNormal; }
    Tolva_Spline<Tolva_Vector_3> const* GetSpline() const { return m_pxSpline; }
    bool GetSplineLoops() const { return m_bSplineLoops; }
    float GetAge() const { return m_fAge; }

private:
    Tolva_Vector_3 m_xPlanePoint{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xPlaneNormal{0.0f, 0.0f, 0.0f};
    Tolva_Spline<Tolva_Vector_3> const* m_pxSpline = nullptr;
    bool m_bSplineLoops = false;
    float m_fAge = 0.0f;
    uint16_t m_usFlags = 0;
};

// Set up a new effect before Create hands its handle back.
class Tolva_PFX_Effect_PostCreateFunctor
{
public:
    virtual ~Tolva_PFX_Effect_PostCreateFunctor() = default;
    virtual void PostCreate(Tolva_PFX_Effect* pxEffect) = 0;
};

class Tolva_PFX_EffectHost
{
public:
    // Bit 1 of an effect template's flags: it starts again when its life is over.
    static constexpr unsigned int kuTemplateFlagRepeats = 1u << 1;

    virtual ~Tolva_PFX_EffectHost() = default;

    // The effect template of the hash (override maps applied), null when none.
    virtual Tolva_PFX_Effect_Template const* GetEffectTemplate(unsigned int uHash);
    // A new effect's handle: 0 for hash 0, a full system or a template that
    // fails; otherwise the functor's PostCreate has run on the effect.
    virtual unsigned int Create(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                Tolva_PFX_Volume const* pxVolume, uint16_t usFlags, unsigned int uOwnerGuid,
                                Tolva_PFX_Effect_PostCreateFunctor* pxFunctor);
    // The live effect of the handle; null once it has run out.
    virtual Tolva_PFX_Effect* GetEffect(unsigned int uHandle);
    virtual void StartEffect(unsigned int uHandle);
    virtual void StopEffect(unsigned int uHandle, bool bForget);
    virtual void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                   bool bFlag);
    virtual float GetEffectAge(unsigned int uHandle);
    // Hides or shows the effect for the part it hangs on (a strobe).
    virtual void SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible);

    // Null restores the default (no effects); the object is not owned.
    static void Set(Tolva_PFX_EffectHost* pxHost);
    static Tolva_PFX_EffectHost& Get();
};
