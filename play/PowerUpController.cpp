/*
 * Decides which power-ups drop, keeps the list of those falling, applies the caught ones and runs
 * the timers of lasting effects. A drop goes from SpawnChance or Spawn through CanSpawn to
 * SpawnPowerUp, which lists the pooled copy until OnDespawn removes it. That list feeds
 * CurrentSpawnState, so the drop rules reckon with items still in the air. A catch goes through
 * ActivatePowerUp to the paddle, balls or level, and then to StartTimer if the type has a duration
 * or ammunition. SetUp must have filled the template table before anything can drop, which
 * CreatePools ensures for itself.
 */
#include "play/PowerUpController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameManagerLinks.h"
#include "foundation/AudioController.h"
#include "foundation/ParticleSystemPool.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "play/BallController.h"
#include "play/Paddle.h"

namespace kelvane {
namespace {

using Type = PowerUp::Type;

int Index(Type type) { return static_cast<int>(type); }

// NONE (-1) counts as known. Spawn therefore lets it past this test and refuses it at the template
// lookup, because SetUp does not register NONE.
bool IsKnown(int type) { return type >= -1 && type < PowerUp::TYPE_SIZE; }


// 2^a x 3^b for the ball multipliers already falling: what the balls will be multiplied by once they land.
int FallingBallMultiplier(const PowerUpController::SpawnState& state)
{
    // With two doubles and one triple falling this returns 2 * 2 * 3 = 12. With none falling it
    // returns 1, which leaves the ball count as it is.
    int multiplier = 1;
    for (int i = 0; i < state.falling[Index(Type::DOUBLE_BALLS)]; ++i) {
        multiplier *= 2;
    }
    for (int i = 0; i < state.falling[Index(Type::TRIPLE_BALLS)]; ++i) {
        multiplier *= 3;
    }
    return multiplier;
}

} // namespace

float PowerUpController::Draws::Percent() { return Runtime::Current().random().Range(0.0f, 100.0f); }
// SpawnChance uses the result directly as an index into templates, so it has to stay within 0 and
// count - 1.
int PowerUpController::Draws::Pick(int count) { return Runtime::Current().random().Range(0, count); }
bool PowerUpController::Draws::CoinFlip() { return Runtime::Current().random().Range(0, 2) == 0; }

// Judges by the snapshot alone, apart from the coin flip for the energy ball. An item that would
// do nothing now is still allowed while its opposite is falling, because that one may change the
// state before this one lands.
bool PowerUpController::CanSpawn(Type type, bool isRandomSpawn, const SpawnState& state, Draws& draws)
{
    const auto falling = [&state](Type t) { return state.falling[static_cast<std::size_t>(Index(t))] > 0; };
    switch (type) {
    case Type::NONE:
    case Type::MAGNET_PADDLE:
    case Type::LASER_PADDLE:
    case Type::LIFE_UP:
    case Type::FIRE_BALL: return true;
    case Type::LARGER_PADDLE: return state.paddleCanBeExpanded || falling(Type::SMALLER_PADDLE);
    case Type::SMALLER_PADDLE: return state.paddleCanBeShrinked || falling(Type::LARGER_PADDLE);
    // Counts the balls as if everything falling were caught. With 3 balls and one triple in the
    // air, a double would make 2 * 3 * 3 = 18, and that must be below MAX_BALLS. The comparison is
    // strict, so reaching the maximum exactly is refused too.
    case Type::DOUBLE_BALLS: return 2 * FallingBallMultiplier(state) * state.spawnedBalls < BallController::MAX_BALLS;
    case Type::TRIPLE_BALLS: return 3 * FallingBallMultiplier(state) * state.spawnedBalls < BallController::MAX_BALLS;
    case Type::LARGE_BALL: return !state.firstBallGiant || falling(Type::SMALL_BALL);
    case Type::SMALL_BALL: return !state.firstBallTiny || falling(Type::LARGE_BALL);
    case Type::FAST_BALL_SPEED: return state.speedRate < BallController::SPEED_RATE_MAX || falling(Type::SLOW_BALL_SPEED);
    case Type::SLOW_BALL_SPEED: return state.speedRate > BallController::SPEED_RATE_MIN || falling(Type::FAST_BALL_SPEED);
    // A requested spawn passes without using up a random number; a random one is refused half the
    // time.
    case Type::ENERGY_BALL: return !isRandomSpawn || draws.CoinFlip();
    case Type::SHOW_INVISIBLE_BRICKS: return !state.showingInvisibleBricks && state.hasInvisibleSpawnedBricks;
    }
    // Reached by values outside the enum. The switch has no default, so a compiler can warn when a
    // new type is left out.
    return false;
}

void PowerUpController::Awake() { MakeSureItsAwake(); }

void PowerUpController::MakeSureItsAwake()
{
    // CreatePools may come here before Awake does. The flag lets whichever is first do the work
    // and makes the second call harmless to the timers and table already built.
    if (!m_isAwake) {
        m_isAwake = true;
        SetUp();
    }
}

void PowerUpController::SetUp()
{
    m_spawnRestriction = SpawnRestriction::None;
    m_powerUpDictionary.clear();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        PowerUpTemplate& entry = templates[i];
        GameObject* object = entry.templateObject.get();
        // Points at the component on the prototype itself, not on a copy. The drop rules question
        // this one, so no instance is needed to ask whether a type may drop.
        entry.powerUp = object ? object->GetComponent<PowerUp>() : nullptr;
        entry.type = entry.powerUp ? entry.powerUp->type : Type::NONE;
        if (!entry.powerUp) {
            Log::Error("[PowerUpController] templates[" + std::to_string(i) + "] has no PowerUp");
            // The entry keeps its place with a null powerUp, so the stored indices still match
            // templates. SpawnChance has to test for that null.
            continue;
        }
        entry.powerUp->CheckIntegrity();
        // The table stores positions in templates, so that list must not be reordered afterwards.
        // For a duplicate type emplace keeps the first entry: Spawn uses that one, while random
        // drops can still pick either.
        if (entry.type != Type::NONE && !m_powerUpDictionary.emplace(entry.type, i).second) {
            Log::Error(std::string("m_powerUpDictionary duplicate key: ") + PowerUp::TypeName(entry.type));
        }
    }
    // Pool copies are given an explicit rotation, so the prototype's own is saved here. The blue
    // effect's rotation serves the red one as well.
    if (GameObject* blue = pickupEffectBlue.get()) {
        m_pickupEffectRotation = blue->transform().localRotation();
    }
    const glm::vec4 white(1.0f);
    // The presets are filled in place and shared by each caption of that colour. The alpha is
    // forced to 1 whatever the configured colour says.
    m_gradientBlue->colorGradient = VertexGradient::Vertical(white, glm::vec4(glm::vec3(scoreColorBlue), 1.0f));
    m_gradientRed->colorGradient = VertexGradient::Vertical(white, glm::vec4(glm::vec3(scoreColorRed), 1.0f));
    m_timers.clear();
    if (timersContainer.get()) {
        // Creates the icons ahead of time and hides them, so the first catches need not
        // instantiate any. StartTimer adds more if these are all running.
        for (int i = 0; i < TIMER_POOL_SIZE; ++i) {
            if (PowerUpTimer* timer = AllocateNewTimer()) {
                timer->gameObject().SetActive(false);
            }
        }
    }
}

