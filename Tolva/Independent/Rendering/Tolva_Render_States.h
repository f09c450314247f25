#pragma once
// Tolva_Render_States: the render-state record the portable renderer sets
// before drawing. The setters store their value; dithering, alpha test and
// stencil are not used on this platform and store nothing.
//
// Threads: the thread that drives rendering.
#include <cstdint>

enum TOLVA_ZBUFFERCMP_ID : uint32_t
{
};
enum TOLVA_TEXTUREOP_ID : uint32_t
{
};
enum TOLVA_CULLMODE_ID : uint32_t
{
};
enum TOLVA_TRANSLUCENCY_MODE : uint32_t
{
};

struct Tolva_Render_States
{
    static constexpr uint32_t kuTextureSlots = 16;

    // Slots past 15 are refused with a console line.
    void SetTextureIndex(uint32_t uSlot, int32_t iIndex);
    void SetWireFrameMode(bool bOn) { m_bWireFrame = bOn; }
    void SetZBufferEnabled(bool bOn) { m_bZBufferEnabled = bOn; }
    void SetZBufferCompareMode(TOLVA_ZBUFFERCMP_ID eMode) { m_eZBufferCompare = eMode; }
    void SetZBufferWriteEnabled(bool bOn) { m_bZBufferWrite = bOn; }
    void SetAlphaBlending(bool bOn) { m_bAlphaBlending = bOn; }
    void SetTextureOpMode(TOLVA_TEXTUREOP_ID eMode) { m_eTextureOp = eMode; }
    void SetCullMode(TOLVA_CULLMODE_ID eMode) { m_eCullMode = eMode; }
    // Blending is on for every mode but 0.
    void SetTranslucencyMode(TOLVA_TRANSLUCENCY_MODE eMode)
    {
        m_eTranslucency = eMode;
        m_bAlphaBlending = eMode != 0;
    }
    void SetDitheringMode(bool) {}
    void SetAlphaTest(bool) {}
    void SetStencilEnabled(bool) {}

    int32_t m_aiTextureIndices[kuTextureSlots] = {};
    bool m_bWireFrame = false;
    uint8_t m_uUnused0 = 0;
    bool m_bZBufferEnabled = false;
    TOLVA_ZBUFFERCMP_ID m_eZBufferCompare{};
    bool m_bZBufferWrite = false;
    bool m_bAlphaBlending = false;
    TOLVA_TEXTUREOP_ID m_eTextureOp{};
    uint32_t m_uUnused1 = 0;
    TOLVA_CULLMODE_ID m_eCullMode{};
    uint32_t m_auUnused2[2] = {};
    TOLVA_TRANSLUCENCY_MODE m_eTranslucency{};
};
