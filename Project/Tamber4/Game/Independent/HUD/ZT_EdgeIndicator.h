#pragma once
// ZT_EdgeIndicator: the arrow on the radar's rim that points at a dot lying
// outside the circle. Owned by its dot (ZT_MapDot::m_pxEdgeIndicator); the
// radar makes and refreshes it.
//
// Threads: main thread only.

class ZT_EdgeIndicator
{
public:
    unsigned int m_eIcon = 0;         // stored widget; 0: none
    float m_fAngle = 0.0f;            // 0..1 of a turn from the screen's up
    float m_fAlpha = 0.0f;            // 0..1
    bool m_bTagConditional = false;   // shown only while the dot is tagged
    bool m_bFixedOrientation = false; // the icon does not turn with the angle
};
