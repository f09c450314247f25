#pragma once
// Tolva_ObscuranceField_System: soft contact shadows for characters. Every
// rendered human character places small oriented ellipsoids (fields) along
// its torso, arms, legs and head, built from the current pose; at lighting
// time the device side darkens the ambient light of pixels near them inside
// the tile-based lighting pass. The list holds one frame's fields (at most
// kuMaxFields, later ones are dropped) and is emptied by Render.
//
// Usage, each frame on the render thread:
//     Tolva_ObscuranceField_System::AddAnimation(rxAnimation);  // per character
//     Tolva_ObscuranceField_System::Render();                   // lighting time
//
// Threads: the thread that renders animations, for AddAnimation, AddField and
// Render alike (the list is not locked); the life cycle on the main thread.
#include <cstdint>

class Tolva_Animation;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;
namespace mtl
{
class ChildCommandBuffer;
class Device;
}  // namespace mtl

// One field, 52 bytes. For a world point p, ((p - centre) . column c) is p's
// coordinate c in the field's unit space.
struct Tolva_ObscuranceField
{
    float m_afCentre[3];
    // [r][c]: component r of world axis c divided by the half extent along c.
    float m_aafScaledAxes[3][3];
    // 16 times the largest half extent: how far the field can darken a pixel.
    float m_fReach;
};
static_assert(sizeof(Tolva_ObscuranceField) == 52, "the device side reads fields of 52 bytes");

class Tolva_ObscuranceField_System
{
public:
    static constexpr uint32_t kuMaxFields = 1023;

    static void Initialise();
    static void Reset() { s_uNumberOfFields = 0; }
    static void Shutdown();

    // Appends a field (centre, half extents, axes as the matrix's columns)
    // while fewer than kuMaxFields are held. A field with a half extent that
    // is not above zero (a limb whose two bones coincide) has no unit space
    // and is skipped.
    static void AddField(Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xHalfExtents,
                         Tolva_Matrix_3x3 const& xAxes);
    // The fourteen limb fields and the head field of a skinned skeleton of
    // 77, 78 or 135 bones, in its current pose; nothing for other skeletons.
    static void AddAnimation(Tolva_Animation const& rxAnimation);
    // Hands the frame's fields to the device side (nothing without fields),
    // then empties the list.
    static void Render();
    // The fields use no render targets.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const&) { return 0; }

    static uint32_t GetNumberOfFields() { return s_uNumberOfFields; }
    static Tolva_ObscuranceField const* GetFields() { return s_pxFields; }

    // Device side: the lighting pass's obscurance child records the tile
    // stage (fields culled per screen tile) and the pixel stage from these.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Render();
    static void BakeObscuranceTileUpdateCB(mtl::ChildCommandBuffer& rxChild);
    static void BakeObscurancePixelUpdateCB(mtl::ChildCommandBuffer& rxChild);
    // Large obscurance tiles (64 pixels wide per tile group), from the
    // device's tile dimension mode at the last render.
    static bool GetTiledObscuranceTileSizes();
    // A field's three rows for the pixel stage: (scaled axis c, scaled axis
    // c . centre), so that row c . (p, -1) is p's field-space coordinate c.
    static void WriteFieldTransform(Tolva_ObscuranceField const& rxField, float aafOut[3][4]);

    // Tests only: an empty list (the records stay allocated).
    static void Test_Reset() { s_uNumberOfFields = 0; }

private:
    static inline Tolva_ObscuranceField* s_pxFields = nullptr;
    static inline uint32_t s_uNumberOfFields = 0;
};
