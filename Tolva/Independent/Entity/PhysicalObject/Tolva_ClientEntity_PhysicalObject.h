#pragma once
// Tolva_ClientEntity_PhysicalObject: the presenting half of every physical
// entity. It applies the server half's client update (message 168, see
// Tolva_Message_PhysicalObject_ClientUpdate.h) sample by sample, dropping
// samples older than the ones it applied (health, skin and animation, parent
// links each keep their own time stamp), feeds the pose to the Renderable's
// interpolator (a resting object once), links to a parent, and answers the
// messages its server half forwards.
//
// The object owns a skinned render instance; its animation answers the
// marker queries and carries the pose while the object is linked. Links need
// an animation on both sides. A resting object whose clip is a single frame
// has its animation evaluated once rather than every frame.
//
// One dialogue line and one sound event play at a time for the object, through
// Tolva_PhysicalObject_Playback; each follows the object until it ends.
//
// A movement system (owned, optional) plays scripted moves: it hears the
// object's messages first, runs in the object's update (or queues itself for
// the frame's deferred-movement step), and while its current move controls
// the pose the object reports the move's position, velocity and orientation.
//
// The attachment manager (made on demand) takes the attachment messages (123
// to 128, 155); a layer handler, made by the object or set by its owner,
// hears every message first and is queued for the layer system's update
// at the start of each update. A parent link is bookkeeping of guid, time
// and physics switch, and the messages of the companions the object lacks
// (effects: 94, 228) are taken and dropped.
//
// Gamescene templates: the first template record (message 61) that names a
// start time makes the object's template handler
// (Kovo_GS2_AnimTemplateData_Handler, owned); every record then goes to it,
// and each update gives it the object's meta-tag context until it reports
// that no template plays, when it is destroyed. A record with flag bit 1
// hands the play to the movement system as the template move (message 199,
// delivered straight to HandleMessage); an object without a movement system
// ignores that message and shows nothing of the template.
//
// Flags: 0x01 at rest, 0x02 rest pose applied, 0x04 animation changed since
// then, 0x08 ignore animation data, 0x10 linked with the physics-ignore
// request, 0x20 skybox object, 0x40 updateable for a gamescene handler, 0x80
// teleport in progress.
//
// Threads: main thread; ThreadedUpdate on the entity system's workers.
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include <memory>

class Tolva_Value;

class Kovo_GS2_AnimTemplateData_Handler;
struct Kovo_Gamescene_AnimTemplateData;
struct Tolva_PhysicalObject_SavedTemplatePlay;
class Tolva_Animation;
class Tolva_Animation_Layer_Handler;
struct Tolva_MetaTag_Query;
class Tolva_Message;
class Tolva_Message_PhysicalObject_ClientUpdate;
class Tolva_Move;
class Tolva_Movement_System;
class Tolva_PhysicalObject_AttachmentManager;
// What the template handler reaches of its owner (defined with the object).
class Tolva_PhysicalObject_TemplateOwner;

