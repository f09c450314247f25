#pragma once
// Tolva_GUIMenu_Root: the base of every menu object (page, element, widget).
// It holds the type id, the name hash and object id, the parent and the owned
// children, colour and translucency, the unscaled local bounds from the data
// and the scaled world bounds on screen, how a child follows its parent's
// resize (anchoring and scaling), the object flags, the display conditions,
// the population and visibility bindings, the modifiers, animators and
// triggers, and the page-turn and guided-input marks.
//
// Objects are read from the common object record (ReadFromChunkStream) and
// a type's own fields follow it; child records are read through
// ReadChildObject / ReadAllChildObjects and the allocator of each type id.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Modifier.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Trigger.h"

#include <memory>
#include <vector>

class Tolva_GUIMenu_Menu_Page;
struct Tolva_GUIMenu_Input;
struct Tolva_Message_GUIMenu_Notify;

class Tolva_GUIMenu_Root
{
public:
    // Object flags. The low bits (0x01-0x20, 0x400) are the state mask.
    static constexpr unsigned int kuFlagRenderingDisabled = 0x100;
    static constexpr unsigned int kuFlagHiddenByCondition = 0x200;
    // Not drawn and not touchable: rendering disabled or hidden by condition.
    static constexpr unsigned int kuFlagHidden = kuFlagRenderingDisabled | kuFlagHiddenByCondition;
    static constexpr unsigned int kuFlagOldAnchorCentre = 0x4000;
    static constexpr unsigned int kuFlagOldAnchorBits = 0x8000;
    // Container word: the object joins its parent's container when read.
    static constexpr unsigned int kuContainerAttach = 0x400;
    static constexpr unsigned int kuNewestRecordVersion = 33;
    static constexpr unsigned int kuMaxNameLength = 255;

    // Scaling flags.
    static constexpr unsigned char kucScaleWidthByX = 0x01;
    static constexpr unsigned char kucScaleWidthByY = 0x02;
    static constexpr unsigned char kucScaleHeightByX = 0x04;
    static constexpr unsigned char kucScaleHeightByY = 0x08;
    static constexpr unsigned char kucScaleFit = 0x10;  // min of both ratios
    static constexpr unsigned char kucScaleFill = 0x20; // max of both ratios

    // Type ids and their ranges.
    static constexpr unsigned int kuTypeMenuPage = 1;
    static constexpr unsigned int kuTypeListBox = 2010;
    static constexpr unsigned int kuTypeListBoxEntry = 2011;
    static constexpr unsigned int kuTypeCarouselListBox = 2012;
    static bool IsElementType(unsigned int uType) { return uType >= 1000 && uType <= 1999; }
    static bool IsWidgetType(unsigned int uType) { return uType >= 2000 && uType <= 3999; }

    // The population and visibility bindings of an object.
    struct Functions
    {
        Tolva_GUIMenu_ConsoleCmd xPopulation;
        Tolva_GUIMenu_ConditionVar xVisibility;
        unsigned int uPopulationIndex = 0;
        unsigned int uVisibilityIndex = 0;
        bool bPopulationResult = false;
    };
    // What population commands print to (text, image, progress bar).
    typedef Tolva_GUIMenu_OutputCallback PopulationCallback;

    Tolva_GUIMenu_Root() = default;
    explicit Tolva_GUIMenu_Root(unsigned int uType) : m_usType(static_cast<unsigned short>(uType)) {}
    Tolva_GUIMenu_Root(Tolva_GUIMenu_Root const&) = delete;
    Tolva_GUIMenu_Root& operator=(Tolva_GUIMenu_Root const&) = delete;
    // Destroys the children; menu sound voices forget the object.
    virtual ~Tolva_GUIMenu_Root();

