#include "Project/Kovo/Core/Kovo_System.h"

#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"

void Kovo_System::Initialise()
{
    // The framework's archive chunks reach their readers from here on.
    Kovo_Chunk_Blackboards::Register();
}
