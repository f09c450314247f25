#pragma once
// Tolva_Cutscene_System: in-engine cutscenes. It holds the level's loaded
// cutscenes (s_xHandler, filled by the cutscene chunks) and what all
// cutscenes share: the widescreen bars, skipping (the "Cutscene." console
// commands, the game's skip input and message 194), the sound tracks of
// finished cutscenes still fading out or playing on (four slots), the game
// camera a cutscene camera hands back to, the active cutscene camera and the
// full-screen effect a cutscene event sets.
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// archive loading thread fills the handler while a level loads.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Handler.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Cutscene_Actor;
class Tolva_FSFX_Template;

// One slot of a finished cutscene's sound track still fading or playing on.
struct Tolva_Cutscene_FinishingSoundtrack
{
    Tolva_Cutscene* m_pxCutscene = nullptr;
    int m_iVoice = -1;
    bool m_bFadeOut = false;
    float m_fRemaining = 1.0f;
};

class Tolva_Cutscene_System
{
public:
    static constexpr unsigned short kusMsgSkipCutscenes = 194;
    static constexpr unsigned int kuNumFinishingSoundtracks = 4;
    static constexpr float kfDefaultWidescreenRatio = 2.35f;
    static constexpr float kfDefaultTargetFullscreenRatio = 16.0f / 9.0f;

    // Registers the cutscene chunk handlers, the console commands and
    // message 194 (skip the cutscenes); empties the sound-track slots.
    static void Initialise();
    // Destroys the loaded cutscenes, ends any cutscene being loaded, empties
    // the sound-track slots and forgets the game camera.
    static void Reset();
    // As Reset, keeping the game camera.
    static void Shutdown();
    // Frame step: the handler's update, then the finishing sound tracks.
    static void Update();
    // Ends every playing cutscene and empties the sound-track slots.
    static void StopAllCutscenes();

    // Width over height of the frame cutscenes are composed for and of the
    // picture inside the bars; a size that is not positive is refused.
    static void SetTargetFullscreenRatio(float fWidth, float fHeight);
    static void SetWidescreenRatio(float fWidth, float fHeight);
    static float GetWidescreenRatio() { return s_fWidescreenRatio; }
    static float GetTargetFullscreenRatio() { return s_fTargetFullscreenRatio; }
    static void ScaleSizeForRatioConversion(float fAspect, float fTarget, float& rfWidth, float& rfHeight);
    // The picture inside the bars as fractions of the screen.
    static void GetWidescreenRelativeSize(float& rfWidth, float& rfHeight);
    // One bar's height as a fraction of the screen height.
    static float GetWidescreenBarHeight();
    static bool ShouldRenderWidescreenBars();
    static void RenderWidescreenBars();
    // The bars' height scale, written each frame by the active cutscene camera.
    static void SetWidescreenBarLerp(float fLerp) { s_fWidescreenBarLerp = fLerp; }
    static float GetWidescreenBarLerp() { return s_fWidescreenBarLerp; }
    static void SetWidescreenBarColour(unsigned int uColour) { s_uWidescreenBarColour = uColour; }
    // Replaces the built-in bars when set.
    static void SetRenderWidescreenBarsFunction(void (*pfnRender)()) { s_pfnRenderWidescreenBars = pfnRender; }

    // Skipping. The skip time is how long a camera cutscene must have run
    // past its start before it may be skipped.
    static bool GetCanSkipCutscenes(float fSkipTime);
    // The check; when it passes, skips and (external network) asks the
    // server to skip on every machine.
    static bool CheckAndRequestSkipCutscenes(float fSkipTime);
    // Skips without a check (message 194 reaching a client).
    static void RequestSkipCutscenes();
    static bool SkippedAnyCutscenesThisFrame();
    // On the server while no cutscene holds the camera: asks the controller
    // of the cutscene with that name hash (the first server cutscene
    // controller naming it, case aside) to replay it from the start with
    // profiling (message 177). False when not on the server, a cutscene
    // holds the camera, or no such cutscene or controller exists.
    static bool CutsceneProfileRequestedByClient(unsigned int uHash);
    static float GetCutsceneSkipTime() { return s_fCutsceneSkipTime; }

    static void TraverseAllCutscenes(Tolva_Cutscene_Handler::TraverseCallbackUser pfnCallback, void* pUser, bool)
    {
        s_xHandler.TraverseAllCutscenes(pfnCallback, pUser);
    }
    static void TraverseAllCutscenes(Tolva_Cutscene_Handler::TraverseCallback pfnCallback, bool) { s_xHandler.TraverseAllCutscenes(pfnCallback); }
    static void TraverseCurrentCutscenes(Tolva_Cutscene_Handler::TraverseCallbackUser pfnCallback, void* pUser, bool)
    {
        s_xHandler.TraverseCurrentCutscenes(pfnCallback, pUser);
    }
    static void TraverseCurrentCutscenes(Tolva_Cutscene_Handler::TraverseCallback pfnCallback, bool)
    {
        s_xHandler.TraverseCurrentCutscenes(pfnCallback);
    }
    static void RenderSubtitles_Callback(unsigned int uKey, Tolva_Cutscene** ppxCutscene);
    // The special-effects 2D pass: the bars when they are due, then the
    // current cutscenes' subtitles.
    static void RenderSpecialEffects2D();

