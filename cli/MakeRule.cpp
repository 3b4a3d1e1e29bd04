#include "cli/MakeRule.h"

#include <algorithm>

namespace {

// A path as Make reads it: as the run was given it, so that it names the
// file the makefile names, its spaces, '#' and '\' before them escaped with
// '\', its '$' doubled.
std::string MakePath(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        escaped += c == '$' ? std::string("$$") : std::string(1, c);
    }
    return escaped;
}

std::vector<std::string> MakePaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> made;
    for (const std::string& path : paths) {
        if (path.empty())
            continue;
        std::string m = MakePath(path);
        if (std::find(made.begin(), made.end(), m) == made.end())
            made.push_back(std::move(m));
    }
    return made;
}

}  // namespace

std::string MakeRule(const std::vector<std::string>& targets, const std::vector<std::string>& prerequisites)
{
    std::string rule;
    for (const std::string& target : MakePaths(targets))
        rule += (rule.empty() ? "" : " ") + target;
    rule += ":";
    for (const std::string& prerequisite : MakePaths(prerequisites))
        rule += " \\\n  " + prerequisite;
    return rule + "\n";
}
