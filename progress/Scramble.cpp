/*
 * Turns text into its scrambled, file-ready form and back. Encrypt goes from UTF-8 to UTF-16, XORs
 * the units with the key, returns to UTF-8 and ends in Base64. Decrypt decodes the Base64 and then
 * runs the same middle steps, because a second XOR with the same key undoes the first. The UTF
 * converters replace malformed input instead of failing, so Decrypt has one failure to report, bad
 * Base64. Nothing is kept between calls; the key is passed in each time.
 */
#include "progress/Scramble.h"

#include <array>

#include "platform/objects/Log.h"

namespace kelvane {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t REPLACEMENT = 0xFFFD;

// Each byte after the first carries six bits, and the first holds the length mark and what is
// left. U+20AC takes the three-byte branch and becomes E2 82 AC. The code point must be at most
// 0x10FFFF; that is not checked here.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Leaves a 20-bit number, ten bits for each surrogate. U+1F600 becomes 0xF600, which
        // splits into 0x3D and 0x200 and gives D83D DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

} // namespace

std::u16string Scramble::Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: sequences of one to three bytes give one unit, and four bytes give
    // two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, which is below 0x80, and is replaced.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, which starts no sequence.
            out += static_cast<char16_t>(REPLACEMENT);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // On a mismatch j stays on the offending byte, which is then read as a new lead. E2 82
            // 41 gives one replacement character followed by the letter A.
            if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        }
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement character for the bad sequence; go on after what was consumed.
            out += static_cast<char16_t>(REPLACEMENT);
            i = valid ? j : std::max(j, i + 1);
            continue;
        }
        AppendUtf16(out, cp);
        i = j;
    }
    return out;
}

std::string Scramble::Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // The bound on i + 1 comes before the read, so a high surrogate at the very end falls
        // through to the lone-surrogate case.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            // Skips the low half of the pair; the loop's own step then moves past the high half.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, REPLACEMENT); // a lone surrogate
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// A key byte changes just the low byte of a unit. Whether a unit is a high surrogate, a low one or
// neither depends on its high byte, so pairs stay pairs and the result survives the trip through
// UTF-8. 0x41 with key byte 0x6B gives 0x2A, and 0x2A with 0x6B gives 0x41 again.
std::u16string Scramble::Xor(std::u16string_view text, std::string_view key)
{
    std::u16string out(text);
    // Without this, the remainder below would divide by zero.
    if (key.empty()) {
        return out;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(out[i] ^ static_cast<unsigned char>(key[i % key.size()]));
    }
    return out;
}

std::string Scramble::Base64Encode(std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // Eight bits fill one character and part of a second, with zero bits after them: "M" becomes
    // "TQ==". Two leftover bytes fill three characters, so "Ma" becomes "TWE=".
    if (rest == 1) {
        const auto n = static_cast<unsigned char>(bytes[i]) << 16;
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const auto n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Scramble::Base64Decode(std::string_view text)
{
    std::array<int, 256> value{};
    // -1 marks characters outside the alphabet. A line break inside the text is therefore refused;
    // Decrypt trims the ends alone.
    value.fill(-1);
    for (int k = 0; k < 64; ++k) {
        value[static_cast<unsigned char>(ALPHABET[k])] = k;
    }
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int digits[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (i + 4 != text.size() || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                digits[k] = 0;
            } else {
                // A character after padding, as in "AB=C".
                if (padding > 0) {
                    return std::nullopt;
                }
                digits[k] = value[static_cast<unsigned char>(c)];
                if (digits[k] < 0) {
                    return std::nullopt;
                }
            }
        }
        const int n = (digits[0] << 18) | (digits[1] << 12) | (digits[2] << 6) | digits[3];
        out += static_cast<char>((n >> 16) & 0xFF);
        // Each padding sign stands for one byte that was not there: "TQ==" gives one byte, "TWE="
        // two. Empty text gives an empty string, not nullopt.
        if (padding < 2) {
            out += static_cast<char>((n >> 8) & 0xFF);
        }
        if (padding < 1) {
            out += static_cast<char>(n & 0xFF);
        }
    }
    return out;
}

std::string Scramble::Encrypt(std::string_view plainUtf8, std::string_view key)
{
    return Base64Encode(Utf16ToUtf8(Xor(Utf8ToUtf16(plainUtf8), key)));
}

std::optional<std::string> Scramble::Decrypt(std::string_view base64, std::string_view key)
{
    // A text editor leaves a line break (or spaces) around the text; Base64 never has them.
    constexpr std::string_view WHITESPACE = " \t\r\n";
    const std::size_t first = base64.find_first_not_of(WHITESPACE);
    // Text made up of whitespace alone becomes an empty view, which decodes to an empty string.
    // When a first character was found, the search for the last cannot fail.
    base64 = first == std::string_view::npos ? std::string_view{}
                                             : base64.substr(first, base64.find_last_not_of(WHITESPACE) - first + 1);
    const auto bytes = Base64Decode(base64);
    if (!bytes) {
        return std::nullopt;
    }
    return Utf16ToUtf8(Xor(Utf8ToUtf16(*bytes), key));
}

bool Scramble::IsValidKey(std::string_view key)
{
    if (key.size() != KEY_LENGTH) {
        return false;
    }
    for (char c : key) {
        // Works whether char is signed or not: bytes from 0x80 up are negative and fail the first
        // test, or are large and fail the second.
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> Scramble::KeyFromResourceText(std::string_view text)
{
    // Strips line breaks but not spaces, since a space is a valid key character and counts towards
    // the 64.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (!IsValidKey(text)) {
        Log::Error(std::string("[Scramble] The key in ") + KEY_RESOURCE + " must be 64 printable ASCII characters");
        return std::nullopt;
    }
    return std::string(text);
}

} // namespace kelvane
