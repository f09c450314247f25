// This platform's half of Tolva_CSM. The cascade targets are not made here
// yet: nothing is recorded, and the last cascade follows the view (no
// level-sized map).
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

void Tolva_CSM::Platform_StartRenderCSMInstances() {}
void Tolva_CSM::Platform_EndRenderCSMInstances() {}
void Tolva_CSM::Platform_EnsureSubmitted() {}

void Tolva_CSM::Platform_ChangeTextureSize(unsigned int uSize)
{
    s_uTextureSize = uSize;
    RegenerateLevelSizedLastMap();
}

void Tolva_CSM::Platform_Initialise()
{
    s_bUseLevelSizedLastMap = false;
    s_uNumberOfFramesToGenerateLevelSizedLastMap = 0;
    s_uGenerateLevelSizedLastMapCounter = 0;
    s_bLevelSizedLastMapAvailable = false;
}

void Tolva_CSM::Platform_Reset()
{
    RegenerateLevelSizedLastMap();
    s_bLevelSizedLastMapAvailable = false;
}

void Tolva_CSM::Platform_Shutdown() {}
void Tolva_CSM::Platform_CreateShadowMaps() {}
