/*
 * Checks that the spinner view follows the state of the installed busy indicator. The test never
 * tells the view to show or hide: it starts and stops the indicator, runs frames so the view can
 * react, and looks at the sprites found under the view.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/desktop/SpinnerBusyIndicator.h"
#include "ui/BusySpinnerView.h"

namespace kelvane::test {
namespace {

class BusySpinner : public RunFixture {
protected:
    // Does no filtering of its own: a spoke counts as shown when the search through the view's
    // children returns its sprite.
    std::vector<SpriteRenderer*> ShownSpokes(const BusySpinnerView& view) const
    {
        std::vector<SpriteRenderer*> shown;
        for (SpriteRenderer* sprite : view.gameObject().GetComponentsInChildren<SpriteRenderer>()) {
            shown.push_back(sprite);
        }
        return shown;
    }
};

TEST_F(BusySpinner, DrawsTheIndicatorsSpokesWhileItRunsAndHidesThemWhenItStops)
{
    auto& indicator = run->services().Install(std::make_unique<SpinnerBusyIndicator>());
    BusySpinnerView& view = BusySpinnerView::Build(scene());
    Frames(2);
    EXPECT_FALSE(view.shown());
    EXPECT_TRUE(ShownSpokes(view).empty());

    indicator.Start(BusyIndicator::Style::Large);
    Frames(30); // half a second: faded in and turning
    const std::vector<SpriteRenderer*> spokes = ShownSpokes(view);
    ASSERT_EQ(spokes.size(), static_cast<std::size_t>(SpinnerBusyIndicator::SPOKES));
    EXPECT_TRUE(view.shown());
    // This relies on the sprites coming back in spoke order, with the leading one first.
    EXPECT_FLOAT_EQ(spokes.front()->color.a, 1.0f);          // the leading spoke is brightest
    EXPECT_LT(spokes.back()->color.a, spokes.front()->color.a); // the last one trails
    // A copy of the position, so the ten frames that follow cannot change the value compared
    // against.
    const glm::vec3 before = spokes.front()->transform().localPosition();
    Frames(10);
    EXPECT_NE(spokes.front()->transform().localPosition(), before); // it turns

    indicator.Stop();
    Frames(30);
    EXPECT_FALSE(view.shown());
    EXPECT_TRUE(ShownSpokes(view).empty());
}

} // namespace
} // namespace kelvane::test
