// The platform's cloud store for save files: the document-mirror class.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"

unsigned int Tolva_CloudStorage_System::Platform_GetAPIToCreate()
{
    return Tolva_GetHashID("Tolva_CloudStorage_API_iCloud");
}
