// URL checks and the SDL and recording backends of the URL opener.
#include "platform/device/url_opener.h"

#include <SDL.h>

#include <cctype>

#include "platform/log/log.h"

namespace quill::platform {
namespace {

// Decides whether a URL may be opened and passes accepted ones to a backend. Open calls
// IsOpenable, which matches the scheme, checks every character of the URL, then has Authority
// check the part before the first '/', '?' or '#' as a host and optional port. A refused URL is
// logged through log::Printable and goes no further. An accepted one reaches the virtual
// OpenChecked, which calls SDL or records it; the backends log it unaltered, relying on the
// character check to have kept out spaces and control characters.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is lowered, so `prefix` must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII a URL may carry unescaped (RFC 3986 reserved and unreserved characters, plus '%').
bool UrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(c) != std::string_view::npos;
}

bool HostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    return true;
}

bool Ipv6Literal(std::string_view inner) {
    if (inner.size() < 2) return false;
    for (char c : inner) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
}

bool Port(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// host[:port], no user information: "user@host" is how links disguise where they lead.
bool Authority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;
    if (!authority.empty() && authority.front() == '[') {
        // For "[::1]:8080" `close` is 4, so Ipv6Literal gets "::1" and Port gets "8080".
        size_t close = authority.find(']');
        if (close == std::string_view::npos || !Ipv6Literal(authority.substr(1, close - 1))) return false;
        std::string_view rest = authority.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && Port(rest.substr(1)));
    }
    // Splitting at the first colon also refuses an IPv6 address without brackets: "fe80::1" leaves
    // ":1" for Port, which takes digits only.
    size_t colon = authority.find(':');
    if (colon == std::string_view::npos) return HostName(authority);
    return HostName(authority.substr(0, colon)) && Port(authority.substr(colon + 1));
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    for (char c : url) {
        if (!UrlCharacter(c)) return false;
    }
    size_t end = rest.find_first_of("/?#");
    return Authority(rest.substr(0, end));
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        log::Warn("url: refused to open '{}' ({} bytes): only http and https addresses with a host open",
                  log::Printable(url, 200), url.size());
        return false;
    }
    // The copy gives the backend a null-terminated string, which a string_view does not promise
    // and SDL_OpenURL needs.
    return OpenChecked(std::string(url));
}

bool SdlUrlOpener::OpenChecked(const std::string& url) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        log::Info("url: no window, so '{}' is not opened", url);
        return false;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Error("url: cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    log::Info("url: opened '{}'", url);
    return true;
#else
    log::Error("url: this SDL cannot open '{}' (needs 2.0.14)", url);
    return false;
#endif
}

bool RecordingUrlOpener::OpenChecked(const std::string& url) {
    opened_.push_back(url);
    log::Info("url: would open '{}'", url);
    return true;
}

}  // namespace quill::platform
