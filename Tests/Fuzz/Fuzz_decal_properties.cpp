// Decal properties in their network form: the first byte picks the
// template-identifier or the decal-set form, the rest is unpacked; every
// value read back must be a finite number, and a creation record from it
// must place or refuse without fault.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Tolva_BitUnpacker xIn(pData + 1, static_cast<unsigned int>(uSize - 1));
    Tolva_Decal_Properties_Base const* pxBase = nullptr;
    Tolva_DecalTemplateID_Properties xID;
    Tolva_DecalSet_Properties xSet;
    if (pData[0] & 1)
    {
        xSet.Unpack(xIn);
        pxBase = &xSet;
        if (xSet.m_iIndex < 0 || xSet.m_iIndex > 127)
            std::abort();
    }
    else
    {
        xID.Unpack(xIn);
        pxBase = &xID;
    }
    if (!std::isfinite(pxBase->m_fScale) || !std::isfinite(pxBase->m_fRotation) || pxBase->m_fScale < 0.0f ||
        pxBase->m_fScale > 10.0f)
        std::abort();
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    if (pData[0] & 1)
        Tolva_Decal_CreationParams const xParams(Tolva_Vector_3(), xUp, xSet);
    else
        Tolva_Decal_CreationParams const xParams(Tolva_Vector_3(), xUp, Tolva_Vector_3(0.0f, 0.0f, 1.0f), xID);
    return 0;
}
