#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/ObjectPool.h"

namespace kelvane {

// The pool of a 3D brick's fragments: every copy comes back with its pieces where the template has them.
class FragmentsPool : public ObjectPool {
public:
    void Initialize(GameObject& templateObject, int initialSize) override;
    void Reset(GameObject& instance) override;

private:
    // Local position of each descendant of the template, depth first.
    std::vector<glm::vec3> m_restPositions;
};

} // namespace kelvane