    // Records. ReadFromChunkStream reads the common record (false: an
    // unknown version, a count past the bytes left, a record cut short or a
    // damaged sub-record; the object is then unusable). With a parent and
    // container bit 0x400 the object joins the parent's container.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion);
    // The common record at version 33, named szName.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    // The newest record version read for a type id or record kind (10001
    // to 10003); 0xFFFFFFFF (any) for every other id.
    static unsigned int GetChunkVersionNumber(unsigned int uTypeId);
    static bool CheckVersionNumber(unsigned int uVersion, unsigned int uTypeId);
    static char const* GetTypeName(unsigned int uTypeId);
    // The local header (u32 version, u32 type id): the version, or
    // 0xFFFFFFFF with the type id 0 for a version past the type's newest.
    static unsigned int ReadLocalChunkHeader(Tolva_RecordReader& rxIn, unsigned int& ruTypeId);
    // One child record: false when it cannot be read whole, or its type has
    // no built class, or its version is unknown (the record carries no
    // length, so the reading of the enclosing record must stop).
    static bool ReadChildObject(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent);
    // u32 count, then that many child records.
    static bool ReadAllChildObjects(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent);
    // The object as a child record as ReadChildObject reads it: its local
    // header (the type's newest version, the type id), then its record
    // unnamed; false and nothing written for a class without a writer.
    bool WriteChildRecord(Tolva_Chunk_Stream& rxStream) const;
    // u32 count, then the child records of the children whose class writes
    // its record; the others are left out.
    void WriteAllChildObjects(Tolva_Chunk_Stream& rxStream) const;
    virtual bool HasRecordWriter() const { return false; }
    // The object's record at its type's newest version (after the header).
    virtual void WriteObjectRecord(Tolva_Chunk_Stream&) const {}
    // The allocator of each type id (null: the class is not built yet).
    typedef Tolva_GUIMenu_Root* (*Allocator)();
    static Allocator GetAllocator(unsigned int uTypeId);
    // Tests only: an allocator for a type id (null restores the built one).
    static void Test_SetAllocator(unsigned int uTypeId, Allocator pfnAllocator);

