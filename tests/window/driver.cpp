// Works qvxcheck.exe like a user under Wine and checks what the user sees.
// usage: window_driver QVXCHECK.EXE WORKDIR --sample ADDRESS LINE
//        [--failure ADDRESS RESULT FINDING QUESTION]... [--site QVXCHECK-SITE.EXE FAILING]
//        [--screenshots DIR]
//        window_driver --site-network QVXCHECK-SITE.EXE WORKDIR: the network buttons' report alone
// FINDING names the detail line the box shows, written out in query_checks.cpp
// by FINDING and QUESTION (with spaces as "_"), or is - for any.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/window/checks.h"

namespace {

bool parseOptions(int argc, char** argv) {
    if (argc < 3) return false;
    options.program = argv[1];
    options.workDir = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--sample" && i + 2 < argc) {
            options.sampleAddress = argv[++i];
            options.sampleLine = argv[++i];
        } else if (option == "--failure" && i + 4 < argc) {
            Failure failure;
            failure.address = argv[++i];
            failure.result = std::atoi(argv[++i]);
            failure.finding = argv[++i];
            for (char& c : failure.finding) c = c == '_' ? ' ' : c;
            failure.question = std::atoi(argv[++i]);
            options.failures.push_back(failure);
        } else if (option == "--site" && i + 2 < argc) {
            options.siteProgram = argv[++i];
            options.siteFailing = argv[++i];
        } else if (option == "--screenshots" && i + 1 < argc) {
            options.screenshotDir = argv[++i];
        } else {
            return false;
        }
    }
    return !options.sampleAddress.empty();
}


}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--site-network") {
        options.siteProgram = argv[2];
        options.workDir = argv[3];
        reportSiteNetwork();
        std::printf("%d passed, %d failed\n", passedChecks(), failedChecks());
        return failedChecks() == 0 ? 0 : 1;
    }
    if (!parseOptions(argc, argv)) {
        std::fprintf(stderr, "usage: window_driver QVXCHECK.EXE WORKDIR --sample ADDRESS LINE "
                             "[--failure ADDRESS RESULT]... [--screenshots DIR]\n");
        return 2;
    }
    std::string helpDir = options.program.substr(0, options.program.find_last_of("\\/")) + "\\tests\\window";
    // The sessions that change the registry come first, so that the wineserver's
    // periodic save has put the registry back on disk by the time the suite ends.
    RegistryValue original = readHelpRegistration();
    checkFieldHelp(helpDir);
    checkSystemColourChange(helpDir);
    if (!options.siteProgram.empty()) checkSiteHelp(helpDir);
    writeHelpRegistration(original);
    if (FILE* marker = std::fopen((options.workDir + "\\registry-restored").c_str(), "w")) std::fclose(marker);
    checkResources();
    checkFreshDialog();
    checkQueries();
    if (!options.siteProgram.empty()) {
        checkSiteResources();
        checkSiteWindow();
    }
    std::printf("%d passed, %d failed\n", passedChecks(), failedChecks());
    return failedChecks() == 0 ? 0 : 1;
}

