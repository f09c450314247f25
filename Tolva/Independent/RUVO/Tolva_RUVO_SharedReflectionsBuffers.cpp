#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"

#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

void Tolva_RUVO_SharedReflectionsBuffers::ResizeBuffersIfRequired()
{
    s_uSizedForQuality = Tolva_GraphicsOptions::s_xCurrentOptions.m_uSSReflectionsQuality;
}
