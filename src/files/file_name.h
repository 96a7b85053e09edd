// File names as the status line and the Info screen show them.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The part of name after its last "/". Names are taken as given: ":" and "\"
// are ordinary characters of a Linux file name.
std::string_view LeafName(std::string_view name);

// The leaf name with a-z in upper case, for display only: the file is opened
// under the name as typed, since names are case-sensitive.
std::string DisplayLeafName(std::string_view name);

}  // namespace vorn
