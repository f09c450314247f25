#pragma once
// Tolva_Cutscene_Playback: the steps of a cutscene's actors and events that
// are not built yet, and what the game's cutscene reads of playback (running,
// camera, time, sound-track voice, actor animations). Installable (Install;
// null puts the default back). The default's state answers are the
// cutscene's own clock (Tolva_Cutscene_Clock.cpp); its actor steps and
// animation requests (face animations too) are the hierarchy actors' bodies
// (Tolva_Cutscene_Actor_Body.cpp); its other steps do nothing.
//
// The cutscene, actor and event classes call it from their Initialise,
// Update, Trigger and Finish; the game's classes run their own steps around
// those calls.
//
// Threads: main thread only; install only while nothing plays.

class Tolva_Animation;
class Tolva_Cutscene;
class Tolva_Cutscene_Actor;
class Tolva_Cutscene_Event;

class Tolva_Cutscene_Playback
{
public:
    virtual ~Tolva_Cutscene_Playback() = default;

    // The engine's own steps.
    virtual void InitialiseCutscene(Tolva_Cutscene& /*rxCutscene*/, bool /*bArg*/) {}
    virtual void UpdateCutscene(Tolva_Cutscene& /*rxCutscene*/, float /*fDeltaTime*/) {}
    virtual void FinishCutscene(Tolva_Cutscene& /*rxCutscene*/) {}
    virtual void InitialiseActor(Tolva_Cutscene_Actor& rxActor);
    virtual void UpdateActor(Tolva_Cutscene_Actor& rxActor, float fDeltaTime);
    virtual void InitialiseEvent(Tolva_Cutscene_Event& /*rxEvent*/) {}
    virtual void TriggerEvent(Tolva_Cutscene_Event& /*rxEvent*/, Tolva_Cutscene* /*pxCutscene*/) {}
    virtual void UpdateEventAfterTrigger(Tolva_Cutscene_Event& /*rxEvent*/, Tolva_Cutscene* /*pxCutscene*/) {}
    virtual void UpdateEvent(Tolva_Cutscene_Event& /*rxEvent*/, Tolva_Cutscene* /*pxCutscene*/) {}
    virtual void FinishEvent(Tolva_Cutscene_Event& /*rxEvent*/) {}

    // Playback state of a cutscene.
    virtual bool IsRunning(Tolva_Cutscene const& rxCutscene) const;
    virtual bool ControlsCamera(Tolva_Cutscene const& rxCutscene) const;
    // Played on the server (else on a client).
    virtual bool IsServerSide(Tolva_Cutscene const& rxCutscene) const;
    // Seconds on the cutscene's clock.
    virtual float GetTime(Tolva_Cutscene const& rxCutscene) const;
    // Waiting for texture streaming before playing on.
    virtual bool IsStreaming(Tolva_Cutscene const& /*rxCutscene*/) const { return false; }
    virtual void SetStreaming(Tolva_Cutscene& /*rxCutscene*/, bool /*bStreaming*/) {}
    // The sound track's voice handle, -1 for none.
    virtual int GetSoundTrackVoice(Tolva_Cutscene const& rxCutscene) const;
    // The voice operations are the cutscene presentation's.
    virtual bool IsVoicePlaying(int iVoice) const;
    virtual void SetVoicePaused(int iVoice, bool bPaused);
    virtual void StartVoice(int iVoice);

    // Playback state of an actor: its animation (hierarchy actors), and
    // whether its engine state has finished.
    virtual Tolva_Animation* GetAnimation(Tolva_Cutscene_Actor const& rxActor) const;
    virtual bool IsActorFinished(Tolva_Cutscene_Actor const& /*rxActor*/) const { return false; }
    // Hierarchy actors' animations, as the animation events ask for them:
    // the main animation, layered animations (the controller identifier
    // made, 0 for none; stopped with a blend-out, or removed at once),
    // texture sequences and face animations. Times are on the cutscene's
    // clock; the default plays them on the actor's body.
    struct AnimationRequest
    {
        unsigned int m_uHash = 0;
        float m_fStartTime = 0.0f;
        float m_fSpeed = 1.0f;
        unsigned int m_uControllerFlags = 1;
        float m_fBlendIn = 0.0f;
        float m_fTimeOffset = 0.0f;
        float m_fParametricStart = 0.0f;
        float m_fParametricEnd = 1.0f;
        // From one position of the clip to another (0 to 1) instead of over it all.
        bool m_bToPosition = false;
        float m_fFrom = 0.0f;
        float m_fTo = 0.0f;
        // Layered animations.
        float m_fWeight = 1.0f;
        float m_fBlendOut = 0.0f;
        bool m_bSelfEnding = false;
    };
    virtual void ChangeAnimation(Tolva_Cutscene_Actor& rxActor, AnimationRequest const& rxRequest);
    virtual unsigned int PlaySecondaryAnimation(Tolva_Cutscene_Actor& rxActor, AnimationRequest const& rxRequest);
    virtual void StopSecondaryAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uController, float fBlendOut);
    virtual void RemoveSecondaryAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uController);
    virtual void ChangeTextureAnimation(Tolva_Cutscene_Actor& rxActor, int iSequence, float fValue, unsigned int uFlags);
    virtual void PlayFacialAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uHash, float fStartTime, bool bLoop, float fWeight);
    // Clears bits of the event's playback flags (fade events: bit 1 fades
    // the sound with the picture).
    virtual void ClearEventFlags(Tolva_Cutscene_Event& /*rxEvent*/, unsigned int /*uBits*/) {}

    static Tolva_Cutscene_Playback& Get();
    static void Install(Tolva_Cutscene_Playback* pxPlayback);
};
