#pragma once
// Tolva_PFX_Effect: one playing particle effect as the world objects that
// place effects see it (collision plane, spline, age, render type), and
// Tolva_PFX_EffectHost, the installable door to the particle system that
// creates, finds, restarts, stops and moves effects by handle. By default
// the host is the particle system (Tolva_PFX_System); tests install
// recording fakes.
//
//   Tolva_PFX_EffectHost::Set(&xFake);
//   unsigned int uHandle = Tolva_PFX_EffectHost::Get().Create(xPos, xOri, uHash, nullptr, 15, uGuid, &xFunctor);
//
// Threads: an effect is created, commanded and deleted on the main thread;
// its Update runs on one thread a frame (an update task's worker, or the
// main thread for main-thread effects), which alone steps its generator.
// The visible-camera mask is read from any thread.
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct Tolva_PFX_Volume;
struct Tolva_PFX_Effect_Template;
struct Tolva_PFX_Particle;
class Tolva_PFX_Source;
class Tolva_PFX_Particle_Source;
struct Tolva_PFX_Particle_Extended;
struct Tolva_PFX_Particle_Template;
struct Tolva_PFX_Source_Template;
class Tolva_PFX_Trail;
struct Tolva_PFX_Trail_Template;
struct Tolva_PFX_Lighting;
class Tolva_Photon;

class Tolva_PFX_Effect
{
public:
    // The render type is the top four bits of the 16-bit flags.
    static constexpr uint16_t kusRenderTypeMask = 0xF000u;
    // Creation flags.
    // Effect template flags.
    static constexpr uint32_t kuTemplateFlagCarryParticles = 1u << 3;
    static constexpr uint32_t kuTemplateFlagPregenerate = 1u << 6;
    static constexpr uint32_t kuTemplateFlagLightPerParticle = 1u << 8;
    static constexpr uint32_t kuTemplateFlagHUD = 1u << 9;
    static constexpr uint32_t kuTemplateFlagMainThread = 1u << 11;
    static constexpr uint32_t kuTemplateFlagHUDRender = 1u << 12;
    static constexpr uint32_t kuTemplateFlagProjectRender = 1u << 13;
    static constexpr uint32_t kuTemplateFlagLightFarFade = 1u << 14;
    static constexpr uint32_t kuTemplateFlagLightOffWhenStopping = 1u << 15;
    static constexpr uint32_t kuTemplateFlagLightNearFade = 1u << 16;
    // Render types.
    static constexpr uint32_t kuRenderTypeHUD = 1;
    static constexpr uint32_t kuRenderTypeSkybox = 2;
    static constexpr uint32_t kuRenderTypeProject = 3;
    // Creation flags.
    static constexpr uint16_t kusCreateCameraMask = 0x000Fu;
    static constexpr uint16_t kusCreateNoLights = 0x0020u;
    static constexpr uint16_t kusCreateCarryParticles = 0x0040u;
    static constexpr uint16_t kusCreateDormantOnFinish = 0x0080u;
    static constexpr uint16_t kusCreateDormant = 0x0100u;
    static constexpr uint16_t kusCreateHUD = 0x0200u;
    static constexpr uint16_t kusCreateMainThread = 0x0400u;
    static constexpr uint16_t kusCreateThreadSafeBox = 0x0800u;
    enum State : uint32_t
    {
        STATE_PLAYING = 0,
        STATE_STOPPING = 1,
        STATE_DORMANT = 2,
        STATE_DEAD = 3,
    };

    // A detached effect (no handle, not run by the system): test fakes.
    Tolva_PFX_Effect() = default;
    // A system effect: registered under the next handle (Tolva_PFX_System).
    explicit Tolva_PFX_Effect(uint16_t usCreationFlags);
    // Gives back the template's use, leaves the template's group.
    virtual ~Tolva_PFX_Effect();
    Tolva_PFX_Effect(Tolva_PFX_Effect const&) = delete;
    Tolva_PFX_Effect& operator=(Tolva_PFX_Effect const&) = delete;