class Tolva_ClientEntity_PhysicalObject : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = 2;
    static constexpr unsigned char kucAtRest = 0x01;
    static constexpr unsigned char kucRestPoseApplied = 0x02;
    static constexpr unsigned char kucAnimChangedSinceRest = 0x04;
    static constexpr unsigned char kucIgnoreAnimData = 0x08;
    static constexpr unsigned char kucLinkIgnoresPhysics = 0x10;
    static constexpr unsigned char kucSkybox = 0x20;
    static constexpr unsigned char kucUpdateableForGamescene = 0x40;
    static constexpr unsigned char kucTeleporting = 0x80;
    static constexpr float kfNeverRefused = 1e30f;
    static constexpr char const* kszClassName = "TolvaEntityClass_PhysicalObject";
    // The entity property the gamescene sequence data sets.
    static constexpr unsigned int kuSequencePropertyHash = 0x4A0989BBu;

    Tolva_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_PhysicalObject() override;

    // The client half of plain physical objects, made from their first
    // client update.
    static void RegisterClass();
    static Tolva_Entity* CreateFromUpdateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // Linked with an animation: the animation's place (it follows the
    // parent); while a layer sequence sets the place (or the facing)
    // directly, the sequence's; otherwise the Renderable's smoothed pose.
    Tolva_Vector_3 const& GetCurrentPosition() const override;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override;
    void GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const override;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation) override;
    // Skybox objects are drawn by the skybox pass; a linked object first
    // moves its entity to where the parent carries its animation.
    void Render() override;
    // Not while linked, hidden or in the skybox.
    void RenderShadow() override;
    bool HasShadow() const override;
    // Streaming priority for the animation's textures and those of every
    // animation its attachments carry.
    void SetTexturePriority() override;
    // The animation's coarse box; an empty one (1e30 to -1e30) without.
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;
    // The animation's test, for visible objects on the line-of-sight list
    // that the query does not ignore; a hit names this guid.
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    void OnEntityActivate() override;
    // Workers: refreshes the cached pose.
    void ThreadedUpdate() override;
    // A zero sequence hash cancels the layer handler's sequence. Another
    // hash, unless the handler already plays that sequence, sets the
    // sequence property to the record's second word and, on the server
    // side, sends the sequence's start.
    // Game objects narrow when a record is taken (virtual).
    virtual void HandleAnimSequenceData(unsigned int uSequenceHash, unsigned int uSequence);
    void PreDestructionShutdown() override;
    // Moves: a movement system exists.
    virtual bool CanCurrentlyUseMoves() const { return m_pxMovementSystem != nullptr; }
    Tolva_Movement_System* GetMovementSystem() const { return m_pxMovementSystem; }
    // The attachment manager, made on demand (the first attachment message
    // or a game request) and deleted at shutdown.
    Tolva_PhysicalObject_AttachmentManager* GetAttachmentManager() const { return m_pxAttachmentManager; }
    Tolva_PhysicalObject_AttachmentManager* CreateAttachmentManager();
    // The manager CreateAttachmentManager makes (null without memory); game
    // kinds make their own.
    virtual Tolva_PhysicalObject_AttachmentManager* NewAttachmentManager();
    // The object owns the system from now on (an earlier one is deleted).
    void SetMovementSystem(Tolva_Movement_System* pxSystem);
    // Unless the object has one already: a movement system holding the one
    // move the object plays, the gamescene template move. True.
    virtual bool InitialiseMovementSystem();
    // The creation rule of the classes that stand in for the game's plain
    // physical objects: a client half whose server half (same guid, same
    // process) runs a brain plays templates through moves.
    void InitialiseMovementSystemIfServerHasBrain();

    // Gamescene template records (message 61): see the header comment. A
    // record whose start time is kfNoTemplateStart makes no handler but
    // reaches one that exists.
    static constexpr float kfNoTemplateStart = -1e30f;
    void HandleAnimTemplateData(void const* pRecord, unsigned int uSize);
    // What a save keeps of the template play here (not playing when no
    // template plays).
    Tolva_PhysicalObject_SavedTemplatePlay GetTemplatePlayToSave() const;
    // A client half a load builds: its brain's record (the template and its
    // restored start) played at once from the saved entry start, a template
    // move then at the saved move's time, so its clip stands where the saved
    // one's did, and at the saved move's stand (its place, and its path and
    // turn toward the target from their saved starts, as far as they ran).
    void ResumeSavedTemplatePlay(Kovo_Gamescene_AnimTemplateData const& rxData, Tolva_PhysicalObject_SavedTemplatePlay const& rxPlay);
    virtual Kovo_GS2_AnimTemplateData_Handler* CreateAnimTemplateHandler();
    virtual void DestroyAnimTemplateHandler(Kovo_GS2_AnimTemplateData_Handler* pxHandler);
    // Each update: the handler plays on with the object's context and goes
    // once it has finished.
    virtual void UpdateGamesceneAnims();
    // The meta tags that choose the template entries' clips; none here.
    virtual void FetchCurrentMetaTagContext(Tolva_MetaTag_Query&) const {}
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHandler() const { return m_pxAnimTemplateHandler; }
    virtual float GetHealth() const { return m_fHealth; }
    bool GetCanPlayDialogue() const override { return m_fHealth > 0.0f; }
    virtual void MakeDead() {}
    virtual void HealthChanged(float) {}
    // Main thread, each frame: the animation follows the object (unless it
    // hangs on a parent's) and is queued for the animation system; the line
    // and the event follow it or are let go when they have ended.
    void Update() override;
    virtual void UpdateAnimation();
    virtual void UpdateDialogue();
    void UpdateSoundEvent();

    // A line of ours or of this guid already playing is left alone unless
    // bInterrupt; false when the line is not held.
    bool PlayDialogue(unsigned int uLineHash, bool bInterrupt);
    void StopDialogue();
    // Hash 0: any line.
    bool IsPlayingDialogue(unsigned int uLineHash) const;
    // At the current position when pxPosition is null; a looping event still
    // playing is stopped first.
    void PlaySoundEvent(unsigned int uEventHash, Tolva_Vector_3 const* pxPosition);
    bool IsPlayingSoundEvent(unsigned int uEventHash) const;
    int GetDialogueHandle() const { return m_iDialogueHandle; }
    int GetSoundHandle() const { return m_iSoundHandle; }

    // True, with the sequence property, only for kuSequencePropertyHash.
    virtual bool GetPropertyValue(unsigned int uNameHash, unsigned int& ruValue) const;
    // Float properties: none in this class; the game's entities answer theirs.
    virtual bool GetPropertyValue(unsigned int, float&) const { return false; }
    // The typed read of the same properties (the sequence property as an integer).
    virtual bool GetPropertyValue(unsigned int uNameHash, Tolva_Value& rxOut) const;

    // The render instance's animation (null without one); every query that
    // needs it answers false or nothing without one.
    Tolva_Animation* GetAnimation() const { return m_xRenderInstance.GetAnimation(); }
    Tolva_Skin_Instance& GetRenderInstance() { return m_xRenderInstance; }
    // Puts the render instance at the current position and orientation at
    // once, without smoothing (nothing without an animation).
    void InitialiseInstancePositionAndOrientation() { m_xRenderInstance.SetNewPosAndOri(GetCurrentPosition(), GetCurrentOrientation()); }
    Tolva_Skin_Instance const& GetRenderInstance() const { return m_xRenderInstance; }
    bool GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    bool GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition) const;
    bool MarkerExists(unsigned int uMarkerHash) const;
    // True when there is no current controller or clip to run, or the clip
    // is a single frame reached without a blend or by a tween of no blend-in.
    bool DetermineIfAnimShouldOnlyBeUpdatedOnce() const;
    // A resting object with an animation: its update-once bit from the rule above.
    void UpdateOnlyUpdateAnimOnceFlag();

    // Applies a client update stamped fTime (the message's time); fields the
    // message kind does not carry (threshold kind never) are passed over.
    void ProcessClientUpdate(Tolva_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime, bool bForcePosition,
                             unsigned short usMsgID);
    // Ignored when older than the newest health sample.
    void UpdateHealth(float fHealth, float fTime);
    void InitialiseHealth(float fHealth) { m_fHealth = fHealth; }
    // False (nothing changes) when older than the newest animation change.
    bool SetSkinAndAnimID(unsigned int uSkin, unsigned int uAnimHash, unsigned int uAnimFlags, float fAnimTime, float fTime,
                          Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);

    // Parent links: false when already linked, without an animation, when
    // the parent is not a client physical object with an animation, or when
    // its chain of parents reaches this object; true without effect when
    // older than the last link or unlink.
    virtual bool LinkToParent(unsigned int uParentGuid, unsigned int uMarkerHash, bool bIgnorePhysics, float fTime);
    virtual bool LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset, Tolva_Quat const& xRotation, unsigned int uBone,
                              float fTime, int iExtra);
    virtual bool UnlinkFromParent(float fTime);
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    float GetLinkTime() const { return m_fLinkTime; }
    bool WouldLoop(unsigned int uParentGuid) const;

    unsigned char GetFlags() const { return m_ucFlags; }
    // A word of switches the objects carried by this one set on it (a
    // carried container hides its meshes through bit 25).
    unsigned int GetObjectFlags() const { return m_uObjectFlags; }
    void SetObjectFlag(unsigned int uFlag, bool bOn) { m_uObjectFlags = bOn ? (m_uObjectFlags | uFlag) : (m_uObjectFlags & ~uFlag); }
    float GetHealthTime() const { return m_fHealthTime; }
    unsigned int GetSequenceProperty() const { return m_uSequenceProperty; }
    // The primary layer handler; null for none. One the object made
    // (CreateAnimationLayerHandler) is its own and goes with it; one set
    // from outside (SetLayerHandler, which lets an own one go) stays its
    // maker's, who clears it before the handler goes.
    Tolva_Animation_Layer_Handler* GetLayerHandler() const { return m_pxLayerHandler; }
    void SetLayerHandler(Tolva_Animation_Layer_Handler* pxHandler);
    // Lets any layer handler go and makes a new one whose full-body data
    // has this object as owner; the maker gives it an animation and a
    // graph (SetAnimation) and initialises it. Null when memory runs out.
    Tolva_Animation_Layer_Handler* CreateDefaultAnimationLayerHandler();
    virtual Tolva_Animation_Layer_Handler* CreateAnimationLayerHandler() { return CreateDefaultAnimationLayerHandler(); }
    // The sequence property is the loop count layer save data keeps.
    void SetSequenceProperty(unsigned int uValue) { m_uSequenceProperty = uValue; }
    unsigned char GetSkyboxOrder() const { return m_ucSkyboxOrder; }
    // In or out of the skybox's object list (at most 8 are listed), and its
    // place in the skybox's drawing (0 to 9 before the sky objects'
    // particles, 10 and above after them).
    void SetSkyboxObject(bool bSkybox);
    void SetSkyboxOrder(unsigned char ucOrder);
    // Drawn as a skybox object: at the camera's position plus this object's
    // own, tinted by half the colours (0 to 255 each), opaque.
    void RenderInSkybox(Tolva_Vector_3 const& rxCameraPosition, float fRed, float fGreen, float fBlue);
    // A client-side cutscene that stands in for this object hides or shows
    // it: message 182 (one byte) to the guid, and the cutscene's
    // invisibility here at once.
    void HideForCutscene(bool bHide);
    bool IsCurrentlyMoving() const { return (GetRenderableFlags() & kFlagCurrentlyMoving) != 0; }

    // Every client half's animation posed from its controllers as they
    // stand, with no time passing: the halves a checkpoint load builds take
    // their read states before the load's frame ends, and the frame's
    // animation update has run by then, so they would otherwise show no
    // pose of their own until the next frame's.
    static void PoseAnimationsAsTheyStand();

    static Tolva_EntityHashTable<Tolva_ClientEntity_PhysicalObject> s_xList;

