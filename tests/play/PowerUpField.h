#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PlayField.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/TemplateLibrary.h"
#include "play/PowerUpController.h"
#include "play/PowerUpLinks.h"
#include "play/PowerUpTemplates.h"

namespace kelvane::test {

// Scripted draws: percent rolls, picks and coin flips in order; past the end, the last one again.
class ScriptedDraws : public PowerUpController::Draws {
public:
    std::vector<float> percents{0.0f};
    std::vector<int> picks{0};
    std::vector<bool> flips{true};
    float Percent() override { return Next(percents, m_percent); }
    int Pick(int count) override { return std::min(Next(picks, m_pick), count - 1); }
    bool CoinFlip() override { return Next(flips, m_flip); }
    int picksMade() const { return static_cast<int>(m_pick); }

private:
    template <class T>
    static T Next(const std::vector<T>& list, std::size_t& at)
    {
        const T value = list[std::min(at, list.size() - 1)];
        ++at;
        return value;
    }
    std::size_t m_percent = 0;
    std::size_t m_pick = 0;
    std::size_t m_flip = 0;
};

// The play field with the game's power-up templates, a configured controller with its pools, scripted
// draws and the game's timers, read from the game's data folder.
class PowerUpField : public PlayField {
protected:
    PowerUpField() : PlayField(ShippedData()) {}

    static Runtime::Options ShippedData()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }

    void SetUp() override
    {
        run->tagsAndLayers().AddTag("PowerUp");
        PlayField::SetUp();
        PowerUpTemplates::Register(run->templates());
        PowerUpLinks::Plug();
        GameObject& object = Make("PowerUpController");
        object.SetActive(false);
        powerUps = &object.AddComponent<PowerUpController>();
        PowerUpTemplates::Configure(*powerUps, run->templates());
        powerUps->draws = draws;
        object.SetActive(true);
        powerUps->CreatePools();
    }

    PowerUp* Falling(std::size_t index = 0) const
    {
        return index < powerUps->spawnedPowerUps().size() ? powerUps->spawnedPowerUps()[index] : nullptr;
    }
    // Drops a fixed power-up at `position` and returns it.
    PowerUp* Drop(PowerUp::Type type, glm::vec3 position = {0.0f, 2.0f, 0.0f})
    {
        const std::size_t before = powerUps->spawnedPowerUps().size();
        if (!powerUps->Spawn(type, position, position)) {
            return nullptr;
        }
        return powerUps->spawnedPowerUps().size() > before ? powerUps->spawnedPowerUps().back() : nullptr;
    }

    PowerUpController* powerUps = nullptr;
    std::shared_ptr<ScriptedDraws> draws = std::make_shared<ScriptedDraws>();
    // The running timer of a type, or null.
    PowerUpTimer* Timer(PowerUp::Type type) const { return powerUps->GetRunningTimer(type); }
};

} // namespace kelvane::test
