// pim-collector: runs the Collector until SIGINT or SIGTERM. See README.md.

#include <fstream>
#include <iostream>
#include <pthread.h>
#include <signal.h>
#include <string_view>
#include <vector>

#include "tools/collector/Collector.h"
#include "tools/collector/CollectorCommandLine.h"

// Turns the arguments into options, opens the event sink, starts the collector and then sleeps
// until a stop signal arrives. Events go to the chosen stream while every diagnostic goes to
// standard error, so the two never mix on standard output. The exit code is 2 for bad arguments, 1
// when the output file or the collector cannot be started, and 0 after help or a normal stop.
int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = pim::tools::ParseCollectorCommandLine(arguments);
    if (!parsed.Options) {
        std::cerr << "pim-collector: " << parsed.Error << "\n";
        return 2;
    }
    const pim::tools::CollectorCommandLine& options = *parsed.Options;
    if (options.Help) {
        std::cout << pim::tools::CollectorUsageText();
        return 0;
    }

    // Declared before the collector, which writes through a reference to it, so it is destroyed
    // after the collector.
    std::ofstream file;
    const bool toStandardOutput = options.OutputPath.empty() || options.OutputPath == "-";
    if (!toStandardOutput) {
        file.open(options.OutputPath, std::ios::app);
        if (!file) {
            std::cerr << "pim-collector: cannot open " << options.OutputPath << " for writing\n";
            return 1;
        }
    }
    std::ostream& events = toStandardOutput ? std::cout : file;

    // The signals are taken by sigwait below, so every thread, the server's included (they
    // inherit this mask), leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must precede Start, since threads inherit the mask at creation. A signal that arrives before
    // sigwait stays pending and ends the wait at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a closed pipe or socket then fails with EPIPE instead of killing the process.
    signal(SIGPIPE, SIG_IGN);

    pim::tools::Collector collector(options.Settings, events, &std::cerr);
    std::string error;
    const auto port = collector.Start(error);
    if (!port) {
        std::cerr << "pim-collector: " << error << "\n";
        return 1;
    }
    std::cerr << "pim-collector: listening on " << collector.EventsUrl() << std::endl;
    if (!options.PortFile.empty()) {
        std::ofstream portFile(options.PortFile, std::ios::trunc);
        portFile << *port << "\n";
        // A failure here is only reported; the collector keeps running.
        if (!portFile) {
            std::cerr << "pim-collector: cannot write the port to " << options.PortFile << "\n";
        }
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    collector.Stop();
    const pim::tools::CollectorCounts counts = collector.Counts();
    std::cerr << "pim-collector: stopped after " << counts.Requests
              << " requests: " << counts.Events << " events in " << counts.Batches
              << " batches written, " << counts.Rejected << " rejected, " << counts.Refused
              << " refused, " << counts.Dropped << " dropped" << std::endl;
    return 0;
}
