/*
 * Checks that on-screen text follows the player's language, through fields that swap a component's
 * text, format strings with numbered arguments, two-language strings and a table loaded from JSON.
 * A field registers with the manager as its object wakes, and the manager serves it at its start
 * step or, once started, at once. The language in use comes from the stored "language" preference,
 * then from the device, then falls back to English. Several cases rest on the order of waking,
 * starting and changing language, so the calls that activate objects or run frames are part of
 * what is checked.
 */
#include <gtest/gtest.h>

#include "FakeText.h"
#include "RunFixture.h"
#include "foundation/FieldFormat.h"
#include "foundation/LocalizationManager.h"
#include "foundation/MultilanguageField.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/MultilanguageString.h"
#include "foundation/TextTable.h"
#include "platform/text/TextRenderer.h"
#include "platform/services/recording/RecordingDeviceLocale.h"

namespace kelvane::test {
namespace {

// Counts LocalizationChange while it lives.
struct ChangeCounter {
    int count = 0;
    // The handler is bound to this object's address, so the destructor must remove the same pair,
    // or the event would keep calling a counter that has gone out of scope.
    ChangeCounter() { EventHandler::OnLocalizationChange.Subscribe(this, &ChangeCounter::OnLocalizationChange); }
    ~ChangeCounter() { EventHandler::OnLocalizationChange.Unsubscribe(this, &ChangeCounter::OnLocalizationChange); }
    void OnLocalizationChange() { ++count; }
};

class Localization : public RunFixture {
protected:
    // A text object whose component shows `english`, with a field of type F configured before it wakes,
    // as a scene builder makes it.
    template <class F = MultilanguageField>
    F& MakeField(const std::string& name, const std::string& english, const std::string& spanish, bool escapes = false)
    {
        // The object stays inactive while its parts are added, which holds back waking until the
        // last step. Were it active from the start, the field would wake as it was added, before
        // its Spanish text and escape flag were set.
        GameObject& object = Make(name);
        object.SetActive(false);
        object.AddComponent<FakeText>().text = english;
        F& field = object.AddComponent<F>();
        field.spanish.text = spanish;
        field.hasEscapeSequences = escapes;
        object.SetActive(true);
        return field;
    }
    static FakeText& TextOf(const Component& component) { return *component.gameObject().GetComponent<FakeText>(); }
    // Writes the preference directly instead of calling ChangeLanguage, so a test can choose the
    // language before the manager has started.
    void StoreLanguage(Languages language) { run->preferences().SetInt("language", static_cast<int>(language)); }
};

// The manager exists before the first frame but has not started, so the early field still shows
// its English text. The start step then serves the fields already registered and raises one change
// event. A field made later gets its language while waking and raises no further event, which is
// why the count stays at 1.
TEST_F(Localization, AFieldBeforeTheStartStepIsServedByItAndOneAfterItAtOnce)
{
    StoreLanguage(Languages::Spanish);
    ChangeCounter changes;
    MultilanguageField& early = MakeField("Early", "PLAY", "JUGAR");
    LocalizationManager& manager = *LocalizationManager::instance();
    EXPECT_FALSE(manager.started());
    EXPECT_EQ(TextOf(early).text, "PLAY");

    Frames(1);
    EXPECT_TRUE(manager.started());
    EXPECT_EQ(TextOf(early).text, "JUGAR");
    EXPECT_EQ(changes.count, 1);

    // No frame runs between this line and the check below, so the text must have been set during
    // activation itself.
    MultilanguageField& late = MakeField("Late", "BACK", "VOLVER");
    EXPECT_EQ(TextOf(late).text, "VOLVER");
    EXPECT_EQ(manager.fieldCount(), 2u);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(log.Lines().empty());
}

// ChangeLanguage steps from English to Spanish and, with no third language, back to English. Each
// call re-texts the field and raises its event before it returns, since no frames run in between.
TEST_F(Localization, TwoLanguageChangesReturnToTheFirstWithOneEventEach)
{
    MultilanguageField& field = MakeField("Title", "SETTINGS", "AJUSTES");
    Frames(1);
    // Created after the first frame so that the event raised by the start step is not counted.
    ChangeCounter changes;
    LocalizationManager& manager = *LocalizationManager::instance();

    manager.ChangeLanguage();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Spanish);
    EXPECT_EQ(TextOf(field).text, "AJUSTES");
    EXPECT_EQ(changes.count, 1);

