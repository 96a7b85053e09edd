// The program's version, one text for the banner, the Info screen, the
// --version line and the manual page. It comes from the project's VERSION in
// the top CMakeLists.txt, which the build passes as VORN_VERSION to every
// source that links vorn_base.
#pragma once

#include <string_view>

#ifndef VORN_VERSION
#error "VORN_VERSION is set by the build from the project's VERSION"
#endif

namespace vorn {

inline constexpr std::string_view kVersion = VORN_VERSION;

}  // namespace vorn
