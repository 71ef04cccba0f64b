// Loading the HTTP module on first use.
#include "platform/sdk/http_client.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace quill::platform {
namespace {

using MakeClient = HttpClient* (*)(const char*);

struct Module {
    MakeClient make = nullptr;
    std::string error;
};

// Beside the running binary (an installed game), else where the build put it. Never closed: the TLS library
// keeps its state until the process ends.
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        std::vector<std::filesystem::path> candidates;
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) candidates.push_back(exe.parent_path() / QUILL_HTTP_MODULE_NAME);
        candidates.emplace_back(QUILL_HTTP_MODULE_PATH);
        for (const std::filesystem::path& candidate : candidates) {
            void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                m.error = why ? why : "cannot be loaded";
                continue;
            }
            m.make = reinterpret_cast<MakeClient>(dlsym(handle, "quill_http_make_client"));
            if (m.make) {
                m.error.clear();
                break;
            }
            m.error = "no quill_http_make_client in " + candidate.string();
        }
        return m;
    }();
    return module;
}

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(const std::string& schemeHostPort, std::string* error) {
    const Module& module = LoadModule();
    if (!module.make) {
        if (error) *error = "the HTTP module cannot be loaded: " + module.error;
        return nullptr;
    }
    return std::unique_ptr<HttpClient>(module.make(schemeHostPort.c_str()));
}

}  // namespace quill::platform
