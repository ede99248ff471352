/*
 * Turns numbers, tick counts and store settings into what the player sees, and hands messages and
 * screenshots to the platform services. Tools keeps no state of its own: texts come from the run's
 * TextTable, links from the store configuration, which is read again for each request, and the
 * message receiver from a ServiceSlot. Elapsed times are worded by one routine and then wrapped in
 * a prefix and postfix text. A share on the desktop ends in the same message route as other
 * notices.
 */
#include "foundation/Tools.h"

#include "platform/storage/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "foundation/ServiceSlot.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "platform/objects/Clock.h"
#include "platform/services/Device.h"
#include "platform/render/Image.h"
#include "platform/objects/Log.h"
#include "platform/render/Renderer.h"
#include "platform/objects/Runtime.h"
#include "platform/services/ShareSheet.h"
#include "platform/objects/Transform.h"
#include "platform/services/UrlOpener.h"

namespace kelvane {

// Each call looks its id up in the run's table, so the first one may load the file. An id without
// a text reads as itself, here "Tools.STRING_DAY".
const MultilanguageString& Tools::STRING_DAY() { return TextTable::Text("Tools.STRING_DAY"); }
const MultilanguageString& Tools::STRING_HOUR() { return TextTable::Text("Tools.STRING_HOUR"); }
const MultilanguageString& Tools::STRING_MINUTE() { return TextTable::Text("Tools.STRING_MINUTE"); }
const MultilanguageString& Tools::STRING_SECOND() { return TextTable::Text("Tools.STRING_SECOND"); }
const MultilanguageString& Tools::STRING_DAYS() { return TextTable::Text("Tools.STRING_DAYS"); }
const MultilanguageString& Tools::STRING_HOURS() { return TextTable::Text("Tools.STRING_HOURS"); }
const MultilanguageString& Tools::STRING_MINUTES() { return TextTable::Text("Tools.STRING_MINUTES"); }
const MultilanguageString& Tools::STRING_SECONDS() { return TextTable::Text("Tools.STRING_SECONDS"); }
const MultilanguageString& Tools::TIMEPASSED_INTHEFUTURE() { return TextTable::Text("Tools.TIMEPASSED_INTHEFUTURE"); }
const MultilanguageString& Tools::TIMEPASSED_PREFIX() { return TextTable::Text("Tools.TIMEPASSED_PREFIX"); }
const MultilanguageString& Tools::TIMEPASSED_POSTFIX() { return TextTable::Text("Tools.TIMEPASSED_POSTFIX"); }
const MultilanguageString& Tools::SHARE_SCREENSHOT_TITLE() { return TextTable::Text("Tools.SHARE_SCREENSHOT_TITLE"); }

// Groups the digits of the magnitude and adds the sign last. A sign among the digits would be
// counted as one of them, and -123 would come out as "-,123".
std::string Tools::GetCommasFormattedNumber(int n)
{
    // In 64 bits, so the smallest int has a magnitude to print.
    const std::int64_t value = n;
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left); i > 0 keeps 123456 from
        // starting with a comma.
        if (i > 0 && (count - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

// Whole units by integer division, the remainder dropped. 90061 seconds give 1 day, 25 % 24 = 1
// hour and 1501 % 60 = 1 minute; the last second is not shown.
std::string Tools::TimespanToReadableString(std::int64_t ticks)
{
    const std::int64_t totalSeconds = ticks / Clock::TICKS_PER_SECOND;
    const std::int64_t days = totalSeconds / 86400;
    const std::int64_t hours = totalSeconds / 3600 % 24;
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;
    std::string result;
    // Appends one unit with its singular or plural word and a trailing separator; a unit below 1
    // adds nothing, so "2 days, 5 minutes" skips the hours.
    auto piece = [&result](std::int64_t value, const MultilanguageString& one, const MultilanguageString& many) {
        if (value >= 1) {
            result += std::to_string(value) + " " + (value == 1 ? one : many).GetString() + ", ";
        }
    };
    piece(days, STRING_DAY(), STRING_DAYS());
    piece(hours, STRING_HOUR(), STRING_HOURS());
    piece(minutes, STRING_MINUTE(), STRING_MINUTES());
    // The last piece leaves its separator behind. With no piece at all the size check keeps the
    // subtraction from wrapping around.
    if (result.size() >= 2 && result.compare(result.size() - 2, 2, ", ") == 0) {
        result.erase(result.size() - 2);
    }
    // An empty result means no unit of a minute or more was written: 59 seconds read "59 seconds",
    // while 61 read "1 minute".
    if (result.empty() && seconds >= 1) {
        result = std::to_string(seconds) + " " + (seconds == 1 ? STRING_SECOND() : STRING_SECONDS()).GetString();
    }
    // Reached for spans under one second and for negative ones, whose units all come out as 0 or
    // less.
    if (result.empty()) {
        result = "0 " + STRING_SECONDS().GetString();
    }
    return result;
}

std::string Tools::GetReadableTimePassedSince(std::int64_t localTicks)
{
    return GetReadableTimePassedSince(localTicks, Clock::LocalNowTicks());
}

std::string Tools::GetReadableTimePassedSince(std::int64_t localTicks, std::int64_t nowTicks)
{
    // Only a strictly later time counts as the future; equal times go on and read as "0 seconds"
    // between prefix and postfix.
    if (localTicks > nowTicks) {
        return TIMEPASSED_INTHEFUTURE().GetString();
    }
    return TIMEPASSED_PREFIX().GetString() + TimespanToReadableString(nowTicks - localTicks) +
           TIMEPASSED_POSTFIX().GetString();
}

// Reads the configuration on each call and returns empty strings for whatever it can't supply, so
// callers must check a link before using it.
Tools::StoreLinks Tools::ReadStoreLinks()
{
    StoreLinks links;
    std::string error;
    const auto text = Runtime::Current().resources().LoadText(STORE_CONFIGURATION, &error);
    if (!text) {
        Log::Error(std::string("[Tools] No store configuration (") + STORE_CONFIGURATION + "): " + error);
        return links;
    }
    // Text that doesn't parse becomes a null JSON value. The is_object check in the lambda below
    // then turns every member into an empty string, and the missing-member error is logged.
    const nlohmann::json json = JsonDocument::Parse(*text).value_or(nlohmann::json());
    auto member = [&json](const char* key) {
        return json.is_object() && json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
    };
    links.applicationId = member("applicationId");
    links.rateLink = member("storeRateLink");
    links.downloadLink = member("storeDownloadLink");
    links.privacyPolicyLink = member("privacyPolicyLink");
    // The privacy link is left out of this check because a game may have none. The other links are
    // still returned when one is missing.
    if (links.applicationId.empty() || links.rateLink.empty() || links.downloadLink.empty()) {
        Log::Error(std::string("[Tools] ") + STORE_CONFIGURATION +
                   " needs \"applicationId\", \"storeRateLink\" and \"storeDownloadLink\"");
    }
    // Puts the application id in place of "{0}", so it has to be read before the links are filled.
    TextSubstitution::FillArguments(links.rateLink, {links.applicationId});
    TextSubstitution::FillArguments(links.downloadLink, {links.applicationId});
    return links;
}

std::string Tools::GetStoreDownloadLink() { return ReadStoreLinks().downloadLink; }

std::string Tools::GetPrivacyPolicyLink() { return ReadStoreLinks().privacyPolicyLink; }

void Tools::RateApplication()
{
    const StoreLinks links = ReadStoreLinks();
    const std::string& link = Device::isMobileDevice ? links.rateLink : links.downloadLink;
    // An empty link opens nothing; ReadStoreLinks has already logged why.
    if (!link.empty()) {
        Runtime::Current().services().urlOpener().Open(link);
    }
}

void Tools::ShareScreenshot(const Image* texture, const std::string& fileName, const std::string& subject,
                            const std::string& text)
{
    if (!texture) {
        Log::Error("[ShareScreenshot] texture is null");
        return;
    }
    ShareSheet::Request request;
    request.fileName = fileName;
    if (!texture->EncodePng(request.bytes)) {
        return;
    }
    request.subject = subject;
    request.text = text;
    request.title = SHARE_SCREENSHOT_TITLE().GetString();
    const ShareSheet::Result result = Runtime::Current().services().shareSheet().Share(request);
    if (!result.ok) {
        Log::Error("[ShareScreenshot] " + result.error);
        return;
    }
    // A phone's sheet shows itself; the desktop tells the player where the file is.
    if (!Device::isMobileDevice && !result.path.empty()) {
        // The table's text is shared, so the path is filled into copies. Both languages are filled
        // because the language is chosen only later, when the message is shown.
        const MultilanguageString& saved = TextTable::Text("Tools.SHARED_FILE_SAVED");
        std::string english = saved.english();
        std::string spanish = saved.spanish();
        TextSubstitution::FillArguments(english, {result.path});
        TextSubstitution::FillArguments(spanish, {result.path});
        ShowInformationMessage(MultilanguageString(english, spanish));
    }
}

// The text is resolved to one language here, so a Messages service receives plain strings.
void Tools::ShowErrorMessage(const MultilanguageString& text) { ServiceSlot<Messages>::Get().ShowError(text.GetString()); }

void Tools::ShowInformationMessage(const MultilanguageString& text)
{
    ServiceSlot<Messages>::Get().ShowInformation(text.GetString());
}

void Tools::ShowMessage(const glm::vec4& color, const MultilanguageString& title, const MultilanguageString& message)
{
    ServiceSlot<Messages>::Get().Show(color, title.GetString(), message.GetString());
}

void Tools::Messages::ShowError(const std::string& text) { Log::Info("[Tools] Error message: " + text); }
void Tools::Messages::ShowInformation(const std::string& text) { Log::Info("[Tools] Information message: " + text); }
void Tools::Messages::Show(const glm::vec4&, const std::string& title, const std::string& message)
{
    Log::Info("[Tools] Message: " + title + ": " + message);
}

void Tools::GetBounds2D(const Renderer& renderer, Bounds& bounds, glm::vec2& min, glm::vec2& max)
{
    bounds = renderer.bounds();
    // Building a vec2 from a vec3 drops z. A center of (2, 3) with extents of (1, 1) gives the
    // corners (1, 2) and (3, 4).
    min = glm::vec2(bounds.center - bounds.extents);
    max = glm::vec2(bounds.center + bounds.extents);
}

void Tools::MoveTransformPositionYOffset(Transform& transform, float value)
{
    // Works on the local position, so the offset is measured in the parent's space.
    glm::vec3 p = transform.localPosition();
    p.y += value;
    transform.SetLocalPosition(p);
}

} // namespace kelvane