void PowerUpController::CreatePools()
{
    // The pools may be requested before this component's own Awake, and the table and timers have
    // to exist by then.
    MakeSureItsAwake();
    PoolManager* pools = PoolManager::instance();
    for (const Ref<GameObject>& effect : {pickupEffectBlue, pickupEffectRed}) {
        if (GameObject* object = effect.get()) {
            pools->CreatePoolIfNotExists<ParticleSystemPool>(*object, PICKUP_EFFECT_POOL_SIZE);
        }
    }
    for (const PowerUpTemplate& entry : templates) {
        if (GameObject* object = entry.templateObject.get()) {
            pools->CreatePoolIfNotExists<ObjectPool>(*object, POWER_UP_POOL_SIZE);
        }
    }
    if (GameObject* container = timersContainer.get(); container && ScreenController::IsInstanced()) {
        // A row from the top left of the field, clear of the in-level interface above it.
        const ScreenController& screen = *ScreenController::instance();
        // Measured from the screen's current boundaries, so the row follows the visible field.
        // Without a screen controller the container stays where it was placed.
        container->transform().SetPosition({screen.GetScreenBoundaryXMin() + TIMERS_MARGIN_X,
                                            screen.GetScreenBoundaryYMax() - TIMERS_MARGIN_TOP, TIMERS_POSITION_Z});
    }
    if (GameObject* beam = laserBeamTemplate.get()) {
        pools->CreatePoolIfNotExists<ObjectPool>(*beam, LASER_BEAM_POOL_SIZE);
    }
}

