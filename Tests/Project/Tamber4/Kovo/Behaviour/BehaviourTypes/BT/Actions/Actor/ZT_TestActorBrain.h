#pragma once
// An actor brain for the action tests, owned by a soldier of the given guid
// (no actor exists behind it unless a test makes one).
//
//   using Brain = ZT_TestActorBrain<8200>;
//   Brain xBrain;   // xBrain.GetOwnerGuid() == 8200
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

template <unsigned int GUID>
struct ZT_TestActorOwner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = GUID;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};

template <unsigned int GUID>
struct ZT_TestActorBrain : Kovo_Project_Brain
{
    ZT_TestActorBrain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline ZT_TestActorOwner<GUID> s_xOwner;
};
