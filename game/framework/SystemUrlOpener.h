#pragma once

// SystemUrlOpener: the browser of the machine the game runs on. The default one asks SDL when the
// build has SDL, and otherwise starts the desktop's opener program, xdg-open; one made with a
// program always starts that program. A program gets the address as its one argument, directly
// and without a shell, and is not waited for; finished opener processes are collected on later
// calls and when the opener is destroyed.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "game/framework/IUrlOpener.h"

namespace Pim::Utils {

class SystemUrlOpener final : public IUrlOpener {
public:
    SystemUrlOpener();
    // `program` is looked up on PATH when it has no slash.
    explicit SystemUrlOpener(std::string program);
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool Open(std::string_view url) override;

    // The one the game uses unless a component is given another.
    static SystemUrlOpener& Shared();

private:
    void CollectFinished();

    std::string program;
    bool askSdl = false;
    std::vector<pid_t> running;
};

}  // namespace Pim::Utils
