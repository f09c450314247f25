#pragma once
// ZT_SkinEffect: a shader effect that spreads over an animated model's skin
// as its progress runs from 0 (off) to 1 (complete). Its owner draws the
// model through Render instead of the normal skin drawing; effects with a
// transition or distortion pass also queue the model for the frame's late
// transparent passes (RenderTransparentPasses, once a frame after the
// scene). The drawing itself is the platform skin renderer's
// (ZT_Platform_SkinEffect_CustomMeshRenderer).
//
//   std::unique_ptr<ZT_SkinEffect> pxEffect = ZT_SkinEffect::CreateFromBlueprint(pxBlueprint, pxAnimation);
//   pxEffect->Trigger(1.0f, true);                   // spreads over 2 x time / speed seconds
//   pxEffect->UpdateAnimated();                      // each frame (UpdateStatic for types 2 and 3)
//   pxEffect->Render(*pxAnimation, 0, 0);            // in place of the skin
//   ZT_SkinEffect::RenderTransparentPasses();        // once a frame, late
//
// An effect with a particle template drives a ZT_PFX_SkinEffect over the
// model's bones (by handle in the particle system): dormant until the
// transition passes the start threshold, stopping past the stop threshold.
//
// Life cycle: Initialise and Shutdown (the game's late initialisation and
// shut-down) make and free the platform pipelines and the queue's pool.
//
// Threads: main thread only; the queue lives from the opaque skin drawing to
// the late passes of the same frame.
#include <cstdint>
#include <memory>

class Tolva_Animation;
class Tolva_Blueprint;
class ZT_PFX_SkinEffect;

// The effect's values, read from its blueprint (defaults here).
struct ZT_SkinEffect_Parameters
{
    float m_fTextureScale = 1.0f;
    float m_fTransitionScale = 1.0f;
    float m_fNoiseSpeed = 0.05f;
    float m_fTransitionTime = 2.5f;        // seconds
    float m_fRenderDistance = 300.0f;      // beyond the model's sphere
    float m_fQuarterPi = 0.785398163f;
    float m_fParticleStartThreshold = 0.5f;
    float m_fParticleStopThreshold = 0.75f;
    float m_afRendererValues[3] = {2.0f, 2.0f, 2.0f};
    int32_t m_iRendererConstant = 1;
    // 0 and 1 timed, 2 a plane sweep, 3 static with particles.
    int32_t m_iTransitionType = 0;
    // Not 0: a distortion pass.
    int32_t m_iDistortionType = 0;
    bool m_bFlagA = false;
    bool m_bFlagB = false;
    bool m_bFlagC = true;
    bool m_bLoop = false;
    bool m_bFlagE = false;
    uint32_t m_uTextureHash = 0;
    float m_afPlaneNormal[3] = {0.0f, 0.0f, 1.0f};
    float m_fPlaneOffset = 0.0f;
    uint32_t m_uPFXTemplateHash = 0;
    float m_fParticleBoneVolume = 0.001f;
};

class ZT_SkinEffect
{
public:
    // The blueprint parameters that have no readable name.
    static constexpr unsigned int kuParamNoiseSpeed = 0x64FA74ACu;
    static constexpr unsigned int kuParamParticleStartMin = 0x9B852D1Au;
    static constexpr unsigned int kuParamParticleStartMax = 0x9B852C2Cu;
    static constexpr unsigned int kuParamParticleStopMin = 0x43FD9213u;
    static constexpr unsigned int kuParamParticleStopMax = 0x43FD9125u;
    static constexpr unsigned int kuParamRendererValues[3] = {0x294C13A8u, 0x0600C05Au, 0x002F3823u};
    static constexpr unsigned int kuParamNotFlagA = 0x1B654CD7u;
    static constexpr unsigned int kuParamFlagB = 0xC16046D4u;
    static constexpr unsigned int kuParamFlagC = 0x28916D2Au;
    static constexpr unsigned int kuParamLoop = 0x47A55344u;
    static constexpr unsigned int kuParamFlagE = 0x2A02DCCCu;
    static constexpr unsigned int kuParamPlaneNormal[3] = {0xB5742483u, 0xB5742484u, 0xB5742485u};
    static constexpr unsigned int kuParamPlaneOffset = 0xB3DC1065u;
    static constexpr unsigned int kuParamParticleBoneVolume = 0x6197E240u;

    enum ZT_SKIN_EFFECT_STATE : int32_t
    {
        ZT_SKIN_EFFECT_STATE_COMPLETE = 0,  // covers the model (progress 1)
        ZT_SKIN_EFFECT_STATE_OFF = 1,       // absent (progress 0)
        ZT_SKIN_EFFECT_STATE_FORWARD = 2,   // spreading
        ZT_SKIN_EFFECT_STATE_REVERSE = 3,   // receding
    };
    static constexpr uint32_t kuQueueItems = 100;
    static constexpr uint32_t kuVariations = 8;

    // Off, progress 0, a random variation, its particle part made (none when
    // the particle system is full); the texture's index looked up and the
    // animation's alpha set just below 1 (the model draws through the sorted
    // passes).
    ZT_SkinEffect(Tolva_Animation* pxAnimation, uint32_t uIdentifier, ZT_SkinEffect_Parameters const& rxParameters);
    // A running transition ends where it was heading; the particle part is
    // destroyed and the effect leaves the late passes' queue (a model queued
    // this frame is not drawn).
    ~ZT_SkinEffect();

