#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/text/TextTarget.h"
#include "platform/objects/Transform.h"

namespace kelvane::test {

// A text component that only holds its text and counts how often it was set.
class FakeText : public Cloneable<FakeText>, public TextTarget {
public:
    std::string text;
    int setCount = 0;

    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override
    {
        text = value;
        ++setCount;
    }
    Transform& textTransform() override { return transform(); }
};

} // namespace kelvane::test
