#pragma once
// Tolva_GUI_Parameter: a named value of the light GUI layer bound to code.
// Elements print parameters and GUI flow graphs read and set them; the name
// lives only as the key of the system's parameter table.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_GUI_Parameter
{
public:
    enum TYPE : int
    {
        TYPE_CODE_CALLBACK = 1,
    };

    Tolva_GUI_Parameter(char const*, TYPE eType) : m_eType(eType) {}
    Tolva_GUI_Parameter(Tolva_GUI_Parameter const&) = delete;
    Tolva_GUI_Parameter& operator=(Tolva_GUI_Parameter const&) = delete;
    virtual ~Tolva_GUI_Parameter() = default;
    virtual void Set(Tolva_Any_Type const& rxValue) = 0;
    virtual void Get(Tolva_Any_Type& rxValue) const = 0;

    TYPE GetType() const { return m_eType; }

private:
    TYPE m_eType;
};

// A parameter whose value lives in code: a setter and a getter callback, each
// optional (a missing one makes its call do nothing).
class Tolva_GUI_Parameter_CodeCallback final : public Tolva_GUI_Parameter
{
public:
    typedef Tolva_Callback_Base<void, Tolva_Any_Type const&> Setter;
    typedef Tolva_Callback_Base<void, Tolva_Any_Type&> Getter;

    Tolva_GUI_Parameter_CodeCallback(char const* szName, Setter const* pxSetter, Getter const* pxGetter)
        : Tolva_GUI_Parameter(szName, TYPE_CODE_CALLBACK)
    {
        m_xSetter.SetCallback(pxSetter);
        m_xGetter.SetCallback(pxGetter);
    }
    void Set(Tolva_Any_Type const& rxValue) override { m_xSetter.Execute(rxValue); }
    void Get(Tolva_Any_Type& rxValue) const override { m_xGetter.Execute(rxValue); }

private:
    Tolva_Callback_Wrapper<void, Tolva_Any_Type const&> m_xSetter;
    Tolva_Callback_Wrapper<void, Tolva_Any_Type&> m_xGetter;
};
