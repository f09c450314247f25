#pragma once
// Tolva_Container: the static definition of one part of a data-defined
// composite prop (a mesh, a sound, a light, health, a force ...). Parts are
// arranged in trees by collections and attachments, which name their
// children by container hash, never by pointer. Definitions are read from
// "CONA" chunks (Tolva_Chunk_Container) into the container set
// (Tolva_Container_System) and live until the set is cleared; the run-time
// instances are built from them.
//
// Records. Every kind's record is an i32 kind version, the kind's fields,
// then the common record (i32 version 1: container hash, blueprint hash;
// version 0 holds the container hash alone); four kinds put the common
// record straight after their kind version (Tolva_Container_PhysicalParts.h).
// A kind version the reader does not accept ends the record there: the
// definition keeps its creation defaults and is still kept. Vectors are
// written as the word 1, a count and the elements; another first word, or
// an inner record version that cannot be read, ends the record too, so that
// no later field (the container hash above all) is taken from the middle of
// something else. ReadFromChunkStream answers false only when the bytes run
// out or a count cannot fit what is left.
//
// Blueprint overrides: a value that designers tune per blueprint is read
// through an accessor; when the definition names a blueprint (of the type
// GetBlueprintTypeHash answers) and it is loaded, its parameter of the same
// name overrides the stored value, which is the default.
//
// Threads: main thread only (the archive loader and the frame).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Events/Tolva_Event.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

#include <vector>


namespace Tolva_ContainerClass
{
enum : unsigned int
{
    kuNone = 0,
    kuMesh = 1,
    kuSoundEvent = 2,
    kuCollection = 3,
    kuAttachment = 4,
    kuPFX = 5,
    kuCorona = 6,
    kuLightShaft = 7,
    kuProjector = 8,
    kuPhoton = 9,
    kuStrobe = 10,
    kuGraphColour = 11,
    kuHealth = 12,
    kuPhysics = 13,
    kuBlueprint = 14,
    kuRadialForce = 15,
    kuLinearForce = 16,
    kuTwoBodyConstraint = 17,
    kuOneBodyConstraint = 18,
    kuWaypointBlocker = 19,
    kuShake = 20,
    kuLastEngine = 20,
    // The game's own kinds.
    kuFirstGame = 0x8000,
    kuLastGame = 0x800B,
};
// One bit per engine kind, for the kind masks of instance trees.
constexpr unsigned int Bit(unsigned int uClassification) { return uClassification < 32 ? 1u << uClassification : 0u; }
} // namespace Tolva_ContainerClass

namespace Tolva_ContainerRecord
{
// Encoded vectors of words: false when cut short or the count cannot fit;
// rbEnded when the encoding word is not 1 (the record must end there).
inline constexpr unsigned int kuVectorEncoding = 1;
bool ReadWordVector(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rxOut, bool& rbEnded);
void WriteWordVector(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& rxWords);

// A kind's record: its version word, then what fnRead(iVersion) reads and
// answers. A version outside iOldest..iNewest reads nothing more and answers
// true (the definition keeps its defaults); a word cut short answers false.
template <class TRead>
bool ReadKind(Tolva_RecordReader& rxIn, int iOldest, int iNewest, TRead&& fnRead)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    return iVersion < iOldest || iVersion > iNewest || fnRead(iVersion);
}

// A parameter record inside a kind's: the same, except that a version outside
// the range ends the containing record (rbEnded), its length being unknown.
template <class TRead>
bool ReadParam(Tolva_RecordReader& rxIn, int iOldest, int iNewest, bool& rbEnded, TRead&& fnRead)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    if (iVersion >= iOldest && iVersion <= iNewest)
        return fnRead(iVersion);
    rbEnded = true;
    return true;
}

// A record the stream reads by itself (an event, shadow parameters): the
// reader follows the stream again after it. False when that leaves the
// reader cut short; a record that does not read (a newer version, or cut
// short) has no known length and ends the containing record (rbEnded).
template <class TRead>
bool ReadStreamRecord(Tolva_RecordReader& rxIn, bool& rbEnded, TRead&& fnRead)
{
    bool const bRead = fnRead(rxIn.GetStream());
    rxIn.Resynchronise();
    if (!rxIn.IsOk())
        return false;
    if (!bRead)
        rbEnded = true;
    return true;
}
} // namespace Tolva_ContainerRecord

