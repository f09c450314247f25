#pragma once
// Tolva_Cutscene_Event: one timed event of a cutscene, of a kind (the event
// chunk's header word) from animation changes to music cues. Loading keeps
// the records as stored; playback belongs to the cutscene system.
//
// Common record (with the event chunk's version v): first actor name; v >= 4
// i32 linked event index (-1 none); v >= 8 second actor name; the event word
// (v >= 23 u64, v 8 to 22 an i32 widened); v >= 10 u32; v >= 11 i32; v >= 9
// i32 n and n skipped bytes. The kinds' own fields follow (some come first),
// as ReadFromChunkStream lays them out; the words without a name are kept in
// m_xWords in stored order. Kinds 8, 12 and 27 are obsolete and never made.
// Full-screen effect events (33): u32 w, two floats, i32 template version, an
// effect template record (Tolva_FSFX_Template); when w is not 0 three floats
// and a second template, and when that one has components a third.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Words.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <memory>

class Tolva_Chunk_Stream;
class Tolva_Cutscene;
class Tolva_Cutscene_Actor;
class Tolva_FSFX_Template;
class Tolva_GUIMenu_ConsoleVar;
template <class T>
class Tolva_Graph;

class Tolva_Cutscene_Event
{
public:
    // The engine's kinds (the event chunk's header word). 8, 12 and 27 are
    // obsolete, 9 makes nothing; the game's kinds start at 1000.
    enum KIND
    {
        KIND_ANIMATION_CHANGE = 0,
        KIND_TIME_SCALE = 1,
        KIND_FIELD_OF_VIEW = 2,
        KIND_SECONDARY_ANIMATION = 3,
        KIND_TRIGGER = 4,
        KIND_LOOP_BACK = 5,
        KIND_ATTACHMENT_ON = 6,
        KIND_ATTACHMENT_OFF = 7,
        KIND_FADE = 10,
        KIND_ATTACHMENT_RESTART = 11,
        KIND_TEMPLATE_WRAPPER = 13,
        KIND_TEXTURE_ANIMATION = 14,
        KIND_SUBTITLE = 15,
        KIND_SOUND = 16,
        KIND_CHANGE_CAMERA = 17,
        KIND_CHANGE_CAMERA_TARGET = 18,
        KIND_ATTACHMENT_CONTROL = 19,
        KIND_HIDE = 20,
        KIND_UNHIDE = 21,
        KIND_CHANGE_CAMERA_SHAKE = 22,
        KIND_SET_ALPHA = 23,
        KIND_PLAYER_CAMERA_CONTROL = 24,
        KIND_GUI_MENU = 25,
        KIND_CONSOLE_VAR = 26,
        KIND_FACIAL_ANIMATION = 28,
        KIND_MIXER_PRESET = 29,
        KIND_DIALOGUE = 30,
        KIND_MATERIAL_RESPONSE_OVERRIDE = 31,
        KIND_SKIN_ELEMENT_VISIBILITY = 32,
        KIND_FSFX = 33,
        KIND_CONTAINER_STATE = 34,
        KIND_MUSIC = 35,
        KIND_WATER_REFLECTIONS = 36,
    };
    static constexpr int kiVersion = 26;

    explicit Tolva_Cutscene_Event(int iKind);
    virtual ~Tolva_Cutscene_Event();
    Tolva_Cutscene_Event(Tolva_Cutscene_Event const&) = delete;
    Tolva_Cutscene_Event& operator=(Tolva_Cutscene_Event const&) = delete;

    static bool IsObsoleteKind(int iKind) { return iKind == 8 || iKind == 12 || iKind == 27; }
    // The game's hook first; else the engine kind, or null for obsolete and
    // unknown kinds.
    static Tolva_Cutscene_Event* AllocateEvent(int iKind, Tolva_Cutscene* pxCutscene);
    static Tolva_Cutscene_Event* Project_AllocateEvent(int iKind, Tolva_Cutscene* pxCutscene);

