#pragma once
// mtl::Shader: the compiled variations of one shader of the renderer data
// file, by 64-bit variation key. Each variation's code is a device library
// whose function "xlatMtlMain" becomes the instance's function; the kind
// comes from the shader's stage byte (0 vertex, 4 fragment, 5 compute; other
// stages have no kind). A key that comes twice keeps its first instance;
// code the device refuses gives no instance.
//
// Threads: made on the loading thread, then read only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace MTL
{
class Device;
class Function;
}  // namespace MTL
struct Tolva_RUVO_Shader;

namespace mtl
{
class Shader
{
public:
    enum : uint32_t
    {
        kuKindNone = 0,
        kuKindVertex = 1,
        kuKindFragment = 2,
        kuKindCompute = 3,
    };
    struct ShaderInstance
    {
        uint64_t m_uKey = 0;
        MTL::Function* m_pxFunction = nullptr;   // owned
        uint32_t m_uKind = kuKindNone;
    };

    Shader(MTL::Device* pxDevice, Tolva_RUVO_Shader const& rxShader);
    ~Shader();
    Shader(Shader const&) = delete;
    Shader& operator=(Shader const&) = delete;

    // Null when the key has no instance.
    ShaderInstance const* Find(uint64_t uKey) const;
    size_t GetInstanceCount() const { return m_xInstances.size(); }
    std::unordered_map<uint64_t, ShaderInstance> const& GetInstances() const { return m_xInstances; }

private:
    MTL::Device* m_pxDevice;
    std::unordered_map<uint64_t, ShaderInstance> m_xInstances;
};
}  // namespace mtl