const PowerUpController::PowerUpTemplate* PowerUpController::GetTemplate(Type type) const
{
    // The pointer leads into templates, so it holds good as long as that list is not changed. Null
    // means that no prototype of this type was registered.
    auto it = m_powerUpDictionary.find(type);
    return it == m_powerUpDictionary.end() ? nullptr : &templates[it->second];
}

// ---- drops ----

bool PowerUpController::IsRandomSpawningEnabled() const
{
    // Governs random drops; Spawn does not ask. Waiting for the switch detonation counts as
    // disabled while there is no game manager to report it.
    switch (m_spawnRestriction) {
    case SpawnRestriction::None: return true;
    case SpawnRestriction::DisableRandomSpawns: return false;
    case SpawnRestriction::DisableRandomSpawnsUntilSwitchDetonation:
        return GameManager::IsInstanced() && GameManager::instance()->IsSwitchDetonationExecuted();
    }
    return false;
}

bool PowerUpController::SpawnChance(const glm::vec3& position, const glm::vec3& /*ballContactPosition*/)
{
    if (!IsRandomSpawningEnabled()) {
        return false;
    }
    // Rolled after the restriction test, so a level with random drops turned off uses no random
    // number here.
    const float roll = draws->Percent();
    // The roll is a percentage and equality counts as a hit: with an upgraded chance of 20, a roll
    // of 20 goes on and 20.5 ends the attempt.
    if (roll > PowerUp::GetValueWithUpgrades(SPAWN_CHANCE_PERCENT, UpgradeTypes::PowerUpsDropRate)) {
        return false;
    }
    if (templates.empty()) {
        return false;
    }
    // Each try draws from the full list again, so the same refused entry can come up twice. The
    // limit keeps the loop finite when no type may drop, but it can also run out while an allowed
    // type exists.
    for (int tries = 0; tries < SPAWN_TRIES_MAX; ++tries) {
        const PowerUpTemplate& entry = templates[static_cast<std::size_t>(draws->Pick(static_cast<int>(templates.size())))];
        // An entry without a power-up is a refused try.
        if (entry.powerUp && entry.templateObject.get() && entry.powerUp->CanSpawn(true)) {
            SpawnPowerUp(entry, position);
            return true;
        }
    }
    Log::Info("[PowerUpController.SpawnChance] Warning: SPAWN_TRIES_MAX exhausted");
    return false;
}

// Drops a given type without the chance roll or the random-spawn restriction. The type's own rules
// still apply, so a false result can be an ordinary refusal and not an error.
bool PowerUpController::Spawn(Type type, const glm::vec3& position, const glm::vec3& /*ballContactPosition*/)
{
    if (!IsKnown(Index(type))) {
        Log::Error("[PowerUpController.Spawn] Unknown power-up type " + std::to_string(Index(type)));
        return false;
    }
    const PowerUpTemplate* entry = GetTemplate(type);
    if (!entry) {
        Log::Error(std::string("'") + PowerUp::TypeName(type) + "' not found in m_powerUpDictionary.");
        return false;
    }
    // No null test is needed, since SetUp registers a type after it has found the entry's
    // power-up. Passing false also skips the energy ball's coin flip.
    if (!entry->powerUp->CanSpawn(false)) {
        return false;
    }
    SpawnPowerUp(*entry, position);
    return true;
}

