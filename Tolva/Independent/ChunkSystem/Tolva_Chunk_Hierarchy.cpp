/*
 * Reads and writes the chunks that build skins and animation clips, and files the results in
 * Tolva_Animation_System. SkinReader and ClipReader take a payload section by section, so the
 * order of their calls is the stored layout. The record reader remembers a failed read, so a
 * caller can test it once at the end, and a new skin or clip is filed after that test. Markers,
 * boxes, detail levels and sounds for a loaded owner look that owner up by name, so they must
 * follow the chunk that makes it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace Tolva_Chunk_Hierarchy_Local
{
namespace
{
// These sizes include the closing zero, so a skin name keeps 99 characters and a sound name 255.
// What lies beyond is cut before the name is hashed.
constexpr unsigned int kuSkinNameSize = 100;
constexpr unsigned int kuSectionNameSize = 200;
constexpr unsigned int kuSoundNameSize = 256;
constexpr unsigned int kuFileStringSize = 512;
// Records are not kept: the size serves to test the count against the chunk and to pass over them,
// 720 bytes for 10 records.
constexpr unsigned int kuRecordBytes = 72;
constexpr float kfOldLODScale = 1.1780972f; // 3π/8

// A chunk string kept to uSize - 1 characters (the rest consumed).
bool ReadName(Tolva_RecordReader& rxIn, char* pcOut, unsigned int uSize)
{
    // Chunk strings come in groups of four bytes, and the first group with a zero in it is the
    // last. "barrel" takes two groups, the second padded with zeros; "door" fills one group and so
    // needs another to end it. Padding zeros are copied with the rest and do no harm.
    unsigned int uUsed = 0;
    char acGroup[4];
    for (;;)
    {
        if (!rxIn.ReadBytes(acGroup, 4))
        {
            pcOut[0] = 0;
            return false;
        }
        // Characters past the limit are read and dropped, since the next field starts after the
        // string's last group.
        for (char c : acGroup)
            if (uUsed + 1 < uSize)
                pcOut[uUsed++] = c;
        if (!acGroup[0] || !acGroup[1] || !acGroup[2] || !acGroup[3])
            break;
    }
    pcOut[uUsed < uSize ? uUsed : uSize - 1] = 0;
    // The null-string mark is one whole group, and a string of that single group becomes the empty
    // name. The count of 4 keeps a longer string that happens to end in the same bytes from being
    // cleared.
    if (Tolva_Chunk_Stream::HasNullStringID(acGroup) && uUsed == 4)
        pcOut[0] = 0;
    return true;
}

template <class T>
T* NewArray(unsigned int uCount)
{
    // Null means either a count of zero or no memory, so the pointer alone does not tell a
    // failure. The elements are value-initialised, so a field that a version does not store holds
    // zero or its type's own default.
    return uCount ? new (std::nothrow) T[uCount]() : nullptr;
}

void Refuse(char const* szID, char const* szWhat, char const* szName)
{
    // It returns nothing, so callers join it to their own result with a comma and return false or
    // null in one statement.
    Tolva_CommandConsole::Printf("Chunk \"%s\" (%s): %s; refused", szID, szName && *szName ? szName : "?", szWhat);
}

// The skin a per-skin chunk ("HMPT", "HSBB") names, when it is loaded and
// does not have that data yet (bHasData says whether it has); else null,
// with a console line.
Tolva_Hierarchy_Skin* ReadOwnerSkin(Tolva_RecordReader& rxIn, char const* szID, char* pcName, unsigned int uSize,
                                    bool (*pfnHasData)(Tolva_Hierarchy_Skin const&))
{
    if (!ReadName(rxIn, pcName, uSize))
        return Refuse(szID, "cut short", nullptr), nullptr;
    Tolva_Hierarchy_Skin* pxSkin = Tolva_Animation_System::GetSkin(pcName);
    if (!pxSkin || pfnHasData(*pxSkin))
        return Refuse(szID, pxSkin ? "the skin has this data already" : "the skin is not loaded", pcName), nullptr;
    return pxSkin;
}

struct SkinDeleter
{
    void operator()(Tolva_Hierarchy_Skin* pxSkin) const { delete pxSkin; }
};
} // namespace
} // namespace Tolva_Chunk_Hierarchy_Local

void Tolva_Chunk_Hierarchy::RegisterHandlers()
{
    using FileHandler = Tolva_ChunkLoading_System::FileHandleHandler;
    using StreamHandler = Tolva_ChunkLoading_System::StreamHandler;
    // The casts choose between overloads of Process: a class with several must name the signature
    // its table takes, one with a single Process need not.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuSkinID, static_cast<FileHandler>(&Tolva_Chunk_Hierarchy_Skin::Process));
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuSkinEndID, &Tolva_Chunk_Hierarchy_Skin_End::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuSkinLODID, static_cast<StreamHandler>(&Tolva_Chunk_Hierarchy_SkinLOD::Process));
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuMarkerPointsID, &Tolva_Chunk_Hierarchy_MarkerPoints::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuSectionBBsID, &Tolva_Chunk_Hierarchy_SectionBBs::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuSoundsID, static_cast<FileHandler>(&Tolva_Chunk_Hierarchy_Sounds::Process));
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuAnimID, static_cast<FileHandler>(&Tolva_Chunk_Hierarchy_Anim::Process));
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuCompressedAnimID,
                                                         static_cast<FileHandler>(&Tolva_Chunk_Hierarchy_CompressedAnim::Process));
}

// ---------------------------------------------------------------------------
// "HSKN"

bool Tolva_Chunk_Hierarchy_Skin::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream, nullptr);
}

namespace Tolva_Chunk_Hierarchy_Local
{
namespace
{
// What the section readers of one chunk share: the record reader, the
// header's version and flags, the bone count of the object being read and
// the refusal that names the chunk and the object.
template <class T>
class SectionReader
{
protected:
    // The bone count is taken from the object now, so the object must have it before the reader is
    // made. A negative count becomes 0, which turns the per-bone loops off. The reader, the name
    // and the object are held by reference or pointer and must outlive this.
    SectionReader(char const* szID, Tolva_RecordReader& rxIn, Tolva_Chunk_Header const& rxHeader, char const* szName, T& rxObject)
        : m_rxIn(rxIn), m_iVersion(rxHeader.m_iVersion), m_uFlags(rxHeader.m_uFlags),
          m_uBones(rxObject.m_iNumBones > 0 ? static_cast<unsigned int>(rxObject.m_iNumBones) : 0u), m_szID(szID), m_szName(szName),
          m_rxObject(rxObject)
    {
    }
    bool Fail(char const* szWhat) const
    {
        Refuse(m_szID, szWhat, m_szName);
        return false;
    }

    Tolva_RecordReader& m_rxIn;
    int const m_iVersion;
    unsigned int const m_uFlags;
    unsigned int const m_uBones;
    char const* const m_szID;
    char const* const m_szName;
    T& m_rxObject;
};

// The sections of one "HSKN" payload after its name, each read into the
// skin in stored order. A reader that refuses the chunk says why on the
// console and answers false; a cut read is noticed by the caller at the end.
class SkinReader : SectionReader<Tolva_Hierarchy_Skin>
{
public:
    SkinReader(Tolva_RecordReader& rxIn, Tolva_Chunk_Header const& rxHeader, char const* szName, Tolva_Hierarchy_Skin& rxSkin)
        : SectionReader("HSKN", rxIn, rxHeader, szName, rxSkin)
    {
    }

    // Parent indices and rest pose (then a dropped byte).
    void Bones()
    {
        // All parents come first, then all poses: 4 + 28 bytes a bone, the 32 that Process has
        // already tested for. The parent indices are taken as stored here; RestPose checks them.
        for (unsigned int u = 0; u < m_uBones; ++u)
            m_rxIn.Read(m_rxObject.m_piParents[u]);
        for (unsigned int u = 0; u < m_uBones; ++u)
            m_rxIn.ReadBytes(&m_rxObject.m_pxRestPose[u], 28);
        if (m_iVersion >= 10)
            m_rxIn.Skip(1);
    }

    // Per-bone sections: names dropped, collision meshes kept per bone.
    bool Sections()
    {
        if (!(m_uFlags & Tolva_Chunk_Hierarchy::SKIN_SECTIONS))
            return true;
        for (unsigned int u = 0; u < m_uBones && m_rxIn.IsOk(); ++u)
        {
            char acSection[kuSectionNameSize];
            int iMesh = 0;
            ReadName(m_rxIn, acSection, sizeof acSection);
            if (m_iVersion >= 10)
                m_rxIn.Skip(1);
            // The word says whether a mesh follows. A failed read also takes this way out, and the
            // loop test then ends the loop.
            if (!m_rxIn.Read(iMesh) || !iMesh)
                continue;
            Tolva_CollisionMesh* pxMesh = ReadMesh();
            if (!pxMesh || !m_rxObject.SetSectionMesh(static_cast<int>(u), pxMesh))
                return Fail("a section's collision mesh cannot be read");
        }
        return true;
    }

    // A collision mesh record read from the stream itself; null (console
    // line) when it is refused: its end is then unknown, so the chunk is too.
    Tolva_CollisionMesh* ReadMesh()
    {
        Tolva_CollisionMesh* pxMesh = new (std::nothrow) Tolva_CollisionMesh();
        if (!pxMesh)
            return nullptr;
        // The mesh reads the stream directly and not through the record reader, so Resynchronise
        // has to come before the reader is used again, even for the IsOk test below.
        const bool bOk = pxMesh->ReadFromChunkStream(m_rxIn.GetStream(), false, nullptr);
        m_rxIn.Resynchronise();
        if (!bOk || !m_rxIn.IsOk())
        {
            delete pxMesh;
            return nullptr;
        }
        return pxMesh;
    }

    // The skin's collision mesh (after a dropped word), which replaces the
    // box as the collision object.
    bool CollisionMesh()
    {
        // A skin needs both the version and the flag to have this section; with either missing
        // nothing is read, so the next section starts at the right byte.
        if (m_iVersion < 6 || !(m_uFlags & Tolva_Chunk_Hierarchy::SKIN_COLLISION_MESH))
            return true;
        int iDropped = 0;
        if (!m_rxIn.Read(iDropped))
            return true; // cut short: the caller refuses the chunk
        Tolva_CollisionMesh* pxMesh = ReadMesh();
        if (!pxMesh)
            return Fail("its collision mesh cannot be read");
        m_rxObject.SetCollisionMesh(pxMesh);
        return true;
    }

    // The compound proxy, whose backup is the collision object read before.
    bool CompoundProxy()
    {
        if (m_iVersion < 15 || !(m_uFlags & Tolva_Chunk_Hierarchy::SKIN_COMPOUND_PROXY))
            return true;
        Tolva_Collision_CompoundProxy* pxProxy = new (std::nothrow) Tolva_Collision_CompoundProxy();
        if (!pxProxy)
            return Fail("no memory for its compound proxy");
        const bool bOk = pxProxy->ReadFromChunkStream(m_rxIn.GetStream());
        m_rxIn.Resynchronise();
        if (!bOk || !m_rxIn.IsOk())
        {
            delete pxProxy;
            return Fail("its compound proxy cannot be read");
        }
        // This is called after CollisionBox and CollisionMesh, so the collision object that
        // becomes the backup is in place.
        m_rxObject.SetCollisionCompoundProxy(pxProxy);
        return true;
    }

    // The rest pose from the parent chain, once every parent is a bone (or
    // -1, the model frame). Past the root a parent comes before its bone:
    // the pose is built in bone order and ancestor walks rely on ending.
    bool RestPose()
    {
        // Parents -1, 0, 1, 1 pass. With -1, 2, 1 bone 1 names bone 2, which is in range but comes
        // after it, and the skin is refused. Bone 0 gets the range test alone.
        for (unsigned int u = 0; u < m_uBones; ++u)
        {
            int const iParent = m_rxObject.m_piParents[u];
            if (iParent < -1 || iParent >= m_rxObject.m_iNumBones)
                return Fail("a parent bone out of range");
            if (u > 0 && iParent >= static_cast<int>(u))
                return Fail("a bone's parent is at or after the bone");
        }
        m_rxObject.CalculateRestPose();
        return true;
    }

    void CollisionBox()
    {
        Tolva_Bounding_Box xBox;
        if (m_iVersion >= 5 && (m_uFlags & Tolva_Chunk_Hierarchy::SKIN_COLLISION_BOX) && m_rxIn.Read(xBox))
            m_rxObject.SetCollisionBB(xBox);
    }

    // Mirror bones, the skipped per-bone blocks, the skin flags and the bone identifiers.
    bool BoneTables()
    {
        // Process has tested that 32 bytes a bone fit the chunk, so none of the per-bone products
        // here can wrap: 30 bones take 120 bytes of mirror indices and 840 for the 28-byte block.
        if (m_iVersion >= 7 && m_uBones)
        {
            if (!(m_rxObject.m_puMirrorBones = NewArray<unsigned int>(m_uBones)))
                return Fail("no memory for its mirror bones");
            m_rxIn.ReadBytes(m_rxObject.m_puMirrorBones, m_uBones * 4);
        }
        // This block and the next are passed over. The flag and the version must agree that they
        // are there, or the sections after them would be read from the wrong place.
        if ((m_uFlags & Tolva_Chunk_Hierarchy::SKIN_BLOCK_28) && m_iVersion >= 8)
            m_rxIn.Skip(m_uBones * 28);
        if ((m_uFlags & Tolva_Chunk_Hierarchy::SKIN_BLOCK_4) && m_iVersion >= 9)
            m_rxIn.Skip(m_uBones * 4);
        // The value for skins before version 11, which store no flags.
        m_rxObject.m_uSkinFlags = 1;
        if (m_iVersion >= 11)
            m_rxIn.Read(m_rxObject.m_uSkinFlags);
        if ((m_uFlags & Tolva_Chunk_Hierarchy::SKIN_BONE_IDS) && m_iVersion >= 12)
        {
            // The skeleton identifier stands before the bone identifiers and is present even when
            // there are no bones.
            m_rxIn.Read(m_rxObject.m_uSkeletonID);
            if (m_uBones && !(m_rxObject.m_piBoneIDs = NewArray<int>(m_uBones)))
                return Fail("no memory for its bone identifiers");
            m_rxIn.ReadBytes(m_rxObject.m_piBoneIDs, m_uBones * 4);
        }
        return true;
    }

    // Draw distance, skin float and the bone detail levels (the first ones kept).
    bool DetailLevels()
    {
        if (m_iVersion >= 13)
            m_rxIn.Read(m_rxObject.m_fDrawDistance);
        // The order is that of the payload, not of the versions: this value, stored from version
        // 23 on, stands before the levels that version 14 has.
        if (m_iVersion >= 23)
            m_rxIn.Read(m_rxObject.m_fSkinFloat);
        if (m_iVersion < 14)
            return true;
        unsigned int uLevels = 0;
        if (m_rxIn.Read(uLevels) && !m_rxIn.HasRoomFor(uLevels, 8))
            return Fail("more bone detail levels than the chunk holds");
        for (unsigned int u = 0; u < uLevels && m_rxIn.IsOk(); ++u)
        {
            Tolva_Hierarchy_Skin_BoneLODLevel xLevel;
            m_rxIn.Read(xLevel.m_fDistance) && m_rxIn.Read(xLevel.m_iMaxBone);
            // Distances before version 22 are on another scale: a stored 100 becomes about 84.9.
            if (m_iVersion < 22)
                xLevel.m_fDistance /= kfOldLODScale;
            // Levels past the skin's table are still read, so that the sections behind them line
            // up. With fewer levels than the table holds, the remaining entries keep their earlier
            // values.
            if (u < Tolva_Hierarchy_Skin::kuNumBoneLODLevels)
                m_rxObject.m_axBoneLODs[u] = xLevel;
        }
        return true;
    }

    // What later versions store that this build does not use.
    void SkippedTail()
    {
        // The length grows with the version: 4 bytes at 16 and 17, 9 at 18, 13 at 19, 29 at 20 and
        // 30 from 21 on. Create pads with the same 30 bytes.
        if (m_iVersion >= 16)
            m_rxIn.Skip(4);
        if (m_iVersion >= 18)
            m_rxIn.Skip(m_iVersion == 18 ? 5u : (m_iVersion <= 20 ? 9u : 10u));
        if (m_iVersion >= 20)
            m_rxIn.Skip(16);
    }
};
} // namespace
} // namespace Tolva_Chunk_Hierarchy_Local

// With pxGiven the caller's skin is filled, and neither the search for a loaded skin of that name
// nor the filing takes place; on a refusal it is left as far as reading got. Without it a new skin
// is made, filed at the end, and deleted on a refusal along the way.
bool Tolva_Chunk_Hierarchy_Skin::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                                              Tolva_Hierarchy_Skin* pxGiven)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    unsigned int const f = rxHeader.m_uFlags;
    int const iRecords = static_cast<int>(rxHeader.m_auExtraWords[0]);
    int const iBones = static_cast<int>(rxHeader.m_auExtraWords[1]);
    Tolva_RecordReader xIn(rxStream);
    char acName[kuSkinNameSize];
    if (!ReadName(xIn, acName, sizeof acName))
        return Refuse("HSKN", "cut short in its name", nullptr), false;
    unsigned int const uBones = iBones > 0 ? static_cast<unsigned int>(iBones) : 0u;
    // The count can be above zero with no records in the payload: the flag says whether the bytes
    // are there. Create sets the flag and still writes the count.
    bool const bRecords = !(f & SKIN_NO_RECORDS) && iRecords > 0;
    // This test comes before any allocation made from the counts. With 40 bones at least 1280
    // bytes must be left, with 10 records 720.
    if (iRecords < 0 || iBones < 0 || !xIn.HasRoomFor(uBones, 32) ||
        (bRecords && !xIn.HasRoomFor(static_cast<unsigned int>(iRecords), kuRecordBytes)))
        return Refuse("HSKN", "counts larger than the chunk", acName), false;

    unsigned int const uHash = Tolva_GetHashID(acName);
    std::unique_ptr<Tolva_Hierarchy_Skin, SkinDeleter> pxOwned;
    Tolva_Hierarchy_Skin* pxSkin = pxGiven;
    if (!pxSkin)
    {
        if (Tolva_Animation_System::GetSkin(uHash))
            return Refuse("HSKN", "a skin of that name is loaded", acName), false;
        pxOwned.reset(Tolva_Hierarchy_System::Project_AllocateSkin());
        pxSkin = pxOwned.get();
        if (!pxSkin)
            return Refuse("HSKN", "no skin could be made", acName), false;
    }
    pxSkin->m_uNameHash = uHash;
    // Comes before SkinReader, which copies the bone count from the skin and writes into its bone
    // arrays.
    if (!pxSkin->Initialise(iRecords, iBones))
        return Refuse("HSKN", "no memory for its bones", acName), false;
    if (bRecords)
        xIn.Skip(static_cast<unsigned int>(iRecords) * kuRecordBytes);

    SkinReader xRead(xIn, rxHeader, acName, *pxSkin);
    // RestPose is the one step below that reads nothing, and it needs the parents from Bones. The
    // others must stay in this order, which is the payload's.
    xRead.Bones();
    if (!xRead.Sections() || !xRead.RestPose())
        return false;
    xRead.CollisionBox();
    if (!xRead.CollisionMesh() || !xRead.BoneTables() || !xRead.DetailLevels() || !xRead.CompoundProxy())
        return false;
    xRead.SkippedTail();
    // Answers for the sections above that report nothing themselves, such as Bones and
    // CollisionBox. It has to pass before the skin is filed and others can find it.
    if (!xIn.IsOk())
        return Refuse("HSKN", "cut short", acName), false;
    // release gives the skin up before AddSkin answers, so the unique_ptr deletes nothing from
    // here on.
    if (pxOwned && !Tolva_Animation_System::AddSkin(pxOwned.release()))
        return Refuse("HSKN", "could not be filed", acName), false;
    return true;
}

void Tolva_Chunk_Hierarchy_Skin::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Skin const& rxSkin)
{
    Tolva_Collision_Object const* pxObject = rxSkin.GetCollisionObject();
    Tolva_CollisionMesh const* pxMesh = pxObject ? pxObject->GetMesh() : nullptr;
    Tolva_Collision_CompoundProxy const* pxProxy = rxSkin.GetCollisionCompoundProxy();
    // The flags follow from what the skin holds, and a block below is written on the same
    // condition as its flag. Section meshes are not among them, so they are not written.
    unsigned int const uFlags = SKIN_NO_RECORDS | (rxSkin.m_bHasCollisionBB ? SKIN_COLLISION_BOX : 0u) |
                                (pxMesh ? SKIN_COLLISION_MESH : 0u) | (rxSkin.m_piBoneIDs ? SKIN_BONE_IDS : 0u) |
                                (pxProxy ? SKIN_COMPOUND_PROXY : 0u);
    int const n = rxSkin.m_iNumBones;
    rxStream.WriteChunk_Start(static_cast<int>(kuSkinID), kiSkinVersion, static_cast<int>(uFlags));
    // The two counts become the header's extra words, which Process reads from rxHeader before it
    // takes the name from the stream.
    rxStream << rxSkin.m_iNumRecords << n << szName;
    for (int i = 0; i < n; ++i)
        rxStream << rxSkin.m_piParents[i];
    for (int i = 0; i < n; ++i)
        rxStream.Write(28, &rxSkin.m_pxRestPose[i]);
    // Bones skips this byte, and CollisionMesh drops the 1 written before the mesh.
    rxStream << static_cast<unsigned char>(0);
    if (rxSkin.m_bHasCollisionBB)
        rxStream << rxSkin.m_xCollisionBB;
    if (pxMesh)
    {
        rxStream << 1;
        pxMesh->WriteToChunkStream(rxStream);
    }
    // A skin without a mirror table is written with each bone as its own mirror: 0, 1, 2 and so
    // on.
    for (int i = 0; i < n; ++i)
        rxStream << (rxSkin.m_puMirrorBones ? rxSkin.m_puMirrorBones[i] : static_cast<unsigned int>(i));
    rxStream << rxSkin.m_uSkinFlags;
    if (rxSkin.m_piBoneIDs)
    {
        rxStream << rxSkin.m_uSkeletonID;
        for (int i = 0; i < n; ++i)
            rxStream << rxSkin.m_piBoneIDs[i];
    }
    rxStream << rxSkin.m_fDrawDistance << rxSkin.m_fSkinFloat;
    rxStream << Tolva_Hierarchy_Skin::kuNumBoneLODLevels;
    for (Tolva_Hierarchy_Skin_BoneLODLevel const& rxLevel : rxSkin.m_axBoneLODs)
        rxStream << rxLevel.m_fDistance << rxLevel.m_iMaxBone;
    if (pxProxy)
        pxProxy->WriteToChunkStream(rxStream);
    rxStream.WritePadding(4 + 10 + 16, 0);
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
// "HSKE", "HSKL"

bool Tolva_Chunk_Hierarchy_Skin_End::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uHash = 0;
    // A missing hash or an unknown skin is not an error: the answer is true on each path.
    if (!xIn.Read(uHash))
        return true;
    if (Tolva_Hierarchy_Skin* pxSkin = Tolva_Animation_System::GetSkin(uHash))
    {
        // The most render packets any detail level needs.
        unsigned int uPackets = 0;
        // Walks the chain that "HSKL" chunks extend, so a level appended after this is not
        // counted. Levels that need 12, 7 and 15 packets give 15.
        for (Tolva_Hierarchy_Skin const* pxLevel = pxSkin; pxLevel; pxLevel = pxLevel->m_pxNextLOD)
        {
            unsigned int const uLevel = pxLevel->Platform_GetNumberOfRenderPackets();
            uPackets = uLevel > uPackets ? uLevel : uPackets;
        }
        pxSkin->m_uRenderPacketCount = uPackets;
        pxSkin->CalculateMaterialBasedFlags();
    }
    return true;
}

void Tolva_Chunk_Hierarchy_Skin_End::Create(Tolva_Chunk_Stream& rxStream, unsigned int uSkinHash)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuSkinEndID), 0, 0);
    rxStream << uSkinHash;
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Hierarchy_SkinLOD::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Process(rxHeader, rxStream, nullptr, nullptr);
}

// Two uses share the reading. With pxGiven the caller's skin gets the name hash, record count and
// level value and nothing is attached; without it a new skin is copied from the root and appended
// to its chain.
bool Tolva_Chunk_Hierarchy_SkinLOD::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                                                 Tolva_Hierarchy_Skin* pxGiven, Tolva_String* pxRootName)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    Tolva_RecordReader xIn(rxStream);
    char acRoot[kuSkinNameSize], acLevel[kuSkinNameSize];
    int iRecords = 0;
    float fValue = 0.0f;
    // The chain stops at the first failed read. ReadName empties its buffer when it fails, so
    // acRoot can be printed whichever of the three went wrong.
    ReadName(xIn, acRoot, sizeof acRoot) && ReadName(xIn, acLevel, sizeof acLevel) && xIn.Read(iRecords);
    if (!xIn.IsOk() || iRecords < 0)
        return Refuse("HSKL", "damaged", acRoot), false;
    // Flag bit 0 means that no records follow, whatever the count says.
    if (!(rxHeader.m_uFlags & 1u) && iRecords > 0)
    {
        if (!xIn.HasRoomFor(static_cast<unsigned int>(iRecords), kuRecordBytes))
            return Refuse("HSKL", "record count larger than the chunk", acRoot), false;
        xIn.Skip(static_cast<unsigned int>(iRecords) * kuRecordBytes);
    }
    if (!xIn.Read(fValue))
        return Refuse("HSKL", "cut short", acRoot), false;
    // Set once the payload has been read whole, for a given skin and for a new one alike, even if
    // the root turns out not to be loaded.
    if (pxRootName)
        *pxRootName = acRoot;
    if (pxGiven)
    {
        pxGiven->m_uNameHash = Tolva_GetHashID(acLevel);
        pxGiven->m_iNumRecords = iRecords;
        pxGiven->m_fLODValue = fValue;
        return true;
    }
    // A level whose root is not loaded has nothing to copy and no chain to
    // join; nothing refers to it by its own name, so it is left out.
    Tolva_Hierarchy_Skin* pxRoot = Tolva_Animation_System::GetSkin(acRoot);
    if (!pxRoot)
        return Refuse("HSKL", "its root skin is not loaded", acRoot), false;
    Tolva_Hierarchy_Skin* pxLevel = Tolva_Hierarchy_System::Project_AllocateSkin();
    if (!pxLevel || !pxLevel->CopyFromRootSkin(pxRoot))
    {
        // Deleting null does nothing, so one branch serves a failed allocation and a failed copy.
        delete pxLevel;
        return Refuse("HSKL", "no memory for the level", acRoot), false;
    }
    // Set after the copy, so that nothing taken from the root can stay in these three fields.
    pxLevel->m_uNameHash = Tolva_GetHashID(acLevel);
    pxLevel->m_iNumRecords = iRecords;
    pxLevel->m_fLODValue = fValue;
    pxRoot->AppendDetailLevel(pxLevel);
    return true;
}

void Tolva_Chunk_Hierarchy_SkinLOD::Create(Tolva_Chunk_Stream& rxStream, char const* szRootName, char const* szLevelName,
                                          float fLevelValue)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuSkinLODID), 0, 1);
    rxStream << szRootName << szLevelName << 0 << fLevelValue;
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
// "HMPT", "HSBB"

bool Tolva_Chunk_Hierarchy_MarkerPoints::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    char acSkin[kuFileStringSize];
    Tolva_Hierarchy_Skin* pxSkin = ReadOwnerSkin(xIn, "HMPT", acSkin, sizeof acSkin,
                                                 [](Tolva_Hierarchy_Skin const& rxSkin) { return rxSkin.m_pxMarkers != nullptr; });
    if (!pxSkin)
        return false;
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    // A marker takes at least 56 bytes: 12 for the position, 36 for the orientation, 4 for the
    // bone and one 4-byte group for the name. The upper limit keeps the count within an int for
    // SetMarkers.
    if (uCount > 0x7FFFFFFFu || !xIn.HasRoomFor(uCount, 56))
        return Refuse("HMPT", "marker count larger than the chunk", acSkin), false;
    std::unique_ptr<Tolva_Hierarchy_Marker[]> pxMarkers(NewArray<Tolva_Hierarchy_Marker>(uCount));
    if (uCount && !pxMarkers)
        return Refuse("HMPT", "no memory for the markers", acSkin), false;
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
    {
        Tolva_Hierarchy_Marker& rxMarker = pxMarkers[u];
        char acName[kuFileStringSize];
        xIn.ReadBytes(rxMarker.m_afPosition, 12) && xIn.ReadBytes(rxMarker.m_afOrientation, 36) &&
            xIn.Read(rxMarker.m_uBone) && ReadName(xIn, acName, sizeof acName);
        rxMarker.m_uNameHash = Tolva_GetHashID(acName);
    }
    if (!xIn.IsOk())
        return Refuse("HMPT", "cut short", acSkin), false;
    return pxSkin->SetMarkers(pxMarkers.release(), static_cast<int>(uCount));
}

// A marker holds its name as a hash, so the caller supplies the names, one for each marker in the
// same order. The count goes before the skin name because it is the header's extra word.
void Tolva_Chunk_Hierarchy_MarkerPoints::Create(Tolva_Chunk_Stream& rxStream, char const* szSkinName,
                                               Tolva_Hierarchy_Skin const& rxSkin, char const* const* pszMarkerNames)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuMarkerPointsID), 0, 0);
    rxStream << static_cast<unsigned int>(rxSkin.m_iNumMarkers) << szSkinName;
    for (int i = 0; i < rxSkin.m_iNumMarkers; ++i)
    {
        Tolva_Hierarchy_Marker const& rxMarker = rxSkin.m_pxMarkers[i];
        rxStream.Write(12, rxMarker.m_afPosition);
        rxStream.Write(36, rxMarker.m_afOrientation);
        rxStream << rxMarker.m_uBone << pszMarkerNames[i];
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Hierarchy_SectionBBs::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    char acSkin[kuFileStringSize];
    Tolva_Hierarchy_Skin* pxSkin = ReadOwnerSkin(xIn, "HSBB", acSkin, sizeof acSkin,
                                                 [](Tolva_Hierarchy_Skin const& rxSkin) { return rxSkin.m_pxBoneBoxes != nullptr; });
    if (!pxSkin)
        return false;
    unsigned int uCount = 0;
    // Here the count stands in the payload, after the name, and not in the header. There must be
    // one box for each bone.
    if (!xIn.Read(uCount) || uCount != static_cast<unsigned int>(pxSkin->m_iNumBones))
        return Refuse("HSBB", "box count differs from the skin's bones", acSkin), false;
    if (!xIn.HasRoomFor(uCount, 28))
        return Refuse("HSBB", "box count larger than the chunk", acSkin), false;
    std::unique_ptr<Tolva_Hierarchy_BoneBox[]> pxBoxes(NewArray<Tolva_Hierarchy_BoneBox>(uCount));
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
        xIn.Read(pxBoxes[u].m_xBox) && xIn.Read(pxBoxes[u].m_uWord);
    if (!xIn.IsOk())
        return Refuse("HSBB", "cut short", acSkin), false;
    pxSkin->SetBoneBoxes(pxBoxes.release(), static_cast<int>(uCount));
    pxSkin->SetupBB();
    return true;
}

void Tolva_Chunk_Hierarchy_SectionBBs::Create(Tolva_Chunk_Stream& rxStream, char const* szSkinName,
                                             Tolva_Hierarchy_Skin const& rxSkin)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuSectionBBsID), 0, 0);
    rxStream << szSkinName << static_cast<unsigned int>(rxSkin.m_iNumBoneBoxes);
    for (int i = 0; i < rxSkin.m_iNumBoneBoxes; ++i)
        rxStream << rxSkin.m_pxBoneBoxes[i].m_xBox << rxSkin.m_pxBoneBoxes[i].m_uWord;
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
// "HSND"

bool Tolva_Chunk_Hierarchy_Sounds::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream, true, nullptr, nullptr, nullptr);
}

// With bFind the sounds go to the loaded clip or skin the chunk names, the flag kuSoundsOfClip
// saying which. Without it no owner is looked up, and the array and its count go to the caller,
// who then owns the array.
bool Tolva_Chunk_Hierarchy_Sounds::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                                                bool bFind, int* piCount, Tolva_Hierarchy_Sound** ppxOut,
                                                Tolva_String* pxName)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    int const v = rxHeader.m_iVersion;
    if (v < 0 || v > kiSoundsVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"HSND\": version %d is not read (0 to %d)", v, kiSoundsVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    char acOwner[kuSoundNameSize];
    if (!ReadName(xIn, acOwner, sizeof acOwner))
        return Refuse("HSND", "cut short", nullptr), false;
    if (pxName)
        *pxName = acOwner;
    bool const bClip = (rxHeader.m_uFlags & kuSoundsOfClip) != 0;
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    Tolva_Hierarchy_Anim* pxAnim = nullptr;
    if (bFind)
    {
        if (bClip)
            pxAnim = Tolva_Animation_System::GetAnim(acOwner);
        else
            pxSkin = Tolva_Animation_System::GetSkin(acOwner);
        if (!pxAnim && !pxSkin)
            return Refuse("HSND", "its owner is not loaded", acOwner), false;
        if ((pxAnim && pxAnim->m_pxHierarchySounds) || (pxSkin && pxSkin->m_pxSounds))
            return Refuse("HSND", "its owner has sounds already", acOwner), false;
    }
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    // The smallest record, version 0, is 8 bytes: the sound identifier and one group of the name.
    if (uCount > 0x7FFFFFFFu || !xIn.HasRoomFor(uCount, 8))
        return Refuse("HSND", "sound count larger than the chunk", acOwner), false;
    std::unique_ptr<Tolva_Hierarchy_Sound[]> pxSounds(NewArray<Tolva_Hierarchy_Sound>(uCount));
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
    {
        Tolva_Hierarchy_Sound& rxSound = pxSounds[u];
        // Values for versions that do not store them: version 0 leaves 1, 1, 10 and 1, version 1
        // replaces the first, version 2 the second and third, version 3 the fourth.
        rxSound.m_afValues[0] = rxSound.m_afValues[1] = rxSound.m_afValues[3] = 1.0f;
        rxSound.m_afValues[2] = 10.0f;
        xIn.Read(rxSound.m_iAnimSoundID);
        if (v >= 1)
            xIn.Read(rxSound.m_afValues[0]);
        if (v >= 2)
            xIn.Read(rxSound.m_afValues[1]) && xIn.Read(rxSound.m_afValues[2]);
        if (v >= 3)
            xIn.Read(rxSound.m_afValues[3]);
        if (v >= 4)
            xIn.Read(rxSound.m_uHash1);
        if (v >= 6)
            xIn.Read(rxSound.m_uHash2);
        // The fields are stored in this order and not by version: a version 7 record has this word
        // before the one that version 5 already has.
        if (v >= 7)
            xIn.Read(rxSound.m_uWord3);
        if (v >= 5)
            xIn.Read(rxSound.m_uWord4);
        char acName[kuSoundNameSize];
        ReadName(xIn, acName, sizeof acName);
        rxSound.m_uNameHash = Tolva_GetHashID(acName);
        // The chunk marks an absent hash with kuNoHashMarker and memory uses 0; Create turns it
        // back.
        if (rxSound.m_uHash1 == kuNoHashMarker)
            rxSound.m_uHash1 = 0;
        if (rxSound.m_uHash2 == kuNoHashMarker)
            rxSound.m_uHash2 = 0;
    }
    if (!xIn.IsOk())
        return Refuse("HSND", "cut short", acOwner), false;
    if (pxSkin)
        pxSkin->SetSounds(pxSounds.release(), static_cast<int>(uCount));
    else if (pxAnim)
    {
        pxAnim->m_pxHierarchySounds = pxSounds.release();
        pxAnim->m_iNumHierarchySounds = static_cast<int>(uCount);
    }
    else
    {
        if (piCount)
            *piCount = static_cast<int>(uCount);
        // If the caller gives no ppxOut, the unique_ptr deletes the array on return.
        if (ppxOut)
            *ppxOut = pxSounds.release();
    }
    return true;
}

// Writes the newest layout, with all the fields. Sounds hold hashes of their names, so
// pszSoundNames gives the text, one for each sound.
void Tolva_Chunk_Hierarchy_Sounds::Create(Tolva_Chunk_Stream& rxStream, char const* szOwnerName, bool bClip,
                                         Tolva_Hierarchy_Sound const* pxSounds, char const* const* pszSoundNames, int iCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuSoundsID), kiSoundsVersion, bClip ? static_cast<int>(kuSoundsOfClip) : 0);
    rxStream << static_cast<unsigned int>(iCount) << szOwnerName;
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_Hierarchy_Sound const& rxSound = pxSounds[i];
        rxStream << rxSound.m_iAnimSoundID << rxSound.m_afValues[0] << rxSound.m_afValues[1] << rxSound.m_afValues[2]
                 << rxSound.m_afValues[3] << (rxSound.m_uHash1 ? rxSound.m_uHash1 : kuNoHashMarker)
                 << (rxSound.m_uHash2 ? rxSound.m_uHash2 : kuNoHashMarker) << rxSound.m_uWord3 << rxSound.m_uWord4
                 << pszSoundNames[i];
    }
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
// "HCAN"

void Tolva_Chunk_Hierarchy_CompressedAnim::DecodePackedRotation(unsigned int uWord, float* pfOut)
{
    // The word holds three components of a unit quaternion in 10 bits each and, in its low two
    // bits, the place of the first. A raw 0 gives -0.7071, 511 gives 0 and 1022 gives 0.7071. The
    // fourth is rebuilt from the unit length.
    constexpr float kfScale = 0.0013837706f;
    constexpr float kfOffset = 0.70710677f;
    unsigned int const k = uWord & 3u;
    float const a = static_cast<float>((uWord >> 22) & 0x3FFu) * kfScale - kfOffset;
    float const b = static_cast<float>((uWord >> 12) & 0x3FFu) * kfScale - kfOffset;
    float const c = static_cast<float>((uWord >> 2) & 0x3FFu) * kfScale - kfOffset;
    float const fRest = 1.0f - a * a - b * b - c * c;
    // With k = 1 the stored values go to places 1, 2 and 3 and the rebuilt one to place 0. The
    // word 0x7FDFF7FD, whose three fields are all 511, so decodes to about 1, 0, 0, 0.
    pfOut[k] = a;
    pfOut[(k + 1) & 3u] = b;
    pfOut[(k + 2) & 3u] = c;
    // Damaged values can push the three squares past 1, as three times 0.7071 leaves -0.5; the
    // result is then 0 and not the root of a negative number.
    pfOut[(k + 3) & 3u] = fRest > 0.0f ? std::sqrt(fRest) : 0.0f;
}

void Tolva_Chunk_Hierarchy_CompressedAnim::DecodeWideRotation(unsigned short const* pusValues, float* pfOut)
{
    // The first three components span -1 to 1: 0 gives -1, 32767 gives 0 and 65534 gives 1. The
    // fourth has no sign and runs from 0 to 1 over all 65535 steps.
    for (int c = 0; c < 3; ++c)
        pfOut[c] = static_cast<float>(pusValues[c]) / 32767.0f - 1.0f;
    pfOut[3] = static_cast<float>(pusValues[3]) / 65535.0f;
}

bool Tolva_Chunk_Hierarchy_CompressedAnim::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // The loader skips what a declined clip left unread.
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Process(rxHeader, static_cast<Tolva_Chunk_Stream&>(xStream));
    return true;
}

namespace Tolva_Chunk_Hierarchy_Local
{
namespace
{
// The sections of one "HCAN" payload after its header, each read into the
// clip in stored order (the clip's counts are set). A reader that refuses
// the chunk says why on the console and answers false; a cut read is
// noticed by the caller at the end.
class ClipReader : SectionReader<Tolva_Hierarchy_Anim>
{
public:
    ClipReader(Tolva_RecordReader& rxIn, Tolva_Chunk_Header const& rxHeader, char const* szName, Tolva_Hierarchy_Anim& rxAnim)
        : SectionReader("HCAN", rxIn, rxHeader, szName, rxAnim)
    {
    }

    // The tracks and the key arrays they index.
    bool KeyArrays()
    {
        Tolva_Hierarchy_Anim& rxAnim = m_rxObject;
        unsigned int const uTracks = rxAnim.m_uNumTracks, uRotKeys = rxAnim.m_uNumRotKeys, uPosKeys = rxAnim.m_uNumPosKeys;
        // Tracks start zeroed; the rotation and position arrays do not, and are filled by
        // RotationKeys and PositionKeys. A count of zero leaves a null pointer, which is not a
        // failure, hence the count in each test.
        rxAnim.m_pxTracks = NewArray<Tolva_Hierarchy_Anim_Track>(uTracks);
        rxAnim.m_pausRotKeys = uRotKeys ? new (std::nothrow) unsigned short[uRotKeys][4] : nullptr;
        rxAnim.m_pusRotFrames = NewArray<unsigned short>(uRotKeys);
        rxAnim.m_pafPositions = uPosKeys ? new (std::nothrow) float[uPosKeys][3] : nullptr;
        if ((uTracks && !rxAnim.m_pxTracks) || (uRotKeys && (!rxAnim.m_pausRotKeys || !rxAnim.m_pusRotFrames)) ||
            (uPosKeys && !rxAnim.m_pafPositions))
            return Fail("no memory for its keys");
        return true;
    }

    bool Tracks()
    {
        unsigned int const uRotKeys = m_rxObject.m_uNumRotKeys, uPosKeys = m_rxObject.m_uNumPosKeys;
        // The range tests subtract instead of adding, so a huge first index cannot wrap: of 100
        // keys, a track that starts at 90 may have 10 and is refused with 11. PositionKeys indexes
        // the rotation frames through the tracks and relies on this.
        for (unsigned int u = 0; u < m_rxObject.m_uNumTracks; ++u)
        {
            Tolva_Hierarchy_Anim_Track& rxTrack = m_rxObject.m_pxTracks[u];
            if (m_iVersion >= 14)
                m_rxIn.Read(rxTrack.m_usNumRotKeys) && m_rxIn.Read(rxTrack.m_usNumPosKeys) && m_rxIn.Read(rxTrack.m_uFirstRotKey) &&
                    m_rxIn.Read(rxTrack.m_uFirstPosKey);
            else
            {
                unsigned short ausWords[4] = {};
                m_rxIn.ReadBytes(ausWords, 8);
                // The old layout has 16-bit fields with the second and third the other way round:
                // rotation count, first rotation, position count, first position.
                rxTrack = {ausWords[0], ausWords[2], ausWords[1], ausWords[3]};
            }
            // Every track's keys lie inside the key arrays.
            if (rxTrack.m_uFirstRotKey > uRotKeys || rxTrack.m_usNumRotKeys > uRotKeys - rxTrack.m_uFirstRotKey ||
                rxTrack.m_uFirstPosKey > uPosKeys || rxTrack.m_usNumPosKeys > uPosKeys - rxTrack.m_uFirstPosKey)
                return Fail("a track's keys lie outside the clip");
            // Sampling reads a position for every track that has rotations.
            if (rxTrack.m_usNumRotKeys && !rxTrack.m_usNumPosKeys)
                return Fail("a track has rotation keys but no position keys");
        }
        return true;
    }

    // Rotations (packed in one word before version 12, four words after),
    // kept as half floats, and their frames.
    void RotationKeys()
    {
        unsigned int const uRotKeys = m_rxObject.m_uNumRotKeys;
        for (unsigned int u = 0; u < uRotKeys && m_rxIn.IsOk(); ++u)
        {
            float afQuat[4];
            if (m_iVersion >= 12)
            {
                unsigned short ausValues[4] = {};
                m_rxIn.ReadBytes(ausValues, 8);
                Tolva_Chunk_Hierarchy_CompressedAnim::DecodeWideRotation(ausValues, afQuat);
            }
            else
            {
                unsigned int uWord = 0;
                m_rxIn.Read(uWord);
                Tolva_Chunk_Hierarchy_CompressedAnim::DecodePackedRotation(uWord, afQuat);
            }
            // Both layouts end as the same four half floats, so later code need not know the
            // version.
            for (int c = 0; c < 4; ++c)
                m_rxObject.m_pausRotKeys[u][c] = Tolva_FloatToHalf(afQuat[c]);
        }
        // The frames follow as one block after all the rotations. Before version 12 PositionKeys
        // takes its frames from them, so this must have run first.
        if (uRotKeys)
            m_rxIn.ReadBytes(m_rxObject.m_pusRotFrames, uRotKeys * 2);
    }

    // Positions and their frames: stored from version 12, before that taken
    // from the rotation frames of each track.
    bool PositionKeys()
    {
        Tolva_Hierarchy_Anim& rxAnim = m_rxObject;
        unsigned int const uRotKeys = rxAnim.m_uNumRotKeys, uPosKeys = rxAnim.m_uNumPosKeys;
        if (uPosKeys)
            m_rxIn.ReadBytes(rxAnim.m_pafPositions, uPosKeys * 12);
        if (m_iVersion >= 12)
        {
            rxAnim.m_uNumPosFrames = uPosKeys;
            if (uPosKeys && !(rxAnim.m_pusPosFrames = NewArray<unsigned short>(uPosKeys)))
                return Fail("no memory for its keys");
            if (uPosKeys)
                m_rxIn.ReadBytes(rxAnim.m_pusPosFrames, uPosKeys * 2);
            return true;
        }
        // Before version 12 the frames are made up in two passes: this one counts them for the
        // allocation, the next fills them. Both skip tracks that lack rotations or positions, so
        // the writes match the count.
        unsigned int uFrames = 0;
        for (unsigned int u = 0; u < rxAnim.m_uNumTracks; ++u)
            if (rxAnim.m_pxTracks[u].m_usNumRotKeys && rxAnim.m_pxTracks[u].m_usNumPosKeys)
                uFrames += rxAnim.m_pxTracks[u].m_usNumPosKeys == 1 ? 1u : rxAnim.m_pxTracks[u].m_usNumPosKeys;
        if (uFrames && !(rxAnim.m_pusPosFrames = NewArray<unsigned short>(uFrames)))
            return Fail("no memory for its keys");
        for (unsigned int u = 0; u < rxAnim.m_uNumTracks; ++u)
        {
            Tolva_Hierarchy_Anim_Track const& rxTrack = rxAnim.m_pxTracks[u];
            if (!rxTrack.m_usNumRotKeys || !rxTrack.m_usNumPosKeys)
                continue;
            // A lone position gets frame 0. Otherwise key k of a track takes the frame of its
            // rotation key k: with the first rotation key at 20, three positions take the frames
            // of keys 20, 21 and 22. m_uNumPosFrames is both the write index and the final count.
            if (rxTrack.m_usNumPosKeys == 1)
                rxAnim.m_pusPosFrames[rxAnim.m_uNumPosFrames++] = 0;
            else if (rxTrack.m_usNumPosKeys > uRotKeys - rxTrack.m_uFirstRotKey)
                return Fail("a track has more position keys than rotation frames");
            else
                for (unsigned int k = 0; k < rxTrack.m_usNumPosKeys; ++k)
                    rxAnim.m_pusPosFrames[rxAnim.m_uNumPosFrames++] = rxAnim.m_pusRotFrames[rxTrack.m_uFirstRotKey + k];
        }
        return true;
    }

    bool MovementScales()
    {
        if (!(m_uFlags & Tolva_Chunk_Hierarchy::ANIM_MOVEMENT_SCALES) || !m_uBones)
            return true;
        if (!m_rxIn.HasRoomFor(m_uBones, 4) || !(m_rxObject.m_pfMovementScales = NewArray<float>(m_uBones)))
            return Fail("damaged movement scales");
        m_rxIn.ReadBytes(m_rxObject.m_pfMovementScales, m_uBones * 4);
        m_rxObject.DetermineMovementScaleBone();
        return true;
    }

    bool FlagRanges(unsigned int uRanges)
    {
        // A range has flags, start and end, 12 bytes, and from version 8 a kind, 16. From version
        // 15 the flags are 64 bits wide, so the figure is a lower bound and the loop's own test
        // catches the rest.
        if (!m_rxIn.HasRoomFor(uRanges, m_iVersion >= 8 ? 16u : 12u))
            return Fail("flag range count larger than the chunk");
        m_rxObject.m_uNumFlagRanges = uRanges;
        if (uRanges && !(m_rxObject.m_pxFlagRanges = NewArray<Tolva_Hierarchy_Anim_FlagRange>(uRanges)))
            return Fail("no memory for its flag ranges");
        for (unsigned int u = 0; u < uRanges && m_rxIn.IsOk(); ++u)
        {
            Tolva_Hierarchy_Anim_FlagRange& rxRange = m_rxObject.m_pxFlagRanges[u];
            if (m_iVersion >= 15)
                m_rxIn.Read(rxRange.m_uFlags);
            else
            {
                int iFlags = 0;
                m_rxIn.Read(iFlags);
                // The 32-bit flags are widened with their sign: 0x80000000 becomes
                // 0xFFFFFFFF80000000.
                rxRange.m_uFlags = static_cast<unsigned long long>(static_cast<long long>(iFlags));
            }
            m_rxIn.Read(rxRange.m_fStart) && m_rxIn.Read(rxRange.m_fEnd);
            // Stands for versions before 8, which store no kind.
            rxRange.m_uKind = 6;
            if (m_iVersion >= 8)
                m_rxIn.Read(rxRange.m_uKind);
        }
        return true;
    }

    // The bounding box (empty when flagged in version 0) and the blend value.
    void BoxAndBlend()
    {
        if (m_uFlags & Tolva_Chunk_Hierarchy::ANIM_BOUNDING_BOX)
        {
            // Version 0 has the flag but no box bytes; reading a box there would eat the data
            // behind it.
            Tolva_Bounding_Box xBox;
            if (m_iVersion >= 1)
                m_rxIn.Read(xBox);
            m_rxObject.SetBB(xBox);
        }
        if (m_iVersion >= 2)
        {
            float& rfBlend = m_rxObject.m_fBlendValue;
            m_rxIn.Read(rfBlend);
            rfBlend = rfBlend < 0.0f ? 0.0f : (rfBlend > 1.0f ? 1.0f : rfBlend);
        }
    }

    bool Sounds()
    {
        if (m_iVersion < 3)
            return true;
        int iSounds = 0;
        if (!m_rxIn.Read(iSounds) || iSounds < 0 || !m_rxIn.HasRoomFor(static_cast<unsigned int>(iSounds), 8))
            return Fail("sound count larger than the chunk");
        m_rxObject.m_uNumSounds = static_cast<unsigned int>(iSounds);
        if (iSounds && !(m_rxObject.m_pxSounds = NewArray<Tolva_Hierarchy_Anim_Sound>(m_rxObject.m_uNumSounds)))
            return Fail("no memory for its sounds");
        for (unsigned int u = 0; u < m_rxObject.m_uNumSounds && m_rxIn.IsOk(); ++u)
        {
            Tolva_Hierarchy_Anim_Sound& rxSound = m_rxObject.m_pxSounds[u];
            m_rxIn.Read(rxSound.m_fTime) && m_rxIn.Read(rxSound.m_iAnimSoundID);
            // Before version 6 a sound ends at the moment it starts.
            rxSound.m_fEnd = rxSound.m_fTime;
            if (m_iVersion >= 6)
                m_rxIn.Read(rxSound.m_fEnd);
            if (m_iVersion >= 7)
                m_rxIn.Read(rxSound.m_uFlags);
            // Version 7 alone gets bits 1 and 2 added, so a stored 1 becomes 7; from version 8 the
            // word is used as stored.
            if (m_iVersion == 7)
                rxSound.m_uFlags |= 6u;
            if (m_iVersion >= 11)
                m_rxIn.Read(rxSound.m_uWord);
        }
        return true;
    }

    // The skeleton identifier and the bone identifiers (reserved unread before version 9).
    bool BoneIDs()
    {
        if (!(m_uFlags & Tolva_Chunk_Hierarchy::ANIM_BONE_IDS))
            return true;
        if (!m_uBones)
        {
            // Without bones the skeleton identifier is still in the payload and must be read to
            // reach the tags.
            if (m_iVersion >= 9)
                m_rxIn.Read(m_rxObject.m_uSkeletonID);
            return true;
        }
        // Before version 9 the array is made but not read, so all its identifiers are 0.
        if (!(m_rxObject.m_puBoneIDs = NewArray<unsigned int>(m_uBones)))
            return Fail("no memory for its bone identifiers");
        if (m_iVersion >= 9)
            m_rxIn.Read(m_rxObject.m_uSkeletonID) && m_rxIn.ReadBytes(m_rxObject.m_puBoneIDs, m_uBones * 4);
        return true;
    }

    // Tag hashes added to the clip's list.
    bool MetaTags()
    {
        if (m_iVersion < 10)
            return true;
        unsigned int uListVersion = 0, uTags = 0;
        // The list has a version of its own, and 1 is the one accepted. The room test comes before
        // Reserve, so a damaged count does not turn into a huge allocation.
        if (!m_rxIn.Read(uListVersion) || uListVersion != 1 || !m_rxIn.Read(uTags) || !m_rxIn.HasRoomFor(uTags, 4) ||
            !m_rxObject.m_xMetaTags.Reserve(m_rxObject.m_xMetaTags.GetCount() + uTags))
            return Fail("damaged meta-tag list");
        for (unsigned int u = 0; u < uTags; ++u)
        {
            unsigned int uTag = 0;
            if (m_rxIn.Read(uTag))
                m_rxObject.m_xMetaTags.PushBack(uTag);
        }
        return true;
    }
};
} // namespace
} // namespace Tolva_Chunk_Hierarchy_Local

bool Tolva_Chunk_Hierarchy_CompressedAnim::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    int const v = rxHeader.m_iVersion;
    unsigned int const f = rxHeader.m_uFlags;
    if (v < 0 || v > kiCompressedAnimVersion || !(f & ANIM_COMPRESSED))
    {
        Tolva_CommandConsole::Printf("Chunk \"HCAN\": version %d%s is not read (0 to %d, compressed)", v,
                                     (f & ANIM_COMPRESSED) ? "" : " without the compressed flag", kiCompressedAnimVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    int iBones = 0, iFlagRanges = 0;
    float fDuration = 0.0f, fSpeed = 0.0f;
    unsigned int uRotKeys = 0, uPosKeys = 0;
    xIn.Read(iBones) && xIn.Read(fDuration) && xIn.Read(fSpeed);
    // Up to version 12 a word stands between the speed and the key counts; it is passed over.
    if (v <= 12)
        xIn.Skip(4);
    xIn.Read(uRotKeys) && xIn.Read(uPosKeys) && xIn.Read(iFlagRanges);
    Tolva_String xName;
    xIn.ReadString(xName);
    char const* szName = xName.GetData() ? xName.GetData() : "";
    if (!xIn.IsOk())
        return Refuse("HCAN", "cut short in its header", szName), false;
    // Playback divides by the duration and steps by it; a clip played at its
    // movement's pace takes its duration from the movement speed.
    if (!std::isfinite(fDuration))
        return Refuse("HCAN", "its duration is not a finite number", szName), false;
    if (!std::isfinite(fSpeed))
        return Refuse("HCAN", "its movement speed is not a finite number", szName), false;
    // One track for each bone, and one more for the movement when flagged: 20 bones give 21
    // tracks. The sign of iBones is tested in the next condition before uTracks is used.
    unsigned int const uTracks = static_cast<unsigned int>(iBones) + ((f & ANIM_MOVEMENT_TRACK) ? 1u : 0u);
    unsigned int const uRotBytes = v >= 12 ? 8u : 4u;
    // These are lower bounds: 8 bytes for a track, although newer ones take 12, and a rotation
    // with its 2-byte frame, 10 bytes from version 12 and 6 before. They stand before the
    // allocations made from these counts.
    if (iBones < 0 || iFlagRanges < 0 || !xIn.HasRoomFor(uTracks, 8) || !xIn.HasRoomFor(uRotKeys, uRotBytes + 2) ||
        !xIn.HasRoomFor(uPosKeys, 12))
        return Refuse("HCAN", "counts larger than the chunk", szName), false;
    unsigned int const uHash = Tolva_GetHashID(szName);
    if (Tolva_Animation_System::GetAnim(uHash))
        return Refuse("HCAN", "a clip of that name is loaded", szName), false;

    std::unique_ptr<Tolva_Hierarchy_Anim> pxAnim(new (std::nothrow) Tolva_Hierarchy_Anim());
    if (!pxAnim)
        return false;
    Tolva_Hierarchy_Anim& rxAnim = *pxAnim;
    rxAnim.m_uNameHash = uHash;
    rxAnim.m_iNumBones = iBones;
    rxAnim.m_fDuration = fDuration;
    rxAnim.m_fMovementSpeed = fSpeed;
    // The chunk's flag bits and the clip's are separate sets, so each is carried over by name. The
    // remaining chunk flags describe the payload and are not kept.
    rxAnim.m_uFlags = ((f & ANIM_CLIP_FLAG_0) ? Tolva_Hierarchy_Anim::FLAG_0 : 0u) |
                      ((f & ANIM_CLIP_FLAG_1) ? Tolva_Hierarchy_Anim::FLAG_1 : 0u) |
                      ((f & ANIM_CLIP_FLAG_2) ? Tolva_Hierarchy_Anim::FLAG_2 : 0u) |
                      ((f & ANIM_CLIP_FLAG_3) ? Tolva_Hierarchy_Anim::FLAG_3 : 0u) |
                      ((f & ANIM_MOVEMENT_TRACK) ? Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK : 0u);
    // ClipReader takes the bone count and these three from the clip, so they must be set before it
    // is made and used.
    rxAnim.m_uNumTracks = uTracks;
    rxAnim.m_uNumRotKeys = uRotKeys;
    rxAnim.m_uNumPosKeys = uPosKeys;

    ClipReader xRead(xIn, rxHeader, szName, rxAnim);
    // KeyArrays reads nothing but must come before Tracks, which fills the array it makes. The
    // calls from Tracks on follow the payload and cannot be reordered.
    if (!xRead.KeyArrays() || !xRead.Tracks())
        return false;
    xRead.RotationKeys();
    if (!xRead.PositionKeys() || !xRead.MovementScales() || !xRead.FlagRanges(static_cast<unsigned int>(iFlagRanges)))
        return false;
    xRead.BoxAndBlend();
    if (!xRead.Sounds() || !xRead.BoneIDs() || !xRead.MetaTags())
        return false;
    if (!xIn.IsOk())
        return Refuse("HCAN", "cut short", szName), false;
    rxAnim.CalculateSingleFrameAnimFlag();
    // The raw pointer is kept because the tag library needs the clip after the unique_ptr has let
    // go of it.
    Tolva_Hierarchy_Anim* pxFiled = pxAnim.release();
    if (!Tolva_Animation_System::AddAnimation(pxFiled))
        return Refuse("HCAN", "could not be filed", szName), false;
    Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Register(uHash, *pxFiled);
    return true;
}

void Tolva_Chunk_Hierarchy_CompressedAnim::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Anim const& rxAnim)
{
    // The bounding box flag is set for each clip, so the box below is written without a test.
    // Movement scales and bone identifiers are flagged and written when their arrays exist.
    unsigned int const uFlags = ANIM_COMPRESSED | ANIM_BOUNDING_BOX |
                                (rxAnim.m_pfMovementScales ? ANIM_MOVEMENT_SCALES : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_0) ? ANIM_CLIP_FLAG_0 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_1) ? ANIM_CLIP_FLAG_1 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_2) ? ANIM_CLIP_FLAG_2 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_3) ? ANIM_CLIP_FLAG_3 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK) ? ANIM_MOVEMENT_TRACK : 0u) |
                                (rxAnim.m_puBoneIDs ? ANIM_BONE_IDS : 0u);
    rxStream.WriteChunk_Start(static_cast<int>(kuCompressedAnimID), kiCompressedAnimVersion, static_cast<int>(uFlags));
    // No word is written between the speed and the key counts; the reader expects one up to
    // version 12 only.
    rxStream << rxAnim.m_iNumBones << rxAnim.m_fDuration << rxAnim.m_fMovementSpeed << rxAnim.m_uNumRotKeys
             << rxAnim.m_uNumPosKeys << static_cast<int>(rxAnim.m_uNumFlagRanges) << szName;
    for (unsigned int u = 0; u < rxAnim.m_uNumTracks; ++u)
    {
        Tolva_Hierarchy_Anim_Track const& rxTrack = rxAnim.m_pxTracks[u];
        rxStream << rxTrack.m_usNumRotKeys << rxTrack.m_usNumPosKeys << rxTrack.m_uFirstRotKey << rxTrack.m_uFirstPosKey;
    }
    for (unsigned int u = 0; u < rxAnim.m_uNumRotKeys; ++u)
    {
        float afQuat[4];
        rxAnim.GetRotationKey(u, afQuat);
        for (int c = 0; c < 3; ++c)
        {
            // The reverse of DecodeWideRotation, rounded to the nearest step: 0 gives 32767, 0.5
            // gives 49151 and 1 gives 65534. The limits keep a component outside the range from
            // wrapping in 16 bits.
            float const fValue = std::lround((afQuat[c] + 1.0f) * 32767.0f);
            rxStream << static_cast<unsigned short>(fValue < 0.0f ? 0.0f : (fValue > 65535.0f ? 65535.0f : fValue));
        }
        // The fourth component has no sign in this layout, so its scale is 65535, and 1 gives
        // 65535.
        float const fW = std::lround((afQuat[3] < 0.0f ? 0.0f : afQuat[3]) * 65535.0f);
        rxStream << static_cast<unsigned short>(fW > 65535.0f ? 65535.0f : fW);
    }
    for (unsigned int u = 0; u < rxAnim.m_uNumRotKeys; ++u)
        rxStream << rxAnim.m_pusRotFrames[u];
    for (unsigned int u = 0; u < rxAnim.m_uNumPosKeys; ++u)
        rxStream << rxAnim.m_pafPositions[u][0] << rxAnim.m_pafPositions[u][1] << rxAnim.m_pafPositions[u][2];
    // A clip read from before version 12 can hold fewer frames than position keys, as tracks
    // without rotations add none. Zeros fill the gap, since the reader takes one frame for each
    // position key.
    for (unsigned int u = 0; u < rxAnim.m_uNumPosKeys; ++u)
        rxStream << (u < rxAnim.m_uNumPosFrames ? rxAnim.m_pusPosFrames[u] : static_cast<unsigned short>(0));
    for (int i = 0; rxAnim.m_pfMovementScales && i < rxAnim.m_iNumBones; ++i)
        rxStream << rxAnim.m_pfMovementScales[i];
    for (unsigned int u = 0; u < rxAnim.m_uNumFlagRanges; ++u)
    {
        Tolva_Hierarchy_Anim_FlagRange const& rxRange = rxAnim.m_pxFlagRanges[u];
        rxStream << rxRange.m_uFlags << rxRange.m_fStart << rxRange.m_fEnd << rxRange.m_uKind;
    }
    rxStream << rxAnim.m_xBB << rxAnim.m_fBlendValue << static_cast<int>(rxAnim.m_uNumSounds);
    for (unsigned int u = 0; u < rxAnim.m_uNumSounds; ++u)
    {
        Tolva_Hierarchy_Anim_Sound const& rxSound = rxAnim.m_pxSounds[u];
        rxStream << rxSound.m_fTime << rxSound.m_iAnimSoundID << rxSound.m_fEnd << rxSound.m_uFlags << rxSound.m_uWord;
    }
    if (rxAnim.m_puBoneIDs)
    {
        rxStream << rxAnim.m_uSkeletonID;
        for (int i = 0; i < rxAnim.m_iNumBones; ++i)
            rxStream << rxAnim.m_puBoneIDs[i];
    }
    // The 1 is the list version MetaTags asks for.
    rxStream << 1u << rxAnim.m_xMetaTags.GetCount();
    for (unsigned int uTag : rxAnim.m_xMetaTags)
        rxStream << uTag;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Hierarchy::RegisterHandlers);
