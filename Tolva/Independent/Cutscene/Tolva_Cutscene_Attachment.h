#pragma once
// Tolva_Cutscene_Attachment: something a hierarchy actor carries: a model
// (0), another actor (2), an entity (3), a corona (4), a particle effect (5),
// a sound event (6) or a container (7), fastened to a marker of its actor's
// model or to the actor itself. Switched on and off while the cutscene plays
// (Tolva_Cutscene_Attachment_Play.cpp), each kind makes what it shows when
// switched on and removes it when switched off; what they ask of the sound,
// effect and entity systems goes through Tolva_Cutscene_Attachment_Neighbours.
//
// Record (ReadFromChunkStream / WriteToChunkStream, with the attachment
// chunk's version v): name (its hash names what the attachment makes to the
// animation system); v >= 1 the marker attached to, u32 identifier, u32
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
class Tolva_Animation;
class Tolva_AnimationAttachment;
class Tolva_Container_InputState;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;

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
    static Tolva_Cutscene_Attachment* AllocateEngineKind(int iKind);

    // False when the record is damaged or cut short.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene);
    // Version kiVersion.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene);
    int GetKind() const { return m_iKind; }

    // Flags: bit 0 starts active, bit 1 applies the offset, bit 2 ends an
    // effect at once when switched off, bit 3 follows the actor instead of
    // the marker.
    static constexpr unsigned int kuFlagStartActive = 1u << 0;
    static constexpr unsigned int kuFlagOffset = 1u << 1;
    static constexpr unsigned int kuFlagStopEffectAtOnce = 1u << 2;
    static constexpr unsigned int kuFlagFollowActor = 1u << 3;
    // Sound flags: bit 0 only within range of the camera, bit 1 again on
    // coming back into range, bit 2 at the camera's position.
    static constexpr unsigned int kuSoundInRangeOnly = 1u << 0;
    static constexpr unsigned int kuSoundReplay = 1u << 1;
    static constexpr unsigned int kuSoundAtCamera = 1u << 2;
    static constexpr unsigned int kuNoEntity = 999;

    // Playback. Initialise resets the kind's state and switches on an
    // attachment flagged to start active; Finish switches it off and
    // removes what it made; Activate switches it (each change reaches the
    // kind once). Update moves what the kind made after the actor moved.
    void SetActor(Tolva_Cutscene_Actor* pxActor) { m_pxActor = pxActor; }
    Tolva_Cutscene_Actor* GetActor() const { return m_pxActor; }
    virtual void Initialise();
    virtual void Finish();
    virtual void Update(float fTimeStep);
    // The actor's render, shadow and texture-priority passes: an actor
    // attachment runs its target actor's own pass while switched on (the
    // target does not draw itself while attached); a model attachment
    // raises its own model's textures' priority (its drawing is the actor's
    // body's, which carries it); other kinds do nothing.
    virtual void Render();
    virtual void RenderShadow();
    virtual void SetTexturePriority();
    void Activate(bool bActive);
    bool IsActive() const { return m_bActive; }
    unsigned int GetIdentifier() const { return m_uWord; }
    // Where the attachment is: the actor's place (flag bit 3) or the marker
    // of the actor's animation, moved by the offset with flag bit 1; false
    // when it cannot be placed.
    bool GetPosition(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    void SetMarkerName(Tolva_String const& rxName) { m_xPoint = rxName; }
    void SetUseActorPosition(bool bUse) { m_uFlags = bUse ? (m_uFlags | kuFlagFollowActor) : (m_uFlags & ~kuFlagFollowActor); }
    // The owning cutscene runs on the server: nothing is shown.
    bool IsPlayingOnServer() const;
    // Containers: input value uIndex (below 8) of the state shown.
    void SetContainerState(unsigned int uIndex, unsigned int uValue);
    unsigned int GetContainerInput(unsigned int uIndex) const { return uIndex < kuMaxContainerWords ? m_auInputs[uIndex] : 0u; }
    // Entities: the class found for the guid (0 not yet known).
    unsigned short GetEntityClass() const { return m_usEntityClass; }
    // The handles of what the kind made: the sound (-1 none), the effect
    // (0 none), the corona (-1 none).
    int GetSoundHandle() const { return m_iSoundHandle; }
    unsigned int GetEffectHandle() const { return m_uEffectHandle; }
    int GetCoronaHandle() const { return m_iCoronaHandle; }
    // Models: the attachment's own model (made at initialise from the main
    // skin, gone at finish) and whether it hangs on the actor's animation.
    Tolva_Animation* GetOwnModel() const { return m_pxOwnModel; }
    bool IsLinked() const { return m_pxLinked != nullptr; }
    // Actors: the cutscene actor that follows (null without one).
    Tolva_Cutscene_Actor* GetTargetActor() const { return m_pxTargetActor; }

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

protected:
    // The kind's answer to active having changed.
    virtual void HandleActiveStatusChange();

private:
    template <class A>
    bool Transfer(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);
    void UpdatePosition();
    void UpdateSound(Tolva_Vector_3 const& rxPosition);
    void SwitchEntity();
    void SwitchEffect();
    void SwitchSound();
    void SwitchActor();
    void SwitchLinked();
    void StopEffect(bool bImmediately);
    void Unlink();
    void InitialiseModel();
    void SwitchModel();
    Tolva_Container_InputState InputState() const;
    template <class F>
    void RunTargetPass(F const& rfnPass);

    int m_iKind;
    Tolva_Cutscene_Actor* m_pxActor = nullptr;
    bool m_bActive = false;
    // Entities, effects, sounds: placed once; the entity's last position and class.
    bool m_bPlaced = false;
    float m_afLastPosition[3] = {};
    unsigned short m_usEntityClass = 0;
    unsigned int m_uEffectHandle = 0;
    int m_iSoundHandle = -1;
    bool m_bStarted = false;
    int m_iCoronaHandle = -1;
    Tolva_Cutscene_Actor* m_pxTargetActor = nullptr;
    // Coronas and containers: what is linked to the actor's animation.
    Tolva_AnimationAttachment* m_pxLinked = nullptr;
    Tolva_Animation* m_pxOwnModel = nullptr;
    unsigned int m_auInputs[kuMaxContainerWords] = {};
};
