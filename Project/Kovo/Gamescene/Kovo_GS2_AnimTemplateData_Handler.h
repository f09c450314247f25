#pragma once
// Kovo_GS2_AnimTemplateData_Handler: a client physical object's player of
// gamescene animation templates. It takes the template records the server
// sends (engine message 61, Kovo_Gamescene_AnimTemplateData), waits until a
// record's start time has come on the template clock
// (Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate) and then
// keeps the owner's animation in step with the template: every update it
// finds the template's current entry and, when that changes, plays the
// entry's clip in the gamescene controller group (id kuGroupID) with the
// entry's blend, or, with the record's flag bit 1, hands the whole play to
// the owner's movement system as a template move (messages 199 and 200).
// A record naming no template stops the main animation.
//
// Templates can go while the handler lives (a level change unloads them): the
// handler keeps its template and entry pointers only while the template
// system has deleted nothing since it took them
// (Kovo_Gamescene_AnimTemplate_System::GetDeletionGeneration); otherwise it
// looks its template up again by id and, when that is not the one it held
// (Kovo_Gamescene_AnimTemplate::GetSerial), stops as for a record naming no
// template. Fidget layers let their templates go without reading them.
//
// The owner is reached through the Owner interface: its guid, its message
// handler (the move messages are delivered to it directly) and the class
// hash of the move its movement system plays (0 for none). The game derives
// its own handler, which plays exit animations.
//
// Threads: the thread that updates the owning client entity; no locks.
// Tween type 3 steps the engine's shared random generator.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Group;
class Tolva_Message;

class Kovo_GS2_AnimTemplateData_Handler
{
public:
    static constexpr unsigned int kuGroupID = 0xEB66B2B9u;
    static constexpr unsigned int kuTemplateMoveClassHash = 0x591CE83Du;
    static constexpr unsigned short kusMsgTemplateData = 61;
    // The template move's start and stop (Tolva_Msg_Move).
    static constexpr unsigned short kusMsgStartMove = 199;
    static constexpr unsigned short kusMsgStopMove = 200;

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual unsigned int GetGuid() const = 0;
        virtual bool HandleMessage(Tolva_Message const& rxMessage) = 0;
        // The class hash of the move the owner's movement system plays; 0 for none.
        virtual unsigned int GetCurrentMoveClassHash() const { return 0; }
    };

    struct FidgetControlVars
    {
        void Initialise()
        {
            m_pxTemplate = nullptr;
            m_xSelection = {};
            m_pxEntry = nullptr;
            m_uValueA = m_uValueB = 0;
        }
        void Shutdown();

        Kovo_Gamescene_FidgetAnimTemplate const* m_pxTemplate = nullptr;
        Kovo_Gamescene_FidgetAnimTemplate::SelectionData m_xSelection;
        Kovo_Gamescene_FidgetAnimTemplate_Entry const* m_pxEntry = nullptr;
        unsigned int m_uValueA = 0;
        unsigned int m_uValueB = 0;
    };

    Kovo_GS2_AnimTemplateData_Handler() = default;
    virtual ~Kovo_GS2_AnimTemplateData_Handler();
    Kovo_GS2_AnimTemplateData_Handler(Kovo_GS2_AnimTemplateData_Handler const&) = delete;
    Kovo_GS2_AnimTemplateData_Handler& operator=(Kovo_GS2_AnimTemplateData_Handler const&) = delete;

    virtual void UpdateAnimTemplate(Tolva_MetaTag_Query const& rxQuery);
    virtual bool IsPlayingAnimTemplate() const { return m_xCurrent.m_uTemplateID != Kovo_Gamescene_AnimTemplateData::kuNone; }
    virtual bool CanBeDestroyed() const { return !IsPlayingAnimTemplate(); }
    virtual void UpdateFromAnimFlags() {}
    // Asked once as the template is left for none (a derived handler may
    // take its answer back with it).
    virtual bool CanPlayExitAnim() { return false; }
    virtual void PlayExitAnim(Tolva_MetaTag_Query const&, Kovo_Gamescene_AnimTemplate_Entry const&) {}

    // Message 61 (a payload of at least the record's 40 bytes) goes to
    // HandleData; false for every other message.
    bool HandleMessage(Tolva_MetaTag_Query const& rxQuery, Tolva_Message const& rxMessage);
    void HandleData(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplateData const& rxData);
    // A handler made for a loaded object: takes its brain's record at once
    // with the current entry's start as the saved handler had it (not the
    // time the entry is found again), so a template move starts its clip
    // where the saved one's stood.
    void ResumeSavedPlay(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplateData const& rxData, float fEntryStartTime);

    void SetAnimation(Tolva_Animation* pxAnimation) { m_pxAnimation = pxAnimation; }
    void SetOwner(Owner* pxOwner) { m_pxOwner = pxOwner; }
    void SetGamesceneAnimGroupData(unsigned int uParentGroupID, unsigned int uPriority)
    {
        m_uParentGroupID = uParentGroupID;
        m_uGroupPriority = uPriority;
    }
    void SetOptions(bool bAnimatedTweenGroup, bool bStopOnEnd, bool bUnorderedGroup, bool bSecondaryGroup, bool bUseOwnerGroup)
    {
        m_bAnimatedTweenGroup = bAnimatedTweenGroup;
        m_bStopOnEnd = bStopOnEnd;
        m_bUnorderedGroup = bUnorderedGroup;
        m_bSecondaryGroup = bSecondaryGroup;
        m_bUseOwnerGroup = bUseOwnerGroup;
    }

    Tolva_AnimationController_Group* GetGamesceneAnimGroup(bool bCreate);
    // The new controller's id, or 0 (the blend is deleted then).
    unsigned int PlayAnimation(unsigned int uFlags, unsigned int uPriority, unsigned int uAnimHash, Tolva_AnimationBlend* pxBlend,
                               Tolva_AnimationController_Group* pxGroup, float fParametricTime);
    float GetAnimTweenInTime() const;
    void ResetCurrentData();
    void UpdateAnimations();
    void UpdateMainAnim(bool bMoveActive);

    // Fidget layers (the game adds them).
    void RequestDestroyFidgets(float fTime);
    void StopFidget(unsigned int uLayer, float fTime);
    void ShutdownFidgetControlVars(unsigned int uLayer);
    unsigned int GetFidgetTweenType(unsigned int uLayer) const;
    unsigned int GetFidgetTweenInCurve(unsigned int uLayer) const;
    unsigned int GetFidgetTweenOutCurve(unsigned int uLayer) const;
    float GetFidgetTweenInTime(unsigned int uLayer) const;
    float GetFidgetTweenOutTime(unsigned int uLayer) const;
    float GetFidgetBlendWeight(unsigned int uLayer) const;
    virtual void InitialiseFidgetControlVars(unsigned int, Kovo_Gamescene_FidgetAnimTemplate const*, Tolva_MetaTag_Query const&) {}
    virtual void UpdateFidgetControlVars(unsigned int, Tolva_MetaTag_Query const&) {}
    virtual void UpdateFidgetAnim(unsigned int) {}

    // State, for the owner and the derived handler.
    bool IsPending() const { return m_bPending; }
    bool HasTemplateChanged() const { return m_bTemplateChanged; }
    bool HasEntryChanged() const { return m_bEntryChanged; }
    Kovo_Gamescene_AnimTemplateData const& GetPendingData() const { return m_xPending; }
    Kovo_Gamescene_AnimTemplateData const& GetCurrentData() const { return m_xCurrent; }
    // Null once the template has been deleted (before the next update notices).
    Kovo_Gamescene_AnimTemplate const* GetCurrentTemplate() const { return IsTemplateHeld() ? m_pxTemplate : nullptr; }
    Kovo_Gamescene_AnimTemplate_Entry const* GetCurrentEntry() const { return IsTemplateHeld() ? m_pxEntry : nullptr; }
    unsigned int GetCurrentAnimHash() const { return m_uAnimHash; }
    float GetParametricTime() const { return m_fParametricTime; }
    float GetEntryStartTime() const { return m_fEntryStartTime; }
    unsigned int GetEntryControllerFlags() const { return m_uEntryControllerFlags; }
    unsigned int GetMainControllerID() const { return m_uMainControllerID; }
    unsigned int GetMainPriority() const { return m_uMainPriority; }
    bool GetStopOnEnd() const { return m_bStopOnEnd; }
    // The template move lets go of the clip it played while the handler
    // still plays the template: the clip becomes the main animation, so
    // that the template's end stops it (without, it would hold its last
    // pose over the owner's own animation for good). Nothing when a main
    // animation plays already.
    void AdoptMainController(unsigned int uControllerID)
    {
        if (m_uMainControllerID == 0)
            m_uMainControllerID = uControllerID;
    }
    // The current entry resolved to a clip at the last update.
    bool HasAnimation() const { return m_bHasAnimation; }

