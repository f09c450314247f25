#pragma once
// Tolva_ClientEntity_PhysicalObject: the presenting half of every physical
// entity. It applies the server half's client update (message 168, see
// Tolva_Message_PhysicalObject_ClientUpdate.h) sample by sample, dropping
// samples older than the ones it applied (health, skin and animation, parent
// links each keep their own time stamp), feeds the pose to the Renderable's
// interpolator (a resting object once), links to a parent, and answers the
// messages its server half forwards.
//
// The skinned render instance, its animation and the companion objects
// (movement system, attachment manager, gamescene handler, layer handler)
// are not built yet: the skin and animation state a client update carries is
// kept here (GetSkinID, GetAnimHash, ...) for them, a parent link is
// bookkeeping of guid, time and physics switch only, and the messages that
// belong to those companions are taken and dropped.
//
// Flags: 0x01 at rest, 0x02 rest pose applied, 0x04 animation changed since
// then, 0x08 ignore animation data, 0x10 linked with the physics-ignore
// request, 0x20 skybox object, 0x40 updateable for a gamescene handler, 0x80
// teleport in progress.
//
// Threads: main thread; ThreadedUpdate on the entity system's workers.
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

class Tolva_Message_PhysicalObject_ClientUpdate;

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
    static constexpr unsigned char kucTeleporting = 0x80;
    static constexpr float kfNeverRefused = 1e30f;

    Tolva_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_PhysicalObject() override;

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation) override;
    void Render() override {}
    void PreDestructionShutdown() override;
    virtual float GetHealth() const { return m_fHealth; }
    virtual bool GetCanPlayDialogue() const { return m_fHealth > 0.0f; }
    virtual void MakeDead() {}
    virtual void HealthChanged(float) {}

    // Applies a client update stamped fTime (the message's time); fields the
    // message kind does not carry (threshold kind never) are passed over.
    void ProcessClientUpdate(Tolva_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime, bool bForcePosition,
                             unsigned short usMsgID);
    // Ignored when older than the newest health sample.
    void UpdateHealth(float fHealth, float fTime);
    void InitialiseHealth(float fHealth) { m_fHealth = fHealth; }
    // False (nothing changes) when older than the newest animation change.
    bool SetSkinAndAnimID(unsigned int uSkin, unsigned int uAnimHash, unsigned int uAnimFlags, float fAnimTime, float fTime);

    // Parent links: false when already linked or the parent is not a client
    // physical object, or when its chain of parents reaches this object;
    // true without effect when older than the last link or unlink.
    virtual bool LinkToParent(unsigned int uParentGuid, unsigned int uMarkerHash, bool bIgnorePhysics, float fTime);
    virtual bool LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset, Tolva_Quat const& xRotation, unsigned int uBone,
                              float fTime, int iExtra);
    virtual bool UnlinkFromParent(float fTime);
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    float GetLinkTime() const { return m_fLinkTime; }
    bool WouldLoop(unsigned int uParentGuid) const;

    unsigned char GetFlags() const { return m_ucFlags; }
    float GetHealthTime() const { return m_fHealthTime; }
    unsigned int GetSkinID(unsigned int uIndex) const { return uIndex < 6 ? m_auSkinIDs[uIndex] : 0u; }
    unsigned int GetAnimHash() const { return m_uAnimHash; }
    unsigned int GetAnimFlags() const { return m_uAnimFlags; }
    float GetAnimEndTime() const { return m_fAnimEndTime; }
    float GetTextureAnimSpeed() const { return m_fTextureAnimSpeed; }
    unsigned int GetTextureAnimSequence() const { return m_uTextureAnimSequence; }
    unsigned char GetSkyboxOrder() const { return m_ucSkyboxOrder; }
    bool IsCurrentlyMoving() const { return (GetRenderableFlags() & kFlagCurrentlyMoving) != 0; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_PhysicalObject> s_xList;

private:
    bool LinkTo(unsigned int uParentGuid, bool bIgnorePhysics, float fTime);
    void SetFlag(unsigned char ucFlag, bool bOn) { m_ucFlags = bOn ? m_ucFlags | ucFlag : m_ucFlags & static_cast<unsigned char>(~ucFlag); }

    unsigned int m_uSequenceProperty = 1;
    float m_fHealth = 0.0f;
    float m_fHealthTime = 0.0f;
    float m_fAnimChangeTime = 0.0f;
    unsigned char m_ucFlags = 0;
    unsigned int m_uParentGuid = 999;
    float m_fLinkTime = 0.0f;
    unsigned char m_ucSkyboxOrder = 0;
    // The render instance's state, kept for it.
    unsigned int m_auSkinIDs[6] = {};
    unsigned int m_uAnimHash = 0;
    unsigned int m_uAnimFlags = 0;
    float m_fAnimTime = 0.0f;
    float m_fAnimEndTime = 1.0f;
    float m_fTextureAnimSpeed = 1.0f;
    unsigned int m_uTextureAnimSequence = 0;
};
