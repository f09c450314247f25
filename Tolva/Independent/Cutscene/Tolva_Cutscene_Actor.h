#pragma once
// Tolva_Cutscene_Actor: one actor of a cutscene, of kind camera (0), camera
// target (1) or hierarchy (2, an animated model), with its tracks and, for
// hierarchy actors, its attachment slots. Loading keeps the records as
// stored; playback belongs to the cutscene system.
//
// Record (ReadFromChunkStream / WriteToChunkStream, with the actor chunk's
// version v): name; v >= 5 word 1; v >= 14 word 2; v >= 12 control flags
// (bit 0 external track control, bit 1 collisions); v >= 20 4 skipped bytes;
// v >= 33 a dropped string. Then by kind:
// - camera: target name (v >= 12; older data takes the first camera-target
//   actor read before it, else "Camera Target"); v >= 13 field of view
//   (stored horizontally up to v 22, kept vertical at 16:9); v >= 15 camera
//   shake; v >= 17 flags and two floats; v >= 30 three floats; v >= 22 two
//   floats; v >= 27 and v >= 31 one float each; v >= 32 a dropped bool;
// - hierarchy: skin references (hash form from v 35, index form from v 19,
//   else single), i32 value, f32, i32 attachment slot count, u32 flags; v 11
//   to 24 a dropped word; v >= 18 the IK template hash; v >= 21 the face
//   animation value; v >= 34 the i32 collision proxy. Up to v 25 flags bit 0
//   also sets bit 5.
// The words without a name here are kept in m_xWords in stored order.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_SkinReferences.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Words.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_Animation_BoneDataModifier;
class Tolva_Animation_IK_Solver;
class Tolva_Chunk_Stream;
class Tolva_Collision_Box;
class Tolva_FacialAnimation_AnimationHandler_Cutscene;
class Tolva_Physics_Object;
class Tolva_Cutscene;
class Tolva_Cutscene_Attachment;
class Tolva_Cutscene_Track;

class Tolva_Cutscene_Actor
{
public:
    enum KIND
    {
        KIND_CAMERA = 0,
        KIND_CAMERA_TARGET = 1,
        KIND_HIERARCHY = 2,
    };
    static constexpr int kiVersion = 35;
    static constexpr unsigned int kuControlExternalTrack = 1;
    static constexpr unsigned int kuControlCollisions = 2;
    // Model flags of a hierarchy actor (m_uHierarchyFlags).
    static constexpr unsigned int kuModelFlagNoLightShadows = 1u << 0;
    static constexpr unsigned int kuModelFlagStartsHidden = 1u << 1;
    static constexpr unsigned int kuModelFlagFlatLighting = 1u << 2;
    static constexpr unsigned int kuModelFlagNoSunShadows = 1u << 5;
    // Attachment slots a hierarchy actor may ask for.
    static constexpr int kiMaxAttachments = 256;

    explicit Tolva_Cutscene_Actor(int iKind);
    virtual ~Tolva_Cutscene_Actor();
    Tolva_Cutscene_Actor(Tolva_Cutscene_Actor const&) = delete;
    Tolva_Cutscene_Actor& operator=(Tolva_Cutscene_Actor const&) = delete;

    // The game's hook first; else kind 1 always, kinds 0 and 2 only while
    // bActorSwitch is false; null for other kinds.
    static Tolva_Cutscene_Actor* AllocateActor(int iKind, bool bActorSwitch, Tolva_Cutscene* pxCutscene);
    static Tolva_Cutscene_Actor* Project_AllocateActor(int iKind, bool bActorSwitch, Tolva_Cutscene* pxCutscene);