protected:
    // A client half just made from its first client update: applies it with
    // the position forced and puts the render instance there. The caller
    // checked that the payload is whole.
    void ApplyFirstClientUpdate(Tolva_Message const* pxMessage);
    // Flag 0x08: a class that shows its own model keeps client updates'
    // animation data off it.
    void SetIgnoreAnimData(bool bIgnore) { SetFlag(kucIgnoreAnimData, bIgnore); }

private:
    // The template handler, made (and the object kept on the updateable
    // list for it) unless there is one; false when it cannot be made.
    bool MakeAnimTemplateHandler();
    void KeepUpdatingForGamescene();
    // The resumed template move's place, path and turn as saved.
    void ResumeSavedTemplateMoveStand(Tolva_Move& rxMove, Tolva_PhysicalObject_SavedTemplatePlay const& rxPlay);
    void DeleteAnimTemplateHandler();
    bool LinkTo(unsigned int uParentGuid, bool bIgnorePhysics, float fTime);
    void HandleChangeAnimation(Tolva_Message const* pxMessage);
    void SetFlag(unsigned char ucFlag, bool bOn) { m_ucFlags = bOn ? m_ucFlags | ucFlag : m_ucFlags & static_cast<unsigned char>(~ucFlag); }

    Tolva_Movement_System* m_pxMovementSystem = nullptr;
    Tolva_PhysicalObject_AttachmentManager* m_pxAttachmentManager = nullptr;
    Kovo_GS2_AnimTemplateData_Handler* m_pxAnimTemplateHandler = nullptr;
    Tolva_PhysicalObject_TemplateOwner* m_pxTemplateOwner = nullptr;
    // The current move's orientation as a matrix, refreshed by
    // GetCurrentOrientation while the move controls it.
    mutable Tolva_Matrix_3x3 m_xMoveOrientation;
    unsigned int m_uSequenceProperty = 1;
    float m_fHealth = 0.0f;
    float m_fHealthTime = 0.0f;
    float m_fAnimChangeTime = 0.0f;
    Tolva_Skin_Instance m_xRenderInstance;
    unsigned char m_ucFlags = 0;
    unsigned int m_uObjectFlags = 0;
    unsigned int m_uParentGuid = 999;
    float m_fLinkTime = 0.0f;
    int m_iDialogueHandle = -1;
    int m_iSoundHandle = -1;
    unsigned char m_ucSkyboxOrder = 0;
    Tolva_Animation_Layer_Handler* m_pxLayerHandler = nullptr;
    // Declared after the render instance, so that the handler goes before
    // the animation it plays into.
    std::unique_ptr<Tolva_Animation_Layer_Handler> m_pxOwnLayerHandler;
};
