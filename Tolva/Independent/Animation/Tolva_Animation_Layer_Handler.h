#pragma once
// Tolva_Animation_Layer_Handler: the per-entity driver of the layered
// animation graphs. A primary handler drives its entity's full-body graph
// and owns one secondary handler per secondary layer that graph lists,
// chained behind it; each layer plays into its own controller group of the
// entity's animation (secondaries over the full-body group).
//
//   Tolva_Animation_Layer_Handler xHandler;          // primary
//   xHandler.SetAnimation(pxAnimation, uGraphIndex);
//   xHandler.Initialise();                           // builds the chain
//   Tolva_Animation_Layer_System::AddToUpdateList(&xHandler);   // per frame
//
// The handlers of one entity share the full-body data the primary creates;
// it lists them in chain order, parallel to the graph's layer hash list (a
// secondary whose graph is not in the registry keeps a null entry, so every
// later layer still answers to its own hash).
//
// Threads: Update runs on one worker at a time per primary (with its chain);
// everything else on the main thread.
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationController_Group;
class Tolva_Animation_Layer_Graph;

class Tolva_Animation_Layer_Handler
{
public:
    enum FLAGS : unsigned int
    {
        FLAG_PRIMARY = 0x1,
        FLAG_HAS_SYNCED_LAYERS = 0x2,
        FLAG_SYNCED = 0x4,
        FLAG_COMPOUND_UPDATES = 0x8,
        FLAG_DELTA = 0x10,
        FLAG_MUST_FINISH = 0x20,
        FLAG_OWNS_ANIMATION = 0x40,
        FLAG_IN_SEQUENCE = 0x80,
        FLAG_ACTIVE = 0x100,
        FLAG_FORCE_CHANGE = 0x200,
        FLAG_SHARES_TWEENS = 0x400,
        FLAG_MOVE_QUEUED = 0x800,
        FLAG_LINK_BIT7 = 0x1000,
        FLAG_LINK_INTERRUPT = 0x2000,
        FLAG_PROPERTIES_CHANGED = 0x4000,
        FLAG_DIRECTIONAL_REGION = 0x8000,
        FLAG_TRIGGERABLE = 0x10000,
        FLAG_TRIGGER_PENDING = 0x20000,
        FLAG_PHASE_LOCK = 0x40000,
        FLAG_PLAYING_SEQUENCE_STATE = 0x80000,
        FLAG_SEQUENCE_LIFTS_FINISH = 0x100000,
        FLAG_REPLAN_AT_ONCE = 0x200000,
        FLAG_BLEND_COMPOUND = 0x400000,
    };

    static constexpr unsigned int s_uGroupPriority = 0x10000000;
    static constexpr unsigned int s_uSecondaryGroupPriority = 0x80000;
    static constexpr unsigned int s_uAnimPriority = 0x30000;
    static constexpr unsigned int s_uCompoundAnimPriority = 0x30000;
    static constexpr unsigned int s_uSyncedAnimPriority = 0x28000;
    static constexpr unsigned int s_uOverrideAnimPriority = 0x2F000;
    static constexpr unsigned int s_uOverrideDeltaPriority = 0x27F00;
    static constexpr unsigned int s_uSecondaryAnimPriority = 0x20000;

    // The sub-group the full-body state plays into while synced layers exist.
    static constexpr unsigned int kuSyncedGroupID = 0xA31A3BB0u;
    // From the 33rd secondary on there is no mask bit: always active.
    static constexpr unsigned int kuMaskedSecondaries = 32;
    // A primary waits while its group holds more than this many controllers
    // at or above the animation priority.
    static constexpr unsigned int kuMaxLayerControllers = 3;
    // What a link interrupt leaves of the running tween.
    static constexpr float kfLinkInterruptTime = 0.1f;
    static constexpr float kfDefaultTweenTime = 0.2f;

    // With a primary the new handler shares the primary's full-body data;
    // without one it is a primary-to-be with data of its own.
    explicit Tolva_Animation_Layer_Handler(Tolva_Animation_Layer_Handler* pxPrimary = nullptr);
    virtual ~Tolva_Animation_Layer_Handler();
    Tolva_Animation_Layer_Handler(Tolva_Animation_Layer_Handler const&) = delete;
    Tolva_Animation_Layer_Handler& operator=(Tolva_Animation_Layer_Handler const&) = delete;

    virtual void Initialise();
    virtual void Shutdown();
    virtual void Update();
    virtual Tolva_Animation_Layer_Handler* CreateSecondaryHandler() { return new Tolva_Animation_Layer_Handler(this); }

