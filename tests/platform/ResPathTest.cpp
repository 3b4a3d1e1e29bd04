#include "platform/ResPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kAliases[] = "fonts/zell-fonts.conf";

// Sets or clears $ZELL_RES_DIR for one scope; the other tests of the
// process find the aliases through the value CTest gives.
class ResDirEnv {
public:
    explicit ResDirEnv(const char* pszValue)
    {
        if (const char* pOld = std::getenv("ZELL_RES_DIR"))
            m_old = pOld;
        if (pszValue)
            ::setenv("ZELL_RES_DIR", pszValue, 1);
        else
            ::unsetenv("ZELL_RES_DIR");
    }
    ~ResDirEnv()
    {
        if (m_old)
            ::setenv("ZELL_RES_DIR", m_old->c_str(), 1);
        else
            ::unsetenv("ZELL_RES_DIR");
    }
    ResDirEnv(const ResDirEnv&) = delete;
    ResDirEnv& operator=(const ResDirEnv&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(ResPath, EnvironmentDirectoryComesFirst)
{
    const fs::path dir = fs::temp_directory_path() / ("zell-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / kAliases) << "<fontconfig/>\n";
    std::string found;
    {
        const ResDirEnv env(dir.c_str());
        found = FindResFile(kAliases);
    }
    fs::remove_all(dir);
    EXPECT_EQ(found, (dir / kAliases).string());
}

// Without the environment only the executable's own folders count, and
// this test's has no res/ beside it: the source tree the build came from is
// never looked at, so an installed program cannot pick up a stale checkout.
TEST(ResPath, OtherwiseLooksOnlyBesideTheExecutable)
{
    for (const char* pszValue : {static_cast<const char*>(nullptr), "", "/nonexistent-zell-res"}) {
        const ResDirEnv env(pszValue);
        EXPECT_EQ(FindResFile(kAliases), "") << (pszValue ? pszValue : "unset");
    }
}

}  // namespace