    // False when the record is damaged or cut short, or its kind's record
    // cannot be read here.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene);
    // Version kiVersion. Kinds with records of their own write them here.
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene);
    // The common record alone (for kinds that read their own fields around it).
    bool ReadCommonFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    void WriteCommonToChunkStream(Tolva_Chunk_Stream& rxStream);
    // The event at iIndex of the cutscene's table has gone: a link to it
    // becomes -1, links past it move down by one.
    virtual void HandleEventDeletion(int iIndex);
    // Playback: the cutscene system's steps (Tolva_Cutscene_Playback).
    virtual void Initialise();
    virtual void Finish();
    virtual void Trigger(Tolva_Cutscene* pxCutscene);
    virtual void UpdateAfterTrigger(Tolva_Cutscene* pxCutscene);
    // The cutscene's per-frame step of the event: a time-driven event fires
    // once per play on the first update its time has come (however far the
    // clock jumped); one with a trigger actor (the second actor) fires when
    // the actor's animation flags meet the event word and re-arms once the
    // clock passes its time after that. A disabled event (flag bit 1), a
    // skip-sensitive one (bit 0) while the cutscene is advancing, or one of
    // a switched-off enable group (1 to 32) is passed over instead.
    virtual void Update(Tolva_Cutscene* pxCutscene);
    int GetKind() const { return m_iKind; }
    // The animation kinds' flags as controller flags: 1, with 0x10000 for
    // bit 0 (loops), 0x20000 for bit 2 (reversed), 0x300000 for bit 6 and
    // 0x40000 for bit 10.
    static unsigned int ConvertAnimationChangeFlags(unsigned int uFlags);
    unsigned int GetOwnedController() const { return m_uController; }
    static constexpr unsigned int kuFlagSkipSensitive = 1u << 0;
    static constexpr unsigned int kuFlagDisabled = 1u << 1;
    bool HasBeenTriggered() const { return m_bTriggered; }
    bool IsRunning() const { return m_bRunning; }
    float GetTriggerTime() const { return m_fTriggerTime; }
    bool IsEnabled(Tolva_Cutscene const& rxCutscene) const;
    // The loop-back rule for this event alone: re-armed from its own time
    // moved on by fLoopPoint - fLoopStart when it is not before fLoopStart.
    void HandleCutsceneLoopBack(float fLoopPoint, float fLoopStart);

    float m_fTime = 0.0f;
    Tolva_String m_xFirstActorName;
    Tolva_String m_xSecondActorName;
    Tolva_Cutscene_Actor* m_pxFirstActor = nullptr;
    Tolva_Cutscene_Actor* m_pxSecondActor = nullptr;
    int m_iLinkedEvent = -1;
    unsigned long long m_uEventWord = 0;
    unsigned int m_uCommonWord = 0;
    int m_iCommonValue = 0;
    // Kind fields with a name: field of view (2; radians, vertical), loop
    // target (5), texts (16, 18, 26), messages (4), shake (22), curve (23),
    // the animation hash (0, 3), record version (25, 26, 30).
    float m_fFieldOfView = 0.0f;
    int m_iLoopTarget = -1;
    Tolva_String m_xText;
    Tolva_String m_xSecondText;
    Tolva_StaticMessageBlock m_xMessages;
    Tolva_Cutscene_Camera_Shake m_xShake;
    std::unique_ptr<Tolva_Graph<float>> m_pxCurve;
    unsigned int m_uAnimationHash = 0;
    unsigned int m_uRecordVersion = 0;
    // Full-screen effect events (33): the effect templates (the second and
    // third only when the event blends to a second effect) and the version
    // their records were stored with.
    static constexpr unsigned int kuNumTemplates = 3;
    std::unique_ptr<Tolva_FSFX_Template> m_apxTemplates[kuNumTemplates];
    int m_iTemplateVersion = 0;
    Tolva_Cutscene_Words m_xWords;