    manager.ChangeLanguage();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::English);
    EXPECT_EQ(TextOf(field).text, "SETTINGS");
    EXPECT_EQ(changes.count, 2);
    // The default of -1 would show up if nothing had been stored; 0 proves that English was
    // written as a choice and not merely fallen back to.
    EXPECT_EQ(run->preferences().GetInt("language", -1), 0);
}

// Follows the order of precedence: with nothing stored the device code decides, a code without a
// matching language gives English, and a stored value outranks the device. The language is worked
// out again at each call, so changing the locale or the preference takes effect without a restart.
TEST_F(Localization, TheDeviceLanguageIsUsedWhileNoneIsStored)
{
    auto& locale = run->services().Install(std::make_unique<RecordingDeviceLocale>());
    locale.languageCode = "es";
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(), Languages::Spanish);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Spanish);
    locale.languageCode = "pt";
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::English);
    // The device still reports "pt", which alone gives English, so Spanish here can come from the
    // preference alone.
    StoreLanguage(Languages::Spanish);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Spanish);
    run->preferences().SetInt("language", 9); // out of range reads as the last language
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Spanish);
}

TEST_F(Localization, EscapedLineBreaksBecomeLineBreaksOnlyWithTheFlag)
{
    struct Case {
        bool escapes;
        const char* spanish;
    };
    // In these literals "\\n" is a backslash followed by the letter n, while "\n" is a real line
    // break. Both cases are given the same Spanish source with the two-character form; the flag
    // alone decides whether it is converted.
    for (const Case& c : {Case{true, "BOLA DE\nFUEGO!"}, Case{false, "BOLA DE\\nFUEGO!"}}) {
        MultilanguageField& field = MakeField("Caption", "FIRE\\nBALL!", "BOLA DE\\nFUEGO!", c.escapes);
        field.SetLanguage(Languages::Spanish);
        EXPECT_EQ(TextOf(field).text, c.spanish) << "escapes " << c.escapes;
        field.SetLanguage(Languages::English);
        // The English text is the component's own and is never rewritten.
        EXPECT_EQ(TextOf(field).text, "FIRE\\nBALL!") << "escapes " << c.escapes;
    }
}

// The offset is added when Spanish appears and taken off again when it goes, relative to the
// position at that moment. From (1, 2) Spanish shows at (1 + 0.5, 2 - 0.25) = (1.5, 1.75). After
// the move to (4.5, 1.75), English shows at (4.5 - 0.5, 1.75 + 0.25) = (4, 2). A resting place
// remembered from the start would undo the layout's move. These values are exact in binary, so
// plain equality works.
TEST_F(Localization, ALanguageShiftsTheTextByItsOffsetFromWhereverItRests)
{
    MultilanguageField& field = MakeField("Caption", "SOUND", "SONIDO");
    Transform& transform = field.transform();
    transform.SetLocalPosition({1.0f, 2.0f, 3.0f});
    field.spanish.offset = {0.5f, -0.25f};

    field.SetLanguage(Languages::Spanish);
    EXPECT_EQ(transform.localPosition(), glm::vec3(1.5f, 1.75f, 3.0f));
    // A layout moves the text while Spanish shows: English shows at the new resting place.
    transform.SetLocalPosition({4.5f, 1.75f, 3.0f});
    field.SetLanguage(Languages::English);
    EXPECT_EQ(transform.localPosition(), glm::vec3(4.0f, 2.0f, 3.0f));
    // Any value but Spanish shows English.
    field.SetLanguage(static_cast<Languages>(7));
    EXPECT_EQ(TextOf(field).text, "SOUND");
}

