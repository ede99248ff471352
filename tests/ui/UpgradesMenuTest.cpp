/*
 * Tests the upgrades shop, the power-ups list and the main menu they open from, built as a whole
 * scene over the shipped data. A test opens a submenu, lets enough frames pass for fades and
 * slides to end, and then reads texts, scales and active flags, or the coins and levels in the
 * save record. Clicks are made by calling the menu's own handlers, whose result tells whether the
 * click was accepted. The last tests work on static helpers for number texts, font sizes and list
 * layout, without building a menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "TempFolder.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/LocalizationManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Bounds.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/SaveData.h"
#include "progress/Upgrades.h"
#include "foundation/NavigationGrid.h"
#include "ui/ButtonHandler.h"
#include "ui/NavigationData.h"
#include "ui/MainMenu.h"
#include "ui/MainMenuInterface.h"
#include "ui/PowerUpsMenu.h"
#include "ui/UpgradeSlot.h"
#include "ui/UpgradeTab.h"
#include "ui/UpgradesMenu.h"

namespace kelvane::test {
namespace {

// A base class and not a member, because bases are constructed in the order they are listed: named
// before RunFixture, it has the folder ready when the run's options need its path. It is also
// destroyed after RunFixture, so the folder outlasts the run that saves into it.
struct DataFolder {
    TempFolder m_folder;
};

// The main-menu scene as the game builds it, with the shipped upgrades, and the shop opened from it.
class UpgradesScreen : private DataFolder, public RunFixture {
protected:
    UpgradesScreen() : RunFixture(Options(m_folder)) {}

    static Runtime::Options Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = folder.path();
        return options;
    }

    void SetUp() override
    {
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json"));
        // Scenes 1 and 3 exist by index and name only; their builder adds nothing.
        for (int index : {1, 3}) {
            run->scenes().Register(index, "Scene" + std::to_string(index), [](Scene&) {});
        }
        BuildAudioController(scene());
        DataManager::instance();
        MainMenuInterface::Build(scene());
        main = scene().FindObjectsOfType<MainMenu>().front();
        Frames(100); // past the first fade-in
    }

    UpgradesMenu& OpenShop()
    {
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and so needs a
        // void function. The 100 frames let the change of menus finish before a test touches the
        // shop.
        EXPECT_TRUE(main->OpenSubMenu(main->upgradesMenu.get(), false, GameSound::None));
        Frames(100);
        return *dynamic_cast<UpgradesMenu*>(main->upgradesMenu.get());
    }

    UpgradeTab& Tab(UpgradesMenu& shop, UpgradeCategories category)
    {
        // The category's enum value is its index in tabs(), so the two orders have to agree. at()
        // throws if a category has no tab.
        return *shop.tabs().at(static_cast<std::size_t>(category));
    }

    // The tab opened and its window arrived.
    void OpenTab(UpgradesMenu& shop, UpgradeCategories category)
    {
        shop.OnClickTab(Tab(shop, category));
        Frames(40);
    }

    // Counts the slots switched on themselves. The slots are a fixed set shared by the tabs, and a
    // tab hides those it has no kind for.
    int ShownSlots(const UpgradesMenu& shop) const
    {
        int shown = 0;
        for (const UpgradeSlot* slot : shop.slots()) {
            shown += slot->gameObject().activeSelf() ? 1 : 0;
        }
        return shown;
    }

    // The live record, not a copy: a test that writes coins here changes what the shop sees at the
    // next purchase.
    SaveData& record() { return DataManager::instance()->saveData(); }
    bool SaveFileExists() const { return std::filesystem::exists(DataManager::instance()->SaveFilePath()); }

    MainMenu* main = nullptr;
};

TEST_F(UpgradesScreen, ATabShowsOneSlotPerKindAndHidesTheRest)
{
    UpgradesMenu& shop = OpenShop();
    ASSERT_EQ(shop.slots().size(), 8u);
    ASSERT_EQ(shop.tabs().size(), 3u);
    // Going from two kinds to six also shows that slots hidden by one tab come back for the next.
    OpenTab(shop, UpgradeCategories::Luck); // two kinds
    EXPECT_EQ(ShownSlots(shop), 2);
    EXPECT_EQ(shop.slots()[0]->type(), UpgradeTypes::PowerUpsDropRate);
    EXPECT_EQ(shop.slots()[1]->type(), UpgradeTypes::CoinsDropRate);
    OpenTab(shop, UpgradeCategories::PowerUps); // six kinds
    EXPECT_EQ(ShownSlots(shop), 6);
    EXPECT_TRUE(Tab(shop, UpgradeCategories::PowerUps).isOpen());
    EXPECT_FALSE(Tab(shop, UpgradeCategories::Luck).isOpen());
    // Levels bought over the levels the whole tab offers; nothing is bought yet.
    EXPECT_EQ(Tab(shop, UpgradeCategories::PowerUps).counter->GetText(), "0/60");
}

TEST_F(UpgradesScreen, ASlotClickWhileTheSlotsSlideInDoesNothing)
{
    UpgradesMenu& shop = OpenShop();
    shop.OnClickTab(Tab(shop, UpgradeCategories::Skills));
    // Two frames leave the window still on its way, so the click is refused with no slot selected
    // and no details shown. After 40 more it has arrived and the same click is accepted.
    Frames(2);
    EXPECT_FALSE(shop.OnClickSlot(*shop.slots()[0]));
    EXPECT_EQ(shop.selectedSlot(), nullptr);
    EXPECT_FALSE(shop.upgradeDetailsWindow.window->activeSelf());
    Frames(40);
    EXPECT_TRUE(shop.OnClickSlot(*shop.slots()[0]));
    EXPECT_EQ(shop.selectedSlot(), shop.slots()[0]);
    EXPECT_FLOAT_EQ(shop.slots()[0]->transform().localScale().x, UpgradeSlot::SCALE_ON_SELECTED_VALUE);
}

TEST_F(UpgradesScreen, SwitchingTabsUnselectsTheSlotAndPutsTheDetailsAway)
{
    UpgradesMenu& shop = OpenShop();
    OpenTab(shop, UpgradeCategories::Skills);
    ASSERT_TRUE(shop.OnClickSlot(*shop.slots()[0]));
    Frames(40);
    ASSERT_TRUE(shop.upgradeDetailsWindow.window->activeSelf());
    // The slots are reused by the new tab, so a selection left over would mark a different
    // upgrade. The test therefore wants the slot back at scale 1 and the details window inactive
    // once the slide is over.
    OpenTab(shop, UpgradeCategories::Luck);
    EXPECT_EQ(shop.selectedSlot(), nullptr);
    EXPECT_FLOAT_EQ(shop.slots()[0]->transform().localScale().x, 1.0f);
    EXPECT_FALSE(shop.upgradeDetailsWindow.window->activeSelf());
}

TEST_F(UpgradesScreen, ThePadReachesThePurchaseButtonWhileTheDetailsAreOpen)
{
    UpgradesMenu& shop = OpenShop();
    NavigationData& grid = *shop.GetNavigationData();
    ASSERT_EQ(grid.rows().size(), 5u); // tabs, two rows of slots, purchase, back
    OpenTab(shop, UpgradeCategories::Skills);
    // Each walk starts again from the default selection, the first tab, so the paths below don't
    // depend on one another. The grid itself is shared and follows what the shop currently shows.
    const auto walk = [&grid](std::initializer_list<NavigationDir> moves) {
        grid.SetDefaultSelection(false);
        for (NavigationDir move : moves) {
            grid.ChangeSelection(move);
        }
        return grid.GetSelectedItem();
    };
    EXPECT_EQ(walk({}), shop.tabs()[0]->button.get());
    EXPECT_EQ(walk({NavigationDir::Down}), shop.slots()[0]->button.get());
    // The first Right goes to slot 1 and the second wraps back to slot 0, passing over the hidden
    // slots.
    EXPECT_EQ(walk({NavigationDir::Down, NavigationDir::Right, NavigationDir::Right}), shop.slots()[0]->button.get())
        << "two kinds: the row wraps over the hidden slots";
    // The second row of slots is hidden with only two kinds, and the purchase row is closed, so
    // the second Down skips both and lands on the back button.
    EXPECT_EQ(walk({NavigationDir::Down, NavigationDir::Down}), shop.backButton.get()) << "no details: no purchase row";
    ASSERT_TRUE(shop.OnClickSlot(*shop.slots()[0]));
    // The same two moves now stop at the purchase button, with no frame run since the click: the
    // row opens with the selection, not at the end of the window's slide.
    EXPECT_EQ(walk({NavigationDir::Down, NavigationDir::Down}), shop.upgradeDetails.purchaseButton.get());
    EXPECT_EQ(walk({NavigationDir::Down, NavigationDir::Down, NavigationDir::Down}), shop.backButton.get());
}

TEST_F(UpgradesScreen, TheSelectedRingOfAnEdgeSlotStaysInsideTheWindowsRim)
{
    UpgradesMenu& shop = OpenShop();
    OpenTab(shop, UpgradeCategories::PowerUps); // six kinds: the first row is full
    Transform* backdrop = shop.upgradesWindow.window->transform().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const Bounds window = backdrop->gameObject().GetComponent<SpriteRenderer>()->bounds();
    constexpr float RIM_AND_GAP = 0.12f; // world units: the rim's line is about 0.08 thick
    // Four slots fill a row, so slot 0 is at its left end, slot 3 at its right end and slot 4
    // starts the row below. Between them they bring the ring closest to the sides, the top and the
    // bottom of the window.
    for (int i : {0, 3, 4}) { // the row's two ends, the second row's first
        UpgradeSlot& slot = *shop.slots()[static_cast<std::size_t>(i)];
        ASSERT_TRUE(shop.OnClickSlot(slot));
        // The ring gets a frame to take its place and size before its bounds are read.
        Frames(1);
        const Bounds ring = slot.selectedMark->GetComponent<SpriteRenderer>()->bounds();
        // The gap is measured inwards on each of the four sides, so a ring that crosses the rim
        // gives a negative number and fails as well.
        EXPECT_GE(ring.min().x - window.min().x, RIM_AND_GAP) << "slot " << i;
        EXPECT_GE(window.max().x - ring.max().x, RIM_AND_GAP) << "slot " << i;
        EXPECT_GE(window.max().y - ring.max().y, RIM_AND_GAP) << "slot " << i;
        EXPECT_GE(ring.min().y - window.min().y, RIM_AND_GAP) << "slot " << i;
    }
}

TEST_F(UpgradesScreen, BuyingWithExactlyThePriceSpendsItRaisesTheLevelAndSaves)
{
    UpgradesMenu& shop = OpenShop();
    OpenTab(shop, UpgradeCategories::Skills);
    UpgradeSlot& magnet = *shop.slots()[0];
    ASSERT_EQ(magnet.type(), UpgradeTypes::CoinMagnet);
    ASSERT_TRUE(shop.OnClickSlot(magnet));
    Frames(40);
    // The price is read for the upgrade's present level, 0 here. Pinning it to 150 makes the two
    // cases below exact: 149 coins are refused and 150 are enough, leaving 0.
    const int price = Upgrades::Current().GetPriceForNextUpgrade(UpgradeTypes::CoinMagnet, record());
    ASSERT_EQ(price, 150);

    record().coins = price - 1; // one coin short: nothing changes
    EXPECT_FALSE(shop.OnClickPurchaseButton());
    EXPECT_EQ(record().coins, price - 1);
    EXPECT_EQ(Upgrades::Current().GetCurrentUpgradeLevel(UpgradeTypes::CoinMagnet), 0);
    // There is no file yet, so the one found after the accepted purchase must have been written by
    // it.
    EXPECT_FALSE(SaveFileExists());

    record().coins = price;
    EXPECT_TRUE(shop.OnClickPurchaseButton());
    EXPECT_EQ(record().coins, 0);
    EXPECT_EQ(Upgrades::Current().GetCurrentUpgradeLevel(UpgradeTypes::CoinMagnet), 1);
    EXPECT_TRUE(SaveFileExists());
    // The slot, the details and the counter follow.
    EXPECT_EQ(magnet.priceText->GetText(), "500");
    // Level 1 is now owned, so the slot and the details both move on to the price of level 2,
    // while the effect line tells what level 1 gives.
    EXPECT_EQ(magnet.levelText->GetText(), "1");
    EXPECT_EQ(shop.upgradeDetails.price->GetText(), "500");
    EXPECT_EQ(shop.upgradeDetails.currentEffect->GetText(), "NOW: 20%");
    // One of the six levels that the Skills tab offers across its two kinds.
    EXPECT_EQ(Tab(shop, UpgradeCategories::Skills).counter->GetText(), "1/6");
    EXPECT_FLOAT_EQ(magnet.transform().localScale().x, UpgradeSlot::SCALE_ON_SELECTED_VALUE) << "still selected";
}

TEST_F(UpgradesScreen, AOneTimePurchaseShowsNoLevelAndOnceBoughtNoPrice)
{
    UpgradesMenu& shop = OpenShop();
    OpenTab(shop, UpgradeCategories::Skills);
    UpgradeSlot& life = *shop.slots()[1];
    ASSERT_EQ(life.type(), UpgradeTypes::ExtraLife);
    // With a single level to buy, a level number would say nothing, so its container is hidden
    // before the purchase as well as after.
    EXPECT_FALSE(life.levelContainer->activeSelf());
    ASSERT_TRUE(shop.OnClickSlot(life));
    Frames(40);
    EXPECT_FALSE(shop.upgradeDetails.currentEffect->gameObject().activeSelf()) << "no unit, no effect line";
    // More than the price, so that the second click isn't refused for lack of coins: 5000 less
    // 2000 leaves 3000, still enough to pay again. The balance staying at 3000 shows that the
    // upgrade can't be bought twice.
    record().coins = 5000;
    ASSERT_TRUE(shop.OnClickPurchaseButton());
    EXPECT_FALSE(life.priceText->gameObject().activeSelf());
    EXPECT_TRUE(shop.upgradeDetails.purchasedContainer->activeSelf());
    EXPECT_FALSE(shop.upgradeDetails.purchaseContainer->activeSelf());
    EXPECT_EQ(shop.upgradeDetails.name->GetText(), "EXTRA LIFE");
    EXPECT_EQ(shop.upgradeDetails.purchasedText->GetText(), "PURCHASED");
    EXPECT_FALSE(shop.OnClickPurchaseButton());
    EXPECT_EQ(record().coins, 3000);
}

TEST_F(UpgradesScreen, AWindowWithoutTravelIsThereAtOnceAndAClosedOneIsPutAway)
{
    UpgradesMenu& shop = OpenShop();
    UpgradesMenu::Window& window = shop.upgradeDetailsWindow;
    // Equal positions leave the window no distance to travel. Move then has to finish at once and
    // not wait for a slide to end, and because the target is also the closed position it switches
    // the window off.
    window.closedPosY = window.openPosY;
    window.window->SetActive(true);
    shop.Move(window, window.openPosY, GameSound::None);
    EXPECT_FALSE(window.isMoving());
    EXPECT_FALSE(window.window->activeSelf()) << "its open position is its closed one";

    UpgradesMenu::Window& slots = shop.upgradesWindow;
    ASSERT_FALSE(slots.window->activeSelf());
    slots.window->SetActive(true); // shown while already at its closed position
    // The other way to have no travel: the window already stands at its target. It must still be
    // switched off, or it would stay active while closed.
    shop.Move(slots, slots.closedPosY, GameSound::None);
    EXPECT_FALSE(slots.window->activeSelf());
}

TEST_F(UpgradesScreen, TheDetailsFollowTheLanguage)
{
    UpgradesMenu& shop = OpenShop();
    OpenTab(shop, UpgradeCategories::PowerUps);
    ASSERT_TRUE(shop.OnClickSlot(*shop.slots()[4])); // laser ammunition
    EXPECT_EQ(shop.upgradeDetails.currentEffect->GetText(), "NOW: 50 AMMO");
    // Switches from English to Spanish with the details open, so the texts already on screen have
    // to be written again. The Skills tab is checked too, though it isn't the open one.
    LocalizationManager::instance()->ChangeLanguage();
    Frames(1);
    EXPECT_EQ(shop.upgradeDetails.currentEffect->GetText(), "AHORA: 50 PROYECTILES");
    EXPECT_EQ(Tab(shop, UpgradeCategories::Skills).title->GetText(), "Habilidades");
}

TEST_F(UpgradesScreen, ThePowerUpsMenuNamesEveryPowerUpWithoutExclamationMarks)
{
    ASSERT_TRUE(main->OpenSubMenu(main->powerUpsMenu.get(), true, GameSound::None));
    Frames(100);
    auto& menu = *dynamic_cast<PowerUpsMenu*>(main->powerUpsMenu.get());
    // One text and one icon for each of the 14 power-ups.
    ASSERT_EQ(menu.descriptors().size(), 14u);
    ASSERT_EQ(menu.icons().size(), 14u);
    EXPECT_EQ(menu.descriptors()[0].text->GetText(), "MAGNETIC\nPADDLE");
    LocalizationManager::instance()->ChangeLanguage();
    Frames(1);
    EXPECT_EQ(menu.descriptors()[0].text->GetText(), "BARRA\nMAGNÉTICA");
    // The search runs on the texts as they stand after the change of language, and prints the one
    // that fails.
    for (const PowerUpsMenu::PowerUpDescriptor& descriptor : menu.descriptors()) {
        EXPECT_EQ(descriptor.text->GetText().find('!'), std::string::npos) << descriptor.text->GetText();
    }
    EXPECT_FLOAT_EQ(menu.icons()[0]->transform().localScale().x, 1.0f) << "grown in with the fade";
}

TEST_F(UpgradesScreen, ThePowerUpsSendTheDecorPaddleAwayAndTheSettingsKeepIt)
{
    Transform& paddle = main->paddleContainer->transform();
    // Taken before any submenu opens, as the height that both later checks compare with.
    const float rest = paddle.position().y;
    ASSERT_TRUE(main->OpenSubMenu(main->powerUpsMenu.get(), true, GameSound::None));
    Frames(100);
    EXPECT_FLOAT_EQ(paddle.position().y, rest + main->paddleMovementOffsetY) << "slid away, out of the list's rows";
    // The paddle has to be back at rest before the settings are opened, or the last check couldn't
    // tell that they leave it alone.
    ASSERT_TRUE(main->CloseSubMenu(main->powerUpsMenu.get(), false, GameSound::None));
    Frames(100);
    EXPECT_FLOAT_EQ(paddle.position().y, rest) << "back with the main menu";
    ASSERT_TRUE(main->OpenSubMenu(main->settingsMenu.get(), true, GameSound::None));
    Frames(100);
    EXPECT_FLOAT_EQ(paddle.position().y, rest) << "the settings' panel covers it where it is";
}

TEST_F(UpgradesScreen, TheUpgradesButtonFlashesOnTheMainMenuAndRestsWhenLeft)
{
    ButtonHandler& button = *main->upgradesButton;
    Transform& container = main->upgradesButtonContainer->transform();
    const glm::vec4 rest = button.rendererColor();
    float largest = 0.0f;
    bool recoloured = false;
    // The scale and the colour move from frame to frame, so one sample could fall between two
    // flashes. The loop keeps the largest scale and remembers whether the colour ever left its
    // resting value.
    for (int i = 0; i < 120; ++i) { // two flashes
        Frames(1);
        largest = std::max(largest, container.localScale().x);
        recoloured = recoloured || button.rendererColor() != rest;
    }
    EXPECT_GT(largest, 1.1f);
    EXPECT_TRUE(recoloured);
    OpenShop();
    // Leaving the menu, perhaps in the middle of a flash, must put the button back to its plain
    // size and colour. Only red, green and blue are compared, without the alpha.
    EXPECT_FLOAT_EQ(container.localScale().x, 1.0f);
    EXPECT_EQ(glm::vec3(button.rendererColor()), glm::vec3(rest));
}

// ---- without a scene ----

class UpgradeTexts : private DataFolder, public RunFixture {
protected:
    UpgradeTexts() : RunFixture(UpgradesScreen_Options(m_folder)) {}
    static Runtime::Options UpgradesScreen_Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = folder.path();
        return options;
    }
    // Takes the effect of a type at a given level from the shipped configuration and formats it as
    // the shop does, without the unit. No save record is involved, since the level is passed in.
    static std::string Effect(UpgradeTypes type, int level)
    {
        return UpgradesMenu::EffectNumber(Upgrades::Current().GetConfiguration(type)->GetCurrentEffectValue(level));
    }
};

TEST_F(UpgradeTexts, EffectsReadAsShortDecimals)
{
    // EffectNumber keeps at most two decimals and drops trailing zeros, so 42.000004 reads 42 and
    // 7.5 stays 7.5.
    EXPECT_EQ(Effect(UpgradeTypes::FireballDuration, 9), "42"); // 15 x 2.8 is 42.000004 as a float
    EXPECT_EQ(Effect(UpgradeTypes::FireballDuration, 7), "36");
    EXPECT_EQ(Effect(UpgradeTypes::EnergyballDuration, 0), "7.5");
    EXPECT_EQ(UpgradesMenu::EffectNumber(Upgrades::Current().GetConfiguration(UpgradeTypes::EnergyballDuration)->GetIncrementPerUpgradeValue()),
              "1.5");
    EXPECT_EQ(Effect(UpgradeTypes::CoinsDropRate, 3), "160");
    EXPECT_EQ(Effect(UpgradeTypes::CoinMagnet, 2), "40");
    EXPECT_EQ(UpgradesMenu::EffectNumber(0.333333f), "0.33");
    // Rounds to zero at two decimals, and the minus sign must go with it: 0 and not -0.
    EXPECT_EQ(UpgradesMenu::EffectNumber(-0.001f), "0");
}

TEST(UpgradeFontSizes, LongNumbersTakeSmallerSizes)
{
    const float slot = 5.0f;
    // A slot's price shrinks from the sixth digit on: 123456 takes 4.35 in place of 5, while 99999
    // keeps the full size.
    EXPECT_FLOAT_EQ(UpgradeSlot::PriceFontSize(123456, slot), 4.35f);
    EXPECT_FLOAT_EQ(UpgradeSlot::PriceFontSize(99999, slot), slot);
    const float details = 6.5f;
    // The details window has two steps: 6.5 up to four digits, 5.5 with five and 5.0 with six.
    EXPECT_FLOAT_EQ(UpgradesMenu::UpgradeDetails::PriceFontSize(123456, details), 5.0f);
    EXPECT_FLOAT_EQ(UpgradesMenu::UpgradeDetails::PriceFontSize(12345, details), 5.5f);
    EXPECT_FLOAT_EQ(UpgradesMenu::UpgradeDetails::PriceFontSize(9999, details), details);
    // A level shrinks as soon as it has two digits, so 9 keeps 7.5 and 10 takes 6.
    EXPECT_FLOAT_EQ(UpgradeSlot::LevelFontSize(10, 7.5f), 6.0f);
    EXPECT_FLOAT_EQ(UpgradeSlot::LevelFontSize(9, 7.5f), 7.5f);
}

TEST(PowerUpsLayout, TwoColumnsFittedToTheTallerOne)
{
    const float top = 5.0f;
    const float bottom = -5.0f;
    const float width = 9.0f;
    LogCapture log;
    // Fourteen entries split into seven and seven: 0 to 6 go down the left column and 7 to 13 down
    // the right one. With a width of 9 the columns stand at x -3.15 and 1.125.
    const std::vector<glm::vec2> fourteen = PowerUpsMenu::LayoutEntries(14, top, bottom, width);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    ASSERT_EQ(fourteen.size(), 14u);
    EXPECT_FLOAT_EQ(fourteen[0].x, -0.35f * width);
    EXPECT_FLOAT_EQ(fourteen[7].x, 0.125f * width);
    EXPECT_FLOAT_EQ(fourteen[0].y, fourteen[7].y) << "both columns start at the same height";
    // The places are the entries' centres, so the first lies half an entry below the top and the
    // last half an entry above the bottom. The last one is the sum of several float steps, hence
    // the tolerance.
    EXPECT_FLOAT_EQ(fourteen[0].y, top - PowerUpsMenu::POWERUP_HEIGHT * 0.5f);
    EXPECT_NEAR(fourteen[6].y, bottom + PowerUpsMenu::POWERUP_HEIGHT * 0.5f, 1e-4f);

    // An odd count puts the extra entry on the right: seven on the left, then eight from index 7
    // to 14. The step has to be fitted to those eight.
    const std::vector<glm::vec2> fifteen = PowerUpsMenu::LayoutEntries(15, top, bottom, width);
    EXPECT_FLOAT_EQ(fifteen[6].x, -0.35f * width);
    EXPECT_FLOAT_EQ(fifteen[7].x, 0.125f * width);
    // The right column's extra row ends at the bottom, not past it over the back button.
    EXPECT_NEAR(fifteen[14].y, bottom + PowerUpsMenu::POWERUP_HEIGHT * 0.5f, 1e-4f);

    // One entry on the left and two on the right, so entries 1 and 2 are neighbours in one column
    // and their distance is the step. Stretching so few over the full height would pull them far
    // apart, so the step falls back to one entry's height.
    const std::vector<glm::vec2> three = PowerUpsMenu::LayoutEntries(3, top, bottom, width);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[1].y - three[2].y, PowerUpsMenu::POWERUP_HEIGHT) << "a fixed step";
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "and a warning";
    // A column with a single entry has no gaps to share the height among, and a division by their
    // number would give an infinite or undefined place.
    for (const glm::vec2& place : three) {
        EXPECT_TRUE(std::isfinite(place.y));
    }
}

} // namespace
} // namespace kelvane::test
