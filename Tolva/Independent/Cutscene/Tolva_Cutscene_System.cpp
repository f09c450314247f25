#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"

Tolva_Cutscene_Handler Tolva_Cutscene_System::s_xHandler;

void Tolva_Cutscene_System::Reset()
{
    Tolva_Chunk_Cutscene::ResetLoadingCursor();
    s_xHandler.RemoveAllCutscenes();
}
