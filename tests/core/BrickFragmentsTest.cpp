/*
 * Follows one exploding brick on pooled fragments through its whole life: taken from the pool,
 * coloured, pushed apart, faded and handed back. A template with four pieces feeds a
 * FragmentsPool, and the instance taken from it gets a brick material before it explodes. The
 * frame counts add up from the explosion on, so changing one of them moves the later checks into
 * another phase.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "core/BrickFragments.h"
#include "core/FragmentsPool.h"
#include "foundation/PoolManager.h"
#include "platform/objects/Scene.h"

namespace kelvane {
namespace {

class BrickFragmentsTest : public test::RunFixture {
protected:
    // Four pieces in a row along x, as a brick split in quarters.
    GameObject& FragmentsTemplate()
    {
        GameObject& root = run->templates().Create("Fragments");
        root.AddComponent<BrickFragments>();
        for (int i = 0; i < 4; ++i) {
            GameObject& piece = run->templates().scene().CreateObject("Piece", &root.transform());
            piece.transform().SetLocalPosition({-0.75f + 0.5f * static_cast<float>(i), 0.0f, 0.0f});
        }
        return root;
    }
};

TEST_F(BrickFragmentsTest, PiecesFlyFromTheContactFadeAndReturnToTheirPool)
{
    GameObject& fragmentsTemplate = FragmentsTemplate();
    auto* pool = PoolManager::instance()->CreatePool<FragmentsPool>(fragmentsTemplate, 1);
    ASSERT_NE(pool, nullptr);
    GameObject* instance = PoolManager::instance()->GetInstance(fragmentsTemplate, {2.0f, 3.0f, -1.0f});
    ASSERT_NE(instance, nullptr);
    auto* fragments = instance->GetComponent<BrickFragments>();
    Material brick{.name = "Red", .color = {1, 0, 0, 1}};
    fragments->Configure(brick);
    EXPECT_EQ(fragments->shownMaterial(), &brick);

    const glm::vec3 contact(1.0f, 3.0f, -1.0f); // the left end
    std::vector<glm::vec3> before;
    for (Transform* piece : fragments->pieces()) {
        before.push_back(piece->position());
    }
    fragments->Explode(contact, BrickFragments::PushFor(1.0f));
    Frames(10);
    // The pieces start at x 1.25, 1.75, 2.25 and 2.75, all to the right of the contact at 1, so
    // flying away from it means a growing x for each.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_GT(fragments->pieces()[i]->position().x, before[i].x) << "piece " << i << " flies away from the contact";
    }
    EXPECT_LT(fragments->pieces()[0]->position().y, before[0].y + 0.5f);

    Frames(40); // past 0.75 s: fading in a private copy of the colour
    ASSERT_NE(fragments->shownMaterial(), &brick);
    EXPECT_LT(fragments->shownMaterial()->color.a, 0.96f);
    EXPECT_EQ(fragments->shownMaterial()->color.r, 1.0f);
    EXPECT_EQ(brick.color.a, 1.0f); // the shared brick colour is untouched

    Frames(20);
    EXPECT_FALSE(instance->activeSelf());
    // One instance was taken, and it is free again without the test having returned it.
    EXPECT_EQ(pool->freeCount(), 1u);
    // Whoever takes this instance next needs its pieces assembled: offsets as in the template, no
    // rotation left over.
    EXPECT_EQ(fragments->pieces()[0]->localPosition(), glm::vec3(-0.75f, 0.0f, 0.0f));
    EXPECT_EQ(fragments->pieces()[3]->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

} // namespace
} // namespace kelvane