    // False when the record is damaged or cut short (the loader then
    // discards the actor).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene);
    // Version kiVersion.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene);
    // Flags for tracks of old chunks that carry none.
    virtual unsigned int GetDefaultTrackFlags() const { return 0; }
    // Playback: Initialise puts the actor at the start of its first track
    // (track time 0) and hides the entity it stands in for, Update moves
    // its track time on (unless the track is controlled from outside) and
    // places it on the current track; the cutscene system's steps
    // (Tolva_Cutscene_Playback) run inside each.
    virtual void Initialise();
    virtual void Update(float fDeltaTime);
    // The track time; a lower time goes back to the first track, then the
    // last track that has started by then becomes the current one.
    void SetTrackTime(float fTime);
    float GetTrackTime() const { return m_fTrackTime; }
    int GetCurrentTrackIndex() const { return m_iCurrentTrack; }
    // Where the tracks put the actor (all -1e30 before it is placed).
    float const* GetPosition() const { return m_afPosition; }
    // Shows the entity stood in for again and switches every attachment
    // off (what they made goes).
    virtual void Finish();
    // Hierarchy actors: the attachment with the identifier switched on or
    // off (nothing for identifier 0 or none such), a container
    // attachment's input value.
    void ActivateAttachment(unsigned int uIdentifier, bool bActive);
    void SetContainerState(unsigned int uIdentifier, unsigned int uIndex, unsigned int uValue);
    Tolva_Cutscene_Attachment* FindAttachment(unsigned int uIdentifier) const;
    // Hidden and alpha as the cutscene's events set them (shown, 1 at
    // initialise). An actor held by another actor's attachment is attached:
    // its place is the attachment's, not its tracks'.
    void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    bool IsHidden() const { return m_bHidden; }
    void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }
    float GetAlpha() const { return m_fAlpha; }
    // Main animations set these: the animation moves no root, and the
    // track's speed drives the animation.
    void SetNoRootMotion(bool bOn) { m_bNoRootMotion = bOn; }
    bool HasNoRootMotion() const { return m_bNoRootMotion; }
    void SetSpeedFromTrack(bool bOn) { m_bSpeedFromTrack = bOn; }
    bool HasSpeedFromTrack() const { return m_bSpeedFromTrack; }
    void SetAttached(bool bAttached) { m_bAttached = bAttached; }
    bool IsAttached() const { return m_bAttached; }
    void SetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // Hierarchy actors take theirs from the current track (with the next
    // track's blend) at initialise and on each update unless attached;
    // identity for other kinds unless placed by an attachment.
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    // The track after the current one (null at the last).
    Tolva_Cutscene_Track const* GetNextTrack() const;
    // The orientation of the current track at the track time, with the
    // next track; nothing without tracks.
    void UpdateOrientation();
    // The animation flags its last frame raised (events with this actor as
    // their trigger actor test them): its body's, none without a body
    // (Tolva_Cutscene_Actor_Body.cpp).
    virtual unsigned long long GetAnimationFlagsForLastFrame() const;
    // The actor's coarse box: false without tracks; a hierarchy actor's
    // animation's box while it has one; else a box of no size at the
    // position.
    virtual bool GetCoarseBoundingBox(Tolva_Bounding_Box& rxBox) const;
    // The end time of the last track's last point (0 without tracks).
    float GetLastPointTime() const;
    // The identifier dialogue, facial animation and shakes find the actor by.
    unsigned int GetIdentifier() const { return m_uWord1; }
    // The player's look offset of cutscene cameras (pitch, heading, roll),
    // which the menu cutscenes' look input moves.
    static Tolva_Euler_3& PlayerControlEuler() { return s_xPlayerControlEuler; }
    static void ResetPlayerControlEuler() { s_xPlayerControlEuler = Tolva_Euler_3(0.0f, 0.0f, 0.0f); }
    // Hides (or shows again) the entity the actor stands in for: nothing
    // without one (kuNoEntityToReplace). A server-run cutscene's is the
    // server physical object of that guid, else the puppet of the server
    // actor controller of that guid; a client's the client physical object,
    // else the client actor controller's puppet, and when neither exists
    // yet hiding waits (m_bHidePending) and is tried again on each update.
    // Initialise hides, Finish shows (Tolva_Cutscene_Actor_Replace.cpp).
    virtual void HideEntityToReplace(bool bHide);
    // The first and second skins shown: the override while set, else the
    // skin references' first two.
    unsigned int GetSkinHash(unsigned int uIndex) const;

    // The body of a hierarchy actor played on a client
    // (Tolva_Cutscene_Actor_Body.cpp): an animation of its main skin (the
    // override while set) with the other slots' skins, made at initialise
    // when that skin is loaded and deleted at finish, so every play builds
    // it anew; the default animation plays on it from the start. Each
    // update places it on the actor, gives it the actor's alpha, advances
    // it by the cutscene clock (not the frame time), at the track's speed
    // unless the main animation says otherwise, takes its root motion while
    // the track stands still (speed exactly 0) and poses its bones. Nothing on a server-run
    // cutscene or for other kinds.
    void InitialiseBody();
    void UpdateBody();
    void FinishBody();
    Tolva_Animation* GetBody() const { return m_pxBody.get(); }
    // The main animation (a new one blends in over the blend time and
    // becomes the current controller), layered animations (their
    // controller identifier, 0 for none; stopped by fading out over a time,
    // or removed at once) and texture sequences on the body; nothing
    // without a body or with hash 0.
    void ChangeBodyAnimation(Tolva_Cutscene_Playback::AnimationRequest const& rxRequest);
    unsigned int PlayBodySecondaryAnimation(Tolva_Cutscene_Playback::AnimationRequest const& rxRequest);
    void StopBodySecondaryAnimation(unsigned int uController, float fBlendOut);
    void RemoveBodySecondaryAnimation(unsigned int uController);
    void ChangeBodyTextureAnimation(int iSequence, float fValue, unsigned int uFlags);
    // The render, shadow and texture-priority passes of a body
    // (Tolva_Cutscene_Actor_Render.cpp); nothing while the actor is attached
    // (its attachment's pass draws it), without tracks or a body, or with
    // DontRender set. Render puts the body on the animation render list
    // when its coarse box is inside the current camera's planes and, at the
    // occlusion test's turn, visible: a visible body is tested again 15 to
    // 25 frames on, a hidden one on the next frame. RenderShadow registers
    // the body as a shadow caster unless it is hidden or its model flags
    // switch off both shadows. SetTexturePriority raises its textures'
    // streaming priority. Each pass then runs every attachment's.
    void Render();
    void RenderShadow();
    void SetTexturePriority();
    // The render-list flags of the model flags (m_uHierarchyFlags) and
    // hidden: bit 0 no light shadows, bit 5 no sun shadows, bit 2 flat
    // lighting, hidden posed but not drawn.
    unsigned int GetBodyRenderFlags() const;
    uint32_t GetNextVisibilityTestFrame() const { return m_uNextVisibilityTestFrame; }
    // Where the actor's sounds come from: its position, moved by the body's
    // offset from its compass point while it has a body.
    Tolva_Vector_3 GetSoundPosition() const;
    // Where its speech comes from: without a body its position; else the
    // body's "mouth" marker, else its "eyes" marker, else its first bone.
    Tolva_Vector_3 GetPositionForDialogue() const;
    // The collision body of a hierarchy actor with the collisions flag: a physics
    // object moved with the actor, made on the first update that can give
    // it a collision object (the body skin's own, else a box of the skin's
    // collision box) and tried again each update until then; gone at finish.
    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxPhysicsObject; }
    bool SetCollisionObject();
    // The body's IK solver (made from the IK template, run on the body's
    // bones after they are mixed) and face (made for the face animation
    // value, under the actor's identifier); both null without a body or the
    // value, gone at finish.
    Tolva_Animation_IK_Solver* GetIKSolver() const { return m_pxIKSolver.get(); }
    Tolva_FacialAnimation_AnimationHandler_Cutscene* GetFacialHandler() const { return m_pxFacialHandler.get(); }
    // A face animation on the body's face: nothing without one.
    void PlayBodyFacialAnimation(unsigned int uHash, float fStartTime, bool bLoop, float fWeight);
    unsigned int GetBodyController() const { return m_uBodyController; }
    float GetBodySpeedMultiplier() const { return m_fBodySpeedMultiplier; }
    // While set, no body advances its animation, renders, casts a shadow or
    // raises its textures' priority.
    static void SetDontRender(bool bOn) { s_bDontRender = bOn; }
    static bool GetDontRender() { return s_bDontRender; }
    static void Test_Reset()
    {
        s_bDontRender = false;
        ResetPlayerControlEuler();
    }

    void SetExternalTrackControl(bool bOn) { SetControlFlag(kuControlExternalTrack, bOn); }
    void SetCollisions(bool bOn) { SetControlFlag(kuControlCollisions, bOn); }
    int GetKind() const { return m_iKind; }

    Tolva_String m_xName;
    unsigned int m_uWord1 = 0;
    unsigned int m_uWord2 = 0;
    unsigned int m_uControlFlags = 0;
    // Camera.
    Tolva_String m_xTargetName;
    float m_fFieldOfView = 0.0f;   // cameras: Tolva_Cutscene::Project_GetDefaultInitialFOV() until read
    Tolva_Cutscene_Camera_Shake m_xShake;
    // Hierarchy.
    Tolva_Cutscene_SkinReferences m_xSkins;
    int m_iValue = 0;
    float m_fValue = 0.0f;
    unsigned int m_uHierarchyFlags = 0;
    // The IK template hash, the face animation value and the collision
    // proxy (0 when the record is older than they are).
    unsigned int m_uIKTemplate = 0;
    unsigned int m_uFacialAnimation = 0;
    int m_iCollisionProxy = 0;
    std::vector<std::unique_ptr<Tolva_Cutscene_Attachment>> m_xAttachments;

    Tolva_Cutscene_Words m_xWords;
    std::vector<std::unique_ptr<Tolva_Cutscene_Track>> m_xTracks;

    // Playback state. The cutscene the actor belongs to (null when made
    // apart from one); the entity it stands in for (kuNoEntityToReplace for
    // none) and whether hiding that entity waits to be retried; the skin
    // override of a hierarchy actor.
    static constexpr unsigned int kuNoEntityToReplace = 999;
    Tolva_Cutscene* m_pxCutscene = nullptr;
    unsigned int m_uEntityToReplaceGuid = kuNoEntityToReplace;
    bool m_bHidePending = false;
    bool m_bSkinOverride = false;
    unsigned int m_auSkinOverrides[2] = {};