    // Takes the template of the hash (override maps applied) and starts (or,
    // with creation flag 0x100, waits dormant). Dead without a template or
    // without source records.
    void InitialiseFromTemplate(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                Tolva_PFX_Volume const* pxVolume, uint16_t usCreationFlags, unsigned int uOwnerGuid);
    void Start()
    {
        if (m_uState != STATE_PLAYING)
            OnStart();
    }
    void OnStart();
    void Stop(bool bImmediately);
    void OnFinish();
    void ProcessDeferredCommand(uint32_t uCode, float fValue);
    void SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bCarry);
    // Draws every source at once, last source first, unless the effect has
    // none or is hidden by its attachment (the frame's passes draw the
    // sources the update queued instead).
    virtual void Render();
    // One frame of dt seconds: swept bounds, camera visibility, the age over
    // the template's duration (a looping template restarts a playing effect,
    // otherwise it stops), lighting, the sources, and a stopping effect
    // finishes once no source runs and no sound plays. Runs on an update
    // task's worker or, for main-thread effects, in the late update.
    virtual void Update(float fDeltaTime);

    // The frame's side work, on the main thread (Tolva_PFX_Effect_Frame.cpp).
    // The cameras that see the effect (bit i for camera i); occlusion answers
    // are kept for 15 to 25 frames.
    uint8_t UpdateCameraFlags();
    uint8_t GetVisibleCameraMask() const { return m_ucVisibleCameraMask.load(std::memory_order_acquire); }
    void SetDesiredCameraFlags(uint8_t ucMask)
    {
        m_usCreationFlags = static_cast<uint16_t>((m_usCreationFlags & ~kusCreateCameraMask) | (ucMask & kusCreateCameraMask));
    }
    uint32_t GetVisibilityCacheFrame() const { return m_uVisibilityCacheFrame; }
    // The lighting at the place the effect is first seen, once.
    void UpdateLighting();
    Tolva_RGBA GetLightingColour() const;
    Tolva_RGBA GetLightingColourWithoutSun() const;
    Tolva_SphericalHarmonics_Order2_RGB GetLightingSH(bool bWithSun) const;
    bool HasLighting() const { return m_pxLighting != nullptr; }
    // The template's sound: started when in range and under its instance
    // limit (tried again each frame), following the effect, stopped when
    // the effect stops or leaves the sound's range.
    void UpdateSound();
    void StartSound();
    void StopSound(bool bImmediately);
    int GetSoundHandle() const { return m_iSoundHandle; }
    bool IsSoundPending() const { return m_bSoundPending; }
    // The dynamic lights; false when the effect needs none any more.
    virtual bool UpdatePhotons();
    void InitialisePhotons();
    void ShutdownPhotons();
    std::vector<Tolva_Photon*> const& GetLights() const { return m_xLights; }
    // Bounds: the local box swept over the positions of the last one to two
    // particle lifetimes.
    void SetBoundingBox(Tolva_Bounding_Box const& rxBox);
    void CalculateBoundingBox();
    Tolva_Bounding_Box const& GetBoundingBox() const { return m_xBoundingBox; }
    Tolva_Bounding_Box const& GetLocalBoundingBox() const { return m_xLocalBox; }
    float GetBoundingRadius() const { return m_fBoundingRadius; }
    bool IsBoundingBoxValid() const { return m_bBoxValid; }
    // The copy renderers read (creation flag 0x800), else null.
    Tolva_Bounding_Box const* GetThreadSafeBB() const
    {
        return (m_usCreationFlags & kusCreateThreadSafeBox) ? &m_xThreadSafeBox : nullptr;
    }
    void UpdateThreadSafeBB() { m_xThreadSafeBox = m_xBoundingBox; }
    float GetLongestParticleLife() const { return m_fLongestParticleLife; }
    bool IsSweptTracking() const { return m_bSweptTracking; }
    void Pregenerate();
    bool IsPregenerationPending() const { return m_bPregenerationPending; }
    bool WasVisibleAtLastUpdate() const { return m_bVisibleLastUpdate; }
    bool IsListedForThreadedUpdate() const { return m_bListed; }
    void SetListedForThreadedUpdate() { m_bListed = true; }
    bool HasMeshParticles() const { return m_bHasMeshParticles; }
    bool IsLightingRequested() const { return m_bLightingRequested; }
    // The generator this effect's sources draw from: seeded from the shared
    // generator on the main thread at construction, stepped only by the
    // thread that updates the effect.
    Tolva_RandomGenerator& GetRandomGenerator() const { return m_xRandom; }
    void SetReleaseRateScale(float fScale) { m_fReleaseRateScale = fScale < 0.0f ? 0.0f : (fScale > 1.0f ? 1.0f : fScale); }
    void SetInitialSpeedScale(float fScale) { m_fSpeedScale = fScale; }
    void SetScale(float fScale) { m_fSizeScale = fScale; }
    // The source an effect makes for one of its template's particle records;
    // kinds of effect with their own sources answer those.
    virtual Tolva_PFX_Particle_Source* CreateParticleSource(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                            Tolva_PFX_Volume const& rxVolume);

    // One time step of a source's particles, in place: spline following,
    // flight, bounces on the plane, one acceleration, noise, drag toward the
    // wind (Tolva_PFX_Effect_Motion.cpp). The plane normal is of unit length;
    // the extended array and the particle template may be null.
    static void UpdateParticles(Tolva_PFX_Particle* pxParticles, Tolva_PFX_Particle_Extended* pxExtended, uint32_t uCount,
                                Tolva_PFX_Source_Template const& rxSource, bool bBounce, Tolva_Vector_3 const& rxPlanePoint,
                                Tolva_Vector_3 const& rxPlaneNormal, bool bAttract, Tolva_Vector_3 const& rxAttractPoint,
                                Tolva_Vector_3 const& rxWind, float fSizeScale, float fDeltaTime, float fNoiseTime,
                                Tolva_PFX_Particle_Template const* pxParticle, Tolva_Matrix_3x3 const& rxOrientation,
                                Tolva_Spline<Tolva_Vector_3> const* pxSpline);
    // Noise is always the gradient noise.
    static bool GetUseSimplexNoise() { return false; }
    // The share of the velocity a drag coefficient keeps over dt seconds:
    // q / (30 dt + q - 30 dt q) with q = max(1 - c / 30, 0); 0 when that is not above 0.
    static float GetDragRetention(float fDrag, float fDeltaTime);
    // The render maths of one particle (Tolva_PFX_Effect_RenderMaths.cpp):
    // colours are (r, g, b, a), sizes half-extents, angles radians; corners
    // run (-1, -1), (1, -1), (1, 1), (-1, 1) in quad units.
    static void GetInitialParticleColour(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                         float afColour[4]);
    static void CalculateParticleColour(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                        float const afLighting[3], float afColour[4], bool bCameraRelative,
                                        Tolva_Vector_3 const& rxCamera, float fFarScale, float fNearScale);
    static Tolva_Vector_2 CalculateParticleSize(float fSizeScale, Tolva_PFX_Particle const& rxParticle,
                                                Tolva_PFX_Particle_Template const& rxTemplate);
    static float CalculateParticleAngle(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate);
    static void CalculateParticleDimensions(Tolva_Matrix_3x3 const& rxEffectOrientation, Tolva_PFX_Particle const& rxParticle,
                                            Tolva_PFX_Particle_Template const& rxTemplate, Tolva_Vector_3 const& rxCameraRight,
                                            Tolva_Vector_3 const& rxCameraUp, Tolva_Vector_3& rxRight, Tolva_Vector_3& rxUp,
                                            float fAngle);
    // Frame coordinates (u, v) per corner for the first and the second frame.
    static void CalculateParticleTextureCoords(float aafA[4][2], float aafB[4][2], float& rfCrossfade,
                                               Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                               Tolva_Vector_2& rxSize, Tolva_Vector_3 const& rxCamera);
    // The sprite row (0 to 7) of an eight-direction particle seen from the camera.
    static uint32_t GetEightDirectionRow(Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxFromCamera);
    static void CalculateParticlePosition_Rotated(Tolva_Vector_3 axCorners[4], Tolva_PFX_Particle const& rxParticle,
                                                  Tolva_PFX_Particle_Template const& rxTemplate, float fAngle,
                                                  Tolva_Vector_2 const& rxSize, Tolva_Vector_3 const& rxRight,
                                                  Tolva_Vector_3 const& rxUp, bool bCameraRelative, Tolva_Vector_3 const& rxCamera);
    static void CalculateParticlePosition_Blurred(Tolva_Vector_3 axCorners[4], Tolva_PFX_Particle const& rxParticle,
                                                  Tolva_PFX_Particle_Template const& rxTemplate, Tolva_Vector_2 const& rxSize,
                                                  Tolva_Vector_3 const& rxView, bool bCameraRelative, Tolva_Vector_3 const& rxCamera,
                                                  float fTimeScale);
    static Tolva_Vector_2 CalculateParticleAlphaRamp(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate);
    static void CalculateMeshTransform(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_Particle_Template const& rxTemplate,
                                       Tolva_Matrix_3x3 const& rxEffectOrientation, Tolva_Matrix_3x3& rxOut);

    // The trail element maths (Tolva_PFX_Effect_TrailMaths.cpp), with a the
    // element parameter (0 at the head, 1 at the tail) and b the trail's age.
    // A position with the offset and noise graphs read at the parameter.
    static void CalculateTrailElementPosition(Tolva_Vector_3& rxPosition, float fParameter, float fNoiseTime,
                                              Tolva_PFX_Trail_Template const& rxTemplate, Tolva_Vector_3 const& rxOffset);
    static void CalculateTrailElementColour(float afColour[4], float a, float b, Tolva_Vector_3 const& rxPosition,
                                            Tolva_Vector_3 const& rxCamera, float const afLighting[3],
                                            Tolva_PFX_Trail_Template const& rxTemplate);
    // (u, v) of the element's two vertices in the first and the second frame.
    static void CalculateTrailElementTexCoords(float aafA[2][2], float aafB[2][2], float& rfCrossfade, float a, float b,
                                               Tolva_PFX_Trail_Template const& rxTemplate);
    // The two vertices across the element; a camera-facing ribbon's side
    // comes in as the direction along it and goes out normalised.
    static void CalculateTrailElementVertexPositions(Tolva_Vector_3 axVertices[2], float afColour[4], Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Vector_3& rxSide, Tolva_Vector_3 const& rxCamera, float a, float b,
                                                     Tolva_PFX_Trail_Template const& rxTemplate);
    // Draws a trail from its render vertex offset.
    void RenderTrail(Tolva_PFX_Trail const& rxTrail) const;
    // Hand a ray, a path or an alpha to every trail source.
    void SetTrailRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection);
    void SetTrailPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides);
    void SetTrailAlpha(float fAlpha);

    // Which way gravity pulls, (0, 1, 0) unless changed.
    static Tolva_Vector_3 const& GetGravityDirection() { return s_xGravityDirection; }
    static void SetGravityDirection(Tolva_Vector_3 const& rxDirection) { s_xGravityDirection = rxDirection; }

    // Whether source record i is past its start delay (age x duration above the delay).
    bool IsSourceStarted(uint32_t uIndex) const;
    // How many frames source record i has been updated since the effect started.
    uint32_t GetSourceUpdateCount(uint32_t uIndex) const { return uIndex < kuMaxRecordedSources ? m_auSourceUpdates[uIndex] : 0u; }

    unsigned int GetHandle() const { return m_uHandle; }
    uint32_t GetState() const { return m_uState; }
    Tolva_PFX_Effect_Template* GetTemplate() const { return m_pxTemplate; }
    uint16_t GetCreationFlags() const { return m_usCreationFlags; }
    bool IsInvisibleByAttachment() const { return m_bInvisibleByAttachment; }
    float GetTimeScale() const { return m_fTimeScale; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }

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

    // What the sources read of the frame: the time slice (the frame time
    // times the time-scale override when one is set), the move since the
    // last frame, the local time in seconds, and the scales (1 unless set).
    float GetTimeSlice() const { return m_fTimeSlice; }
    Tolva_Vector_3 const& GetMovement() const { return m_xMovement; }
    float GetLocalTime() const;
    float GetReleaseRateScale() const { return m_fReleaseRateScale; }
    float GetSpeedScale() const { return m_fSpeedScale; }
    float GetSizeScale() const { return m_fSizeScale; }
    // The point gravity-point sources pull towards: the effect position
    // (written when the pointer is not null); whether it was given.
    virtual bool GetGravityPosition(Tolva_Vector_3* pxOut) const
    {
        if (!pxOut)
            return false;
        *pxOut = m_xPosition;
        return true;
    }
    bool GetGravityPosition(Tolva_Vector_3& rxOut) const { return GetGravityPosition(&rxOut); }
    // Draws a source's quads (first vertex of the frame's buffer) when the
    // particle template has a texture; the colour lights a lit template.
    void RenderParticles(uint32_t uCount, Tolva_PFX_Particle_Template const& rxTemplate, float const afColour[3],
                         int32_t iFirstVertex) const;
    // Source record i's source; null when it has none.
    Tolva_PFX_Source* GetSource(uint32_t uIndex) const { return uIndex < m_uNumSources ? m_apxSources[uIndex] : nullptr; }
    uint32_t GetNumSources() const { return m_uNumSources; }
    // Tests: a source the effect does not own, at the next index (false when full).
    bool Test_AddSource(Tolva_PFX_Source* pxSource)
    {
        if (m_uNumSources >= kuMaxRecordedSources)
            return false;
        m_apxSources[m_uNumSources++] = pxSource;
        return true;
    }
    // How many particles the effect's sources hold, and the first one's
    // position (the origin without any).
    uint32_t GetParticleCount(Tolva_Vector_3* pxFirstPosition) const;
    // Tests and the sources' tests: one frame's time slice and move.
    void Test_SetFrame(float fTimeSlice, Tolva_Vector_3 const& rxMovement)
    {
        m_fTimeSlice = fTimeSlice;
        m_xMovement = rxMovement;
    }

    Tolva_Vector_3 const& GetPlanePoint() const { return m_xPlanePoint; }
    Tolva_Vector_3 const& GetPlaneNormal() const { return m_xPlaneNormal; }
    Tolva_Spline<Tolva_Vector_3> const* GetSpline() const { return m_pxSpline; }
    bool GetSplineLoops() const { return m_bSplineLoops; }
    float GetAge() const { return m_fAge; }

