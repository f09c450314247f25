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

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace Tolva_Chunk_Hierarchy_Local
{
namespace
{
constexpr unsigned int kuSkinNameSize = 100;
constexpr unsigned int kuSectionNameSize = 200;
constexpr unsigned int kuSoundNameSize = 256;
constexpr unsigned int kuFileStringSize = 512;
constexpr unsigned int kuRecordBytes = 72;
constexpr float kfOldLODScale = 1.1780972f; // 3π/8

// A chunk string kept to uSize - 1 characters (the rest consumed).
bool ReadName(Tolva_RecordReader& rxIn, char* pcOut, unsigned int uSize)
{
    unsigned int uUsed = 0;
    char acGroup[4];
    for (;;)
    {
        if (!rxIn.ReadBytes(acGroup, 4))
        {
            pcOut[0] = 0;
            return false;
        }
        for (char c : acGroup)
            if (uUsed + 1 < uSize)
                pcOut[uUsed++] = c;
        if (!acGroup[0] || !acGroup[1] || !acGroup[2] || !acGroup[3])
            break;
    }
    pcOut[uUsed < uSize ? uUsed : uSize - 1] = 0;
    if (Tolva_Chunk_Stream::HasNullStringID(acGroup) && uUsed == 4)
        pcOut[0] = 0;
    return true;
}

template <class T>
T* NewArray(unsigned int uCount)
{
    return uCount ? new (std::nothrow) T[uCount]() : nullptr;
}

void Refuse(char const* szID, char const* szWhat, char const* szName)
{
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

bool Tolva_Chunk_Hierarchy_Skin::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                                              Tolva_Hierarchy_Skin* pxGiven)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    int const v = rxHeader.m_iVersion;
    unsigned int const f = rxHeader.m_uFlags;
    int const iRecords = static_cast<int>(rxHeader.m_auExtraWords[0]);
    int const iBones = static_cast<int>(rxHeader.m_auExtraWords[1]);
    Tolva_RecordReader xIn(rxStream);
    char acName[kuSkinNameSize];
    if (!ReadName(xIn, acName, sizeof acName))
        return Refuse("HSKN", "cut short in its name", nullptr), false;
    // Collision meshes and compound proxies belong to the physics records, which this build does not read.
    if ((v >= 6 && (f & SKIN_COLLISION_MESH)) || (v >= 15 && (f & SKIN_COMPOUND_PROXY)))
        return Refuse("HSKN", "carries collision records this build does not read", acName), false;
    unsigned int const uBones = iBones > 0 ? static_cast<unsigned int>(iBones) : 0u;
    bool const bRecords = !(f & SKIN_NO_RECORDS) && iRecords > 0;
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
    if (!pxSkin->Initialise(iRecords, iBones))
        return Refuse("HSKN", "no memory for its bones", acName), false;
    if (bRecords)
        xIn.Skip(static_cast<unsigned int>(iRecords) * kuRecordBytes);
    for (unsigned int u = 0; u < uBones; ++u)
        xIn.Read(pxSkin->m_piParents[u]);
    for (unsigned int u = 0; u < uBones; ++u)
        xIn.ReadBytes(&pxSkin->m_pxRestPose[u], 28);
    if (v >= 10)
        xIn.Skip(1);
    if (f & SKIN_SECTIONS)
    {
        for (unsigned int u = 0; u < uBones && xIn.IsOk(); ++u)
        {
            char acSection[kuSectionNameSize];
            int iMesh = 0;
            ReadName(xIn, acSection, sizeof acSection);
            if (v >= 10)
                xIn.Skip(1);
            if (xIn.Read(iMesh) && iMesh)
                return Refuse("HSKN", "a section carries a collision mesh this build does not read", acName), false;
        }
    }
    for (unsigned int u = 0; u < uBones; ++u)
        if (pxSkin->m_piParents[u] < -1 || pxSkin->m_piParents[u] >= iBones)
            return Refuse("HSKN", "a parent bone out of range", acName), false;
    pxSkin->CalculateRestPose();
    if (v >= 5 && (f & SKIN_COLLISION_BOX))
    {
        Tolva_Bounding_Box xBox;
        if (xIn.Read(xBox))
            pxSkin->SetCollisionBB(xBox);
    }
    if (v >= 7 && uBones)
    {
        if (!(pxSkin->m_puMirrorBones = NewArray<unsigned int>(uBones)))
            return Refuse("HSKN", "no memory for its mirror bones", acName), false;
        xIn.ReadBytes(pxSkin->m_puMirrorBones, uBones * 4);
    }
    if ((f & SKIN_BLOCK_28) && v >= 8)
        xIn.Skip(uBones * 28);
    if ((f & SKIN_BLOCK_4) && v >= 9)
        xIn.Skip(uBones * 4);
    pxSkin->m_uSkinFlags = 1;
    if (v >= 11)
        xIn.Read(pxSkin->m_uSkinFlags);
    if ((f & SKIN_BONE_IDS) && v >= 12)
    {
        xIn.Read(pxSkin->m_uSkeletonID);
        if (uBones && !(pxSkin->m_piBoneIDs = NewArray<int>(uBones)))
            return Refuse("HSKN", "no memory for its bone identifiers", acName), false;
        xIn.ReadBytes(pxSkin->m_piBoneIDs, uBones * 4);
    }
    if (v >= 13)
        xIn.Read(pxSkin->m_fDrawDistance);
    if (v >= 23)
        xIn.Read(pxSkin->m_fSkinFloat);
    if (v >= 14)
    {
        unsigned int uLevels = 0;
        if (xIn.Read(uLevels) && !xIn.HasRoomFor(uLevels, 8))
            return Refuse("HSKN", "more bone detail levels than the chunk holds", acName), false;
        for (unsigned int u = 0; u < uLevels && xIn.IsOk(); ++u)
        {
            Tolva_Hierarchy_Skin_BoneLODLevel xLevel;
            xIn.Read(xLevel.m_fDistance) && xIn.Read(xLevel.m_iMaxBone);
            if (v < 22)
                xLevel.m_fDistance /= kfOldLODScale;
            if (u < Tolva_Hierarchy_Skin::kuNumBoneLODLevels)
                pxSkin->m_axBoneLODs[u] = xLevel;
        }
    }
    if (v >= 16)
        xIn.Skip(4);
    if (v >= 18)
        xIn.Skip(v == 18 ? 5u : (v <= 20 ? 9u : 10u));
    if (v >= 20)
        xIn.Skip(16);
    if (!xIn.IsOk())
        return Refuse("HSKN", "cut short", acName), false;
    if (pxOwned && !Tolva_Animation_System::AddSkin(pxOwned.release()))
        return Refuse("HSKN", "could not be filed", acName), false;
    return true;
}

void Tolva_Chunk_Hierarchy_Skin::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Skin const& rxSkin)
{
    unsigned int const uFlags = SKIN_NO_RECORDS | (rxSkin.m_bHasCollisionBB ? SKIN_COLLISION_BOX : 0u) |
                                (rxSkin.m_piBoneIDs ? SKIN_BONE_IDS : 0u);
    int const n = rxSkin.m_iNumBones;
    rxStream.WriteChunk_Start(static_cast<int>(kuSkinID), kiSkinVersion, static_cast<int>(uFlags));
    rxStream << rxSkin.m_iNumRecords << n << szName;
    for (int i = 0; i < n; ++i)
        rxStream << rxSkin.m_piParents[i];
    for (int i = 0; i < n; ++i)
        rxStream.Write(28, &rxSkin.m_pxRestPose[i]);
    rxStream << static_cast<unsigned char>(0);
    if (rxSkin.m_bHasCollisionBB)
        rxStream << rxSkin.m_xCollisionBB;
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
    rxStream.WritePadding(4 + 10 + 16, 0);
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
// "HSKE", "HSKL"

bool Tolva_Chunk_Hierarchy_Skin_End::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uHash = 0;
    if (!xIn.Read(uHash))
        return true;
    if (Tolva_Hierarchy_Skin* pxSkin = Tolva_Animation_System::GetSkin(uHash))
    {
        // Render packets are counted by the renderer once it exists; until
        // then the skin and its detail levels have none.
        unsigned int uPackets = 0;
        for (Tolva_Hierarchy_Skin const* pxLevel = pxSkin; pxLevel; pxLevel = pxLevel->m_pxNextLOD)
            uPackets = pxLevel->m_uRenderPacketCount > uPackets ? pxLevel->m_uRenderPacketCount : uPackets;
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

bool Tolva_Chunk_Hierarchy_SkinLOD::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                                                 Tolva_Hierarchy_Skin* pxGiven, Tolva_String* pxRootName)
{
    using namespace Tolva_Chunk_Hierarchy_Local;
    Tolva_RecordReader xIn(rxStream);
    char acRoot[kuSkinNameSize], acLevel[kuSkinNameSize];
    int iRecords = 0;
    float fValue = 0.0f;
    ReadName(xIn, acRoot, sizeof acRoot) && ReadName(xIn, acLevel, sizeof acLevel) && xIn.Read(iRecords);
    if (!xIn.IsOk() || iRecords < 0)
        return Refuse("HSKL", "damaged", acRoot), false;
    if (!(rxHeader.m_uFlags & 1u) && iRecords > 0)
    {
        if (!xIn.HasRoomFor(static_cast<unsigned int>(iRecords), kuRecordBytes))
            return Refuse("HSKL", "record count larger than the chunk", acRoot), false;
        xIn.Skip(static_cast<unsigned int>(iRecords) * kuRecordBytes);
    }
    if (!xIn.Read(fValue))
        return Refuse("HSKL", "cut short", acRoot), false;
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
        delete pxLevel;
        return Refuse("HSKL", "no memory for the level", acRoot), false;
    }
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
    if (uCount > 0x7FFFFFFFu || !xIn.HasRoomFor(uCount, 8))
        return Refuse("HSND", "sound count larger than the chunk", acOwner), false;
    std::unique_ptr<Tolva_Hierarchy_Sound[]> pxSounds(NewArray<Tolva_Hierarchy_Sound>(uCount));
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
    {
        Tolva_Hierarchy_Sound& rxSound = pxSounds[u];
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
        if (v >= 7)
            xIn.Read(rxSound.m_uWord3);
        if (v >= 5)
            xIn.Read(rxSound.m_uWord4);
        char acName[kuSoundNameSize];
        ReadName(xIn, acName, sizeof acName);
        rxSound.m_uNameHash = Tolva_GetHashID(acName);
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
        if (ppxOut)
            *ppxOut = pxSounds.release();
    }
    return true;
}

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
    constexpr float kfScale = 0.0013837706f;
    constexpr float kfOffset = 0.70710677f;
    unsigned int const k = uWord & 3u;
    float const a = static_cast<float>((uWord >> 22) & 0x3FFu) * kfScale - kfOffset;
    float const b = static_cast<float>((uWord >> 12) & 0x3FFu) * kfScale - kfOffset;
    float const c = static_cast<float>((uWord >> 2) & 0x3FFu) * kfScale - kfOffset;
    float const fRest = 1.0f - a * a - b * b - c * c;
    pfOut[k] = a;
    pfOut[(k + 1) & 3u] = b;
    pfOut[(k + 2) & 3u] = c;
    pfOut[(k + 3) & 3u] = fRest > 0.0f ? std::sqrt(fRest) : 0.0f;
}

