#pragma once
// Tolva_Decal_Handler: the drawer of clipped decal strips. It owns one
// polymorphic object (its chain of strip buffers), deleted with it; strip
// intake and drawing are the platform's (this platform draws none).
//
// Threads: main thread only.
#include <cstdint>
#include <memory>

class Tolva_SphericalHarmonics_Order2_RGB;
struct Tolva_Decal_Vertex;
struct Tolva_Decal_Template;

// Base of what a handler owns.
class Tolva_Decal_HandlerData
{
public:
    virtual ~Tolva_Decal_HandlerData() = default;
};

class Tolva_Decal_Handler
{
public:
    explicit Tolva_Decal_Handler(std::unique_ptr<Tolva_Decal_HandlerData> pxData = nullptr) : m_pxData(std::move(pxData))
    {
    }
    virtual ~Tolva_Decal_Handler() = default;
    Tolva_Decal_Handler(Tolva_Decal_Handler const&) = delete;
    Tolva_Decal_Handler& operator=(Tolva_Decal_Handler const&) = delete;

    virtual void Platform_Render();
    void Platform_AddStrip(Tolva_Decal_Vertex const* pxVertices, uint32_t uCount,
                           Tolva_SphericalHarmonics_Order2_RGB const& rxLighting, Tolva_Decal_Template const* pxTemplate);

    Tolva_Decal_HandlerData* GetData() const { return m_pxData.get(); }
    // Frees its strip buffers.
    void DropBufferChain() { m_pxData.reset(); }

private:
    std::unique_ptr<Tolva_Decal_HandlerData> m_pxData;
};
