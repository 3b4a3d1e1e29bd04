#pragma once

#include <QString>

#include <string_view>

// A display controller as the window names it, in Chinese, by its
// --target name; a name it does not know as it is.
QString TargetLabel(std::string_view strName);
