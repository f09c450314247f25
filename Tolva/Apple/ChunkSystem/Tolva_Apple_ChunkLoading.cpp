// This platform's half of Tolva_ChunkLoading_System.
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"

#include <cstdlib>

// A handler that reads a whole payload into memory borrows a plain heap block
// (null when the heap is exhausted; the handler then drops its chunk).
char* Tolva_ChunkLoading_System::Platform_GetTempChunkMemory(unsigned int uSize)
{
    return static_cast<char*>(std::malloc(uSize ? uSize : 1));
}

void Tolva_ChunkLoading_System::Platform_ReturnTempChunkMemory(char* pcMemory) { std::free(pcMemory); }

char const* Tolva_ChunkLoading_System::Platform_GetPlatformExtension() { return ".ios"; }
char const* Tolva_ChunkLoading_System::Platform_GetSoundFileExtension() { return ".ios"; }
char const* Tolva_ChunkLoading_System::Platform_GetPlatformName() { return "IOS"; }
