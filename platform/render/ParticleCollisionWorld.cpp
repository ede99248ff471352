/*
 * Keeps a run's collision world as a plain pointer in a Runtime extension; nothing here owns or
 * deletes it, so the installer must clear it.
 */
#include "platform/render/ParticleCollisionWorld.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

struct Slot {
    ParticleCollisionWorld* world = nullptr;
};

} // namespace

ParticleCollisionWorld* ParticleCollisionWorld::Of(Runtime& run) { return run.Extension<Slot>().world; }

void ParticleCollisionWorld::Install(Runtime& run, ParticleCollisionWorld* world) { run.Extension<Slot>().world = world; }

} // namespace kelvane
