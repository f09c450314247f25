#pragma once
// Kovo_Gamescene_AnimTemplate: what an actor plays while it performs on a
// gamescene, an ordered list of entries played one after another. Each entry
// names its animation by a fixed hash (flag kuFlagPlainHash) or by meta tags
// merged with the actor's meta-tag context and resolved through the
// animation system's meta-tagged library; it may loop a number of times or
// for a time and carries its own blend settings. A template may also carry
// an exit entry (played when it is left early) and fidget references
// (fidget templates of small idle animations chosen by weight).
//
// Every time query takes a time in seconds from the template's start (on
// the template clock, Kovo_Gamescene_AnimTemplate_System) and the actor's
// meta-tag query. An entry whose animation is missing, ambiguous (the merged
// query matches none or several), or has no length counts as absent.
//
// Records (little-endian, read only):
//   template: [u32 skipped when an old entry type is given] u32 version
//     (2-6), u32 id, string name (dropped), v4+ u32 tag count and tags,
//     u32 entry count and entries, u32 fidget reference count and references
//     (v2 a u32 id, stored unless 0xFFFFFFFF; v3+ bool use-id, then a u32 id
//     or a u32 tag count and tags), v5+ bool has-exit and an entry, v6 u32
//     extra word.
//   entry: [u32 old flag when an old entry type is given] u32 version (0-9),
//     u32 flags, then by version the loop value, tween type and times, blend
//     weights, u32 animation hash, u32 extra word and tags (see the reader).
//   fidget entry: u32 version (0-2), an entry, f32 weight.
//   fidget template: u32 version (0-3), a template, then the fidget values.
// Counts are checked against the bytes left; a record cut short, with a
// count that cannot fit, or of an unknown version fails with a console
// line and the loader drops the template.
//
// Threads: read once on the loading thread, then only queried (any thread).
// Queries that resolve meta tags go through the animation system's query
// cache, which fills on first use; tween type 3 and the weighted fidget
// choice step the engine's shared random generator.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstring>
#include <utility>

class Kovo_Gamescene_AnimTemplate;
class Kovo_Gamescene_FidgetAnimTemplate_Entry;
class Tolva_Chunk_Stream;
class Tolva_Hierarchy_Anim;
class Tolva_PrimeSearch;
class Tolva_RecordReader;

class Kovo_Gamescene_AnimTemplate_Entry
{
public:
    typedef Tolva_Collection_Vector<unsigned int> TagList;

    static constexpr unsigned int kuNoOldEntryType = 0xFFFFFFFFu;
    static constexpr unsigned int kuMaxVersion = 9;
    static constexpr float kfForever = 1.0e30f;

    enum Flags : unsigned int
    {
        kuFlagLoops = 0x001,
        kuFlagOldTween = 0x002,
        kuFlagVelocityOptionB = 0x004,
        kuFlagLoopIsTime = 0x008,
        kuFlagVelocityOptionA = 0x020,
        kuFlagPlainHash = 0x040,
        kuFlagControllerDefaults = 0x080,
        kuFlagCleared = 0x100,
    };
    enum TweenType : unsigned int
    {
        kuTweenNone = 0,
        kuTweenAdded = 1,
        kuTweenOverlapping = 2,
        kuTweenRandomWeight = 3,
    };

    Kovo_Gamescene_AnimTemplate_Entry() = default;
    virtual ~Kovo_Gamescene_AnimTemplate_Entry() = default;
    Kovo_Gamescene_AnimTemplate_Entry(Kovo_Gamescene_AnimTemplate_Entry const&) = delete;
    Kovo_Gamescene_AnimTemplate_Entry& operator=(Kovo_Gamescene_AnimTemplate_Entry const&) = delete;

