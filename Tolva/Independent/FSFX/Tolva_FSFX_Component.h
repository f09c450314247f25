#pragma once
// Tolva_FSFX_Component: one component of a full-screen effect template, as
// the game's own components derive from it. Placeholder until the
// component family is built: it holds only the operations the game's
// components override, and nothing creates components from templates yet.
// Project_CreateOfType is the game's hook for the types it owns (1000 and
// up); the neutral hook answers null.
//
// Threads: main thread only.
class Tolva_RecordReader;

class Tolva_FSFX_Component
{
public:
    virtual ~Tolva_FSFX_Component() = default;
    // A new component with the same fields (null when out of memory).
    virtual Tolva_FSFX_Component* CreateCopy() const = 0;
    virtual void Platform_Render() const {}
    virtual unsigned int GetType() const = 0;
    // The component's own record after the template's component header,
    // which gave the version and the record's size in bytes. False for a
    // record that runs past its size or the bytes left.
    virtual bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) = 0;
    virtual unsigned int GetNumTextures() const { return 0; }
    virtual int GetTextureIndex(unsigned int /*uTexture*/) const { return -1; }
    virtual char const* GetTextureName(unsigned int /*uTexture*/) const { return ""; }
    virtual bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const = 0;

    // The game's component of that type, or null for a type it does not own.
    static Tolva_FSFX_Component* Project_CreateOfType(unsigned int uType);
};
