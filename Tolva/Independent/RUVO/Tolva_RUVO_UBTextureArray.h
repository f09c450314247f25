#pragma once
// Tolva_RUVO_UBTextureArray: a fixed-capacity list of textures for material
// constants, filled from engine texture indices. Tolva_RUVO_UBTextureArrayOf<N>
// holds the storage for N textures.
//
//   Tolva_RUVO_UBTextureArrayOf<4> xTextures;
//   int iSlot;
//   xTextures.AddTexture(iEngineIndex, iSlot);   // iSlot: its position, or -1
//
// Threads: one thread at a time per object.
#include <cstdint>

class Tolva_RUVO_Resource_Texture;

class Tolva_RUVO_UBTextureArray
{
public:
    Tolva_RUVO_UBTextureArray(Tolva_RUVO_UBTextureArray const&) = delete;
    Tolva_RUVO_UBTextureArray& operator=(Tolva_RUVO_UBTextureArray const&) = delete;

    // An index of 0 or below sets riSlot to -1 and stores nothing; otherwise,
    // while there is room, stores the texture that index binds now and sets
    // riSlot to its position. A full array changes nothing (riSlot untouched).
    void AddTexture(int iIndex, int& riSlot);

    uint32_t GetCount() const { return m_uCount; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    Tolva_RUVO_Resource_Texture* GetTexture(uint32_t uSlot) const
    {
        return uSlot < m_uCount ? m_ppxTextures[uSlot] : nullptr;
    }

protected:
    Tolva_RUVO_UBTextureArray(uint32_t uCapacity, Tolva_RUVO_Resource_Texture** ppxStorage)
        : m_uCapacity(uCapacity), m_ppxTextures(ppxStorage)
    {
    }
    ~Tolva_RUVO_UBTextureArray() = default;

private:
    uint32_t m_uCount = 0;
    uint32_t m_uCapacity;
    Tolva_RUVO_Resource_Texture** m_ppxTextures;
};

template <uint32_t N>
class Tolva_RUVO_UBTextureArrayOf final : public Tolva_RUVO_UBTextureArray
{
public:
    Tolva_RUVO_UBTextureArrayOf() : Tolva_RUVO_UBTextureArray(N, m_apxStorage) {}

private:
    Tolva_RUVO_Resource_Texture* m_apxStorage[N] = {};
};
