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
template <class T>
class Tolva_Graph;

class Tolva_Cutscene_Event
{
public:
    enum KIND
    {
        KIND_ANIMATION_CHANGE = 0,
        KIND_TIME_SCALE = 1,
        KIND_FIELD_OF_VIEW = 2,
        KIND_SECONDARY_ANIMATION = 3,
        KIND_TRIGGER = 4,
        KIND_LOOP_BACK = 5,
        KIND_FADE = 10,
        KIND_SUBTITLE = 15,
        KIND_SOUND = 16,
        KIND_SET_ALPHA = 23,
        KIND_GUI_MENU = 25,
        KIND_CONSOLE_VAR = 26,
        KIND_FSFX = 33,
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
    // Version kiVersion.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene);
    // The common record alone (for kinds that read their own fields around it).
    bool ReadCommonFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The event at iIndex of the cutscene's table has gone: a link to it
    // becomes -1, links past it move down by one.
    virtual void HandleEventDeletion(int iIndex);
    int GetKind() const { return m_iKind; }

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
    template <class A>
    bool TransferCommon(A& a, int iVersion);
    template <class A>
    bool Transfer(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);

    int m_iKind;
};