protected:
    // For kinds of effect that run their own sources and states.
    void SetStateValue(uint32_t uState) { m_uState = uState; }
    // The effect's place alone (its sources and box are the kind's own).
    void SetPositionValue(Tolva_Vector_3 const& rxPosition) { m_xPosition = rxPosition; }
    // The dynamic lights of a kind of effect that keeps its own sources: the
    // photon update over those sources (entry i is record i % uRecordCount,
    // null entries skipped) with the given template as the effect's template
    // for that update only.
    bool UpdatePhotonsOf(Tolva_PFX_Effect_Template const* pxTemplate, Tolva_PFX_Source* const* ppxSources, uint32_t uCount,
                         uint32_t uRecordCount);
    void SetMovement(Tolva_Vector_3 const& rxMovement) { m_xMovement = rxMovement; }
    void SetTimeSlice(float fTimeSlice) { m_fTimeSlice = fTimeSlice; }

private:
    // The placeholder sources' update counts (particle sources and trails are not built yet).
    static constexpr uint32_t kuMaxRecordedSources = 16;
    void UpdateSources();
    // Makes a particle or a trail source for every record and links them;
    // DestroySources frees those the effect made.
    void CreateSources();
    void DestroySources();
    void PlaceSources(bool bCarry);
    // Whether any source found its templates.
    bool AnySourceResolved() const;
    bool AnySourceRunning() const;
    // Gives each particle source the trail source its record names.
    void LinkTrailSources();
    uint32_t m_uOwnedSources = 0; // one bit per source the effect made
    uint32_t m_uTrailSources = 0; // one bit per trail source
    static inline Tolva_Vector_3 s_xGravityDirection{0.0f, 1.0f, 0.0f};

    uint32_t m_auSourceUpdates[kuMaxRecordedSources] = {};
    Tolva_PFX_Source* m_apxSources[kuMaxRecordedSources] = {};
    uint32_t m_uNumSources = 0;
    unsigned int m_uHandle = 0;
    uint32_t m_uState = STATE_DORMANT;
    uint16_t m_usCreationFlags = 0;
    bool m_bInvisibleByAttachment = false;
    bool m_bPregenerationPending = false;
    float m_fTimeScale = -1.0f; // negative: follows game time
    Tolva_PFX_Effect_Template* m_pxTemplate = nullptr;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation;
    unsigned int m_uOwnerGuid = 0;
    Tolva_PFX_Volume const* m_pxVolume = nullptr;
    Tolva_Vector_3 m_xPlanePoint{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xPlaneNormal{0.0f, 0.0f, 0.0f};
    Tolva_Spline<Tolva_Vector_3> const* m_pxSpline = nullptr;
    bool m_bSplineLoops = false;
    float m_fAge = 0.0f;
    uint16_t m_usFlags = 0;
    float m_fTimeSlice = 0.0f;
    Tolva_Vector_3 m_xMovement{0.0f, 0.0f, 0.0f};
    float m_fReleaseRateScale = 1.0f;
    float m_fSpeedScale = 1.0f;
    float m_fSizeScale = 1.0f;

    // Tolva_PFX_Effect_Frame.cpp.
    void UpdateSweptBounds(float fDeltaTime);
    void UpdateVisibility();
    void ApplySetPosBounds(Tolva_Vector_3 const& rxPosition);
    void FinishInitialisation();
    bool IsSoundPlaying() const;
    bool UpdateSingleLight();
    bool UpdatePhotonsOver(Tolva_PFX_Source* const* ppxSources, uint32_t uCount, uint32_t uRecordCount);

    mutable Tolva_RandomGenerator m_xRandom;
    std::atomic<uint8_t> m_ucVisibleCameraMask{0xFF};
    uint32_t m_uVisibilityCacheFrame = 0;
    Tolva_Bounding_Box m_xBoundingBox;
    Tolva_Bounding_Box m_xLocalBox;
    Tolva_Bounding_Box m_xSweptBox;
    Tolva_Bounding_Box m_xPrevSweptBox;
    Tolva_Bounding_Box m_xThreadSafeBox;
    float m_fSweptTimer = 0.0f;
    float m_fBoundingRadius = 0.0f;
    float m_fLongestParticleLife = 0.0f;
    bool m_bSweptTracking = false;
    bool m_bBoxValid = false;
    bool m_bVisibleLastUpdate = false;
    bool m_bListed = false;
    bool m_bHasMeshParticles = false;
    bool m_bLightingRequested = false;
    bool m_bLitBySun = false;
    bool m_bSoundPending = false;
    bool m_bLightFinished = false;
    int m_iSoundHandle = -1;
    std::vector<Tolva_Photon*> m_xLights;
    Tolva_PFX_Lighting* m_pxLighting = nullptr; // owned
};

