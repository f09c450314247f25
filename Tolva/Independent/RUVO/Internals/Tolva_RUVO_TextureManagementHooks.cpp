// The renderer's half of texture management: resident textures from the
// texture data of resource files, destroyed with their slots.
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

// Loads through memory: checks the size, reads the bytes, then gives them to the loader as a
// stream that ends exactly with the resource. Each failure marks the texture kiLoadFailed, which
// Platform_DestroyTexture relies on; success sets no state here.
void Tolva_Texture_Management::Platform_LoadTextureFromResource(int iFileHandle, int iSize, int iIndex,
                                                                unsigned int uFlags, bool bCompressed)
{
    // The data is read whole first, so that an image whose header asks for
    // more than the resource holds cannot read into what follows it.
    Tolva_Chunk_File_Stream xFile(iFileHandle);
    unsigned int const uLeft = xFile.GetBytesLeft();
    auto const uSize = static_cast<unsigned int>(iSize);
    // A negative iSize would become a huge unsigned number (-1 gives 4,294,967,295), so the sign
    // is tested on the signed value. The buffer below is allocated only once the size has passed.
    bool const bFits = iSize > 0 && uSize <= kuTolvaMaxDecodedTextureBytes &&
                       (uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uSize <= uLeft);
    std::vector<unsigned char> aucData;
    if (bFits)
    {
        aucData.resize(uSize);
        if (!Tolva_FileAccess::ReadData(iFileHandle, aucData.data(), iSize))
            aucData.clear();
    }
    // An empty buffer stands for both a refused size and a failed read; a size that passed is at
    // least 1.
    if (aucData.empty())
    {
        Tolva_CommandConsole::Printf("Texture management: texture data of %d bytes for texture %d cannot be read\n",
                                     iSize, iIndex);
        SetLoaded(iIndex, kiLoadFailed);
        return;
    }
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucData.data()), uSize);
    uint32_t uDeviceSize = 0;
    if (!Tolva_RUVO_LoadTextureFromResource(xStream, uSize, iIndex, uFlags, TextureLoadType::Resident, uDeviceSize,
                                            bCompressed))
    {
        Tolva_CommandConsole::Printf("Texture management: texture %d not loaded\n", iIndex);
        SetLoaded(iIndex, kiLoadFailed);
    }
}

void Tolva_Texture_Management::Platform_DestroyTexture(int iIndex)
{
    // A failed load stored no entry of its own, so the table is left alone; kiLoadOwned textures
    // are likewise not cleared here.
    int const iState = GetLoaded(iIndex);
    if (iState == kiLoadFailed || iState == kiLoadOwned)
        return;
    Tolva_RUVO_DestroyTexture(iIndex, false);
}

bool Tolva_Texture_Management::Platform_IsTextureCubemap(int iIndex)
{
    // Asks about the resident table (false); a null texture counts as no cube map.
    return Tolva_RUVO_TextureManager::IsTextureCubemap(Tolva_RUVO::GetTextureIndex(iIndex, false));
}