private:
    // Playback (Tolva_Cutscene_Event_Play.cpp): the base firing and re-arm
    // steps, and the engine kinds' own steps.
    void FireOrPassOver(Tolva_Cutscene* pxCutscene);
    void BaseTrigger(Tolva_Cutscene const* pxCutscene);
    void BaseRearm(Tolva_Cutscene const* pxCutscene);
    void InitialiseKind();
    bool TriggerKind(Tolva_Cutscene* pxCutscene);
    void UpdateKind(Tolva_Cutscene* pxCutscene);
    void FinishKind();
    void TriggerLoopBack(Tolva_Cutscene* pxCutscene);
    void TriggerFade(Tolva_Cutscene const* pxCutscene);
    void TriggerSubtitle(Tolva_Cutscene* pxCutscene);
    void TriggerMessages(Tolva_Cutscene const* pxCutscene);
    void TriggerTimeScale(Tolva_Cutscene const* pxCutscene);
    void UpdateTimeScaleFade(Tolva_Cutscene const* pxCutscene);
    void TriggerEffect();
    void TriggerSoundKind(Tolva_Cutscene* pxCutscene);
    void UpdateEffect(Tolva_Cutscene const* pxCutscene);
    void UnSetFSFX();
    // The camera kinds (Tolva_Cutscene_Event_Camera.cpp): 2, 18, 22, 24.
    void TriggerCameraKind(Tolva_Cutscene* pxCutscene);
    void UpdateCameraKind(Tolva_Cutscene* pxCutscene);
    void UpdateFieldOfView(Tolva_Cutscene* pxCutscene);
    void UpdateCameraTarget(Tolva_Cutscene const* pxCutscene);
    void UpdateLookControl(Tolva_Cutscene const* pxCutscene);
    // The scene kinds of Tolva_Cutscene_Event_Scene.cpp: menu pages (25),
    // console variables (26), dialogue (30), water reflections (36).
    void InitialiseSceneKind();
    void TriggerMenuPage(Tolva_Cutscene const* pxCutscene);
    void UpdateMenuPage(Tolva_Cutscene const* pxCutscene);
    void ShowMenuPage(bool bShow);
    void TriggerConsoleVar();
    void RestoreConsoleVar();
    void TriggerDialogue(Tolva_Cutscene* pxCutscene);
    void UpdateDialogue();
    void FinishDialogue();
    void FinishSceneKind();
    // The kinds acting on their hierarchy actor (Tolva_Cutscene_Event_Actor.cpp):
    // attachments (6, 7, 11, 19), hiding (20, 21), alpha (23), skin
    // elements (32), container states (34). False when the kind is not one.
    bool TriggerActorKind(Tolva_Cutscene* pxCutscene);
    void UpdateAlpha(Tolva_Cutscene const* pxCutscene);
    // The animation kinds (0, 3, 14, 28): a hierarchy actor's animations,
    // a camera's animation (0).
    void TriggerAnimationKind();
    void UpdateSecondaryAnimation(Tolva_Cutscene const* pxCutscene);
    void FinishSecondaryAnimation();

    bool m_bTriggered = false;
    bool m_bRunning = false;
    float m_fTriggerTime = 0.0f;
    // Time scale: the game's scale at initialise. Full-screen effect: set.
    float m_fSavedScale = 1.0f;
    bool m_bEffectSet = false;
    // Camera kinds: the blend is over; the values blended from.
    bool m_bDone = false;
    // Mixer presets: the preset this event queued waits to be taken off.
    bool m_bQueued = false;
    float m_fStartFieldOfView = 0.0f;
    float m_afSavedLook[5] = {};
    // Layered animations: the controller this event started and still owns.
    unsigned int m_uController = 0;
    // Menu pages: shown, and since when.
    bool m_bShown = false;
    float m_fShownSince = 0.0f;
    // Console variables: the variable, its value at initialise and the type
    // saved (-1: nothing saved).
    std::unique_ptr<Tolva_GUIMenu_ConsoleVar> m_pxConsoleVar;
    int m_iSavedType = -1;
    union
    {
        bool b;
        int i;
        float f;
    } m_xSavedValue = {};
    // Dialogue: the playing handle, whether it plays out past the end, and
    // the cutscene it was played in. Water reflections: the setting saved.
    int m_iDialogueHandle = -1;
    bool m_bPlayOut = false;
    Tolva_Cutscene const* m_pxPlayedIn = nullptr;
    bool m_bSavedSetting = false;
    bool m_bSettingSaved = false;

    template <class A>
    bool TransferCommon(A& a, int iVersion);
    template <class A>
    bool Transfer(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);
    // The fields some kinds store before the common record; rbGoOn false
    // when the rest of the record is not read (an unknown record version).
    template <class A>
    bool TransferLeading(A& a, bool& rbGoOn);
    // The kind's own fields after the common record, and the longer ones apart.
    template <class A>
    void TransferOwn(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);
    template <class A>
    void TransferAnimation(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);
    template <class A>
    void TransferFieldOfView(A& a, int iVersion);
    template <class A>
    void TransferDialogue(A& a);
    template <class A>
    void TransferEffect(A& a);

    int m_iKind;
};
