#pragma once
// Tolva_Textured_Quad: a debug quad showing a texture filled from raw values
// (bytes or floats, one to four channels per pixel), mapped through an offset
// and scale, optionally through 1/v (a value of exactly 0 then takes the invert
// colour) and optionally complemented. Init makes the texture (kept when the
// existing one is at least as large), Update fills it, Render draws it over the
// whole viewport.
//
// Threads: the thread that drives rendering.
#include <cstdint>
#include <memory>

class Tolva_RUVO_Resource_Texture;

class Tolva_Textured_Quad
{
public:
    enum DATATYPE : uint32_t
    {
        DATATYPE_BYTE = 1,
        DATATYPE_FLOAT = 2,
    };
    static constexpr uint8_t kuMaxChannels = 4;

    Tolva_Textured_Quad() = default;
    ~Tolva_Textured_Quad() { Platform_Shutdown(); }
    Tolva_Textured_Quad(Tolva_Textured_Quad const&) = delete;
    Tolva_Textured_Quad& operator=(Tolva_Textured_Quad const&) = delete;

    // The texture is kept when it is at least as large; the size asked
    // becomes the size updates may fill.
    bool Init(uint32_t uWidth, uint32_t uHeight)
    {
        bool const bDone = Platform_Initialise(uWidth, uHeight);
        m_uWidth = uWidth;
        m_uHeight = uHeight;
        return bDone;
    }
    void Update(void const* pData, DATATYPE eType, uint32_t uWidth, uint32_t uHeight, uint8_t uChannels,
                uint32_t uMask)
    {
        Platform_Update(pData, eType, uWidth, uHeight, uChannels, uMask);
    }
    void Render() { Platform_Render(); }
    // The invert flag, and an RGBA colour (0 to 1 each) packed as the invert colour.
    void SetInvertValues(bool bInvert, float fR, float fG, float fB, float fA)
    {
        m_bInvert = bInvert;
        m_uInvertColour = (static_cast<uint32_t>(fA * 255.0f) << 24) | (static_cast<uint32_t>(fR * 255.0f) << 16) |
                          (static_cast<uint32_t>(fG * 255.0f) << 8) | static_cast<uint32_t>(fB * 255.0f);
    }

    // The pixels of an update (uWidth x uHeight words, rows top to bottom)
    // from the source values; false (nothing written) when uChannels is 0 or
    // over four. Every pixel is written.
    bool ConvertPixels(void const* pData, DATATYPE eType, uint32_t uWidth, uint32_t uHeight, uint8_t uChannels,
                       uint32_t uMask, uint32_t* puPixels) const;

    bool Platform_Initialise(uint32_t uWidth, uint32_t uHeight);
    // Ignored when there is no data or the size passes the texture's; refused
    // with a console line for more than four channels or a size whose bytes
    // pass 32 bits.
    void Platform_Update(void const* pData, DATATYPE eType, uint32_t uWidth, uint32_t uHeight, uint8_t uChannels,
                         uint32_t uMask);
    void Platform_Render();
    void Platform_Shutdown();

    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    float m_afViewport[4] = {};
    uint32_t m_uAlpha = 255;
    float m_fScale = 1.0f;
    float m_fOffset = 0.0f;
    bool m_bInvert = false;
    uint32_t m_uInvertColour = 0;
    bool m_bComplement = false;
    int m_iTextureIndex = -1;
    std::shared_ptr<Tolva_RUVO_Resource_Texture> m_pxTexture;
};
