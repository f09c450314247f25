#pragma once
// Metal stand-in: the system's GPU device, as far as the application shell
// needs it at launch (the view is made with it).
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
enum class PixelFormat : unsigned
{
    Invalid = 0,
    RGBA8Unorm = 70,
    BGRA8Unorm = 80,
};

struct ClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

class Device : public NS::Object
{
public:
    Device() : NS::Object("MTLDevice") {}
    char const* name() const { return "Stand-in GPU"; }
};

// A new device (one reference, the caller's); this host always has one.
inline Device* CreateSystemDefaultDevice() { return new Device; }
}  // namespace MTL
