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

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerCases, OpensOnlyWebAddressesWithAHost) {
    const UrlCase& c = GetParam();
    RecordingUrlOpener opener;
    log::ClearRecentLines();
    EXPECT_EQ(opener.Open(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.url});
    } else {
        EXPECT_TRUE(opener.Opened().empty());
        ASSERT_FALSE(log::RecentLines().empty());
        EXPECT_EQ(log::RecentLines().back().level, log::Level::Warn);
        EXPECT_EQ(log::RecentLines().back().text.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlOpenerCases,
    ::testing::Values(UrlCase{"https://example.com", true}, UrlCase{"http://example.com/", true},
                      UrlCase{"https://play.example.com/store/apps/details?id=com.example.pet&hl=ja", true},
                      UrlCase{"HTTPS://Example.COM/Path#top", true},
                      UrlCase{"https://example.com:8443/x", true}, UrlCase{"http://192.168.1.20/", true},
                      UrlCase{"https://[::1]:8080/", true}, UrlCase{"https://example.com/a%20b", true},
                      // not a web address
                      UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"ftp://example.com/", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"mailto:someone@example.com", false}, UrlCase{"httpx://example.com", false},
                      UrlCase{"https:/example.com", false}, UrlCase{" https://example.com", false},
                      // no host, or a host that is not one
                      UrlCase{"https://", false}, UrlCase{"https:///etc/passwd", false},
                      UrlCase{"https://?q=1", false}, UrlCase{"https://-rf/", false},
                      UrlCase{"https://user@example.com/", false}, UrlCase{"https://example.com:/", false},
                      UrlCase{"https://example.com:80a/", false}, UrlCase{"https://[::1/", false},
                      // characters a URL cannot carry, that a shell or a log could read
                      UrlCase{"https://example.com/a b", false},
                      UrlCase{"https://example.com/\n--help", false},
                      UrlCase{"https://example.com/`id`", false}, UrlCase{"https://example.com/\"x\"", false},
                      UrlCase{"https:\\\\example.com", false},
                      UrlCase{std::string("https://a.com/\0x", 16), false}));

}  // namespace
}  // namespace quill::platform