// MakeField has already registered the field by waking it, so the explicit call is a duplicate: it
// warns and leaves the count at 1.
TEST_F(Localization, RegistrationsAreCheckedAndADestroyedFieldLeavesTheRegister)
{
    MultilanguageField& field = MakeField("Title", "PLAY", "JUGAR");
    LocalizationManager& manager = *LocalizationManager::instance();
    manager.RegisterField(field);
    EXPECT_EQ(manager.fieldCount(), 1u);
    Destroy(field.gameObject());
    // The frame lets the destruction complete; the field takes itself off the register as it goes,
    // so the manager keeps no reference to a dead object.
    Frames(1);
    EXPECT_EQ(manager.fieldCount(), 0u);
    MultilanguageField& other = MakeField("Other", "QUIT", "SALIR");
    // The first call removes the field silently and the second finds nothing to remove, so one
    // warning names 'Other'.
    manager.UnregisterField(other);
    manager.UnregisterField(other);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{
                                                "[LocalizationManager] Field 'Title' already registered",
                                                "[LocalizationManager] Field 'Other' not registered",
                                            }));
}

// Covers teardown in the awkward order, manager first. A field that reached for the manager
// through instance() while being destroyed would bring a new one into being, so it has to ask
// whether one exists first. IsInstanced can be used for the final check because asking does not
// create one.
TEST_F(Localization, AFieldDestroyedAfterItsManagerMakesNoNewOne)
{
    MultilanguageField& field = MakeField("Title", "PLAY", "JUGAR");
    Destroy(LocalizationManager::instance()->gameObject());
    Frames(1);
    Destroy(field.gameObject());
    Frames(1);
    EXPECT_FALSE(LocalizationManager::IsInstanced());
    EXPECT_TRUE(log.Lines().empty());
}

// At the time of copying, the original's component holds the Spanish text and its position
// includes the offset. The copy must take its English from the field's kept text, not from what
// the component shows, or "MÚSICA" would become its English. Going back to English must also take
// off the offset of 1, leaving the copy at the origin.
TEST_F(Localization, ACopyKeepsItsEnglishTextWhenItsOriginalShowedSpanish)
{
    MultilanguageField& field = MakeField("Caption", "MUSIC", "MÚSICA");
    field.spanish.offset = {0.0f, 1.0f};
    field.SetLanguage(Languages::Spanish);
    GameObject& copy = Instantiate(field.gameObject(), nullptr);
    auto& copied = *copy.GetComponent<MultilanguageField>();
    EXPECT_EQ(copied.english.text, "MUSIC");
    copied.SetLanguage(Languages::English);
    EXPECT_EQ(TextOf(copied).text, "MUSIC");
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(0.0f));
    // The original still shows Spanish, so switching the copy did not reach back into it.
    EXPECT_EQ(TextOf(field).text, "MÚSICA");
}

// The field is added to an active object and then told to change language, two occasions to find
// the text component missing, yet the whole log holds one line.
TEST_F(Localization, AnObjectWithoutATextComponentIsLoggedOnce)
{
    GameObject& object = Make("Bare");
    auto& field = object.AddComponent<MultilanguageField>();
    field.SetLanguage(Languages::Spanish);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[MultilanguageField] No text component on 'Bare'"}));
}

// GetString without an argument looks up the language at each call, so even a const string follows
// a later change; passing a language bypasses the setting.
TEST_F(Localization, AStringReadsTheCurrentLanguage)
{
    const MultilanguageString text("LOADING...", "CARGANDO...");
    EXPECT_EQ(text.GetString(), "LOADING...");
    StoreLanguage(Languages::Spanish);
    EXPECT_EQ(text.GetString(), "CARGANDO...");
    EXPECT_EQ(text.GetString(Languages::English), "LOADING...");
}

