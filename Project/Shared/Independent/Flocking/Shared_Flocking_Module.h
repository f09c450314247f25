#pragma once
// Shared_Flocking_Module: the flocks' module slot in the module host. The
// flocks are reached directly by their users, so the module takes part in
// nothing: it only gives its name.
//
// Threads: main thread only.
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"

class Shared_Flocking_Module : public Shared_Modules_Definition
{
public:
    static constexpr char const* kszName = "Flocking";
    char const* GetName() const override { return kszName; }
};