    // False (console line) for a record cut short, a count past the bytes
    // left or an unknown version.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Gamescene_AnimTemplate const& rxTemplate,
                                     unsigned int uOldEntryType);

    unsigned int GetAnimHashID() const { return m_uAnimHash; }
    // The stored hash with kuFlagPlainHash; else the one animation the merged
    // query matches (0 for none or several).
    unsigned int CalcAnimHashIDToPlay(Tolva_MetaTag_Query const& rxQuery) const;
    // The animation the entry plays for the query, or null.
    Tolva_Hierarchy_Anim const* FindAnimation(Tolva_MetaTag_Query const& rxQuery) const;
    float GetAnimationDuration(Tolva_MetaTag_Query const& rxQuery) const;
    // Seconds the entry takes before pxNext starts (kfForever when it loops
    // for ever); the animation is looked up when null, and none gives 0.
    float GetDuration(Kovo_Gamescene_AnimTemplate_Entry const* pxNext, Tolva_MetaTag_Query const& rxQuery,
                      Tolva_Hierarchy_Anim const* pxAnimation) const;
    bool ShouldLoopForever() const;
    bool Loops() const { return (m_uFlags & kuFlagLoops) != 0; }

    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetLoopValue() const { return m_uLoopValue; }
    float GetLoopTime() const
    {
        float fTime = 0.0f;
        std::memcpy(&fTime, &m_uLoopValue, sizeof fTime);
        return fTime;
    }
    unsigned int GetTweenType() const { return m_uTweenType; }
    float GetTweenInTime() const { return m_fTweenInTime; }
    unsigned int GetTweenInCurve() const { return m_uTweenInCurve; }
    float GetTweenOutTime() const { return m_fTweenOutTime; }
    unsigned int GetTweenOutCurve() const { return m_uTweenOutCurve; }
    float GetMinBlendWeight() const { return m_fMinBlendWeight; }
    float GetMaxBlendWeight() const { return m_fMaxBlendWeight; }
    unsigned int GetExtraWord() const { return m_uExtraWord; }
    TagList const& GetMetaTags() const { return m_xMetaTags; }

    // Test and tool construction of entries without a record.
    void Test_Set(unsigned int uFlags, unsigned int uLoopValue, unsigned int uTweenType, float fTweenIn,
                  unsigned int uAnimHash)
    {
        m_uFlags = uFlags;
        m_uLoopValue = uLoopValue;
        m_uTweenType = uTweenType;
        m_fTweenInTime = fTweenIn;
        m_uAnimHash = uAnimHash;
    }
    void Test_SetBlend(float fTweenOut, float fMinWeight, float fMaxWeight, unsigned int uInCurve, unsigned int uOutCurve)
    {
        m_fTweenOutTime = fTweenOut;
        m_fMinBlendWeight = fMinWeight;
        m_fMaxBlendWeight = fMaxWeight;
        m_uTweenInCurve = uInCurve;
        m_uTweenOutCurve = uOutCurve;
    }
    TagList& Test_GetMetaTags() { return m_xMetaTags; }

protected:
    bool ReadBody(Tolva_RecordReader& rxIn, unsigned int uOldEntryType);

private:
    unsigned int m_uFlags = kuFlagControllerDefaults;
    unsigned int m_uLoopValue = 0;
    unsigned int m_uTweenType = kuTweenOverlapping;
    float m_fTweenInTime = 0.2f;
    unsigned int m_uTweenInCurve = 0;
    float m_fTweenOutTime = 0.0f;
    unsigned int m_uTweenOutCurve = 0;
    float m_fMinBlendWeight = 0.0f;
    float m_fMaxBlendWeight = 1.0f;
    unsigned int m_uAnimHash = 0;
    unsigned int m_uExtraWord = 0;
    TagList m_xMetaTags;
};

class Kovo_Gamescene_FidgetAnimTemplate_Entry : public Kovo_Gamescene_AnimTemplate_Entry
{
public:
    static constexpr unsigned int kuMaxFidgetVersion = 2;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Gamescene_AnimTemplate const& rxTemplate,
                             unsigned int uOldEntryType) override;
    float GetWeight() const { return m_fWeight; }
    void Test_SetWeight(float fWeight) { m_fWeight = fWeight; }

private:
    float m_fWeight = 1.0f;
};

class Kovo_Gamescene_AnimTemplate
{
public:
    typedef Tolva_Collection_Vector<unsigned int> TagList;
    typedef Kovo_Gamescene_AnimTemplate_Entry Entry;

