#pragma once
// Tolva_Animation_MaterialCallback: lets the owner of an animation change the
// albedo tint and self-illumination its materials are drawn with (damage
// flashes, team colours). The defaults change nothing.
//
// Threads: called by render code; implementations only read their own state.
class Tolva_Animation;
class Tolva_RGBA;
struct Tolva_MaterialResponse;

class Tolva_Animation_MaterialCallback
{
public:
    virtual ~Tolva_Animation_MaterialCallback() = default;
    virtual void ModifyAlbedo(Tolva_Animation const&, Tolva_MaterialResponse const&, Tolva_RGBA&) const {}
    virtual void ModifySelfIllumination(Tolva_Animation const&, Tolva_MaterialResponse const&, float&,
                                        Tolva_RGBA&) const
    {
    }
    // A copy for a copied animation that owns its callback; null when the
    // kind cannot be copied (the copy then has none).
    virtual Tolva_Animation_MaterialCallback* Clone() const { return nullptr; }
};
