// A string table file of any content: loading it never throws, and formatting its texts never fails.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "platform/l10n/string_tables.h"

// The same bytes are used twice: as the file of table "t" for locale "en", from which a text is
// looked up, and directly as a format template with two variables set. Results are ignored, so
// only a crash, an escaping exception or a sanitizer report counts as a failure.
QUILL_FUZZ_TARGET(string_table) {
    namespace fs = std::filesystem;
    // Made once per process and reused for every input; the process id keeps parallel runs apart.
    static const fs::path dir =
        fs::temp_directory_path() / ("quill-fuzz-strings-" + std::to_string(::getpid()));
    fs::create_directories(dir / "en");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tables load it. Truncation removes the tail of a longer previous input.
    std::ofstream(dir / "en" / "t.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    quill::platform::StringTables tables(dir, "en");
    tables.Global().Set("name", std::string("Pip"));
    tables.Global().Set("numberOfDays", int64_t{3});
    (void)tables.GetLocalizedString("t", "Rabbit");
    (void)quill::platform::SmartFormat(std::string(reinterpret_cast<const char*>(data), size),
                                       tables.Global());
    return 0;
}