    // What the layer system's frame update asks.
    virtual bool IsActive() const { return (m_uFlags & FLAG_ACTIVE) != 0; }
    virtual bool HasAnimation() const { return m_pxAnimation != nullptr; }

    // Resets the layer data, takes the index (and its graph's name hash)
    // when it names a full-body graph, shuts down, then uses the animation
    // without owning it.
    void SetAnimation(Tolva_Animation* pxAnimation, unsigned int uGraphIndex);
    void SetAnimation_Internal(unsigned int uGraphIndex);
    void SetLayerIndex(unsigned int uGraphIndex, unsigned int uNameHash);

    // The active-layer mask of the current state's shared data applied to
    // the secondaries (primary only); whether any handler changed.
    bool UpdateActiveStatus(Tolva_Animation_Layer_Link const* pxLink);
    // Fades the layer's content in or out with a null controller.
    void CreateNullControllerOnActiveChange(bool bActive, float fTweenTime);
    // Controllers at or above the animation priority at the start of the
    // layer group's chain.
    unsigned int CountLayerControllers() const;
    // Whether a primary must wait before changing state: its group still
    // holds more than three controllers from earlier changes.
    bool MustWaitForControllers() const;
    // Shortens the tween that blends the layer's newest controller in so that
    // at most 0.1 s of it remain; whether a tween was changed.
    bool ModifyTweenForLinkInterrupt();

    Tolva_Animation_Layer_Graph const* GetGraph() const;
    Tolva_AnimationController_Group* FindLayerGroup() const;
    uint16_t GetSharedDataIndex(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uState) const;
    static Tolva_Animation_Layer_Link const* GetLinkFromGraph(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState, uint16_t uTarget,
                                                              unsigned int uExitHash);

    Tolva_Animation_Layer_Data& GetLayerData() { return m_xLayerData; }
    Tolva_Animation_Layer_Data const& GetLayerData() const { return m_xLayerData; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetGraphNameHash() const { return m_uGraphNameHash; }
    unsigned int GetLayerGroupID() const { return m_uLayerGroupID; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    Tolva_Animation_Layer_Handler* GetNextHandler() const { return m_pxNextHandler; }
    Tolva_Animation_Layer_Handler* GetNextSyncedHandler() const { return m_pxNextSyncedHandler; }
    Tolva_Animation_Layer_HandlerList const& GetHandlerList() const { return m_pxFullBody->GetHandlerList(); }
    Tolva_Animation_Layer_FullBodyData& GetFullBodyData() { return *m_pxFullBody; }
    Tolva_Animation_Layer_FullBodyData const& GetFullBodyData() const { return *m_pxFullBody; }
    int16_t GetPropertyStart() const { return m_iPropertyStart; }
    int16_t GetPropertyEnd() const { return m_iPropertyEnd; }
    float GetForcedTweenTime() const { return m_fForcedTweenTime; }
    float GetTriggerWeight() const { return m_fTriggerWeight; }
    unsigned int GetSequenceHash() const { return m_uSequenceHash; }
    uint16_t GetSequenceState() const { return m_uSequenceState; }
    uint16_t GetActiveSharedDataIndex() const { return m_uActiveSharedDataIndex; }

private:
    friend struct Tolva_Animation_Layer_HandlerTestAccess;

    void DestroySecondaryChain();
    void InitialiseGroup(Tolva_Animation* pxAnimation, unsigned int uGraphIndex, bool bPrimary, bool bSynced, bool bDelta,
                         bool bSharesTweens, bool bActive, bool bTriggerable);

    Tolva_Animation_Layer_Data m_xLayerData;
    unsigned int m_uGraphNameHash = 0;
    Tolva_Animation* m_pxAnimation = nullptr;
    Tolva_Animation_Layer_Handler* m_pxNextHandler = nullptr;
    Tolva_Animation_Layer_Handler* m_pxNextSyncedHandler = nullptr;
    // Created by the primary, shared by its secondaries.
    std::shared_ptr<Tolva_Animation_Layer_FullBodyData> m_pxFullBody;
    int16_t m_iPropertyStart = 0;
    int16_t m_iPropertyEnd = -1;
    unsigned int m_uLayerGroupID = 0;
    float m_fForcedTweenTime = kfDefaultTweenTime;
    float m_fTriggerWeight = 1.0f;
    unsigned int m_uFlags = FLAG_PRIMARY | FLAG_COMPOUND_UPDATES;
    unsigned int m_uSequenceHash = 0;
    uint16_t m_uSequenceState = 0xFFFF;
    uint16_t m_uActiveSharedDataIndex = 0xFFFF;
    bool m_bSkipNextUpdate = false;
    // Made without a primary: owns the full-body data and the update-list entry.
    bool m_bOwnsList = true;
};
