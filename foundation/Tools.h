#pragma once
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "foundation/MultilanguageString.h"
#include "platform/physics/Bounds.h"

namespace kelvane {

class Renderer;
class Transform;
struct Image;

// Small helpers many screens share: number and time texts in the player's language, the store links,
// rating, sharing a screenshot, quick system messages and a little geometry.
class Tools {
public:
    // Texts of the game's table (data/texts.json, group "Tools").
    static const MultilanguageString& STRING_DAY();
    static const MultilanguageString& STRING_HOUR();
    static const MultilanguageString& STRING_MINUTE();
    static const MultilanguageString& STRING_SECOND();
    static const MultilanguageString& STRING_DAYS();
    static const MultilanguageString& STRING_HOURS();
    static const MultilanguageString& STRING_MINUTES();
    static const MultilanguageString& STRING_SECONDS();
    static const MultilanguageString& TIMEPASSED_INTHEFUTURE();
    static const MultilanguageString& TIMEPASSED_PREFIX();
    static const MultilanguageString& TIMEPASSED_POSTFIX();
    static const MultilanguageString& SHARE_SCREENSHOT_TITLE();

    // Where the store links come from: data/store.json ("applicationId", "storeRateLink" in the store
    // app's own scheme, "storeDownloadLink" as a web page; "{0}" stands for the application id).
    static constexpr const char* STORE_CONFIGURATION = "store.json";

    // Thousands grouped by commas, no decimals: 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string GetCommasFormattedNumber(int n);
    // Days, hours and minutes that are at least 1 ("1 day, 1 hour, 1 minute"); seconds only for spans
    // under a minute; "0 seconds" for nothing. `ticks` of 100 ns (the save record's unit).
    static std::string TimespanToReadableString(std::int64_t ticks);
    // "3 hours, 5 minutes ago" / "hace 3 horas, 5 minutos"; "in the future" for a time after now.
    // Date-times in local ticks (platform/Clock.h); the first form reads the device's clock.
    static std::string GetReadableTimePassedSince(std::int64_t localTicks);
    static std::string GetReadableTimePassedSince(std::int64_t localTicks, std::int64_t nowTicks);

    // The store's web page of the game.
    static std::string GetStoreDownloadLink();
    // The game's privacy-policy page (store.json's "privacyPolicyLink"); empty when none is configured.
    static std::string GetPrivacyPolicyLink();
    // Opens the store's page of the game to rate it: in the store app on a phone, as a web page on the
    // desktop (no program there takes the store's own scheme).
    static void RateApplication();
    // Encodes the image as PNG and hands it, the subject and the text to the share sheet; then tells the
    // player where it went (the desktop writes it into the data folder's "shared/").
    static void ShareScreenshot(const Image* texture, const std::string& fileName, const std::string& subject,
                                const std::string& text);

    // Quick system messages: through the Messages service (the system messages plug it in).
    static void ShowErrorMessage(const MultilanguageString& text);
    static void ShowInformationMessage(const MultilanguageString& text);
    static void ShowMessage(const glm::vec4& color, const MultilanguageString& title, const MultilanguageString& message);

    // The renderer's world bounds and their lower-left and upper-right corners in x and y.
    static void GetBounds2D(const Renderer& renderer, Bounds& bounds, glm::vec2& min, glm::vec2& max);
    static void MoveTransformPositionYOffset(Transform& transform, float value);

    // Who shows the quick messages: the system message controller plugs itself into
    // ServiceSlot<Tools::Messages>. Until then they only go to the log.
    class Messages {
    public:
        virtual ~Messages() = default;
        virtual void ShowError(const std::string& text);
        virtual void ShowInformation(const std::string& text);
        virtual void Show(const glm::vec4& titleColor, const std::string& title, const std::string& message);
    };

private:
    struct StoreLinks {
        std::string applicationId;
        std::string rateLink;
        std::string downloadLink;
        std::string privacyPolicyLink;
    };
    static StoreLinks ReadStoreLinks();
};

} // namespace kelvane
