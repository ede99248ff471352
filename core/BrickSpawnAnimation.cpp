/*
 * Works out the numbers behind the level's opening fly-in and keeps no state, so the caller
 * remembers the last preset and the clock. ChoosePreset picks the parameters, GroupRows and
 * FlyInOrder turn brick heights into a sequence of indices, and StartHeight supplies the height
 * that PoseAt blends from.
 */
#include "core/BrickSpawnAnimation.h"

#include <glm/common.hpp>

#include "core/BrickGridLayout.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"

namespace kelvane {

std::optional<int> BrickSpawnAnimation::ChoosePreset(const std::vector<BrickSpawnAnimationParameters>& presets,
                                                     int lastUsed, Random& random)
{
    for (const BrickSpawnAnimationParameters& preset : presets) {
        // This only warns; it is StartHeight that disregards the override.
        if (preset.yAutomaticValue && preset.yOverride != 0.0f) {
            Log::Info("[BrickSpawnAnimationParameters] Warning: yAutomaticValue=true, but yOverride=" +
                      FormatNumber(preset.yOverride) + ". yOverride parameter will be ignored.");
        }
    }
    if (presets.empty()) {
        Log::Warning("[StartBrickSpawnAnimation] No brick spawn animation presets: the bricks are shown at once");
        return std::nullopt;
    }
    const int count = static_cast<int>(presets.size());
    int index = random.Range(0, count);
    // With a single preset a repeat can't be avoided and this loop would not end, hence the count
    // test.
    while (count >= 2 && index == lastUsed) {
        index = random.Range(0, count);
    }
    return index;
}

std::vector<std::vector<int>> BrickSpawnAnimation::GroupRows(const std::vector<float>& heights)
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < static_cast<int>(heights.size()); ++i) {
        // The comparison is exact and looks at the current row only: heights 4, 4, 3.5, 4 give the
        // rows {0, 1}, {2}, {3}.
        if (rows.empty() || heights[rows.back().front()] != heights[i]) {
            rows.emplace_back();
        }
        rows.back().push_back(i);
    }
    return rows;
}

std::vector<int> BrickSpawnAnimation::FlyInOrder(int count, bool intercalate)
{
    std::vector<int> order;
    int first = 0;
    int last = count - 1;
    bool upper = true;
    // Five intercalated rows come out as 0, 4, 1, 3, 2; a count of 0 gives an empty order.
    while (first <= last) {
        if (!intercalate || upper) {
            order.push_back(first++);
        } else {
            order.push_back(last--);
        }
        upper = !upper;
    }
    return order;
}

float BrickSpawnAnimation::StartHeight(const BrickSpawnAnimationParameters& parameters, float lastBrickHeight)
{
    if (!parameters.yAutomaticValue) {
        return parameters.yOverride;
    }
    // A last brick at height 3 with z = -10 gives -3, or 3 when rows are intercalated.
    const float height = lastBrickHeight * parameters.z * 0.1f;
    return parameters.intercalateUpperAndLowerRows ? -height : height;
}

BrickSpawnAnimation::CameraPose BrickSpawnAnimation::PoseAt(const BrickSpawnAnimationParameters& parameters,
                                                            float startHeight, const glm::vec3& restPosition, float t)
{
    CameraPose pose;
    pose.position = restPosition;
    if (t >= 1.0f) {
        return pose;
    }
    // A start height of exactly 0 means no vertical movement: the camera stays at its rest height
    // instead of starting from y = 0.
    if (startHeight != 0.0f) {
        pose.position.y = glm::mix(startHeight, restPosition.y, t);
    }
    if (parameters.z != restPosition.z) {
        pose.position.z = glm::mix(parameters.z, restPosition.z, t);
    }
    pose.eulerAngles = glm::mix(parameters.rotation, glm::vec3(0.0f), t);
    return pose;
}

} // namespace kelvane