    // Sound tracks.
    static void SetCutscenePlayingSoundTrack(Tolva_Cutscene* pxCutscene, bool bPlaying);
    static bool ShouldPauseStreamsForCutsceneSoundTrack();
    // Keeps a finished cutscene's voice in the first free slot (full: not kept).
    static void AddFinishingCutsceneSoundtrack(Tolva_Cutscene* pxCutscene, int iVoice, bool bFadeOut);
    // Empties the slots of that cutscene (null: every slot), destroying their voices.
    static void ReleaseFinishingSoundtracksOf(Tolva_Cutscene const* pxCutscene);
    using FinishingSoundtrack = Tolva_Cutscene_FinishingSoundtrack;
    static FinishingSoundtrack const& GetFinishingSoundtrack(unsigned int uSlot) { return s_axFinishingSoundtracks[uSlot % kuNumFinishingSoundtracks]; }

    // The game camera as the game last set it.
    static void SetGameCameraSettings(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, float fVerticalFOV);
    static bool GetGameCameraSettings(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, float& rfVerticalFOV);
    static bool GetDeveloperFreeLook() { return false; }

    // While set, cutscene cameras do not drive the engine camera (a late
    // joiner catching a cutscene up) and no bars are drawn.
    static void SetCutsceneCameraDisabled(bool bDisabled) { s_bCutsceneCameraDisabled = bDisabled; }
    static bool IsCutsceneCameraDisabled() { return s_bCutsceneCameraDisabled; }
    // The camera actor driving the engine camera.
    static Tolva_Cutscene_Actor* GetActiveCamera() { return s_pxActiveCamera; }
    static void SetActiveCamera(Tolva_Cutscene_Actor* pxCamera) { s_pxActiveCamera = pxCamera; }
    // The full-screen effect a cutscene event sets, drawn by the full-screen
    // effect system's render (RenderFSFX) while its intensity is not 0.
    static void SetFSFX(Tolva_FSFX_Template* pxTemplate, float fIntensity)
    {
        s_pxFSFXTemplate = pxTemplate;
        s_fFSFXIntensity = fIntensity;
    }
    // Called by the full-screen effect system's render with its per-kind
    // counters; nothing without a template or at intensity 0.
    static void RenderFSFX(int* piCounts, int const* piFirst, int const* piLimits);
    static Tolva_FSFX_Template const* GetFSFXTemplate() { return s_pxFSFXTemplate; }

    // Cutscenes holding the camera (the render front end's count).
    static unsigned int GetNumCutscenesControllingCamera();

    static inline int s_iSubtitleFontIndex = 0;
    static Tolva_Cutscene_Handler s_xHandler;

    static void Test_ResetWidescreenRatio()
    {
        s_fWidescreenRatio = kfDefaultWidescreenRatio;
        s_fTargetFullscreenRatio = kfDefaultTargetFullscreenRatio;
        s_fWidescreenBarLerp = 1.0f;
    }

private:
    static void RegisterCommands();
    static void UpdateFinishingSoundtracks();
    static void SendSkipRequest();

    static inline unsigned int s_uWidescreenBarColour = 0xFF000000u;
    static inline float s_fTargetFullscreenRatio = kfDefaultTargetFullscreenRatio;
    static inline float s_fWidescreenRatio = kfDefaultWidescreenRatio;
    static inline float s_fWidescreenBarLerp = 1.0f;
    static inline float s_fCutsceneSkipTime = -1.0f;
    static inline unsigned int s_uLastSkippedCutsceneFrame = 0;
    static inline bool s_bSkippedOnce = false;
    static inline void (*s_pfnRenderWidescreenBars)() = nullptr;
    static inline Tolva_Cutscene* s_pxCutscenePlayingSoundTrack = nullptr;
    static inline Tolva_Vector_3 s_xGameCameraPos{};
    static inline Tolva_Matrix_3x3 s_xGameCameraOrient{};
    static inline float s_fGameCameraVertFOV = 0.0f;
    static inline bool s_xGameCameraPosValid = false;
    static inline Tolva_Cutscene_Actor* s_pxActiveCamera = nullptr;
    static inline bool s_bCutsceneCameraDisabled = false;
    static inline Tolva_FSFX_Template* s_pxFSFXTemplate = nullptr;
    static inline float s_fFSFXIntensity = 0.0f;
    static inline FinishingSoundtrack s_axFinishingSoundtracks[kuNumFinishingSoundtracks] = {};
};
