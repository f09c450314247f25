#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

Tolva_ResourceSet<Tolva_Audio_ReverbPreset, unsigned int, 6u>& Tolva_Audio_ReverbManagement::GetPresets()
{
    static Tolva_ResourceSet<Tolva_Audio_ReverbPreset, unsigned int, 6u> s_xPresets;
    return s_xPresets;
}

Tolva_Audio_ReverbPreset* Tolva_Audio_ReverbManagement::AddReverb(Tolva_String const& rxName, bool& rbExists)
{
    unsigned int const uHash = Tolva_GetHashID(rxName.c_str());
    Tolva_Audio_ReverbPreset* pxPreset = GetPresets().GetResource(uHash);
    rbExists = pxPreset != nullptr;
    if (!pxPreset)
        pxPreset = new (std::nothrow) Tolva_Audio_ReverbPreset;
    if (!pxPreset || !GetPresets().AddResource(uHash, pxPreset))
    {
        if (!rbExists)
            delete pxPreset;
        return nullptr;
    }
    return pxPreset;
}
