// Base64 encoding and strict decoding.
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

std::vector<uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, MatchesTheStandardVectors) {
    const struct {
        std::string_view plain;
        std::string_view encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64::Encode(BytesOf(c.plain)), c.encoded) << c.plain;
        EXPECT_EQ(base64::Decode(c.encoded), BytesOf(c.plain)) << c.encoded;
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    for (size_t length : {253u, 254u, 255u, 256u}) {
        std::vector<uint8_t> bytes(all.begin(), all.begin() + length);
        const std::string text = base64::Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64::Decode(text), bytes) << length;
    }
    // Both non-letter characters of the alphabet appear.
    EXPECT_EQ(base64::Encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64Test, RejectsMalformedText) {
    for (std::string_view bad : {
             "Zg",        // not a whole group
             "Zg=",       // short padding
             "Zm9vY",     // length not a multiple of four
             "Zg==Zm8=",  // padding before the end
             "Z===",      // three padding characters
             "====",      // padding only
             "Zm9v!A==",  // outside the alphabet
             "Zm9 YmFy",  // whitespace
             "Zm9v\nYmE",
             "Zh==",  // leftover bits set
             "Zm9=",
             "Zm9v-_==",  // the URL-safe alphabet
         }) {
        EXPECT_EQ(base64::Decode(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace quill
