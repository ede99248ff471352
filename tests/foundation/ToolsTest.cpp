/*
 * Exercises the foundation helpers through their visible results: formatted text, recorded service
 * calls, log lines and layer masks. The fixture runs on the game's own data directory, so texts
 * come out in the real languages, and a preference switches them to Spanish midway through a test.
 * Tests of platform actions install a recording service first, call the helper, then read what was
 * recorded.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/CameraTools.h"
#include "foundation/DeviceTools.h"
#include "foundation/LocalizationManager.h"
#include "foundation/Tools.h"
#include "platform/render/Camera.h"
#include "platform/objects/Clock.h"
#include "platform/render/Image.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/services/recording/RecordingBusyIndicator.h"
#include "platform/services/recording/RecordingShareSheet.h"
#include "platform/services/recording/RecordingUrlOpener.h"
#include "support/RunFixture.h"

namespace kelvane::test {
namespace {

// The game's own texts and store configuration.
class ToolsTest : public RunFixture {
protected:
    ToolsTest() : RunFixture(Options()) {}
    // Static because the constructor calls it to build the argument for the base class, before the
    // fixture's own part exists.
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    // Changes the language from this call on, so the tests check their English texts before
    // calling it.
    void Spanish() { run->preferences().SetInt(LocalizationManager::PrefsKey_Language, 1); }

    // Spans are counted in clock ticks, and the larger units are built from this one: HOUR is 3600
    // * SECOND.
    static constexpr std::int64_t SECOND = Clock::TICKS_PER_SECOND;
    static constexpr std::int64_t MINUTE = 60 * SECOND;
    static constexpr std::int64_t HOUR = 60 * MINUTE;
    static constexpr std::int64_t DAY = 24 * HOUR;
};

TEST_F(ToolsTest, NumbersGroupThousandsWithCommas)
{
    struct Case {
        int n;
        const char* text;
    };
    // INT_MIN is the delicate case: its magnitude, 2,147,483,648, does not fit in an int, so
    // negating it as an int would overflow.
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{-1234, "-1,234"}, Case{1234567, "1,234,567"},
                         Case{INT_MAX, "2,147,483,647"}, Case{INT_MIN, "-2,147,483,648"}}) {
        EXPECT_EQ(Tools::GetCommasFormattedNumber(c.n), c.text);
    }
}

TEST_F(ToolsTest, SpansShowDaysHoursAndMinutesOrElseSeconds)
{
    struct Case {
        std::int64_t span;
        const char* english;
        const char* spanish;
    };
    // Seconds show only when there are no days, hours or minutes: 2 days and 30 seconds reads "2
    // days", while 45 seconds alone reads "45 seconds". Units that are zero are left out, a count
    // of one takes the singular, and an empty span still reads "0 seconds".
    const Case cases[] = {
        {DAY + HOUR + MINUTE + SECOND, "1 day, 1 hour, 1 minute", "1 dia, 1 hora, 1 minuto"},
        {HOUR, "1 hour", "1 hora"},
        {2 * DAY + 30 * SECOND, "2 days", "2 dias"},
        {45 * SECOND, "45 seconds", "45 segundos"},
        {SECOND, "1 second", "1 segundo"},
        {0, "0 seconds", "0 segundos"},
        {3 * HOUR + 5 * MINUTE, "3 hours, 5 minutes", "3 horas, 5 minutos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::TimespanToReadableString(c.span), c.english);
    }
    Spanish();
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::TimespanToReadableString(c.span), c.spanish);
    }
}

TEST_F(ToolsTest, TimePassedReadsAgoOrInTheFuture)
{
    // The present is passed in as a fixed tick count, so the results do not depend on the real
    // clock.
    const std::int64_t now = 638'000'000'000'000'000;
    EXPECT_EQ(Tools::GetReadableTimePassedSince(now - 3 * HOUR - 5 * MINUTE, now), "3 hours, 5 minutes ago");
    EXPECT_EQ(Tools::GetReadableTimePassedSince(now + SECOND, now), "in the future");
    Spanish();
    // The marker changes sides with the language: "ago" follows the span, "hace" precedes it.
    EXPECT_EQ(Tools::GetReadableTimePassedSince(now - 3 * HOUR - 5 * MINUTE, now), "hace 3 horas, 5 minutos");
    EXPECT_EQ(Tools::GetReadableTimePassedSince(now + SECOND, now), "en el futuro");
}

TEST_F(ToolsTest, TheDesktopRatesOnTheStoresWebPageAndSharesIntoAFileItNames)
{
    auto& opener = run->services().Install(std::make_unique<RecordingUrlOpener>());
    auto& sheet = run->services().Install(std::make_unique<RecordingShareSheet>());
    Tools::RateApplication();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], Tools::GetStoreDownloadLink());
    // rfind with start position 0 can match only at the beginning, so this tests for the prefix.
    EXPECT_EQ(opener.opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(opener.opened[0].find("{0}"), std::string::npos);

    // A null image is logged and not shared; the single entry expected in the sheet further down
    // belongs to the second call.
    Tools::ShareScreenshot(nullptr, "Kelvane.png", "s", "t");
    EXPECT_TRUE(log.Contains("[ShareScreenshot] texture is null"));
    Image image;
    image.width = 2;
    image.height = 1;
    // Two pixels at four bytes each make the 8 bytes.
    image.pixels.assign(8, 255);
    Tools::ShareScreenshot(&image, "Kelvane.png", "My score", "Look");
    ASSERT_EQ(sheet.shared.size(), 1u);
    // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the offset of 1.
    EXPECT_EQ(sheet.shared[0].bytes.substr(1, 3), "PNG");
    EXPECT_EQ(sheet.shared[0].title, "Share via");
    EXPECT_EQ(sheet.shared[0].subject, "My score");
    // The desktop says where the file went (a system message once those exist; the log until then).
    EXPECT_TRUE(log.Contains("[Tools] Information message: Saved to shared/Kelvane.png"));
}

TEST_F(ToolsTest, TheLoadingIndicatorIsTheLargeSpinner)
{
    EXPECT_FALSE(DeviceTools::isMobileDevice);
    auto& spinner = run->services().Install(std::make_unique<RecordingBusyIndicator>());
    DeviceTools::StartLoadingIndicator();
    EXPECT_TRUE(spinner.IsRunning());
    DeviceTools::StopLoadingIndicator();
    EXPECT_FALSE(spinner.IsRunning());
}

TEST_F(ToolsTest, LayerIndicesWrapAtThirtyTwoAndANegativeOneChangesNothing)
{
    Camera& camera = Make("Camera").AddComponent<Camera>();
    camera.cullingMask = 0u;
    // 33 wraps to 33 - 32 = 1, so bit 1 is set and the mask becomes 2.
    CameraTools::ShowLayer(camera, 33);
    EXPECT_EQ(camera.cullingMask, 1u << 1);
    EXPECT_TRUE(CameraTools::HasLayer(camera, 1));
    CameraTools::ToggleLayer(camera, 1);
    EXPECT_EQ(camera.cullingMask, 0u);

    int layer = 0;
    // A failed lookup also writes -1 to the output, and that value is what HideLayer receives
    // below.
    EXPECT_FALSE(CameraTools::NameToLayer("No Such Layer", layer));
    EXPECT_EQ(layer, -1);
    EXPECT_TRUE(log.Contains("Error: Layer 'No Such Layer' not found."));
    // With every bit set, clearing any one of them would show. If -1 were wrapped like 33, layer
    // 31 would be hidden.
    camera.cullingMask = 0xFFFFFFFFu;
    CameraTools::HideLayer(camera, layer);
    EXPECT_EQ(camera.cullingMask, 0xFFFFFFFFu);

    PointerRaycaster2D& raycaster = camera.gameObject().AddComponent<PointerRaycaster2D>();
    ASSERT_TRUE(CameraTools::NameToLayer("UI", layer));
    CameraTools::SetActiveRaycastEventLayer(raycaster, layer);
    // The mask is compared as a whole, so the chosen layer must be the only one left in it.
    EXPECT_EQ(raycaster.eventMask, 1u << layer);
    CameraTools::ClearLayers(raycaster);
    EXPECT_EQ(raycaster.eventMask, 0u);
}

TEST_F(ToolsTest, TheTopRaycasterIsOnTheDeepestCameraTheLastAmongEquals)
{
    EXPECT_EQ(CameraTools::GetTopActiveCameraRaycaster(), nullptr);
    EXPECT_TRUE(log.Contains("[CameraTools.GetActiveCameraRaycaster] Camera with active raycaster not found!"));
    // Makes a camera at the given depth and returns its raycaster, or null when it was made
    // without one.
    auto camera = [this](const char* name, float depth, bool raycaster, bool enabled = true) -> PointerRaycaster2D* {
        GameObject& object = Make(name);
        object.AddComponent<Camera>().depth = depth;
        PointerRaycaster2D* r = raycaster ? &object.AddComponent<PointerRaycaster2D>() : nullptr;
        if (r) {
            r->SetEnabled(enabled);
        }
        return r;
    };
    camera("Main", 0.0f, true);
    PointerRaycaster2D* first = camera("Menu", 2.0f, true);
    camera("Effects", 5.0f, false);
    camera("Disabled", 9.0f, true, false);
    camera("Lower", 1.0f, true);
    // Effects (5) has no raycaster and the one on Disabled (9) is switched off, so neither counts.
    // Of the remaining depths 0, 2 and 1, Menu wins with 2.
    EXPECT_EQ(CameraTools::GetTopActiveCameraRaycaster(), first);
    // Ties with Menu at depth 2; the camera added later takes precedence.
    PointerRaycaster2D* last = camera("MenuToo", 2.0f, true);
    EXPECT_EQ(CameraTools::GetTopActiveCameraRaycaster(), last);
}

} // namespace
} // namespace kelvane::test
