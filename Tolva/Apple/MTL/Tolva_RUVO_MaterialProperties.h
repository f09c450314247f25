#pragma once
// Tolva_RUVO_MaterialProperties / Tolva_RUVO_WaterProperties: a material's
// immutable GPU constants (Tolva_RUVO_StaticMaterialConstants, and for water
// materials Tolva_RUVO_WaterParams), built from the material record. A
// rebuild replaces the block; old blocks go through the device's deferred
// deleter. Without a device no block exists and binding binds nothing.
//
// Threads: built and rebuilt on the loading path; render workers only bind.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"

struct Tolva_MaterialResponse;

class Tolva_RUVO_MaterialProperties
{
public:
    explicit Tolva_RUVO_MaterialProperties(Tolva_MaterialResponse const& rxMaterial) { Rebuild(rxMaterial); }
    void Rebuild(Tolva_MaterialResponse const& rxMaterial);
    static Tolva_RUVO_StaticMaterialConstants MakeConstants(Tolva_MaterialResponse const& rxMaterial);
    mtl::ImmutableConstantBuffer_Base const* GetConstantBuffer() const { return m_pxBlock.get(); }

private:
    std::unique_ptr<mtl::ImmutableConstantBuffer<Tolva_RUVO_StaticMaterialConstants>,
                    mtl::DeferredDeleteResource::PtrDeleter>
        m_pxBlock;
};

class Tolva_RUVO_WaterProperties
{
public:
    explicit Tolva_RUVO_WaterProperties(Tolva_MaterialResponse const& rxMaterial) { Rebuild(rxMaterial); }
    void Rebuild(Tolva_MaterialResponse const& rxMaterial);
    static Tolva_RUVO_WaterParams MakeConstants(Tolva_MaterialResponse const& rxMaterial);
    mtl::ImmutableConstantBuffer_Base const* GetConstantBuffer() const { return m_pxBlock.get(); }

private:
    std::unique_ptr<mtl::ImmutableConstantBuffer<Tolva_RUVO_WaterParams>, mtl::DeferredDeleteResource::PtrDeleter>
        m_pxBlock;
};
