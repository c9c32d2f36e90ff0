// The plain name of a C++ type as players' bug reports and the automation state show it:
// "ScreenFader", not a mangled name and not "fw::ScreenFader".
#pragma once

#include <string>
#include <typeinfo>

namespace fw
{

std::string TypeName(const std::type_info& type);
template <class T> std::string TypeName() { return TypeName(typeid(T)); }

} // namespace fw
