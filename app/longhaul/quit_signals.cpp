/*
 * Turns four quit signals into a flag to poll; the handler just stores to a volatile sig_atomic_t,
 * which a signal handler may portably do.
 */
#include "app/longhaul/quit_signals.hpp"

#include <csignal>
#include <initializer_list>

namespace lh::app {
namespace {
volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }
}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

bool QuitRequested() { return quitRequested != 0; }

}  // namespace lh::app
