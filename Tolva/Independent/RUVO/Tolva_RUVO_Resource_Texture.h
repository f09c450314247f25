#pragma once
// Tolva_RUVO_Resource_Texture: a texture of the renderer core: the memory
// manager's block it lives in, its description and the device texture placed
// on that memory. Held by shared pointers (index tables, upload tasks,
// callers); the last holder releases the block (freed once the GPU is done
// with it) and the device texture.
//
// Threads: made under the renderer mutex; may be dropped on any thread (the
// destructor takes the renderer mutex).
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"

namespace mtl
{
class Texture;
}

class Tolva_RUVO_Resource_Texture
{
public:
    // Takes over uHandle and places the device texture on its memory.
    Tolva_RUVO_Resource_Texture(Tolva_RUVO_VRAMHandle uHandle, Tolva_RUVO_SurfaceCreateInfo const& xInfo);
    ~Tolva_RUVO_Resource_Texture();
    Tolva_RUVO_Resource_Texture(Tolva_RUVO_Resource_Texture const&) = delete;
    Tolva_RUVO_Resource_Texture& operator=(Tolva_RUVO_Resource_Texture const&) = delete;

    Tolva_RUVO_VRAMHandle GetVRAMHandle() const { return m_uVRAMHandle; }
    Tolva_RUVO_TextureInfo const& GetInfo() const { return m_xInfo; }
    mtl::Texture* GetDeviceTexture() const { return m_pxTexture; }

    // The platform half: the device texture on the block, and its end.
    static mtl::Texture* Platform_CreateDeviceTexture(Tolva_RUVO_VRAMHandle const& uHandle,
                                                      Tolva_RUVO_SurfaceCreateInfo const& xInfo);
    static void Platform_DestroyDeviceTexture(mtl::Texture* pxTexture);

private:
    Tolva_RUVO_VRAMHandle m_uVRAMHandle;
    Tolva_RUVO_TextureInfo m_xInfo;
    mtl::Texture* m_pxTexture = nullptr;
};
