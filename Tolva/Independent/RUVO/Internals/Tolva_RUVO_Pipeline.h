#pragma once
// Tolva_RUVO_Pipeline: everything the device layer needs to make one
// pipeline: shader hashes per stage, the root-signature and layout hashes,
// topology, colour and depth formats, write masks and the depth-stencil,
// raster and blend states. The renderer data file fills one per pipeline
// record; a state the record does not name keeps the defaults below.
//
// Threads: values only.
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_BlendState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_RasterState.h"

class Tolva_RUVO_Pipeline
{
public:
    static constexpr unsigned int kuColourTargets = 8;

    Tolva_RUVO_Pipeline();

    void SetVertexShader(uint32_t uHash) { m_uVertexShader = uHash; }
    void SetHullShader(uint32_t uHash) { m_uHullShader = uHash; }
    void SetDomainShader(uint32_t uHash) { m_uDomainShader = uHash; }
    void SetGeometryShader(uint32_t uHash) { m_uGeometryShader = uHash; }
    void SetPixelShader(uint32_t uHash) { m_uPixelShader = uHash; }
    void SetComputeShader(uint32_t uHash) { m_uComputeShader = uHash; }

    // Limits each colour target's four write bits to the channels its
    // format has (a target without a format writes nothing).
    void UpdateMrtWriteMask();
    // The channels (bit 0 red .. bit 3 alpha) of a channel format; 0xF past the table.
    static uint32_t GetChannelMask(uint32_t uChannelFormat);

    uint32_t m_uComputeShader = 0;
    uint32_t m_uVertexShader = 0;
    uint32_t m_uHullShader = 0;
    uint32_t m_uDomainShader = 0;
    uint32_t m_uGeometryShader = 0;
    uint32_t m_uPixelShader = 0;
    uint32_t m_uRootSignature = 0;
    uint32_t m_uVertexLayout = 0;
    uint32_t m_uTessDomainLayout = 0;
    uint32_t m_uPrimitiveTopology = 3;
    uint8_t m_uKeptByte = 0;
    uint8_t m_uBlendEnableBits = 0;
    bool m_bKeptFlag = false;
    uint64_t m_uColourWriteMasks = ~0ull;
    Tolva_RUVO_Format m_axColourFormats[kuColourTargets] = {};
    Tolva_RUVO_Format m_xDepthFormat = {};
    Tolva_RUVO_DepthStencilState m_xDepthStencil;
    float m_afDepthStencilValues[2] = {0.0f, 1.0f};   // the two values of the depth-stencil block, kept unread
    Tolva_RUVO_RasterState m_xRaster;
    Tolva_RUVO_BlendState m_axBlend[kuColourTargets];
};