class Tolva_Container
{
public:
    // The name hash of "Containers".
    static constexpr unsigned int kuBlueprintTypeHash = 0x08A84412u;
    static constexpr int kiCommonVersion = 1;

    Tolva_Container() = default;
    Tolva_Container(Tolva_Container const&) = delete;
    Tolva_Container& operator=(Tolva_Container const&) = delete;
    virtual ~Tolva_Container() = default;

    // The kind's record; false when the bytes run out (the base reads the
    // common record alone).
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn) { return ReadCommonRecord(rxIn); }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteCommonRecord(rxStream); }
    virtual unsigned int GetBlueprintTypeHash() const { return kuBlueprintTypeHash; }
    virtual unsigned int GetNumInputs() const { return 1; }
    virtual bool ShouldBlockWaypointLinks() const { return false; }
    virtual bool ShouldBlockLinksForAll() const { return false; }
    virtual bool ShouldBlockWaypointLinksAtRuntime() const { return false; }

    unsigned int GetClassification() const { return m_uClassification; }
    void SetClassification(unsigned int uClassification) { m_uClassification = uClassification; }
    unsigned int GetContainerHash() const { return m_uContainerHash; }
    void SetContainerHash(unsigned int uHash) { m_uContainerHash = uHash; }
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    void SetBlueprintHash(unsigned int uHash) { m_uBlueprintHash = uHash; }
    unsigned short GetLoadPriority() const { return m_usLoadPriority; }
    void SetLoadPriority(unsigned short usPriority) { m_usLoadPriority = usPriority; }

    // The blueprint parameter of that name when the definition names a
    // loaded blueprint, else the stored value. Health is read through the
    // float form on every damage call: without a blueprint it costs no call.
    float GetOverrideFloat(unsigned int uNameHash, float fValue) const
    {
        return m_uBlueprintHash == 0 ? fValue : GetBlueprintFloat(uNameHash, fValue);
    }
    bool GetOverrideBool(unsigned int uNameHash, bool bValue) const;
    unsigned int GetOverrideHash(unsigned int uNameHash, unsigned int uValue) const;

    // The common record: false when cut short.
    bool ReadCommonRecord(Tolva_RecordReader& rxIn);
    void WriteCommonRecord(Tolva_Chunk_Stream& rxStream) const;

protected:
    // A record holding one parameter record between its kind version (only
    // iVersion accepted) and the common record.
    template <class P>
    bool ReadParamRecord(Tolva_RecordReader& rxIn, int iVersion, P& rxParam)
    {
        return Tolva_ContainerRecord::ReadKind(rxIn, iVersion, iVersion, [&](int) {
            bool bEnded = false;
            return rxParam.ReadFromChunkStream(rxIn, bEnded) && (bEnded || ReadCommonRecord(rxIn));
        });
    }
    template <class P>
    void WriteParamRecord(Tolva_Chunk_Stream& rxStream, int iVersion, P const& rxParam) const
    {
        rxStream << iVersion;
        rxParam.WriteToChunkStream(rxStream);
        WriteCommonRecord(rxStream);
    }

private:
    float GetBlueprintFloat(unsigned int uNameHash, float fValue) const;

    unsigned int m_uClassification = 0;
    unsigned int m_uContainerHash = 0;
    unsigned int m_uBlueprintHash = 0;
    unsigned short m_usLoadPriority = 0;
};

// Interior node: children by hash, events, a state machine.
class Tolva_Container_Collection : public Tolva_Container
{
public:
    static constexpr int kiVersion = 4;
    static constexpr unsigned int kuFlagParentStateChangeEvent = 1u << 0;
    static constexpr unsigned int kuFlagChildCollectionEvents = 1u << 1;
    static constexpr short kiNotComputed = -2;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetNumInputs() const override { return m_xStateMachine.GetNumInputs(); }

