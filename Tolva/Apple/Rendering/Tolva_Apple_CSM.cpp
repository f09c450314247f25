// This platform's half of Tolva_CSM; nothing to record until shadows are built.
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

void Tolva_CSM::Platform_StartRenderCSMInstances() {}
void Tolva_CSM::Platform_EndRenderCSMInstances() {}
void Tolva_CSM::Platform_EnsureSubmitted() {}

void Tolva_CSM::Platform_ChangeTextureSize(unsigned int uSize)
{
    s_uTextureSize = uSize;
}