    virtual void Update(float fDeltaTime);
    virtual void Copy(Tolva_GUIMenu_Root const* pxSource);
    // Drawing (each class draws itself; the base draws nothing), input (the
    // action bits consumed; none in the base) and notifications (handled by
    // the object; offered through the tree): false in the base.
    virtual void Render(unsigned int) {}
    virtual unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const&) { return 0; }
    virtual bool HandleMessage(Tolva_Message_GUIMenu_Notify const*) { return false; }
    virtual bool Whisper(Tolva_Message_GUIMenu_Notify const*) { return false; }
    // The menu text entry this object started has ended (cancelled or
    // accepted); nothing in the base.
    virtual void TextInputEnded(bool /*bCancelled*/) {}
    // A button that takes the page's back key, and its button settings
    // count: none in the base.
    virtual bool TrapsBackKeyPress() const { return false; }
    virtual unsigned int GetButtonSettingsCount() const { return 0; }
    virtual bool IsElement() const { return false; }
    virtual Tolva_Vector_2 GetChildPosOffset() const { return Tolva_Vector_2(); }
    virtual Tolva_Bounding_Rectangle GetScaledWorldBounds() const { return m_xScaledWorldBounds; }
    virtual void SetUnscaledLocalBounds(Tolva_Bounding_Rectangle const& rxBounds) { m_xUnscaledLocalBounds = rxBounds; }
    virtual void Resize(Tolva_Bounding_Rectangle const& rxRect);
    virtual void Translate(Tolva_Vector_2 const& rxDelta);
    virtual Tolva_GUIMenu_Root* GetResizeChild(unsigned int uIndex) const { return GetContainerItem(uIndex); }
    virtual unsigned int GetResizeChildCount() const { return GetNumContainerItems(); }
    virtual bool ContainsPos(Tolva_Vector_2 const& rxPos) const;
    virtual void SetHiddenByConditionVar(bool bHidden) { ChangeFlag(kuFlagHiddenByCondition, bHidden); }
    virtual void ChildIDChanged(unsigned int, unsigned int) {}
    virtual Tolva_Vector_2 GetRelativeDimensionScale(Tolva_Vector_2 const& rxRatios) const;
    virtual void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse);
    virtual float GetTriggerAnimationDuration(unsigned int uEvent) const;
    virtual PopulationCallback GetStaticPopulationCallback() const { return nullptr; }
    // Durations in seconds: the longest non-looping animator (its length
    // plus start delay) whose sequence has these state flags; of a page
    // state's transition event (0x20000 17, 0x40000 18, 0x80000 19, 0x100000
    // 20; 0 for others). Both include the children.
    virtual float GetLongestAnimatorDuration(unsigned int uStateFlags) const;
    virtual float GetTransitionDuration(unsigned int uPageState) const;
    // One group of the source's values: 1 animators, 2 modifiers, 3 display
    // conditions, 4 layout, 5 appearance, 6 triggers; others nothing.
    virtual void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind);
    // Processes "Menu Page Initialise" (23) through the tree unless the
    // sequences use the old state flags (then every animator initialises).
    virtual void Initialise() { RecurseInitialiseAnimators(false); }
    void RecurseInitialiseAnimators(bool bReset);
    // The display conditions alone decide the hidden state; children are
    // visited while they hold.
    void ApplyDisplayConditionSettings();
    // Old page records: bounds grow to enclose the children's.
    void FixupBoundsFromChildren();
    // Some descendant element has scaling flags.
    bool IsChildObjectBeingScaled() const;
    // Page-turn content: whether a page-turn element holds the point, and
    // the range its elements span (divided by their page-turn scale).
    bool PageTurnElementExistsAtPos(Tolva_Vector_2 const& rxPos) const;
    void GetPageTurnLimitsRecursive(float& rfMin, float& rfMax) const;
    // When a page opens: hidden by a hidden parent or by the display
    // conditions, at once; a hidden object's non-looping animators with a
    // trigger for "hidden" (21) wait at their end when it plays them
    // forwards, at their start when in reverse.
    virtual void InitialiseHideAnimations(bool bParentHidden);
    // Translate to put the scaled world position at the point.
    virtual void Reposition(Tolva_Vector_2 const& rxPos);
    // The widget under the point: asks the children from the last to the
    // first (widgets answer for themselves).
    virtual Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const;
    // The parent's crop rectangle for its children; false without a parent.
    virtual bool GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const;
    // Each resize child takes this object's scaling flags (anchoring modes)
    // and hands them on to its own children.
    virtual void ApplyScalingFlagsToChildren();
    virtual void ApplyAnchoringFlagsToChildren();
    bool IsAnyParentHiddenByConditionVar() const;
    unsigned int GetDisplayConditionCountIncludingChildren() const;
    // The owner page is closing (forwards or backwards).
    bool IsParentPageTransitioningOut() const;
    bool IsContainerEmpty() const { return m_apxChildren.empty(); }

    // Flags.
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    bool GetFlag(unsigned int uMask) const { return (m_uFlags & uMask) == uMask; }
    void ChangeFlag(unsigned int uMask, bool bSet) { m_uFlags = bSet ? m_uFlags | uMask : m_uFlags & ~uMask; }
    bool IsActionEnabled(unsigned int uMask) const { return (m_uFlags & uMask) != 0; }
    unsigned int GetType() const { return m_usType; }
    bool IsWidget() const { return IsWidgetType(m_usType); }

    // Names and ids.
    void SetName(char const* szName);
    unsigned int GetNameHash() const { return m_uNameHash; }
    void SetNameHash(unsigned int uHash) { m_uNameHash = uHash; }
    unsigned int GetID() const { return m_uID; }
    // Tells the parent when the id changes.
    void SetID(unsigned int uID);
    // A fresh id ((r >> 1) + 1 of the shared generator) that no loaded menu
    // object has; nothing when the object has an id.
    void GenerateHashID();

    // Layout.
    Tolva_Bounding_Rectangle const& GetUnscaledLocalBounds() const { return m_xUnscaledLocalBounds; }
    void SetScaledWorldBounds(Tolva_Bounding_Rectangle const& rxRect);
    // The object's rectangle on screen, pixels.
    Tolva_Bounding_Rectangle GetVirtualScreenRect() const { return GetScaledWorldBounds(); }
    void SetVirtualScreenRect(Tolva_Bounding_Rectangle const& rxRect) { m_xScaledWorldBounds = rxRect; }
    // Where the object hangs from its position, as fractions of its size.
    Tolva_Vector_2 GetPivot() const { return m_xPivot; }
    void SetPivot(Tolva_Vector_2 const& rxPivot) { m_xPivot = rxPivot; }
    unsigned int GetAnchoring(unsigned int uAxis) const { return m_auAnchoring[uAxis & 1]; }
    void SetAnchoring(unsigned int uHorizontal, unsigned int uVertical)
    {
        m_auAnchoring[0] = uHorizontal;
        m_auAnchoring[1] = uVertical;
    }
    unsigned char GetScalingFlags() const { return m_ucScalingFlags; }
    void SetScalingFlags(unsigned char ucFlags) { m_ucScalingFlags = ucFlags; }
    unsigned int GetTranslucencyMode() const { return m_uTranslucencyMode; }
    float const* GetColour() const { return m_afColour; }
    void SetColour(float fRed, float fGreen, float fBlue, float fAlpha);
    // Bytes from the top: red, green, blue, alpha (each / 255).
    void SetColourFromRGBA(unsigned int uColour);
    // Alpha in the top byte, then red, green, blue.
    void SetColourFromARGB(unsigned int uColour);

    // The parent, the owner page and the container of children (owned).
    Tolva_GUIMenu_Root* GetParent() const { return m_pxParent; }
    void SetParent(Tolva_GUIMenu_Root* pxParent) { m_pxParent = pxParent; }
    // The page at the top of the tree (cached), or null.
    Tolva_GUIMenu_Menu_Page* FindOwnerPage() const;
    // The hash of the page code named as the owner (touch mappings), 0 when none.
    unsigned int FindOwnerMenu() const { return m_uOwnerPage; }
    void SetOwnerMenu(unsigned int uPageHash) { m_uOwnerPage = uPageHash; }
    // A child; null beyond the children.
    Tolva_GUIMenu_Root* GetContainerItem(unsigned int uIndex) const
    {
        return uIndex < m_apxChildren.size() ? m_apxChildren[uIndex] : nullptr;
    }
    unsigned int GetNumContainerItems() const { return static_cast<unsigned int>(m_apxChildren.size()); }
    unsigned int GetContainerCapacity() const { return m_uChildCapacity; }
    // Takes the object as the last child (growing by 5 places when full); a
    // class may refuse some kinds of child (false). Classes keeping their own
    // links to children (slots, templates, scroll bars) follow the children
    // through these two.
    virtual bool AddToThisContainer(Tolva_GUIMenu_Root* pxObject);
    // Gives the object back to the caller; false when it is not a child.
    virtual bool RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject);
    void AllocateContainerArraySpace(unsigned int uCount);
    // Moves a child to an index, shifting those between; false when not a child.
    bool MoveItemToIndex(Tolva_GUIMenu_Root* pxObject, unsigned int uIndex);
    // The first child (recursive: each child's tree before its next sibling)
    // with that name hash.
    Tolva_GUIMenu_Root* FindContainerItemByLocalNameHash(unsigned int uHash, bool bRecursive) const;
    // Depth first, the object with that id.
    Tolva_GUIMenu_Root* FindContainerObject(unsigned int uID) const;

    // Modifiers, animators, triggers, conditions, bindings.
    unsigned int GetModifierCount() const { return static_cast<unsigned int>(m_axModifiers.size()); }
    Tolva_GUIMenu_Modifier const* GetModifier(unsigned int uIndex) const
    {
        return uIndex < m_axModifiers.size() ? &m_axModifiers[uIndex] : nullptr;
    }
    // The first modifier of a modify type, or null.
    Tolva_GUIMenu_Modifier const* FindModifier(unsigned int uModifyType) const;
    // Whether the type-23 modifier holds a sound bit (kiNoNavigationSound...).
    bool IsMenuSoundSuppressed(int iSoundBit) const;
    // Each modifier's active state from its conditions (an update does it
    // for its own); with bRecurse the children's too while the object is
    // not hidden by its conditions, as an update visits them.
    void RefreshModifiers(bool bRecurse);
    void AddModifier(Tolva_GUIMenu_Modifier const& rxModifier) { m_axModifiers.push_back(rxModifier); }
    unsigned int GetAnimatorCount() const { return static_cast<unsigned int>(m_axAnimators.size()); }
    Tolva_GUIMenu_Animator const* GetAnimator(unsigned int uIndex) const
    {
        return uIndex < m_axAnimators.size() ? &m_axAnimators[uIndex] : nullptr;
    }
    Tolva_GUIMenu_Animator* GetAnimator(unsigned int uIndex)
    {
        return uIndex < m_axAnimators.size() ? &m_axAnimators[uIndex] : nullptr;
    }
    // Adds a copy unless an animator of that sequence exists.
    bool AddAnimator(Tolva_GUIMenu_Animator const& rxAnimator);
    Tolva_GUIMenu_Trigger_Collection const* GetTriggers() const { return m_pxTriggers.get(); }
    Tolva_GUIMenu_Trigger_Collection& CreateTriggers();
    Tolva_GUIMenu_ConditionVarManager const& GetDisplayConditions() const { return m_xDisplayConditions; }
    Tolva_GUIMenu_ConditionVarManager& GetDisplayConditions() { return m_xDisplayConditions; }
    Functions* GetFunctions() const { return m_pxFunctions.get(); }
    Functions& AllocateFunctions();

    // Visibility.
    bool UpdateHiddenByConditionVar(bool bAnimate);
    void SetRenderingDisabledFlag(bool bDisabled, bool bImmediate);
    float GetHideTimer() const { return m_fHideTimer; }

    // Page-turn, guided input and sounds.
    float GetPageTurnScale() const { return m_fPageTurnScale; }
    bool IsPageTurnElement() const { return m_bPageTurnElement; }
    bool IsExcludedFromPageTurnLimits() const { return m_bExcludedFromPageTurnLimits; }
    int GetInputOrder() const { return m_iInputOrder; }
    bool IsMuted() const { return m_bMuteMenuSounds; }
    void SetMuted(bool bMuted) { m_bMuteMenuSounds = bMuted; }
    unsigned int GetContainerWord() const { return m_uContainerWord; }

    // The population object stack: population commands act on its top.
    class PopulationObjectScoper
    {
    public:
        explicit PopulationObjectScoper(Tolva_GUIMenu_Root* pxObject);
        ~PopulationObjectScoper();
        PopulationObjectScoper(PopulationObjectScoper const&) = delete;
        PopulationObjectScoper& operator=(PopulationObjectScoper const&) = delete;
    };
    static Tolva_GUIMenu_Root* GetPopulationObject();
    // Text beginning with '1' sets the flag, '0' clears it.
    static void VisibilityCallback(char const* szText);
    static bool IsVisibleFromCallback();

