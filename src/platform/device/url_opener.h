// UrlOpener: opens web addresses in the system browser, refusing anything that is not an http(s) URL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill::platform {

// Addresses can come from outside (remote settings, string tables), so Open accepts only an http:// or
// https:// URL with a host and nothing a shell or a file opener could read as something else; everything
// else is refused and logged. Backends only see URLs that passed.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the URL was accepted and handed to the backend, and the backend reported success.
    bool Open(std::string_view url);

    // The check Open applies: scheme http or https (any case), then a host (a name, an IPv4 address or a
    // bracketed IPv6 address) with an optional port, then an optional path, query or fragment; no spaces,
    // control characters or characters a URL must escape.
    static bool IsOpenable(std::string_view url);

protected:
    virtual bool OpenChecked(const std::string& url) = 0;
};

// The desktop backend: SDL_OpenURL (the desktop's default browser). Only while SDL's video subsystem is
// up, i.e. a window is open: headless runs and tests never start a browser.
class SdlUrlOpener final : public UrlOpener {
protected:
    bool OpenChecked(const std::string& url) override;
};

// Records what would have been opened (tests, headless runs).
class RecordingUrlOpener final : public UrlOpener {
public:
    const std::vector<std::string>& Opened() const { return opened_; }

protected:
    bool OpenChecked(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace quill::platform
