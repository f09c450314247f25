#pragma once
// ZT_Tag: one thing the local player has marked (a soldier, a vehicle, an
// explosive container, a trap or a spot in the environment), with its own
// state machine, remaining life, HUD image, sounds and, for some kinds, a
// particle effect. Every tag of every owner and kind is in one list, newest
// first; the tagging system alone makes and deletes tags and updates them
// once a frame.
//
//   for (ZT_Tag* pxTag : ZT_Tag::GetList()) ...;   // newest first
//
// What a tag asks of the world goes through ZT_Tagging_Neighbours.
// Times in seconds, distances in metres.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>

#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag_SavedState.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

class Tolva_GUIMenu_Element_Image;
class Tolva_GUIMenu_Root;

class ZT_Tag
{
public:
    enum ZT_Tag_State : unsigned int
    {
        ZT_TAG_STATE_INITIALISE = 0,
        ZT_TAG_STATE_ALIVE = 1,
        ZT_TAG_STATE_DEAD = 2,
        ZT_TAG_STATE_FINISHED = 3
    };
    enum Kind : unsigned int
    {
        kuKindPlain = 0,
        kuKindActor = 1,
        kuKindVehicle = 2,
        kuKindEnvironment = 3,
        kuKindWithPFX = 4,
        kuKindExplosive = 5,
        kuKindTrap = 6
    };
    typedef Tolva_Collection_LinkedList<ZT_Tag*> List;

    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuLocalEnvironmentGuid = 501;
    static constexpr unsigned int kuRemoteEnvironmentGuid = 502;
    static constexpr float kfUnmeasured = 1e30f;
    // Entity properties.
    static constexpr unsigned int kuIsTagged = 0x5AB32487u;
    static constexpr unsigned int kuIsShotTagged = 0xEDDE5681u;
    static constexpr unsigned int kuIsAutoTagged = 0x4714BD76u;
    // Allegiances (name hashes).
    static constexpr unsigned int kuAxis = 0x002DE7A1u;
    static constexpr unsigned int kuAllied = 0xABAAAD87u;
    static constexpr unsigned int kuNeutral = 0x6DEE1DC7u;
    // Stored-widget pages.
    static constexpr unsigned int kuPageHUD = 8;
    static constexpr unsigned int kuPagePlayerTags = 9;

    ZT_Tag(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds);
    virtual ~ZT_Tag();
    ZT_Tag(ZT_Tag const&) = delete;
    ZT_Tag& operator=(ZT_Tag const&) = delete;

    // Every tag, newest first; its count is the tag count.
    static List const& GetList() { return s_xList; }
    // Changes whenever a tag is made or deleted (the list's order and
    // members are unchanged while it stays).
    static unsigned int GetListGeneration() { return s_uListGeneration; }
    // The first (newest) tag on a target; null for none.
    static ZT_Tag* FindFirst(unsigned int uTargetGuid);
    // The blueprint tags and the tagging system read.
    static unsigned int GetBlueprintHash();

    // The facts every tag reads in a pass over the list, gathered once while
    // one of these lives (the tagging system's tag and silhouette passes).
    // Without one, each tag asks for itself.
    class Pass
    {
    public:
        Pass();
        ~Pass();
        Pass(Pass const&) = delete;
        Pass& operator=(Pass const&) = delete;
        float fStep = 0.0f;
        bool bActor = false;
        Tolva_Vector_3 xActor;
        bool bAdversarial = false;
        bool bTagSilhouette = false;
        bool bSystem = false;
        // The facts of the tag being updated (its target's guid), gathered
        // for the whole list by the tagging system; null between tags.
        unsigned int uFactsGuid = kuNoGuid;
        ZT_Tagging_Neighbours::TagFacts const* pxFacts = nullptr;

    private:
        Pass* m_pxOuter;
    };

    virtual bool IsDead() const = 0;
    virtual bool ShowSilhouette() const { return false; }
    virtual unsigned int GetSilhouetteColour1() const { return 0xFFFFFFFFu; }
    virtual unsigned int GetGUIMenuWidgetBackgroundID() const { return 33; }

