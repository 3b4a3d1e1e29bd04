#pragma once

#include <string>
#include <vector>

// A Make rule without a recipe, as compilers write dependency files:
// "targets: prerequisites", each path as given, escaped for Make, each
// prerequisite once, empty names left out.
std::string MakeRule(const std::vector<std::string>& targets, const std::vector<std::string>& prerequisites);