void Tolva_Chunk_Hierarchy_CompressedAnim::DecodeWideRotation(unsigned short const* pusValues, float* pfOut)
{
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
    if (v <= 12)
        xIn.Skip(4);
    xIn.Read(uRotKeys) && xIn.Read(uPosKeys) && xIn.Read(iFlagRanges);
    Tolva_String xName;
    xIn.ReadString(xName);
    char const* szName = xName.GetData() ? xName.GetData() : "";
    if (!xIn.IsOk())
        return Refuse("HCAN", "cut short in its header", szName), false;
    unsigned int const uTracks = static_cast<unsigned int>(iBones) + ((f & ANIM_MOVEMENT_TRACK) ? 1u : 0u);
    unsigned int const uRotBytes = v >= 12 ? 8u : 4u;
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
    rxAnim.m_uFlags = ((f & ANIM_CLIP_FLAG_0) ? Tolva_Hierarchy_Anim::FLAG_0 : 0u) |
                      ((f & ANIM_CLIP_FLAG_1) ? Tolva_Hierarchy_Anim::FLAG_1 : 0u) |
                      ((f & ANIM_CLIP_FLAG_2) ? Tolva_Hierarchy_Anim::FLAG_2 : 0u) |
                      ((f & ANIM_CLIP_FLAG_3) ? Tolva_Hierarchy_Anim::FLAG_3 : 0u) |
                      ((f & ANIM_MOVEMENT_TRACK) ? Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK : 0u);
    rxAnim.m_uNumTracks = uTracks;
    rxAnim.m_uNumRotKeys = uRotKeys;
    rxAnim.m_uNumPosKeys = uPosKeys;
    rxAnim.m_pxTracks = NewArray<Tolva_Hierarchy_Anim_Track>(uTracks);
    rxAnim.m_pausRotKeys = uRotKeys ? new (std::nothrow) unsigned short[uRotKeys][4] : nullptr;
    rxAnim.m_pusRotFrames = NewArray<unsigned short>(uRotKeys);
    rxAnim.m_pafPositions = uPosKeys ? new (std::nothrow) float[uPosKeys][3] : nullptr;
    if ((uTracks && !rxAnim.m_pxTracks) || (uRotKeys && (!rxAnim.m_pausRotKeys || !rxAnim.m_pusRotFrames)) ||
        (uPosKeys && !rxAnim.m_pafPositions))
        return Refuse("HCAN", "no memory for its keys", szName), false;

    for (unsigned int u = 0; u < uTracks; ++u)
    {
        Tolva_Hierarchy_Anim_Track& rxTrack = rxAnim.m_pxTracks[u];
        if (v >= 14)
            xIn.Read(rxTrack.m_usNumRotKeys) && xIn.Read(rxTrack.m_usNumPosKeys) && xIn.Read(rxTrack.m_uFirstRotKey) &&
                xIn.Read(rxTrack.m_uFirstPosKey);
        else
        {
            unsigned short ausWords[4] = {};
            xIn.ReadBytes(ausWords, 8);
            rxTrack = {ausWords[0], ausWords[2], ausWords[1], ausWords[3]};
        }
        // Every track's keys lie inside the key arrays.
        if (rxTrack.m_uFirstRotKey > uRotKeys || rxTrack.m_usNumRotKeys > uRotKeys - rxTrack.m_uFirstRotKey ||
            rxTrack.m_uFirstPosKey > uPosKeys || rxTrack.m_usNumPosKeys > uPosKeys - rxTrack.m_uFirstPosKey)
            return Refuse("HCAN", "a track's keys lie outside the clip", szName), false;
    }
    for (unsigned int u = 0; u < uRotKeys && xIn.IsOk(); ++u)
    {
        float afQuat[4];
        if (v >= 12)
        {
            unsigned short ausValues[4] = {};
            xIn.ReadBytes(ausValues, 8);
            DecodeWideRotation(ausValues, afQuat);
        }
        else
        {
            unsigned int uWord = 0;
            xIn.Read(uWord);
            DecodePackedRotation(uWord, afQuat);
        }
        for (int c = 0; c < 4; ++c)
            rxAnim.m_pausRotKeys[u][c] = Tolva_FloatToHalf(afQuat[c]);
    }
    if (uRotKeys)
        xIn.ReadBytes(rxAnim.m_pusRotFrames, uRotKeys * 2);
    if (uPosKeys)
        xIn.ReadBytes(rxAnim.m_pafPositions, uPosKeys * 12);
    if (v >= 12)
    {
        rxAnim.m_uNumPosFrames = uPosKeys;
        if (uPosKeys && !(rxAnim.m_pusPosFrames = NewArray<unsigned short>(uPosKeys)))
            return Refuse("HCAN", "no memory for its keys", szName), false;
        if (uPosKeys)
            xIn.ReadBytes(rxAnim.m_pusPosFrames, uPosKeys * 2);
    }
    else
    {
        // Older clips key positions at their rotation frames.
        unsigned int uFrames = 0;
        for (unsigned int u = 0; u < uTracks; ++u)
            if (rxAnim.m_pxTracks[u].m_usNumRotKeys && rxAnim.m_pxTracks[u].m_usNumPosKeys)
                uFrames += rxAnim.m_pxTracks[u].m_usNumPosKeys == 1 ? 1u : rxAnim.m_pxTracks[u].m_usNumPosKeys;
        if (uFrames && !(rxAnim.m_pusPosFrames = NewArray<unsigned short>(uFrames)))
            return Refuse("HCAN", "no memory for its keys", szName), false;
        for (unsigned int u = 0; u < uTracks; ++u)
        {
            Tolva_Hierarchy_Anim_Track const& rxTrack = rxAnim.m_pxTracks[u];
            if (!rxTrack.m_usNumRotKeys || !rxTrack.m_usNumPosKeys)
                continue;
            if (rxTrack.m_usNumPosKeys == 1)
                rxAnim.m_pusPosFrames[rxAnim.m_uNumPosFrames++] = 0;
            else if (rxTrack.m_usNumPosKeys > uRotKeys - rxTrack.m_uFirstRotKey)
                return Refuse("HCAN", "a track has more position keys than rotation frames", szName), false;
            else
                for (unsigned int k = 0; k < rxTrack.m_usNumPosKeys; ++k)
                    rxAnim.m_pusPosFrames[rxAnim.m_uNumPosFrames++] = rxAnim.m_pusRotFrames[rxTrack.m_uFirstRotKey + k];
        }
    }
    if ((f & ANIM_MOVEMENT_SCALES) && iBones)
    {
        if (!xIn.HasRoomFor(static_cast<unsigned int>(iBones), 4) || !(rxAnim.m_pfMovementScales = NewArray<float>(static_cast<unsigned int>(iBones))))
            return Refuse("HCAN", "damaged movement scales", szName), false;
        xIn.ReadBytes(rxAnim.m_pfMovementScales, static_cast<unsigned int>(iBones) * 4);
        rxAnim.DetermineMovementScaleBone();
    }
    unsigned int const uRanges = static_cast<unsigned int>(iFlagRanges);
    if (!xIn.HasRoomFor(uRanges, v >= 8 ? 16u : 12u))
        return Refuse("HCAN", "flag range count larger than the chunk", szName), false;
    rxAnim.m_uNumFlagRanges = uRanges;
    if (uRanges && !(rxAnim.m_pxFlagRanges = NewArray<Tolva_Hierarchy_Anim_FlagRange>(uRanges)))
        return Refuse("HCAN", "no memory for its flag ranges", szName), false;
    for (unsigned int u = 0; u < uRanges && xIn.IsOk(); ++u)
    {
        Tolva_Hierarchy_Anim_FlagRange& rxRange = rxAnim.m_pxFlagRanges[u];
        if (v >= 15)
            xIn.Read(rxRange.m_uFlags);
        else
        {
            int iFlags = 0;
            xIn.Read(iFlags);
            rxRange.m_uFlags = static_cast<unsigned long long>(static_cast<long long>(iFlags));
        }
        xIn.Read(rxRange.m_fStart) && xIn.Read(rxRange.m_fEnd);
        rxRange.m_uKind = 6;
        if (v >= 8)
            xIn.Read(rxRange.m_uKind);
    }
    if (f & ANIM_BOUNDING_BOX)
    {
        Tolva_Bounding_Box xBox;
        if (v >= 1)
            xIn.Read(xBox);
        rxAnim.SetBB(xBox);
    }
    if (v >= 2)
    {
        xIn.Read(rxAnim.m_fBlendValue);
        rxAnim.m_fBlendValue = rxAnim.m_fBlendValue < 0.0f ? 0.0f : (rxAnim.m_fBlendValue > 1.0f ? 1.0f : rxAnim.m_fBlendValue);
    }
    if (v >= 3)
    {
        int iSounds = 0;
        if (!xIn.Read(iSounds) || iSounds < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iSounds), 8))
            return Refuse("HCAN", "sound count larger than the chunk", szName), false;
        rxAnim.m_uNumSounds = static_cast<unsigned int>(iSounds);
        if (iSounds && !(rxAnim.m_pxSounds = NewArray<Tolva_Hierarchy_Anim_Sound>(rxAnim.m_uNumSounds)))
            return Refuse("HCAN", "no memory for its sounds", szName), false;
        for (unsigned int u = 0; u < rxAnim.m_uNumSounds && xIn.IsOk(); ++u)
        {
            Tolva_Hierarchy_Anim_Sound& rxSound = rxAnim.m_pxSounds[u];
            xIn.Read(rxSound.m_fTime) && xIn.Read(rxSound.m_iAnimSoundID);
            rxSound.m_fEnd = rxSound.m_fTime;
            if (v >= 6)
                xIn.Read(rxSound.m_fEnd);
            if (v >= 7)
                xIn.Read(rxSound.m_uFlags);
            if (v == 7)
                rxSound.m_uFlags |= 6u;
            if (v >= 11)
                xIn.Read(rxSound.m_uWord);
        }
    }
    if ((f & ANIM_BONE_IDS) && iBones)
    {
        if (!(rxAnim.m_puBoneIDs = NewArray<unsigned int>(static_cast<unsigned int>(iBones))))
            return Refuse("HCAN", "no memory for its bone identifiers", szName), false;
        if (v >= 9)
            xIn.Read(rxAnim.m_uSkeletonID) && xIn.ReadBytes(rxAnim.m_puBoneIDs, static_cast<unsigned int>(iBones) * 4);
    }
    else if ((f & ANIM_BONE_IDS) && v >= 9)
        xIn.Read(rxAnim.m_uSkeletonID);
    if (v >= 10)
    {
        unsigned int uListVersion = 0, uTags = 0;
        if (!xIn.Read(uListVersion) || uListVersion != 1 || !xIn.Read(uTags) || !xIn.HasRoomFor(uTags, 4) ||
            !rxAnim.m_xMetaTags.Reserve(rxAnim.m_xMetaTags.GetCount() + uTags))
            return Refuse("HCAN", "damaged meta-tag list", szName), false;
        for (unsigned int u = 0; u < uTags; ++u)
        {
            unsigned int uTag = 0;
            if (xIn.Read(uTag))
                rxAnim.m_xMetaTags.PushBack(uTag);
        }
    }
    if (!xIn.IsOk())
        return Refuse("HCAN", "cut short", szName), false;
    rxAnim.CalculateSingleFrameAnimFlag();
    Tolva_Hierarchy_Anim* pxFiled = pxAnim.release();
    if (!Tolva_Animation_System::AddAnimation(pxFiled))
        return Refuse("HCAN", "could not be filed", szName), false;
    Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Register(uHash, *pxFiled);
    return true;
}

