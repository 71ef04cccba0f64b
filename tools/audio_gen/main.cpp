// quill_audio_gen: writes the game's music, nature sounds and effects as Ogg Vorbis, and prints their levels.
#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>

#include "audio_gen/audio_gen.h"
#include "audio_gen/score.h"

namespace {
// Turns the command line into GenerateOptions, runs GenerateAll and prints the table of levels
// with a closing line on count and time. Arguments are read as pairs of option and value, and
// nothing is generated until they have all been accepted. The exit code is 2 for a bad command
// line, 1 for a failed run or an unwritable report, and 0 for success.
int Usage() {
    std::fprintf(stderr,
                 "usage: quill_audio_gen --out DIR [--only NAME,NAME...] [--threads N] [--soundfont "
                 "FILE.sf2] [--report FILE]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    quill::audio_gen::GenerateOptions options;
    std::string report;  // also written to this file
    // Set before parsing, so that --soundfont can replace it.
    options.soundFont = quill::audio_gen::DefaultSoundFont();
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Each option needs a value, so a lone last argument ends in the usage text.
            if (i + 1 >= argc) return Usage();
            const std::string value = argv[++i];
            if (arg == "--out") {
                options.outDir = value;
            } else if (arg == "--only") {
                // Empty names are dropped, so "A,,B" selects A and B; a repeated --only adds to
                // the list.
                std::stringstream list(value);
                for (std::string name; std::getline(list, name, ',');)
                    if (!name.empty()) options.only.push_back(name);
            } else if (arg == "--threads") {
                // stoul throws when the value does not start with a number, and the catch below
                // turns that into the usage text.
                options.threads = static_cast<unsigned>(std::stoul(value));
            } else if (arg == "--report") {
                report = value;
            } else if (arg == "--soundfont") {
                options.soundFont = value;
            } else {
                return Usage();
            }
        }
    } catch (const std::exception&) {
        return Usage();
    }
    if (options.outDir.empty()) return Usage();
    try {
        const auto started = std::chrono::steady_clock::now();
        const auto reports = quill::audio_gen::GenerateAll(options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        char summary[96];
        std::snprintf(summary, sizeof summary, "generated %zu sounds in %.1f s\n", reports.size(), seconds);
        const std::string table = quill::audio_gen::ReportTable(reports) + summary;
        // Printed before the report file is opened, so the table still reaches the console if that
        // file cannot be written.
        std::printf("%s", table.c_str());
        if (!report.empty()) {
            std::FILE* f = std::fopen(report.c_str(), "w");
            if (!f || std::fputs(table.c_str(), f) < 0) {
                std::fprintf(stderr, "quill_audio_gen: cannot write %s\n", report.c_str());
                if (f) std::fclose(f);
                return 1;
            }
            std::fclose(f);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quill_audio_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