void PowerUpController::SpawnPowerUp(const PowerUpTemplate& entry, const glm::vec3& position)
{
    // Takes x and y from the caller but a fixed depth, which OnSpawn then cancels for the
    // collider. The quaternion is the identity, with w first, so a reused copy loses the spin of
    // its last fall.
    GameObject* object = PoolManager::instance()->GetInstance(
        *entry.templateObject.get(), glm::vec3(position.x, position.y, SPAWN_POSITION_Z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PowerUp* powerUp = object ? object->GetComponent<PowerUp>() : nullptr;
    if (!powerUp) {
        return;
    }
    // Has to follow the placement, because the collider offset is computed from the new position.
    powerUp->OnSpawn();
    // A plain pointer that owns nothing. It stays listed until the item's Despawn calls OnDespawn,
    // so an item must not be returned to its pool by another route.
    m_spawnedPowerUps.push_back(powerUp);
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(GameSound::OnPowerUpSpawn);
    }
}

int PowerUpController::GetPowerUpsCurrentlySpawned(Type type) const
{
    return static_cast<int>(std::count_if(m_spawnedPowerUps.begin(), m_spawnedPowerUps.end(),
                                          [type](const PowerUp* p) { return p->type == type; }));
}

PowerUpController::SpawnState PowerUpController::CurrentSpawnState() const
{
    SpawnState state;
    // The paddle is reached through the ball controller, so without that controller the default
    // width is assumed as well.
    const Paddle* paddle = nullptr;
    if (BallController::IsInstanced()) {
        const BallController& balls = *BallController::instance();
        state.spawnedBalls = balls.GetSpawnedBalls();
        state.firstBallGiant = balls.HasGiantBall();
        state.firstBallTiny = balls.HasTinyBall();
        state.speedRate = balls.GetSpeedRate();
        paddle = balls.paddle();
    }
    // No paddle yet: the default width, which can grow and not shrink.
    state.paddleCanBeExpanded = paddle ? paddle->CanBeExpanded() : true;
    state.paddleCanBeShrinked = paddle ? paddle->CanBeShrinked() : false;
    if (GameManager::IsInstanced()) {
        const GameManager& game = *GameManager::instance();
        state.showingInvisibleBricks = game.IsShowingInvisibleBricks();
        state.hasInvisibleSpawnedBricks = game.HasInvisibleSpawnedBricks();
    }
    for (const PowerUp* powerUp : m_spawnedPowerUps) {
        const int index = Index(powerUp->type);
        // Keeps NONE (-1) and out-of-range types from indexing outside the counters.
        if (index >= 0 && index < PowerUp::TYPE_SIZE) {
            ++state.falling[static_cast<std::size_t>(index)];
        }
    }
    return state;
}

// ---- the catch ----

void PowerUpController::ActivatePowerUp(PowerUp& powerUp, Paddle& paddle)
{
    if (GameManager::IsInstanced() && GameManager::instance()->IsGameOver()) {
        return;
    }
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(powerUp.pickupClip(), true);
    }
    // Position and scale are read while the item is still in play; after Despawn the pool may move
    // the copy.
    OnPickupPowerUp(powerUp, powerUp.transform().position(), powerUp.transform().localScale());
    ApplyEffect(powerUp, paddle);
    // Comes last because the caption, the effect and the timer all read the item's type and
    // values.
    powerUp.Despawn();
}

void PowerUpController::OnPickupPowerUp(PowerUp& powerUp, const glm::vec3& position, const glm::vec3& scale)
{
    ServiceSlot<GameManagerLinks::UI>::Get().ShowPowerUpText(powerUp.GetDescription(), position,
                                                             GetVertexGradient(powerUp.pickupEffectColor));
    const Ref<GameObject>& effect =
        powerUp.pickupEffectColor == PowerUp::PickupEffectColor::Red ? pickupEffectRed : pickupEffectBlue;
    if (GameObject* effectTemplate = effect.get(); effectTemplate && PoolManager::IsInstanced()) {
        // Lowers the particles by the item's scale, so a larger item pushes them further down: at
        // scale 1 and height -6 they appear at -7.
        const glm::vec3 at(position.x, position.y - scale.x, position.z);
        if (GameObject* particles = PoolManager::instance()->GetInstance(*effectTemplate, at, m_pickupEffectRotation)) {
            particles->transform().SetLocalScale(scale);
        }
    }
}

