/*
 * Checks the scramble as a whole and its steps apart: UTF-8 to UTF-16, XOR with a repeating key,
 * and Base64. Decrypt must undo Encrypt under the same key, while bad Base64 or a bad key gives
 * nullopt and broken UTF-8 gives replacement characters.
 */
#include <gtest/gtest.h>

#include "progress/Scramble.h"

namespace kelvane {
namespace {

const std::string KEY = "#yl&B9&*t[Xm^vR<u^9D~lf2mD=wpu][8OInj?d-aeb$o-pk,%82~DWz{1-+fiev";

TEST(Scramble, RoundTripsAccentedAndAstralText)
{
    // The 200 letters are longer than the 64-character key, so the key has to start over; the
    // emoji takes two UTF-16 units.
    for (const std::string& plain : {std::string(""), std::string("{\"coins\":12}"),
                                    std::string("¡Nivel completado! Ñandú ÁÉÍÓÚ"), std::string("emoji \xF0\x9F\x8E\xAE ok"),
                                    std::string(200, 'a')}) {
        const std::string scrambled = Scramble::Encrypt(plain, KEY);
        EXPECT_EQ(scrambled.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Scramble::Decrypt(scrambled, KEY), plain);
    }
}

TEST(Scramble, XorsEachUtf16UnitWithTheKeyCharacterAtItsPosition)
{
    const std::u16string text = u"AB\u00e9";
    const std::u16string x = Scramble::Xor(text, "ab");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0], u'A' ^ u'a');
    EXPECT_EQ(x[1], u'B' ^ u'b');
    // The key has two characters, so position 2 wraps to 'a' again (2 % 2 = 0).
    EXPECT_EQ(x[2], 0x00e9 ^ u'a');
    EXPECT_EQ(Scramble::Xor(x, "ab"), text);
}

TEST(Scramble, Base64MatchesTheStandardAlphabetAndRejectsBadText)
{
    EXPECT_EQ(Scramble::Base64Encode("Man"), "TWFu");
    EXPECT_EQ(Scramble::Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Scramble::Base64Encode("M"), "TQ==");
    EXPECT_EQ(Scramble::Base64Decode("TWE="), "Ma");
    for (const char* bad : {"TWE", "T=E=", "TW==TWFu", "TW!u", "====", "not base64 at all"}) {
        EXPECT_EQ(Scramble::Base64Decode(bad), std::nullopt) << bad;
    }
}

TEST(Scramble, InvalidUtf8BecomesReplacementCharacters)
{
    // 0xC3 opens a two-byte character but '(' cannot continue it, so 0xC3 alone is replaced and
    // '(' is kept.
    EXPECT_EQ(Scramble::Utf16ToUtf8(Scramble::Utf8ToUtf16("a\xC3(b")), "a\xEF\xBF\xBD(b");
    EXPECT_EQ(Scramble::Utf16ToUtf8(Scramble::Utf8ToUtf16("\xFF")), "\xEF\xBF\xBD");
}

TEST(Scramble, KeyMustBe64PrintableCharacters)
{
    EXPECT_EQ(Scramble::KeyFromResourceText(KEY + "\n"), KEY);
    EXPECT_EQ(Scramble::KeyFromResourceText("short"), std::nullopt);
    // The tab brings this to 64 characters, so it fails for being unprintable and not for its
    // length.
    EXPECT_EQ(Scramble::KeyFromResourceText(std::string(63, 'a') + "\t"), std::nullopt);
}

} // namespace
} // namespace kelvane
