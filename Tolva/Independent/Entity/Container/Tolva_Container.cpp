/*
 * Loads and saves collection and attachment records plus the common record they share, and answers
 * lookups about their children. A collection or attachment record is a version word, its own
 * fields, then the common record, so a reader and its writer must keep the same order. A read can
 * stop in two ways: false means the reader failed, while an ended flag or an unknown version
 * returns true with what was read so far. Children are held as hashes and resolved through
 * Tolva_Container_System when asked for, and some of those answers are cached by const methods.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

namespace Tolva_Container_Local
{
namespace
{
// A blueprint hash of 0 means none is set, so the system is not asked. The getters below answer
// null by returning the value passed in, which makes that argument their default.
Tolva_Blueprint const* FindBlueprint(Tolva_Container const& rxContainer)
{
    if (rxContainer.GetBlueprintHash() == 0)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(rxContainer.GetBlueprintTypeHash(), rxContainer.GetBlueprintHash());
}

// The encoding word and the count of an encoded vector whose elements take
// at least uMinBytes each; rbEnded for another encoding.
bool ReadVectorHeader(Tolva_RecordReader& rxIn, unsigned int uMinBytes, unsigned int& ruCount, bool& rbEnded)
{
    unsigned int uEncoding = 0;
    if (!rxIn.Read(uEncoding))
        return false;
    // Another encoding word is not a read failure: the call succeeds with rbEnded set and ruCount
    // untouched, so callers must test rbEnded before they use the count.
    if (uEncoding != Tolva_ContainerRecord::kuVectorEncoding)
    {
        rbEnded = true;
        return true;
    }
    if (!rxIn.Read(ruCount))
        return false;
    // The count comes from the stream and callers reserve memory by it, so it is checked against
    // the remaining data first. With uMinBytes 4, a count of 1000 needs room for 4000 bytes;
    // without it the reader is marked failed and nothing is reserved.
    if (!rxIn.HasRoomFor(ruCount, uMinBytes))
    {
        rxIn.Fail();
        return false;
    }
    return true;
}

// An event record read by the event itself: the reader then follows the
// stream again (still bounded by the chunk).
bool ReadEventVector(Tolva_RecordReader& rxIn, std::vector<Tolva_Event>& rxOut, bool& rbEnded)
{
    // An event is at least its version word.
    unsigned int uCount = 0;
    if (!ReadVectorHeader(rxIn, 4, uCount, rbEnded))
        return false;
    if (rbEnded)
        return true;
    rxOut.reserve(rxOut.size() + uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Event xEvent;
        if (!Tolva_ContainerRecord::ReadStreamRecord(rxIn, rbEnded,
                                                     [&](Tolva_Chunk_Stream& rxStream) { return xEvent.ReadFromChunkStream(rxStream); }))
            return false;
        // Nothing after an event that did not read can be trusted.
        if (rbEnded)
            return true;
        // An event is added only once it has been read whole. If the third of five ends the list,
        // the two before it stay in rxOut and the call still returns true.
        rxOut.push_back(xEvent);
    }
    return true;
}
} // namespace
} // namespace Tolva_Container_Local

// ---------------------------------------------------------------- base

float Tolva_Container::GetBlueprintFloat(unsigned int uNameHash, float fValue) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Container_Local::FindBlueprint(*this);
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uNameHash, fValue) : fValue;
}

bool Tolva_Container::GetOverrideBool(unsigned int uNameHash, bool bValue) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Container_Local::FindBlueprint(*this);
    return pxBlueprint ? pxBlueprint->GetParameterAsBool(uNameHash, bValue) : bValue;
}

unsigned int Tolva_Container::GetOverrideHash(unsigned int uNameHash, unsigned int uValue) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Container_Local::FindBlueprint(*this);
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(uNameHash, uValue) : uValue;
}

// Version 0 carries the container hash alone, so the blueprint hash is cleared instead of keeping
// an earlier value; version 1 carries both. For any other version both hashes stay as they were
// and the read still counts as a success.
bool Tolva_Container::ReadCommonRecord(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    if (iVersion == 0)
    {
        m_uBlueprintHash = 0;
        return rxIn.Read(m_uContainerHash);
    }
    if (iVersion == 1)
        return rxIn.Read(m_uContainerHash) && rxIn.Read(m_uBlueprintHash);
    return true;
}

void Tolva_Container::WriteCommonRecord(Tolva_Chunk_Stream& rxStream) const
{
    // The two hashes go out in the order that the version 1 branch of ReadCommonRecord takes them
    // in.
    rxStream << kiCommonVersion << m_uContainerHash << m_uBlueprintHash;
}

// ---------------------------------------------------------------- vectors

bool Tolva_ContainerRecord::ReadWordVector(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rxOut, bool& rbEnded)
{
    unsigned int uCount = 0;
    if (!Tolva_Container_Local::ReadVectorHeader(rxIn, 4, uCount, rbEnded))
        return false;
    if (rbEnded)
        return true;
    // Words are appended, so anything already in rxOut stays in front of them. A read that fails
    // part way leaves the words read up to then.
    rxOut.reserve(rxOut.size() + uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uWord = 0;
        if (!rxIn.Read(uWord))
            return false;
        rxOut.push_back(uWord);
    }
    return true;
}

void Tolva_ContainerRecord::WriteWordVector(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& rxWords)
{
    rxStream << kuVectorEncoding << static_cast<unsigned int>(rxWords.size());
    for (unsigned int const uWord : rxWords)
        rxStream << uWord;
}

// ---------------------------------------------------------------- collection

bool Tolva_Container_Collection::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    Reset();
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    // An unknown version leaves the collection as Reset left it and returns true; the data after
    // the version word is not consumed here.
    if (iVersion < 0 || iVersion > kiVersion)
        return true;
    // Versions 0 and 1 hold a bare count and the child hashes, without an encoding word. Version 1
    // adds a state machine before the common record.
    if (iVersion <= 1)
    {
        unsigned int uCount = 0;
        if (!rxIn.Read(uCount))
            return false;
        if (!rxIn.HasRoomFor(uCount, 4))
        {
            rxIn.Fail();
            return false;
        }
        m_xChildren.assign(uCount, 0u);
        // Results are not checked one by one: the IsOk tests below catch a failure anywhere in the
        // loop, which relies on the reader remembering it.
        for (unsigned int& ruChild : m_xChildren)
            rxIn.Read(ruChild);
        bool bEnded = false;
        if (iVersion == 1 && rxIn.IsOk() && !m_xStateMachine.ReadFromChunkStream(rxIn, &bEnded))
            return false;
        if (bEnded)
            return true;
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    }
    // Flags are present from version 4 and the m_xAnimFinished words from version 3. A version 2
    // record is therefore children, events, state machine and common record.
    if (iVersion >= 4 && !rxIn.Read(m_uFlags))
        return false;
    bool bEnded = false;
    if (!Tolva_ContainerRecord::ReadWordVector(rxIn, m_xChildren, bEnded))
        return false;
    // Once bEnded is set no later field is read, because where the next one starts is no longer
    // known. The fields already filled are kept.
    if (!bEnded && !Tolva_Container_Local::ReadEventVector(rxIn, m_xEvents, bEnded))
        return false;
    if (!bEnded && iVersion >= 3 && !Tolva_ContainerRecord::ReadWordVector(rxIn, m_xAnimFinished, bEnded))
        return false;
    if (bEnded)
        return true;
    if (!m_xStateMachine.ReadFromChunkStream(rxIn, &bEnded))
        return false;
    return bEnded || ReadCommonRecord(rxIn);
}

void Tolva_Container_Collection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The flags directly after the version give the layout ReadFromChunkStream expects from
    // version 4 on; a new field needs a new version and a matching branch there.
    rxStream << kiVersion << m_uFlags;
    Tolva_ContainerRecord::WriteWordVector(rxStream, m_xChildren);
    rxStream << Tolva_ContainerRecord::kuVectorEncoding << static_cast<unsigned int>(m_xEvents.size());
    for (Tolva_Event const& rxEvent : m_xEvents)
        rxEvent.WriteToChunkStream(rxStream);
    Tolva_ContainerRecord::WriteWordVector(rxStream, m_xAnimFinished);
    m_xStateMachine.WriteToChunkStream(rxStream);
    WriteCommonRecord(rxStream);
}

// Fills the cached positions in one pass, with -1 for a kind that has no child. Children that
// cannot be found are skipped but still count as positions: for mesh, blueprint, missing,
// blueprint the first index is 1 and the last is 3.
void Tolva_Container_Collection::UpdateCachedData() const
{
    m_iHealthIndex = m_iFirstBlueprintIndex = m_iLastBlueprintIndex = -1;
    // Indices are kept in 16 bits; a child list longer than that cannot be
    // addressed by them and is not looked at past the limit.
    size_t const uCount = m_xChildren.size() < 0x7FFF ? m_xChildren.size() : 0x7FFF;
    for (size_t u = 0; u < uCount; ++u)
    {
        Tolva_Container const* const pxChild = Tolva_Container_System::FindContainer(m_xChildren[u]);
        if (!pxChild)
            continue;
        short const iIndex = static_cast<short>(u);
        // With several health children the last one wins, as each overwrites the index.
        if (pxChild->GetClassification() == Tolva_ContainerClass::kuHealth)
            m_iHealthIndex = iIndex;
        else if (pxChild->GetClassification() == Tolva_ContainerClass::kuBlueprint)
        {
            if (m_iFirstBlueprintIndex == -1)
                m_iFirstBlueprintIndex = iIndex;
            m_iLastBlueprintIndex = iIndex;
        }
    }
}

short Tolva_Container_Collection::FindHealthIndex() const
{
    if (m_iHealthIndex == kiNotComputed)
        UpdateCachedData();
    return m_iHealthIndex;
}

Tolva_Container const* Tolva_Container_Collection::FindBlueprintContainer(unsigned int uTypeHash) const
{
    if (m_iFirstBlueprintIndex == kiNotComputed)
        UpdateCachedData();
    if (m_iFirstBlueprintIndex < 0)
        return nullptr;
    // The cached range can also hold children of other classes, so each one is looked up and
    // tested again; a uTypeHash of 0 accepts the first blueprint of any type. The cache stops at
    // index 32766, so the short counter can step past the last entry without overflowing.
    for (short i = m_iFirstBlueprintIndex; i <= m_iLastBlueprintIndex; ++i)
    {
        Tolva_Container const* const pxChild = Tolva_Container_System::FindContainer(m_xChildren[static_cast<size_t>(i)]);
        if (pxChild && pxChild->GetClassification() == Tolva_ContainerClass::kuBlueprint &&
            (uTypeHash == 0 || pxChild->GetBlueprintTypeHash() == uTypeHash))
            return pxChild;
    }
    return nullptr;
}

// Both indices are inclusive, and children between them need not be blueprints. On false the
// outputs are not written.
bool Tolva_Container_Collection::FindBlueprintIndices(short& riFirst, short& riLast) const
{
    if (m_iFirstBlueprintIndex == kiNotComputed)
        UpdateCachedData();
    if (m_iFirstBlueprintIndex < 0)
        return false;
    riFirst = m_iFirstBlueprintIndex;
    riLast = m_iLastBlueprintIndex;
    return true;
}

// Accepts a mesh that is a direct child or sits behind one attachment; deeper nesting is not
// followed. rpxMesh is set only on true, but rpxAttachment can be set on false, when the
// attachment's child is missing or is not a mesh.
bool Tolva_Container_Collection::GetChildMesh(unsigned int uIndex, Tolva_Container const*& rpxAttachment,
                                              Tolva_Container const*& rpxMesh) const
{
    rpxAttachment = nullptr;
    rpxMesh = nullptr;
    if (uIndex >= m_xChildren.size() || m_xChildren[uIndex] == 0)
        return false;
    Tolva_Container const* pxChild = Tolva_Container_System::FindContainer(m_xChildren[uIndex]);
    if (!pxChild)
        return false;
    if (pxChild->GetClassification() == Tolva_ContainerClass::kuAttachment)
    {
        rpxAttachment = pxChild;
        // The cast relies on the classification test just above.
        pxChild = Tolva_Container_System::FindContainer(static_cast<Tolva_Container_Attachment const*>(pxChild)->GetChildHash());
        if (!pxChild)
            return false;
    }
    if (pxChild->GetClassification() != Tolva_ContainerClass::kuMesh)
        return false;
    rpxMesh = pxChild;
    return true;
}

bool Tolva_Container_Collection::ListsAnimFinishedMesh(unsigned int uMeshHash) const
{
    for (unsigned int const uHash : m_xAnimFinished)
        if (uHash == uMeshHash)
            return true;
    return false;
}

// ---------------------------------------------------------------- attachment

bool Tolva_Container_Attachment::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    m_uFlags = 0;
    if (iVersion < 0 || iVersion > kiVersion)
        return true;
    // The cached class belongs to the old child hash, so it is dropped before a new hash is read.
    m_uChildClassification = 0;
    rxIn.Read(m_uChildHash);
    rxIn.Read(m_xOffsetPosition);
    rxIn.Read(m_xOffsetRotation);
    if (iVersion == 0)
        m_uMarkerHash = 0;
    else
        rxIn.Read(m_uMarkerHash);
    // Versions 2 and 3 store flags as separate bools, the second one only in version 3, and
    // version 4 stores a whole word. Versions 0 and 1 have none, so the flags stay 0.
    if (iVersion == 2 || iVersion == 3)
    {
        bool bPhysics = false, bCentre = false;
        rxIn.ReadBool(bPhysics);
        if (iVersion == 3)
            rxIn.ReadBool(bCentre);
        // The bools can leave the reader off a 4-byte boundary, and the common record that follows
        // is made of whole words.
        rxIn.SkipToAlignment4();
        m_uFlags |= (bPhysics ? kuFlagAttachToPhysicsObject : 0u) | (bCentre ? kuFlagAtCentreOfMass : 0u);
    }
    else if (iVersion == 4)
        rxIn.Read(m_uFlags);
    if (!rxIn.IsOk())
        return false;
    // Done after the flags are read, so the bit follows the offset just loaded and not whatever a
    // version 4 word had stored in it.
    UpdateHasOffsetFlag();
    return ReadCommonRecord(rxIn);
}

void Tolva_Container_Attachment::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uChildHash << m_xOffsetPosition << m_xOffsetRotation << m_uMarkerHash << m_uFlags;
    WriteCommonRecord(rxStream);
}

void Tolva_Container_Attachment::UpdateHasOffsetFlag()
{
    // The comparison is exact. A rotation of (0, 0, 0, -1) turns nothing but still counts as an
    // offset.
    bool const bIdentity = m_xOffsetPosition.x == 0.0f && m_xOffsetPosition.y == 0.0f && m_xOffsetPosition.z == 0.0f &&
                           m_xOffsetRotation.x == 0.0f && m_xOffsetRotation.y == 0.0f && m_xOffsetRotation.z == 0.0f &&
                           m_xOffsetRotation.w == 1.0f;
    m_uFlags = bIdentity ? (m_uFlags & ~kuFlagHasOffset) : (m_uFlags | kuFlagHasOffset);
}

// Turns the offset by the parent's rotation and adds the parent's position. With rotation rows
// (0,-1,0), (1,0,0), (0,0,1), offset (2,0,0) and position (5,5,0), the result is (5,7,0).
void Tolva_Container_Attachment::ApplyOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxRotation,
                                             Tolva_Vector_3& rxOutPosition, Tolva_Matrix_3x3& rxOutRotation) const
{
    Tolva_Vector_3 const& o = m_xOffsetPosition;
    Tolva_Vector_3 const xOut(rxRotation(0, 0) * o.x + rxRotation(0, 1) * o.y + rxRotation(0, 2) * o.z + rxPosition.x,
                              rxRotation(1, 0) * o.x + rxRotation(1, 1) * o.y + rxRotation(1, 2) * o.z + rxPosition.y,
                              rxRotation(2, 0) * o.x + rxRotation(2, 1) * o.y + rxRotation(2, 2) * o.z + rxPosition.z);
    Tolva_Matrix_3x3 xQ;
    m_xOffsetRotation.ToMatrix(xQ);
    // kuFlagRotationAlone leaves the parent's rotation out of the orientation only; the position
    // above has already used it. Because that position waits in xOut, the outputs may be the same
    // objects as the inputs.
    rxOutRotation = (m_uFlags & kuFlagRotationAlone) != 0 ? xQ : rxRotation * xQ;
    rxOutPosition = xOut;
}

// Only a class that was found is cached. A missing child gives 0 and is looked up again on the
// next call, so it is picked up once it can be found.
unsigned int Tolva_Container_Attachment::GetChildClassification() const
{
    if (m_uChildClassification != 0)
        return m_uChildClassification;
    if (m_uChildHash == 0)
        return 0;
    Tolva_Container const* const pxChild = Tolva_Container_System::FindContainer(m_uChildHash);
    if (!pxChild)
        return 0;
    m_uChildClassification = pxChild->GetClassification();
    return m_uChildClassification;
}

unsigned int Tolva_Container_Attachment::GetNumInputs() const
{
    if (GetChildClassification() != Tolva_ContainerClass::kuCollection)
        return 1;
    // The class may come from the cache, so the child is looked up again and can be missing by
    // now; it then counts as one input, like a child that is not a collection.
    Tolva_Container const* const pxChild = Tolva_Container_System::FindContainer(m_uChildHash);
    return pxChild ? pxChild->GetNumInputs() : 1;
}
