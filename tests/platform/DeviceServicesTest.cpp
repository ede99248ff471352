/*
 * Checks the device services a run offers: vibration, links, sharing, the busy spinner, game
 * services and the locale. A run starts with a working service in every slot, and a test swaps in
 * a recording one with Install to see what reaches it. Answers do not come back during the call
 * but through a queue that is emptied as frames run, so tests step a frame or call Deliver before
 * looking. The desktop and SDL versions are tested directly, partly through their static helpers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "RunFixture.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/desktop/FileShareSheet.h"
#include "platform/services/desktop/SpinnerBusyIndicator.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "platform/services/recording/RecordingUrlOpener.h"
#include "platform/services/recording/RecordingVibrator.h"
#include "platform/services/sdl/SdlDeviceLocale.h"
#include "platform/services/sdl/SdlVibrator.h"
#include "support/TempFolder.h"

namespace kelvane::test {
namespace {

using DeviceServicesRun = RunFixture;

// Nothing is installed here, so these calls reach the default services. They have to accept
// everything without a log line, which lets game code call them without checking first.
TEST_F(DeviceServicesRun, EverySlotHoldsAServiceFromTheStart)
{
    DeviceServices& services = run->services();
    services.vibrator().Vibrate(7, 255);
    services.urlOpener().Open("https://example.org/");
    services.busyIndicator().Start(BusyIndicator::Style::Large);
    services.shareSheet().Share({"Kelvane.png", "png", "image/png", "subject", "text", "Share via"});
    services.analytics().LevelStart(3, {{"worldId", 1}});
    services.gameServices().SignInSilently({});
    EXPECT_FALSE(services.locale().LanguageCode().empty());
    // The frame delivers pending results. The sign-in was given an empty handler, which must cause
    // no error when its turn comes.
    Frames(1);
    EXPECT_FALSE(services.gameServices().IsSignedIn());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeviceServicesRun, TheVibratorSeesPulsesWithTheDefaultAmplitudeUnchanged)
{
    // Install takes ownership and returns the object with its own type, so the test can read the
    // recorded pulses while the game side sees only a Vibrator.
    auto& vibrator = run->services().Install(std::make_unique<RecordingVibrator>());
    EXPECT_EQ(&run->services().vibrator(), &vibrator);

    run->services().vibrator().Vibrate(7, 255);
    run->services().vibrator().Vibrate(15, Vibrator::DEFAULT_AMPLITUDE);
    run->services().vibrator().Cancel();

    // The default amplitude arrives as the plain marker -1. Turning it into a real strength is
    // left to each vibrator, as SdlVibrator::Strength does.
    EXPECT_EQ(vibrator.pulses, (std::vector<RecordingVibrator::Pulse>{{7, 255}, {15, -1}}));
    EXPECT_EQ(vibrator.cancels, 1);
}

TEST_F(DeviceServicesRun, AnswersArriveAtTheStartOfTheNextFrameNeverDuringTheCall)
{
    // The recorder is given the run's own result queue, which is why stepping frames delivers its
    // answers.
    auto& services = run->services().Install(std::make_unique<RecordingGameServices>(run->services().results()));
    services.interactiveSignInAnswer = true;
    std::vector<std::string> journal;

    run->services().gameServices().SignInInteractively([&](bool signedIn) {
        journal.push_back(signedIn ? "signed in" : "refused");
        // Asked from inside an answer: waits for the frame after.
        run->services().gameServices().UnlockAchievement("first", [&](bool ok) { journal.push_back(ok ? "unlocked" : "no"); });
    });
    EXPECT_TRUE(journal.empty());
    // The signed-in state changes with the answer, not with the request.
    EXPECT_FALSE(services.IsSignedIn());

    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"signed in"}));
    // The unlock was posted while the queue was being delivered, so it was left for this second
    // frame. Delivering it at once would let handlers that keep asking hold up a frame.
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"signed in", "unlocked"}));
}

TEST(MainThreadQueue, AHandlerThatThrowsIsLoggedAndTheOthersStillRun)
{
    LogCapture log;
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("broken handler"); });
    queue.Post([&] { ++ran; });

    // The count includes the handler that threw. Its exception is caught and logged inside
    // Deliver, so it reaches neither the caller nor the next handler.
    EXPECT_EQ(queue.Deliver(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[MainThreadQueue] A service result handler failed: broken handler"});
}

TEST(RecordingGameServices, RefusesWhileSignedOutLikeARealService)
{
    MainThreadQueue queue;
    RecordingGameServices services(queue);
    std::vector<std::string> answers;
    services.OpenSavedGame("Gamesave", [&](GameServices::Status status, const GameServices::SavedGame&) {
        answers.push_back(GameServices::StatusName(status));
    });
    services.ReportScore("board", 10, [&](bool ok) { answers.push_back(ok ? "reported" : "refused"); });
    queue.Deliver();

    // Both answers come in the order of the calls, each in the form its method uses: a status for
    // the saved game, false for the score.
    EXPECT_EQ(answers, (std::vector<std::string>{"AuthenticationError", "refused"}));
    EXPECT_TRUE(services.scores.empty());
    // Calls are recorded even when refused, while scores takes in only accepted ones, so a test
    // can tell asking from succeeding.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"OpenSavedGame Gamesave", "ReportScore board 10"}));
}

TEST(UrlOpener, OpensOnlyWebAndStoreLinks)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://example.org/a?b=c&d=%20", true},
        {"market://details?id=org.example.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https:example.org", false},
        {"https:///path-only", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"https://example.org\\..\\", false},
        {"example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new log and opener for each link, so the counts below belong to that link alone.
        LogCapture log;
        RecordingUrlOpener opener;
        EXPECT_EQ(opener.Open(c.url), c.allowed) << c.url;
        // A refused link must not reach the opener at all; returning false would not be enough.
        EXPECT_EQ(opener.opened.size(), c.allowed ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.allowed ? 0u : 1u) << c.url;
    }
}

TEST(UrlOpener, TheRefusalIsLoggedOnOneLine)
{
    LogCapture log;
    RecordingUrlOpener opener;
    opener.Open("file:///x\nsecond line");
    // The line break in the link is shown as a question mark, so one refusal cannot look like two
    // log entries.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[OpenURL] Refused to open \"file:///x?second line\": only web and store links are opened"});
}

TEST(FileShareSheet, WritesTheFileAndItsTextIntoTheDataFolder)
{
    LogCapture log;
    TempFolder folder;
    FileShareSheet sheet{FileStorage(folder.path())};

    // The image bytes contain a zero, so the string is built with its length of 5; without it the
    // text would end after 4 bytes. Reading the file back proves that the zero survives.
    const ShareSheet::Result result =
        sheet.Share({"Kelvane.png", std::string("\x89PNG\0", 5), "image/png", "My score", "I scored 1,200", "Share via"});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.path, folder / "shared/Kelvane.png");
    EXPECT_EQ(folder.ReadFile("shared/Kelvane.png"), std::string("\x89PNG\0", 5));
    // The companion text holds the title, the subject, an empty line and then the message, each
    // ended by a line break.
    EXPECT_EQ(folder.ReadFile("shared/Kelvane.png.txt"), "Share via\nMy score\n\nI scored 1,200\n");
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"[ShareSheet] Shared " + result.path});
}

TEST(FileShareSheet, RefusesFileNamesThatLeaveItsFolder)
{
    TempFolder folder;
    // The storage starts one level below the temporary folder, so a file written outside it would
    // still land where the test can look.
    FileShareSheet sheet{FileStorage(folder.path() + "/data")};
    for (const char* name : {"../escape.png", "/tmp/abs.png", "..", "", "a\\b.png", "line\nbreak.png"}) {
        LogCapture log;
        EXPECT_FALSE(sheet.Share({name, "x", "image/png", "", "", ""}).ok) << name;
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << name;
    }
    EXPECT_FALSE(folder.Exists("escape.png"));
    // Not even the data folder exists: names are refused before anything is created on disk.
    EXPECT_FALSE(folder.Exists("data"));
}

TEST_F(DeviceServicesRun, TheSpinnerFadesInTurnsOnRealTimeAndFadesOut)
{
    auto& indicator = run->services().Install(std::make_unique<SpinnerBusyIndicator>());
    EXPECT_FALSE(indicator.CurrentSpinner().visible);

    // The scale stops game time, so the fade and turn checked below can only come from real time.
    run->time().SetTimeScale(0.0f); // paused game: the spinner still turns
    indicator.Start(BusyIndicator::Style::Large);
    Frames(1, 0.125);
    BusyIndicator::Spinner spinner = indicator.CurrentSpinner();
    EXPECT_TRUE(spinner.visible);
    // 0.625 after 0.125 s fits a straight fade over 0.2 s. After 0.25 s it would be past 1, so the
    // next check also shows that it stops there.
    EXPECT_FLOAT_EQ(spinner.opacity, 0.625f);
    EXPECT_FLOAT_EQ(spinner.size, SpinnerBusyIndicator::LARGE_SIZE);

    Frames(1, 0.125);
    spinner = indicator.CurrentSpinner();
    EXPECT_FLOAT_EQ(spinner.opacity, 1.0f);
    // 0.25 of a turn in whole spokes of 1/12 turn: three spokes.
    EXPECT_NEAR(spinner.angleRadians, 3.0 / 12.0 * 2.0 * std::numbers::pi, 1e-5);

    indicator.Stop();
    // Stopped and invisible are two states: IsRunning turns false at once, while the spinner stays
    // visible until its fade ends within the next 0.25 s.
    EXPECT_FALSE(indicator.IsRunning());
    Frames(1, 0.125);
    EXPECT_TRUE(indicator.CurrentSpinner().visible);
    Frames(1, 0.125);
    EXPECT_FALSE(indicator.CurrentSpinner().visible);
}

TEST(SdlDeviceLocale, ReportsThePreferredLanguageAsALowerCaseCode)
{
    struct Case {
        const char* language;
        const char* code;
    };
    // Only the letters before the region or encoding are kept, in lower case, and three-letter
    // codes pass. "C" and "POSIX" name no language, and a digit spoils the code; all of these give
    // an empty string.
    for (const Case c : {Case{"es", "es"}, Case{"es_ES.UTF-8", "es"}, Case{"EN-us", "en"}, Case{"fil", "fil"},
                         Case{"C", ""}, Case{"POSIX", ""}, Case{"e1", ""}, Case{"", ""}}) {
        EXPECT_EQ(SdlDeviceLocale::NormalizedLanguage(c.language), c.code) << c.language;
    }

    const char* previous = std::getenv("LANGUAGE");
    // Copied before the change, because the pointer from getenv may no longer be valid after
    // setenv.
    const std::string kept = previous ? previous : "";
    ::setenv("LANGUAGE", "es_ES:en_US", 1);
    // The variable holds a list in order of preference, and the first entry wins. EXPECT, not
    // ASSERT, lets the test go on to restore the environment after a mismatch.
    EXPECT_EQ(SdlDeviceLocale().LanguageCode(), "es");
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (previous) {
        ::setenv("LANGUAGE", kept.c_str(), 1);
    } else {
        ::unsetenv("LANGUAGE");
    }
}

TEST(SdlVibrator, WithoutADeviceThereIsNoVibratorAndPulsesAreDropped)
{
    LogCapture log;
    SdlVibrator vibrator;
    EXPECT_FALSE(vibrator.HasVibrator());
    // Dropped pulses stay silent at any amplitude; a warning per pulse would fill the log on every
    // computer without a vibrator.
    vibrator.Vibrate(15, 255);
    vibrator.Vibrate(30, Vibrator::DEFAULT_AMPLITUDE);
    vibrator.Cancel();
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(SdlVibrator, AmplitudesBecomeRumbleStrengths)
{
    EXPECT_FLOAT_EQ(SdlVibrator::Strength(255), 1.0f);
    EXPECT_FLOAT_EQ(SdlVibrator::Strength(Vibrator::DEFAULT_AMPLITUDE),
                    SdlVibrator::DESKTOP_DEFAULT_AMPLITUDE / 255.0f);
    // Amplitudes are held to 1 to 255 and divided by 255, so 0 still gives the weakest pulse and
    // 1000 the full one. The default marker -1 has to be replaced before that, or it would end up
    // as 1/255 too.
    EXPECT_FLOAT_EQ(SdlVibrator::Strength(0), 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(SdlVibrator::Strength(1000), 1.0f);
}

} // namespace
} // namespace kelvane::test
