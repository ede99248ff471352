#pragma once
#include <string>

namespace kelvane {

class Transform;

// What the localized texts need of a text component: its text, to read and to replace, and the
// transform that places it (a language may shift it a little). A text renderer implements it on top of
// its own fields; tests use a plain one.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual std::string GetText() const = 0;
    // Copies into the text's own buffer, which a warm text reuses.
    virtual void SetText(const std::string& text) = 0;
    virtual Transform& textTransform() = 0;
};

} // namespace kelvane
