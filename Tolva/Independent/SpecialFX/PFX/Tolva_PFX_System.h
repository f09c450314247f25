#pragma once
// Tolva_PFX_System: particle effects. The live effects by handle, their
// command queues and the frame's first step (Tolva_PFX_System_Effects.cpp),
// and the device side (the frame's particle geometry is
// Tolva_PFX_RenderData).
//
// Threads: main thread (life cycle, frame steps); the queued operations and
// lookups from any thread; the skin-lookup and high-end flags below are also
// read by the thread that loads archives.

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

struct Tolva_PFX_ParticleDraw;
struct Tolva_PFX_TrailDraw;
struct Tolva_PFX_Volume;
struct Tolva_PFX_Effect_Template;
class Tolva_PFX_Effect;
class Tolva_PFX_RenderQueue;
class Tolva_PFX_RenderMeshQueue;
class Tolva_PFX_Particle_Source;
class Tolva_PFX_Source;
struct Tolva_PFX_MeshQueueHooks;
class Tolva_PFX_Effect_PostCreateFunctor;

enum TOLVA_PFX_DEFERRED_COMMAND_ID : uint32_t
{
    TOLVA_PFX_COMMAND_THREADED_UPDATE = 0,
    TOLVA_PFX_COMMAND_START = 1,
    TOLVA_PFX_COMMAND_STOP = 2,
    TOLVA_PFX_COMMAND_STOP_IMMEDIATELY = 3,
    TOLVA_PFX_COMMAND_DESTROY = 4,
    TOLVA_PFX_COMMAND_INVISIBLE_BY_ATTACHMENT = 5,
    TOLVA_PFX_COMMAND_VISIBLE_BY_ATTACHMENT = 6,
    TOLVA_PFX_COMMAND_SET_TIME_SCALE = 7,
    TOLVA_PFX_COMMAND_CLEAR_TIME_SCALE = 8,
};

// Effects by handle: created, looked up, started, stopped, moved and
// destroyed from any thread. Handles count from 1 and are never reused
// within a run; 0 is no effect. Operations from other threads are queued
// commands (a full queue loses the command and the call answers false),
// applied in order by UpdateDependencies, the frame's first step; dead
// effects are deleted there too.
//
//   unsigned int uHandle = Tolva_PFX_System::CreateEffect(xPos, xOri, uHash, nullptr, 0xF, uGuid, nullptr);
//   Tolva_PFX_System::StopEffect(uHandle, false);
class Tolva_PFX_System
{
public:
    static constexpr uint32_t kuMaxEffects = 2048;
    static constexpr uint32_t kuCommandQueueSize = 2048;
    static constexpr uint32_t kuSetPosAndOriQueueSize = 2048;
    static constexpr uint32_t kuOneShotQueueSize = 32;

    struct Tolva_PFX_Deferred_Command
    {
        uint32_t m_uCode = 0;
        uint32_t m_uHandle = 0;
        float m_fValue = 0.0f;
    };
    struct Tolva_PFX_SetPosAndOri_Command
    {
        uint32_t m_uHandle = 0;
        Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
        Tolva_Matrix_3x3 m_xOrientation;
        bool m_bHasOrientation = false;
        bool m_bCarryParticles = false;
    };
    struct Tolva_PFX_OneShotPFXSound
    {
        uint32_t m_uSoundEventHash = 0;
        Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    };

    // Life cycle: handles start again at 1; Reset and Shutdown delete every effect.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void ClearAllEffects();
    static void ClearAllTemplates();

