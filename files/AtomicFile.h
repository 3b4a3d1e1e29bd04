#pragma once

#include "files/Outcome.h"

#include <string>

#include <sys/types.h>

// A new file that takes a target's place only once it is complete. It is
// made unnamed in the target's folder (O_TMPFILE) and named at Commit;
// where the file system refuses that, it gets a name of a pattern no one
// picks (".zell-part-" and 16 random hexadecimal digits) that a fatal
// signal removes; the file is locked while the process lives and private
// until Commit, and a later file made in that folder removes such names
// whose lock is gone (SIGKILL, SIGXFSZ, an abort). Until Commit the target is untouched, and a
// file not committed goes with the object. A replaced file's mode carries over,
// and its owner and group when the process may set them.
class AtomicFile {
public:
    enum Naming { kUnnamedWherePossible, kNamed };

    explicit AtomicFile(Naming naming = kUnnamedWherePossible) : m_naming(naming) {}
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // strTarget is the final name; a symlink there is replaced, not followed.
    // Unwritable, with the reason, when no file can be made beside it.
    Outcome Create(const std::string& strTarget);
    int Fd() const { return m_fd; }
    bool IsUnnamed() const { return m_bUnnamed; }
    // Gives the file the target's name, replacing what was there.
    Outcome Commit();

private:
    bool CreateFile(const std::string& strTarget, std::string& strError);
    bool CommitFile(std::string& strError);
    bool CreateUnnamed(const std::string& strFolder, std::string& strError);
    bool CreateNamed(const std::string& strFolder, std::string& strError);
    void TakeModeOfTarget();
    bool LinkTo(const std::string& strPath) const;
    bool LinkBesideAndRename(const std::string& strFolder, std::string& strError);
    // Makes something at a fresh temporary name in strFolder with make
    // (false, errno set, when it cannot), held for the signal clean-up,
    // trying another name while one is taken; false, errno set, otherwise.
    template <class Make>
    bool ClaimTemporaryName(const std::string& strFolder, Make make);
    void ForgetName();
    void Discard();

    Naming m_naming;
    std::string m_strTarget;
    std::string m_strName;  // while the file has a name other than the target
    int m_nCleanupSlot = -1;
    int m_fd = -1;
    mode_t m_nMode = 0644;  // given at Commit
    bool m_bUnnamed = false;
};