    void Reset() { m_iHealthIndex = m_iFirstBlueprintIndex = m_iLastBlueprintIndex = kiNotComputed; }
    void UpdateCachedData() const;
    short FindHealthIndex() const;
    Tolva_Container const* FindBlueprintContainer(unsigned int uTypeHash) const;
    bool FindBlueprintIndices(short& riFirst, short& riLast) const;
    // True when the child is a mesh, directly or through an attachment
    // (written to rpxAttachment).
    bool GetChildMesh(unsigned int uIndex, Tolva_Container const*& rpxAttachment, Tolva_Container const*& rpxMesh) const;
    bool ListsAnimFinishedMesh(unsigned int uMeshHash) const;

    std::vector<unsigned int> const& GetChildren() const { return m_xChildren; }
    std::vector<unsigned int>& GetChildren() { return m_xChildren; }
    std::vector<Tolva_Event> const& GetEvents() const { return m_xEvents; }
    std::vector<Tolva_Event>& GetEvents() { return m_xEvents; }
    std::vector<unsigned int> const& GetAnimFinishedNotifyList() const { return m_xAnimFinished; }
    std::vector<unsigned int>& GetAnimFinishedNotifyList() { return m_xAnimFinished; }
    Tolva_ContainerStateMachine const& GetStateMachine() const { return m_xStateMachine; }
    Tolva_ContainerStateMachine& GetStateMachine() { return m_xStateMachine; }
    unsigned int GetCollectionFlags() const { return m_uFlags; }
    void SetCollectionFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    bool HasOnParentStateChangeEvent() const { return (m_uFlags & kuFlagParentStateChangeEvent) != 0; }
    bool HasChildCollectionEvents() const { return (m_uFlags & kuFlagChildCollectionEvents) != 0; }
    short GetCachedHealthIndex() const { return m_iHealthIndex; }

private:
    std::vector<Tolva_Event> m_xEvents;
    std::vector<unsigned int> m_xChildren;
    std::vector<unsigned int> m_xAnimFinished;
    Tolva_ContainerStateMachine m_xStateMachine;
    unsigned int m_uFlags = 0;
    mutable short m_iHealthIndex = kiNotComputed;
    mutable short m_iFirstBlueprintIndex = kiNotComputed;
    mutable short m_iLastBlueprintIndex = kiNotComputed;
};

// Places one child part relative to its parent.
class Tolva_Container_Attachment : public Tolva_Container
{
public:
    static constexpr int kiVersion = 4;
    static constexpr unsigned int kuFlagHasOffset = 1u << 0;
    static constexpr unsigned int kuFlagAttachToPhysicsObject = 1u << 1;
    static constexpr unsigned int kuFlagAtCentreOfMass = 1u << 2;
    static constexpr unsigned int kuFlagRotationAlone = 1u << 3;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetNumInputs() const override;

    // rxRotation is stored by rows.
    void ApplyOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxRotation, Tolva_Vector_3& rxOutPosition,
                     Tolva_Matrix_3x3& rxOutRotation) const;
    void UpdateHasOffsetFlag();
    // The carried part's classification, 0 while it is not loaded.
    unsigned int GetChildClassification() const;
    bool ShouldAttachToPhysicsObject() const { return (m_uFlags & kuFlagAttachToPhysicsObject) != 0; }

    unsigned int GetChildHash() const { return m_uChildHash; }
    void SetChildHash(unsigned int uHash)
    {
        m_uChildHash = uHash;
        m_uChildClassification = 0;
    }
    unsigned int GetMarkerHash() const { return m_uMarkerHash; }
    void SetMarkerHash(unsigned int uHash) { m_uMarkerHash = uHash; }
    Tolva_Vector_3 const& GetOffsetPosition() const { return m_xOffsetPosition; }
    Tolva_Quat const& GetOffsetRotation() const { return m_xOffsetRotation; }
    void SetOffset(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxRotation)
    {
        m_xOffsetPosition = rxPosition;
        m_xOffsetRotation = rxRotation;
    }
    unsigned int GetAttachmentFlags() const { return m_uFlags; }
    void SetAttachmentFlags(unsigned int uFlags) { m_uFlags = uFlags; }

private:
    unsigned int m_uChildHash = 0;
    unsigned int m_uMarkerHash = 0;
    Tolva_Vector_3 m_xOffsetPosition;
    Tolva_Quat m_xOffsetRotation;
    unsigned int m_uFlags = kuFlagHasOffset;
    mutable unsigned int m_uChildClassification = 0;
};