    enum TemplateType : unsigned int
    {
        kuTypePlain = 0,
        kuTypeFidget = 1,
    };
    static constexpr unsigned int kuNoID = 0xFFFFFFFFu;
    static constexpr unsigned int kuMinVersion = 2;
    static constexpr unsigned int kuMaxVersion = 6;

    struct FidgetEntry
    {
        FidgetEntry() = default;
        FidgetEntry(FidgetEntry&& rxOther) noexcept
            : m_uTemplateID(rxOther.m_uTemplateID), m_bUseTemplateID(rxOther.m_bUseTemplateID)
        {
            m_xMetaTags = std::move(rxOther.m_xMetaTags);
        }
        FidgetEntry& operator=(FidgetEntry&& rxOther) noexcept
        {
            m_xMetaTags = std::move(rxOther.m_xMetaTags);
            m_uTemplateID = rxOther.m_uTemplateID;
            m_bUseTemplateID = rxOther.m_bUseTemplateID;
            return *this;
        }

        TagList m_xMetaTags;
        unsigned int m_uTemplateID = kuNoID;
        bool m_bUseTemplateID = true;
    };

    explicit Kovo_Gamescene_AnimTemplate(TemplateType eType = kuTypePlain) : m_eType(eType) {}
    virtual ~Kovo_Gamescene_AnimTemplate() { Clear(); }
    Kovo_Gamescene_AnimTemplate(Kovo_Gamescene_AnimTemplate const&) = delete;
    Kovo_Gamescene_AnimTemplate& operator=(Kovo_Gamescene_AnimTemplate const&) = delete;

    // False (console line) for a record cut short, a count past the bytes
    // left or an unknown version; the template is then not usable.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType);
    // A new default entry of the kind this template holds (null: no memory).
    virtual Entry* CreateNewEntry() const;
    void Clear();

    TemplateType GetType() const { return m_eType; }
    unsigned int GetID() const { return m_uID; }
    // The meta-tagged library's view of a template.
    unsigned int GetNameHash() const { return m_uID; }
    TagList const& GetMetaTagList() const { return m_xMetaTags; }
    unsigned int GetNumEntries() const { return m_xEntries.GetCount(); }
    Entry const* GetEntry(unsigned int uIndex) const { return uIndex < m_xEntries.GetCount() ? m_xEntries[uIndex] : nullptr; }
    unsigned int GetNumFidgetEntries() const { return m_xFidgets.GetCount(); }
    FidgetEntry const* GetFidgetEntry(unsigned int uIndex) const
    {
        return uIndex < m_xFidgets.GetCount() ? &m_xFidgets[uIndex] : nullptr;
    }
    unsigned int GetExtraWord() const { return m_uExtraWord; }
    // Which addition to the template system this is (never 0 once added):
    // a holder of a pointer tells a template that came back at the same
    // address under the same id from the one it held.
    unsigned int GetSerial() const { return m_uSerial; }
    void SetSerial(unsigned int uSerial) { m_uSerial = uSerial; }

    // Queries (see the top of the file).
    Entry const* GetFirstEntry() const { return GetEntry(0); }
    Entry const* GetExitEntry() const { return m_pxExitEntry; }
    Entry const* GetCurrentEntry(float fTime, Tolva_MetaTag_Query const& rxQuery, float& rfTimeInEntry) const;
    // Positive entry durations summed; kfForever when an entry loops for ever.
    float GetDuration(Tolva_MetaTag_Query const& rxQuery) const;
    // Root motion from the start to the time, in the template's start frame.
    // False when a looping-for-ever entry is asked for all time.
    bool GetMovementOffset(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxPosition,
                           Tolva_Quat& rxRotation) const;
    bool GetMovementOffset(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxPosition,
                           Tolva_Matrix_3x3& rxRotation) const;
    bool GetMovementVelocity(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxVelocity) const;
    bool GetAngularVelocity(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxAxis, float& rfAngle) const;
    bool GetAverageVelocity(Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxVelocity) const;
    // The template a fidget reference names: its id, or the template the
    // reference's tags merged with the query find (kuNoID for none).
    unsigned int GetFidgetTemplateID(unsigned int uIndex, Tolva_MetaTag_Query const& rxQuery) const;

