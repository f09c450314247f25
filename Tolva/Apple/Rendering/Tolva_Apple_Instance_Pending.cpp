// PLACEHOLDER, DELETED AT MERGE: stands in for Tolva_Apple_Instance.cpp until the instance device side is merged.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

// Gives the instance system platform hooks that do no device work: most are empty, and the
// instance stream is ordinary memory that nothing here draws from.
void Tolva_Instance_System::Platform_Initialise() {}
void Tolva_Instance_System::Platform_PostLoadInitialise() {}
void Tolva_Instance_System::Platform_Reset() {}
void Tolva_Instance_System::Platform_Shutdown() {}
// The vector is static, so the pointer outlives the call, but a later call that grows the capacity
// can move it. A capacity of 0 gives null and 0 entries.
void* Tolva_Instance_System::Platform_MapInstanceStream(uint32_t& ruEntries)
{
    static std::vector<Tolva_Instance_StreamEntry> s_xStream;
    s_xStream.resize(GetInstanceStreamCapacity());
    ruEntries = static_cast<uint32_t>(s_xStream.size());
    return s_xStream.empty() ? nullptr : s_xStream.data();
}
void Tolva_Instance_System::Platform_UnmapInstanceStream() {}
void Tolva_Instance_System::Platform_MainThreadPreUpdate() {}
void Tolva_Instance_System::Platform_RenderNormal() {}
void Tolva_Instance_System::Platform_RenderNormal_Thread(uint32_t) {}
void Tolva_Instance_System::Platform_RenderDecals() {}
void Tolva_Instance_System::Platform_RenderClear() {}
bool Tolva_Instance_System::ShouldTessellateInstanceAtDistance(uint32_t) { return false; }