private:
    // The animation timers by the cutscene clock; false when nothing moved.
    bool UpdateBodyTimers();
    void TakeRootMotion();

    std::unique_ptr<Tolva_Animation> m_pxBody;
    unsigned int m_uBodyController = 0;
    float m_fBodySpeedMultiplier = 1.0f;
    float m_fLastBodyUpdateTime = 0.0f;
    void UpdateCollisionBody();
    void FinishCollisionBody();
    void InitialiseFace();
    void FinishFace();

    std::unique_ptr<Tolva_Animation_IK_Solver> m_pxIKSolver;
    // Runs the solver in the body's bone update, on the bones just mixed.
    std::unique_ptr<Tolva_Animation_BoneDataModifier> m_pxIKStep;
    std::unique_ptr<Tolva_FacialAnimation_AnimationHandler_Cutscene> m_pxFacialHandler;
    Tolva_Physics_Object* m_pxPhysicsObject = nullptr;
    std::unique_ptr<Tolva_Collision_Box> m_pxCollisionBox;
    uint32_t m_uNextVisibilityTestFrame = 0;
    static inline bool s_bDontRender = false;
    static inline Tolva_Euler_3 s_xPlayerControlEuler{0.0f, 0.0f, 0.0f};

    void InitialiseAttachments();
    void UpdateAttachments(float fDeltaTime);

    bool m_bHidden = false;
    float m_fAlpha = 1.0f;
    bool m_bAttached = false;
    bool m_bNoRootMotion = false;
    bool m_bSpeedFromTrack = true;
    Tolva_Matrix_3x3 m_xOrientation;
    int m_iCurrentTrack = 0;
    float m_fTrackTime = 0.0f;
    float m_afPosition[3] = {-1e30f, -1e30f, -1e30f};

    void SetControlFlag(unsigned int uFlag, bool bOn) { m_uControlFlags = bOn ? (m_uControlFlags | uFlag) : (m_uControlFlags & ~uFlag); }
    template <class A>
    bool Transfer(A& a, int iVersion, Tolva_Cutscene const& rxCutscene);

    int m_iKind;
};
