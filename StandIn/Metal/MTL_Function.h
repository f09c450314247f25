#pragma once
// Metal stand-in: a shader function of a library.
//
// Threads: any thread.
#include <string>
#include <utility>

#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Function : public NS::Object
{
public:
    explicit Function(std::string szName) : NS::Object("MTLFunction"), m_szName(std::move(szName)) {}
    std::string const& name() const { return m_szName; }

private:
    std::string m_szName;
};
}  // namespace MTL