    // A new effect's handle; 0 for hash 0, a full system or an effect that
    // could not be built (deleted at the next first step).
    static unsigned int CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                     Tolva_PFX_Volume const* pxVolume, uint16_t usCreationFlags, unsigned int uOwnerGuid,
                                     Tolva_PFX_Effect_PostCreateFunctor* pxFunctor);
    static bool CanCreateEffect();
    // The effect's handle under the next number (0 when it cannot be filed).
    static unsigned int RegisterEffect(Tolva_PFX_Effect* pxEffect);
    // Null for 0 or a handle not found; valid until the next UpdateDependencies.
    static Tolva_PFX_Effect* GetEffect(unsigned int uHandle);
    // 3 (dead) for 0 or a handle not found.
    static uint32_t GetEffectState(unsigned int uHandle);
    static float GetEffectAge(unsigned int uHandle);
    static Tolva_PFX_Effect_Template* GetTemplateFromEffect(unsigned int uHandle);
    static uint32_t GetNumEffects();
    // Up to uMax live effects' handles in ascending order; how many were written.
    static uint32_t GetEffectHandles(unsigned int* puHandles, uint32_t uMax);

    static bool StartEffect(unsigned int uHandle) { return AddEffectCommand(TOLVA_PFX_COMMAND_START, uHandle, 0.0f); }
    static bool StopEffect(unsigned int uHandle, bool bImmediately)
    {
        return AddEffectCommand(bImmediately ? TOLVA_PFX_COMMAND_STOP_IMMEDIATELY : TOLVA_PFX_COMMAND_STOP, uHandle, 0.0f);
    }
    // Queues the end of a non-zero handle and sets it to 0.
    static void DestroyEffect(unsigned int& ruHandle);
    static bool SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible)
    {
        return AddEffectCommand(bInvisible ? TOLVA_PFX_COMMAND_INVISIBLE_BY_ATTACHMENT : TOLVA_PFX_COMMAND_VISIBLE_BY_ATTACHMENT, uHandle,
                                0.0f);
    }
    static bool SetEffectTimeScaleOverride(unsigned int uHandle, float fScale)
    {
        return AddEffectCommand(TOLVA_PFX_COMMAND_SET_TIME_SCALE, uHandle, fScale);
    }
    static bool ClearEffectTimeScaleOverride(unsigned int uHandle)
    {
        return AddEffectCommand(TOLVA_PFX_COMMAND_CLEAR_TIME_SCALE, uHandle, 0.0f);
    }
    static bool AddEffectCommand(TOLVA_PFX_DEFERRED_COMMAND_ID eCode, unsigned int uHandle, float fValue);
    // Queues a move of a live effect. False, with the handle kept, when the
    // queue is full; false, with the handle set to 0, when it is not found.
    static bool SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation,
                                  bool bCarry);
    static bool QueueOneShotSoundEvent(unsigned int uSoundEventHash, Tolva_Vector_3 const& rxPosition);

    // Whether a reset also forgets the loaded effect templates (a game that
    // keeps them across levels clears it at start-up).
    static inline bool s_bClearTemplatesOnReset = true;

    // Device side (this platform's layer): the frame's particle vertex
    // buffer, the quad index buffer, pipelines, flag and lighting blocks and
    // the passes. BeginUpdate maps the vertex buffer for the update's
    // writers; the first BeginRender of the frame ends writing. Each
    // BeginRender .. EndRender records one command buffer for a render type
    // (Tolva_PFX_RenderData::RenderType) or the heat-haze sources.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_BeginUpdate();
    static void Platform_EndUpdate() {}
    static void Platform_MultithreadedUpdateTaskFinish() {}
    static bool Platform_SupportsHeatHaze() { return true; }
    static void Platform_BeginRender(uint32_t uRenderType, bool bHeatHaze);
    static void Platform_EndRender();
    static void Platform_RenderParticles(Tolva_PFX_ParticleDraw const& rxDraw);
    static void Platform_RenderTrail(Tolva_PFX_TrailDraw const& rxDraw);
    // The environment passes' call before water: the update's writing ends
    // and the queued world particles are drawn (none until the effects'
    // queues are built).
    static void FinishEffectsAndRenderParticles();

    // The frame's first step: deletes dead effects, plays the queued
    // one-shot sounds, applies the queued moves and then the queued commands
    // in order, freezes the dynamic light set (the photon tree update) and
    // updates the effects.
    static void UpdateDependencies();
    static void SubmitUpdateTasks() {}
    static void LateUpdate() {}
    // Runs every effect one frame of dt seconds (UpdateDependencies' last
    // part, with the frame time).
    static void Update(float fDeltaTime);
    // Draws the particle meshes of the deferred (false) or forward (true)
    // pass: the deferred pass starts the shared instance slots at 0, the
    // forward pass goes on from where it ended (Tolva_PFX_System_Queues.cpp).
    static void RenderMesh(bool bForward);
    // The render queue of a render type (0 to 4) and the two mesh queues.
    static Tolva_PFX_RenderQueue& GetRenderQueue(uint32_t uRenderType);
    static Tolva_PFX_RenderMeshQueue& GetRenderMeshQueue(bool bForward);
    // Queues a billboard or trail source in its render type's queue, sorted by distance.
    static void AddSourceToRenderQueue(uint32_t uRenderType, Tolva_PFX_Source* pxSource, uint32_t uSourceIndex);
    // Draws a render type's queued sources (heat haze apart) and then the heat-haze sources.
    static void Render(uint32_t uRenderType);
    static void RenderHeatHaze();
    // Queues a run of a source's mesh particles of one global skin; false when refused.
    static bool AddSourceToRenderQueue(uint32_t uGlobalSkin, Tolva_PFX_Particle_Source const* pxSource, uint16_t usFirst,
                                       uint16_t usCount, bool bForward);
    // Numbers the skins of every mesh particle template (first come, first
    // numbered), sizes both mesh queues and gives them the skins' instance templates.
    static void BuildSkinIndexLookup();
    static uint32_t GetCurrentRenderMeshVertexOffset();
    // Empties every queue (the effects they name are going).
    static void ClearRenderQueues();
    // Forgets last frame's queued sources, drawn or not, before dead effects
    // (and their sources) are deleted.
    static void ClearQueuedSources();
    // The mesh queues' device side (null hooks: nothing drawn).
    static void SetMeshQueueHooks(Tolva_PFX_MeshQueueHooks const& rxHooks);

    // RenderMesh(false) and RenderMesh(true) as frame steps; defined with the
    // default frame sequence.
    static void RenderMeshDeferred();
    static void RenderMeshForward();

    // The skin-index lookup is rebuilt on next use after a template that
    // draws skins arrives.
    static void InvalidateSkinIndexLookup() { s_bSkinIndexLookupValid = false; }
    static bool s_bSkinIndexLookupValid;
    // High-end systems keep sources marked high-end only.
    static bool s_bHighEndSystem;

    // The particles' wind (the affectors' velocity) and the speed scale of
    // sources that follow it (source-template flag bit 15).
    static Tolva_Vector_3 const& GetAffectorVelocity() { return s_xAffectorVelocity; }
    static void SetAffectorVelocity(Tolva_Vector_3 const& rxVelocity) { s_xAffectorVelocity = rxVelocity; }
    static float GetGlobalSpeedScale() { return s_fGlobalSpeedScale; }
    static void SetGlobalSpeedScale(float fScale) { s_fGlobalSpeedScale = fScale; }

private:
    static inline Tolva_Vector_3 s_xAffectorVelocity{0.0f, 0.0f, 0.0f};
    static inline float s_fGlobalSpeedScale = 1.0f;
};
