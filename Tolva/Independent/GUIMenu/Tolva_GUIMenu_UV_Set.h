#pragma once
// Tolva_GUIMenu_UV_Set: the texture coordinates of a menu image, four f32
// (u0, v0, u1, v1).

struct Tolva_GUIMenu_UV_Set
{
    float afUV[4] = {};
};
