#include "game/framework/SystemUrlOpener.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

#include <SDL.h>

extern char** environ;

namespace Pim::Utils {

SystemUrlOpener::SystemUrlOpener() : program("xdg-open"), askSdl(true) {}

SystemUrlOpener::SystemUrlOpener(std::string program) : program(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    CollectFinished();
}

SystemUrlOpener& SystemUrlOpener::Shared() {
    static SystemUrlOpener opener;
    return opener;
}

void SystemUrlOpener::CollectFinished() {
    std::erase_if(running, [](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        // Gone (or not ours any more): forget it. Still running: ask again later.
        return result != 0;
    });
}

bool SystemUrlOpener::Open(std::string_view url) {
    CollectFinished();
    if (!IsOpenableWebAddress(url)) {
        return false;
    }
    std::string address(url);
    if (askSdl) {
        return SDL_OpenURL(address.c_str()) == 0;
    }
    // An argument vector, never a shell: the address reaches the opener as one argument, byte for
    // byte, whatever it contains.
    char* const argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    running.push_back(child);
    return true;
}

}  // namespace Pim::Utils
