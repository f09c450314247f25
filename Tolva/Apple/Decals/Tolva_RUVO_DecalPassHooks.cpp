/*
 * Binds the frame constants through the hook, or an empty block so that later binds keep their
 * place.
 */
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"

#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"

void Tolva_RUVO_DecalPassHooks::BindScreenSpaceFrameConstants(mtl::ChildCommandBuffer& rxChild)
{
    if (s_pfnBindScreenSpaceFrameConstants)
        s_pfnBindScreenSpaceFrameConstants(rxChild);
    else
        rxChild.CmdBindConstantBuffer_Unsafe({}, 0);
}