void PowerUpController::ApplyEffect(PowerUp& powerUp, Paddle& paddle)
{
    const Type type = powerUp.type;
    // Sends the type to the paddle, level or ball group, with the ball types falling into the
    // default. Leaving by break goes on to the timer step, while return skips it.
    switch (type) {
    case Type::MAGNET_PADDLE:
    case Type::LASER_PADDLE:
    case Type::LARGER_PADDLE:
    case Type::SMALLER_PADDLE: ApplyPaddleEffect(type, powerUp, paddle); break;
    case Type::LIFE_UP:
    case Type::SHOW_INVISIBLE_BRICKS: ApplyLevelEffect(type); break;
    case Type::NONE: return;
    default:
        if (!ApplyBallEffect(type)) {
            // A fireball or energy ball with no ball in play: nothing changes and no timer starts.
            return;
        }
        break;
    }
    OnActivatePowerUp(powerUp);
}

void PowerUpController::ApplyPaddleEffect(Type type, const PowerUp& powerUp, Paddle& paddle)
{
    // One upgraded amount serves both width items, so a larger and a smaller catch change the
    // width by equal and opposite steps.
    const float widthChange = PowerUp::GetValueWithUpgrades(PowerUp::PADDLE_WIDTH_CHANGE, UpgradeTypes::ExpandPaddleBoost);
    switch (type) {
    case Type::MAGNET_PADDLE:
        paddle.AddPowerUp(Paddle::PowerUps::Magnet);
        paddle.SetMagnetPaddleUsesLeft(powerUp.GetEffectAmmoCount());
        break;
    case Type::LASER_PADDLE:
        // Set first: a laser already on only gets its ammunition refilled.
        paddle.SetLaserAmmo(powerUp.GetEffectAmmoCount());
        paddle.AddPowerUp(Paddle::PowerUps::Laser);
        break;
    case Type::LARGER_PADDLE: paddle.ChangeWidth(widthChange, PowerUp::PADDLE_WIDTH_CHANGE_TASK_DURATION); break;
    case Type::SMALLER_PADDLE: paddle.ChangeWidth(-widthChange, PowerUp::PADDLE_WIDTH_CHANGE_TASK_DURATION); break;
    default: break;
    }
}

// False means that nothing was changed, and ApplyEffect then starts no timer. A new ball type
// needs a case here, or its catch is silently without effect.
bool PowerUpController::ApplyBallEffect(Type type)
{
    BallController* balls = BallController::IsInstanced() ? BallController::instance() : nullptr;
    if (!balls) {
        return false;
    }
    switch (type) {
    // The argument is the multiplier minus one: 1 for double, 2 for triple. FallingBallMultiplier
    // must agree with these numbers, or the ball limit is predicted wrongly.
    case Type::DOUBLE_BALLS: balls->CloneBalls(1); return true;
    case Type::TRIPLE_BALLS: balls->CloneBalls(2); return true;
    case Type::LARGE_BALL: balls->ScaleSpawnedBalls(PowerUp::LARGE_BALL_SCALE); return true;
    case Type::SMALL_BALL: balls->ScaleSpawnedBalls(PowerUp::SMALL_BALL_SCALE); return true;
    case Type::FAST_BALL_SPEED: balls->SetMaximumSpeed(); return true;
    case Type::SLOW_BALL_SPEED: balls->SetMinimumSpeed(); return true;
    // Passes on the answer of the ball controller, so that a mode no ball has taken gets no timer.
    case Type::FIRE_BALL: return balls->SetSpawnedBallsMode(Ball::ModeType::Fireball);
    case Type::ENERGY_BALL: return balls->SetSpawnedBallsMode(Ball::ModeType::Energyball);
    default: return false;
    }
}

