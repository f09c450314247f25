// The platform half of downloadable content: no content service on this
// platform, so no downloaded files and never new content.
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

void Tolva_DLC_System::Platform_Initialise() {}
void Tolva_DLC_System::Platform_Shutdown() {}
void Tolva_DLC_System::Platform_UpdateDownloadedFiles(Tolva_HashTable<Tolva_DLC_DownloadedFileData>&) {}
bool Tolva_DLC_System::Platform_IsUpdatingDownloadedFiles() { return false; }
bool Tolva_DLC_System::Platform_IsNewContentAvailable() { return false; }
void Tolva_DLC_System::Platform_ClearDownloadedFileData() {}
