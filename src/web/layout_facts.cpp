// Prints, as JSON, what the page is put together with from the layout: the lesson's name from
// the window's heading and the form's colour for the installable site's manifest, and the text
// boxes' sizes in form pixels for their edges' pictures. Run with node at build time.
#include "core/form/layout.h"

#include <cstdio>
#include <string>

namespace {

// The layout's captions lie in the Basic Multilingual Plane.
std::string utf8(const char16_t* text) {
    std::string out;
    for (; *text; ++text) {
        const auto c = static_cast<unsigned>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

int main() {
    using namespace lesson::layout;
    const std::uint32_t bgr = window().backColor;
    std::printf("{\"heading\": \"%s\", \"subheading\": \"%s\", \"formColour\": \"#%02x%02x%02x\", \"textBoxes\": {",
                utf8(control("Label6").caption).c_str(), utf8(control("Label4").caption).c_str(),
                bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    const char* separator = "";
    for (const Control& c : controls()) {
        if (c.kind != Kind::TextBox) continue;
        std::printf("%s\"%s\": [%d, %d]", separator, c.name, pixels(c.width), pixels(c.height));
        separator = ", ";
    }
    std::printf("}}\n");
    return 0;
}
