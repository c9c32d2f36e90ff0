/*
 * Demangles a type's name and cuts the qualifiers in front of it.
 */
#include "framework/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace fw
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces, but keep template arguments whole.
    const size_t angle = name.find('<');
    // Searching backwards from the "<" skips any "::" inside template arguments:
    // "fw::Box<eng::Text>" becomes "Box<eng::Text>".
    const size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace fw