void PowerUpController::ApplyLevelEffect(Type type)
{
    if (!GameManager::IsInstanced()) {
        return;
    }
    GameManager& game = *GameManager::instance();
    if (type == Type::LIFE_UP) {
        game.SetLives(game.lives() + 1);
    } else if (type == Type::SHOW_INVISIBLE_BRICKS) {
        game.ShowInvisibleBricks();
    }
}

void PowerUpController::OnActivatePowerUp(PowerUp& powerUp)
{
    // Seconds are tried first, then ammunition. The fireball starts from a base of 15 seconds and
    // the laser from 50 shots, both before upgrades. Types with 0 for both, such as LIFE_UP, take
    // effect once and get no timer.
    const float lifetime = powerUp.GetEffectLifetime();
    if (lifetime > 0.0f) {
        StartTimer(powerUp.type, lifetime);
        return;
    }
    const int ammo = powerUp.GetEffectAmmoCount();
    if (ammo > 0) {
        StartTimer(powerUp.type, static_cast<float>(ammo));
    }
}

void PowerUpController::OnDespawn(PowerUp& powerUp)
{
    // Searches by address and not by type, since several items of one type can fall together.
    auto it = std::find(m_spawnedPowerUps.begin(), m_spawnedPowerUps.end(), &powerUp);
    if (it == m_spawnedPowerUps.end()) {
        Log::Error("[PowerUpController.OnDespawn] powerUp not found");
        return;
    }
    m_spawnedPowerUps.erase(it);
}

const std::shared_ptr<TextGradientPreset>& PowerUpController::GetVertexGradient(PowerUp::PickupEffectColor color) const
{
    return color == PowerUp::PickupEffectColor::Red ? m_gradientRed : m_gradientBlue;
}

// ---- timers ----

PowerUpTimer* PowerUpController::AllocateNewTimer()
{
    GameObject* container = timersContainer.get();
    GameObject* prototype = timerTemplate.get();
    if (!container || !prototype) {
        Log::Error("[AllocateNewTimer] Unable to allocate because timersContainer is null");
        return nullptr;
    }
    GameObject& copy = Instantiate(*prototype, &container->transform());
    // Only a starting place: ArrangeTimers moves the icon to its slot once the timer runs.
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    PowerUpTimer* timer = copy.GetComponent<PowerUpTimer>();
    if (!timer) {
        Log::Error("[AllocateNewTimer] The timer template has no PowerUpTimer");
        return nullptr;
    }
    // The list keeps stopped timers too, so StartTimer can use them again. It grows to the largest
    // number that ever ran together.
    m_timers.push_back(timer);
    return timer;
}

PowerUpTimer* PowerUpController::GetRunningTimer(Type type) const
{
    // The first match is enough, because StartTimer resets a running timer of the same type and
    // does not start a second.
    for (PowerUpTimer* timer : m_timers) {
        if (timer->IsRunning() && timer->GetPowerUpType() == type) {
            return timer;
        }
    }
    return nullptr;
}

const PowerUpTimer::Configuration* PowerUpController::GetTimerConfiguration(Type type) const
{
    for (const PowerUpTimer::Configuration& configuration : timersConfiguration) {
        if (configuration.type == type) {
            return &configuration;
        }
    }
    // A missing configuration is logged and gives null, which StartTimer hands on to Execute.
    Log::Error(std::string("[GetTimerConfiguration] Configuration not found for type ") + PowerUp::TypeName(type));
    return nullptr;
}

