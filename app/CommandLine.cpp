/*
 * Turns the argument list into a CommandLine, reading left to right and stopping at the first
 * mistake with a message for the user. Two small helpers do the strict number parsing, and a local
 * lambda fetches the value that follows an option. What was read before a mistake stays in the
 * output, so callers should use it only on success.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace kelvane {
namespace {

// The whole text must be one number: empty text, leading spaces, a plus sign, trailing characters
// and values out of range all fail. With "12ab" out already holds 12 when false comes back.
template <class T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits at the first separator: "540x960" gives 540 and 960. "-1-2" fails, because the part
// before the first dash is empty. The first number may be written even when the second is bad.
bool ParsePair(const std::string& text, char separator, int& a, int& b)
{
    const auto at = text.find(separator);
    return at != std::string::npos && ParseNumber(text.substr(0, at), a) && ParseNumber(text.substr(at + 1), b);
}

} // namespace

// The arguments must not include the program's name, which would be an unknown option. A repeated
// option overwrites the earlier one.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Captures i by reference and moves it on, so the loop skips the value. The next argument
        // is taken whatever it looks like: "--data-dir --headless" names a folder called
        // "--headless".
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--exit-on-gameover") {
            out.exitOnGameOver = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the flag, so a bad option later in the list still returns an
            // error.
            out.help = true;
        } else if (arg == "--resolution") {
            if (!value(v) || !ParsePair(v, 'x', out.width, out.height) || out.width <= 0 || out.height <= 0) {
                return "--resolution takes WxH, for example 540x960";
            }
        } else if (arg == "--seed") {
            // The seed is unsigned, so a minus sign is refused as well.
            if (!value(v) || !ParseNumber(v, out.seed)) {
                return "--seed takes a whole number";
            }
        } else if (arg == "--level") {
            // Locals keep out.level unset until both numbers are known to be at least 1. Whether
            // the level exists is checked at Game::Start.
            int world = 0;
            int level = 0;
            if (!value(v) || !ParsePair(v, '-', world, level) || world < 1 || level < 1) {
                return "--level takes W-L, for example 1-1";
            }
            out.level = std::make_pair(world, level);
        } else if (arg == "--difficulty") {
            if (!value(out.difficulty) ||
                (out.difficulty != "easy" && out.difficulty != "normal" && out.difficulty != "hard")) {
                return "--difficulty takes easy, normal or hard";
            }
        } else if (arg == "--lang") {
            if (!value(out.language) || (out.language != "en" && out.language != "es")) {
                return "--lang takes en or es";
            }
        } else if (arg == "--data-dir") {
            // An empty value is refused because an empty field stands for an option that was not
            // given.
            if (!value(out.dataDir) || out.dataDir.empty()) {
                return "--data-dir takes a folder";
            }
        } else if (arg == "--cloud-dir") {
            if (!value(out.cloudDir) || out.cloudDir.empty()) {
                return "--cloud-dir takes a folder";
            }
        } else if (arg == "--bot") {
            if (!value(out.bot) || (out.bot != "follow" && out.bot != "idle")) {
                return "--bot takes follow or idle";
            }
        } else if (arg == "--max-seconds") {
            double seconds = 0.0;
            // from_chars also reads "inf" and "nan" as doubles, hence the finite check. 0 is
            // allowed and ends the run before its first frame.
            if (!value(v) || !ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
                return "--max-seconds takes a number of seconds";
            }
            out.maxSeconds = seconds;
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) {
                return "--screenshot takes a file name";
            }
        } else if (arg == "--audio-log") {
            // "-" passes as ordinary text here; Game maps it to standard output when it opens the
            // log.
            if (!value(out.audioLog) || out.audioLog.empty()) {
                return "--audio-log takes a file name, or - for standard output";
            }
        } else if (arg == "--input-script") {
            if (!value(out.inputScript) || out.inputScript.empty()) {
                return "--input-script takes a file name";
            }
        } else if (arg == "--ui-log") {
            if (!value(out.uiLog) || out.uiLog.empty()) {
                return "--ui-log takes a file name, or - for standard output";
            }
        } else {
            return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

std::string CommandLine::HelpText()
{
    // The size and seed in brackets repeat the defaults in the struct, so change them together. A
    // new option needs a branch in Parse and a line here.
    return "Usage: kelvane [options]\n"
           "  --headless            run without a window, as fast as the CPU allows\n"
           "  --resolution WxH      window size, or the size of the offscreen render (540x960)\n"
           "  --seed N              seed of the run's random numbers (1)\n"
           "  --level W-L           start world W, level L directly\n"
           "  --difficulty D        easy, normal or hard\n"
           "  --lang L              en or es\n"
           "  --data-dir DIR        folder of the save file and preferences\n"
           "  --cloud-dir DIR       folder of the local game services' cloud saves (in the data folder)\n"
           "  --bot follow|idle     a built-in player\n"
           "  --max-seconds S       quit after S simulated seconds\n"
           "  --exit-on-gameover    quit when a level ends\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --audio-log FILE      one line per effect, voice and music change (- for stdout)\n"
           "  --input-script FILE   timed taps, keys and pad buttons played into the game's input\n"
           "  --ui-log FILE         one line per screen opened or closed and per button shown (- for stdout)\n"
           "  --help                this text\n";
}

} // namespace kelvane
