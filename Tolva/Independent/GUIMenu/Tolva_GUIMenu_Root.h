#pragma once
// Tolva_GUIMenu_Root: a menu object as the touch mappings see it: flags (bit
// 0 hidden), its parent, its screen rectangle, its owner page, its container
// items and its modifiers. The menu system that builds these from menu data
// is still to come; until then objects exist only where code makes them.
//
// Threads: main thread.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <vector>

class Tolva_GUIMenu_Root
{
public:
    static constexpr unsigned int kuFlagHidden = 1;

    struct Modifier
    {
        unsigned int uType;
        unsigned int uState;
    };

    virtual ~Tolva_GUIMenu_Root() = default;

    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    Tolva_GUIMenu_Root* GetParent() const { return m_pxParent; }
    void SetParent(Tolva_GUIMenu_Root* pxParent) { m_pxParent = pxParent; }
    // The object's rectangle on screen, pixels.
    virtual Tolva_Bounding_Rectangle GetVirtualScreenRect() const { return m_xRect; }
    void SetVirtualScreenRect(Tolva_Bounding_Rectangle const& xRect) { m_xRect = xRect; }
    // Where the object hangs from its position, as fractions of its size
    // ((0, 0) its top left corner, (0.5, 0.5) its centre).
    Tolva_Vector_2 GetPivot() const { return m_xPivot; }
    void SetPivot(Tolva_Vector_2 const& xPivot) { m_xPivot = xPivot; }
    // The page (hash) that owns the object, 0 when none.
    unsigned int FindOwnerMenu() const { return m_uOwnerPage; }
    void SetOwnerMenu(unsigned int uPageHash) { m_uOwnerPage = uPageHash; }
    // A container's child item; null beyond its items.
    Tolva_GUIMenu_Root* GetContainerItem(unsigned int uIndex) const
    {
        return uIndex < m_apxItems.size() ? m_apxItems[uIndex] : nullptr;
    }
    unsigned int GetNumContainerItems() const { return static_cast<unsigned int>(m_apxItems.size()); }
    void AddContainerItem(Tolva_GUIMenu_Root* pxItem) { m_apxItems.push_back(pxItem); }
    // The first modifier of a type, or null.
    Modifier const* FindModifier(unsigned int uType) const
    {
        for (Modifier const& xModifier : m_axModifiers)
            if (xModifier.uType == uType)
                return &xModifier;
        return nullptr;
    }
    void AddModifier(Modifier const& xModifier) { m_axModifiers.push_back(xModifier); }

private:
    unsigned int m_uFlags = 0;
    Tolva_GUIMenu_Root* m_pxParent = nullptr;
    Tolva_Bounding_Rectangle m_xRect;
    Tolva_Vector_2 m_xPivot;
    unsigned int m_uOwnerPage = 0;
    std::vector<Tolva_GUIMenu_Root*> m_apxItems;
    std::vector<Modifier> m_axModifiers;
};