protected:
    // The parts of the common record, in stored order.
    bool ReadRecordStart(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadRecordLists(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadRecordLayout(Tolva_RecordReader& rxIn, unsigned int uVersion, bool& rbEnded);
    bool ReadRecordEnd(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void RunTriggerAction(Tolva_GUIMenu_Trigger const& rxTrigger, unsigned int uAction);
    void UpdatePopulation();
    void UpdateConditionalTriggers();
    void ForgetOwnerPage();
    static void TakeHiddenPose(Tolva_GUIMenu_Animator& rxAnimator);

    // What layout reads comes first (one or two cache lines per object).
    unsigned short m_usType = 0;
    unsigned char m_ucScalingFlags = kucScaleFit;
    bool m_bPageTurnElement = false;
    unsigned int m_uChildCapacity = 0;
    unsigned int m_auAnchoring[2] = {3, 3};
    Tolva_Vector_2 m_xPivot;
    Tolva_Bounding_Rectangle m_xScaledWorldBounds;
    Tolva_Bounding_Rectangle m_xUnscaledLocalBounds;
    std::vector<Tolva_GUIMenu_Root*> m_apxChildren; // owned
    Tolva_GUIMenu_Root* m_pxParent = nullptr;
    mutable Tolva_GUIMenu_Menu_Page* m_pxOwnerPage = nullptr;
    unsigned int m_uFlags = 0;
    float m_fPageTurnScale = 1.0f;

    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    unsigned int m_uNameHash = 0;
    unsigned int m_uTranslucencyMode = 1;
    Tolva_GUIMenu_ConditionVarManager m_xDisplayConditions;
    std::vector<Tolva_GUIMenu_Modifier> m_axModifiers;
    std::vector<Tolva_GUIMenu_Animator> m_axAnimators;
    unsigned int m_uID = 0;
    // Pre-v19 records store no container word: those objects attach.
    unsigned int m_uContainerWord = kuContainerAttach;
    std::unique_ptr<Tolva_GUIMenu_Trigger_Collection> m_pxTriggers;
    float m_fHideTimer = 0.0f;
    unsigned int m_uOwnerPage = 0;
    std::unique_ptr<Functions> m_pxFunctions;
    unsigned int m_uLastConditionalTriggerBits = 0;
    bool m_bExcludedFromPageTurnLimits = false;
    bool m_bMuteMenuSounds = false;
    int m_iInputOrder = 0;
};