    // Applies a pending state change, then runs the current state's update
    // (inline: the tag pass calls it for every tag each frame).
    void Update()
    {
        if (m_eRequestedState != m_eState)
            OnStateChange();
        switch (m_eState)
        {
        case ZT_TAG_STATE_INITIALISE:
            Update_StateInitialise();
            break;
        case ZT_TAG_STATE_ALIVE:
            Update_StateAlive();
            break;
        case ZT_TAG_STATE_DEAD:
            Update_StateDead();
            break;
        default:
            break;
        }
    }
    void RequestState(ZT_Tag_State const& reState);
    bool IsShotTag() const;
    bool IsFriendly() const;
    void PlayNewTagSoundEvent() const;
    void PlayDeadTagSoundEvent() const;

    ZT_Tag_State GetState() const { return m_eState; }
    ZT_Tag_State GetRequestedState() const { return m_eRequestedState; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    float GetRemainingTime() const { return m_fRemainingTime; }
    void SetRemainingTime(float fSeconds) { m_fRemainingTime = fSeconds; }
    float GetStateTimer() const { return m_fStateTimer; }
    float GetDistance() const { return m_fDistance; }
    bool IsTeam() const { return m_bTeam; }
    void SetTeam(bool bTeam) { m_bTeam = bTeam; }
    unsigned int GetAllegiance() const { return m_uAllegiance; }
    bool IsRemoveNow() const { return m_bRemoveNow; }
    unsigned int GetKind() const { return m_uKind; }
    Tolva_GUIMenu_Element_Image const* GetImage() const { return m_pxImage.get(); }
    // The stored widget the image was copied from (0: none).
    unsigned int GetImageWidget() const { return m_uImageWidget; }
    // Where the tag stands, for a save record, and the same taken up by the
    // tag a checkpoint load makes again for its target: it goes on in the
    // saved state (no entry action runs, but a tag saved in its intro
    // starts its image's intro again and keeps the saved time left of it).
    // A state the record could not hold (IsValid false) changes nothing.
    ZT_Tag_SavedState GetSavedState() const;
    void TakeSavedState(ZT_Tag_SavedState const& rxSaved);

protected:
    virtual void EnterStateInitialise();
    virtual void EnterStateAlive() {}
    virtual void EnterStateDead();
    virtual void ExitStateInitialise();
    virtual void ExitStateAlive() {}
    virtual void ExitStateDead() {}
    virtual void Update_StateInitialise();
    virtual void Update_StateAlive() { Update_Internal(); }
    virtual void Update_StateDead() { Update_Internal(); }
    virtual void Update_Internal();
    // Update_Internal's steps, with IsDead resolved at compile time for a
    // final kind (TKind) and through the virtual for ZT_Tag itself.
    template <class TKind>
    void Update_InternalFor();
    // Update_Internal outside a pass, inside one of its own.
    [[gnu::noinline]] void Update_InternalAlone();

    void OnStateChange();
    // Copies a stored widget into the image when it exists and is an image.
    void CopyImage(unsigned int uPage, unsigned int uId);
    void SetKind(unsigned int uKind) { m_uKind = uKind; }
    void SetAllegiance(unsigned int uAllegiance) { m_uAllegiance = uAllegiance; }
    static bool IsFriendlyAllegiance(unsigned int uAllegiance);

    ZT_Tag_State m_eState = ZT_TAG_STATE_FINISHED;
    ZT_Tag_State m_eRequestedState = ZT_TAG_STATE_FINISHED;
    unsigned int m_uTargetGuid;
    unsigned int m_uOwnerGuid;
    float m_fRemainingTime;
    float m_fStateTimer = 0.0f;
    float m_fDistance = kfUnmeasured;
    bool m_bTeam = false;
    unsigned int m_uNewTagSound = 0;
    unsigned int m_uDeadTagSound = 0;
    unsigned int m_uNewShotTagSound = 0;
    unsigned int m_uAllegiance = kuAxis;
    std::unique_ptr<Tolva_GUIMenu_Element_Image> m_pxImage;
    unsigned int m_uImageWidget = 0;
    bool m_bRemoveNow = false;
    unsigned int m_uKind = kuKindPlain;

    static Pass const* GetPass() { return s_pxPass; }
    // The target's facts: the pass's when it gathered them for this tag,
    // else asked now (valid until the next ask).
    [[gnu::always_inline]] ZT_Tagging_Neighbours::TagFacts const& GetTargetFacts() const
    {
        if (Pass const* const pxPass = s_pxPass; pxPass && pxPass->pxFacts && pxPass->uFactsGuid == m_uTargetGuid)
            return *pxPass->pxFacts;
        return AskTargetFacts();
    }
    static float GetStep();

private:
    ZT_Tagging_Neighbours::TagFacts const& AskTargetFacts() const;

    static List s_xList;
    static unsigned int s_uListGeneration;
    static Pass* s_pxPass;
    List::Node* m_pxNode = nullptr;
};

// A human actor.
class ZT_Tag_Actor final : public ZT_Tag
{
public:
    ZT_Tag_Actor(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds);
    bool IsDead() const override { return m_eState == ZT_TAG_STATE_DEAD || IsDeadWith(GetTargetFacts()); }
    // IsDead from the target's facts already at hand.
    bool IsDeadWith(ZT_Tagging_Neighbours::TagFacts const& rxFacts) const
    {
        return m_eState == ZT_TAG_STATE_DEAD ||
               (rxFacts.bFound && rxFacts.eKind == ZT_Tagging_Neighbours::Target::Kind::Actor && rxFacts.fHealth <= 0.0f);
    }
    bool ShowSilhouette() const override;
    unsigned int GetGUIMenuWidgetBackgroundID() const override { return IsFriendly() ? 34 : 33; }
protected:
    // A final kind: its state updates run the shared update directly.
    void Update_StateAlive() override;
    void Update_StateDead() override;
    void Update_Internal() override;
};

// A vehicle.
class ZT_Tag_Vehicle final : public ZT_Tag
{
public:
    ZT_Tag_Vehicle(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds);
    bool IsDead() const override { return IsDeadWith(GetTargetFacts()); }
    bool IsDeadWith(ZT_Tagging_Neighbours::TagFacts const& rxFacts) const { return !rxFacts.bFound || rxFacts.bDestroyed; }
    unsigned int GetGUIMenuWidgetBackgroundID() const override { return 76; }
protected:
    // A final kind: its state updates run the shared update directly.
    void Update_StateAlive() override;
    void Update_StateDead() override;
    void Update_Internal() override;
};

// A spot in the environment (pseudo-guid 501 local, 502 remote): lives as
// long as its effect.
class ZT_Tag_Environment : public ZT_Tag
{
public:
    ZT_Tag_Environment(unsigned int uPseudoGuid, float fLifeSeconds, Tolva_Vector_3 xPosition, Tolva_Vector_3 xNormal);
    ~ZT_Tag_Environment() override;
    bool IsDead() const override { return false; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    unsigned int GetEffect() const { return m_uEffect; }

protected:
    void EnterStateInitialise() override {}
    void EnterStateDead() override {}
    void ExitStateInitialise() override {}
    void Update_StateInitialise() override { Update_Internal(); }
    void Update_Internal() override;

private:
    unsigned int m_uEffect = 0;
    Tolva_Vector_3 m_xPosition;
};

// A tag with a danger-radius effect at the tagged place (effect 0x356A16DF
// scaled by the radius / 20, 0 to 1).
class ZT_Tag_WithPFX : public ZT_Tag
{
public:
    static constexpr unsigned int kuRadiusEffect = 0x356A16DFu;
    ZT_Tag_WithPFX(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition, float fRadius);
    ~ZT_Tag_WithPFX() override;
    bool IsDead() const override { return false; }
    bool ShowSilhouette() const override;
    unsigned int GetEffect() const { return m_uEffect; }
    float GetRadius() const { return m_fRadius; }

private:
    unsigned int m_uEffect = 0;
    float m_fRadius;
};

// An explosive container.
class ZT_Tag_Explosive final : public ZT_Tag_WithPFX
{
public:
    ZT_Tag_Explosive(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition, float fRadius);
    bool IsDead() const override;
    bool ShowSilhouette() const override { return false; }
    unsigned int GetGUIMenuWidgetBackgroundID() const override { return 35; }
protected:
    // A final kind: its state updates run the shared update directly.
    void Update_StateAlive() override;
    void Update_StateDead() override;
    void Update_Internal() override;
};

// A placed trap.
class ZT_Tag_Trap final : public ZT_Tag_WithPFX
{
public:
    ZT_Tag_Trap(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition, float fRadius);
    bool ShowSilhouette() const override { return false; }
protected:
    // A final kind: its state updates run the shared update directly.
    void Update_StateAlive() override;
    void Update_StateDead() override;
    void Update_Internal() override;
};