protected:
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    Owner* GetOwner() const { return m_pxOwner; }
    Tolva_Collection_Vector<FidgetControlVars> m_xFidgets;
    Tolva_Collection_Vector<unsigned int> m_xFidgetControllerIDs;

private:
    Kovo_Gamescene_FidgetAnimTemplate_Entry const* GetFidgetEntry(unsigned int uLayer) const
    {
        return uLayer < m_xFidgets.GetCount() ? m_xFidgets[uLayer].m_pxEntry : nullptr;
    }
    bool IsTemplateMoveActive() const;
    // The template pointer taken is still the template of the current
    // record (see the header comment).
    bool IsTemplateHeld() const;
    // At the start of an update: drops what deleted templates left behind.
    void RevalidateTemplates();
    // Sends a move message straight to the owner; false without an owner or
    // a free message.
    bool SendMoveMessage(unsigned short usID, void const* pPayload, unsigned int uSize);
    void StopController(unsigned int uControllerID, bool bMayTweenOut);

    bool m_bPending = false;
    bool m_bTemplateChanged = false;
    bool m_bEntryChanged = false;
    Kovo_Gamescene_AnimTemplateData m_xPending;
    Kovo_Gamescene_AnimTemplateData m_xCurrent;
    Kovo_Gamescene_AnimTemplate const* m_pxTemplate = nullptr;
    Kovo_Gamescene_AnimTemplate_Entry const* m_pxEntry = nullptr;
    unsigned int m_uTemplateSerial = 0;
    unsigned int m_uTemplateGeneration = 0;
    unsigned int m_uAnimHash = 0;
    float m_fParametricTime = 0.0f;
    float m_fEntryStartTime = 0.0f;
    // Set only while ResumeSavedPlay updates.
    bool m_bResumingEntry = false;
    float m_fResumedEntryStartTime = 0.0f;
    unsigned int m_uEntryControllerFlags = 0;
    Tolva_Animation* m_pxAnimation = nullptr;
    unsigned int m_uMainControllerID = 0;
    unsigned int m_uParentGroupID = 0;
    unsigned int m_uCachedGroupID = 0;
    unsigned int m_uGroupPriority = 0;
    bool m_bAnimatedTweenGroup = false;
    bool m_bStopOnEnd = true;
    bool m_bUnorderedGroup = true;
    bool m_bSecondaryGroup = false;
    bool m_bUseOwnerGroup = false;
    unsigned int m_uMainPriority = 0x2000;
    unsigned int m_uSecondPriority = 0x1000;
    Owner* m_pxOwner = nullptr;
    bool m_bHasAnimation = false;
};
