#pragma once
// When a bounding-volume tree's node found visible is next put to the
// occlusion test: 15 to 25 frames after uFrame, spread by the node (or leaf
// slot) and the frame. No shared state, so nodes may be tested on several
// threads at once.
#include <cstdint>

inline uint32_t Tolva_BVH_NextRetestFrame(uint32_t uFrame, uint32_t uNode)
{
    uint32_t h = (uNode + 1u) * 0x9E3779B1u ^ uFrame * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return uFrame + 15u + (h >> 1) % 11u;
}
