#pragma once
// Tolva_Cutscene_Attachment: something a hierarchy actor carries: a model
// (0), another actor (2), an entity (3), a corona (4), a particle effect (5),
// a sound event (6) or a container (7). Loading keeps the records as stored;
// playback belongs to the cutscene system.
//
// Record (ReadFromChunkStream / WriteToChunkStream, with the attachment
// chunk's version v): name; v >= 1 the point attached to, u32 word, u32
// flags; v >= 3 rotation quaternion and offset (7 floats). Then by kind:
// model: skin references (hash form from v 5, index form from v 2, else
// single); actor: actor name; entity, effect: u32; corona: 4 floats, u32,
// i32 texture index (-1 none; others through the texture conversion list);
// sound event: u32, v >= 4 f32 and u32 flags; container: u32, u32 n, n
// words of which the first 8 are kept (the stored count is n clamped to 1..8).
// The words without a name here are kept in m_xWords in stored order.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_SkinReferences.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Words.h"

class Tolva_Chunk_Stream;
class Tolva_Cutscene;
class Tolva_Cutscene_Actor;

class Tolva_Cutscene_Attachment
{
public:
    enum KIND
    {
        KIND_HIERARCHY = 0,
        KIND_ACTOR = 2,
        KIND_ENTITY = 3,
        KIND_CORONA = 4,
        KIND_PFX = 5,
        KIND_SOUND_EVENT = 6,
        KIND_CONTAINER = 7,
    };
    static constexpr int kiVersion = 5;
    static constexpr unsigned int kuMaxContainerWords = 8;

    explicit Tolva_Cutscene_Attachment(int iKind);
    virtual ~Tolva_Cutscene_Attachment();
    Tolva_Cutscene_Attachment(Tolva_Cutscene_Attachment const&) = delete;
    Tolva_Cutscene_Attachment& operator=(Tolva_Cutscene_Attachment const&) = delete;

    // The game's hook first; else the engine kind, or null for kind 1 and
    // unknown kinds.
    static Tolva_Cutscene_Attachment* AllocateAttachment(Tolva_Cutscene_Actor* pxActor, int iKind);
    static Tolva_Cutscene_Attachment* Project_AllocateAttachment(Tolva_Cutscene_Actor* pxActor, int iKind);

    // False when the record is damaged or cut short.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene);
    // Version kiVersion.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene);
    int GetKind() const { return m_iKind; }

    Tolva_String m_xName;
    Tolva_String m_xPoint;
    unsigned int m_uWord = 0;
    unsigned int m_uFlags = 0;
    float m_afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afOffset[3] = {};
    Tolva_Cutscene_SkinReferences m_xSkins;
    Tolva_String m_xActorName;
    int m_iTextureIndex = -1;
    unsigned int m_uNumContainerWords = 0;
    unsigned int m_auContainerWords[kuMaxContainerWords] = {};
    Tolva_Cutscene_Words m_xWords;
    // Playback: a skin shown in place of the references' first.
    unsigned int m_uSkinOverrideHash = 0;
    bool m_bSkinOverride = false;

private:
    template <class A>
    bool Transfer(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);

    int m_iKind;
};
