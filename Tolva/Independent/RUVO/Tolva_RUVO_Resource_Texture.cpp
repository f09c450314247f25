/*
 * Pairs a device texture with the memory block it is placed on: the constructor keeps the handle
 * and short description before asking the platform for the texture.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"

#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

Tolva_RUVO_Resource_Texture::Tolva_RUVO_Resource_Texture(Tolva_RUVO_VRAMHandle uHandle,
                                                         Tolva_RUVO_SurfaceCreateInfo const& xInfo)
    : m_uVRAMHandle(uHandle), m_xInfo(Tolva_RUVO_TextureInfo::From(xInfo))
{
    m_pxTexture = Platform_CreateDeviceTexture(m_uVRAMHandle, xInfo);
}

Tolva_RUVO_Resource_Texture::~Tolva_RUVO_Resource_Texture()
{
    // The device texture goes first, while the block under it is still held.
    Platform_DestroyDeviceTexture(m_pxTexture);
    // After the manager's shut-down its blocks are gone already.
    Tolva_RUVO::LockRendererMutex();
    Tolva_RUVO_MemoryManager* const pxManager = Tolva_RUVO::GetMemoryMgr();
    if (pxManager->IsInitialised())
        pxManager->ReleaseVRAM(m_uVRAMHandle);
    Tolva_RUVO::UnlockRendererMutex();
}