// Arguments fill up in order: an index may replace an existing one or add the next, but not skip
// ahead. With one argument held, index 2 would leave index 1 empty, so it is refused with a log
// line, and both the list and the shown text stay as they were.
TEST_F(Localization, FormatFillsBothLanguagesAndRefusesAGap)
{
    auto& field = MakeField<MultilanguageFieldFormat>("World", "WORLD {0}", "MUNDO {0}");
    Frames(1);
    field.SetArgument(0, "3");
    EXPECT_EQ(TextOf(field).text, "WORLD 3");
    field.SetArgument(2, "x");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Argument index not found."}));
    EXPECT_EQ(field.arguments(), (std::vector<std::string>{"3"}));
    EXPECT_EQ(TextOf(field).text, "WORLD 3");

    field.SetLanguage(Languages::Spanish);
    EXPECT_EQ(TextOf(field).text, "MUNDO 3");
    field.SetArgument(0, "4"); // replaces, and shows the language already shown
    EXPECT_EQ(TextOf(field).text, "MUNDO 4");
    // Index 0 holds the English text and index 1 the Spanish, both with their placeholders intact;
    // formatting from these is what lets an argument be replaced later.
    EXPECT_EQ(field.originalStrings()[1], "MUNDO {0}");
}

// Placeholders are filled in one pass over the original text. Argument 0 is itself "{1}", and it
// must appear literally even though argument 1 exists and is "7".
TEST_F(Localization, AnArgumentIsShownAsWrittenNeverSearchedForPlaceholders)
{
    auto& field = MakeField<MultilanguageFieldFormat>("Stars", "{0} of {2}", "{0} de {2}");
    Frames(1);
    field.SetArgument(0, "{1}");
    field.SetArgument(1, "7");
    field.SetArgument(2, "9");
    EXPECT_EQ(TextOf(field).text, "{1} of 9");

    // Each argument naming the next one twice doubled the text per argument when substituted text was
    // searched again: 2^10 copies of the last argument.
    auto& chain = MakeField<MultilanguageFieldFormat>("Chain", "{0}", "{0}");
    Frames(1);
    // Argument i becomes "{i+1}{i+1}", so argument 0 is "{1}{1}". Expanding again and again would
    // end in 1024 copies of the 1000-character argument 10, about a million characters; one pass
    // stops at "{1}{1}".
    for (int i = 0; i < 10; ++i) {
        chain.SetArgument(i, "{" + std::to_string(i + 1) + "}{" + std::to_string(i + 1) + "}");
    }
    chain.SetArgument(10, std::string(1000, 'x'));
    EXPECT_EQ(TextOf(chain).text, "{1}{1}");
}

// SetArgument is called here while the object has yet to wake. The first call leaves the
// component's text alone but makes the field keep both unformatted texts; the second can then
// format, and shows Spanish because that is the stored language.
TEST_F(Localization, AnArgumentSetBeforeTheCreationStepKeepsTheUnformattedTexts)
{
    StoreLanguage(Languages::Spanish);
    GameObject& object = Make("Level");
    object.SetActive(false);
    object.AddComponent<FakeText>().text = "LEVEL {0}-{1}";
    auto& field = object.AddComponent<MultilanguageFieldFormat>();
    field.spanish.text = "NIVEL {0}-{1}";
    field.SetArgument(0, "2");
    EXPECT_EQ(TextOf(field).text, "LEVEL {0}-{1}");
    // The unformatted texts are kept now, so the next argument shows at once.
    field.SetArgument(1, "5");
    EXPECT_EQ(TextOf(field).text, "NIVEL 2-5");
    // Waking must not take the text now shown, "NIVEL 2-5", for the English original. The last
    // check confirms that the kept text still has its placeholders.
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(TextOf(field).text, "NIVEL 2-5");
    EXPECT_EQ(field.originalStrings()[0], "LEVEL {0}-{1}");
}

