// The automation script parser: any text parses or names its bad line, and every number it keeps fits.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "fuzz_target.h"
#include "platform/app/script.h"

QUILL_FUZZ_TARGET(script) {
    const auto result =
        quill::platform::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.error && (!result.commands.empty() || result.error->rfind("line ", 0) != 0)) std::abort();
    for (const auto& command : result.commands) {
        for (double n : command.numbers) {
            if (!std::isfinite(n) || std::fabs(n) > 3.2e9) std::abort();
        }
    }
    return 0;
}
