// The URL opener's gate: only http(s) addresses with a host reach the backend.
#include "platform/device/url_opener.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace quill::platform {
namespace {

struct UrlCase {
    std::string url;
    bool opens;
};

const std::vector<UrlCase> UrlCases = {
    {"https://example.com", true},
    {"http://example.com/", true},
    {"https://play.example.com/store/apps/details?id=com.example.pet&hl=ja", true},
    {"HTTPS://Example.COM/Path#top", true},
    {"https://example.com:8443/x", true},
    {"http://192.168.1.20/", true},
    {"https://[::1]:8080/", true},
    {"https://example.com/a%20b", true},
    // not a web address
    {"", false},
    {"example.com", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com/", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.com", false},
    {"httpx://example.com", false},
    {"https:/example.com", false},
    {" https://example.com", false},
    // no host, or a host that is not one
    {"https://", false},
    {"https:///etc/passwd", false},
    {"https://?q=1", false},
    {"https://-rf/", false},
    {"https://user@example.com/", false},
    {"https://example.com:/", false},
    {"https://example.com:80a/", false},
    {"https://[::1/", false},
    // characters a URL cannot carry, that a shell or a log could read
    {"https://example.com/a b", false},
    {"https://example.com/\n--help", false},
    {"https://example.com/`id`", false},
    {"https://example.com/\"x\"", false},
    {"https:\\\\example.com", false},
    {std::string("https://a.com/\0x", 16), false},
};

TEST(UrlOpener, OpensOnlyWebAddressesWithAHost) {
    for (const UrlCase& c : UrlCases) {
        SCOPED_TRACE(c.url);
        RecordingUrlOpener opener;
        log::ClearRecentLines();
        EXPECT_EQ(opener.Open(c.url), c.opens);
        if (c.opens) {
            EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.url});
            continue;
        }
        EXPECT_TRUE(opener.Opened().empty());
        ASSERT_FALSE(log::RecentLines().empty());
        EXPECT_EQ(log::RecentLines().back().level, log::Level::Warn);
        EXPECT_EQ(log::RecentLines().back().text.find('\n'), std::string::npos);  // no forged log lines
    }
}

}  // namespace
}  // namespace quill::platform