// Set up a new effect before Create hands its handle back.
class Tolva_PFX_Effect_PostCreateFunctor
{
public:
    virtual ~Tolva_PFX_Effect_PostCreateFunctor() = default;
    virtual void PostCreate(Tolva_PFX_Effect* pxEffect) = 0;
};

// Sets a new effect's size scale.
class Tolva_PFX_Effect_PostCreateFunctor_Scale : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    explicit Tolva_PFX_Effect_PostCreateFunctor_Scale(float fScale) : m_fScale(fScale) {}
    void PostCreate(Tolva_PFX_Effect* pxEffect) override
    {
        if (pxEffect)
            pxEffect->SetScale(m_fScale);
    }
    float m_fScale;
};

// Lays a new effect's trails along a ray (start, start + direction).
class Tolva_PFX_Effect_PostCreateFunctor_SetRay : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    Tolva_PFX_Effect_PostCreateFunctor_SetRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection)
        : m_xStart(rxStart), m_xDirection(rxDirection)
    {
    }
    void PostCreate(Tolva_PFX_Effect* pxEffect) override
    {
        if (pxEffect)
            pxEffect->SetTrailRay(m_xStart, m_xDirection);
    }
    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xDirection;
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
    // Queues the end of a non-zero handle (gone at the next first step) and sets it to 0.
    virtual void DestroyEffect(unsigned int& ruHandle);
    virtual void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                   bool bFlag);
    virtual float GetEffectAge(unsigned int uHandle);
    // Hides or shows the effect for the part it hangs on (a strobe).
    virtual void SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible);

    // Null restores the default (the particle system); the object is not owned.
    static void Set(Tolva_PFX_EffectHost* pxHost);
    static Tolva_PFX_EffectHost& Get();
};