    // The effect of a skin-effect blueprint (its hash the identifier) with
    // its particle part set up; null without an animation or blueprint.
    static std::unique_ptr<ZT_SkinEffect> CreateFromBlueprint(Tolva_Blueprint const* pxBlueprint, Tolva_Animation* pxAnimation);
    // The blueprint's values (defaults where it has none); the particle
    // thresholds are drawn here, once, between their two parameters.
    static ZT_SkinEffect_Parameters ReadParameters(Tolva_Blueprint const& rxBlueprint);
    // The particle part takes the template and bone volume, is placed on the
    // animation and waits dormant.
    void SetupPFXEffect();
    ZT_PFX_SkinEffect* GetPFXEffect() const;
    unsigned int GetPFXHandle() const { return m_uPFXHandle; }

    // Forward from off (a new variation) or reverse; reverse from complete
    // (a new variation) or forward. The progress is kept, so a half-done
    // transition turns back from where it is. True for every valid state.
    bool Trigger(float fSpeed, bool bWithParticles);
    bool TriggerReverse(float fSpeed, bool bWithParticles);
    // A running transition jumps to its end; whether there was one.
    bool Reset();
    // Timed transitions (types 0 and 1, and any but 2 and 3): the progress
    // runs 0.5 / time x speed a second of game time, so a whole transition
    // takes 2 x time / speed seconds; a time of 0 or less completes at once.
    // Answers IsEffected.
    bool UpdateAnimated();
    // Plane sweeps (type 2) follow the model's box; static effects (type 3)
    // go off once their particles are done. Answers IsEffected.
    bool UpdateStatic();
    // The owners' per-frame choice: the static update for types 2 and 3,
    // the timed one otherwise.
    bool UpdateForType();
    // Back to idle: off, progress 0, the transition value updated.
    void ResetToOff();
    ZT_SkinEffect(ZT_SkinEffect const&) = delete;
    ZT_SkinEffect& operator=(ZT_SkinEffect const&) = delete;

    // The platform renderer's pipelines, then the queue's pool.
    static void Initialise();
    static void Shutdown();
    // The platform renderer's half of the two.
    static void Platform_Initialise();
    static void Platform_Shutdown();

    ZT_SKIN_EFFECT_STATE GetState() const { return m_eState; }
    // Complete and off put the particle part to sleep; for type 3, reverse
    // from complete or forward stops it and forward from off or reverse plays it.
    void SetState(ZT_SKIN_EFFECT_STATE eState);
    float GetProgress() const { return m_fProgress; }
    // [Limits: 0 to 1; clamped]
    void SetProgress(float fProgress);
    // The value handed to the renderer, from the progress:
    // (-1 at 0 or below, 1 at 1 or above, else 2p - 1) x (transition scale + 1.0001).
    void UpdateTransition();
    // With v the transition value: clamp(reverse ? 2v - 1 : 2v + 1, -1, 1)
    // x (transition scale + 1.0001).
    float GetTransitionValue(bool bReverse) const;

    // Plane sweep (type 2): whether any / every corner of the model's coarse
    // box lies below the plane (normal . p < offset). Otherwise covered
    // unless off (never for type 3), completely only when complete.
    bool IsEffected() const;
    bool IsCompletelyEffected() const;

    // In place of the model's skin drawing (the two words are the owner's,
    // unused): outside the transparent pass, an effect with a transition or
    // distortion type within the render distance queues the model for the
    // late passes (nothing when the pool is spent or before Initialise);
    // unless the effect covers the model completely, the platform renderer
    // draws the skin with it.
    void Render(Tolva_Animation const& rxAnimation, uint32_t uArgA, uint32_t uArgB) const;
    // Once a frame, late: the queued models' transparent and distortion
    // passes (the final-pass flag set meanwhile), the queue emptied; then
    // the platform renderer submits what it recorded.
    static void RenderTransparentPasses();
    static bool IsFinalPass() { return s_bIsFinalPass; }
    static uint32_t GetQueuedCount();

    uint32_t GetIdentifier() const { return m_uIdentifier; }
    uint32_t GetVariation() const { return m_uVariation; }
    int32_t GetTextureIndex() const { return m_iTextureIndex; }
    ZT_SkinEffect_Parameters const& GetParameters() const { return m_xParameters; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    float GetSpeed() const { return m_fSpeed; }
    int32_t GetSecondIndex() const { return m_iSecondIndex; }
    bool GetFlag() const { return m_bFlag; }
    bool GetWithParticles() const { return m_bWithParticles; }

    // Empties the queue and clears the final-pass flag.
    static void Test_Reset();

private:
    void SetParticleState(uint32_t uState) const;
    // One timed step of the progress toward complete (forward) or off.
    void StepForward(float fStep);
    void StepReverse(float fStep);

    uint32_t m_uIdentifier;
    ZT_SKIN_EFFECT_STATE m_eState = ZT_SKIN_EFFECT_STATE_OFF;
    float m_fProgress = 0.0f;
    float m_fTransitionValue = 0.0f;
    float m_fSpeed = 1.0f;
    bool m_bWithParticles = true;
    uint32_t m_uVariation = 0;
    int32_t m_iTextureIndex = -1;
    int32_t m_iSecondIndex = -1;
    unsigned int m_uPFXHandle = 0;
    bool m_bFlag = false;
    Tolva_Animation* m_pxAnimation;
    ZT_SkinEffect_Parameters m_xParameters;

    static inline bool s_bIsFinalPass = false;
};
