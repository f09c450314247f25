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
class Tolva_Bounding_Box;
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
    // Moves an effect at once when it is updated on the main thread;
    // otherwise queues the move (false, handle kept, when the queue is full).
    // False, with the handle set to 0, for an effect not found.
    static bool SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                  bool bCarry);
    // The same, facing along the direction.
    static bool SetEffectPositionFacing(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                        bool bCarry);
    // When active, starts the effect unless it plays and moves it; when not,
    // ends a playing effect at once.
    static void UpdateEffect(unsigned int uHandle, bool bActive, Tolva_Vector_3 const& rxPosition, bool bCarry);
    static bool QueueOneShotSoundEvent(unsigned int uSoundEventHash, Tolva_Vector_3 const& rxPosition);
    // Plays a sound event once at a position (no handle, owner 999); false
    // when the event does not exist.
    static bool PlayOneShotSoundEvent(unsigned int uSoundEventHash, Tolva_Vector_3 const& rxPosition);

    // Where effects are updated: main-thread effects by LateUpdate, the rest
    // by the two update tasks once their threaded-update command is applied
    // (a full command queue puts them on the main thread instead).
    static void AddEffectToThreadedUpdate(Tolva_PFX_Effect* pxEffect);
    static void AddEffectToMainUpdate(Tolva_PFX_Effect* pxEffect);
    static void AddEffectToSoundUpdate(Tolva_PFX_Effect* pxEffect);
    static void AddEffectToPhotonUpdate(Tolva_PFX_Effect* pxEffect);
    static void AddEffectToLightingUpdate(Tolva_PFX_Effect* pxEffect);
    static void AddEffectToBBUpdate(Tolva_PFX_Effect* pxEffect);
    // Null unless the effect is updated on the main thread.
    static Tolva_PFX_Effect* GetEffectFromMainUpdate(unsigned int uHandle);
    // The effect's render-thread copy of its box; null when it keeps none.
    static Tolva_Bounding_Box const* GetEffectBB(unsigned int uHandle);
    // How many effects each table and threaded list holds (tests, reports).
    enum Table : uint32_t
    {
        TABLE_MAIN_UPDATE,
        TABLE_SOUND_UPDATE,
        TABLE_PHOTON_UPDATE,
        TABLE_LIGHTING_UPDATE,
        TABLE_BB_UPDATE,
        TABLE_THREADED,
        TABLE_THREADED_MESH,
    };
    static uint32_t GetTableCount(Table eTable);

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
    // The environment passes' call before water: the water reflections'
    // particles (render type 4) are drawn and the update's writing ends.
    static constexpr uint32_t kuWaterReflectionRenderType = 4;
    static void FinishEffectsAndRenderParticles();

    // The frame's first step: deletes dead effects, plays the queued
    // one-shot sounds, applies the queued moves and then the queued commands
    // in order, freezes the dynamic light set (the photon tree update) and
    // updates the effects.
    static void UpdateDependencies();
    // The submission count starts again (the render front end's frame begin).
    static void BeginFrame();
    // The second caller after BeginFrame (of Update, the post-visibility
    // updates and the frame step) starts the mesh-effect and the effect
    // update tasks; every other call does nothing.
    static void SubmitUpdateTasks();
    // Main-thread effects run their frame; then waits for the mesh-effect task.
    static void LateUpdate();
    // Waits for the effect update task and empties the five render queues.
    static void FlushAllEffects();
    // Waits for both update tasks, the queues kept (the frame's own steps
    // wait in Render and LateUpdate).
    static void WaitForUpdateTasks();
    // The frame's update of dt seconds (UpdateDependencies' last part, with
    // the frame time): the skin lookup, the render queues emptied, the
    // vertex buffer mapped, and the update tasks' arrival.
    static void Update(float fDeltaTime);
    // The frame time the effects of this frame's update run.
    static float GetUpdateDeltaTime();
    // The render type being drawn (0 outside Render); true while the
    // heat-haze sources are drawn.
    static uint32_t GetCurrentRenderType();
    static bool IsRenderingHeatHazeSources();
    // Asked at each update of a world (type 0) effect: true draws it with
    // the project effects (type 3) for that update. None unless installed.
    static inline bool (*s_pfnProjectRenderCallback)(Tolva_PFX_Effect const* pxEffect) = nullptr;
    // Lit particles' luminance is capped at this.
    static inline float s_fMaxLightingLuminance = 5.0f;
    // Draws the particle meshes of the deferred (false) or forward (true)
    // pass: the deferred pass starts the shared instance slots at 0, the
    // forward pass goes on from where it ended (Tolva_PFX_System_Queues.cpp).
    static void RenderMesh(bool bForward);
    // The render queue of a render type (0 to 4) and the two mesh queues.
    static Tolva_PFX_RenderQueue& GetRenderQueue(uint32_t uRenderType);
    static Tolva_PFX_RenderMeshQueue& GetRenderMeshQueue(bool bForward);
    // Queues a billboard or trail source in its render type's queue, sorted by distance.
    static void AddSourceToRenderQueue(uint32_t uRenderType, Tolva_PFX_Source* pxSource, uint32_t uSourceIndex);
    // Draws a render type's queued sources (heat haze apart) and then the
    // heat-haze sources, after the effect update task; nothing while the
    // render switch "Render.Enable.PFX" is off.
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
