/*
 * Turns the code blobs of one shader into Metal functions in a map by variation key, and releases
 * them on destruction. The constructor does all the building; afterwards the map does not change,
 * so pointers from Find last as long as the Shader.
 */
#include "Tolva/Apple/MTL/mtl_Shader.h"

#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/Metal/MTL_Library.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"

mtl::Shader::Shader(MTL::Device* pxDevice, Tolva_RUVO_Shader const& rxShader) : m_pxDevice(pxDevice)
{
    uint32_t const uKind = rxShader.m_uKind == 0   ? kuKindVertex
                           : rxShader.m_uKind == 4 ? kuKindFragment
                           : rxShader.m_uKind == 5 ? kuKindCompute
                                                   : kuKindNone;
    // With no device the map stays empty and Find returns null for every key.
    if (!m_pxDevice)
        return;
    for (auto const& pxCode : rxShader.m_apxCode)
    {
        // Testing the key before compiling saves the work and avoids a second function that the
        // map would refuse and nobody would release.
        if (!pxCode || m_xInstances.count(pxCode->m_uVariantKey) != 0)
            continue;
        MTL::Library* pxLibrary = m_pxDevice->newLibrary(pxCode->m_aucCode.data(), pxCode->m_aucCode.size());
        if (!pxLibrary)
            continue;
        MTL::Function* pxFunction = pxLibrary->newFunction("xlatMtlMain");
        // Released before the null test, so the library reference is dropped on both outcomes.
        pxLibrary->release();
        if (!pxFunction)
            continue;
        m_xInstances.emplace(pxCode->m_uVariantKey, ShaderInstance{pxCode->m_uVariantKey, pxFunction, uKind});
    }
}

mtl::Shader::~Shader()
{
    for (auto& rxEntry : m_xInstances)
        if (rxEntry.second.m_pxFunction)
            rxEntry.second.m_pxFunction->release();
}

mtl::Shader::ShaderInstance const* mtl::Shader::Find(uint64_t uKey) const
{
    auto it = m_xInstances.find(uKey);
    return it == m_xInstances.end() ? nullptr : &it->second;
}
