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
    Platform_DestroyDeviceTexture(m_pxTexture);
    Tolva_RUVO::LockRendererMutex();
    Tolva_RUVO::GetMemoryMgr()->ReleaseVRAM(m_uVRAMHandle);
    Tolva_RUVO::UnlockRendererMutex();
}