void Tolva_Chunk_Hierarchy_CompressedAnim::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Anim const& rxAnim)
{
    unsigned int const uFlags = ANIM_COMPRESSED | ANIM_BOUNDING_BOX |
                                (rxAnim.m_pfMovementScales ? ANIM_MOVEMENT_SCALES : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_0) ? ANIM_CLIP_FLAG_0 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_1) ? ANIM_CLIP_FLAG_1 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_2) ? ANIM_CLIP_FLAG_2 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_3) ? ANIM_CLIP_FLAG_3 : 0u) |
                                ((rxAnim.m_uFlags & Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK) ? ANIM_MOVEMENT_TRACK : 0u) |
                                (rxAnim.m_puBoneIDs ? ANIM_BONE_IDS : 0u);
    rxStream.WriteChunk_Start(static_cast<int>(kuCompressedAnimID), kiCompressedAnimVersion, static_cast<int>(uFlags));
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
            float const fValue = std::lround((afQuat[c] + 1.0f) * 32767.0f);
            rxStream << static_cast<unsigned short>(fValue < 0.0f ? 0.0f : (fValue > 65535.0f ? 65535.0f : fValue));
        }
        float const fW = std::lround((afQuat[3] < 0.0f ? 0.0f : afQuat[3]) * 65535.0f);
        rxStream << static_cast<unsigned short>(fW > 65535.0f ? 65535.0f : fW);
    }
    for (unsigned int u = 0; u < rxAnim.m_uNumRotKeys; ++u)
        rxStream << rxAnim.m_pusRotFrames[u];
    for (unsigned int u = 0; u < rxAnim.m_uNumPosKeys; ++u)
        rxStream << rxAnim.m_pafPositions[u][0] << rxAnim.m_pafPositions[u][1] << rxAnim.m_pafPositions[u][2];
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
    rxStream << 1u << rxAnim.m_xMetaTags.GetCount();
    for (unsigned int uTag : rxAnim.m_xMetaTags)
        rxStream << uTag;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Hierarchy::RegisterHandlers);
