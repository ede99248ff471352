#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The scramble of the save file and of the shipped level catalogue: the JSON text's UTF-16 code units
// XORed position by position with a 64-character key, encoded as UTF-8, then as standard Base64.
// It keeps casual hands off the files; it is not encryption.
class Scramble {
public:
    static constexpr std::size_t KEY_LENGTH = 64;
    // Where the key lives in the data folder: one line of 64 printable ASCII characters.
    static constexpr const char* KEY_RESOURCE = "scramble_key.txt";

    // Plain UTF-8 text -> Base64 text.
    static std::string Encrypt(std::string_view plainUtf8, std::string_view key);
    // Base64 text -> plain UTF-8 text; nullopt when the text is not valid Base64.
    // Invalid UTF-8 inside becomes replacement characters, without error.
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key);

    // The XOR step on UTF-16 code units.
    static std::u16string Xor(std::u16string_view text, std::string_view key);
    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);

    static std::u16string Utf8ToUtf16(std::string_view utf8);
    static std::string Utf16ToUtf8(std::u16string_view utf16);

    // A usable key: exactly 64 printable ASCII characters.
    static bool IsValidKey(std::string_view key);
    // The key from the data folder's text (trailing line breaks ignored); nullopt (logged) when unusable.
    static std::optional<std::string> KeyFromResourceText(std::string_view text);
};

} // namespace kelvane
