// The occlusion mesh chunk ("OCMH") as the chunk loader hands it over: the
// chunk, header first, from a memory stream to Tolva_Chunk_OcclusionMesh
// (any version the header names). A mesh that loads is drawn into an
// occlusion map from a fixed camera and a few boxes are tested against it,
// so damaged vertices (huge, infinite, not numbers) reach the raster. Seeds:
// version-1 and version-0 walls, a mesh crossing the camera plane.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_Chunk_Header xHeader;
    if (xIn.ReadChunk_GetNextID(xHeader) && xIn.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize))
        xIn.ReadChunk_End(Tolva_Chunk_OcclusionMesh::ProcessStream(xHeader, xIn));
    if (Tolva_OcclusionMesh const* pxMesh = Tolva_Visibility_System::GetOcclusionMesh())
    {
        Tolva_CameraData xCamera;
        Tolva_OcclusionMap xMap;
        xMap.Clear(xCamera);
        pxMesh->Render(xMap);
        for (float fZ : {2.0f, 20.0f, 200.0f})
        {
            Tolva_Bounding_Box const xBox(-1.0f, 1.0f, -1.0f, 1.0f, fZ, fZ + 1.0f);
            (void)xMap.TestAABB(xBox, false);
            (void)xMap.TestAABB(xBox, true);
        }
    }
    Tolva_Visibility_System::Reset();
    return 0;
}
