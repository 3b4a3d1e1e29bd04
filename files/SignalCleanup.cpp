/*
 * Keeps a fixed table of file names and deletes the held ones when a fatal signal arrives. Hold
 * fills a free slot and puts the handlers in place for the first name; Release frees the slot and
 * restores the former handlers after the last. The handler reads the same table, so each slot's
 * flag tells whether its name may be used.
 */
#include "files/SignalCleanup.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kMaxPath = 4096;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Written only outside the handler; the handler reads a slot's name only
// while its flag is set.
char g_names[kSlots][kMaxPath];
volatile std::sig_atomic_t g_bHeld[kSlots];
int g_nHeld = 0;
struct sigaction g_old[kSignalCount];
bool g_bInstalled[kSignalCount];

int IndexOf(int nSignal)
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == nSignal)
            return i;
    }
    return -1;
}

// Only async-signal-safe calls: unlink, sigaction, raise.
void OnFatalSignal(int nSignal)
{
    for (int i = 0; i < kSlots; ++i) {
        if (g_bHeld[i])
            unlink(g_names[i]);
    }
    const int n = IndexOf(nSignal);
    if (n >= 0)
        sigaction(nSignal, &g_old[n], nullptr);
    // The signal is blocked while its handler runs, so this raise takes effect on return, under
    // the action just restored.
    raise(nSignal);
}

void Install()
{
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction old {};
        sigaction(kSignals[i], nullptr, &old);
        // An ignored signal ends nothing, so it needs no cleanup.
        g_bInstalled[i] = old.sa_handler != SIG_IGN && sigaction(kSignals[i], &action, &g_old[i]) == 0;
    }
}

void Uninstall()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_bInstalled[i])
            sigaction(kSignals[i], &g_old[i], nullptr);
        g_bInstalled[i] = false;
    }
}

}  // namespace

int SignalCleanup::Hold(const std::string& strPath)
{
    if (strPath.size() >= kMaxPath)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_bHeld[i])
            continue;
        // The name is complete before the flag is set; the other way round, a signal in between
        // could unlink a half-written path.
        std::memcpy(g_names[i], strPath.c_str(), strPath.size() + 1);
        if (g_nHeld++ == 0)
            Install();
        g_bHeld[i] = 1;
        return i;
    }
    return -1;
}

void SignalCleanup::Release(int nSlot)
{
    if (nSlot < 0 || nSlot >= kSlots || !g_bHeld[nSlot])
        return;
    // The flag is cleared first, so the handler no longer unlinks this name.
    g_bHeld[nSlot] = 0;
    if (--g_nHeld == 0)
        Uninstall();
}
