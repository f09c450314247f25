#pragma once
// Tolva_RUVO_DRS: the table of dynamic-resolution scales. Only the table
// exists so far (one full-resolution entry on this platform); the controller
// that moves the index is still to be built here.
//
// Threads: main thread only (the render front end's frame steps).
#include <cstdint>

struct Tolva_RUVO_DRS_Scale
{
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
};

class Tolva_RUVO_DRS
{
public:
    static constexpr uint32_t kuMaxScales = 20;
    // Entries past the table answer the full resolution.
    static float GetScaleWidth(uint32_t uIndex) { return uIndex < kuMaxScales ? s_axScales[uIndex].m_fWidth : 1.0f; }
    static float GetScaleHeight(uint32_t uIndex) { return uIndex < kuMaxScales ? s_axScales[uIndex].m_fHeight : 1.0f; }
    static uint32_t GetCurrentIndex() { return s_uCurrentIndex; }

    static inline Tolva_RUVO_DRS_Scale s_axScales[kuMaxScales];
    static inline uint32_t s_uScaleCount = 1;
    static inline uint32_t s_uCurrentIndex = 0;
};
