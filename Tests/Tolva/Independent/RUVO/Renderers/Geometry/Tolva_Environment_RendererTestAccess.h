#pragma once
// Test-only reach into Tolva_Environment_Renderer: a material-cache lookup
// with a given hash, and a hook a cache fill calls between its two stores.
// Tolva_Environment_Renderer::Test_Reset puts everything back.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"

class Tolva_Environment_RendererTestAccess
{
public:
    using R = Tolva_Environment_Renderer;
    static R::Material LookUp(unsigned int uStrip, unsigned int uLayer, uint32_t uHash)
    {
        return R::LookUpMaterial(uStrip, uLayer, uHash);
    }
    static void SetBetweenCacheStores(void (*pfnHook)(unsigned int, unsigned int)) { R::s_pfnBetweenCacheStores = pfnHook; }
};
