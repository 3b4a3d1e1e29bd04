#pragma once

// The XDG base folders of a test run: configuration, cache, data and
// runtime folders inside one temporary folder, removed with the object, so
// what Qt and the program keep there (the file dialog's state, working
// folders) never reaches the user's own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

class ScratchXdgDirs {
public:
    ScratchXdgDirs()
    {
        std::string root = (std::filesystem::temp_directory_path() / "zell-xdg-XXXXXX").string();
        if (!::mkdtemp(root.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_root = root;
        for (const auto& [variable, name] : kFolders) {
            const std::filesystem::path path = m_root / name;
            std::filesystem::create_directory(path);
            // Qt takes a runtime folder only when its owner alone may enter it.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            ::setenv(variable, path.c_str(), 1);
        }
    }
    ~ScratchXdgDirs()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ScratchXdgDirs(const ScratchXdgDirs&) = delete;
    ScratchXdgDirs& operator=(const ScratchXdgDirs&) = delete;

private:
    static constexpr std::pair<const char*, const char*> kFolders[] = {
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };

    std::filesystem::path m_root;
};
