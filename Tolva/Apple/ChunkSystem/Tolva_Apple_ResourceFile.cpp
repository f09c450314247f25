// This platform's renderer entries of resource files, dispatched by kind:
//   0 environment buffers and 3 instance geometry (their readers' answers),
//   1 and 2 skin records (read by the skin renderer; true even when
//   refused), 5 material texture data (read by the material side, true), 8
//   procedural-sky stars (read by the sky; true even when refused, which
//   leaves the stars loaded before); 6, 7 and 9 are passed over (true); 4
//   and kinds above 9 are passed over and answer false. A reader reads through a stream that ends with
//   the entry.
// Whatever a reader does, the file is left at the entry's end; a reader that
// ran past it is reported.
#include <cstdint>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

bool Tolva_Chunk_ResourceFile::Platform_Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle,
                                                char const* szName)
{
    unsigned int const uKind = rxHeader.m_auExtraWords[1];
    unsigned int const uSize = rxHeader.m_auExtraWords[2];
    unsigned int const uStart = Tolva_FileAccess::GetFilePosition(iFileHandle);
    uint64_t const uEnd = uint64_t(uStart) + uSize;

    Tolva_Chunk_File_Stream xStream(iFileHandle);
    xStream.ReadChunk_Resume(Tolva_Chunk_Stream::kuResourceChunkID, uSize);
    bool bProcessed = false;
    switch (uKind)
    {
    case 0:
        bProcessed = Tolva_RUVO_Environment_Renderer::ReadFromChunkStream(static_cast<uint32_t>(rxHeader.m_iVersion),
                                                                          rxHeader.m_uFlags, xStream);
        break;
    case 3:
        bProcessed = Tolva_Chunk_ResourceFile_PC_Instance::Process(static_cast<uint32_t>(rxHeader.m_iVersion), szName,
                                                                   xStream);
        break;
    case 5:   // material texture data
        Tolva_RUVO_MaterialResponse_System::ProcessMaterialsTextureChunk(static_cast<uint32_t>(rxHeader.m_iVersion),
                                                                         rxHeader.m_uFlags, xStream);
        bProcessed = true;
        break;
    case 1:
    case 2:   // skin data: a refused entry is passed over and still counts
        Tolva_RUVO_Skin_Renderer::ReadFromChunkStream(szName, xStream, static_cast<uint32_t>(rxHeader.m_iVersion),
                                                      rxHeader.m_uFlags);
        bProcessed = true;
        break;
    case 8:   // procedural-sky stars
        Tolva_ProceduralSky::Platform_LoadStars(xStream, rxHeader.m_iVersion);
        bProcessed = true;
        break;
    case 6:
    case 7:
    case 9:
        bProcessed = true;
        break;
    default:   // 4 and unknown kinds
        bProcessed = false;
        break;
    }

    unsigned int const uPosition = Tolva_FileAccess::GetFilePosition(iFileHandle);
    if (uPosition > uEnd)
        Tolva_CommandConsole::Printf("Resource file: renderer entry \"%s\" (kind %u) was read %llu bytes past its end\n",
                                     szName ? szName : "", uKind,
                                     static_cast<unsigned long long>(uPosition - uEnd));
    bool bAtEnd = uEnd <= 0xFFFFFFFFull;
    if (bAtEnd && uPosition > uEnd)
        bAtEnd = Tolva_FileAccess::SeekFile(iFileHandle, static_cast<unsigned int>(uEnd), false);
    for (uint64_t uLeft = bAtEnd && uPosition < uEnd ? uEnd - uPosition : 0; uLeft > 0 && bAtEnd;)
    {
        uint64_t const uStep = uLeft < 0x40000000u ? uLeft : 0x40000000u;
        bAtEnd = Tolva_FileAccess::SkipData(iFileHandle, static_cast<int>(uStep), false);
        uLeft -= uStep;
    }
    if (!bAtEnd)
        Tolva_CommandConsole::Printf("Resource file: renderer entry \"%s\" (kind %u): its end at %llu cannot be reached\n",
                                     szName ? szName : "", uKind, static_cast<unsigned long long>(uEnd));
    return bProcessed;
}