// The single-language counterpart: it formats the component's own text, turns the escaped break
// into a real one, and likewise leaves the "{1}" given as an argument unexpanded.
TEST_F(Localization, FieldFormatFillsOneLanguage)
{
    GameObject& object = Make("Counter");
    object.SetActive(false);
    object.AddComponent<FakeText>().text = "{0}/{1}\\nDONE";
    auto& format = object.AddComponent<FieldFormat>();
    format.hasEscapeSequences = true;
    object.SetActive(true);
    format.SetArgument(0, "{1}");
    format.SetArgument(1, "8");
    EXPECT_EQ(object.GetComponent<FakeText>()->text, "{1}/8\nDONE");
    // Two arguments are held, so the next index that could be added is 2; a negative index and one
    // far past the end are refused with the same message.
    format.SetArgument(-1, "x");
    format.SetArgument(11, "x");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Argument index not found.", "Argument index not found."}));
}

// Entries in a group are addressed by a dotted path and entries in a list by name and position.
// Loading goes on past bad entries: "Broken" is reported, yet the rest can be read. A failed
// lookup returns the key itself in both languages, so a gap is visible on screen instead of blank.
TEST_F(Localization, TheTextTableReadsGroupsListsAndReportsWhatIsMissing)
{
    TextTable table;
    ASSERT_TRUE(table.Load(R"({
        "Menu": { "PLAY": { "english": "PLAY", "spanish": "JUGAR" }, "QUIT": { "english": "QUIT" } },
        "Units": [ null, { "english": "AMMO", "spanish": "PROYECTILES" } ],
        "Broken": 3
    })", "test.json"));
    EXPECT_EQ(table.Get("Menu.PLAY"), MultilanguageString("PLAY", "JUGAR"));
    // Without a Spanish text the English one serves both languages, and the gap is logged while
    // loading.
    EXPECT_EQ(table.Get("Menu.QUIT"), MultilanguageString("QUIT", "QUIT"));
    // A null list element is a deliberate blank: it reads as an empty string and logs nothing, and
    // it keeps later elements at their positions.
    EXPECT_EQ(table.Get("Units", 0), MultilanguageString());
    EXPECT_EQ(table.Get("Units", 1).spanish(), "PROYECTILES");
    EXPECT_EQ(table.Get("Units", 2), MultilanguageString("Units[2]", "Units[2]"));
    EXPECT_EQ(table.Get("Menu.BACK").english(), "Menu.BACK");
    // Repeats a lookup that has already failed; the expected log below names 'Menu.BACK' once, so
    // a missing key is reported the first time and not again.
    table.Get("Menu.BACK");
    EXPECT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[TextTable] test.json: 'Menu.QUIT' has no Spanish text",
                               "[TextTable] test.json: 'Broken' is not a text, a list or a group",
                               "[TextTable] No text 'Units[2]' in texts.json",
                               "[TextTable] No text 'Menu.BACK' in texts.json",
                           }));
    // The top level has to be an object; a bare list makes Load return false.
    EXPECT_FALSE(TextTable().Load("[1, 2]", "list.json"));
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

class LocalizedTextRenderer : public RunFixture {};

// Runs the same switch through the platform's TextRenderer in place of the fake component, to show
// that a field finds and rewrites the text of the real one. As before, the object is assembled
// while inactive so that the field wakes with its Spanish text set.
TEST_F(LocalizedTextRenderer, ALanguageChangeReTextsTheRenderersText)
{
    GameObject& object = Make("Title");
    object.SetActive(false);
    object.AddComponent<TextRenderer>().text = "LEVEL CLEARED!";
    object.AddComponent<MultilanguageField>().spanish.text = "¡NIVEL COMPLETADO!";
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(object.GetComponent<TextRenderer>()->text, "LEVEL CLEARED!");
    LocalizationManager::instance()->ChangeLanguage();
    EXPECT_EQ(object.GetComponent<TextRenderer>()->text, "¡NIVEL COMPLETADO!");
    LocalizationManager::instance()->ChangeLanguage();
    EXPECT_EQ(object.GetComponent<TextRenderer>()->text, "LEVEL CLEARED!");
}

} // namespace
} // namespace kelvane::test