// The time argument is seconds for a timed effect and a number of catches or shots for an
// ammunition effect; the type tells which.
void PowerUpController::StartTimer(Type type, float time)
{
    // A second catch sets the running timer to the new value and adds nothing to it: a fireball
    // caught with 4 seconds left goes to its full time, not full time plus 4.
    if (PowerUpTimer* running = GetRunningTimer(type)) {
        running->Reset(time);
        return;
    }
    // The fireball and the energy ball exclude each other.
    const Type rival = type == Type::FIRE_BALL ? Type::ENERGY_BALL : type == Type::ENERGY_BALL ? Type::FIRE_BALL : Type::NONE;
    if (rival != Type::NONE) {
        // The new effect has already replaced the other ball mode by now, so the old timer must
        // not run on and end a mode that is gone.
        if (PowerUpTimer* other = GetRunningTimer(rival)) {
            other->Stop();
        }
    }
    PowerUpTimer* timer = nullptr;
    // Takes the first idle timer in list order; a new one is made when all are busy.
    for (PowerUpTimer* candidate : m_timers) {
        if (!candidate->IsRunning()) {
            timer = candidate;
            break;
        }
    }
    if (!timer) {
        timer = AllocateNewTimer();
    }
    if (!timer) {
        // No icon can show, but the effect must still end: count it here, out of sight.
        timer = &gameObject().AddComponent<PowerUpTimer>();
        // This timer sits on the controller's own object. The flag makes ArrangeTimers skip it,
        // which would otherwise move the controller or switch it off.
        timer->ownsObject = false;
        m_timers.push_back(timer);
    }
    // Execute comes before ArrangeTimers because the row is built from the timers that report
    // themselves running.
    timer->Execute(GetTimerConfiguration(type), type, time);
    ArrangeTimers();
}

void PowerUpController::UpdateAmmoTimer(Type type, int value)
{
    // A count can be updated while its timer runs. Once it has ended there is nothing to show, and
    // the call is logged as an error.
    PowerUpTimer* timer = GetRunningTimer(type);
    if (!timer) {
        Log::Error(std::string("[UpdateAmmoTimer] timer not found! type:") + PowerUp::TypeName(type) +
                   " ammo:" + std::to_string(value));
        return;
    }
    timer->UpdateAmmo(value);
}

void PowerUpController::OnPowerUpTimeExpires(Type type)
{
    // Done before the effect is undone, so the row closes the gap for each type, including those
    // with nothing to undo.
    ArrangeTimers();
    switch (type) {
    case Type::FIRE_BALL:
    case Type::ENERGY_BALL:
        if (BallController::IsInstanced()) {
            // Puts all balls back to the default mode, whichever of the two effects has run out.
            BallController::instance()->SetSpawnedBallsMode(Ball::ModeType::Default);
        }
        break;
    case Type::MAGNET_PADDLE:
        if (BallController::IsInstanced()) {
            // The expiry carries no paddle, so the current one is fetched; it can be missing, and
            // then there is nothing to remove.
            if (Paddle* paddle = BallController::instance()->paddle()) {
                paddle->RemovePowerUp(Paddle::PowerUps::Magnet);
            }
        }
        break;
    case Type::LASER_PADDLE: break; // the cannons go in by themselves when the ammunition is spent
    // Types without a lifetime or ammunition start no timer, so arriving here means a timed type
    // was added without its ending.
    default: Log::Error("[PowerUpController.OnPowerUpTimeExpires] Unhandled type"); break;
    }
}

void PowerUpController::ArrangeTimers()
{
    // Counts running icons and not list positions, so the row has no gaps. If the first and third
    // timers run, they stand at 0 and at one TIMERS_SEPARATION_X. The order is that of the list,
    // not of the catches.
    int shown = 0;
    for (PowerUpTimer* timer : m_timers) {
        if (!timer->ownsObject) {
            continue;
        }
        if (!timer->IsRunning()) {
            // A finished icon is hidden but stays in the list for the next effect.
            timer->gameObject().SetActive(false);
            continue;
        }
        {
            timer->transform().SetLocalPosition({static_cast<float>(shown) * TIMERS_SEPARATION_X, 0.0f, 0.0f});
        }
        ++shown;
    }
}

void PowerUpController::StopTimers()
{
    // Goes through the full list, idle timers and those without an icon included.
    for (PowerUpTimer* timer : m_timers) {
        timer->Stop();
    }
}

void PowerUpController::FreezeTimers()
{
    // Covers the timers without an icon as well, so that no effect goes on counting out of sight
    // while the shown ones stand still.
    for (PowerUpTimer* timer : m_timers) {
        timer->Freeze();
    }
}

} // namespace kelvane