    // Test and tool construction without a record; entries are taken over.
    void Test_SetID(unsigned int uID) { m_uID = uID; }
    void Test_SetExtraWord(unsigned int uWord) { m_uExtraWord = uWord; }
    TagList& Test_GetMetaTags() { return m_xMetaTags; }
    bool Test_AddEntry(Entry* pxEntry);
    bool Test_AddFidget(FidgetEntry&& rxFidget) { return m_xFidgets.PushBack(std::move(rxFidget)); }
    void Test_SetExitEntry(Entry* pxEntry);

protected:
    bool ReadBody(Tolva_RecordReader& rxIn, Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType);

private:
    // Where the velocity queries sample the current entry's clip.
    struct VelocitySample
    {
        enum : unsigned int
        {
            kuNone = 0,  // no entry or clip, or a negative time
            kuStill = 1, // a clip of no length: no motion
            kuSample = 2,
        };
        Tolva_Hierarchy_Anim const* m_pxAnim = nullptr;
        float m_fLength = 0.0f;
        float m_fFraction = 0.0f;
        bool m_bOptionA = false;
        bool m_bOptionB = false;
    };
    unsigned int FindVelocitySample(float fTime, Tolva_MetaTag_Query const& rxQuery, VelocitySample& rxOut) const;

    TemplateType m_eType;
    unsigned int m_uID = kuNoID;
    TagList m_xMetaTags;
    Tolva_Collection_Vector<Entry*> m_xEntries;
    Tolva_Collection_Vector<FidgetEntry> m_xFidgets;
    Entry* m_pxExitEntry = nullptr;
    unsigned int m_uExtraWord = 0;
    unsigned int m_uSerial = 0;
};

class Kovo_Gamescene_FidgetAnimTemplate : public Kovo_Gamescene_AnimTemplate
{
public:
    typedef Kovo_Gamescene_FidgetAnimTemplate_Entry FidgetAnimEntry;
    static constexpr unsigned int kuMaxFidgetVersion = 3;

    enum SelectionMode : unsigned int
    {
        kuSelectWeighted = 0,
        kuSelectShuffled = 1,
        kuSelectInOrder = 2,
    };

    // Owned by whoever chooses fidgets.
    struct SelectionData
    {
        FidgetAnimEntry const* m_pxLast = nullptr;
        Tolva_PrimeSearch* m_pxPrimeSearch = nullptr;
    };

    Kovo_Gamescene_FidgetAnimTemplate() : Kovo_Gamescene_AnimTemplate(kuTypeFidget) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType) override;
    Entry* CreateNewEntry() const override;

    void CalculateTotalWeighting();
    void InitialiseSelectionData(SelectionData& rxData) const;
    void ShutdownSelectionData(SelectionData& rxData) const { ReleaseSelectionData(rxData); }
    // What ShutdownSelectionData does, for a holder whose template is gone.
    static void ReleaseSelectionData(SelectionData& rxData);
    FidgetAnimEntry const* ChooseFidget(SelectionData& rxData) const;

    FidgetAnimEntry const* GetFidgetAnimEntry(unsigned int uIndex) const
    {
        return static_cast<FidgetAnimEntry const*>(GetEntry(uIndex));
    }
    float GetTotalWeighting() const { return m_fTotalWeighting; }
    unsigned int GetSelectionMode() const { return m_uSelectionMode; }
    void Test_SetSelectionMode(unsigned int uMode) { m_uSelectionMode = uMode; }

    // Kept for the game; the framework reads none of them.
    float m_fValueA = 30.0f;
    float m_fValueB = 10.0f;
    float m_fValueC = 58.904861f;
    float m_fValueD = 70.685837f;
    bool m_bOption = false;

private:
    float m_fTotalWeighting = 0.0f;
    unsigned int m_uSelectionMode = kuSelectWeighted;
};
