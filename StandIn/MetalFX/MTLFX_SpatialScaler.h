#pragma once
// Stand-in for the platform's upscaling framework: whether the device
// supports spatial and temporal scaling (tests set the answers), the spatial
// scaler's descriptor and the spatial scaler. A scaler checks its textures'
// formats and sizes when encoded, is recorded into the command buffer, and at
// commit of a buffer that does pixel work (a captured frame's, or while a
// test turns it on: MTL::CommandQueue::StandIn_SetPixelWork) enlarges the
// input rectangle of its colour texture into the output rectangle of its
// output texture (bilinear, on the textures' memory; 8-bit four-channel
// formats). Otherwise the encode is checked, counted and recorded only.
//
// Threads: any thread; the support answers are atomic.
#include <cstdint>
#include <memory>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_Device.h"

namespace MTL
{
class CommandBuffer;
}

namespace MTLFX
{
enum class SpatialScalerColorProcessingMode : unsigned
{
    Perceptual = 0,
    Linear = 1,
    HDR = 2,
};

class SpatialScaler;
struct StandIn_ColumnSpans;

// What a descriptor holds and a scaler keeps.
struct SpatialScalerSettings
{
    MTL::PixelFormat eColourFormat = MTL::PixelFormat::Invalid;
    MTL::PixelFormat eOutputFormat = MTL::PixelFormat::Invalid;
    uint64_t uInputWidth = 0;
    uint64_t uInputHeight = 0;
    uint64_t uOutputWidth = 0;
    uint64_t uOutputHeight = 0;
    SpatialScalerColorProcessingMode eMode = SpatialScalerColorProcessingMode::Perceptual;
};

class SpatialScalerDescriptor : public NS::Object
{
public:
    SpatialScalerDescriptor() : NS::Object("MTLFXSpatialScalerDescriptor") {}
    static bool supportsDevice(MTL::Device* pxDevice);

    void setColorTextureFormat(MTL::PixelFormat eFormat) { m_x.eColourFormat = eFormat; }
    void setOutputTextureFormat(MTL::PixelFormat eFormat) { m_x.eOutputFormat = eFormat; }
    void setInputWidth(uint64_t uWidth) { m_x.uInputWidth = uWidth; }
    void setInputHeight(uint64_t uHeight) { m_x.uInputHeight = uHeight; }
    void setOutputWidth(uint64_t uWidth) { m_x.uOutputWidth = uWidth; }
    void setOutputHeight(uint64_t uHeight) { m_x.uOutputHeight = uHeight; }
    void setColorProcessingMode(SpatialScalerColorProcessingMode eMode) { m_x.eMode = eMode; }
    SpatialScalerSettings const& StandIn_Settings() const { return m_x; }

    // A new scaler (one reference, the caller's); null (and a report) when the
    // device lacks support, a format is not an 8-bit four-channel colour
    // format, a size is 0 or the input is larger than the output.
    SpatialScaler* newSpatialScaler(MTL::Device* pxDevice) const;

private:
    SpatialScalerSettings m_x;
};

class TemporalScalerDescriptor
{
public:
    static bool supportsDevice(MTL::Device* pxDevice);
};

class SpatialScaler : public NS::Object
{
public:
    ~SpatialScaler() override;
    void setColorTexture(MTL::Texture* pxTexture);
    void setOutputTexture(MTL::Texture* pxTexture);
    MTL::Texture* colorTexture() const { return m_pxColour; }
    MTL::Texture* outputTexture() const { return m_pxOutput; }
    MTL::PixelFormat colorTextureFormat() const { return m_x.eColourFormat; }
    MTL::PixelFormat outputTextureFormat() const { return m_x.eOutputFormat; }
    uint64_t inputWidth() const { return m_x.uInputWidth; }
    uint64_t inputHeight() const { return m_x.uInputHeight; }
    uint64_t outputWidth() const { return m_x.uOutputWidth; }
    uint64_t outputHeight() const { return m_x.uOutputHeight; }
    // Records the scaling; nothing (and a report) when a texture is missing,
    // has no memory, has another format than the descriptor's or is smaller
    // than its rectangle, or when the command buffer cannot take work.
    void encodeToCommandBuffer(MTL::CommandBuffer* pxBuffer);

private:
    friend class SpatialScalerDescriptor;
    explicit SpatialScaler(SpatialScalerSettings const& xSettings);
    SpatialScalerSettings m_x;
    MTL::Texture* m_pxColour = nullptr;
    MTL::Texture* m_pxOutput = nullptr;
    // The output columns' source texels and weights (shared with the
    // scalings still waiting in command buffers).
    std::shared_ptr<StandIn_ColumnSpans const> m_pxColumns;
};

// What supportsDevice answers (both true until a test says otherwise).
void StandIn_SetSupport(bool bSpatial, bool bTemporal);
// Scalers recorded into command buffers since the process started.
unsigned StandIn_EncodeCount();
}  // namespace MTLFX
